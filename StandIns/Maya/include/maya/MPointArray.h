// Array of MPoint.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MPoint.h>

class MPointArray : public MHostArray<MPoint>
{
public:
    using MHostArray<MPoint>::MHostArray;
    using MHostArray<MPoint>::set;
    using MHostArray<MPoint>::append;
    MPointArray() = default;
    MStatus set(unsigned int index, double x, double y, double z = 0.0, double w = 1.0)
    {
        return set(MPoint(x, y, z, w), index);
    }
    MStatus append(double x, double y, double z = 0.0, double w = 1.0) { return append(MPoint(x, y, z, w)); }
};
