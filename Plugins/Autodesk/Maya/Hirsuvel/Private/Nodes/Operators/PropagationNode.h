// PropagationNode: the stack node that grows side strands out of the strands flowing through it. It keeps its
// propagation operator between evaluations (the layout of the side strands is reused while only their shape
// changes) together with per-side settings: the artist edits one side at a time through ten override attributes,
// the operator holds one record per side, and hidden array attributes carry the records into the scene file.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"

#include "Private/Operators/Strands/Propagator.h"

#include <array>
#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PropagationNode : public OperatorNode<PropagationNode>
{
public:
    using Propagator = ::Zantiv::Hirsuvel::Propagator;

    static constexpr unsigned TypeNumber = 40;
    static constexpr const char* TypeName = "PropagationNode";
    /// The number of hidden per-side arrays (parameters 24 to 46).
    static constexpr int SideArrayCount = 23;

    PropagationNode();

    /// Gives a new node its default ramps; a node read from a file keeps its ramps and rebuilds its side records
    /// from the stored arrays at its first evaluation.
    void postConstructor() override;
    /// Invalidates the side-strand layout when a layout setting is dirtied and tracks which overrides the artist
    /// changed; then drops the stale output hair as every operator node does.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    std::string GetOperatorName() const override { return "Propagation"; }
    /// Adds the side strands to the output. A failed override ramp read is reported and returned, leaving the
    /// output the unchanged copy of the input.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// Copies one override ramp into the selected side's record (created when missing), knots sorted by position.
    /// A failed read is reported and returned; the record is then left as it was.
    MStatus UpdateRampOverrideData(MDataBlock& data, const MObject& overrideRamp, int curveId);
    /// Shows a side's curve in an override ramp: the record's knots, or the base ramp's entries when the side has
    /// none. Failures are reported; the remaining steps still run.
    MStatus GetRampOverrideFromData(const MObject& baseRamp, const MObject& overrideRamp, int curveId, int side);
    /// Shows the selected side in the ten override attributes and marks them in step. Throws std::logic_error
    /// (after reporting it) when a node-level value cannot be read.
    MStatus GetOverridesFromData();
    /// Writes the operator's side records into the hidden arrays; failed writes are reported. Succeeds.
    MStatus StorePropagationData();
    /// Resets the selected side: its record is erased, the arrays rewritten, the overrides refreshed. Succeeds.
    MStatus EditPropagation();

    /// The operator with its side records, for the propagation editing command.
    const Propagator& GetPropagator() const { return propagator_; }
    /// Replaces the operator (the editing command's undo and redo), stores its records and shows the selected
    /// side's values in the overrides again.
    void SetPropagator(const Propagator& propagator);

    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject RandomSeedAttribute;
    static MObject GenerationMethodAttribute;
    static MObject RootCountAttribute;
    static MObject VerticesPerRootCountAttribute;
    static MObject CountPerStrandAttribute;
    static MObject LowRangeAttribute;
    static MObject HighRangeAttribute;
    static MObject IsLengthRelativeToBaseStrandAttribute;
    static MObject IsFacingSurfaceAttribute;
    static MObject SideCountAttribute;
    static MObject SelectedSideAttribute;
    static MObject TargetStrandGroupAttribute;
    static MObject TwistValueAttribute;
    static MObject TwistRandomnessAttribute;
    static MObject TwistCurveAttribute;
    static MObject FanningAttribute;
    static MObject FanningRandomnessAttribute;
    static MObject FanningCurveAttribute;
    static MObject LengthAttribute;
    static MObject LengthRandomnessAttribute;
    static MObject LengthCurveAttribute;
    static MObject DistributionCurveAttribute;
    static MObject DistributionChannelAttribute;
    static MObject DistributionMultiplierAttribute;
    static MObject TextureMappingMethodAttribute;
    /// Parameters 24 to 46 in order.
    static std::array<MObject, SideArrayCount> SideArrayAttributes;
    static MObject TwistOverrideAttribute;
    static MObject TwistRandomnessOverrideAttribute;
    static MObject TwistCurveOverrideAttribute;
    static MObject FanningOverrideAttribute;
    static MObject FanningRandomnessOverrideAttribute;
    static MObject FanningCurveOverrideAttribute;
    static MObject LengthOverrideAttribute;
    static MObject LengthRandomnessOverrideAttribute;
    static MObject LengthCurveOverrideAttribute;
    static MObject DistributionCurveOverrideAttribute;
    static MObject OperatorIdAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// The six scalar overrides, in record order, then the four ramp overrides (twist, fanning, length,
    /// distribution); the in-sync flags follow this order.
    static constexpr int ScalarOverrideCount = 6;
    static constexpr int OverrideCount = 10;

    int GetSelectedSide();
    /// Rebuilds the side records from the stored arrays; arrays that do not fit together are reported as a warning
    /// and leave no records.
    void LoadSideRecords();
    /// Copies the changed ramp overrides into the selected side's record; the first failure is returned.
    MStatus UpdateRampOverrides(MDataBlock& data);
    /// Copies the changed scalar overrides into the selected side's record.
    void UpdateScalarOverrides(MDataBlock& data);

    CachedRampAttributeFunction twistRampFunction_;
    CachedRampAttributeFunction fanningRampFunction_;
    CachedRampAttributeFunction lengthRampFunction_;
    CachedRampAttributeFunction distributionRampFunction_;
    Propagator propagator_;
    bool isLoadedFromFile_ = false;
    bool isOverrideReloadPending_ = true;
    bool isSelectedSideLoaded_ = true;
    std::array<bool, OverrideCount> isOverrideLoaded_{true, true, true, true, true, true, true, true, true, true};
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
