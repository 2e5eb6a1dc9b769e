// Free functions of the hair core shared by the hair objects, generators and operators: keeping strand ids unique
// with their id-to-index map, per-point frames along a strand, the frame of a surface point of a mesh triangle,
// uniform random points on a triangle, per-strand texture coordinates (read or cached), sampling curves into polylines
// and appending polylines to a hair, and repairing zero axes of a transform. The selection snapshot and the polyline
// frames live in their own headers, included here.
#pragma once

#include "NativeTools/Assert.h"
#include "NativeTools/Span.h"
#include "Private/Frames/PolylineFrames.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdUtilities.h"

#include <memory>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Zantiv
{
namespace Geometry
{
class PolylineMesh;

// Normalises in place; a zero or infinite length gives (1, 0, 0). Never fails.
inline void NormalizeSafe(Matrix<3, 1, float>& vector)
{
    vector.Normalize();
}
} // namespace Geometry

namespace Hirsuvel
{

class ICurves;
class IPolygonMeshSA;

// Writes new ids for the strands firstStrandIndex .. firstStrandIndex + n - 1 (n = newIds.size()) and keeps every
// id unique. A new id of -1 keeps the strand's id (or gives 0 to a strand without one). An id used by a later
// strand of the rewritten range is taken from it (that strand then receives its own new id in turn); an id used by
// any other strand is replaced by HashInt of itself until a free one is found. The map follows every change.
// A range ending beyond the ids is reported and raised as std::logic_error, leaving the ids unchanged. Touches only
// the rewritten range and hash look-ups.
template <typename Id, typename Allocator>
void UpdateStrandIdsAndMapping(std::vector<Id, Allocator>& strandIds, std::unordered_map<Id, int>& idToIndex,
                               int firstStrandIndex, Span<const Id> newIds)
{
    const int count = newIds.size();
    ZANTIV_REQUIRE(firstStrandIndex >= 0 && firstStrandIndex + count <= int(strandIds.size()), std::logic_error);
    if (count <= 0)
    {
        return;
    }
    const Id none = Id(-1);
    const int lastStrandIndex = firstStrandIndex + count - 1;
    // Room for every id of the range up front, so that the map is not rehashed as it grows.
    idToIndex.reserve(idToIndex.size() + std::size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const int j = firstStrandIndex + i;
        Id candidate = newIds.data()[i];
        if (candidate == none)
        {
            candidate = strandIds[std::size_t(j)] == none ? Id(0) : strandIds[std::size_t(j)];
        }
        if (candidate == strandIds[std::size_t(j)])
        {
            continue;
        }
        // Each look-up also takes the id when it is free.
        auto [entry, taken] = idToIndex.try_emplace(candidate, j);
        while (!taken)
        {
            const int k = entry->second;
            if (k > j && k <= lastStrandIndex)
            {
                // The later strand of the range gives its id up and receives its own new id in turn.
                strandIds[std::size_t(k)] = none;
                entry->second = j;
                break;
            }
            // -1 means "no id", so a hash that lands on it is hashed again.
            do
            {
                candidate = Id(HashInt(std::uint32_t(candidate)));
            } while (candidate == none);
            std::tie(entry, taken) = idToIndex.try_emplace(candidate, j);
        }
        const Id oldId = strandIds[std::size_t(j)];
        if (oldId != none && oldId != candidate)
        {
            auto old = idToIndex.find(oldId);
            if (old != idToIndex.end() && old->second == j)
            {
                idToIndex.erase(old);
            }
        }
        strandIds[std::size_t(j)] = candidate;
    }
}

// One frame per point of a polyline: Z along the segment direction (the last point takes the last segment's;
// segments not longer than 1e-5 give (0, 0, 1)), the side axes carried from point to point by parallel transport
// starting from upVector, or built from (0, 1, 0) at every point after the first when useFixedUpVector is set;
// the translation is the point. A single point gets the frame of direction (0, 0, 1). Allocates nothing.
void ComputeStrandPointFrames(const Vector3* points, int count, StrandTransform* frames, const Vector3& upVector,
                              bool useFixedUpVector);

// The frame of a surface point of a mesh triangle: translation at the barycentric point, Z along the interpolated
// vertex normal, X towards the triangle's first edge. edgeDirection, when given, receives the unit first edge. The
// mesh's access handle (or the one given) is held while the mesh is read. A triangle outside the mesh is reported
// and gives the identity.
StrandTransform GetSurfaceTransform(const IPolygonMeshSA& mesh, int faceIndex, const Vector3& barycentricCoordinate,
                                    Vector3* edgeDirection, std::shared_ptr<void> accessHandle = {});

// With s = sqrt(u): (1 - s, s v, 1 - (1 - s) - s v); uniform over the triangle for u, v uniform in [0, 1].
Vector3 GetUniformBarycentricCoordinate(float u, float v);

// With s = sqrt(r1): (1 - s, s r2, 1 - (s r2 + (1 - s))), computed in that order in float.
Vector3 GetRandomBarycentricCoordinate(float r1, float r2);

// The per-strand texture coordinates of one texture channel for all strands. False (and out emptied) when the hair
// has no strands, the channel does not exist or the read fails.
bool ReadStrandTextureCoordinates(const IHair& hair, int channel, std::vector<Vector3>& out);

// Per-strand texture coordinates of a hair channel, cached by channel: the cached vector when there is one, else
// a new one read from the hair (all strands, per strand) and cached. Null (nothing cached) when the hair has no
// strands, the channel does not exist or the read fails. The cache owns the vectors.
const std::vector<Vector3>*
GetStrandTextureCoordinates(const IHair& hair, std::unordered_map<int, std::shared_ptr<std::vector<Vector3>>>& cache,
                            int channel);

// Samples curve 0 of each curve set at samplesPerCurve points (t = i / (samplesPerCurve - 1), plain parameter) into
// one strip each; stops when the transforms run out. Fewer than two samples per curve give one sample at t = 0.
void SampleCurves(const std::vector<ICurves*>& curves, const std::vector<StrandTransform>& transforms,
                  int samplesPerCurve, Geometry::PolylineMesh& out);

// Appends every strip of the polylines to the hair as a strand (vertices in the hair's current space), with
// surface position {0, (0, 0, 0)} and identity strand transform, then invalidates the hair's caches. The hair
// switches to strand topology when it used a global point count.
void AppendPolylinesToHair(const Geometry::PolylineMesh& polylines, IHair& hair);

// Replaces each axis column that is exactly (0, 0, 0) by the matching unit axis; other columns are kept.
void FixZeroAxes(StrandTransform& transform);

// The transform that carries a strand's points into toSpace: its strand-to-object transform (zero axes repaired)
// for Object, the full inverse of that for Strand.
StrandTransform GetSpaceConversion(const StrandTransform& strandToObject, int toSpace);

// GetSpaceConversion(strandToObject, CoordinateSpace_Object) without a copy where none is needed: strandToObject
// itself when no axis is exactly zero, else the repaired frame, written into repaired. (Points mapped by a frame
// read where it has long been stored also go faster than by a copy just written.) Never fails.
const StrandTransform& GetObjectSpaceConversion(const StrandTransform& strandToObject, StrandTransform& repaired);

} // namespace Hirsuvel
} // namespace Zantiv
