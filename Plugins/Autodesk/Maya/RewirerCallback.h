// Keeps an operator stack connected when one of its nodes is deleted: for each registered pair of an input and an
// output attribute, the node's upstream source is connected directly to everything the node's output fed.
#pragma once

#include <maya/MMessage.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <vector>

class MDGModifier;
class MFnDependencyNode;

namespace Zantiv::Plugins::Autodesk::Maya
{

/// A member of the node that uses it; not copyable. Removes its Maya callback when destroyed.
class RewirerCallback
{
public:
    using PlugGetter = MPlug (*)(MFnDependencyNode& node);
    /// Either a name pair (both getters null) or a getter pair (both names empty).
    struct PlugPair
    {
        MString inputAttributeName;
        MString outputAttributeName;
        PlugGetter inputAttributeGetter = nullptr;
        PlugGetter outputAttributeGetter = nullptr;
    };

    RewirerCallback() = default;
    RewirerCallback(const RewirerCallback&) = delete;
    RewirerCallback& operator=(const RewirerCallback&) = delete;
    ~RewirerCallback();

    /// Adds a pair; the first pair registers the node-about-to-delete callback on the node and returns its status.
    /// A name pair without an output name reports "!outputAttributeName.empty()", a getter pair without both
    /// getters "inputAttributeGetter != nullptr && outputAttributeGetter != nullptr"; both fail with kFailure.
    MStatus RegisterPlugPair(MObject node, const PlugPair& pair);
    MStatus RegisterPlugPair(MObject node, const char* inputAttributeName, const char* outputAttributeName);
    MStatus RegisterPlugPair(MObject node, PlugGetter inputAttributeGetter, PlugGetter outputAttributeGetter);

    /// The node-about-to-delete callback: queues on the modifier, per pair, the disconnection of the input's one
    /// source and of the output's destinations, and the connection of that source to those destinations, then runs
    /// the modifier once per pair.
    static void Callback(MObject& node, MDGModifier& modifier, void* clientData);

private:
    void Rewire(MObject& node, MDGModifier& modifier) const;

    MCallbackId callbackId_ = 0;
    std::vector<PlugPair> pairs_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
