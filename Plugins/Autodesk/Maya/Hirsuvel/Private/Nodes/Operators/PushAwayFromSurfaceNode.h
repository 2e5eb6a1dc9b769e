// PushAwayFromSurfaceNode: the stack node that pushes strand vertices out of surfaces (the distribution mesh and any
// meshes connected to its collision array) until they are a set distance away, scaled along the strand by a ramp.
// Like the resolve collisions node it keeps one operator across evaluations and starts a new one whenever the
// scene time has gone back.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"
#include "Private/Operators/SurfaceAndWeaving/PushAwayFromSurface.h"

#include <maya/MTime.h>

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PushAwayFromSurfaceNode : public DirectionPlaneOperatorNode,
                                public MayaParameterContainer,
                                public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 38;
    static constexpr const char* TypeName = "PushAwayFromSurfaceNode";

    static void* Create();
    /// Creates the ports and attributes; the first failed creation or add is reported and returned.
    static MStatus Initialize();

    PushAwayFromSurfaceNode();
    ~PushAwayFromSurfaceNode() override;

    /// Binds the amount ramp and gives a new node the constant 1 (not while a file is read).
    void postConstructor() override;
    std::string GetOperatorName() const override { return "PushAwayFromSurface"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    /// Pushes the output strands out of the targets; without targets the output stays the copy of the input.
    /// Failed data-block reads throw after their report.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<PushAwayFromSurfaceNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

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

private:
    /// A copy of the ramp taken at each evaluation: the operator evaluates it from worker threads.
    CachedRampAttributeFunction amountRampFunction_;
    std::unique_ptr<::Zantiv::Hirsuvel::PushAwayFromSurface> pushAwayFromSurface_;
    MTime previousTime_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
