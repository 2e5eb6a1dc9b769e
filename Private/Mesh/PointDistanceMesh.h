// Closest point of a triangle mesh, and the triangle it lies on, for points given in another frame (usually world
// space): the triangles are copied once into the mesh frame and answered by a bounding-box tree.
#pragma once

#include "Geometry/Native/AabbTree.h"
#include "Geometry/Native/ClosestTriangleGrid.h"
#include "Geometry/Native/Matrix.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// Immutable after construction: one instance may be queried from many threads at once.
class PointDistanceMesh
{
public:
    /// What a search for a point found, kept so that a later point near it can be answered without a search: the
    /// point in the mesh frame, the triangle found (-1 for none) and how far every other triangle lay at least
    /// (see Geometry::ClosestTriangleGrid::Clearance).
    struct NearbyAnswer
    {
        Geometry::Vector3 point = Geometry::Vector3(0.0f, 0.0f, 0.0f);
        int faceIndex = -1;
        float clearance = -std::numeric_limits<float>::infinity();
    };

    /// What an instance is built for: closest points, or also the nearby answers of GetClosestTriangleNear, whose
    /// grid of triangles is then built beside the tree (in parallel) rather than by the first call that needs it.
    enum class Use
    {
        ClosestPoints,
        NearbyAnswers,
    };

    /// Copies the mesh's vertices and triangles (transform maps the mesh frame to the query frame). A mesh without
    /// triangles raises "faceCount > 0u" as std::logic_error; a triangle naming a vertex outside the mesh raises
    /// std::out_of_range. Nothing is built then.
    PointDistanceMesh(const IPolygonMeshSA& mesh, const Geometry::Transform& transform, Use use = Use::ClosestPoints);

    /// The same over vertex and triangle vectors.
    PointDistanceMesh(const std::vector<Geometry::Vector3>& vertices, const std::vector<std::array<int, 3>>& triangles,
                      const Geometry::Transform& transform);

    PointDistanceMesh(const PointDistanceMesh&) = delete;
    PointDistanceMesh& operator=(const PointDistanceMesh&) = delete;
    ~PointDistanceMesh();

    /// closestPoint receives the closest mesh point in the query frame and faceIndex its triangle (in the order
    /// the triangles were given); the result is the distance measured in the mesh frame. Within the tree's
    /// tolerance (about one percent or 0.001 units). When no triangle qualifies (all degenerate, or a NaN point)
    /// the result is +infinity, faceIndex is -1 and closestPoint is left as it was.
    float GetClosestPoint(const Geometry::Vector3& point, Geometry::Vector3& closestPoint, int& faceIndex) const;
    /// The same, also giving the corners of the triangle found as they were copied from the mesh (in the mesh
    /// frame); corners are left as they were when no triangle qualifies.
    float GetClosestTriangle(const Geometry::Vector3& point, Geometry::Vector3& closestPoint, int& faceIndex,
                             Geometry::Vector3 (&corners)[3]) const;

    /// GetClosestTriangle bit for bit, answered without a search where kept (what earlier calls found for a point
    /// near this one, on this instance) proves the answer or was found for this very point; where kept cannot tell
    /// (a default NearbyAnswer, say), where the mesh's grid of triangles proves the triangle it finds nearest;
    /// otherwise searched. kept is updated to serve later calls: with the grid's triangle and clearance when that
    /// is the answer, else with the triangle found (its clearance measured from the second search that finds it).
    float GetClosestTriangleNear(const Geometry::Vector3& point, NearbyAnswer& kept, Geometry::Vector3& closestPoint,
                                 int& faceIndex, Geometry::Vector3 (&corners)[3]) const;

    /// What GetClosestTriangleNear gives for one point.
    struct FoundTriangle
    {
        float distance = std::numeric_limits<float>::infinity();
        Geometry::Vector3 closestPoint = Geometry::Vector3(0.0f, 0.0f, 0.0f);
        int faceIndex = -1;
        Geometry::Vector3 corners[3];
    };

    /// GetClosestTriangleNear for count points at once, point k with kept[k] (distinct answers), into found[k]
    /// (closestPoint and corners left as they were where no triangle qualifies): bit for bit what one call per
    /// point gives, the points' proofs overlapping and the searches left running side by side.
    void GetClosestTrianglesNear(const Geometry::Vector3* points, int count, NearbyAnswer* const* kept,
                                 FoundTriangle* found) const;

    /// Whether the mesh still has bit for bit the vertices and triangles copied from it (or from another mesh): this
    /// instance then answers as a new one over it would. Reads the whole mesh; cannot fail.
    bool Copies(const IPolygonMeshSA& mesh) const;

private:
    void Build(Use use);
    // Builds the grid once, whoever asks first.
    void BuildGrid() const;
    // What may prove the answer for a point in the mesh frame without a search: what was kept, or else the
    // grid's nearest triangle with its clearance, with that triangle's corners; the basis is also what tells a
    // search for the point how far the other triangles lie, and what is kept after it.
    struct Proposal
    {
        NearbyAnswer basis;
        bool fromGrid = false;
        std::array<Geometry::Vector3, 3> corners;
    };
    // Sets proposal from kept or the grid; false when neither names a triangle that may prove the answer.
    bool Propose(const Geometry::Vector3& local, const NearbyAnswer& kept, Proposal& proposal) const;
    // Sets proposal from kept; false, with kept as the basis, when kept cannot prove the answer.
    bool ProposeKept(const Geometry::Vector3& local, const NearbyAnswer& kept, Proposal& proposal) const;
    // Sets proposal from the grid's nearest triangle for local; false, with kept as the basis, when there is none.
    bool ProposeNearest(const NearbyAnswer& kept, const Geometry::ClosestTriangleGrid::Nearest& nearest,
                        const Geometry::Vector3& local, Proposal& proposal) const;
    // The corners of the basis's triangle.
    void TakeCorners(Proposal& proposal) const;
    // Whether kept may prove the answer for local: its triangle is one of the mesh's, found for this very point or
    // with a clearance.
    bool KeptProposes(const Geometry::Vector3& local, const NearbyAnswer& kept) const;
    // The answer on the proposed triangle, whose closest point to local is given, when the proposal proves it.
    bool AnswerOnProposal(const Geometry::Vector3& local, const Proposal& proposal, const Geometry::Vector3& closest,
                          Geometry::AabbTree::ClosestTriangle& answer) const;
    // Searches the tree for local, told what basis knows, and keeps what the search found in basis.
    void Search(const Geometry::Vector3& local, NearbyAnswer& basis, Geometry::AabbTree::ClosestTriangle& answer) const;
    // Starts loading the triangles of count kept answers.
    void PrefetchKept(NearbyAnswer* const* kept, int count) const;
    // Keeps what a search for local found, as GetClosestTriangleNear describes.
    void KeepSearched(const Geometry::Vector3& local, const Geometry::AabbTree::ClosestTriangle& answer,
                      NearbyAnswer& kept) const;
    // kept's clearance less the way local moved from kept's point: how far every triangle but kept's lies at least.
    static double KeptClearance(const Geometry::Vector3& local, const NearbyAnswer& kept);
    // Whether kept's clearance, less the way local moved from kept's point, proves kept's triangle at distance.
    bool ClearanceProves(const Geometry::Vector3& local, const NearbyAnswer& kept, float distance) const;
    // What kept tells a search for local (nothing without a clearance).
    static Geometry::AabbTree::OthersBeyond OthersBeyondKept(const Geometry::Vector3& local, const NearbyAnswer& kept);
    // Writes a tree answer as GetClosestTriangle gives it and returns its distance.
    float TakeAnswer(const Geometry::AabbTree::ClosestTriangle& answer, Geometry::Vector3& closestPoint, int& faceIndex,
                     Geometry::Vector3 (&corners)[3]) const;
    // The grid of the triangles, built on first use.
    const Geometry::ClosestTriangleGrid& Grid() const;

    std::unique_ptr<Geometry::IndexedTriangles> mesh_;
    std::unique_ptr<Geometry::AabbTree> tree_;
    mutable std::once_flag gridOnce_;
    mutable std::unique_ptr<Geometry::ClosestTriangleGrid> grid_;
    // The grid once built, for the queries to read without passing through the once flag each time.
    mutable std::atomic<const Geometry::ClosestTriangleGrid*> builtGrid_{nullptr};
    Geometry::Transform transform_;
    Geometry::Transform inverseTransform_;
};

} // namespace Zantiv::Hirsuvel
