// Model messages: changes of the active selection list.
#pragma once

#include <maya/MMessage.h>

class OPENMAYA_EXPORT MModelMessage : public MMessage
{
public:
    enum Message
    {
        kActiveListModified
    };
    static MCallbackId addCallback(Message message, MMessageFunction function, void* clientData = nullptr,
                                   MStatus* status = nullptr);
};
