// Tying strands to the distribution mesh again after they were created or moved: each strand's root gets the
// closest mesh point as its surface position, the strand transforms are rebuilt from those positions without moving
// any vertex in object space, and the roots can then be pulled onto the surface.
#pragma once

#include "Private/Hair/HairBaseSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/PointDistanceMesh.h"

#include "NativeTools/Span.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Hirsuvel
{

class InternalHairGrounder
{
public:
    /// What a caller found for a strand's root before grounding (see Parameters::rootPositions).
    enum RootState : std::uint8_t
    {
        RootState_NotFound = 0,   // to be found by the grounding
        RootState_Grounded = 1,   // the position holds the root's surface position
        RootState_NoTriangle = 2, // no triangle qualifies: the strand keeps its surface position
    };

    struct Parameters
    {
        /// Strands from this index to the last are grounded; those before it are not touched (a negative value
        /// counts as 0).
        int firstStrandIndex = 0;
        /// Puts the root of every grounded strand exactly on its surface point afterwards.
        bool moveRootsToSurface = false;
        /// One bit per strand of the hair, bit k for strand firstStrandIndex + k; a strand whose bit is clear keeps
        /// its surface position. Empty means every strand of the range.
        std::vector<bool> applyToRoot;
        /// The closest-point structure of the mesh (built with the identity transform), or null to build one.
        const PointDistanceMesh* distanceMesh = nullptr;
        /// Roots a caller grounded beforehand with FindRootPosition, from the roots as they are now, one entry per
        /// strand of the hair: strands whose state is not RootState_NotFound take that result instead of searching
        /// again (the position is read only for RootState_Grounded). Both empty (the default) or both of the hair's
        /// strand count; otherwise both are ignored.
        Span<const MeshSurfacePosition> rootPositions;
        Span<const std::uint8_t> rootStates;
    };

    /// The surface position of a root given in object space: the closest point of the distance mesh (built over
    /// the mesh with the identity transform) with its area coordinates in its triangle, whose corners the distance
    /// mesh holds as copied from the mesh (a triangle too small to measure gives its nearest corner the whole weight).
    /// RootState_NoTriangle, leaving position, when no triangle qualifies (every triangle without area, or a root
    /// that is not a number). Reads only; any thread may call it.
    static RootState FindRootPosition(const PointDistanceMesh& distanceMesh, const Vector3& root,
                                      MeshSurfacePosition& position);

    /// FindRootPosition with what the distance mesh found for a root near this one before, which may spare the
    /// search (see PointDistanceMesh::GetClosestTriangleNear): the same result, and kept updated to serve later
    /// calls.
    static RootState FindRootPosition(const PointDistanceMesh& distanceMesh, const Vector3& root,
                                      MeshSurfacePosition& position, PointDistanceMesh::NearbyAnswer& kept);

    /// FindRootPosition with kept answers for count roots at once, root k with positions[k] and kept[k] (distinct
    /// entries), its state in states[k]: the same results as one call per root, with the roots' proofs and
    /// searches run side by side. Reads the distance mesh only; any thread may call it for its own entries.
    static void FindRootPositions(const PointDistanceMesh& distanceMesh, const Vector3* roots, int count,
                                  MeshSurfacePosition* const* positions, PointDistanceMesh::NearbyAnswer* const* kept,
                                  RootState* states);

    /// Grounds the strands of the range to the mesh (triangles, object space). Does nothing (true) when the hair has
    /// no surface dependency, when mesh is null, or when the range is empty. False when a range of strands threw
    /// (reported): while finding the surface positions, leaving the hair unchanged; while moving the roots, with
    /// the other roots moved. A root for which no triangle of the mesh
    /// qualifies (every triangle without area, or a root that is not a number) keeps its surface position and is
    /// not moved; a closest triangle too small to measure gives its nearest corner the whole weight. Runs its
    /// per-strand loops in parallel while ParallelLoopsEnabled is on, with the same result as serially.
    ///
    /// Raises std::logic_error, leaving the hair unchanged: "params.applyToRoot.empty() || int(
    /// params.applyToRoot.size() ) == strandCount" after reporting it, and "faceCount > 0u" for a mesh without
    /// triangles.
    static bool UpdateSurfaceDependencies(HairBaseSA& hair, const IPolygonMeshSA* mesh, const Parameters& params);

private:
    // The surface position of a root from the closest point found on its triangle (the triangle's corners as the
    // distance mesh holds them); RootState_NoTriangle, leaving position, for triangle -1.
    static RootState PositionOnTriangle(const Vector3& closest, int triangle, const Vector3 (&corners)[3],
                                        MeshSurfacePosition& position);
    // The surface position of one strand's root: a caller's earlier result, a new search, or (when the strand is
    // left out or no triangle qualifies) the strand's own position.
    static RootState GroundRoot(const HairBaseSA& hair, const PointDistanceMesh& distanceMesh, const Parameters& params,
                                int strand, bool given, MeshSurfacePosition& position);
};

} // namespace Zantiv::Hirsuvel
