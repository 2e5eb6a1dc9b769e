// The failure path of a node class's static attribute set-up: a tested Maya call that fails is reported with the
// call's text as written in the initializer and the initializer's location, and the initializer returns its status
// at once (what was added before stays added).
#pragma once

#include "Plugins/Autodesk/Maya/MayaStatus.h"

/// Returns the status from the enclosing function when it failed, after reporting "<text>: <error>".
#define HV_RETURN_ON_FAILURE(status, text)                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        const MStatus checked_ = ::Zantiv::Plugins::Autodesk::Maya::CheckStatus((status), ZANTIV_LOCATION, (text));    \
        if (!checked_)                                                                                                 \
        {                                                                                                              \
            return checked_;                                                                                           \
        }                                                                                                              \
    } while (false)
