// PushAwayFromSurfaceNode: the stack node that pushes strand vertices out of surfaces (the distribution mesh and any
// meshes connected to its collision array) until they are a set distance away, scaled along the strand by a ramp.
// Like the resolve collisions node it keeps one operator across evaluations and starts a new one whenever the
// scene time has gone back.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Private/Operators/SurfaceAndWeaving/PushAwayFromSurface.h"

#include <maya/MTime.h>

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PushAwayFromSurfaceNode
    : public OperatorNode<PushAwayFromSurfaceNode, DirectionPlaneOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 38;
    static constexpr const char* TypeName = "PushAwayFromSurfaceNode";

    PushAwayFromSurfaceNode();
    ~PushAwayFromSurfaceNode() override;

    std::string GetOperatorName() const override { return "PushAwayFromSurface"; }
    /// Pushes the output strands out of the targets; without targets the output stays the copy of the input.
    /// Failed data-block reads throw after their report.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The operator kept across evaluations; null before the first one and after a rewind.
    const ::Zantiv::Hirsuvel::PushAwayFromSurface* GetOperator() const { return pushAwayFromSurface_.get(); }

    static MObject DistributionMeshAttribute;
    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject DistanceAttribute;
    static MObject CollisionMeshesAttribute;
    static MObject CollideWithDistributionMeshAttribute;
    static MObject AmountRampAttribute;
    static MObject PreserveStateAttribute;
    static MObject IterationCountAttribute;
    static MObject SmoothingAttribute;
    static MObject LengthCorrectionAttribute;
    static MObject PreserveSegmentsLengthAttribute;
    static MObject RecoveryRateAttribute;
    static MObject PlasticityAttribute;
    static MObject ForceZeroDistanceToDistMeshAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// A copy of the ramp taken at each evaluation: the operator evaluates it from worker threads.
    CachedRampAttributeFunction amountRampFunction_;
    std::unique_ptr<::Zantiv::Hirsuvel::PushAwayFromSurface> pushAwayFromSurface_;
    MTime previousTime_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
