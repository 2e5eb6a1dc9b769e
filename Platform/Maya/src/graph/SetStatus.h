// The API's optional status out-parameter: functions that take an MStatus* write their status through it when it
// is not null.
#pragma once

#include <maya/MStatus.h>

namespace MayaHost
{

inline void SetStatus(MStatus* status, const MStatus& value)
{
    if (status)
        *status = value;
}

} // namespace MayaHost
