// GroundStrandsNodeBase: turns a Maya node class into one that grounds strands on its distribution mesh: the
// grounding attributes, the mesh cache and the grounding state, with the Maya operations that keep them current.
// The node's own compute calls ComputeGrounding on the hair it receives and ApplyGrounding on the hair it gives.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/DistributionMeshCacher.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StrandGrounding.h"

#include <maya/MDataBlock.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// TBase is a node base with a virtual PreEvaluationDirtyPlug (MayaPreEvaluationHelper<...>).
template <class TBase>
class GroundStrandsNodeBase : public TBase, public DistributionMeshCacher
{
public:
    /// Adds the grounding attributes of the node class (ports) and makes them affect output.
    static MStatus Initialize(const MObject& output, GroundStrandsPorts& ports)
    {
        return GroundStrandsPorts::Initialize(ports, output);
    }

    /// The node class's grounding attributes.
    virtual const GroundStrandsPorts& GetGroundStrandsPorts() const = 0;
    /// Whether turning detachRoots on drops the stored grounding; true unless the class says otherwise.
    virtual bool ShouldClearGroundingOnDetach(MDataBlock& block)
    {
        static_cast<void>(block);
        return true;
    }

    /// Binds the position-blend ramp (new nodes get its falloff), then the base's own.
    void postConstructor() override
    {
        grounding_.Bind(this->thisMObject(), GetGroundStrandsPorts());
        TBase::postConstructor();
    }
    /// A mesh connected as distribution mesh keeps its quads whole (unless a file is being read).
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override
    {
        if (plug.attribute() == GetGroundStrandsPorts().DistributionMeshAttribute)
        {
            FixMeshQuadSplit(otherPlug.node());
        }
        return MPxNode::connectionMade(plug, otherPlug, asSource);
    }
    /// A dirtied distribution mesh is read again at the next apply.
    void PreEvaluationDirtyPlug(const MPlug& plug) override
    {
        if (plug.attribute() == GetGroundStrandsPorts().DistributionMeshAttribute)
        {
            Invalidate();
        }
        TBase::PreEvaluationDirtyPlug(plug);
    }

    /// See StrandGrounding::ComputeGrounding.
    MStatus ComputeGrounding(MDataBlock& block, ::Zantiv::Hirsuvel::IHair& hair)
    {
        return grounding_.ComputeGrounding(this->thisMObject(), GetGroundStrandsPorts(), block, *this, hair,
                                           ShouldClearGroundingOnDetach(block));
    }
    /// See StrandGrounding::ApplyGrounding.
    MStatus ApplyGrounding(MDataBlock& block, Hair& hair)
    {
        return grounding_.ApplyGrounding(this->thisMObject(), GetGroundStrandsPorts(), block, *this, hair);
    }
    bool IsGroundingDataEmpty() const { return grounding_.IsGroundingDataEmpty(); }
    const StrandGrounding& GetGrounding() const { return grounding_; }

private:
    StrandGrounding grounding_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
