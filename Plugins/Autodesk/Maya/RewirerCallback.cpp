// Rewiring a stack around a node that is deleted.
#include "Plugins/Autodesk/Maya/RewirerCallback.h"

#include "NativeTools/Assert.h"

#include <maya/MDGModifier.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MNodeMessage.h>
#include <maya/MPlugArray.h>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
MPlug PlugOf(MFnDependencyNode& node, const MString& name, RewirerCallback::PlugGetter getter)
{
    if (name.length() > 0)
    {
        return node.findPlug(name, true);
    }
    return getter != nullptr ? getter(node) : MPlug();
}
} // namespace

RewirerCallback::~RewirerCallback()
{
    if (callbackId_ != 0)
    {
        MMessage::removeCallback(callbackId_);
    }
}

MStatus RewirerCallback::RegisterPlugPair(MObject node, const PlugPair& pair)
{
    if (pair.inputAttributeName.length() > 0)
    {
        if (pair.outputAttributeName.length() == 0)
        {
            ReportCheckFailure(ZANTIV_LOCATION, "!outputAttributeName.empty()", nullptr);
            return MS::kFailure;
        }
    }
    else
    {
        const PlugGetter inputAttributeGetter = pair.inputAttributeGetter;
        const PlugGetter outputAttributeGetter = pair.outputAttributeGetter;
        if (!ZANTIV_CHECK(inputAttributeGetter != nullptr && outputAttributeGetter != nullptr))
        {
            return MS::kFailure;
        }
    }
    pairs_.push_back(pair);
    if (callbackId_ != 0)
    {
        return MS::kSuccess;
    }
    MStatus status;
    callbackId_ = MNodeMessage::addNodeAboutToDeleteCallback(node, &RewirerCallback::Callback, this, &status);
    if (!status)
    {
        callbackId_ = 0;
    }
    return status;
}

MStatus RewirerCallback::RegisterPlugPair(MObject node, const char* inputAttributeName, const char* outputAttributeName)
{
    PlugPair pair;
    pair.inputAttributeName = inputAttributeName;
    pair.outputAttributeName = outputAttributeName;
    return RegisterPlugPair(node, pair);
}

MStatus RewirerCallback::RegisterPlugPair(MObject node, PlugGetter inputAttributeGetter,
                                          PlugGetter outputAttributeGetter)
{
    PlugPair pair;
    pair.inputAttributeGetter = inputAttributeGetter;
    pair.outputAttributeGetter = outputAttributeGetter;
    return RegisterPlugPair(node, pair);
}

void RewirerCallback::Callback(MObject& node, MDGModifier& modifier, void* clientData)
{
    if (clientData != nullptr)
    {
        static_cast<const RewirerCallback*>(clientData)->Rewire(node, modifier);
    }
}

void RewirerCallback::Rewire(MObject& node, MDGModifier& modifier) const
{
    MFnDependencyNode nodeFn(node);
    for (const auto& pair : pairs_)
    {
        const MPlug input = PlugOf(nodeFn, pair.inputAttributeName, pair.inputAttributeGetter);
        const MPlug output = PlugOf(nodeFn, pair.outputAttributeName, pair.outputAttributeGetter);
        if (!ZANTIV_CHECK(!input.isNull()) || !ZANTIV_CHECK(!output.isNull()))
        {
            continue;
        }
        MPlugArray sources;
        input.connectedTo(sources, true, false);
        if (sources.length() == 1)
        {
            const MPlug source = sources[0];
            modifier.disconnect(source, input);
            MPlugArray destinations;
            output.connectedTo(destinations, false, true);
            for (unsigned i = 0; i < destinations.length(); ++i)
            {
                modifier.disconnect(output, destinations[i]);
                if (!destinations[i].isNull())
                {
                    modifier.connect(source, destinations[i]);
                }
            }
        }
        modifier.doIt();
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya
