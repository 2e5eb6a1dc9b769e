// EditGuidesShape: the surface shape on which guides are edited in the viewport. It sits in a groom stack like an
// operator: the guides from the node before it come out with one recorded guide delta applied. Brushes, tools,
// commands and Maya's move, rotate and scale of its components change a working copy of the guides through the
// shape's guides editor, which commits every edit as a delta; the shape keeps Maya's component selection and the
// guides' own selection in step, and offers the brush settings the tools read.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/GuideChannelCode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/MayaGuidesEditor.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"
#include "Plugins/Hirsuvel/Private/BrushManager.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"
#include "Private/GuideEditing/GuideControlPointsData.h"

#include <maya/MNodeMessage.h>
#include <maya/MPointArray.h>
#include <maya/MString.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Zantiv::Hirsuvel::Brushes
{
class IBrush;
}

class MMeshIntersector;
class MPlane;
class MTransformationMatrix;

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesDeltaData;

class EditGuidesShape : public HairShape,
                        public IHairOperator,
                        public MayaParameterContainer,
                        public Zantiv::Plugins::Hirsuvel::IGroomOperator,
                        public IEditGuidesReaders
{
public:
    using IHair = Zantiv::Hirsuvel::IHair;

    static constexpr unsigned TypeNumber = EditGuidesShapeTypeNumber;
    static constexpr const char* TypeName = "EditGuidesShape";
    static constexpr const char* InputGuidesAttributeShortName = "ing";
    static constexpr const char* OutputGuidesAttributeShortName = "outg";
    /// The display flag that asks the viewport to colour the guides.
    static constexpr std::uint32_t ColorGuidesDisplayFlag = 32;

    // Attributes ---------------------------------------------------------------------------------------------------
    static ShapeAttributes GuidesAttributes;
    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject ApplyAmountAttribute;
    static MObject ApplyRampAttribute;
    static MObject ApplyMultiplierAttribute;
    static MObject ApplyChannelAttribute;
    static MObject EditModeAttribute;
    static MObject ShowVertexTicksAttribute;
    static MObject ShowColorGuidesAttribute;
    static MObject HideGuidesAttribute;
    static MObject IgnoreBackfacingStrandsAttribute;
    static MObject GuidesWidthAttribute;
    static MObject ControlPointPositionAttribute;
    static MObject ControlPointInfluenceAttribute;
    static MObject ModifyRootsAttribute;
    static MObject AutoPushAwayFromSurfaceAttribute;
    static MObject PushAwayDistanceAttribute;
    static MObject UseStrandIkAttribute;
    static MObject PreserveStrandLengthAttribute;
    static MObject OptimizeStrandGeometryAttribute;
    static MObject ResampleStrandsAttribute;
    static MObject IkIterationsAttribute;
    static MObject SkipHairUpdateWhileDraggingAttribute;
    static MObject BrushAttribute;
    static MObject BrushShapeAttribute;
    static MObject BrushShapeArrayAttribute;
    static MObject BrushMaxLimiterAttribute;
    static MObject BrushMinLimiterAttribute;
    static MObject BrushSizeAttribute;
    static MObject BrushSizeArrayAttribute;
    static MObject BrushStrengthAttribute;
    static MObject UseTabletPressureAttribute;
    static MObject BrushStrengthArrayAttribute;
    static MObject AffectSelectedOnlyAttribute;
    static MObject AffectSelectedOnlyArrayAttribute;
    static MObject AffectByRootsOnlyAttribute;
    static MObject AffectByRootsOnlyArrayAttribute;
    static MObject RespectVertexWeightsAttribute;
    static MObject RespectVertexWeightsArrayAttribute;
    static MObject BrushStrengthAttenuationRampAttribute;
    static MObject StrandStrengthAttenuationRampAttribute;
    static MObject BrushStrengthAttenuationRampAttributeData;
    static MObject StrandStrengthAttenuationRampAttributeData;
    static MObject UseSurfaceBrushAttribute;
    static MObject UseSurfaceBrushArrayAttribute;
    static MObject BrushMirrorAxisAttribute;
    static MObject MirrorBrushInWorldSpaceAttribute;
    static MObject UserBrushAttribute;
    static MObject UserBrushListAttribute;
    static MObject UserBrushRefreshAttribute;
    static MObject UseElasticBrushAttribute;
    static MObject ElasticPoissonRatioAttribute;
    static MObject ElasticUseRK4IntegrationAttribute;
    static MObject ElasticUseMultiscaleAttribute;
    static MObject ElasticIsCenterMovingAttribute;
    static MObject ElasticUse2dFieldAttribute;
    static MObject ElasticReverseSignAttribute;
    static MObject ElasticPinchAttribute;
    static MObject ElasticDepth3dAttribute;
    static MObject ElasticUseAffineAttribute;
    static MObject InputGuidesDeltaAttribute;
    static MObject OutputGuidesDeltaAttribute;
    static MObject CurrentChannelIdAttribute;
    static MObject CurrentChannelValueAttribute;
    static MObject RootPanelDummyAttribute;
    static MObject UseStrandGroupsAttribute;
    static MObject CurrentStrandGroupIndexAttribute;
    static MObject SelectByGroupAttribute;
    static MObject UseSoftSelectionAttribute;
    static MObject SoftSelectionNeighborCountAttribute;
    static MObject SoftSelectionDistanceAttribute;
    static std::map<std::int32_t, MObject> ParameterMap;

    static void* Create();
    /// Creates and adds every attribute, declares the dependencies and fills the parameter map. The first failed
    /// creation, enum field, addition or dependency is reported with its call text and its status returned; the
    /// parameter map then keeps its previous content.
    static MStatus Initialize();
    static const std::map<std::int32_t, MObject>& GetParameterAttributeMapOfClass() { return ParameterMap; }

    EditGuidesShape();
    ~EditGuidesShape() override;

    // Maya ---------------------------------------------------------------------------------------------------------

    /// Flags, callbacks (selection, command output, attribute changes, stack repair), ramps (their starting curves
    /// unless a file is being read), the user brush list and the profile entries.
    void postConstructor() override;
    /// outputStrands and cachedGuides (the guide edit), worldGuides, outputGuidesDelta (the merge of the input
    /// delta); any other plug is an unknown parameter. Runs in the compute frame: a throw becomes a failure.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// A delete-component node connected to inputStrands is taken off again with a Warning: strands are deleted
    /// with the shape's own tools.
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// "ep" with one index or range over the control points (one per guide): kMatchOk with those elements, a range
    /// outside the guides kMatchInvalidAttributeRange; without output guides (Warning) and for any other request
    /// the hair shape answers.
    MatchResult matchComponent(const MSelectionList& item, const MAttributeSpecArray& attributePath,
                               MSelectionList& list) override;
    /// A control-point iterator for control-point components; the hair shape's iterators otherwise.
    MPxGeometryIterator* geometryIteratorSetup(MObjectArray& componentList, MObject& components,
                                               bool forReadOnly) override;
    bool acceptsGeometryIterator(bool writeable) override;
    bool acceptsGeometryIterator(MObject& component, bool writeable, bool forReadOnly) override;
    /// Directions of the control points from each guide's base normal (its first segment): normal, u or v tangent
    /// or all three. False for other components and without output guides.
    bool vertexOffsetDirection(MObject& component, MVectorArray& direction, MVertexOffsetMode mode, bool normalize,
                               MVectorArray* faceDirections) override;
    /// Changes nothing (strands are deleted with the shape's tools); false for an empty list.
    bool deleteComponents(const MObjectArray& componentList, MDoubleArray& undoInfo) override;
    bool undeleteComponents(const MObjectArray& componentList, MDoubleArray& undoInfo) override;
    /// Moves the editable guides by the matrix (caching mode 1 also saves their points, mode 2 puts them back) and
    /// shows the result through cachedGuides. Failures are reported; nothing is thrown to Maya.
    void transformUsing(const MMatrix& matrix, const MObjectArray& componentList, MVertexCachingMode cachingMode,
                        MPointArray* pointCache) override;
    /// transformUsing with the transformation's matrix; weights, space and freeze plane are not used.
    void weightedTransformUsing(const MTransformationMatrix& transformation, const MMatrix* space,
                                const MObjectArray& componentList, MVertexCachingMode cachingMode,
                                MPointArray* pointCache, const MPlane* freezePlane) override;

    /// Stale caches and redraws per dirtied plug, then the hair shape's handling.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    // Hair shape -----------------------------------------------------------------------------------------------

    /// The hair shape's local shape unless cached guides wait, then the recorded delta applied to the input guides
    /// (or the cached guides taken as they are), and the display settings.
    MStatus ComputeCachedShape(MDataBlock& block) override;
    bool IgnoresBackfacingStrands() const override;
    /// editMode is Root.
    bool IsInComponentMode() const override;
    const ShapeAttributes& GetAttributes() const override;

    // Operator and parameter container ----------------------------------------------------------------------------

    std::string GetOperatorName() const override { return "EditGuides"; }
    Core::IParameterContainer* GetParameterContainer() override { return this; }
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<EditGuidesShape*>(this)->forceCache(); }
    /// "delta": the values are loaded as a delta and set on outputGuidesDelta (values that do not load are
    /// reported and change nothing); "applyRamp": the values are (position, value) pairs of the ramp.
    void SetFloatArray(int index, Span<const float> values) override;
    /// "delta": the whole recorded delta in its float-array form; "applyRamp": the ramp's pairs.
    void GetFloatArray(int index, std::vector<float>& values) const override;

    // Deltas and editing state ----------------------------------------------------------------------------------------

    /// Merges inputGuidesDelta into outputGuidesDelta once per change of the input.
    void MergeInputDelta(MDataBlock& block);
    /// A copy of delta set on inputGuidesDelta (toInput) or outputGuidesDelta through the plug.
    void SetGuidesDelta(const Zantiv::Hirsuvel::GuidesDelta& delta, bool toInput);
    /// The data on outputGuidesDelta; null without one. Throws std::logic_error "status" when the block refuses.
    GuidesDeltaData* GetOutputGuidesDelta();
    /// A new empty guides value on cachedGuides, so that the next computation applies the delta again.
    MStatus ClearCachedGuides();
    /// Queues leaving the edit mode when editMode is not mode.
    void ResetEditModeIfNot(int mode);
    /// The hair-from-guides node held while dragging goes to the waiting state / back to normal (and is dirtied).
    void SetInputNodeWaiting();
    void RestoreInputNodeState();
    /// Ends the current transform edit: the held node restored, tracking ended (the edit committed), the guides
    /// pushed off the surface when asked.
    void ResetEditingState();
    /// autoPushAwayFromSurface; distance receives pushAwayDistance when given.
    bool GetAutoPushAwayFromSurface(float* distance = nullptr);
    void ApplyAutoPushAwayFromSurface();
    MayaGuidesEditor& GetGuidesEditor() { return guidesEditor_; }
    /// Whether guides arrive on inputStrands (a disconnected input keeps only stale data).
    bool IsInputConnected() const { return IsInputHairConnected(); }
    /// Set by tools while they run: selection changes are then ignored.
    void SetIgnoreSelectionChanges(bool ignore) { ignoreSelectionChanges_ = ignore; }
    MObject GetHairFromGuidesNode() const { return hairFromGuidesNode_; }
    const std::vector<int>& GetEditableStrandIndices() const { return editableStrandIndices_; }
    bool IsTransformPending() const { return transformPending_; }

    // Components and selection ----------------------------------------------------------------------------------

    /// Maya's active selection becomes the guides' selected strands (their groups too with selectByGroup), or the
    /// shape itself (also hilited) when none is selected.
    MStatus SetMayaSelectionFromGuides(const IHair& guides);
    /// The strand ids of the shape's active components.
    std::unordered_set<int> GetActiveComponentSelection();
    /// Soft selection when on, then the indices of the selected strands that are neither hidden nor frozen.
    void UpdateEditableStrandIndices(IHair& guides, MDataBlock& block);
    /// Records a changed component selection in the delta (with its weights) and asks the UI to update.
    void OnSelectionChanged();
    /// Records in the delta, for every guide, the falloff of its control point along its vertices.
    void RecordControlPointFalloff(const IHair& guides, Zantiv::Hirsuvel::GuidesDelta& delta);

    // Accessors ----------------------------------------------------------------------------------------------------

    bool GetShowVertexTicks() override;
    GuidesEditMode GetEditMode() override;
    bool GetUseStrandIk();
    int GetIkIterations();
    int GetBrush() override;
    bool GetShowColorGuides() override;
    float GetGuidesWidth() override;
    bool GetOptimizeStrandGeometry();
    bool GetResampleStrands();
    bool GetHideGuides() override;
    bool GetSelectByGroup() override;
    bool GetUseSoftSelection() override;
    /// The control points of the output guides, rebuilt when stale; stale data when there are no output guides.
    Zantiv::Hirsuvel::GuideControlPointsData& GetControlPointsData() override;
    bool IsCurrentChannelRoot();
    int GetCurrentChannelType() override;
    int GetCurrentChannelIndex() override;
    /// Stores the code of the channel, redraws and refreshes the view. A channel whose code does not fit the
    /// 16-bit attribute is refused with a Warning; a type outside 0 to 2 stores 0 (none).
    void SetCurrentChannel(int type, int index);
    /// The active user brush; null when there is none.
    std::shared_ptr<Zantiv::Hirsuvel::Brushes::IBrush> GetUserBrush();
    /// Lists the user brush folder again and publishes the names and the active index.
    void RefreshUserBrushList();
    const MString& GetUserBrushList() const { return userBrushList_; }

    /// The value as a 16-bit integer, zero-extended (GetShort) or sign-extended (GetEnum).
    int GetShortAttributeValue(const MObject& attribute);
    int GetEnumAttributeValue(const MObject& attribute);
    float GetFloatAttributeValue(const MObject& attribute) const { return ReadValue<float>(attribute); }
    bool GetBoolAttributeValue(const MObject& attribute) const { return ReadValue<bool>(attribute); }
    int GetIntAttributeValue(const MObject& attribute) const { return ReadValue<int>(attribute); }
    /// The brushes' strength fall-off across the brush and along the strand.
    const RampAttributeFunction& GetBrushStrengthAttenuation() const { return brushStrengthAttenuationFunction_; }
    const RampAttributeFunction& GetStrandStrengthAttenuation() const { return strandStrengthAttenuationFunction_; }
    void SetIntAttributeValue(const MObject& attribute, int value);
    void SetDataAttributeValue(const MObject& attribute, MPxData* value);

    // Control-point transforms ---------------------------------------------------------------------------------

    /// Moves every guide (no components) or the editable strands of each component: whole guides about their
    /// roots, roots over the distribution mesh, or guides after their control points (rigid or elastic).
    void TransformPoints(IHair& guides, const MMatrix& matrix, const MObjectArray& componentList, bool savePoints,
                         MPointArray* pointCache);
    /// Puts saved points (or root positions) back until the cache is used up, then ends the tracked edit.
    void RestoreTransformationFromPoints(const MObjectArray& componentList, MPointArray* pointCache);
    /// Starts tracking roots (a guides component with modifyRoots) or shapes, unless either is tracked already.
    void EnsureTrackingChanges(const MObjectArray& componentList);
    /// Ends a pending point-saving transform when Maya echoes a finished move, rotate or scale.
    void OnCommandOutput(const MString& message, int messageType);

private:
    /// The attribute's value through the shape's data block. Throws as GetDataHandleValue.
    template <class T>
    T ReadValue(const MObject& attribute) const
    {
        MDataBlock block = const_cast<EditGuidesShape*>(this)->forceCache();
        return GetDataHandleValue<T>(block, attribute);
    }
    void OnAttributeChanged(MNodeMessage::AttributeMessage message, const MPlug& plug);
    void InstallCallbacks();
    void InitializeRamps();
    void PrepareDelta(MDataBlock& block, IHair& guides);
    /// Strand groups, application settings, the application itself and the channel check; the topology-changed
    /// flag.
    bool ApplyRecordedDelta(MDataBlock& block, IHair& guides, Zantiv::Hirsuvel::GuidesDelta& delta);
    void CheckCurrentChannel(IHair& guides);
    void RequestRedraw(bool topologyChanged);
    void SetNodeState(const MObject& node, int state, bool dirty);
    void WaitForTransformEnd();
    void EndPendingTransform();
    void TransformComponents(IHair& guides, const MMatrix& matrix, const MObjectArray& componentList, bool savePoints,
                             MPointArray* pointCache, bool elastic, const std::function<void(int)>& save,
                             const std::function<void(int, const Zantiv::Hirsuvel::Vector3&, float)>& follow);
    void MoveRootOverMesh(IHair& guides, int strand, float weight, const MMatrix& matrix,
                          const MMeshIntersector* intersector, bool savePoints, MPointArray* pointCache);

    bool deltaPrepared_ = false;
    bool controlPointsValid_ = false;
    bool inputDeltaMerged_ = false;
    bool useCachedGuides_ = false;
    Zantiv::Hirsuvel::GuideControlPointsData controlPointsData_;
    MayaGuidesEditor guidesEditor_;
    ScopedCallback<void()> activeListCallback_;
    ScopedCallback<void(MNodeMessage::AttributeMessage, MPlug&)> attributeChangedCallback_;
    StackNodeDeletedCallback stackNodeDeletedCallback_;
    RampAttributeFunction applyRampFunction_;
    RampAttributeFunction brushStrengthAttenuationFunction_;
    RampAttributeFunction strandStrengthAttenuationFunction_;
    std::int32_t lastRootChannelCount_ = -1;
    bool rampsPending_ = false;
    bool ignoreSelectionChanges_ = false;
    ScopedCallback<void(const MString&, int)> commandOutputCallback_;
    /// While a point-saving transform waits for Maya's echo: ends it when Maya is next idle (a tool released
    /// without an echo).
    ScopedCallback<void()> idleCallback_;
    bool transformPending_ = false;
    Zantiv::Plugins::Hirsuvel::BrushManager brushManager_;
    MString userBrushList_;
    MObject hairFromGuidesNode_;
    bool inputNodeWaiting_ = false;
    std::vector<int> editableStrandIndices_;
};

/// The first edit-guides shape of the hilite list, else of the active selection; false (with the info line
/// "Select the strands object to brush.") when neither has one.
bool GetSelectedGuidesShapeForManipulation(MObject& node);
/// The user brush folder: "Brushes" in the scripts folder beside the plug-in's file; empty when the plug-in's
/// folder is unknown.
MString GetUserBrushDirectory();
/// The lengths of the rows of the matrix's 3x3 part.
Zantiv::Hirsuvel::Vector3 GetAxisScales(const MMatrix& matrix);
/// The elastic load of a transform by the tool's name: "move" a point force (type 0), "scale" the traceless axis
/// scales (type 3) or the scales less one (type 4 with useAffine), any other tool the rotation as an axis-angle
/// vector (type 1, zero for no turn) or as a matrix (type 4 with useAffine).
void SetElasticLoadFromTool(const std::string& toolName, const MMatrix& matrix, bool useAffine,
                            Zantiv::Hirsuvel::RegularizedKelvinlet& field);
/// Whether a command-output line echoes a finished move, rotate or scale (or their redo).
bool IsTransformToolEcho(const MString& text);
/// Refreshes the active 3D view (all views, forced).
void RefreshActiveView();
/// The keyboard modifiers held now: 1 Alt, 2 Control, 4 Shift.
int GetKeyboardModifiers();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
