// Messages about one node: attribute changes and connections, deletion, renaming, dirtiness.
#pragma once

#include <maya/MMessage.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

class MDGModifier;

class OPENMAYA_EXPORT MNodeMessage : public MMessage
{
public:
    enum AttributeMessage
    {
        kConnectionMade = 0x01,
        kConnectionBroken = 0x02,
        kAttributeEval = 0x04,
        kAttributeSet = 0x08,
        kAttributeLocked = 0x10,
        kAttributeUnlocked = 0x20,
        kAttributeAdded = 0x40,
        kAttributeRemoved = 0x80,
        kAttributeRenamed = 0x100,
        kAttributeKeyable = 0x200,
        kAttributeUnkeyable = 0x400,
        kIncomingDirection = 0x800,
        kAttributeArrayAdded = 0x1000,
        kAttributeArrayRemoved = 0x2000,
        kOtherPlugSet = 0x4000,
        kLast = 0x8000
    };

    typedef void (*MAttr2PlugFunction)(MNodeMessage::AttributeMessage msg, MPlug& plug, MPlug& otherPlug,
                                       void* clientData);
    typedef void (*MAttrPlugFunction)(MNodeMessage::AttributeMessage msg, MPlug& plug, void* clientData);
    typedef void (*MNodeFunction)(MObject& node, void* clientData);
    typedef void (*MNodeModifierFunction)(MObject& node, MDGModifier& modifier, void* clientData);
    typedef void (*MNodeStringFunction)(MObject& node, const MString& previousName, void* clientData);
    typedef void (*MNodePlugFunction)(MObject& node, MPlug& plug, void* clientData);
    typedef void (*MBasicFunction)(void* clientData);

    static MCallbackId addAttributeChangedCallback(MObject& node, MAttr2PlugFunction function,
                                                   void* clientData = nullptr, MStatus* status = nullptr);
    static MCallbackId addAttributeAddedOrRemovedCallback(MObject& node, MAttrPlugFunction function,
                                                          void* clientData = nullptr, MStatus* status = nullptr);
    static MCallbackId addNodeAboutToDeleteCallback(MObject& node, MNodeModifierFunction function,
                                                    void* clientData = nullptr, MStatus* status = nullptr);
    static MCallbackId addNodePreRemovalCallback(MObject& node, MNodeFunction function, void* clientData = nullptr,
                                                 MStatus* status = nullptr);
    static MCallbackId addNodeDestroyedCallback(MObject& node, MBasicFunction function, void* clientData = nullptr,
                                                MStatus* status = nullptr);
    static MCallbackId addNameChangedCallback(MObject& node, MNodeStringFunction function, void* clientData = nullptr,
                                              MStatus* status = nullptr);
    static MCallbackId addNodeDirtyCallback(MObject& node, MBasicFunction function, void* clientData = nullptr,
                                            MStatus* status = nullptr);
    static MCallbackId addNodeDirtyPlugCallback(MObject& node, MNodePlugFunction function, void* clientData = nullptr,
                                                MStatus* status = nullptr);
};
