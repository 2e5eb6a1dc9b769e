// Array of double values, held in the storage MEL's float arrays share (MHostDoubles.h): setLength leaves grown
// elements unset, as Maya does.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MHostDoubles.h>

class MDoubleArray : public MHostArray<double, MHostDoubles>
{
public:
    using MHostArray<double, MHostDoubles>::MHostArray;
    MDoubleArray() = default;
    /// The floats widened to doubles, written once into the array's storage.
    MDoubleArray(const float src[], unsigned int count) { data_.assign(src, src + count); }
};
