// Named event messages ("SelectionChanged", "idle", "timeChanged", ...).
#pragma once

#include <maya/MMessage.h>
#include <maya/MString.h>

class MStringArray;

class OPENMAYA_EXPORT MEventMessage : public MMessage
{
public:
    static MCallbackId addEventCallback(const MString& event, MMessageFunction function, void* clientData = nullptr,
                                        MStatus* status = nullptr);
    static void getEventNames(MStringArray& names);
};
