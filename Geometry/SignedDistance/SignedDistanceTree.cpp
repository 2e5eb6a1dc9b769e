#include "Geometry/SignedDistance/SignedDistanceTree.h"

#include "Geometry/SignedDistance/ClosestTriangleScene.h"
#include "Geometry/SignedDistance/FaceIndexCheck.h"
#include "Geometry/SignedDistance/MeshNormals.h"
#include "Geometry/SignedDistance/NearVertexGrid.h"
#include "Geometry/SignedDistance/TriangleMeasures.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Zantiv::Geometry
{
namespace
{

constexpr double kSmallDoubleArea = 0.0001;
constexpr double kOnFeature = 1e-12;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The bound of a tree search that settles a tie: the least squared distance widened by this fraction of itself (or
// of kSmallestBound when it is smaller), far above its roundings and far below any other face's distance.
constexpr double kBoundWidening = 1e-9;
constexpr double kSmallestBound = 1e-300;
// No face: an index beyond any mesh's.
constexpr std::uint32_t kNoFace = std::numeric_limits<std::uint32_t>::max();

// Embree's hierarchy over the faces, from the vertices rounded to single precision (the search widens its radius
// by far more than that rounding), and the near-vertex grid that starts its searches; both null when a rounded
// vertex is not finite or Embree cannot build the hierarchy.
void BuildScene(SignedDistanceTree& tree)
{
    const Eigen::MatrixX3d& V = tree.V;
    const Eigen::MatrixX3i& F = tree.F;
    std::vector<float> positions(std::size_t(V.rows()) * 3);
    for (Eigen::Index v = 0; v < V.rows(); ++v)
    {
        for (Eigen::Index k = 0; k < 3; ++k)
        {
            const float rounded = float(V(v, k));
            if (!std::isfinite(rounded))
            {
                return;
            }
            positions[std::size_t(3 * v + k)] = rounded;
        }
    }
    // F holds checked, non-negative indices; the hierarchy wants them row by row.
    std::vector<std::uint32_t> corners(std::size_t(F.rows()) * 3);
    for (Eigen::Index f = 0; f < F.rows(); ++f)
    {
        for (Eigen::Index k = 0; k < 3; ++k)
        {
            corners[std::size_t(3 * f + k)] = std::uint32_t(F(f, k));
        }
    }
    auto scene = std::make_shared<const ClosestTriangleScene>(positions.data(), std::size_t(V.rows()), corners.data(),
                                                              std::size_t(F.rows()));
    if (scene->IsUsable())
    {
        tree.scene = std::move(scene);
        BuildFaceRecords(V, F, tree.faceNormals, tree.edgeSlotMap, kSmallDoubleArea, tree.faceRecords);
        auto nearVertices = std::make_shared<const NearVertexGrid>(positions.data(), std::size_t(V.rows()),
                                                                   corners.data(), std::size_t(F.rows()));
        if (nearVertices->IsUsable())
        {
            tree.nearVertices = std::move(nearVertices);
        }
    }
}

using Row = Eigen::Map<const Eigen::RowVector3d>;

// The squared distance from q to face f by the tree's rule (TriangleBoxTree::FaceSquaredDistance), read from the
// face's corners.
double MeasureFace(const SignedDistanceTree& tree, const Eigen::RowVector3d& q, std::uint32_t f,
                   Eigen::RowVector3d& closest)
{
    const FaceCorners& corners = tree.faceRecords.corners[f];
    return TriangleBoxTree::FaceSquaredDistance(q, Row(corners.a), Row(corners.b), Row(corners.c), closest);
}

// The feature of a well-sized face on which the point of barycentric coordinates b lies: kInterior, kFirstEdge + x
// for the edge opposite corner x (the one coordinate at or below kOnFeature), kFirstCorner + x for corner x (the
// one coordinate above it).
constexpr int kInterior = 0;
constexpr int kFirstEdge = 1;
constexpr int kFirstCorner = 4;

int FeatureAt(const Eigen::RowVector3d& b)
{
    int onFeature = 0;
    for (int x = 0; x < 3; ++x)
    {
        onFeature += b(x) <= kOnFeature ? 1 : 0;
    }
    for (int x = 0; x < 3; ++x)
    {
        if (onFeature == 1 && b(x) <= kOnFeature)
        {
            return kFirstEdge + x;
        }
        if (onFeature == 2 && b(x) > kOnFeature)
        {
            return kFirstCorner + x;
        }
    }
    return kInterior;
}

// GetPseudonormalSign for the hierarchy's answers, reading the face's record.
void GetRecordSign(const SignedDistanceTree& tree, const Eigen::RowVector3d& q, int f, const Eigen::RowVector3d& c,
                   double& sign, Eigen::RowVector3d& pseudonormal)
{
    const FaceRecord& data = tree.faceRecords.records[std::size_t(f)];
    if (!data.wellSized)
    {
        GetPseudonormalSign(tree.V, tree.F, tree.faceNormals, tree.vertexNormals, tree.edgeNormals, tree.edgeSlotMap, q,
                            f, c, sign, pseudonormal);
        return;
    }
    const FaceCorners& corners = tree.faceRecords.corners[std::size_t(f)];
    const int feature = FeatureAt(GetBarycentricCoordinates(c, Row(corners.a), Row(corners.b), Row(corners.c)));
    if (feature >= kFirstCorner)
    {
        pseudonormal = tree.vertexNormals.row(data.vertices[feature - kFirstCorner]);
    }
    else if (feature >= kFirstEdge)
    {
        pseudonormal = tree.edgeNormals.row(data.edges[feature - kFirstEdge]);
    }
    else
    {
        pseudonormal = Row(data.normal);
    }
    sign = (q - c).dot(pseudonormal) >= 0.0 ? 1.0 : -1.0;
}

// One search through the hierarchy: the least squared distance so far by the tree's rule, its face and closest
// point, and the faces that measured the same (while they fit).
struct NearestFace
{
    static constexpr int MaxTied = 16;
    // The most faces measured before the hierarchy's search that it then skips: more would take longer to look up
    // than to measure again.
    static constexpr std::ptrdiff_t MaxSkipped = 16;
    // Faces visited and fetched before they are measured together.
    static constexpr int BatchSize = 8;

    // The lists are left unset: only their first tiedCount and pendingCount entries are read, and every search
    // fills skipped before its first visit, so that a query does not clear them first.
    NearestFace(const SignedDistanceTree& record, const Eigen::RowVector3d& point, double widening)
        : tree(record)
        , q(point)
        , margin(widening)
    {
        Skip(nullptr, nullptr);
    }

    const SignedDistanceTree& tree;
    const Eigen::RowVector3d& q;
    /// The hierarchy's widening of the distance to beat (ClosestTriangleScene::GetMargin).
    double margin;
    double squaredDistance = kInfinity;
    /// The squared distance beyond which a face's box is too far to hold a face as near as the nearest so far:
    /// the distance to beat widened as the hierarchy widens it for its own boxes (infinity before any face).
    double reach = kInfinity;
    /// The distance to beat handed back to the hierarchy.
    float radius = std::numeric_limits<float>::infinity();
    int face = -1;
    Eigen::RowVector3d closest = Eigen::RowVector3d::Zero();
    int tiedCount = 0; // may exceed MaxTied, then only the first MaxTied are kept
    int tied[MaxTied];
    /// Faces measured already, which the hierarchy's visits skip; the unused entries hold kNoFace (see Skip).
    std::uint32_t skipped[MaxSkipped];
    std::uint32_t pending[BatchSize];
    int pendingCount = 0;

    // The hierarchy's visit: the face is fetched and measured with the next few, so that their corners arrive
    // from memory together; the distance to beat shrinks a few visits late, which only lets more faces through.
    float operator()(std::uint32_t candidate)
    {
        Prefetch(candidate);
        pending[pendingCount++] = candidate;
        if (pendingCount == BatchSize)
        {
            MeasurePending();
        }
        return radius;
    }

    // Measures the faces fetched since the last call but those measured before the search. A face whose box lies
    // beyond reach is farther than the nearest so far: measuring it would change nothing. Kept out of line, so
    // that the visits between two calls stay a few instructions each.
    [[gnu::noinline]] void MeasurePending()
    {
        for (int k = 0; k < pendingCount; ++k)
        {
            if (!(BoxSquaredDistance(pending[k]) > reach) && !IsSkipped(pending[k]))
            {
                Measure(pending[k]);
            }
        }
        pendingCount = 0;
    }

    // Asks for the face's corners (at most two cache lines) ahead of measuring them.
    void Prefetch(std::uint32_t candidate) const
    {
        const FaceCorners& corners = tree.faceRecords.corners[candidate];
        __builtin_prefetch(corners.a);
        __builtin_prefetch(&corners.c[2]);
    }

    void Measure(std::uint32_t candidate)
    {
        Eigen::RowVector3d point;
        const double d = MeasureFace(tree, q, candidate, point);
        if (d < squaredDistance)
        {
            // The sign reads the record of the face found last: it arrives while the search goes on.
            __builtin_prefetch(&tree.faceRecords.records[candidate]);
            squaredDistance = d;
            face = int(candidate);
            closest = point;
            tiedCount = 0;
            const double distance = std::sqrt(d);
            reach = (distance + margin) * (distance + margin);
            radius = float(distance);
        }
        if (d == squaredDistance)
        {
            if (tiedCount < MaxTied)
            {
                tied[tiedCount] = int(candidate);
            }
            ++tiedCount;
        }
    }

    // Back to the state before any face was measured.
    void Forget()
    {
        squaredDistance = kInfinity;
        reach = kInfinity;
        radius = std::numeric_limits<float>::infinity();
        face = -1;
        tiedCount = 0;
    }

    // Compares with every entry of the fixed-size list at once, which costs less than stopping at a match.
    bool IsSkipped(std::uint32_t candidate) const
    {
#if defined(__SSE2__)
        static_assert(MaxSkipped == 16, "four vectors of four entries");
        const __m128i wanted = _mm_set1_epi32(int(candidate));
        const auto* entries = reinterpret_cast<const __m128i*>(skipped);
        const __m128i first = _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(entries), wanted),
                                           _mm_cmpeq_epi32(_mm_loadu_si128(entries + 1), wanted));
        const __m128i second = _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(entries + 2), wanted),
                                            _mm_cmpeq_epi32(_mm_loadu_si128(entries + 3), wanted));
        return _mm_movemask_epi8(_mm_or_si128(first, second)) != 0;
#else
        bool found = false;
        for (std::ptrdiff_t k = 0; k < MaxSkipped; ++k)
        {
            found = found || skipped[k] == candidate;
        }
        return found;
#endif
    }

    // Skips the faces [begin, end), at most MaxSkipped of them.
    void Skip(const std::uint32_t* begin, const std::uint32_t* end)
    {
        std::fill(std::copy(begin, end, skipped), skipped + MaxSkipped, kNoFace);
    }

    // The squared distance from q to the box of the face's corners.
    double BoxSquaredDistance(std::uint32_t candidate) const
    {
        const FaceCorners& corners = tree.faceRecords.corners[candidate];
#if defined(__SSE2__)
        // x and y side by side, then z: the same operations and sums as the loop below.
        const __m128d a = _mm_loadu_pd(corners.a);
        const __m128d b = _mm_loadu_pd(corners.b);
        const __m128d c = _mm_loadu_pd(corners.c);
        const __m128d point = _mm_loadu_pd(q.data());
        const __m128d below = _mm_sub_pd(_mm_min_pd(a, _mm_min_pd(b, c)), point);
        const __m128d above = _mm_sub_pd(point, _mm_max_pd(a, _mm_max_pd(b, c)));
        const __m128d outside = _mm_max_pd(_mm_max_pd(below, above), _mm_setzero_pd());
        const __m128d squares = _mm_mul_pd(outside, outside);
        const double z = std::max(std::max(std::min(corners.a[2], std::min(corners.b[2], corners.c[2])) - q(2),
                                           q(2) - std::max(corners.a[2], std::max(corners.b[2], corners.c[2]))),
                                  0.0);
        return (_mm_cvtsd_f64(squares) + _mm_cvtsd_f64(_mm_unpackhi_pd(squares, squares))) + z * z;
#else
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            const double a = corners.a[k];
            const double b = corners.b[k];
            const double c = corners.c[k];
            const double below = std::min(a, std::min(b, c)) - q(k);
            const double above = q(k) - std::max(a, std::max(b, c));
            const double outside = std::max(std::max(below, above), 0.0);
            sum += outside * outside;
        }
        return sum;
#endif
    }
};

// Measures the faces the grid names near q (point in single precision) before the hierarchy's search and returns
// the least distance among them, rounded as the search rounds it (infinity without a grid): every face the search
// meets is measured by the same rule and the grid names only faces it meets, so the nearest lies within it. When
// they are few the search skips them, else it measures them again.
float MeasureNearVertex(const SignedDistanceTree& tree, const float point[3], NearestFace& nearest)
{
    if (tree.nearVertices == nullptr)
    {
        return std::numeric_limits<float>::infinity();
    }
    const NearVertexGrid::Triangles near = tree.nearVertices->TrianglesNear(point);
    // The faces are far apart in memory: fetch them all before measuring the first.
    for (const std::uint32_t* f = near.begin; f != near.end; ++f)
    {
        nearest.Prefetch(*f);
    }
    for (const std::uint32_t* f = near.begin; f != near.end; ++f)
    {
        nearest.Measure(*f);
    }
    const float radius = nearest.radius;
    if (near.end - near.begin <= NearestFace::MaxSkipped)
    {
        nearest.Skip(near.begin, near.end);
    }
    else
    {
        nearest.Forget();
    }
    return radius;
}

// Among the equally near faces of a search the one the tree reaches first; -1 when they are too many or the tree's
// paths are not known.
int FirstReached(const SignedDistanceTree& tree, const NearestFace& nearest)
{
    if (nearest.tiedCount > NearestFace::MaxTied || tree.leafPaths.empty())
    {
        return -1;
    }
    int first = nearest.tied[0];
    for (int k = 1; k < nearest.tiedCount; ++k)
    {
        const int face = nearest.tied[k];
        if (tree.root.ReachesBefore(tree.leafPaths[std::size_t(face)], tree.leafPaths[std::size_t(first)], nearest.q))
        {
            first = face;
        }
    }
    return first;
}

// The least squared distance from the finite point q to the faces, its face (-1 for none) and closest point: through
// the hierarchy when there is one, else by the tree.
double ClosestFace(const SignedDistanceTree& tree, const Eigen::RowVector3d& q, bool throughScene, int& face,
                   Eigen::RowVector3d& closest)
{
    double bound = kInfinity;
    if (throughScene && tree.scene != nullptr)
    {
        const float point[3] = {float(q(0)), float(q(1)), float(q(2))};
        NearestFace nearest(tree, q, tree.scene->GetMargin(point));
        const float radius = MeasureNearVertex(tree, point, nearest);
        tree.scene->Search(point, radius, nearest);
        nearest.MeasurePending();
        if (nearest.face >= 0 && nearest.tiedCount == 1)
        {
            face = nearest.face;
            closest = nearest.closest;
            return nearest.squaredDistance;
        }
        // Among equally near faces the tree keeps the first it reaches.
        const int first = nearest.face >= 0 ? FirstReached(tree, nearest) : -1;
        if (first >= 0)
        {
            face = first;
            return MeasureFace(tree, q, std::uint32_t(first), closest);
        }
        // Too many of them for the list: the tree's order of visits does not depend on its bound, which only
        // prunes, so within a bound just above the least distance it reaches that face and little else. A point
        // beyond single precision finds nothing above and takes the whole search.
        if (nearest.face >= 0)
        {
            bound = nearest.squaredDistance + std::max(nearest.squaredDistance, kSmallestBound) * kBoundWidening;
        }
    }
    const double found = tree.root.SquaredDistance(tree.V, tree.F, q, 0.0, bound, face, closest);
    if (face < 0 && bound != kInfinity)
    {
        return tree.root.SquaredDistance(tree.V, tree.F, q, 0.0, kInfinity, face, closest);
    }
    return found;
}

void Answer(const SignedDistanceTree& tree, const Eigen::MatrixX3d& P, bool throughScene, Eigen::VectorXd& S,
            Eigen::VectorXi& I, Eigen::MatrixX3d& C, Eigen::MatrixX3d& N)
{
    const Eigen::Index faceCount = tree.F.rows();
    if (faceCount > 0 && (tree.faceNormals.rows() != faceCount || tree.vertexNormals.rows() != tree.V.rows() ||
                          tree.edgeSlotMap.size() != 3 * faceCount || tree.edgeNormals.rows() != tree.E.rows()))
    {
        throw std::logic_error("SignedDistanceTree::Prepare() has not run for V and F");
    }

    const Eigen::Index count = P.rows();
    S.resize(count);
    I.resize(count);
    C.resize(count, 3);
    N.resize(count, 3);
    for (Eigen::Index i = 0; i < count; ++i)
    {
        const Eigen::RowVector3d q = P.row(i);
        int face = -1;
        Eigen::RowVector3d closest = Eigen::RowVector3d::Zero();
        double squaredDistance = kInfinity;
        if (faceCount > 0 && q.allFinite())
        {
            squaredDistance = ClosestFace(tree, q, throughScene, face, closest);
        }
        if (face < 0 || face >= faceCount)
        {
            S(i) = kInfinity;
            I(i) = -1;
            C.row(i).setZero();
            N.row(i).setZero();
            continue;
        }
        double sign = 1.0;
        Eigen::RowVector3d pseudonormal;
        if (throughScene && !tree.faceRecords.records.empty())
        {
            GetRecordSign(tree, q, face, closest, sign, pseudonormal);
        }
        else
        {
            GetPseudonormalSign(tree.V, tree.F, tree.faceNormals, tree.vertexNormals, tree.edgeNormals,
                                tree.edgeSlotMap, q, face, closest, sign, pseudonormal);
        }
        S(i) = sign * std::sqrt(squaredDistance);
        I(i) = face;
        C.row(i) = closest;
        N.row(i) = pseudonormal;
    }
}

} // namespace

void SignedDistanceTree::Prepare()
{
    root.Clear();
    scene.reset();
    nearVertices.reset();
    faceRecords = FaceRecords();
    leafPaths.clear();
    faceNormals.resize(0, 3);
    vertexNormals.resize(0, 3);
    edgeNormals.resize(0, 3);
    E.resize(0, 2);
    edgeSlotMap.resize(0);
    CheckFaceVertexIndices(V.rows(), F);
    if (F.rows() == 0)
    {
        return;
    }
    root.Build(V, F);
    ComputeFaceNormals(V, F, Eigen::RowVector3d::Zero(), faceNormals);
    ComputeVertexNormals(V, F, VertexNormalWeighting::Angle, faceNormals, vertexNormals);
    ComputeEdgeNormals(V, F, EdgeNormalWeighting::Uniform, faceNormals, edgeNormals, E, edgeSlotMap);
    BuildScene(*this);
    if (scene != nullptr)
    {
        leafPaths.assign(std::size_t(F.rows()), 0);
        if (!root.GetLeafPaths(leafPaths))
        {
            leafPaths.clear();
        }
    }
}

void SignedDistanceTree::SignedDistance(const Eigen::MatrixX3d& P, Eigen::VectorXd& S, Eigen::VectorXi& I,
                                        Eigen::MatrixX3d& C, Eigen::MatrixX3d& N) const
{
    Answer(*this, P, true, S, I, C, N);
}

void SignedDistanceTree::SignedDistanceByTree(const Eigen::MatrixX3d& P, Eigen::VectorXd& S, Eigen::VectorXi& I,
                                              Eigen::MatrixX3d& C, Eigen::MatrixX3d& N) const
{
    Answer(*this, P, false, S, I, C, N);
}

void GetPseudonormalSign(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3d& faceNormals,
                         const Eigen::MatrixX3d& vertexNormals, const Eigen::MatrixX3d& edgeNormals,
                         const Eigen::VectorXi& edgeSlotMap, const Eigen::RowVector3d& q, int f,
                         const Eigen::RowVector3d& c, double& sign, Eigen::RowVector3d& pseudonormal)
{
    const Eigen::Index faceCount = F.rows();
    const Eigen::RowVector3d A = V.row(F(f, 0));
    const Eigen::RowVector3d B = V.row(F(f, 1));
    const Eigen::RowVector3d Cc = V.row(F(f, 2));
    const double doubleArea = GetDoubleAreaFromCorners(A, B, Cc);

    if (doubleArea > kSmallDoubleArea)
    {
        const int feature = FeatureAt(GetBarycentricCoordinates(c, A, B, Cc));
        if (feature >= kFirstCorner)
        {
            pseudonormal = vertexNormals.row(F(f, feature - kFirstCorner));
        }
        else if (feature >= kFirstEdge)
        {
            pseudonormal = edgeNormals.row(edgeSlotMap((feature - kFirstEdge) * faceCount + f));
        }
        else
        {
            pseudonormal = faceNormals.row(f);
        }
    }
    else
    {
        bool found = false;
        for (int v = 0; v < 3 && !found; ++v)
        {
            if ((c - V.row(F(f, v))).norm() < kOnFeature)
            {
                pseudonormal = vertexNormals.row(F(f, v));
                found = true;
            }
        }
        for (int e = 0; e < 3 && !found; ++e)
        {
            double t = 0.0;
            double squaredDistance = 0.0;
            ProjectPointToSegment(c, V.row(F(f, (e + 1) % 3)), V.row(F(f, (e + 2) % 3)), t, squaredDistance);
            if (std::sqrt(squaredDistance) < kOnFeature)
            {
                pseudonormal = edgeNormals.row(edgeSlotMap(e * faceCount + f));
                found = true;
            }
        }
        if (!found)
        {
            pseudonormal = faceNormals.row(f);
        }
    }
    sign = (q - c).dot(pseudonormal) >= 0.0 ? 1.0 : -1.0;
}

} // namespace Zantiv::Geometry
