// A base between a Maya proxy class and a node of the plug-in that lets the node drop what a dirtied input makes
// stale in one place, whether Maya propagates dirtiness plug by plug (the DG) or hands the node its dirty plugs
// before an evaluation-manager evaluation.
#pragma once

#include <maya/MDGContext.h>
#include <maya/MEvaluationNode.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>
#include <maya/MStatus.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Base is MPxNode, MPxNodeExtensions<MPxNode>, MPxLocatorNode or MPxComponentShape (or another proxy derived
/// from MPxNode). Nodes override PreEvaluationDirtyPlug; the two Maya entry points call it and then Base's own.
template <class Base>
class MayaPreEvaluationHelper : public Base
{
public:
    /// Called with every plug dirtied on this node. Must not throw: Maya calls it between its own steps.
    virtual void PreEvaluationDirtyPlug(const MPlug& plug) { static_cast<void>(plug); }

    /// PreEvaluationDirtyPlug(plug), then Base's default. Returns Base's status.
    MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected) override
    {
        PreEvaluationDirtyPlug(plug);
        return Base::setDependentsDirty(plug, affected);
    }

    /// In a normal (not timed) context PreEvaluationDirtyPlug for each dirty plug of evaluationNode, in the
    /// order the evaluation node lists them; then Base's default, whose status is returned.
    MStatus preEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode) override
    {
        if (context.isNormal())
        {
            for (MEvaluationNodeIterator it = evaluationNode.iterator(); !it.isDone(); it.next())
            {
                PreEvaluationDirtyPlug(it.plug());
            }
        }
        return Base::preEvaluation(context, evaluationNode);
    }
};

} // namespace Zantiv::Plugins::Autodesk::Maya
