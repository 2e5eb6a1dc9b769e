// IValueReader: a source of keyed values read back in the order they were written, with a movable read position
// and a look-up of the position of a key (flag).
#pragma once

#include "Private/Hair/HairRecords.h"

#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

class IValueReader
{
public:
    // Number of values the source holds (0 when it cannot tell).
    virtual int GetCount() const = 0;
    // Moves the read position; returns the previous one.
    virtual int SetPosition(int position) = 0;
    virtual int ReadInt() = 0;
    virtual double ReadDouble() = 0;
    virtual Vector3 ReadVector3() = 0;
    virtual std::wstring ReadString() = 0;
    // The position of the first value after a key (where reading its values starts), -1 when the source does not
    // hold the key.
    virtual int FindFlag(const wchar_t* name) const = 0;

protected:
    IValueReader() = default;
    IValueReader(const IValueReader&) = default;
    IValueReader& operator=(const IValueReader&) = default;
    ~IValueReader() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
