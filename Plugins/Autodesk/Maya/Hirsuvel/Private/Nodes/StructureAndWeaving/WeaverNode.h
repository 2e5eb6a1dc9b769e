// WeaverNode: the locator that weaves strands over a target mesh. It hands the target, an optional layout mesh, the
// patterns of the connected weave-pattern nodes and extra curves to the core weaver and outputs the woven strands
// as guides, once on the target (outputGuides) and once laid out flat in UV space (outputUVGuides). Per-face and
// per-edge pattern records live in the weaver; the editing attributes change the records of the selected faces or
// edges (or the default records), and the records are mirrored into eight stored arrays so that scenes keep them.
//
// Points handed to the weaver go (x, y, z) to (z, x, y) and points read back (x, y, z) to (y, z, x): the flat
// layout lies in the plane of Maya's first and third axes.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ISubSelectableNode.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Private/Operators/SurfaceAndWeaving/Weaver.h"

#include <maya/MMatrix.h>
#include <maya/MPxLocatorNode.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesData;

class WeaverNode : public MPxNodeExtensions<MayaPreEvaluationHelper<MPxLocatorNode>>,
                   public MayaParameterContainer,
                   public ISubSelectableNode
{
public:
    static constexpr unsigned TypeNumber = 55;
    static constexpr const char* TypeName = "WeaverNode";
    static constexpr const char* Classification = "drawdb/geometry/WeaverNode";
    /// Selection levels.
    static constexpr int FaceLevel = 0;
    static constexpr int EdgeLevel = 1;

    /// What drawing needs of the last compute: the UV layout mesh, the layout scale and the show flag, copied
    /// under the node's lock so that drawing never touches the live weaver.
    struct LayoutSnapshot
    {
        Geometry::PolygonMesh uvLayoutMesh;
        float uvSpaceScale = 1.0f;
        bool showUVMesh = true;
    };

    static void* Create();
    /// Adds the attributes, their relations and the parameter map; the first failing step is reported and its
    /// status returned.
    static MStatus Initialize();

    WeaverNode();
    ~WeaverNode() override;

    /// A node read from a file takes its records from the stored arrays at its first compute; a new node gets its
    /// smoothing ramp's starting curve.
    void postConstructor() override;
    /// outputGuides and outputUVGuides (kUnknownParameter otherwise). kFailure when an output cannot hold guides;
    /// nothing leaves as an exception.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    bool isBounded() const override { return false; }
    /// An edit of the face or edge values marks it pending for the next compute; the writes that only show the
    /// selection's record do not.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    /// The dirty plugs an evaluation reports late include the writes that showed a record: those still holding
    /// the values shown are no edits.
    MStatus preEvaluation(const MDGContext& context, const MEvaluationNode& evaluationNode) override;

    // Parameter container view.
    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override;
    MDataBlock GetDataBlock() const override;

    // Sub-selection: level 0 faces (the quads the layout's faces split into), level 1 edges (of the layout's edge
    // list); another level is reported and raises std::logic_error.
    std::vector<bool> GetSubSelection(int level) const override;
    /// Replaces the selection and shows the values of its first face or edge in the editing attributes.
    void SetSubSelection(int level, const std::vector<bool>& selection) override;
    MPxNode* GetNode() override { return this; }
    /// The number of faces (quads of the layout) or edges that can be selected.
    int GetSubSelectableCount(int level) const;
    /// Shows the record of the first selected face or edge (the default record when none is selected or it has
    /// none) in the editing attributes, without making those writes edits. Records are only read. A failed write
    /// of an edge value is reported and returned, the later ones are left out and the edit stays pending.
    MStatus UpdateSubObjectGuiFromSelection(int level);

    /// The selectable faces of the layout: a face of n corners gives the quads (0, j - 2, j - 1, j) for j = 3, 5,
    /// ... below n; a leftover triangle is not selectable.
    struct LayoutQuads
    {
        std::vector<Geometry::Quad> corners;
        /// The layout face each quad comes from: the key of the record that quad edits.
        std::vector<int> faces;
    };
    /// The quads of the layout of the last compute (main thread, between computes).
    const LayoutQuads& GetLayoutQuads() const { return layoutQuads_; }

    /// A copy of what the last compute left for drawing.
    LayoutSnapshot GetLayoutSnapshot() const;
    /// The weaver's layout mesh and its edge list (main thread, between computes).
    const Geometry::PolygonMesh& GetLayoutMesh() const { return operator_.GetFaceMesh(); }
    const Geometry::RenderDynamicPolygonMesh& GetLayoutEdges() const { return operator_.GetEdges(); }
    /// The weaver's "uvSpaceScale"; 1 when it cannot be read.
    float GetUVSpaceScale() const;
    bool IsShowingUVMesh() const;
    /// The weaver itself, for reading its records.
    const ::Zantiv::Hirsuvel::Weaver& GetWeaver() const { return operator_; }

    /// Sets the eight stored arrays on the weaver and rebuilds its records from them. Records whose arrays disagree
    /// in length, or whose keys or values cannot be records, are left out with a Warning.
    MStatus ReadDataFromAttributes(MDataBlock& block);
    /// Flattens the records and writes the eight stored arrays through plugs.
    MStatus WriteDataToAttributes();

    static MObject InputStackAttribute, OutputStackAttribute, BoundaryEdgesDistanceThreshold, BoundaryEdgesSampleCount,
        ConnectNearbyBoundaryEdgesAttribute, CurveSampleCountAttribute, EdgePatternDivisionMethodAttribute,
        FacePatternCountAttribute, FacePatternDivisionLengthAttribute, FacePatternIndicesAttribute,
        FacePatternRotationAttribute, InputPatternAttribute, InputCurveAttribute, PatternSmoothingCurveAttribute,
        PutIntoTargetSpaceAttribute, ReferenceMeshAttribute, ShowUVGuidesAttribute, ShowUVMeshAttribute,
        TargetMeshAttribute, UsePatternSmoothingAttribute, UVScaleAttribute, OutputGuidesAttribute,
        OutputUVGuidesAttribute, FacePatternCountDataAttribute, EdgePatternDivisionMethodDataAttribute,
        FacePatternDivisionLengthDataAttribute, FacePatternRotationDataAttribute, FacePatternIndicesDataAttribute,
        FacePatternIndicesOffsetDataAttribute, EdgeIndicesDataAttribute, FaceIndicesDataAttribute;

private:
    MStatus ComputeOutput(const MPlug& plug, MDataBlock& block);
    void CopySettings(MDataBlock& block);
    void SetMeshes(MDataBlock& block);
    /// The extra curves as copies in the weaver's axis order; throws std::logic_error "Bad MStatus" after a
    /// reported failed copy.
    std::vector<MObject> ReadCurves(MDataBlock& block) const;
    void SetPatterns(MDataBlock& block);
    void ApplyFaceEdits(MDataBlock& block);
    void ApplyEdgeEdits(MDataBlock& block);
    MStatus WeaveOutput(MDataBlock& block, const MObject& attribute, const std::vector<MObject>& curves);
    /// The guides held by the output (a new one set on it when it holds none); null when it still holds none.
    GuidesData* GetOutputGuidesData(MDataBlock& block, const MObject& attribute);
    void StoreLayoutSnapshot();
    /// Splits the weaver's layout mesh into its selectable quads.
    void UpdateLayoutQuads();
    /// The level's selection; another level is reported and raises std::logic_error.
    std::vector<bool>& Selection(int level);
    MStatus ShowFaceRecord();
    MStatus ShowEdgeRecord();
    /// Writes method, count and length through plugs; the first failed write is reported and returned.
    MStatus WriteEdgeValues(const ::Zantiv::Hirsuvel::Weaver::EdgeData& record);
    /// Whether the plug holds the value the last refresh showed in it.
    bool HoldsShownValue(const MPlug& plug) const;

    ::Zantiv::Hirsuvel::Weaver operator_;
    CachedRampAttributeFunction smoothingCurve_;
    bool showUVMesh_ = true;
    std::vector<bool> selectedFaces_;
    std::vector<bool> selectedEdges_;
    bool loadStoredData_ = false;
    bool storeData_ = false;
    bool faceEditPending_ = false;
    bool edgeEditPending_ = false;

    /// The editing values the last selection refresh wrote, until the next evaluation has seen them.
    struct ShownValues
    {
        bool face = false;
        bool edge = false;
        int rotation = 0;
        std::vector<int> patternIndices;
        short method = 0;
        int count = 0;
        float length = 0.0f;
    };
    ShownValues shown_;
    /// While a refresh writes the editing values, and while an evaluation reports its dirty plugs.
    bool showingRecord_ = false;
    bool reportingEvaluationDirt_ = false;

    /// The target of the last compute that had one, in the weaver's axis order, and its geometry transform.
    Geometry::PolygonMesh targetMesh_;
    bool hasTargetMesh_ = false;
    MMatrix targetMatrix_;
    /// The patterns the weaver points at, kept alive while it does.
    std::vector<std::shared_ptr<::Zantiv::Hirsuvel::WeavePattern>> patterns_;

    LayoutQuads layoutQuads_;

    mutable std::mutex snapshotMutex_;
    LayoutSnapshot snapshot_;

    static std::map<std::int32_t, MObject> parameterAttributes_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
