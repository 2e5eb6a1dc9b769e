// Array of strings.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MString.h>

class MStringArray : public MHostArray<MString>
{
public:
    using MHostArray<MString>::MHostArray;
    MStringArray() = default;
    MStringArray(const char* strings[], unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
            data_.emplace_back(strings[i]);
    }
    /// Position of the first equal string, -1 when absent.
    int indexOf(const MString& element) const
    {
        for (unsigned int i = 0; i < length(); ++i)
            if (data_[i] == element)
                return static_cast<int>(i);
        return -1;
    }
};
