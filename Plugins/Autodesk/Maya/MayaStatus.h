// Checking the status of a Maya call: a failure is reported, in one form, through the assertion manager with the
// text of the call as written in the source, a colon and Maya's error string.
#pragma once

#include "NativeTools/LogLocation.h"

#include <maya/MStatus.h>

#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Returns a copy of status. When it is a failure it first reports the condition "<expression>: <error string>"
/// with the message and the location to the assertion manager. Never throws.
MStatus CheckStatus(const MStatus& status, const Log::Location& location, std::string_view expression,
                    std::string_view message = {});

} // namespace Zantiv::Plugins::Autodesk::Maya

/// Checks the status a Maya call returns, reporting the call's own text: ZANTIV_CHECK_MSTATUS(fn.doIt()).
/// Yields the status.
#define ZANTIV_CHECK_MSTATUS(call) ::Zantiv::Plugins::Autodesk::Maya::CheckStatus((call), ZANTIV_LOCATION, #call)
/// Checks a Maya call as ZANTIV_CHECK_MSTATUS and returns its status from the calling function when it failed.
#define ZANTIV_RETURN_ON_MSTATUS_FAILURE(call)                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        const MStatus zantivStatus_ = ZANTIV_CHECK_MSTATUS(call);                                                      \
        if (!zantivStatus_)                                                                                            \
        {                                                                                                              \
            return zantivStatus_;                                                                                      \
        }                                                                                                              \
    } while (false)
/// The same for a status held in a variable, reported with a given expression text.
#define ZANTIV_CHECK_MSTATUS_TEXT(status, text)                                                                        \
    ::Zantiv::Plugins::Autodesk::Maya::CheckStatus((status), ZANTIV_LOCATION, (text))
