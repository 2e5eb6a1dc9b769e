// Command messages: the lines of the command output (echoed commands, results, information, warnings, errors).
#pragma once

#include <maya/MMessage.h>
#include <maya/MString.h>

class OPENMAYA_EXPORT MCommandMessage : public MMessage
{
public:
    enum MessageType
    {
        kHistory = 0,
        kDisplay,
        kInfo,
        kWarning,
        kError,
        kResult,
        kStackTrace
    };
    typedef void (*MMessageFunction)(const MString& message, MCommandMessage::MessageType messageType,
                                     void* clientData);
    /// The function runs for every line of command output: a command run with its display on is echoed after it ran
    /// (kHistory), information, warnings and errors shown through the host with their kinds.
    static MCallbackId addCommandOutputCallback(MMessageFunction function, void* clientData = nullptr,
                                                MStatus* status = nullptr);
};
