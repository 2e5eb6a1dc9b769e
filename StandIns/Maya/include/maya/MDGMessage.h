// Dependency-graph messages: nodes added and removed, connections, time changes.
#pragma once

#include <maya/MMessage.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MString.h>
#include <maya/MTime.h>

class OPENMAYA_EXPORT MDGMessage : public MMessage
{
public:
    typedef void (*MNodeFunction)(MObject& node, void* clientData);
    typedef void (*MPlugFunction)(MPlug& source, MPlug& destination, bool made, void* clientData);
    typedef void (*MTimeFunction)(MTime& time, void* clientData);

    /// Node added; nodeType filters by type name ("dependNode": every node).
    static MCallbackId addNodeAddedCallback(MNodeFunction function, const MString& nodeType = "dependNode",
                                            void* clientData = nullptr, MStatus* status = nullptr);
    static MCallbackId addNodeRemovedCallback(MNodeFunction function, const MString& nodeType = "dependNode",
                                              void* clientData = nullptr, MStatus* status = nullptr);
    static MCallbackId addConnectionCallback(MPlugFunction function, void* clientData = nullptr,
                                             MStatus* status = nullptr);
    static MCallbackId addTimeChangeCallback(MTimeFunction function, void* clientData = nullptr,
                                             MStatus* status = nullptr);
};
