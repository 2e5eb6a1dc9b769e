// Closest points on a transformed triangle mesh.
#include "Private/Mesh/PointDistanceMesh.h"

#include "Geometry/Native/TreeTriangleRuleLanes.h"
#include "NativeTools/Assert.h"
#include "Private/ParallelFor.h"

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Zantiv::Hirsuvel
{

namespace
{

// Whether two points have the same bits (NaN coordinates included).
bool SamePointBits(const Geometry::Vector3& a, const Geometry::Vector3& b)
{
    for (int k = 0; k < 3; ++k)
    {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        // Comparing the copied bits rather than the floats makes a NaN equal to itself and tells
        // 0.0 from -0.0, which == would do the other way round.
        std::memcpy(&x, &a[k], sizeof x);
        std::memcpy(&y, &b[k], sizeof y);
        if (x != y)
        {
            return false;
        }
    }
    return true;
}

} // namespace

// Takes its own copy of the vertices and triangle indices, so the queries read the copy and not
// the mesh passed in. The use decides whether Build prepares the grid now or leaves it to the
// first query that needs it.
PointDistanceMesh::PointDistanceMesh(const IPolygonMeshSA& mesh, const Geometry::Transform& transform, Use use)
    : mesh_(std::make_unique<Geometry::IndexedTriangles>())
    , transform_(transform)
{
    // Queries move their point into the mesh's own space with this inverse and search there, so
    // the tree and grid are built from untransformed vertices.
    Geometry::InvertTransform(inverseTransform_, transform_, true);
    const int vertexCount = mesh.GetVertexCount();
    const int triangleCount = mesh.GetTriangleCount();
    // A negative count becomes 0 here and fails the check below; cast directly, -1 would turn into
    // 4294967295 faces.
    const unsigned faceCount = triangleCount > 0 ? static_cast<unsigned>(triangleCount) : 0u;
    ZANTIV_REQUIRE(faceCount > 0u, std::logic_error);

    mesh_->vertices.resize(vertexCount > 0 ? static_cast<std::size_t>(vertexCount) : 0);
    if (vertexCount > 0)
    {
        mesh.GetVertices(0, vertexCount, mesh_->vertices.data());
    }
    // Three entries per triangle in one flat list: corner 1 of face 2 is read from element 2 * 3 +
    // 1 = 7.
    std::vector<int> indices(static_cast<std::size_t>(faceCount) * 3);
    mesh.GetTriangleVertexIndices(0, triangleCount, indices.data());
    mesh_->faces.resize(faceCount);
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            const int vertexIndex = indices[face * 3 + corner];
            // Checked before the cast to an unsigned 64-bit index, where -1 would become a huge
            // number. Later code indexes the vertices with the stored values without testing them
            // again.
            ZANTIV_REQUIRE(vertexIndex >= 0 && vertexIndex < vertexCount, std::out_of_range);
            mesh_->faces[face][corner] = static_cast<std::uint64_t>(vertexIndex);
        }
    }
    Build(use);
}

PointDistanceMesh::PointDistanceMesh(const std::vector<Geometry::Vector3>& vertices,
                                     const std::vector<std::array<int, 3>>& triangles,
                                     const Geometry::Transform& transform)
    : mesh_(std::make_unique<Geometry::IndexedTriangles>())
    , transform_(transform)
{
    Geometry::InvertTransform(inverseTransform_, transform_, true);
    const std::size_t faceCount = triangles.size();
    ZANTIV_REQUIRE(faceCount > 0u, std::logic_error);

    const std::size_t vertexCount = vertices.size();
    mesh_->vertices = vertices;
    mesh_->faces.resize(faceCount);
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            const int vertexIndex = triangles[face][corner];
            ZANTIV_REQUIRE(vertexIndex >= 0 && static_cast<std::size_t>(vertexIndex) < vertexCount, std::out_of_range);
            mesh_->faces[face][corner] = static_cast<std::uint64_t>(vertexIndex);
        }
    }
    // No grid is built here; Grid() builds it if one of the queries that use kept answers asks for
    // it.
    Build(Use::ClosestPoints);
}

PointDistanceMesh::~PointDistanceMesh()
{
    // The tree and the grid were both built from *mesh_, so they go before it.
    grid_.reset();
    tree_.reset();
    mesh_.reset();
}

// The tree is built for each use, as all searches end in it. The grid is built ahead only for
// NearbyAnswers, beside the tree when parallel loops are enabled and after it otherwise.
void PointDistanceMesh::Build(Use use)
{
    const auto buildTree = [this] { tree_ = std::make_unique<Geometry::AabbTree>(*mesh_); };
    if (use == Use::NearbyAnswers && ParallelLoopsEnabled.load(std::memory_order_relaxed))
    {
        // Both read the copied mesh only.
        tbb::parallel_invoke(buildTree, [this] { BuildGrid(); });
        return;
    }
    buildTree();
    if (use == Use::NearbyAnswers)
    {
        BuildGrid();
    }
}

void PointDistanceMesh::BuildGrid() const
{
    // Queries are const and may reach this from several threads at once: one builds while the
    // others wait. If the build throws, the once flag stays unset and the next caller tries again.
    std::call_once(gridOnce_,
                   [this]
                   {
                       grid_ = std::make_unique<Geometry::ClosestTriangleGrid>(*mesh_);
                       // Stored only after the grid is complete. The release pairs with the
                       // acquire load in Grid(), so a thread that sees the pointer also sees the
                       // finished grid behind it.
                       builtGrid_.store(grid_.get(), std::memory_order_release);
                   });
}

float PointDistanceMesh::GetClosestPoint(const Geometry::Vector3& point, Geometry::Vector3& closestPoint,
                                         int& faceIndex) const
{
    const Geometry::Vector3 local = inverseTransform_.transformPoint(point);
    Geometry::Vector3 found;
    std::uint64_t face = Geometry::AabbTree::NoFace;
    const float distance = tree_->FindClosestPoint(local, found, face);
    // With no answer, closestPoint keeps whatever the caller had in it; only faceIndex and the
    // returned infinity tell of the miss.
    if (!std::isfinite(distance) || face == Geometry::AabbTree::NoFace)
    {
        faceIndex = -1;
        return std::numeric_limits<float>::infinity();
    }
    closestPoint = transform_.transformPoint(found);
    faceIndex = static_cast<int>(face);
    // This distance was measured in the mesh's own space and is not rescaled, so it equals the
    // distance between point and closestPoint where the transform preserves lengths.
    return distance;
}

float PointDistanceMesh::GetClosestTriangle(const Geometry::Vector3& point, Geometry::Vector3& closestPoint,
                                            int& faceIndex, Geometry::Vector3 (&corners)[3]) const
{
    return TakeAnswer(tree_->FindClosestTriangle(inverseTransform_.transformPoint(point)), closestPoint, faceIndex,
                      corners);
}

// Tries to answer without a tree search: a triangle is proposed from what was kept or from the
// grid, measured, and accepted if it is proved nearest. Otherwise the tree is searched. In both
// cases kept is replaced by the basis of this answer, ready for the next nearby point.
float PointDistanceMesh::GetClosestTriangleNear(const Geometry::Vector3& point, NearbyAnswer& kept,
                                                Geometry::Vector3& closestPoint, int& faceIndex,
                                                Geometry::Vector3 (&corners)[3]) const
{
    const Geometry::Vector3 local = inverseTransform_.transformPoint(point);
    Geometry::AabbTree::ClosestTriangle answer;
    Proposal proposal;
    const bool proposed = Propose(local, kept, proposal);
    // The order matters: the proposal's corners are filled in only when Propose returns true. Its
    // basis is set either way, which is why Search may use it after a refusal.
    if (!proposed || !AnswerOnProposal(local, proposal,
                                       Geometry::AabbTree::ClosestPointOnTriangle(
                                           local, proposal.corners[0], proposal.corners[1], proposal.corners[2]),
                                       answer))
    {
        Search(local, proposal.basis, answer);
    }
    kept = proposal.basis;
    return TakeAnswer(answer, closestPoint, faceIndex, corners);
}

// Gives each point the steps of GetClosestTriangleNear, but runs each step over the whole group
// before the next. All kept answers of a group are read before any is written back, so if two
// points of one group share a kept answer, both start from its old state and the later point's
// result remains.
void PointDistanceMesh::GetClosestTrianglesNear(const Geometry::Vector3* points, int count, NearbyAnswer* const* kept,
                                                FoundTriangle* found) const
{
    // A group of points at a time: each step of the group's points is independent of the others', so their
    // arithmetic and their waits for memory overlap, and the searches the proofs leave go to the tree together.
    constexpr int group = 64;
    Geometry::Vector3 local[group];
    Geometry::AabbTree::ClosestTriangle answers[group];
    Geometry::Vector3 searchPoints[group];
    Geometry::AabbTree::OthersBeyond searchOthers[group];
    Geometry::AabbTree::ClosestTriangle searchAnswers[group];
    int searched[group];
    int proposal[group];
    Proposal proposals[group];
    Geometry::Vector3 coldPoints[group];
    int cold[group];
    Geometry::ClosestTriangleGrid::Nearest coldNearest[group];
    Geometry::Vector3 proposedPoints[group];
    std::array<Geometry::Vector3, 3> proposedCorners[group];
    Geometry::Vector3 proposedClosest[group];
    for (int first = 0; first < count; first += group)
    {
        // The last group may be shorter: 150 points are taken as 64, 64 and 22. A count of zero or
        // less does nothing.
        const int n = std::min(group, count - first);
        for (int k = 0; k < n; ++k)
        {
            local[k] = inverseTransform_.transformPoint(points[first + k]);
        }
        PrefetchKept(kept + first, n);
        // What was kept, else the grid's nearest triangles asked side by side, may prove the answers.
        int coldCount = 0;
        for (int k = 0; k < n; ++k)
        {
            if (!ProposeKept(local[k], *kept[first + k], proposals[k]))
            {
                coldPoints[coldCount] = local[k];
                // Cold entries are listed in rising order of k, which the merging loop below
                // relies on.
                cold[coldCount++] = k;
            }
        }
        if (coldCount > 0)
        {
            Grid().NearestListed(coldPoints, std::size_t(coldCount), coldNearest);
        }
        int proposed = 0;
        for (int k = 0, c = 0; k < n; ++k)
        {
            proposal[k] = -1;
            const bool isCold = c < coldCount && cold[c] == k;
            // The index c walks the cold list in step with k. With cold points 1 and 3, k = 1
            // takes coldNearest[0] and k = 3 takes coldNearest[1], while 0 and 2 keep the proposal
            // ProposeKept made. c advances for each cold point, even one whose proposal is
            // refused, and for no other.
            if (!isCold || ProposeNearest(*kept[first + k], coldNearest[c++], local[k], proposals[k]))
            {
                proposedPoints[proposed] = local[k];
                proposedCorners[proposed] = proposals[k].corners;
                // Proposals are packed without gaps for the joint measurement, so each point
                // remembers its place there; -1 stands for no proposal.
                proposal[k] = proposed++;
            }
        }
        Geometry::ClosestPointsOnTreeTriangles(proposedPoints, proposedCorners, std::size_t(proposed), proposedClosest);
        int searchCount = 0;
        for (int k = 0; k < n; ++k)
        {
            const int j = proposal[k];
            // The test for a negative j must come first, since j indexes proposedClosest.
            if (j < 0 || !AnswerOnProposal(local[k], proposals[k], proposedClosest[j], answers[k]))
            {
                searchPoints[searchCount] = local[k];
                // The basis is set even where no proposal was made, so a kept clearance that
                // failed to prove the answer can still narrow the search.
                searchOthers[searchCount] = OthersBeyondKept(local[k], proposals[k].basis);
                searched[searchCount++] = k;
            }
        }
        tree_->FindClosestTriangles(searchPoints, std::size_t(searchCount), searchOthers, searchAnswers);
        for (int j = 0; j < searchCount; ++j)
        {
            const int k = searched[j];
            answers[k] = searchAnswers[j];
            // Must run before the bases are copied back to the callers' kept answers below.
            KeepSearched(local[k], answers[k], proposals[k].basis);
        }
        for (int k = 0; k < n; ++k)
        {
            *kept[first + k] = proposals[k].basis;
            FoundTriangle& out = found[first + k];
            out.distance = TakeAnswer(answers[k], out.closestPoint, out.faceIndex, out.corners);
        }
    }
}

void PointDistanceMesh::PrefetchKept(NearbyAnswer* const* kept, int count) const
{
    const std::size_t faceCount = mesh_->faces.size();
    // Two passes: the first requests the face records, the second reads them to request their
    // vertices. In a single pass each face would be read right after its request, and the waits
    // would not overlap.
    for (int k = 0; k < count; ++k)
    {
        // A face index of -1 converts to the largest std::size_t, so this one comparison rejects
        // both negative and too large indices.
        if (std::size_t(kept[k]->faceIndex) < faceCount)
        {
            __builtin_prefetch(&mesh_->faces[std::size_t(kept[k]->faceIndex)]);
        }
    }
    for (int k = 0; k < count; ++k)
    {
        if (std::size_t(kept[k]->faceIndex) < faceCount)
        {
            for (const std::uint64_t vertex : mesh_->faces[std::size_t(kept[k]->faceIndex)])
            {
                __builtin_prefetch(&mesh_->vertices[std::size_t(vertex)]);
            }
        }
    }
}

void PointDistanceMesh::KeepSearched(const Geometry::Vector3& local, const Geometry::AabbTree::ClosestTriangle& answer,
                                     NearbyAnswer& kept) const
{
    const bool found = std::isfinite(answer.distance) && answer.face != Geometry::AabbTree::NoFace;
    // Where the search found the kept triangle again, what is kept still holds (it only did not suffice here);
    // measuring anew would most likely not suffice either. A triangle found for the first time is kept without its
    // clearance, which is measured once it is found again: a search made once costs no more.
    const bool again = found && static_cast<int>(answer.face) == kept.faceIndex;
    if (!again || !(kept.clearance > 0.0f))
    {
        // A clearance of minus infinity proves nothing for other points, but the same point can
        // still be answered from what is kept. So a first search keeps the face alone, a second
        // one that finds the same face measures the clearance, and from then on nearby points may
        // be answered without a search.
        const float clearance = again ? Grid().Clearance(local, answer.face) : -std::numeric_limits<float>::infinity();
        // Point and clearance belong together: the clearance holds at this point and shrinks with
        // the distance from it, so neither may be changed alone.
        kept.point = local;
        kept.faceIndex = found ? static_cast<int>(answer.face) : -1;
        kept.clearance = clearance;
    }
}

bool PointDistanceMesh::Propose(const Geometry::Vector3& local, const NearbyAnswer& kept, Proposal& proposal) const
{
    // The grid is asked only when the kept answer proposes nothing. A kept triangle that is
    // proposed but then not proved leads straight to the tree search.
    return ProposeKept(local, kept, proposal) || ProposeNearest(kept, Grid().NearestListed(local), local, proposal);
}

bool PointDistanceMesh::ProposeKept(const Geometry::Vector3& local, const NearbyAnswer& kept, Proposal& proposal) const
{
    // Set before the test because callers read the basis after a refusal too.
    proposal.basis = kept;
    proposal.fromGrid = false;
    if (!KeptProposes(local, kept))
    {
        return false;
    }
    TakeCorners(proposal);
    return true;
}

bool PointDistanceMesh::ProposeNearest(const NearbyAnswer& kept, const Geometry::ClosestTriangleGrid::Nearest& nearest,
                                       const Geometry::Vector3& local, Proposal& proposal) const
{
    proposal.basis = kept;
    proposal.fromGrid = false;
    // Written as a negated comparison so that a NaN clearance is refused as well. The basis then
    // remains the kept answer.
    if (nearest.face == Geometry::AabbTree::NoFace || !(nearest.clearance > 0.0f))
    {
        return false;
    }
    // The grid gave its clearance for this very point, so the distance moved that KeptClearance
    // subtracts is zero.
    proposal.basis.point = local;
    proposal.basis.faceIndex = int(nearest.face);
    proposal.basis.clearance = nearest.clearance;
    proposal.fromGrid = true;
    TakeCorners(proposal);
    return true;
}

void PointDistanceMesh::TakeCorners(Proposal& proposal) const
{
    // The basis must hold a face index within the mesh. ProposeKept makes sure of it through
    // KeptProposes; ProposeNearest has ruled out NoFace.
    const std::array<std::uint64_t, 3>& face = mesh_->faces[std::size_t(proposal.basis.faceIndex)];
    for (std::size_t corner = 0; corner < 3; ++corner)
    {
        proposal.corners[corner] = mesh_->vertices[std::size_t(face[corner])];
    }
}

bool PointDistanceMesh::KeptProposes(const Geometry::Vector3& local, const NearbyAnswer& kept) const
{
    // A kept answer may be empty (-1) or name a face this mesh does not have; neither may reach
    // the face list.
    if (kept.faceIndex < 0 || std::size_t(kept.faceIndex) >= mesh_->faces.size())
    {
        return false;
    }
    // The point the kept triangle was found for, bit for bit, has that answer again (a search depends on its point
    // alone), even where another triangle lies as near; any other point needs the kept clearance.
    return kept.clearance > 0.0f || SamePointBits(local, kept.point);
}

// Accepts the proposed triangle if it is known to be the nearest, and then fills the answer with
// the same fields a search gives. On false the answer is untouched and the caller must search.
bool PointDistanceMesh::AnswerOnProposal(const Geometry::Vector3& local, const Proposal& proposal,
                                         const Geometry::Vector3& closest,
                                         Geometry::AabbTree::ClosestTriangle& answer) const
{
    const NearbyAnswer& basis = proposal.basis;
    const float distance = std::sqrt((local - closest).lengthSquared());
    // The grid's triangle was not found by a search: only its clearance proves it, even for its own point.
    const bool searchedHere = !proposal.fromGrid && SamePointBits(local, basis.point);
    // A distance that is not finite is left to the search. Otherwise either the same bits as the
    // searched point or the clearance has to vouch for the triangle.
    if (!std::isfinite(distance) || (!searchedHere && !ClearanceProves(local, basis, distance)))
    {
        return false;
    }
    answer.distance = distance;
    answer.point = closest;
    answer.face = std::uint64_t(basis.faceIndex);
    answer.corners = proposal.corners;
    answer.vertices = mesh_->faces[std::size_t(basis.faceIndex)];
    return true;
}

void PointDistanceMesh::Search(const Geometry::Vector3& local, NearbyAnswer& basis,
                               Geometry::AabbTree::ClosestTriangle& answer) const
{
    // Taken from the basis before KeepSearched may overwrite it.
    const Geometry::AabbTree::OthersBeyond others = OthersBeyondKept(local, basis);
    tree_->FindClosestTriangles(&local, 1, &others, &answer);
    KeepSearched(local, answer, basis);
}

double PointDistanceMesh::KeptClearance(const Geometry::Vector3& local, const NearbyAnswer& kept)
{
    // Every other triangle lies at least the kept clearance less the way the point moved away.
    double moved = 0.0;
    for (int k = 0; k < 3; ++k)
    {
        const double step = double(local[k]) - double(kept.point[k]);
        moved += step * step;
    }
    // By the triangle inequality: with a clearance of 12 and a move from (0, 0, 0) to (3, 4, 0),
    // the others are still at least 12 - 5 = 7 away. The move is lengthened slightly so that
    // rounding does not overstate the result, which turns negative once the point has moved
    // farther than the clearance.
    return double(kept.clearance) - std::sqrt(moved) * (1.0 + 1e-9);
}

bool PointDistanceMesh::ClearanceProves(const Geometry::Vector3& local, const NearbyAnswer& kept, float distance) const
{
    // The margin is looked up for the proposed face, so this may build the grid if it does not
    // exist yet.
    return Geometry::ClosestTriangleGrid::Proves(distance, Grid().Margin(std::uint64_t(kept.faceIndex)),
                                                 KeptClearance(local, kept));
}

// Tells the tree how far away all triangles but the kept one must be. Without a positive clearance
// left, the default value is returned.
Geometry::AabbTree::OthersBeyond PointDistanceMesh::OthersBeyondKept(const Geometry::Vector3& local,
                                                                     const NearbyAnswer& kept)
{
    Geometry::AabbTree::OthersBeyond others;
    if (kept.faceIndex >= 0 && kept.clearance > 0.0f)
    {
        // Rounded down into a float.
        const double clearance = KeptClearance(local, kept) * (1.0 - 1e-6);
        if (clearance > 0.0)
        {
            others.face = std::uint64_t(kept.faceIndex);
            // Conversion to float can round up by about 6e-8 of the value; the reduction by 1e-6
            // above outweighs that, so 4 is passed on as about 3.999996 and not as more than was
            // proved.
            others.distance = float(clearance);
        }
    }
    return others;
}

// Hands an answer to the caller. The closest point is moved into the caller's space, but the
// corners and the distance stay in the mesh's own space. On a miss closestPoint and corners are
// not written.
float PointDistanceMesh::TakeAnswer(const Geometry::AabbTree::ClosestTriangle& answer, Geometry::Vector3& closestPoint,
                                    int& faceIndex, Geometry::Vector3 (&corners)[3]) const
{
    if (!std::isfinite(answer.distance) || answer.face == Geometry::AabbTree::NoFace)
    {
        faceIndex = -1;
        return std::numeric_limits<float>::infinity();
    }
    closestPoint = transform_.transformPoint(answer.point);
    faceIndex = static_cast<int>(answer.face);
    for (std::size_t corner = 0; corner < 3; ++corner)
    {
        corners[corner] = answer.corners[corner];
    }
    return answer.distance;
}

const Geometry::ClosestTriangleGrid& PointDistanceMesh::Grid() const
{
    // Once the grid is built, queries take this path and skip the once flag.
    if (const Geometry::ClosestTriangleGrid* built = builtGrid_.load(std::memory_order_acquire))
    {
        return *built;
    }
    BuildGrid();
    return *grid_;
}

// Compares cheapest first: the counts, then the vertices bit for bit, then the indices. The
// transform plays no part, and a vertex that changed from 0.0 to -0.0 counts as different.
bool PointDistanceMesh::Copies(const IPolygonMeshSA& mesh) const
{
    const std::vector<Geometry::Vector3>& vertices = mesh_->vertices;
    const std::vector<std::array<std::uint64_t, 3>>& faces = mesh_->faces;
    if (mesh.GetVertexCount() != int(vertices.size()) || mesh.GetTriangleCount() != int(faces.size()))
    {
        return false;
    }
    std::vector<Geometry::Vector3> meshVertices(vertices.size());
    if (!meshVertices.empty())
    {
        mesh.GetVertices(0, int(meshVertices.size()), meshVertices.data());
    }
    // An empty vector may give a null pointer, which memcmp must not receive even for zero bytes.
    if (!vertices.empty() &&
        std::memcmp(meshVertices.data(), vertices.data(), vertices.size() * sizeof(Geometry::Vector3)) != 0)
    {
        return false;
    }
    std::vector<int> indices(faces.size() * 3);
    mesh.GetTriangleVertexIndices(0, int(faces.size()), indices.data());
    for (std::size_t face = 0; face < faces.size(); ++face)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            // Widened through a signed type, an index of -1 becomes 2^64 - 1 and matches no stored
            // index, as those were all checked against the vertex count.
            if (std::uint64_t(std::int64_t(indices[face * 3 + corner])) != faces[face][corner])
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace Zantiv::Hirsuvel
