// Guide creation and reshaping: planting, drawing, importing curves, adopting another hair's shapes, pushing guides
// out of the mesh, moving a root along the surface, transforming one guide and rotating guides about their axis.
#include "Private/GuideEditing/GuidesEditor.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/CurveManipulator.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Hair/IHair.h"
#include "Private/ICurves.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Strands/StrandRotator.h"
#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"
#include "Private/Operators/SurfaceAndWeaving/PushAwayFromSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

GuidesChangeTypes AllKinds()
{
    GuidesChangeTypes types;
    types.shape = true;
    types.roots = true;
    types.selection = true;
    types.data = true;
    types.rotation = true;
    return types;
}

StrandTransform RootFrame(const IHair& guides, int strand)
{
    StrandTransform frame = StrandTransform::Identity();
    if (!guides.GetStrandToObjectTransforms(strand, 1, &frame))
    {
        frame = StrandTransform::Identity();
    }
    return frame;
}

StrandTransform Inverse(const StrandTransform& transform)
{
    StrandTransform inverse;
    Geometry::InvertTransform(inverse, transform, true);
    return inverse;
}

std::vector<Vector3> ReadStrandPoints(const IHair& guides, int strand, int space)
{
    int count = 0;
    std::vector<Vector3> points;
    if (guides.GetStrandPointCounts(strand, 1, &count) && count > 0)
    {
        points.resize(std::size_t(count));
        if (!guides.GetStrandPoints(strand, 0, count, points.data(), space))
        {
            points.clear();
        }
    }
    return points;
}

// The indices of the selected guides; every guide when none is selected.
std::vector<int> SelectedOrAll(const IHair& guides)
{
    const HairSelectionStatus status(guides, true, false, false);
    std::vector<int> indices;
    for (int s = 0; s < status.GetStrandCount(); ++s)
    {
        if (status.GetSelectedStrandIds().empty() || status.IsSelected(s))
        {
            indices.push_back(s);
        }
    }
    return indices;
}

void UpdateTransforms(HairBaseSA& guides, const IPolygonMeshSA* mesh)
{
    guides.UpdateStrandTransformationsIfNeeded(mesh, true);
}

// A strand's frame recomputed from its surface position (the guides converted to strand space first).
void RecomputeStrandFrame(HairBaseSA& guides, int strand, const IPolygonMeshSA* mesh)
{
    guides.InvalidateStrandTransformations();
    guides.UpdateStrandTransformationsIfNeeded(mesh, true);
    guides.UpdateStrandTransformationsFromDistributionMesh(mesh, strand, 1, true, true);
}

Vector3 SurfacePoint(const IPolygonMeshSA& mesh, int triangle, const Vector3& barycentric)
{
    int corners[3] = {0, 0, 0};
    mesh.GetTriangleVertexIndices(triangle, 1, corners);
    Vector3 point(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 3; ++k)
    {
        Vector3 vertex;
        mesh.GetVertices(corners[k], 1, &vertex);
        point += vertex * barycentric[k];
    }
    return point;
}

std::vector<Vector3> StraightGuide(const StrandTransform& frame, int pointCount, float length)
{
    std::vector<Vector3> points;
    for (int k = 0; k < pointCount; ++k)
    {
        points.push_back(frame.transformPoint(Vector3(0.0f, 0.0f, float(k) * length / float(pointCount - 1))));
    }
    return points;
}

// The guide planting copies: found by FindClosestStrandRoots among the selected guides (all when none or every
// guide is selected); pointCount becomes its point count. False, logged, when no guide is found.
bool FindGuideToAdopt(const IHair& g, HairBaseSA& base, const IPolygonMeshSA& mesh, int faceIndex,
                      const Vector3& barycentricCoordinate, int& closest, int& pointCount)
{
    const Vector3 point = SurfacePoint(mesh, faceIndex, barycentricCoordinate);
    std::vector<unsigned> candidates(std::size_t(g.GetSelectedStrandCount()));
    if (!candidates.empty() && !g.GetSelectedStrandIds(0, int(candidates.size()), candidates.data()))
    {
        candidates.clear();
    }
    if (int(candidates.size()) == g.GetStrandCount())
    {
        candidates.clear();
    }
    if (!base.FindClosestStrandRoots(&point, &closest, 1, MakeSpan(candidates)))
    {
        ZANTIV_LOG_ERROR("Cannot plant guide, closest root to specified strand(s) cannot be found");
        return false;
    }
    if (closest >= 0 && !g.GetStrandPointCounts(closest, 1, &pointCount))
    {
        closest = -1;
    }
    return true;
}

// Guide from's per-vertex and per-strand values and its group, copied to guide to (of pointCount points).
void CopyAdoptedGuideData(IHair& g, int from, int to, int pointCount)
{
    const auto perVertex = IHair::StrandDataType::PerVertex;
    int fromVertex = -1;
    int toVertex = -1;
    g.GetStrandFirstVertexIndices(from, 1, &fromVertex);
    g.GetStrandFirstVertexIndices(to, 1, &toVertex);
    std::vector<float> values(static_cast<std::size_t>(pointCount));
    for (int c = 0; c < g.GetStrandChannelCount(perVertex) && fromVertex >= 0 && toVertex >= 0; ++c)
    {
        if (g.GetStrandChannelData(perVertex, c, fromVertex, pointCount, values.data()))
        {
            g.SetStrandChannelData(perVertex, c, toVertex, pointCount, values.data());
        }
    }
    const auto perStrand = IHair::StrandDataType::PerStrand;
    for (int c = 0; c < g.GetStrandChannelCount(perStrand); ++c)
    {
        float value = 0.0f;
        if (!g.GetStrandChannelData(perStrand, c, from, 1, &value))
        {
            value = 0.0f;
        }
        g.SetStrandChannelData(perStrand, c, to, 1, &value);
    }
    int group = 0;
    if (g.HasStrandGroups() && g.GetStrandGroups(from, 1, &group))
    {
        g.SetStrandGroups(to, 1, &group);
    }
}

// The adopted guide's object-space points moved onto the new guide's root, its data copied to the new guide.
std::vector<Vector3> AdoptGuideShape(IHair& g, int from, int to, const StrandTransform& frame, int pointCount)
{
    std::vector<Vector3> points = ReadStrandPoints(g, from, CoordinateSpace_Object);
    const Vector3 shift = frame.column(3) - points.front();
    for (Vector3& p : points)
    {
        p = p + shift;
    }
    CopyAdoptedGuideData(g, from, to, pointCount);
    return points;
}

// n points along each curve, in the guides' object space, and (entry, curve) of each sampled curve.
void SampleImportedCurves(const std::vector<GuidesEditor::CurveWithTransform>& curves, const StrandTransform& inverse,
                          int n, std::vector<Vector3>& samples, std::vector<std::pair<int, int>>& sampledCurves)
{
    for (std::size_t r = 0; r < curves.size(); ++r)
    {
        if (curves[r].curves == nullptr)
        {
            continue;
        }
        const StrandTransform m = inverse * curves[r].transform;
        for (int c = 0; c < curves[r].curves->GetCurveCount(); ++c)
        {
            for (int k = 0; k < n; ++k)
            {
                samples.push_back(
                    m.transformPoint(curves[r].curves->EvaluatePosition(c, float(k) / float(n - 1), true)));
            }
            sampledCurves.emplace_back(int(r), c);
        }
    }
}

// The curves hair becomes the samples (n points per strand, in its own space), then is grounded on the
// distribution mesh when there is one, with its state before as the grounding source.
void GroundImportedCurves(IHair& curvesHair, HairBaseSA& curvesBase, const std::vector<Vector3>& samples,
                          int importedCount, int n, const IPolygonMeshSA* distributionMesh,
                          const IFunction<float, float>* positionBlendFunction)
{
    const std::unique_ptr<HairBaseSA> groundingSource(curvesBase.CreateNew());
    groundingSource->CopyFrom(curvesHair, true, true, true, true, true);
    curvesHair.SetHasStrandToObjectTransforms(true);
    curvesHair.SetUsesStrandTopology(false);
    curvesHair.SetHasSurfaceDependency(true);
    curvesHair.SetGlobalStrandPointCount(n);
    curvesHair.SetStrandCount(importedCount);
    curvesHair.SetVertexCount(int(samples.size()));
    const std::vector<MeshSurfacePosition> origins(std::size_t(importedCount),
                                                   MeshSurfacePosition{0, Vector3(0.0f, 0.0f, 0.0f)});
    if (importedCount > 0)
    {
        curvesHair.SetSurfaceDependencies(0, importedCount, origins.data());
    }
    curvesBase.UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    const std::vector<StrandTransform> identities(std::size_t(importedCount), StrandTransform::Identity());
    if (importedCount > 0)
    {
        curvesHair.SetStrandToObjectTransforms(0, importedCount, identities.data());
        curvesHair.SetVertices(0, int(samples.size()), samples.data(), curvesHair.GetCoordinateSpace());
    }
    if (distributionMesh != nullptr)
    {
        HairGrounder grounder;
        grounder.positionBlendFunction_ = positionBlendFunction;
        grounder.GroundHair(curvesHair, StrandTransform::Identity(), *distributionMesh, StrandTransform::Identity(),
                            true);
        if (grounder.SetSurfaceDependencies(*groundingSource))
        {
            grounder.Apply(*groundingSource, curvesHair, StrandTransform::Identity(), StrandTransform::Identity(),
                           *distributionMesh);
        }
    }
}

std::vector<Vector3> GuideRootPoints(const IHair& g)
{
    const int existing = g.GetStrandCount();
    std::vector<Vector3> roots(std::size_t(std::max(existing, 0)));
    for (int s = 0; s < existing; ++s)
    {
        g.GetStrandPoints(s, 0, 1, &roots[std::size_t(s)], CoordinateSpace_Object);
    }
    return roots;
}

// Guide t takes the curve's shape, sampled at its own point count, and the imported root; nothing for a guide of
// fewer than two points.
void ReshapeGuideFromCurve(IHair& g, int t, const GuidesEditor::CurveWithTransform& entry, int curve,
                           const StrandTransform& inverse, const MeshSurfacePosition& root)
{
    int p = 0;
    if (!g.GetStrandPointCounts(t, 1, &p) || p < 2)
    {
        return;
    }
    const StrandTransform m = inverse * entry.transform;
    const StrandTransform toStrand = Inverse(RootFrame(g, t));
    std::vector<Vector3> q;
    for (int k = 0; k < p; ++k)
    {
        q.push_back(toStrand.transformPoint(
            m.transformPoint(entry.curves->EvaluatePosition(curve, float(k) / float(p - 1), true))));
    }
    const Vector3 origin = q.front();
    for (Vector3& point : q)
    {
        point = point - origin;
    }
    g.SetStrandPoints(t, 0, p, q.data(), CoordinateSpace_Strand);
    g.SetSurfaceDependencies(t, 1, &root);
}

} // namespace

int GuidesEditor::AppendStrand(IHair& guides, const MeshSurfacePosition& root, int pointCount)
{
    const int n = guides.GetStrandCount();
    if (!guides.HasSurfaceDependency())
    {
        guides.SetHasSurfaceDependency(true);
    }
    guides.SetStrandCount(n + 1);
    guides.SetSurfaceDependencies(n, 1, &root);
    const int v = guides.GetVertexCount();
    guides.SetVertexCount(v + pointCount);
    if (guides.UsesStrandTopology())
    {
        const StrandTopology topology{v, pointCount};
        guides.SetStrandTopologies(n, 1, &topology);
    }
    else
    {
        guides.SetGlobalStrandPointCount(pointCount);
    }
    return n;
}

bool GuidesEditor::PlantGuide(int faceIndex, const Vector3& barycentricCoordinate,
                              const IPolygonMeshSA* distributionMesh, bool adoptShape, float guideLength,
                              int pointCount)
{
    IHair& g = *GetEditableGuides();
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&g);
    if (base == nullptr)
    {
        return false;
    }
    UpdateTransforms(*base, distributionMesh);
    const bool opened = BeginUnlessOpen(changeTypes_.shape || changeTypes_.roots, AllKinds());
    // A plant that cannot happen drops the tracked edit it opened.
    auto fail = [&]()
    {
        if (opened)
        {
            ClearChanges();
        }
        return false;
    };
    int closest = -1;
    if (adoptShape)
    {
        if (!ZANTIV_CHECK(distributionMesh != nullptr))
        {
            return fail();
        }
        if (!FindGuideToAdopt(g, *base, *distributionMesh, faceIndex, barycentricCoordinate, closest, pointCount))
        {
            return fail();
        }
    }
    if (pointCount < 2)
    {
        ZANTIV_LOG_WARNING("Cannot plant a guide of {} points, a guide needs at least 2", pointCount);
        return fail();
    }
    const int n = AppendStrand(g, MeshSurfacePosition{faceIndex, barycentricCoordinate}, pointCount);
    if (g.HasStrandIds())
    {
        const unsigned fresh = unsigned(-1);
        g.SetStrandIds(n, 1, &fresh);
    }
    RecomputeStrandFrame(*base, n, distributionMesh);
    const StrandTransform frame = RootFrame(g, n);
    const std::vector<Vector3> points = adoptShape && closest >= 0 ? AdoptGuideShape(g, closest, n, frame, pointCount)
                                                                   : StraightGuide(frame, pointCount, guideLength);
    g.SetStrandPoints(n, 0, int(points.size()), points.data(), CoordinateSpace_Object);
    unsigned id = unsigned(n);
    IHair::GetStrandIds(g, n, 1, &id);
    g.SetSelectedStrandIds(&id, 1);
    EndTrackingChanges();
    return true;
}

void GuidesEditor::AppendDrawnStrand(const MeshSurfacePosition& root, const IPolygonMeshSA* distributionMesh,
                                     int pointCount, float length)
{
    IHair& g = *GetEditableGuides();
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&g);
    if (base == nullptr || pointCount < 2)
    {
        return;
    }
    UpdateTransforms(*base, distributionMesh);
    GuidesChangeTypes types = AllKinds();
    types.selection = false;
    BeginUnlessOpen(changeTypes_.shape || changeTypes_.roots, types);
    const int n = AppendStrand(g, root, pointCount);
    RecomputeStrandFrame(*base, n, distributionMesh);
    const std::vector<Vector3> points = StraightGuide(RootFrame(g, n), pointCount, length);
    g.SetStrandPoints(n, 0, pointCount, points.data(), CoordinateSpace_Object);
}

void GuidesEditor::SetDrawnStrandPoints(const std::vector<Vector3>& points, const IPolygonMeshSA* distributionMesh,
                                        int count)
{
    ZANTIV_REQUIRE(count >= 0 && std::size_t(count) <= points.size(), std::out_of_range);
    IHair& g = *GetEditableGuides();
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&g);
    if (base == nullptr || g.GetStrandCount() <= 0)
    {
        return;
    }
    UpdateTransforms(*base, distributionMesh);
    GuidesChangeTypes types = AllKinds();
    types.selection = false;
    BeginUnlessOpen(changeTypes_.shape || changeTypes_.roots, types);
    base->InvalidateStrandTransformations();
    UpdateTransforms(*base, distributionMesh);
    g.SetStrandPoints(g.GetStrandCount() - 1, 0, count, points.data(), CoordinateSpace_Object);
}

void GuidesEditor::FinishDrawnStrand()
{
    EndTrackingChanges();
}

void GuidesEditor::AddGuidesFromCurves(IHair& curvesHair, const IPolygonMeshSA* distributionMesh,
                                       const std::vector<CurveWithTransform>& curves,
                                       const StrandTransform& objectTransform, float matchDistance, int pointCount,
                                       const IFunction<float, float>* positionBlendFunction)
{
    GuidesChangeTypes types;
    types.shape = true;
    types.roots = true;
    BeginUnlessOpen(changeTypes_.selection, types);
    IHair& g = *GetEditableGuides();
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&g);
    HairBaseSA* curvesBase = dynamic_cast<HairBaseSA*>(&curvesHair);
    if (base == nullptr || curvesBase == nullptr)
    {
        EndTrackingChanges();
        return;
    }
    int n = pointCount;
    // Without guides there is no first strand to take the count from (a hair answers its global count then).
    if (n == -1 && (g.GetStrandCount() <= 0 || !g.GetStrandPointCounts(0, 1, &n) || n < 3))
    {
        n = 3;
    }
    n = std::max(n, 2);
    const StrandTransform inverse = Inverse(objectTransform);
    std::vector<Vector3> samples;
    std::vector<std::pair<int, int>> sampledCurves;
    SampleImportedCurves(curves, inverse, n, samples, sampledCurves);
    const int importedCount = int(sampledCurves.size());
    GroundImportedCurves(curvesHair, *curvesBase, samples, importedCount, n, distributionMesh, positionBlendFunction);

    // Each imported curve reshapes the guide whose root is within matchDistance (squared) of its own, or becomes
    // a new guide.
    const int existing = g.GetStrandCount();
    const std::vector<Vector3> roots = GuideRootPoints(g);
    const PointSearchTree tree(roots);
    std::vector<MeshSurfacePosition> grounded(std::size_t(importedCount), MeshSurfacePosition{0, Vector3()});
    if (importedCount > 0)
    {
        curvesHair.GetSurfaceDependencies(0, importedCount, grounded.data());
    }
    if (!g.UsesStrandTopology() && g.GetStrandCount() > 0)
    {
        g.SetUsesStrandTopology(true);
    }
    for (int s = 0; s < importedCount; ++s)
    {
        const std::vector<Vector3> object = ReadStrandPoints(curvesHair, s, CoordinateSpace_Object);
        if (object.empty())
        {
            continue;
        }
        float distanceSquared = 1e10f;
        const int nearest = existing > 0 ? tree.FindNearest(object.front(), &distanceSquared) : -1;
        if (existing == 0 || nearest < 0 || matchDistance <= distanceSquared)
        {
            AppendImportedGuide(g, *base, curvesHair, s, grounded[std::size_t(s)], distributionMesh);
        }
        else
        {
            const auto [entry, curve] = sampledCurves[std::size_t(s)];
            ReshapeGuideFromCurve(g, nearest, curves[std::size_t(entry)], curve, inverse, grounded[std::size_t(s)]);
        }
    }
    EndTrackingChanges();
}

void GuidesEditor::AppendImportedGuide(IHair& guides, HairBaseSA& base, const IHair& curvesHair, int s,
                                       const MeshSurfacePosition& root, const IPolygonMeshSA* distributionMesh)
{
    const std::vector<Vector3> points = ReadStrandPoints(curvesHair, s, CoordinateSpace_Strand);
    const int t = AppendStrand(guides, root, int(points.size()));
    if (!guides.UsesStrandTopology())
    {
        guides.SetUsesStrandTopology(true);
    }
    base.UpdateStrandTransformationsFromDistributionMesh(distributionMesh, t, 1, true, true);
    guides.SetStrandPoints(t, 0, int(points.size()), points.data(), CoordinateSpace_Strand);
}

void GuidesEditor::AdoptHair(const IHair& source)
{
    BeginUnlessOpen(changeTypes_.shape, AllKinds());
    IHair& g = *GetEditableGuides();
    const HairSelectionStatus status(g, true, false, false);
    if (status.GetSelectedStrandIds().empty())
    {
        g.CopyFrom(source, true, true, true, true, true);
        EndTrackingChanges();
        return;
    }
    if (g.GetStrandCount() != source.GetStrandCount())
    {
        ClearChanges();
        return;
    }
    for (int i = 0; i < g.GetStrandCount(); ++i)
    {
        int m = 0;
        if (!status.IsSelected(i) || !g.GetStrandPointCounts(i, 1, &m) || m <= 0)
        {
            continue;
        }
        const std::vector<Vector3> s = ReadStrandPoints(source, i, CoordinateSpace_Object);
        const int p = int(s.size());
        if (p == 0)
        {
            continue;
        }
        std::vector<Vector3> points(static_cast<std::size_t>(m));
        for (int k = 0; k < m; ++k)
        {
            if (p == m || p == 1 || m == 1)
            {
                points[std::size_t(k)] = s[std::size_t(std::min(k, p - 1))];
                continue;
            }
            const float x = float(p - 1) * float(k) / float(m - 1);
            const int j = std::min(int(std::floor(x)), p - 1);
            const float f = x - float(j);
            points[std::size_t(k)] =
                f > 1e-5f ? s[std::size_t(j)] * (1.0f - f) + s[std::size_t(j) + 1u] * f : s[std::size_t(j)];
        }
        g.SetStrandPoints(i, 0, m, points.data(), CoordinateSpace_Object);
    }
    EndTrackingChanges();
}

void GuidesEditor::PushAwayFromSurface(bool selectedOnly, float distance, const IPolygonMeshSA* distributionMesh)
{
    GuidesChangeTypes types;
    types.shape = true;
    BeginUnlessOpen(changeTypes_.shape, types);
    Hirsuvel::PushAwayFromSurface push;
    push.preserveState_ = false;
    push.iterationCount_ = 1;
    push.smoothing_ = 1.0f;
    push.lengthCorrection_ = 0.0f;
    push.recoveryRate_ = 0.0f;
    push.plasticity_ = 0.0f;
    push.preserveSegmentsLength_ = true;
    push.distance_ = distance;
    push.selectedStrandsOnly_ = selectedOnly;
    PolygonMeshWithTransform target;
    target.mesh = distributionMesh;
    if (distributionMesh != nullptr)
    {
        push.SetTargetCollisionObjects(Span<const PolygonMeshWithTransform>(&target, 1), -1);
    }
    push.Apply(*GetEditableGuides(), distributionMesh);
    EndTrackingChanges();
}

void GuidesEditor::MoveStrandRoot(int strandIndex, const MeshSurfacePosition& newRoot,
                                  const IPolygonMeshSA* distributionMesh)
{
    IHair& g = *GetEditableGuides();
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&g);
    const IHair* before = GetGuidesBeforeChanges();
    if (base == nullptr || before == nullptr)
    {
        return;
    }
    const StrandTransform old = RootFrame(*before, strandIndex);
    g.SetSurfaceDependencies(strandIndex, 1, &newRoot);
    if (g.IsUsingPerStrandRotationAngles())
    {
        const float zero = 0.0f;
        g.SetPerStrandRotationAngles(strandIndex, 1, &zero);
    }
    base->UpdateStrandTransformationsFromDistributionMesh(distributionMesh, strandIndex, 1, true, true);
    Vector3 side = Inverse(RootFrame(g, strandIndex)).transformVector(old.column(1));
    side[2] = 0.0f;
    side.Normalize();
    g.SetUsingPerStrandRotationAngles(true);
    float angle = std::acos(std::max(-1.0f, std::min(1.0f, side.dot(Vector3(0.0f, 1.0f, 0.0f)))));
    if (side[0] <= 0.0f)
    {
        angle = -angle;
    }
    g.SetPerStrandRotationAngles(strandIndex, 1, &angle);
    base->UpdateStrandTransformationsFromDistributionMesh(distributionMesh, strandIndex, 1, true, true);
}

void GuidesEditor::TransformStrand(int strandIndex, const StrandTransform& transform)
{
    IHair& g = *GetEditableGuides();
    std::vector<Vector3> p = ReadStrandPoints(g, strandIndex, CoordinateSpace_Object);
    const int count = int(p.size());
    if (count == 0)
    {
        return;
    }
    std::vector<Vector3> q = p;
    const Vector3 root = p.front();
    Vector3 t = transform.column(3);
    StrandTransform linear = transform;
    linear.setColumn(3, Vector3(0.0f, 0.0f, 0.0f));
    StrandTransform identity = StrandTransform::Identity();
    if (!(linear == identity))
    {
        t = Vector3(0.0f, 0.0f, 0.0f);
    }
    for (int k = 1; k < count; ++k)
    {
        q[std::size_t(k)] = p[std::size_t(k)] + t * (float(k) / float(count - 1));
    }
    if (!(t == Vector3(0.0f, 0.0f, 0.0f)))
    {
        CurveManipulator::ApplyToCurve(MakeSpan(p), q, true);
    }
    for (int k = 1; k < count; ++k)
    {
        q[std::size_t(k)] = root + linear.transformVector(q[std::size_t(k)] - root);
    }
    g.SetStrandPoints(strandIndex, 0, count, q.data(), CoordinateSpace_Object);
}

void GuidesEditor::RotateSelectedStrands(float angle)
{
    IHair& g = *GetEditableGuides();
    g.SetUsingPerStrandRotationAngles(true);
    g.SetCoordinateSpace(CoordinateSpace_Object);
    for (int s : SelectedOrAll(g))
    {
        float current = 0.0f;
        if (!g.GetPerStrandRotationAngles(s, 1, &current))
        {
            current = 0.0f;
        }
        current += angle;
        g.SetPerStrandRotationAngles(s, 1, &current);
    }
    if (HairBaseSA* base = dynamic_cast<HairBaseSA*>(&g))
    {
        base->InvalidateStrandTransformations();
    }
}

void GuidesEditor::RotateStrandsTowards(const Vector3& direction, const IPolygonMeshSA* distributionMesh)
{
    IHair& g = *GetEditableGuides();
    HairBaseSA* base = dynamic_cast<HairBaseSA*>(&g);
    if (base == nullptr)
    {
        return;
    }
    UpdateTransforms(*base, distributionMesh);
    g.SetCoordinateSpace(CoordinateSpace_Object);
    g.SetUsingPerStrandRotationAngles(true);
    for (int s : SelectedOrAll(g))
    {
        float angle = 0.0f;
        if (!g.GetPerStrandRotationAngles(s, 1, &angle))
        {
            angle = 0.0f;
        }
        const float d = GetStrandRotationAngle(g, s, direction);
        if (std::fabs(d) > 1e-5f)
        {
            angle += d;
            g.SetPerStrandRotationAngles(s, 1, &angle);
        }
    }
    base->InvalidateStrandTransformations();
    base->UpdateStrandTransformationsIfNeeded(distributionMesh, false);
}

} // namespace Hirsuvel
} // namespace Zantiv
