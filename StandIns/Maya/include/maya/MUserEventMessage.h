// Events of a plug-in's own, named by strings: registered, posted to the callbacks added for them, deregistered.
#pragma once

#include <maya/MMessage.h>
#include <maya/MString.h>

class OPENMAYA_EXPORT MUserEventMessage : public MMessage
{
public:
    /// Fails with kFailure when an event of the name is registered already.
    static MStatus registerUserEvent(const MString& event);
    static bool isUserEvent(const MString& event);
    /// Removes the event and the callbacks added for it; kFailure when there is no such event.
    static MStatus deregisterUserEvent(const MString& event);
    /// A callback called with clientData each time the event is posted (with the data the post gives instead,
    /// when it gives some). Fails with kFailure for an event that is not registered.
    static MCallbackId addUserEventCallback(const MString& event, MMessage::MBasicFunction func,
                                            void* clientData = nullptr, MStatus* status = nullptr);
    /// Calls the event's callbacks now; kFailure for an event that is not registered.
    static MStatus postUserEvent(const MString& event, void* clientData = nullptr);
    static const char* className() { return "MUserEventMessage"; }
};
