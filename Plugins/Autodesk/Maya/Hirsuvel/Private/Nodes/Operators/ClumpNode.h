// ClumpNode: the stack node that gathers strands into clumps. Unlike the other operator nodes it keeps its operator
// alive: the clumps (surface positions on the distribution mesh), the roots recorded with them and the per-clump
// settings live in the operator between evaluations and are stored in hidden array attributes, from which a scene
// read from a file reloads them. The user edits clumps through commands and tools: creating, deleting and resetting
// clumps, selecting clumps or clump hairs, and changing the selected clumps' settings through override attributes.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ISubSelectableNode.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include "Plugins/Hirsuvel/Private/IGroomOperator.h"
#include "Private/Operators/Strands/Clumper.h"

#include <maya/MPointArray.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{
class MayaMapUser;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class TriangleMeshAccess;

class ClumpNode : public StrandsOperatorNode,
                  public MayaParameterContainer,
                  public ISubSelectableNode,
                  public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    using Clumper = ::Zantiv::Hirsuvel::Clumper;

    static constexpr unsigned TypeNumber = 46;
    static constexpr const char* TypeName = "ClumpNode";

    /// Selection levels: strands of the output hair, clumps of the operator.
    static constexpr int ClumpHairLevel = 1;
    static constexpr int ClumpLevel = 2;

    static void* Create();
    /// Creates the ports (with the guides input) and the 61 attributes, the dependencies on outputStrands and the
    /// parameter map; the first failed create, add, enum field or curve group is reported and returned.
    static MStatus Initialize();

    // Maya
    /// Binds the ramps; a new node gets the default ramp keys and its first clumps at its first evaluation, a node
    /// read from a file reloads its stored clumps instead.
    void postConstructor() override;
    /// Marks what the next evaluation must reload or apply for the dirtied plug, then runs the frame's reset.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    // Operator node
    std::string GetOperatorName() const override { return "Clump"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    /// Clumps the output hair (see the source for the steps). Fails with the status of a failed override ramp
    /// update or selection read; the output then keeps the unclumped copy.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    // Parameters and templates
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    /// The block of the running reload while there is one, else the node's own block.
    MDataBlock GetDataBlock() const override;
    /// The node's attributes: templates save and load the stored clumps with the other settings.
    Core::IParameterContainer* GetParameterContainer() override { return this; }
    /// Writes the operator's clump state into the attributes, so that a template reads the current clumps.
    void BeforeTemplateSave() override;
    /// Makes the next evaluation reload the clumps a template wrote.
    void AfterTemplateLoad() override;

    // Editing (commands and tools; Maya's main thread)
    /// Creates clumps by method (0 random, 1 strand groups, 2 guides, 3 external clump strands) among the selected
    /// clump hairs, or everywhere when none is selected, and stores them. Fails, changing nothing, without input
    /// hair, without strands, without a distribution mesh or (method 3) without clump strands.
    MStatus CreateClumps(TriangleMeshAccess* meshAccess, int method, int count, int seed);
    /// Deletes clumps by the selection level: 0 all, 1 those nearest the selected hairs (recording their roots
    /// unclumped), 2 the selected clumps; at levels 1 and 2 an empty selection deletes all. Fails without input
    /// hair; another level is reported and raised as std::logic_error before anything changes.
    MStatus DeleteClumps();
    /// Drops the per-clump settings of the selected clumps and shows the first one's settings again.
    MStatus ResetSelectedClumps();
    /// Writes the operator's clump data into the stored attributes at once; failed writes are reported.
    MStatus StoreClumpData();
    /// Shows the first selected clump's settings (or the node's own) in the override attributes, without marking
    /// them for application.
    MStatus UpdateOverridesFromSelection();
    /// Hands the region map (when regionMultiplier is connected) and the region channel to the operator. The
    /// caller keeps the returned binding while the operator may sample the map; releasing it takes the map from
    /// the operator again.
    std::shared_ptr<MayaMapUser> SetRegionMap(MDataBlock& data);
    /// The hair on externalClumpStrands, or null.
    std::shared_ptr<Hair> GetExternalClumpStrands();

    /// The operator and the context, for the undo and redo of clump edits.
    Clumper& GetClumper() { return clumper_; }
    Clumper::TargetHairContext& GetTargetHairContext() { return targetHairContext_; }

    // Sub-selection
    std::vector<bool> GetSubSelection(int level) const override;
    void SetSubSelection(int level, const std::vector<bool>& selection) override;
    MPxNode* GetNode() override { return this; }
    /// Brings both selections up to date with their attributes (data: the block to read, null for the node's).
    MStatus ValidateSelectionFromAttributes(MDataBlock* data);
    /// Reads an int array of selected indices into selection (its size never shrinks). Negative indices and, when
    /// limit is 0 or more, indices at or above limit are left out with a Warning. A failed read is reported.
    static MStatus GetAttributeSelectionValue(MDataBlock& data, const MObject& attribute, std::vector<bool>& selection,
                                              int limit);

    // Draw data of the clump tools: world-space points of each output strand, or of each clump's stem strand, as
    // points and as x, y, z floats; built on the first request after an evaluation. A strand the hair lacks gives
    // an empty entry.
    void GetStrandDrawData(const std::vector<MPointArray>*& points,
                           const std::vector<std::vector<float>>*& coordinates);
    void GetClumpDrawData(const std::vector<MPointArray>*& points, const std::vector<std::vector<float>>*& coordinates);

    static MObject AmountAttribute;
    static MObject AmountMultiplierAttribute;
    static MObject AmountChannelAttribute;
    static MObject AmountOverrideAttribute;
    static MObject TwistAttribute;
    static MObject TwistMultiplierAttribute;
    static MObject TwistChannelAttribute;
    static MObject UvChannelIndexAttribute;
    static MObject RegionMultiplierAttribute;
    static MObject RegionChannelAttribute;
    static MObject RegionDifferenceThresholdAttribute;
    static MObject FlyawayFractionAttribute;
    static MObject FlyawayAmountAttribute;
    static MObject RootBlendingPositionAttribute;
    static MObject RoundClumpsAttribute;
    static MObject UseUvSpaceAttribute;
    static MObject SetClumpSizeAttribute;
    static MObject RespectHairPartsAttribute;
    static MObject ClumpSizeAttribute;
    static MObject ClumpSizeCurveAttribute;
    static MObject TwistOverrideAttribute;
    static MObject AmountCurveAttribute;
    static MObject TwistCurveAttribute;
    static MObject StrandGroupAttribute;
    static MObject ClumpHairSelectionAttribute;
    static MObject ClumpSelectionAttribute;
    static MObject PatternsAttribute;
    static MObject PatternIndicesAttribute;
    static MObject PreserveStrandLengthsAttribute;
    static MObject AttractToClosestStemPointAttribute;
    static MObject SetGuideClumpShapesAttribute;
    static MObject ClumpBarycentricCoordinatesAttribute;
    static MObject ClumpFaceIndicesAttribute;
    static MObject RootBarycentricCoordinatesAttribute;
    static MObject RootFaceIndicesAttribute;
    static MObject RootClosestClumpIndicesAttribute;
    static MObject PerClumpIndicesAttribute;
    static MObject PerClumpAmountsAttribute;
    static MObject PerClumpTwistsAttribute;
    static MObject PerClumpPatternIndicesAttribute;
    static MObject ClumpCenterGuideIdsAttribute;
    static MObject ClumpRegionIdsAttribute;
    static MObject ClumpCreateMethodAttribute;
    static MObject ClumpCountAttribute;
    static MObject RandomSeedAttribute;
    static MObject ClumpAmountCurveKnotCountsAttribute;
    static MObject ClumpValueCurvesPositionsAttribute;
    static MObject ClumpValueCurvesValuesAttribute;
    static MObject ClumpValueCurvesInterpolationsAttribute;
    static MObject ClumpTwistCurveKnotCountsAttribute;
    static MObject ClumpTwistCurvesPositionsAttribute;
    static MObject ClumpTwistCurvesValuesAttribute;
    static MObject ClumpTwistCurvesInterpolationsAttribute;
    static MObject PatternIndicesOverrideAttribute;
    static MObject ClumpAmountCurveOverrideAttribute;
    static MObject ClumpTwistCurveOverrideAttribute;
    static MObject DistributionMeshAttribute;
    static MObject ExternalClumpStrandsAttribute;
    static MObject AddClumpIndexChannelAttribute;
    static MObject MaximumClosestRegionClumpCandidatesAttribute;
    static MObject ClumpPatternRotationAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;

private:
    /// Every parameter but the clump data, from the attributes into the operator.
    void CopySettingsToOperator();
    /// The maps, channels and curves of this evaluation, held by the caller while the operator runs.
    struct EvaluationInputs;
    void SetOperatorInputs(MDataBlock& data, EvaluationInputs& inputs);
    /// Copies the changed overrides into the selected clumps' records.
    MStatus ApplyOverrides(MDataBlock& data);
    void ApplyValueOverrides(MDataBlock& data);
    /// Copies an override ramp (sorted by position) into the amount (10) or twist (14) curve of the selected clumps.
    MStatus UpdateRampOverrideData(MDataBlock& data, const MObject& rampAttribute, int parameterIndex);
    /// Writes the clump's curve, or the main ramp where it has none, into the override ramp.
    MStatus GetRampOverrideFromData(const MObject& mainRamp, const MObject& overrideRamp, int parameterIndex,
                                    int clumpIndex);
    void LoadClumpData(MDataBlock& data);
    void SetPatterns(MDataBlock& data);
    /// The guides the clumps follow: the external clump strands, else the guides input, else null.
    std::shared_ptr<Hair> GetGuideSource(MDataBlock& data);
    std::shared_ptr<Hair> GetInputHair();
    void ClearDrawCaches();
    /// Whether a clump is selected, reading a changed clump selection attribute first.
    bool HasSelectedClump();
    /// Stores the clump data before a scene save when evaluations changed per-clump settings since the last store.
    void OnBeforeSave();

    bool loadClumpDataPending_ = false;
    bool createClumpsPending_ = false;
    Clumper clumper_;
    Clumper::TargetHairContext targetHairContext_;
    // Ramps copied at each evaluation, so that the operator's threads read them without Maya.
    CachedRampAttributeFunction amountCurveFunction_;
    CachedRampAttributeFunction twistCurveFunction_;
    CachedRampAttributeFunction clumpSizeCurveFunction_;
    std::vector<bool> clumpHairSelection_;
    std::vector<bool> clumpSelection_;
    std::vector<MPointArray> strandDrawPoints_;
    std::vector<std::vector<float>> strandDrawCoordinates_;
    std::vector<MPointArray> clumpDrawPoints_;
    std::vector<std::vector<float>> clumpDrawCoordinates_;
    bool refreshOverridesPending_ = true;
    bool amountCurveOverrideApplied_ = true;
    bool twistCurveOverrideApplied_ = true;
    bool amountOverrideApplied_ = true;
    bool twistOverrideApplied_ = true;
    bool patternIndicesOverrideApplied_ = true;
    bool writingOverrideRamp_ = false;
    bool clumpHairSelectionRead_ = true;
    bool clumpSelectionRead_ = true;
    MDataBlock* loadDataBlock_ = nullptr;
    /// Per-clump settings changed by an evaluation and not yet written to the attributes.
    bool clumpDataUnstored_ = false;
    /// The pattern hairs handed to the operator, kept alive while it may read them.
    std::vector<std::shared_ptr<Hair>> patternHairs_;
    std::vector<::Zantiv::Hirsuvel::IHair*> patternPointers_;
    ScopedCallback<void()> beforeSave_;
    ScopedCallback<void()> beforeExport_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
