// Array of MColor.
#pragma once
#include <maya/MColor.h>
#include <maya/MHostArray.h>

class MColorArray : public MHostArray<MColor>
{
public:
    using MHostArray<MColor>::MHostArray;
    using MHostArray<MColor>::set;
    MColorArray() = default;
    MStatus set(unsigned int index, float r, float g, float b, float a = 1.0f)
    {
        return set(MColor(r, g, b, a), index);
    }
};
