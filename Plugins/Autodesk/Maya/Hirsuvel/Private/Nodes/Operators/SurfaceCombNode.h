// SurfaceCombNode: the stack node that combs strands along the surface of their distribution mesh toward sinks the
// user places. The sinks live in the node's one SurfaceComber for the node's whole life (the sink tools edit them
// there); the node mirrors them into hidden array attributes at every save so that they reach the scene file and
// reads them back at the first evaluation. Each sink may carry a slope ramp of its own, kept per sink in
// slopeRampOverrideData and evaluated from a cached copy of one of ten hidden ramps.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"
#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"

#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class CurvesSA;

class SurfaceCombNode : public OperatorNode<SurfaceCombNode>
{
public:
    using SurfaceComber = ::Zantiv::Hirsuvel::SurfaceComber;

    static constexpr unsigned TypeNumber = 20;
    static constexpr const char* TypeName = "SurfaceCombNode";
    /// Hidden ramps through which the per-sink slope ramps are evaluated; overrides beyond them are not applied.
    static constexpr int InternalRampCount = 10;

    SurfaceCombNode();
    ~SurfaceCombNode() override;

    /// Gives a new node its slope ramp (not while a file is read) and registers the before-save storage.
    void postConstructor() override;
    /// A mesh connected as distribution mesh keeps its quads whole (unless a file is being read).
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// Marks the ramp overrides or the sink curves for reloading when their plugs are dirtied.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    std::string GetOperatorName() const override { return "SurfaceComb"; }
    /// Combs output in place. kFailure (reported) without a distribution mesh, with output left the input's copy;
    /// the status of a failed override update. Failed data-block reads throw after their report.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The definition's names but those of the sink data.
    const std::map<std::string, int>& GetParameterIndexMap() const override;

    /// Templates read and write the operator, which also carries the sinks.
    Core::IParameterContainer* GetParameterContainer() override { return &surfaceComber_; }
    /// Copies the attribute values into the operator.
    void BeforeTemplateSave() override;
    /// Copies the operator's values to the attributes and stores its sinks in the hidden arrays.
    void AfterTemplateLoad() override;

    // Entry points of the sink tools -----------------------------------------------------------------------------

    /// The operator holding the sinks, with the sinks stored in the scene loaded first (so that edits made before
    /// the first evaluation are not replaced by them later).
    SurfaceComber& GetSurfaceComber();
    /// The distribution mesh as the node reads it outside a compute (may evaluate upstream); null when nothing is
    /// connected. Throws std::logic_error "status" (after reporting it) when the data block refuses the value.
    MObject GetInputMesh();
    /// The distribution mesh's matrix read the same way; fails as GetInputMesh.
    MMatrix GetInputMatrix();
    /// Writes the next value of the update counter into comberDirtyTrigger, so that the next pull recomputes.
    void IncrementUpdateCounter();
    int GetUpdateCounter() const { return updateCounter_; }
    /// Drops the deleted sink's ramp override and moves the overrides of later sinks down by one index, as the
    /// operator moves the sinks. A negative index is reported and changes nothing.
    void DeleteRampOverride(int sinkIndex);

    /// The keys of one sink's slope ramp override: three arrays of one entry per key.
    struct RampOverrideKeys
    {
        MFloatArray positions;
        MFloatArray values;
        MIntArray interpolations;

        bool IsValid() const
        {
            return positions.length() > 0 && positions.length() == values.length() &&
                   positions.length() == interpolations.length();
        }
    };
    /// The stored override of the sink; no keys when it has none.
    RampOverrideKeys GetRampOverride(int sinkIndex);
    /// Stores keys as the sink's override (replacing one it has), for the next evaluation to use. Keys with no
    /// entry, or a negative index, change nothing.
    void RestoreRampOverride(int sinkIndex, const RampOverrideKeys& keys);

    // Sink storage -------------------------------------------------------------------------------------------------

    /// Writes the operator's sink arrays into the hidden attributes (all), or only its two per-vertex caches.
    void StoreComberData(bool all);
    /// Writes the sink's override, or the main slope ramp when it has none, into slopeRampOverride.
    void UpdateRampOverrideWidget(int sinkIndex);
    /// Sink indices that have a ramp override applied (at most InternalRampCount).
    std::vector<int> GetRampOverrideSinks() const;

    static MObject DistributionMeshAttribute;
    static MObject DistributionMeshMatrixAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject RandomSeedAttribute;
    static MObject SlopeMultiplierAttribute;
    static MObject SlopeRampAttribute;
    static MObject SlopeChannelAttribute;
    static MObject SlopeRampAttributeOverride;
    static MObject SlopeRampAttributeInternal[InternalRampCount];
    static MObject SelectedSinkAttribute;
    static MObject SlopeRampAttributeOverrideData;
    static MObject SlopeRampOverridePositionsAttribute;
    static MObject SlopeRampOverrideValuesAttribute;
    static MObject SlopeRampOverrideInterpolationsAttribute;
    static MObject ChaosAttribute;
    static MObject ChaosMultiplierAttribute;
    static MObject ChaosChannelAttribute;
    static MObject OrientationMultiplierAttribute;
    static MObject SinkOrientationTypeAttribute;
    static MObject OrientationChannelAttribute;
    static MObject AffectWholeStrandAttribute;
    static MObject UseVectorOrientationMapAttribute;
    static MObject GroupIdAttribute;
    static MObject DetachSinksAttribute;
    static MObject ApplyToDirection;
    static MObject ApplyToShape;
    static MObject IntegerDataArrayAttribute;
    static MObject Vector3DataArrayAttribute;
    static MObject VertexSinkDirectionsAttribute;
    static MObject VertexFaceAssociationsAttribute;
    static MObject DummyManipAttribute;
    static MObject ComberDirtyTriggerAttribute;
    static MObject SinkDirectionsAttribute;
    static MObject MinimumBendValueAttribute;
    static MObject MaximumBendValueAttribute;
    static MObject SinkSymmetryTypesAttribute;
    static MObject SinkSymmetrySourceIndicesAttribute;
    static MObject SinkCurvesAttribute;
    static MObject SinkCurvesSampleCountAttribute;
    static MObject FreezeSinkCurvesAttribute;
    static MObject CurvedSinkPositionsAttribute;
    static MObject CurvedSinkDirectionsAttribute;
    static MObject CurvedSinkCoordinatesAttribute;
    static MObject CurvedSinkAssociationsAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// One sink's slope ramp: its keys as stored and the cached copy the operator evaluates.
    struct RampOverride
    {
        MFloatArray positions;
        MFloatArray values;
        MIntArray interpolations;
        CachedRampAttributeFunction function;
    };

    // Sinks and overrides (SurfaceCombNodeSinks.cpp).
    void LoadComberData(MDataBlock& block);
    void EnsureComberDataLoaded(MDataBlock& block);
    MStatus UpdateRampOverrideData(MDataBlock& block);
    MStatus CopyEditingRampToSink(MDataBlock& block, int sinkIndex);
    void UpdateAttachments();
    void OnBeforeSave();

    // Compute steps (SurfaceCombNode.cpp).
    MStatus OpenDistributionMesh(MDataBlock& block, Hair& output);
    void LoadSinkCurves(MDataBlock& block);
    void UpdateAttachmentsForMesh(MDataBlock& block);

    CachedRampAttributeFunction slopeRampFunction_;
    std::map<int, RampOverride> rampOverrideFunctions_;
    SurfaceComber surfaceComber_;
    bool isComberDataLoaded_ = false;
    ScopedCallback<void()> beforeSave_;
    MeshAccessPointer meshAccess_ = nullptr;
    /// The distribution mesh view handed to output hairs. It stays at one address for the node's life, so hairs of
    /// earlier evaluations never point at a destroyed view; each hair also holds a reference on the access it got.
    PolygonMeshMaya meshView_{nullptr};
    /// The sink curves handed to the operator, alive until its Apply has sampled them.
    std::vector<std::shared_ptr<CurvesSA>> sinkCurveAdapters_;
    MObject cachedMesh_;
    std::int32_t lastVertexCount_ = -1;
    bool areSinkCurvesLoaded_ = false;
    bool areRampOverridesLoaded_ = false;
    std::int32_t updateCounter_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
