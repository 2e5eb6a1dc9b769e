#include "Geometry/SignedDistance/SignedDistanceTree.h"

#include "Geometry/SignedDistance/ClosestTriangleScene.h"
#include "Geometry/SignedDistance/FaceIndexCheck.h"
#include "Geometry/SignedDistance/MeshNormals.h"
#include "Geometry/SignedDistance/NearVertexGrid.h"
#include "Geometry/SignedDistance/TriangleMeasures.h"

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
        tree.vertexRows.resize(std::size_t(V.rows()) * 3);
        Eigen::Map<Eigen::Matrix<double, Eigen::Dynamic, 3, Eigen::RowMajor>>(tree.vertexRows.data(), V.rows(), 3) = V;
        tree.faceRows.resize(std::size_t(F.rows()) * 3);
        Eigen::Map<Eigen::Matrix<int, Eigen::Dynamic, 3, Eigen::RowMajor>>(tree.faceRows.data(), F.rows(), 3) = F;
        auto nearVertices = std::make_shared<const NearVertexGrid>(positions.data(), std::size_t(V.rows()),
                                                                   corners.data(), std::size_t(F.rows()));
        if (nearVertices->IsUsable())
        {
            tree.nearVertices = std::move(nearVertices);
        }
    }
}

// The squared distance from q to face f by the tree's rule (TriangleBoxTree::FaceSquaredDistance), read from the
// rows of the hierarchy.
double RowFaceSquaredDistance(const SignedDistanceTree& tree, const Eigen::RowVector3d& q, std::uint32_t f,
                              Eigen::RowVector3d& closest)
{
    const int* corners = &tree.faceRows[3 * std::size_t(f)];
    using Row = Eigen::Map<const Eigen::RowVector3d>;
    return TriangleBoxTree::FaceSquaredDistance(q, Row(&tree.vertexRows[3 * std::size_t(corners[0])]),
                                                Row(&tree.vertexRows[3 * std::size_t(corners[1])]),
                                                Row(&tree.vertexRows[3 * std::size_t(corners[2])]), closest);
}

// The least distance from q (point in single precision) to the faces the grid names near it, by the tree's rule
// rounded as the search rounds it; infinity without a grid.
float StartingRadius(const SignedDistanceTree& tree, const Eigen::RowVector3d& q, const float point[3])
{
    double least = kInfinity;
    if (tree.nearVertices != nullptr)
    {
        const NearVertexGrid::Triangles near = tree.nearVertices->TrianglesNear(point);
        for (const std::uint32_t* f = near.begin; f != near.end; ++f)
        {
            Eigen::RowVector3d closest;
            const double d = RowFaceSquaredDistance(tree, q, *f, closest);
            least = d < least ? d : least;
        }
    }
    return float(std::sqrt(least));
}

// One search through the hierarchy: the least squared distance so far by the tree's rule, its face and closest
// point, and the faces that measured the same (while they fit).
struct NearestFace
{
    static constexpr int MaxTied = 16;

    const SignedDistanceTree& tree;
    const Eigen::RowVector3d& q;
    /// The hierarchy's widening of the distance to beat (ClosestTriangleScene::GetMargin).
    double margin;
    double squaredDistance = kInfinity;
    int face = -1;
    Eigen::RowVector3d closest = Eigen::RowVector3d::Zero();
    int tiedCount = 0; // may exceed MaxTied, then only the first MaxTied are kept
    int tied[MaxTied] = {};

    float operator()(std::uint32_t candidate)
    {
        // A face whose box lies beyond the distance to beat, widened as the hierarchy widens it for its own boxes,
        // is farther than the nearest so far: measuring it would change nothing.
        if (squaredDistance != kInfinity)
        {
            const double reach = std::sqrt(squaredDistance) + margin;
            if (BoxSquaredDistance(candidate) > reach * reach)
            {
                return float(std::sqrt(squaredDistance));
            }
        }
        Eigen::RowVector3d point;
        const double d = RowFaceSquaredDistance(tree, q, candidate, point);
        if (d < squaredDistance)
        {
            squaredDistance = d;
            face = int(candidate);
            closest = point;
            tiedCount = 0;
        }
        if (d == squaredDistance)
        {
            if (tiedCount < MaxTied)
            {
                tied[tiedCount] = int(candidate);
            }
            ++tiedCount;
        }
        return float(std::sqrt(squaredDistance));
    }

    // The squared distance from q to the box of the face's corners.
    double BoxSquaredDistance(std::uint32_t candidate) const
    {
        const int* corners = &tree.faceRows[3 * std::size_t(candidate)];
        const double* a = &tree.vertexRows[3 * std::size_t(corners[0])];
        const double* b = &tree.vertexRows[3 * std::size_t(corners[1])];
        const double* c = &tree.vertexRows[3 * std::size_t(corners[2])];
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            const double outside =
                std::max({std::min({a[k], b[k], c[k]}) - q(k), q(k) - std::max({a[k], b[k], c[k]}), 0.0});
            sum += outside * outside;
        }
        return sum;
    }
};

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
        NearestFace nearest{tree, q, tree.scene->GetMargin(point)};
        // Every face the search meets is measured by the tree's rule and the grid names only faces it meets, so the
        // nearest lies within the least distance of those it names.
        tree.scene->Search(point, StartingRadius(tree, q, point), nearest);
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
            return TriangleBoxTree::FaceSquaredDistance(q, tree.V, tree.F, first, closest);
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
        GetPseudonormalSign(tree.V, tree.F, tree.faceNormals, tree.vertexNormals, tree.edgeNormals, tree.edgeSlotMap, q,
                            face, closest, sign, pseudonormal);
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
    vertexRows.clear();
    faceRows.clear();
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
        const Eigen::RowVector3d b = GetBarycentricCoordinates(c, A, B, Cc);
        int onFeature = 0;
        for (int x = 0; x < 3; ++x)
        {
            onFeature += b(x) <= kOnFeature ? 1 : 0;
        }
        if (onFeature == 1)
        {
            int x = 0;
            while (!(b(x) <= kOnFeature))
            {
                ++x;
            }
            pseudonormal = edgeNormals.row(edgeSlotMap(x * faceCount + f));
        }
        else if (onFeature == 2)
        {
            int x = 0;
            while (!(b(x) > kOnFeature))
            {
                ++x;
            }
            pseudonormal = vertexNormals.row(F(f, x));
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
