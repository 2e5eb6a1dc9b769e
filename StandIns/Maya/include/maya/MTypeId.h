// A 32-bit node or data type id; the two-argument form combines a 24-bit block prefix with an 8-bit number.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MTypeId
{
public:
    MTypeId() = default;
    MTypeId(unsigned int id)
        : id_(id)
    {
    }
    MTypeId(unsigned int prefix, unsigned int number)
        : id_((prefix << 8) | (number & 0xFFu))
    {
    }
    unsigned int id(MStatus* status = nullptr) const
    {
        if (status)
            *status = MS::kSuccess;
        return id_;
    }
    bool operator==(const MTypeId& o) const { return id_ == o.id_; }
    bool operator!=(const MTypeId& o) const { return id_ != o.id_; }
    bool operator<(const MTypeId& o) const { return id_ < o.id_; }

private:
    unsigned int id_ = 0;
};
