// Grounding strands to the distribution mesh.
#include "Private/Mesh/InternalHairGrounder.h"

#include "Private/Hair/CommonHairSA.h"

#include "NativeTools/Assert.h"
#include "Private/Frames/PointTransforms.h"
#include "Private/Frames/StrandSpaceConversions.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/Hair/Utilities.h"
#include "Private/Mesh/PointDistanceMesh.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zantiv::Hirsuvel
{

namespace
{

/// The barycentric coordinate of c in the triangle by sub-triangle areas, |(p1 - c) x (p2 - c)| / 2 and its two
/// turns; false when the areas do not sum to a usable total.
bool AreaCoordinates(const Vector3& c, const Vector3& p0, const Vector3& p1, const Vector3& p2, Vector3& out)
{
#if defined(__SSE2__)
    // The three sub-triangles side by side, sub-triangle k in lane k: the same differences, products and sums in
    // the same order as one at a time (lengths summed from zero, as Vector3 sums them), and the single-precision
    // square root is the double one rounded, so every area keeps its bits.
    __m128 u[3];
    __m128 v[3];
    for (int k = 0; k < 3; ++k)
    {
        const __m128 centre = _mm_set1_ps(c[k]);
        u[k] = _mm_sub_ps(_mm_setr_ps(p1[k], p2[k], p0[k], 0.0f), centre);
        v[k] = _mm_sub_ps(_mm_setr_ps(p2[k], p0[k], p1[k], 0.0f), centre);
    }
    const __m128 x = _mm_sub_ps(_mm_mul_ps(u[1], v[2]), _mm_mul_ps(u[2], v[1]));
    const __m128 y = _mm_sub_ps(_mm_mul_ps(u[2], v[0]), _mm_mul_ps(u[0], v[2]));
    const __m128 z = _mm_sub_ps(_mm_mul_ps(u[0], v[1]), _mm_mul_ps(u[1], v[0]));
    const __m128 squared =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(x, x)), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
    const __m128 areas = _mm_div_ps(_mm_sqrt_ps(squared), _mm_set1_ps(2.0f));
    alignas(16) float a[4];
    _mm_store_ps(a, areas);
    const float s = a[1] + a[0] + a[2];
    if (!(s > 0.0f) || !std::isfinite(s))
    {
        return false;
    }
    _mm_store_ps(a, _mm_div_ps(areas, _mm_set1_ps(s)));
    out = Vector3(a[0], a[1], a[2]);
    return true;
#else
    const float a0 = (p1 - c).cross(p2 - c).length() / 2.0f;
    const float a1 = (p2 - c).cross(p0 - c).length() / 2.0f;
    const float a2 = (p0 - c).cross(p1 - c).length() / 2.0f;
    const float s = a1 + a0 + a2;
    if (!(s > 0.0f) || !std::isfinite(s))
    {
        return false;
    }
    out = Vector3(a0 / s, a1 / s, a2 / s);
    return true;
#endif
}

// The strand transforms of [firstStrand, last strand] rebuilt from positions, every vertex from the first vertex of
// firstStrand on read in object space before and written back in object space after: the vertices go through one
// object-space copy of the hair.
void RebuildTransformsThroughCopy(HairBaseSA& hair, const IPolygonMeshSA* mesh, int firstStrand,
                                  const UnsetVector<MeshSurfacePosition>& positions)
{
    const int count = int(positions.size());
    int firstVertex = -1;
    if (!hair.GetStrandFirstVertexIndices(firstStrand, 1, &firstVertex) || firstVertex < 0)
    {
        firstVertex = 0;
    }
    const int vertexCount = std::max(hair.GetVertexCount() - firstVertex, 0);
    std::vector<Vector3> saved(static_cast<std::size_t>(vertexCount));
    const bool savedVertices =
        vertexCount > 0 && hair.GetVertices(firstVertex, vertexCount, saved.data(), CoordinateSpace_Object);
    hair.SetSurfaceDependencies(firstStrand, count, positions.data());
    hair.UpdateStrandTransformationsFromDistributionMesh(mesh, firstStrand, count, true, true);
    if (savedVertices)
    {
        hair.SetVertices(firstVertex, vertexCount, saved.data(), CoordinateSpace_Object);
    }
}

// Whether the strands cover their vertices one after another without overlapping, so that every vertex belongs to
// at most one of them (and vertices between them to none). Each strand is checked against the one before it, in
// parallel blocks.
bool StrandsFollowEachOther(const StrandOffsets& offsets, int vertexCount)
{
    const int strandCount = offsets.GetStrandCount();
    std::atomic<bool> follow{true};
    const auto check = [&](int firstStrand, int lastStrand)
    {
        for (int s = firstStrand; s < lastStrand && follow.load(std::memory_order_relaxed); ++s)
        {
            const long long previousEnd =
                s == 0 ? 0 : (long long)offsets.GetFirstVertex(s - 1) + offsets.GetPointCount(s - 1);
            const int first = offsets.GetFirstVertex(s);
            const int count = offsets.GetPointCount(s);
            if (!offsets.IsReadable(s) || first < previousEnd || count < 0 || (long long)first + count > vertexCount)
            {
                follow.store(false, std::memory_order_relaxed);
            }
        }
    };
    constexpr int block = 8192;
    const bool checked = ParallelFor(0, (strandCount + block - 1) / block,
                                     [&](int firstBlock, int lastBlock)
                                     {
                                         for (int b = firstBlock; b < lastBlock; ++b)
                                         {
                                             check(b * block, std::min(strandCount, (b + 1) * block));
                                         }
                                     });
    return checked && follow.load();
}

enum class InPlaceResult
{
    NotApplicable, // nothing changed
    Done,
    Failed, // a range of strands threw (reported)
};

// Takes the points of strands [first, last) from the old transforms (before, indexed from firstStrand) to the
// hair's new ones, the new transforms read where they lie a block of strands at a time, or copied where the hair
// does not allow that (strand by strand where a block cannot be read, a strand that cannot be read left as stored);
// with rootsToOrigin, marked roots go to the origin after.
void ConvertRegroundedStrands(const HairBaseSA& hair, StrandPoints& strands, int first, int last, int firstStrand,
                              const StrandTransform* before, const UnsetVector<std::uint8_t>* rootsToOrigin)
{
    constexpr int block = 256;
    StrandTransform copied[block];
    StrandTransform toStrand[block];
    bool readable[block];
    for (int blockFirst = first; blockFirst < last; blockFirst += block)
    {
        const int n = std::min(block, last - blockFirst);
        const StrandTransform* after = hair.GetStrandToObjectTransformsInPlace(blockFirst, n);
        if (after != nullptr)
        {
            std::fill_n(readable, n, true);
        }
        else
        {
            const bool blockRead = hair.GetStrandToObjectTransforms(blockFirst, n, copied);
            for (int j = 0; j < n; ++j)
            {
                readable[j] = blockRead || hair.GetStrandToObjectTransforms(blockFirst + j, 1, &copied[j]);
            }
            after = copied;
        }
        GetStrandSpaceConversions(after, n, toStrand);
        for (int j = 0; j < n; ++j)
        {
            const int s = blockFirst + j;
            const StrandSlice<Vector3> points = strands.GetWritable(s);
            if (points.empty())
            {
                continue;
            }
            if (readable[j])
            {
                StrandTransform repaired;
                const StrandTransform& toObject =
                    GetObjectSpaceConversion(before[std::size_t(s - firstStrand)], repaired);
                // One pass over the strand, several points at a time, gives each point what the two conversions
                // one after the other give it.
                TransformPointsTwice(toObject, toStrand[j], points.data(), points.size());
            }
            if (rootsToOrigin != nullptr && (*rootsToOrigin)[std::size_t(s - firstStrand)] != 0)
            {
                points[0] = Vector3(0.0f, 0.0f, 0.0f);
            }
        }
    }
}

// The same as RebuildTransformsThroughCopy on a hair that stores its points in strand space, without the copy: each
// strand's points are taken to object space by the old transform and back by the new one where they lie, with the
// same operations as the two conversions of the copy. With rootsToOrigin, the root of each strand marked there (one
// entry per strand of the range) is then put at the strand's origin, in the same pass.
InPlaceResult RebuildTransformsInPlace(HairBaseSA& hair, const IPolygonMeshSA* mesh, int firstStrand,
                                       const UnsetVector<MeshSurfacePosition>& positions,
                                       const UnsetVector<std::uint8_t>* rootsToOrigin)
{
    const int count = int(positions.size());
    // Only a hair that keeps its own vertex array in strand space is changed where its points lie.
    if (dynamic_cast<CommonHairSA*>(&hair) == nullptr || hair.GetCoordinateSpace() != CoordinateSpace_Strand ||
        !hair.HasStrandToObjectTransforms() || count <= 0)
    {
        return InPlaceResult::NotApplicable;
    }
    StrandPoints strands(hair, CoordinateSpace_Strand, StrandPoints::Writable);
    if (!StrandsFollowEachOther(strands.GetOffsets(), hair.GetVertexCount()))
    {
        return InPlaceResult::NotApplicable;
    }
    // The old transforms, read in parallel blocks once the first and last strand (which stand for the whole range
    // of one array) read. Nothing writes the array before the reads, and its block comes back from the large-block
    // cache with its pages mapped when an earlier grounding of as many strands freed one.
    UnsetVector<StrandTransform> before = MakeUnsetVector<StrandTransform>(static_cast<std::size_t>(count));
    try
    {
        if (!hair.GetStrandToObjectTransforms(firstStrand, 1, &before[0]) ||
            !hair.GetStrandToObjectTransforms(firstStrand + count - 1, 1, &before[std::size_t(count - 1)]))
        {
            return InPlaceResult::NotApplicable;
        }
    }
    catch (const std::exception&)
    {
        return InPlaceResult::NotApplicable;
    }
    constexpr int block = 4096;
    std::atomic<bool> read{true};
    const bool copied = ParallelFor(
        0, (count + block - 1) / block,
        [&](int firstBlock, int lastBlock)
        {
            for (int b = firstBlock; b < lastBlock; ++b)
            {
                const int n = std::min(block, count - b * block);
                if (!hair.GetStrandToObjectTransforms(firstStrand + b * block, n, before.data() + b * block))
                {
                    read.store(false);
                }
            }
        });
    if (!copied || !read.load())
    {
        return InPlaceResult::NotApplicable;
    }
    hair.SetSurfaceDependencies(firstStrand, count, positions.data());
    hair.UpdateStrandTransformationsFromDistributionMesh(mesh, firstStrand, count, true, true);
    // A strand whose new transform cannot be read keeps its points as stored, as the copy's conversion leaves the
    // vertices it cannot convert.
    const bool converted = ParallelFor(
        firstStrand, firstStrand + count,
        [&](int first, int last)
        { ConvertRegroundedStrands(hair, strands, first, last, firstStrand, before.data(), rootsToOrigin); },
        SetUpTaskGrain(count)); // each task reads its transforms in blocks
    return converted ? InPlaceResult::Done : InPlaceResult::Failed;
}

} // namespace

InternalHairGrounder::RootState InternalHairGrounder::FindRootPosition(const PointDistanceMesh& distanceMesh,
                                                                       const Vector3& root,
                                                                       MeshSurfacePosition& position)
{
    Vector3 closest(0.0f, 0.0f, 0.0f);
    int triangle = -1;
    Vector3 p[3];
    distanceMesh.GetClosestTriangle(root, closest, triangle, p);
    return PositionOnTriangle(closest, triangle, p, position);
}

InternalHairGrounder::RootState InternalHairGrounder::FindRootPosition(const PointDistanceMesh& distanceMesh,
                                                                       const Vector3& root,
                                                                       MeshSurfacePosition& position,
                                                                       PointDistanceMesh::NearbyAnswer& kept)
{
    Vector3 closest(0.0f, 0.0f, 0.0f);
    int triangle = -1;
    Vector3 p[3];
    distanceMesh.GetClosestTriangleNear(root, kept, closest, triangle, p);
    return PositionOnTriangle(closest, triangle, p, position);
}

void InternalHairGrounder::FindRootPositions(const PointDistanceMesh& distanceMesh, const Vector3* roots, int count,
                                             MeshSurfacePosition* const* positions,
                                             PointDistanceMesh::NearbyAnswer* const* kept, RootState* states)
{
    constexpr int group = 64;
    PointDistanceMesh::FoundTriangle found[group];
    for (int first = 0; first < count; first += group)
    {
        const int n = std::min(group, count - first);
        distanceMesh.GetClosestTrianglesNear(roots + first, n, kept + first, found);
        for (int k = 0; k < n; ++k)
        {
            states[first + k] =
                PositionOnTriangle(found[k].closestPoint, found[k].faceIndex, found[k].corners, *positions[first + k]);
        }
    }
}

InternalHairGrounder::RootState InternalHairGrounder::PositionOnTriangle(const Vector3& closest, int triangle,
                                                                         const Vector3 (&p)[3],
                                                                         MeshSurfacePosition& position)
{
    if (triangle < 0)
    {
        return RootState_NoTriangle;
    }
    Vector3 barycentric;
    if (!AreaCoordinates(closest, p[0], p[1], p[2], barycentric))
    {
        // Too small to measure: the nearest corner takes the whole weight.
        int nearest = 0;
        for (int corner = 1; corner < 3; ++corner)
        {
            if ((p[corner] - closest).lengthSquared() < (p[nearest] - closest).lengthSquared())
            {
                nearest = corner;
            }
        }
        barycentric = Vector3(0.0f, 0.0f, 0.0f);
        barycentric[nearest] = 1.0f;
    }
    position.faceIndex = triangle;
    position.barycentricCoordinate = barycentric;
    return RootState_Grounded;
}

namespace
{

// Puts the root of every grounded strand of the range exactly on its surface point (the strand-space origin).
bool MoveGroundedRootsToSurface(HairBaseSA& hair, int firstStrand, const UnsetVector<std::uint8_t>& grounded)
{
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    return ParallelFor(firstStrand, hair.GetStrandCount(),
                       [&](int first, int last)
                       {
                           for (int s = first; s < last; ++s)
                           {
                               if (grounded[static_cast<std::size_t>(s - firstStrand)] != 0)
                               {
                                   hair.SetStrandPoints(s, 0, 1, &origin, CoordinateSpace_Strand);
                               }
                           }
                       });
}

} // namespace

InternalHairGrounder::RootState InternalHairGrounder::GroundRoot(const HairBaseSA& hair,
                                                                 const PointDistanceMesh& distanceMesh,
                                                                 const Parameters& params, int strand, bool given,
                                                                 MeshSurfacePosition& position)
{
    const int firstStrand = std::max(params.firstStrandIndex, 0);
    position.faceIndex = -1;
    position.barycentricCoordinate = Vector3(0.0f, 0.0f, 0.0f);
    RootState state = RootState_NoTriangle;
    if (!(params.applyToRoot.empty() || params.applyToRoot[static_cast<std::size_t>(strand - firstStrand)]))
    {
        state = RootState_NoTriangle;
    }
    else if (given && params.rootStates.data()[strand] != RootState_NotFound)
    {
        state = RootState(params.rootStates.data()[strand]);
        if (state == RootState_Grounded)
        {
            position = params.rootPositions.data()[strand];
        }
    }
    else
    {
        Vector3 root(0.0f, 0.0f, 0.0f);
        if (hair.GetStrandPoints(strand, 0, 1, &root, CoordinateSpace_Object))
        {
            state = FindRootPosition(distanceMesh, root, position);
        }
    }
    if (state != RootState_Grounded)
    {
        position.faceIndex = -1;
        hair.GetSurfaceDependencies(strand, 1, &position);
    }
    return state;
}

bool InternalHairGrounder::UpdateSurfaceDependencies(HairBaseSA& hair, const IPolygonMeshSA* mesh,
                                                     const Parameters& params)
{
    const int strandCount = hair.GetStrandCount();
    const int firstStrand = std::max(params.firstStrandIndex, 0);
    if (!hair.HasSurfaceDependency() || mesh == nullptr || firstStrand >= strandCount)
    {
        return true;
    }
    if (!(params.applyToRoot.empty() || int(params.applyToRoot.size()) == strandCount))
    {
        RaiseAssertFailure<std::logic_error>(
            "params.applyToRoot.empty() || int( params.applyToRoot.size() ) == strandCount", "", ZANTIV_LOCATION);
    }

    std::unique_ptr<PointDistanceMesh> ownDistanceMesh;
    if (params.distanceMesh == nullptr)
    {
        ownDistanceMesh = std::make_unique<PointDistanceMesh>(*mesh, Geometry::Transform::Identity());
    }
    const PointDistanceMesh& distanceMesh = params.distanceMesh != nullptr ? *params.distanceMesh : *ownDistanceMesh;
    const int count = strandCount - firstStrand;
    const bool given = params.rootPositions.size() == strandCount && params.rootStates.size() == strandCount;

    // Positions of the range in strand order; grounded marks the strands that got a new one. The loop writes both for
    // every strand.
    UnsetVector<MeshSurfacePosition> positions(static_cast<std::size_t>(count));
    UnsetVector<std::uint8_t> grounded(static_cast<std::size_t>(count));
    const bool found = ParallelFor(
        firstStrand, strandCount,
        [&](int first, int last)
        {
            for (int s = first; s < last; ++s)
            {
                const std::size_t k = static_cast<std::size_t>(s - firstStrand);
                grounded[k] =
                    GroundRoot(hair, distanceMesh, params, s, given, positions[k]) == RootState_Grounded ? 1 : 0;
            }
        });
    if (!found)
    {
        return false;
    }

    // Store the positions and rebuild the transforms, keeping every vertex where it is in object space; the in-place
    // rebuild also moves the roots.
    const InPlaceResult inPlace =
        RebuildTransformsInPlace(hair, mesh, firstStrand, positions, params.moveRootsToSurface ? &grounded : nullptr);
    if (inPlace != InPlaceResult::NotApplicable)
    {
        return inPlace == InPlaceResult::Done;
    }
    RebuildTransformsThroughCopy(hair, mesh, firstStrand, positions);
    return !params.moveRootsToSurface || MoveGroundedRootsToSurface(hair, firstStrand, grounded);
}

} // namespace Zantiv::Hirsuvel
