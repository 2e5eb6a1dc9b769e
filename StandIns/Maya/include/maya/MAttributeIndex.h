// An index or index range of a component name ("vtx[3]", "vtx[2:7]").
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MAttributeIndex
{
public:
    enum MIndexType
    {
        kInteger,
        kFloat
    };

    MAttributeIndex() = default;
    MAttributeIndex(int index)
        : lower_(index)
        , upper_(index)
        , valid_(true)
    {
    }
    MIndexType type() const { return kInteger; }
    bool hasRange() const { return lower_ != upper_; }
    bool hasValidRange() const { return valid_ && lower_ <= upper_; }
    bool hasLowerBound() const { return valid_; }
    bool hasUpperBound() const { return valid_; }
    MStatus getLower(int& value) const
    {
        value = lower_;
        return valid_ ? MS::kSuccess : MS::kFailure;
    }
    MStatus getUpper(int& value) const
    {
        value = upper_;
        return valid_ ? MS::kSuccess : MS::kFailure;
    }
    MStatus setLower(int value)
    {
        lower_ = value;
        valid_ = true;
        return MS::kSuccess;
    }
    MStatus setUpper(int value)
    {
        upper_ = value;
        valid_ = true;
        return MS::kSuccess;
    }
    bool isBounded() const { return valid_; }

private:
    int lower_ = 0;
    int upper_ = 0;
    bool valid_ = false;
};
