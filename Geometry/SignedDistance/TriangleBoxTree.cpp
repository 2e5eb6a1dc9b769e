/*
 * Builds a binary tree of bounding boxes over triangles and finds the face nearest to a point by
 * branch and bound. Build sorts the face barycentres once per axis into integer ranks, and
 * BuildNode then splits each face list at its median rank along the longest side of the box.
 * SquaredDistance descends with a shrinking bound, skips boxes that cannot beat it, and measures a
 * leaf through FindClosestPointOnTriangle. GetLeafPaths and ReachesBefore restate its visiting
 * order, so the three must change together. Nodes hold face numbers and boxes but no coordinates,
 * so queries need the V and F the tree was built from.
 */
#include "Geometry/SignedDistance/TriangleBoxTree.h"

#include "Geometry/SignedDistance/FaceIndexCheck.h"
#include "Geometry/SignedDistance/SortMatrix.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Zantiv::Geometry
{
namespace
{

// Below this squared sine of the angle at corner a, a triangle counts as nearly flat.
constexpr double kWellShaped = 1e-8;

// The boundary counts as inside. The negated test makes a not-a-number coordinate, or an empty
// box, answer false.
bool BoxContains(const Eigen::AlignedBox3d& box, const Eigen::RowVector3d& p)
{
    for (int k = 0; k < 3; ++k)
    {
        if (!(box.min()(k) <= p(k) && p(k) <= box.max()(k)))
        {
            return false;
        }
    }
    return true;
}

// Zero inside the box, otherwise a lower bound on the squared distance to anything the box holds,
// which is what makes pruning by it correct. For the box from (0,0,0) to (1,1,1) and p =
// (3,-1,0.5) the axes add 4, 1 and 0, giving 5.
double SquaredExteriorDistance(const Eigen::AlignedBox3d& box, const Eigen::RowVector3d& p)
{
    double sum = 0.0;
    for (int k = 0; k < 3; ++k)
    {
        if (p(k) < box.min()(k))
        {
            const double d = box.min()(k) - p(k);
            sum += d * d;
        }
        else if (p(k) > box.max()(k))
        {
            const double d = p(k) - box.max()(k);
            sum += d * d;
        }
    }
    return sum;
}

// The closest point to p on the segment s–d; a segment of zero length answers s.
Eigen::RowVector3d ClosestPointOnSegment(const Eigen::RowVector3d& p, const Eigen::RowVector3d& s,
                                         const Eigen::RowVector3d& d)
{
    const Eigen::RowVector3d direction = d - s;
    const double squaredLength = direction.squaredNorm();
    // Written as a negation so that a not-a-number length also ends here instead of reaching the
    // division.
    if (!(squaredLength > 0.0))
    {
        return s;
    }
    // The clamp keeps the point between the ends: a projection at t = 1.5 answers d, one at t =
    // -0.2 answers s.
    const double t = std::clamp(direction.dot(p - s) / squaredLength, 0.0, 1.0);
    return s + t * direction;
}

// The closest point to p on the three edges of a triangle; the first edge wins among equal distances.
Eigen::RowVector3d ClosestPointOnEdges(const Eigen::RowVector3d& p, const Eigen::RowVector3d& a,
                                       const Eigen::RowVector3d& b, const Eigen::RowVector3d& c)
{
    const Eigen::RowVector3d candidates[3] = {ClosestPointOnSegment(p, a, b), ClosestPointOnSegment(p, b, c),
                                              ClosestPointOnSegment(p, c, a)};
    int best = 0;
    double bestDistance = (p - candidates[0]).squaredNorm();
    for (int e = 1; e < 3; ++e)
    {
        const double distance = (p - candidates[e]).squaredNorm();
        if (distance < bestDistance)
        {
            best = e;
            bestDistance = distance;
        }
    }
    return candidates[best];
}

} // namespace

TriangleBoxTree::TriangleBoxTree()
{
    box_.setEmpty();
}

TriangleBoxTree::~TriangleBoxTree()
{
    Clear();
}

// The tree is emptied before the indices are checked, so a throw leaves it empty rather than
// holding the previous mesh.
void TriangleBoxTree::Build(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F)
{
    Clear();
    CheckFaceVertexIndices(V.rows(), F);
    const int faceCount = static_cast<int>(F.rows());

    Eigen::MatrixX3d barycentres;
    GetFaceBarycentres(V, F, barycentres);
    Eigen::MatrixX3d sorted;
    Eigen::MatrixX3i sortedFrom;
    SortMatrix(barycentres, 1, true, sorted, sortedFrom);
    // Inverts the sort: sortedFrom names the face at each position, ranks the position of each
    // face. Barycentre x values 5, 1, 3 give sortedFrom 1, 2, 0 and ranks 2, 0, 1. Faces with
    // equal barycentres still get different ranks, so a median split always leaves faces on both
    // sides.
    Eigen::MatrixX3i ranks(faceCount, 3);
    for (int k = 0; k < 3; ++k)
    {
        for (int position = 0; position < faceCount; ++position)
        {
            ranks(sortedFrom(position, k), k) = position;
        }
    }

    std::vector<int> faces(static_cast<std::size_t>(faceCount));
    for (int f = 0; f < faceCount; ++f)
    {
        faces[f] = f;
    }
    BuildNode(V, F, ranks, faces.data(), faceCount);
}

// Builds over a chosen list of faces. The rows of ranks are indexed by face number, not by
// position in the list, hence the check against F.rows(). Ranks may repeat here; BuildNode copes
// with that.
void TriangleBoxTree::BuildFromRanks(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F,
                                     const Eigen::MatrixX3i& ranks, const Eigen::VectorXi& faces)
{
    Clear();
    CheckFaceVertexIndices(V.rows(), F);
    if (ranks.rows() != F.rows())
    {
        throw std::invalid_argument("ranks.rows() == F.rows()");
    }
    for (Eigen::Index i = 0; i < faces.size(); ++i)
    {
        if (faces(i) < 0 || faces(i) >= F.rows())
        {
            throw std::out_of_range("0 <= faces(i) && faces(i) < F.rows()");
        }
    }
    BuildNode(V, F, ranks, faces.data(), static_cast<int>(faces.size()));
}

// Leaves hold exactly one face; inner nodes keep face_ at -1, which is how the queries tell them
// apart. The box encloses the whole triangles and not just their barycentres, so the boxes of two
// siblings may overlap.
void TriangleBoxTree::BuildNode(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3i& ranks,
                                const int* faces, int faceCount)
{
    Clear();
    if (V.rows() == 0 || F.rows() == 0 || faceCount == 0)
    {
        return;
    }
    for (int i = 0; i < faceCount; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            box_.extend(V.row(F(faces[i], j)).transpose());
        }
    }
    if (faceCount == 1)
    {
        face_ = faces[0];
        return;
    }

    // Splits across the longest side; the strict comparison gives ties to the lower axis.
    const Eigen::Vector3d extent = box_.max() - box_.min();
    int axis = 0;
    for (int k = 1; k < 3; ++k)
    {
        if (extent(k) > extent(axis))
        {
            axis = k;
        }
    }

    std::vector<int> keys(static_cast<std::size_t>(faceCount));
    for (int i = 0; i < faceCount; ++i)
    {
        keys[i] = ranks(faces[i], axis);
    }
    // The lower median: with 5 distinct ranks it is position 2, sending three faces left and two
    // right; with 2 faces it is position 0, one each. Near-equal halves keep the depth
    // logarithmic.
    const auto medianPosition = keys.begin() + (faceCount - 1) / 2;
    std::nth_element(keys.begin(), medianPosition, keys.end());
    const int medianKey = *medianPosition;

    std::vector<int> leftFaces;
    std::vector<int> rightFaces;
    leftFaces.reserve(static_cast<std::size_t>(faceCount / 2 + 1));
    rightFaces.reserve(static_cast<std::size_t>(faceCount / 2 + 1));
    for (int i = 0; i < faceCount; ++i)
    {
        (ranks(faces[i], axis) <= medianKey ? leftFaces : rightFaces).push_back(faces[i]);
    }
    if (rightFaces.empty())
    {
        // Repeated ranks (only possible through BuildFromRanks) would never shrink the list: halve it in order.
        leftFaces.assign(faces, faces + (faceCount + 1) / 2);
        rightFaces.assign(faces + (faceCount + 1) / 2, faces + faceCount);
    }
    if (!leftFaces.empty())
    {
        left_ = std::make_unique<TriangleBoxTree>();
        left_->BuildNode(V, F, ranks, leftFaces.data(), static_cast<int>(leftFaces.size()));
    }
    if (!rightFaces.empty())
    {
        right_ = std::make_unique<TriangleBoxTree>();
        right_->BuildNode(V, F, ranks, rightFaces.data(), static_cast<int>(rightFaces.size()));
    }
}

void TriangleBoxTree::Clear()
{
    face_ = -1;
    box_.setEmpty();
    if (left_)
    {
        left_->Clear();
        left_.reset();
    }
    if (right_)
    {
        right_->Clear();
        right_.reset();
    }
}

// Returns the least squared distance found below up; if there is none, face and closest stay as
// they were. Comparisons against the bound are strict, so among equally near faces the first one
// reached is kept and the visiting order becomes part of the result.
double TriangleBoxTree::SquaredDistance(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F,
                                        const Eigen::RowVector3d& p, double low, double up, int& face,
                                        Eigen::RowVector3d& closest) const
{
    // The returned low exceeds up, so a caller testing for a smaller distance ignores it. Once
    // best drops below low, this ends the remaining visits.
    if (low > up)
    {
        return low;
    }
    double best = up;
    if (face_ >= 0)
    {
        Eigen::RowVector3d candidate;
        const double d = FaceSquaredDistance(p, V, F, face_, candidate);
        if (d < best)
        {
            face = face_;
            closest = candidate;
            best = d;
        }
        return best;
    }

    bool leftVisited = false;
    bool rightVisited = false;
    // The child works on copies, and its answer is taken over only when it improves best. The
    // visited flag stops the later distance pass from searching the same child twice.
    auto visit = [&](const TriangleBoxTree& child, bool& visited)
    {
        visited = true;
        int childFace = face;
        Eigen::RowVector3d childClosest = closest;
        const double d = child.SquaredDistance(V, F, p, low, best, childFace, childClosest);
        if (d < best)
        {
            face = childFace;
            closest = childClosest;
            best = d;
        }
    };

    // A child holding p has exterior distance 0 and cannot be pruned, so it goes first to tighten
    // best for the other.
    if (left_ && BoxContains(left_->box_, p))
    {
        visit(*left_, leftVisited);
    }
    if (right_ && BoxContains(right_->box_, p))
    {
        visit(*right_, rightVisited);
    }
    // The 0.0 for an absent child is never used to visit it, as the lambdas test the pointer
    // first.
    const double leftDistance = left_ ? SquaredExteriorDistance(left_->box_, p) : 0.0;
    const double rightDistance = right_ ? SquaredExteriorDistance(right_->box_, p) : 0.0;
    auto visitLeft = [&]()
    {
        // The bound is read at the time of the call, so the first visit can spare the second: with
        // box distances 1 and 4, finding a face at 2 on the left skips the right.
        if (left_ && !leftVisited && leftDistance < best)
        {
            visit(*left_, leftVisited);
        }
    };
    auto visitRight = [&]()
    {
        if (right_ && !rightVisited && rightDistance < best)
        {
            visit(*right_, rightVisited);
        }
    };
    // Equal distances go right first; ReachesBefore relies on this.
    if (leftDistance < rightDistance)
    {
        visitLeft();
        visitRight();
    }
    else
    {
        visitRight();
        visitLeft();
    }
    return best;
}

// Entries are written by face number, so paths must already be large enough for every face in the
// tree. False means some leaf lies too deep for a 64-bit path.
bool TriangleBoxTree::GetLeafPaths(std::vector<std::uint64_t>& paths) const
{
    return CollectLeafPaths(paths, 0, 0);
}

// Bit number depth is set for a step to the right, the root's step being the lowest bit: right,
// left, right gives 1 + 4 = 5.
bool TriangleBoxTree::CollectLeafPaths(std::vector<std::uint64_t>& paths, std::uint64_t path, int depth) const
{
    if (face_ >= 0)
    {
        paths[std::size_t(face_)] = path;
        return true;
    }
    if (!left_ && !right_)
    {
        return true;
    }
    // A leaf at depth 64 still fits, using bits 0 to 63; an inner node there has no bit left for
    // its own step.
    if (depth >= 64)
    {
        return false;
    }
    const bool left = !left_ || left_->CollectLeafPaths(paths, path, depth + 1);
    const bool right = !right_ || right_->CollectLeafPaths(paths, path | (std::uint64_t(1) << depth), depth + 1);
    return left && right;
}

// Follows the steps both paths share; the first node where they part decides. Equal paths answer
// false, so neither comes before the other.
bool TriangleBoxTree::ReachesBefore(std::uint64_t a, std::uint64_t b, const Eigen::RowVector3d& p) const
{
    const TriangleBoxTree* node = this;
    for (int depth = 0; depth < 64 && node != nullptr && node->left_ && node->right_; ++depth)
    {
        const bool aRight = ((a >> depth) & 1u) != 0;
        if (aRight != (((b >> depth) & 1u) != 0))
        {
            // SquaredDistance's order of visits: a child holding p, the left one first, then the nearer child,
            // the right one when both are as near.
            const Eigen::AlignedBox3d& left = node->left_->box_;
            const Eigen::AlignedBox3d& right = node->right_->box_;
            const bool leftFirst =
                BoxContains(left, p) ||
                (!BoxContains(right, p) && SquaredExteriorDistance(left, p) < SquaredExteriorDistance(right, p));
            // True when a took the side visited first: a on the left with left first, or a on the
            // right with right first.
            return aRight != leftFirst;
        }
        node = aRight ? node->right_.get() : node->left_.get();
    }
    return false;
}

double TriangleBoxTree::FaceSquaredDistance(const Eigen::RowVector3d& p, const Eigen::MatrixX3d& V,
                                            const Eigen::MatrixX3i& F, int f, Eigen::RowVector3d& closest)
{
    return FaceSquaredDistance(p, V.row(F(f, 0)), V.row(F(f, 1)), V.row(F(f, 2)), closest);
}

double TriangleBoxTree::FaceSquaredDistance(const Eigen::RowVector3d& p, const Eigen::RowVector3d& a,
                                            const Eigen::RowVector3d& b, const Eigen::RowVector3d& c,
                                            Eigen::RowVector3d& closest)
{
    closest = FindClosestPointOnTriangle(p, a, b, c);
    return (p - closest).squaredNorm();
}

// Tests the regions around the corners and edges in turn and returns at the first match; the
// interior is what remains. Later tests rely on the earlier ones having failed, so their order
// matters.
Eigen::RowVector3d FindClosestPointOnTriangle(const Eigen::RowVector3d& p, const Eigen::RowVector3d& a,
                                              const Eigen::RowVector3d& b, const Eigen::RowVector3d& c)
{
    const Eigen::RowVector3d ab = b - a;
    const Eigen::RowVector3d ac = c - a;
    const Eigen::RowVector3d ap = p - a;
    const double d1 = ab.dot(ap);
    const double d2 = ac.dot(ap);
    if (d1 <= 0.0 && d2 <= 0.0)
    {
        return a;
    }

    const Eigen::RowVector3d bp = p - b;
    const double d3 = ab.dot(bp);
    const double d4 = ac.dot(bp);
    if (d3 >= 0.0 && d4 <= d3)
    {
        return b;
    }

    // vc is the unnormalised weight of c, and zero or less puts p on or beyond edge ab. With a =
    // (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 = 4, d3 = -12 and vc = -128, so v =
    // 4/16 and the answer is (1,0,0). Requiring a != b avoids 0/0, since d1 and d3 are then both
    // zero.
    const double vc = d1 * d4 - d3 * d2;
    if (a != b && vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0)
    {
        const double v = d1 / (d1 - d3);
        return a + v * ab;
    }

    const Eigen::RowVector3d cp = p - c;
    const double d5 = ab.dot(cp);
    const double d6 = ac.dot(cp);
    if (d6 >= 0.0 && d5 <= d6)
    {
        return c;
    }

    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0)
    {
        const double w = d2 / (d2 - d6);
        return a + w * ac;
    }

    const double va = d3 * d6 - d5 * d4;
    // d4 - d3 and d5 - d6 are the projections of p onto edge bc measured from b and from c; their
    // sum is the squared edge length.
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
    {
        const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return b + w * (c - b);
    }

    // va + vb + vc is |ab × ac|²: it vanishes with the area, and for a triangle whose corners lie on one line the
    // region signs above are rounding noise, so the interior formula may name a point far from p.
    const double sum = va + vb + vc;
    // Both sides grow with the fourth power of the triangle's size, so the test depends on shape,
    // not scale. A sum that is not a number fails it and falls through to the edges.
    if (sum > kWellShaped * (ab.squaredNorm() * ac.squaredNorm()))
    {
        const double denominator = 1.0 / sum;
        const double v = vb * denominator;
        const double w = vc * denominator;
        // v and w weigh b and c, and a takes the rest. For the triangle above and p = (1,1,5), va,
        // vb and vc are 128, 64 and 64, so v = w = 0.25 and the point is (1,1,0).
        const Eigen::RowVector3d inside = a + ab * v + ac * w;
        if (inside.allFinite())
        {
            return inside;
        }
    }
    // A flat or nearly flat triangle: its closest point lies on an edge, or on the interior when the interior
    // formula gives a point of the triangle that is closer.
    const Eigen::RowVector3d onEdge = ClosestPointOnEdges(p, a, b, c);
    if (sum > 0.0)
    {
        const double v = vb / sum;
        const double w = vc / sum;
        const Eigen::RowVector3d inside = a + ab * v + ac * w;
        // Rounding can push the weights outside the triangle, so they are checked before the point
        // may replace the one on the edges.
        if (v >= 0.0 && w >= 0.0 && v + w <= 1.0 && inside.allFinite() &&
            (p - inside).squaredNorm() < (p - onEdge).squaredNorm())
        {
            return inside;
        }
    }
    return onEdge;
}

// The indices are checked before any row of V is read.
void GetFaceBarycentres(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, Eigen::MatrixX3d& barycentres)
{
    CheckFaceVertexIndices(V.rows(), F);
    barycentres.resize(F.rows(), 3);
    for (Eigen::Index i = 0; i < F.rows(); ++i)
    {
        Eigen::RowVector3d sum = Eigen::RowVector3d::Zero();
        for (int j = 0; j < 3; ++j)
        {
            sum += V.row(F(i, j));
        }
        barycentres.row(i) = sum / 3.0;
    }
}

} // namespace Zantiv::Geometry
