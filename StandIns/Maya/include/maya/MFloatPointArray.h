// Array of MFloatPoint.
#pragma once
#include <maya/MFloatPoint.h>
#include <maya/MHostArray.h>

class MFloatPointArray : public MHostArray<MFloatPoint>
{
public:
    using MHostArray<MFloatPoint>::MHostArray;
    using MHostArray<MFloatPoint>::set;
    using MHostArray<MFloatPoint>::append;
    MFloatPointArray() = default;
    MStatus set(unsigned int index, float x, float y, float z = 0.0f, float w = 1.0f)
    {
        return set(MFloatPoint(x, y, z, w), index);
    }
    MStatus append(float x, float y, float z = 0.0f, float w = 1.0f) { return append(MFloatPoint(x, y, z, w)); }
};
