// Base of the message classes: removal of registered callbacks by id.
#pragma once

#include <maya/MCallbackIdArray.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

typedef void (*MMessageFunction)(void* clientData);

class OPENMAYA_EXPORT MMessage
{
public:
    typedef void (*MBasicFunction)(void* clientData);
    typedef void (*MElapsedTimeFunction)(float elapsedTime, float lastTime, void* clientData);

    /// Fails with kInvalidParameter when no callback has the id.
    static MStatus removeCallback(MCallbackId id);
    static MStatus removeCallbacks(MCallbackIdArray& ids);
    static MCallbackId currentCallbackId(MStatus* status = nullptr);
};
