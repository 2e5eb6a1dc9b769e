// GuidesEditor: the host-independent half of guide editing. It runs the tracking of one edit (begin, any number of
// writes to the editable guides, end), records the difference as a guide delta and hands it to the host; it keeps
// the per-vertex brush weights and offers the editing operations of the tools and commands (planting, drawing,
// importing curves, reshaping, rotating, hiding, grouping, filling channels). The host derives from it.
#pragma once

#include "Core/OperatorDefinition.h"
#include "Private/GuideEditing/GuidesDelta.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/IFunction.h"

#include <map>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class HairBaseSA;
class ICurves;
class IPolygonMeshSA;

class GuidesEditor : public IGuidesEditor
{
public:
    static constexpr Core::OperatorType OperatorId = 2;

    // Parameter indices of the definition "EditGuides".
    enum Parameter
    {
        Parameter_Delta = 0,       // float array: the recorded delta in its float-array form
        Parameter_ApplyAmount = 1, // float 1
        Parameter_ApplyRamp = 2    // float array
    };

    // A set of curves and the transform from their space to world space.
    struct CurveWithTransform
    {
        ICurves* curves = nullptr;
        StrandTransform transform = StrandTransform::Identity();
    };

    GuidesEditor() = default;
    GuidesEditor(const GuidesEditor&) = delete;
    GuidesEditor& operator=(const GuidesEditor&) = delete;

    static const Core::OperatorDefinition& GetDefinition();

    // Tracking ----------------------------------------------------------------------------------------------------

    // Replaces the open kinds (all five) and clears the vertex weights.
    void BeginTrackingChanges(const GuidesChangeTypes& changeTypes) override;
    // Records the difference of the open edit as a delta and commits it; nothing when no kind is open. The
    // editable guides are left reverted: the edited shape reappears when the host applies the delta.
    void EndTrackingChanges() override;
    // Closes the open edit; hosts override it to store the delta and call this.
    void CommitChanges(const GuidesDelta& delta) override;
    // Closes the open edit without a delta.
    void ClearChanges() { changeTypes_ = GuidesChangeTypes(); }
    const GuidesChangeTypes& GetChangeTypes() const { return changeTypes_; }

    // One weight per vertex of GetGuides(), all 0. True.
    bool ResetVertexWeights() override;
    // False, copying nothing, without weights or for a range (count must not be negative) outside them.
    bool GetVertexWeights(int strandIndex, int firstPointIndex, int count, float* values) override;
    bool SetVertexWeights(int strandIndex, int firstPointIndex, int count, const float* values) override;

    // Creating and reshaping guides ----------------------------------------------------------------------------

    // Plants a guide at the surface position: a copy of the nearest (selected) guide when adoptShape, else a
    // straight guide of pointCount points along the root's normal. False, ending the tracked edit it opened, when
    // adoptShape has no mesh, the nearest guide cannot be found, or a straight guide would have fewer than 2
    // points.
    bool PlantGuide(int faceIndex, const Vector3& barycentricCoordinate, const IPolygonMeshSA* distributionMesh,
                    bool adoptShape, float guideLength, int pointCount);
    void AppendDrawnStrand(const MeshSurfacePosition& root, const IPolygonMeshSA* distributionMesh, int pointCount,
                           float length);
    // Raises std::out_of_range when count exceeds the points.
    void SetDrawnStrandPoints(const std::vector<Vector3>& points, const IPolygonMeshSA* distributionMesh, int count);
    void FinishDrawnStrand();
    void AddGuidesFromCurves(IHair& curvesHair, const IPolygonMeshSA* distributionMesh,
                             const std::vector<CurveWithTransform>& curves, const StrandTransform& objectTransform,
                             float matchDistance, int pointCount, const IFunction<float, float>* positionBlendFunction);
    void AdoptHair(const IHair& source);
    void PushAwayFromSurface(bool selectedOnly, float distance, const IPolygonMeshSA* distributionMesh);
    void MoveStrandRoot(int strandIndex, const MeshSurfacePosition& newRoot, const IPolygonMeshSA* distributionMesh);
    void TransformStrand(int strandIndex, const StrandTransform& transform);
    void RotateSelectedStrands(float angle);
    void RotateStrandsTowards(const Vector3& direction, const IPolygonMeshSA* distributionMesh);

    // Selection, visibility, groups and channels -----------------------------------------------------------------

    void HideSelectedGuides();
    void UnhideAllGuides();
    void FreezeSelectedGuides();
    void UnfreezeAllGuides();
    bool HasStrandGroup(int group);
    // The smallest positive group no strand uses.
    int GetUnusedStrandGroup();
    void AssignStrandGroup(int group);
    void FillStrandChannel(bool perVertex, int channelIndex, float value);
    void SelectStrandGroup(int group);
    void SelectAdjacentStrandGroup(bool next);

protected:
    // Opens an edit of these kinds unless one of the tested kinds is open already; true when it opened one.
    bool BeginUnlessOpen(bool alreadyOpen, const GuidesChangeTypes& changeTypes);

private:
    void ChangeIdSet(bool hidden, bool fromSelection);
    // Appends strand n to the guides (surface position, topology or global count, vertices); returns n.
    int AppendStrand(IHair& guides, const MeshSurfacePosition& root, int pointCount);
    // AddGuidesFromCurves' new guide: imported strand s of the curves hair (in strand space) at its grounded root.
    void AppendImportedGuide(IHair& guides, HairBaseSA& base, const IHair& curvesHair, int s,
                             const MeshSurfacePosition& root, const IPolygonMeshSA* distributionMesh);

    GuidesChangeTypes changeTypes_;
    std::vector<float> vertexWeights_;
};

// The first per-strand channel named "Groups", -1 when there is none.
int FindStrandGroupsChannel(const IHair& hair);
// The same, creating the channel at the end when there is none.
int GetOrCreateStrandGroupsChannel(IHair& hair);
// Grows the selection by rings of nearest neighbours within the squared distance, writing the ring weights into
// per-strand channel 0; reachedFrom, when given, records for every reached strand the strand it was reached from.
void ApplySoftSelection(IHair& guides, int ringCount, float distance, std::map<int, int>* reachedFrom);

} // namespace Hirsuvel
} // namespace Zantiv
