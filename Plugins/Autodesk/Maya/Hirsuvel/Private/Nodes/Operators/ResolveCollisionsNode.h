// ResolveCollisionsNode: the stack node that bends strands out of collision meshes (the distribution mesh and any
// meshes connected to its collision array). Bent strands keep part of their bend and recover over time, so the node
// keeps one operator with its per-strand state across evaluations and starts a new one whenever the scene time has
// gone back since the previous evaluation.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisions.h"

#include <maya/MTime.h>

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ResolveCollisionsNode
    : public OperatorNode<ResolveCollisionsNode, DirectionPlaneOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 52;
    static constexpr const char* TypeName = "ResolveCollisionsNode";

    ResolveCollisionsNode();
    ~ResolveCollisionsNode() override;

    /// Gives a new node its rising recovery ramp; a node read from a file keeps the stored one.
    void postConstructor() override;
    std::string GetOperatorName() const override { return "ResolveCollisions"; }
    /// Bends the output strands out of the targets; the operator's own refusals are logged and leave the copy of
    /// the input. Failed data-block reads throw after their report.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The operator kept across evaluations; null before the first one and after a rewind.
    const ::Zantiv::Hirsuvel::ResolveCollisions* GetOperator() const { return resolveCollisions_.get(); }

    static MObject DistributionMeshAttribute;
    static MObject StrandGroupAttribute;
    static MObject CollisionMeshesAttribute;
    static MObject CollideWithDistributionMeshAttribute;
    static MObject ResolveModeAttribute;
    static MObject AngleStepAttribute;
    static MObject AngleMaxAttribute;
    static MObject AngleMaxBackwardAttribute;
    static MObject AngleSegmentMaxAttribute;
    static MObject PlasticityAttribute;
    static MObject RecoveryRateAttribute;
    static MObject AffectedSegmentCountAttribute;
    static MObject AffectedFalloffAttribute;
    static MObject ScaleMinimumAttribute;
    static MObject ScaleAngleAttribute;
    static MObject PreserveRotationsAttribute;
    static MObject CurrentTimeAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject RecoveryRampAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    std::unique_ptr<::Zantiv::Hirsuvel::ResolveCollisions> resolveCollisions_;
    MTime previousTime_;
    /// A copy of the ramp taken at each evaluation: the operator evaluates it from worker threads.
    CachedRampAttributeFunction recoveryRampFunction_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
