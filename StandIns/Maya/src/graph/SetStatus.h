// The API's optional status out-parameter: functions that take an MStatus* write their status through it when it
// is not null; and the two ways between such functions (as...(MStatus*)) and those that return their status and
// write the value to a reference (get...(T&)).
#pragma once

#include <maya/MStatus.h>

namespace MayaHost
{

inline void SetStatus(MStatus* status, const MStatus& value)
{
    if (status)
        *status = value;
}

/// Reads a value with `read(MStatus*)` and returns the status it reported.
template <typename T, typename Read>
MStatus ReadInto(T& value, Read read)
{
    MStatus s;
    value = read(&s);
    return s;
}

/// The value that `get(T&)` reads, its status written to the out-parameter.
template <typename T, typename Get>
T ValueOf(MStatus* status, Get get)
{
    T value{};
    SetStatus(status, get(value));
    return value;
}

} // namespace MayaHost
