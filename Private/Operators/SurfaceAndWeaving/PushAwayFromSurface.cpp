#include "Private/Operators/SurfaceAndWeaving/PushAwayFromSurface.h"

#include "Geometry/Native/LineStrip.h"
#include "Geometry/SignedDistance/SignedDistanceTree.h"
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

float SumOfSegmentLengths(const Vector3* points, std::size_t count)
{
    float length = 0.0f;
    for (std::size_t k = 1; k < count; ++k)
    {
        length += (points[k] - points[k - 1]).length();
    }
    return length;
}

bool SameTransform(const StrandTransform& a, const StrandTransform& b)
{
    for (int k = 0; k < 12; ++k)
    {
        if (a[k] != b[k])
        {
            return false;
        }
    }
    return true;
}

// The placement of a pushed point that keeps the segment from the placed point before it (A) at the length it had
// when carried (q): on the plane through the pushed point x with normal n, at the segment length from A, on the
// side the segment pointed to.
Vector3 KeepSegmentLength(const Vector3& a, const Vector3& q, const Vector3& x, const Vector3& n)
{
    const float lengthSquared = (q - a).lengthSquared();
    const Vector3 b = a - n * ((a - x).dot(n) / n.dot(n));
    const float d = lengthSquared - (b - a).lengthSquared();
    if (d <= 0.0f)
    {
        return a + (b - a).Normalized() * std::sqrt(lengthSquared);
    }
    return b - (q - a).cross(n).cross(n).Normalized() * std::sqrt(d);
}

} // namespace

// One worker's signed-distance query, its buffers allocated once.
struct PushAwayFromSurface::Query
{
    explicit Query(const Geometry::SignedDistanceTree& tree)
        : tree(tree)
        , point(1, 3)
    {
    }

    // Signed distance, closest face and closest point of q.
    float Run(const Vector3& q, int& face, Vector3& closest)
    {
        point(0, 0) = q[0];
        point(0, 1) = q[1];
        point(0, 2) = q[2];
        tree.SignedDistance(point, distances, faces, closestPoints, normals);
        face = faces(0);
        closest = Vector3(float(closestPoints(0, 0)), float(closestPoints(0, 1)), float(closestPoints(0, 2)));
        return float(distances(0));
    }

    const Geometry::SignedDistanceTree& tree;
    Eigen::MatrixX3d point;
    Eigen::VectorXd distances;
    Eigen::VectorXi faces;
    Eigen::MatrixX3d closestPoints;
    Eigen::MatrixX3d normals;
};

const Core::OperatorDefinition& PushAwayFromSurface::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "PushAwayFromSurface", OperatorId,
        {ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("distance", ParameterType_Float, ParameterValue(0.1f), ParameterKind_Distance),
         ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None)});
    return definition;
}

PushAwayFromSurface::PushAwayFromSurface() = default;
PushAwayFromSurface::~PushAwayFromSurface() = default;

void PushAwayFromSurface::SetTargetCollisionObjects(Span<const PolygonMeshWithTransform> targets,
                                                    int distributionMeshIndex)
{
    tree_.reset();
    distributionMeshFirstFace_ = 0;
    distributionMeshEndFace_ = 0;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int k = 0; k < targets.size(); ++k)
    {
        const PolygonMeshWithTransform& targetCollisionObject = targets[k];
        if (!ZANTIV_CHECK(targetCollisionObject.mesh != nullptr))
        {
            return;
        }
        const IPolygonMeshSA& mesh = *targetCollisionObject.mesh;
        const int triangleCount = mesh.GetTriangleCount();
        if (triangleCount == 0)
        {
            continue;
        }
        const int firstVertex = int(vertices.size());
        const int firstTriangle = int(triangles.size() / 3u);
        vertices.resize(vertices.size() + std::size_t(mesh.GetVertexCount()));
        mesh.GetVertices(0, mesh.GetVertexCount(), vertices.data() + firstVertex);
        for (std::size_t v = std::size_t(firstVertex); v < vertices.size(); ++v)
        {
            vertices[v] = targetCollisionObject.transform.transformPoint(vertices[v]);
        }
        triangles.resize(triangles.size() + std::size_t(triangleCount) * 3u);
        mesh.GetTriangleVertexIndices(0, triangleCount, triangles.data() + std::size_t(firstTriangle) * 3u);
        for (std::size_t c = std::size_t(firstTriangle) * 3u; c < triangles.size(); ++c)
        {
            triangles[c] += firstVertex;
        }
        if (k == distributionMeshIndex)
        {
            distributionMeshFirstFace_ = firstTriangle;
            distributionMeshEndFace_ = firstTriangle + triangleCount;
        }
    }
    if (triangles.empty())
    {
        return;
    }
    auto tree = std::make_unique<Geometry::SignedDistanceTree>();
    tree->V.resize(Eigen::Index(vertices.size()), 3);
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        tree->V.row(Eigen::Index(v)) << vertices[v][0], vertices[v][1], vertices[v][2];
    }
    tree->F.resize(Eigen::Index(triangles.size() / 3u), 3);
    for (std::size_t t = 0; t < triangles.size() / 3u; ++t)
    {
        tree->F.row(Eigen::Index(t)) << triangles[3u * t], triangles[3u * t + 1u], triangles[3u * t + 2u];
    }
    try
    {
        tree->Prepare();
    }
    catch (const std::exception& exception)
    {
        ZANTIV_LOG_ERROR("PushAwayFromSurface: the collision meshes cannot be used: {}", exception.what());
        return;
    }
    tree_ = std::move(tree);
}

bool PushAwayFromSurface::Apply(IHair& hair, const IPolygonMeshSA* distributionMesh)
{
    hair_ = &hair;
    if (HairBaseSA* hairBase = AsHairBase(hair))
    {
        hairBase->UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    }
    if (tree_ == nullptr)
    {
        return false;
    }
    if (!preserveState_)
    {
        states_.clear();
    }
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    const int n = hair.GetStrandCount();
    if (int(states_.size()) != n)
    {
        states_.assign(std::size_t(std::max(n, 0)), StrandPushState());
    }
    tester_.Set(&hair);
    tester_.SetAllowedGroupSet(strandGroupPattern_.c_str());
    selectionStatus_.Update(hair, true, true, true);

    StrandPoints strands(hair, CoordinateSpace_Object, StrandPoints::Writable);
    const bool done =
        ParallelFor(0, n,
                    [&](int first, int last)
                    {
                        Query query(*tree_);
                        std::vector<StrandTransform> transforms(std::size_t(last - first), StrandTransform::Identity());
                        if (!hair.GetStrandToObjectTransforms(first, last - first, transforms.data()))
                        {
                            transforms.assign(transforms.size(), StrandTransform::Identity());
                        }
                        for (int i = first; i < last; ++i)
                        {
                            PushStrand(i, transforms[std::size_t(i - first)], strands, query);
                        }
                    });
    if (!done)
    {
        ZANTIV_LOG_WARNING("PushAwayFromSurface: some strands could not be pushed");
    }
    hair.InvalidateCaches();
    return true;
}

void PushAwayFromSurface::PushStrand(int strand, const StrandTransform& transform, StrandPoints& strands, Query& query)
{
    const int id = selectionStatus_.GetStrandId(strand);
    if (!tester_.IsOperatorApplicableToStrand(strand) ||
        (selectedStrandsOnly_ && !selectionStatus_.IsStrandSelected(id)) || selectionStatus_.IsStrandHidden(id) ||
        selectionStatus_.IsStrandFrozen(id))
    {
        return;
    }
    const StrandSlice<Vector3> points = strands.GetWritable(strand);
    if (points.empty())
    {
        return;
    }
    // The input stays as it is until the pushed points replace it at the end.
    const StrandSlice<const Vector3> input(points.data(), points.size());
    StrandPushState& state = states_[std::size_t(strand)];
    RefreshState(state, input, transform);
    for (int iteration = 0; iteration < iterationCount_; ++iteration)
    {
        Recover(state);
        PushPoints(state, query);
        CorrectLength(state);
        if (state.pushed)
        {
            KeepPlasticity(state, input);
        }
    }
    std::copy(state.points.begin(), state.points.end(), points.begin());
    strands.Store(strand);
}

void PushAwayFromSurface::RefreshState(StrandPushState& state, StrandSlice<const Vector3> input,
                                       const StrandTransform& transform)
{
    if (state.points.size() == std::size_t(input.size()))
    {
        if (!SameTransform(state.strandToObjectTransform, transform))
        {
            StrandTransform inverse;
            Geometry::InvertTransform(inverse, state.strandToObjectTransform, true);
            const StrandTransform follow = transform * inverse;
            state.strandToObjectTransform = transform;
            auto map = [&follow](std::vector<Vector3>& points)
            {
                for (Vector3& p : points)
                {
                    p = follow.transformPoint(p);
                }
            };
            map(state.points);
            if (!state.recoverySource.empty() && !state.recoveryTarget.empty())
            {
                map(state.recoverySource);
                map(state.recoveryTarget);
            }
        }
        return;
    }
    state.points.assign(input.begin(), input.end());
    state.recoverySource.clear();
    state.recoveryTarget.clear();
    state.strandToObjectTransform = transform;
    state.recoveryProgress = 1.0f;
    state.maxDisplacement = 0.0f;
    state.pushed = false;
    state.restLength = SumOfSegmentLengths(input.data(), std::size_t(input.size()));
}

void PushAwayFromSurface::Recover(StrandPushState& state) const
{
    if (state.recoveryProgress >= 1.0f || state.pushed || state.recoverySource.size() != state.points.size() ||
        state.recoveryTarget.size() != state.points.size())
    {
        return;
    }
    const float p = std::min(state.recoveryProgress + recoveryRate_ / float(iterationCount_), 1.0f);
    state.recoveryProgress = p;
    const float e = p <= 0.5f ? 2.0f * p * p : 1.0f - 2.0f * (1.0f - p) * (1.0f - p);
    for (std::size_t k = 1; k < state.points.size(); ++k)
    {
        state.points[k] = state.recoverySource[k] * (1.0f - e) + state.recoveryTarget[k] * e;
    }
}

void PushAwayFromSurface::PushPoints(StrandPushState& state, Query& query) const
{
    state.pushed = false;
    std::vector<Vector3>& points = state.points;
    const int count = int(points.size());
    Vector3 previousOld = points[0];
    Vector3 previousNew = points[0];
    for (int k = 1; k < count; ++k)
    {
        const Vector3 old = points[std::size_t(k)];
        const Vector3 q = previousNew + (old - previousOld);
        int face = -1;
        Vector3 closest;
        const float s = query.Run(q, face, closest);
        float d = distance_;
        if (forceZeroDistanceToDistMesh_ && face >= distributionMeshFirstFace_ && face < distributionMeshEndFace_)
        {
            d = 0.0f;
        }
        if (amountFunction_ != nullptr && d != 0.0f)
        {
            d *= amountFunction_->Evaluate(float(k) / float(count - 1));
        }
        Vector3 x = q;
        if (d > s + 0.0001f)
        {
            state.pushed = true;
            Vector3 n = (q - closest).Normalized();
            if (s < 0.0f)
            {
                n = n * -1.0f;
            }
            x = q + n * (d - s);
            if (preserveSegmentsLength_)
            {
                x = KeepSegmentLength(previousNew, q, x, n);
            }
        }
        points[std::size_t(k)] = x;
        previousOld = old;
        previousNew = x;
    }
}

void PushAwayFromSurface::CorrectLength(StrandPushState& state) const
{
    std::vector<Vector3> smoothed = state.points;
    if (state.pushed && smoothing_ > 0.0f)
    {
        Geometry::LineStrip<3, float>::SmoothWithNurbs(smoothed, smoothing_);
    }
    const float length = SumOfSegmentLengths(smoothed.data(), smoothed.size());
    if (!(length > 0.0f) || !(state.restLength > 0.0f))
    {
        return;
    }
    state.points = std::move(smoothed);
    const float ratio = length / state.restLength;
    float factor = 1.0f;
    if (ratio > 1.0f)
    {
        factor = 1.0f / ratio;
    }
    else if (ratio < lengthCorrection_)
    {
        factor = lengthCorrection_ / ratio;
    }
    else
    {
        return;
    }
    const Vector3 root = state.points[0];
    for (std::size_t k = 1; k < state.points.size(); ++k)
    {
        state.points[k] = root + (state.points[k] - root) * factor;
    }
}

void PushAwayFromSurface::KeepPlasticity(StrandPushState& state, StrandSlice<const Vector3> input) const
{
    float displacement = 0.0f;
    for (std::size_t k = 0; k < state.points.size(); ++k)
    {
        displacement += (state.points[k] - input[int(k)]).length();
    }
    state.maxDisplacement = std::max(state.maxDisplacement, displacement);
    if (!(displacement > 0.0f))
    {
        // The strand is back at its input: nothing to recover.
        state.recoveryProgress = 1.0f;
        return;
    }
    const float kept = plasticity_ * state.maxDisplacement / displacement;
    if (kept < 1.0f)
    {
        state.recoveryProgress = 0.0f;
        state.recoverySource = state.points;
        state.recoveryTarget.resize(state.points.size());
        for (std::size_t k = 0; k < state.points.size(); ++k)
        {
            state.recoveryTarget[k] = state.points[k] * kept + input[int(k)] * (1.0f - kept);
        }
    }
    else
    {
        state.recoveryProgress = 1.0f;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
