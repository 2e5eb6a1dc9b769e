// Callbacks called again and again with a period between calls. As in Maya a due timer's call goes on the idle
// queue: it runs when the host runs its idle events (MHostProcessIdleEvents, the end of a batch run), at most once
// per run of them.
#pragma once

#include <maya/MMessage.h>

class OPENMAYA_EXPORT MTimerMessage : public MMessage
{
public:
    /// A callback due every `period` seconds (at least 1 ms), called with the seconds since its last call (since
    /// it was added, for the first) and the seconds its last call took. Fails with kInvalidParameter for a null
    /// function or a period that is not a positive number.
    static MCallbackId addTimerCallback(float period, MMessage::MElapsedTimeFunction func, void* clientData = nullptr,
                                        MStatus* status = nullptr);
    static const char* className() { return "MTimerMessage"; }
};
