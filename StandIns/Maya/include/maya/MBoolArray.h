// Array of bool values (one byte each, so entries can be referenced).
#pragma once
#include <maya/MHostArray.h>
class MBoolArray : public MHostArray<char>
{
public:
    using MHostArray<char>::MHostArray;
    MBoolArray() = default;
};
