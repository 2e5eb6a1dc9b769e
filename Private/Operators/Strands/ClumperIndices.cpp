// Attaching the stored clumps to the evaluated hair: roots to clumps, strands to roots, stems to clumps and
// strands to pattern sub-clumps, by nearest-neighbour searches over 3D points or texture coordinates.
#include "Private/Operators/Strands/ClumpPointTree.h"
#include "Private/Operators/Strands/Clumper.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Finds a clump and a sub-clump for the strands of a hair, and a stem strand for the clumps and
// sub-clumps, by searching a ClumpPointTree over one set of points with the points of another.
// Both sides of a search are brought into the same space first, positions or texture coordinates.
// UpdateGuideClumpClosestClumpIndices ties stored roots to clumps;
// ValidateTargetHairRootClumpIndices then ties strands to stored roots and reads the clump through
// rootClosestClumpIndices_, so the first must have run. Results for a hair stay in its
// TargetHairContext, whose filled lists are not computed again. A point that is not a number marks
// missing data, and a strand with such a point keeps index -1.
const float NotANumber = std::numeric_limits<float>::quiet_NaN();

// For these records barycentricCoordinate is not a set of weights but the point itself, so they
// must be told apart before a triangle is looked up; their faceIndex names no triangle of the
// mesh.
bool IsObjectSpacePosition(const MeshSurfacePosition& position)
{
    return position.faceIndex == -2 || position.IsOnStrand();
}

// An id repeated on three axes can be compared by the same vector distance as a colour: ids 3 and
// 4 lie sqrt(3), about 1.732, apart, and equal ids lie 0 apart.
Vector3 RegionValue(unsigned id)
{
    const float value = float(id);
    return Vector3(value, value, value);
}

// The region id of a strand whose surface record is off the surface; NoRegion for any other strand.
unsigned StrandRegionId(const IHair& hair, int strand)
{
    // The record starts as one that names no face, and the tests run from cheapest to dearest: a
    // negative strand, as a search without a result gives, must not reach the hair.
    MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
    if (strand >= 0 && hair.HasSurfaceDependency() && hair.GetSurfaceDependencies(strand, 1, &position) &&
        position.IsOnStrand())
    {
        return unsigned(int(position.barycentricCoordinate[1]) * 1000000 + position.faceIndex);
    }
    return Clumper::NoRegion;
}

// A strand of -1, or one the hair has no record for, yields three slots of -1, which SharesGuide
// skips. Callers can therefore pass the result of a failed look-up without testing it first.
GuideDependency ReadGuideDependency(const IHair& hair, int strand)
{
    GuideDependency dependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
    if (strand < 0 || !hair.GetGuideDependencies(strand, 1, &dependency))
    {
        // Set again after a failed call, so that nothing the call may have written before failing
        // is taken for a guide.
        dependency = GuideDependency{{-1, -1, -1}, {0.0f, 0.0f, 0.0f}};
    }
    return dependency;
}

// Roots of a block whose clump extents grow apart from the others' (at least).
constexpr int RootsPerExtentBlock = 4096;

// Box::expand by a point: a bound moves only to a coordinate past it, so that it keeps the bits of the first point
// that reached it; written as selections, which need no branch.
void ExpandExtent(Geometry::Box<2, float>& extent, const Geometry::Vector2& point)
{
    // An empty box has its low bound above its high bound, so the first point moves both. A
    // coordinate that is not a number fails both comparisons and leaves the bounds alone.
    Geometry::Vector2& low = extent.min();
    Geometry::Vector2& high = extent.max();
    for (int k = 0; k < 2; ++k)
    {
        low[k] = point[k] < low[k] ? point[k] : low[k];
        high[k] = point[k] > high[k] ? point[k] : high[k];
    }
}

// Surface points converted at a time from which the mesh is read once and they are converted in parallel, when
// they are not far fewer than the mesh's triangles.
constexpr int ParallelConversionPoints = 256;

// The points of surface positions on a mesh: read from the mesh directly, or from the corner points of its
// triangles read once up front (readAll), which parallel loops may share.
class SurfaceReader
{
public:
    // With readAll the mesh is read in this constructor and not again by ReadPointAt, which is
    // what lets worker threads share the reader. The counts are kept at zero without a mesh, so
    // that no face passes the range tests.
    SurfaceReader(const IPolygonMeshSA* mesh, bool readAll)
        : mesh_(mesh)
        , triangleCount_(mesh != nullptr ? mesh->GetTriangleCount() : 0)
        , vertexCount_(mesh != nullptr ? mesh->GetVertexCount() : 0)
    {
        if (mesh == nullptr || !readAll)
        {
            return;
        }
        // Both arrays are needed just to resolve corner indices into points. They are dropped when
        // the constructor ends, and cornerPoints_ keeps three points for each triangle, so a later
        // read needs one look-up instead of two.
        std::vector<int> corners(std::size_t(std::max(triangleCount_, 0)) * 3u, 0);
        std::vector<Vector3> vertices(std::size_t(std::max(vertexCount_, 0)), Vector3(0.0f, 0.0f, 0.0f));
        if (triangleCount_ > 0)
        {
            mesh->GetTriangleVertexIndices(0, triangleCount_, corners.data());
        }
        if (vertexCount_ > 0)
        {
            mesh->GetVertices(0, vertexCount_, vertices.data());
        }
        cornerPoints_.resize(corners.size());
        for (std::size_t k = 0; k < corners.size(); ++k)
        {
            const int index = corners[k];
            // A corner index outside the vertices becomes the zero point here, so the parallel
            // reads need no test of their own for it.
            cornerPoints_[k] =
                index >= 0 && index < vertexCount_ ? vertices[std::size_t(index)] : Vector3(0.0f, 0.0f, 0.0f);
        }
        // Stands in for a face outside the mesh. With no vertices it is not a number, so that such
        // a position is treated as missing and not as the origin.
        firstVertex_ = vertexCount_ > 0 ? vertices.front() : Vector3(NotANumber, NotANumber, NotANumber);
        read_ = true;
    }

    // PointAt when the mesh was read up front.
    Vector3 ReadPointAt(const MeshSurfacePosition& position) const
    {
        // Requires read_: otherwise a face within triangleCount_ would index an empty
        // cornerPoints_. Corners lie in threes, so face 7 starts at entry 21.
        if (position.faceIndex >= 0 && position.faceIndex < triangleCount_)
        {
            return Weighted(&cornerPoints_[3 * std::size_t(position.faceIndex)], position.barycentricCoordinate);
        }
        return firstVertex_;
    }

    // The point of a position on the surface: its triangle's corners weighted by its coordinates, the mesh's
    // vertex 0 for a face outside the mesh, not a number without a mesh (or vertices).
    Vector3 PointAt(const MeshSurfacePosition& position) const
    {
        if (read_)
        {
            return ReadPointAt(position);
        }
        if (mesh_ == nullptr)
        {
            return Vector3(NotANumber, NotANumber, NotANumber);
        }
        if (position.faceIndex >= 0 && position.faceIndex < triangleCount_)
        {
            // Reads through the mesh on every call, so this path belongs to the calling thread. It
            // has to agree with ReadPointAt, as the number of points decides which of the two
            // makes them; both therefore end in Weighted.
            int corners[3] = {0, 0, 0};
            mesh_->GetTriangleVertexIndices(position.faceIndex, 1, corners);
            Vector3 points[3];
            for (int k = 0; k < 3; ++k)
            {
                points[k] = Vector3(0.0f, 0.0f, 0.0f);
                mesh_->GetVertices(corners[k], 1, &points[k]);
            }
            return Weighted(points, position.barycentricCoordinate);
        }
        Vector3 vertex(NotANumber, NotANumber, NotANumber);
        if (vertexCount_ > 0)
        {
            vertex = Vector3(0.0f, 0.0f, 0.0f);
            mesh_->GetVertices(0, 1, &vertex);
        }
        return vertex;
    }

private:
    // The corners weighted by the coordinates, summed from zero in corner order.
    static Vector3 Weighted(const Vector3* corners, const Vector3& weights)
    {
        // The grouping matters: float addition is not associative, and SamePoints compares
        // positions bit for bit, so another order could make equal roots look different. For
        // corners at 0, 4 and 8 on an axis with weights 0.5, 0.25 and 0.25 the sum runs 0, 1, 3.
        const auto axis = [&](int a)
        { return ((0.0f + corners[0][a] * weights[0]) + corners[1][a] * weights[1]) + corners[2][a] * weights[2]; };
        return Vector3(axis(0), axis(1), axis(2));
    }

    // Borrowed, not owned: the mesh has to outlive the reader when points are read through it.
    const IPolygonMeshSA* mesh_;
    int triangleCount_;
    int vertexCount_;
    // Tells PointAt which source to use. It is set last in the constructor, once the corner points
    // are filled.
    bool read_ = false;
    // Each triangle's three corner points (zero for a corner outside the vertices), and vertex 0.
    std::vector<Vector3> cornerPoints_;
    Vector3 firstVertex_;
};

// The nearest point's index (FindNearest) for each query, searched in parallel. False, with out emptied, when a
// range of queries threw (reported).
template <typename Points>
bool FindNearestOfEach(const ClumpPointTree& tree, const Points& queries, std::vector<int>& out)
{
    // Emptying the list on failure matters to callers that use an empty list to mean not computed
    // yet, such as the stem lists of the context: a later call then tries again instead of taking
    // half a result.
    const bool found = tree.FindNearestOfEach(queries, out);
    if (!found)
    {
        out.clear();
    }
    return found;
}

// Whether the two lists hold the same points, bit for bit; compared in parallel.
bool SamePoints(const UnsetVector<Vector3>& a, const UnsetVector<Vector3>& b)
{
    // The comparison below indexes b with a's range, so lists of different length have to be ruled
    // out first.
    if (a.size() != b.size())
    {
        return false;
    }
    // The ranges may store at the same time, but false is the one value they write, so the order
    // of the stores does not matter.
    std::atomic<bool> same{true};
    const bool compared = ParallelFor(0, int(a.size()),
                                      [&](int first, int last)
                                      {
                                          const std::size_t bytes = std::size_t(last - first) * sizeof(Vector3);
                                          // Comparing bytes is stricter than comparing floats for
                                          // zeros (0.0 and -0.0 differ) and looser for values that
                                          // are not numbers (the same bits match). A false answer
                                          // costs speed alone, since the caller then searches for
                                          // each root instead of using its own tree point.
                                          if (std::memcmp(&a[std::size_t(first)], &b[std::size_t(first)], bytes) != 0)
                                          {
                                              same.store(false, std::memory_order_relaxed);
                                          }
                                      });
    // A comparison that did not finish counts as a difference, because the flag would still be
    // true for the ranges that never ran.
    return compared && same.load();
}

// Any slot of one may match any slot of the other: {4, -1, -1} and {7, 4, -1} share guide 4. Empty
// slots are skipped, as otherwise two strands with a free slot each would count as sharing a
// guide.
bool SharesGuide(const GuideDependency& a, const GuideDependency& b)
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            if (a.guideIndices[i] != -1 && a.guideIndices[i] == b.guideIndices[j])
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace

// On success out holds exactly one entry for each position, in order, so that an index found by a
// search over it is also an index into the positions. A position without a usable coordinate gets
// an entry that is not a number instead of being left out. False, with out empty, means that there
// is no mesh or no such channel.
bool GetTextureCoordinates(Span<const MeshSurfacePosition> positions, const IPolygonMeshSA* mesh,
                           UnsetVector<Vector3>& out, int textureChannel)
{
    out.clear();
    if (mesh == nullptr)
    {
        ZANTIV_LOG_WARNING("Cannot get texture coordinates because there is no distribution mesh available");
        return false;
    }
    if (textureChannel < 0 || textureChannel >= mesh->GetTextureCoordinateChannelCount())
    {
        return false;
    }
    const int triangleCount = mesh->GetTriangleCount();
    const int coordinateCount = mesh->GetTextureCoordinateCount(textureChannel);
    out.reserve(std::size_t(positions.size()));
    for (const MeshSurfacePosition& position : positions)
    {
        Vector3 coordinate(NotANumber, NotANumber, NotANumber);
        // A record holding a point in object space has no triangle to take coordinates from, so it
        // keeps the value that is not a number, as does a face outside the mesh.
        if (!IsObjectSpacePosition(position) && position.faceIndex >= 0 && position.faceIndex < triangleCount)
        {
            int corners[3] = {0, 0, 0};
            mesh->GetTriangleTextureCoordinateIndices(corners, textureChannel, position.faceIndex);
            // All three corners are tested before any is read: a single bad index voids the
            // position, since a sum of the remaining corners would be a plausible but wrong
            // coordinate.
            if (corners[0] >= 0 && corners[1] >= 0 && corners[2] >= 0 && corners[0] < coordinateCount &&
                corners[1] < coordinateCount && corners[2] < coordinateCount)
            {
                // The sum must start from zero; adding to the preset value would leave it not a
                // number.
                coordinate = Vector3(0.0f, 0.0f, 0.0f);
                for (int k = 0; k < 3; ++k)
                {
                    Vector3 uv(0.0f, 0.0f, 0.0f);
                    mesh->GetTextureCoordinates(textureChannel, corners[k], 1, &uv);
                    coordinate += uv * position.barycentricCoordinate[k];
                }
            }
        }
        out.push_back(coordinate);
    }
    return true;
}

// Writes one point for each position, or for each entry of indices when a list is given, so out
// must have room for that many. An index outside the positions gives a point that is not a number,
// which keeps the later entries in place. False means that a parallel range failed and out may be
// partly written; the serial path returns true.
bool Clumper::ConvertSurfacePositions(Span<const MeshSurfacePosition> positionSpan, const IPolygonMeshSA* mesh,
                                      Vector3* out, const std::vector<int>* indices)
{
    const MeshSurfacePosition* positions = positionSpan.data();
    const int positionCount = positionSpan.size();
    const int count = indices != nullptr ? int(indices->size()) : positionCount;
    // Many points are made in parallel from the mesh's arrays, read here once: a host's mesh may only be read on
    // the calling thread. A few are made from the mesh directly.
    const bool inParallel = mesh != nullptr && count >= ParallelConversionPoints &&
                            std::int64_t(count) * 8 >= std::int64_t(mesh->GetTriangleCount());
    // The condition weighs the cost of reading the whole mesh: with 1000 positions, a mesh of 8000
    // triangles is read up front (1000 * 8 reaches 8000), while one of 10000 is read triangle by
    // triangle. The products are 64-bit because eight times a large count can pass the range of
    // int.
    const SurfaceReader reader(mesh, inParallel);
    const auto convert = [&](int i)
    {
        const int index = indices != nullptr ? (*indices)[std::size_t(i)] : i;
        if (index < 0 || index >= positionCount)
        {
            return Vector3(NotANumber, NotANumber, NotANumber);
        }
        const MeshSurfacePosition& position = positions[index];
        if (IsObjectSpacePosition(position))
        {
            // The record carries its point directly, so no mesh is needed; this is why a null mesh
            // can still give usable points.
            return position.barycentricCoordinate;
        }
        return reader.PointAt(position);
    };
    if (!inParallel)
    {
        for (int i = 0; i < count; ++i)
        {
            out[i] = convert(i);
        }
        return true;
    }
    if (indices != nullptr)
    {
        return ParallelFor(0, count,
                           [&](int first, int last)
                           {
                               for (int i = first; i < last; ++i)
                               {
                                   out[i] = convert(i);
                               }
                           });
    }
    // Every position, read in order: convert without the look-up through a list.
    return ParallelFor(0, count,
                       [&](int first, int last)
                       {
                           for (int i = first; i < last; ++i)
                           {
                               const MeshSurfacePosition& position = positions[i];
                               // ReadPointAt is called without testing read_, which holds here
                               // because the reader was built with inParallel as its readAll and
                               // inParallel requires a mesh.
                               out[i] = IsObjectSpacePosition(position) ? position.barycentricCoordinate
                                                                        : reader.ReadPointAt(position);
                           }
                       });
}

// The one switch for the space of the searches. Every tree and every query has to be built under
// the same answer, since a distance between a position and a texture coordinate means nothing.
bool Clumper::UsesUvSpace() const
{
    bool on = false;
    GetBool(Parameter_UseUvSpace, on);
    return on;
}

int Clumper::GetUvMappingChannel() const
{
    int channel = 0;
    GetInt(Parameter_UvMappingChannel, channel);
    return channel;
}

// The counterpart of GetStrandSearchPoints for stored surface records. Entry i of out belongs to
// positions[i] in either space. False means that the points cannot be used: the mesh or channel is
// lacking, or a conversion range failed.
bool Clumper::GetSearchPoints(Span<const MeshSurfacePosition> positions, const IPolygonMeshSA* mesh,
                              UnsetVector<Vector3>& out) const
{
    if (UsesUvSpace())
    {
        return GetTextureCoordinates(positions, mesh, out, GetUvMappingChannel());
    }
    out.clear();
    out.resize(std::size_t(positions.size()));
    return ConvertSurfacePositions(positions, mesh, out.data(), nullptr);
}

// Gives one point for each strand, in strand order, so a tree index is a strand index. In texture
// space a hair without coordinates either fails, for searches that cannot do without them, or
// yields zeros when zerosWhenMissing is set, which keeps the list as long as the strands and its
// entries finite.
bool Clumper::GetStrandSearchPoints(const IHair& hair, UnsetVector<Vector3>& out, bool zerosWhenMissing) const
{
    const int strandCount = hair.GetStrandCount();
    out.clear();
    if (UsesUvSpace())
    {
        std::vector<Vector3> coordinates;
        if (ReadStrandTextureCoordinates(hair, GetUvMappingChannel(), coordinates))
        {
            out.assign(coordinates.begin(), coordinates.end());
            return true;
        }
        if (!zerosWhenMissing)
        {
            return false;
        }
        out.assign(std::size_t(std::max(strandCount, 0)), Vector3(0.0f, 0.0f, 0.0f));
        return true;
    }
    return ReadRootPoints(hair, out);
}

// Finds the nearest strand to each clump and sub-clump and keeps it in the context as its stem.
// Lists that are already filled are left as they are, so calling again is cheap. strandTree may be
// passed when the caller has a tree whose points are this hair's strand search points in strand
// order; any other tree would yield indices that are not strands.
bool Clumper::UpdateTargetHairStemIndices(const IHair& hair, TargetHairContext& context, const IPolygonMeshSA* mesh,
                                          const ClumpPointTree* strandTree)
{
    const bool clumpStemsFilled = !context.clumpStemStrandIndices_.empty();
    // Having no sub-clumps counts as filled; otherwise their list, empty for good, would force the
    // searches to be prepared on each call.
    const bool subStemsFilled = !context.subClumpStemStrandIndices_.empty() || subClumpSurfacePositions_.empty();
    if (GetClumpCount() == 0 || (clumpStemsFilled && subStemsFilled))
    {
        return true;
    }
    // Without a mesh the work can go on just for records in object space. The first record of each
    // list speaks for the whole list, and the clump count tested above is what allows front()
    // here.
    if (mesh == nullptr && (clumpSurfacePositions_.front().faceIndex != -2 ||
                            (!subClumpSurfacePositions_.empty() && subClumpSurfacePositions_.front().faceIndex != -2)))
    {
        return false;
    }
    if (hair.GetStrandCount() <= 0)
    {
        return false;
    }
    // Owns a tree made for this call; a tree passed in stays the caller's. The reference below
    // covers both cases.
    std::unique_ptr<ClumpPointTree> madeTree;
    if (strandTree == nullptr)
    {
        UnsetVector<Vector3> strandPoints;
        // Zeros are refused here: with all strands at the same point, the stem would be an
        // arbitrary strand.
        if (!GetStrandSearchPoints(hair, strandPoints, false))
        {
            return false;
        }
        madeTree = std::make_unique<ClumpPointTree>(strandPoints);
    }
    const ClumpPointTree& tree = strandTree != nullptr ? *strandTree : *madeTree;
    if (context.clumpStemStrandIndices_.empty())
    {
        UnsetVector<Vector3> clumpPoints;
        if (!GetSearchPoints(MakeSpan(clumpSurfacePositions_), mesh, clumpPoints))
        {
            return false;
        }
        if (!FindNearestOfEach(tree, clumpPoints, context.clumpStemStrandIndices_))
        {
            return false;
        }
        // Runs once the stems are known and before the sub-clumps are tried, so a failure there
        // leaves the clump stems complete. The next call then finds that list filled and repeats
        // the sub-clump search alone.
        UpdateAllClumpStemSurfaceDependencies(hair, mesh);
    }
    if (context.subClumpStemStrandIndices_.empty() && !subClumpSurfacePositions_.empty())
    {
        UnsetVector<Vector3> subPoints;
        if (!GetSearchPoints(MakeSpan(subClumpSurfacePositions_), mesh, subPoints))
        {
            return false;
        }
        if (!FindNearestOfEach(tree, subPoints, context.subClumpStemStrandIndices_))
        {
            return false;
        }
    }
    return true;
}

// One frame for each clump, in clump order. A clump whose face is outside the limit, or a hair
// that is not a HairBaseSA, keeps the identity, so its roots are measured from the origin along
// the plain axes.
std::vector<StrandTransform> Clumper::GetClumpRootFrames(const HairBaseSA* hairBase, const IPolygonMeshSA* mesh,
                                                         int frameLimit) const
{
    const int clumpCount = GetClumpCount();
    std::vector<StrandTransform> clumpFrames(std::size_t(clumpCount), StrandTransform::Identity());
    for (int j = 0; j < clumpCount; ++j)
    {
        const MeshSurfacePosition& position = clumpSurfacePositions_[std::size_t(j)];
        // The callers' limit is -1 without a mesh, which no face index from 0 up can pass; that is
        // what guards the dereference of mesh below.
        if (hairBase != nullptr && position.faceIndex >= 0 && position.faceIndex < frameLimit)
        {
            clumpFrames[std::size_t(j)] =
                hairBase->GetTriangleFrame(*mesh, position.faceIndex, position.barycentricCoordinate);
        }
    }
    return clumpFrames;
}

// Maps a guide id to the clump whose centre it is, by the position of the id in the parameter's
// list. The map does not depend on the stems, so failing to update them is reported and the map is
// built all the same.
std::map<int, int> Clumper::GetGuideOverrideClumps(const IHair& hair, TargetHairContext& context,
                                                   const IPolygonMeshSA* mesh)
{
    if (!UpdateTargetHairStemIndices(hair, context, mesh))
    {
        ZANTIV_LOG_WARNING("Cannot validate clump hair indices");
    }
    std::map<int, int> guideClumps;
    const Span<const std::int32_t> centreIds = GetIntArraySpan(Parameter_ClumpCenterGuideIds);
    for (int j = 0; j < centreIds.size(); ++j)
    {
        // emplace keeps the first entry for a repeated id: the list 12, 7, 12 gives 12 to clump 0
        // and 7 to clump 1, and the last entry adds nothing.
        guideClumps.emplace(centreIds[j], j);
    }
    return guideClumps;
}

// Gives each stored root the guides of the stem of its clump, so that strands can prefer clumps of
// their own hair part. An empty result means that the rule is off, and callers read it that way;
// when it is on, the list is as long as rootClosestClumpIndices_ and shares its indices.
std::vector<GuideDependency> Clumper::GetHairPartRootGuides(const IHair& hair, TargetHairContext& context,
                                                            const IPolygonMeshSA* mesh)
{
    bool respectHairParts = false;
    GetBool(Parameter_RespectHairParts, respectHairParts);
    std::vector<GuideDependency> rootGuides;
    if (!respectHairParts || !hair.HasGuideDependency())
    {
        return rootGuides;
    }
    // The stems have to exist before they are read below. If they cannot be found, the range test
    // fails for every root, each gets guides of -1, and strands fall back to their first
    // candidate.
    UpdateTargetHairStemIndices(hair, context, mesh);
    rootGuides.reserve(rootClosestClumpIndices_.size());
    for (int clump : rootClosestClumpIndices_)
    {
        const int stem = clump >= 0 && clump < int(context.clumpStemStrandIndices_.size())
                             ? context.clumpStemStrandIndices_[std::size_t(clump)]
                             : -1;
        rootGuides.push_back(ReadGuideDependency(hair, stem));
    }
    return rootGuides;
}

// candidates are indices of stored roots, nearest first, not clumps. The first one whose guides
// overlap the strand's own wins; if none does, the nearest decides. With candidates 8, 3, 5 where
// just 3 and 5 share a guide with the strand, the result is the clump of root 3, or that of root 8
// without hair parts. The result can be -1, for no candidates or a stored root without a clump.
int Clumper::ChooseRootClump(const IHair& hair, int strand, const std::vector<GuideDependency>& rootGuides,
                             const std::vector<int>& candidates) const
{
    int clump = candidates.empty() ? -1 : rootClosestClumpIndices_[std::size_t(candidates.front())];
    if (rootGuides.empty())
    {
        return clump;
    }
    const GuideDependency own = ReadGuideDependency(hair, strand);
    for (int candidate : candidates)
    {
        if (SharesGuide(own, rootGuides[std::size_t(candidate)]))
        {
            return rootClosestClumpIndices_[std::size_t(candidate)];
        }
    }
    return clump;
}

// Grows each clump's two-dimensional box, measured in the plane of its root frame, to hold the
// strand roots attached to it. The extents must have been emptied beforehand, since they are only
// ever widened here. Entries of rootClumps are -1 or a valid clump, as AttachRootsToClumps leaves
// them; -1 is skipped.
void Clumper::GrowClumpRootExtents(const std::vector<StrandTransform>& clumpFrames, const UnsetVector<Vector3>& roots,
                                   const UnsetVector<int>& rootClumps)
{
    // Each root across its clump's frame, worked out as its clump's extent grows by it; the extents grow in strand
    // order, so that they are the same for any number of threads.
    const auto across = [&](int s, int clump)
    {
        const StrandTransform& frame = clumpFrames[std::size_t(clump)];
        const Vector3 d = roots[std::size_t(s)] - frame.column(3);
        const Vector3 n = frame.column(2);
        // Takes the part along the frame's third axis out of the offset, so the box measures
        // spread across the clump and not height. An offset of (3, 4, 5) in a frame with the plain
        // axes gives the point (3, 4).
        const Vector3 e = d - n * d.dot(n);
        return Geometry::Vector2(e.dot(frame.column(0)), e.dot(frame.column(1)));
    };
    // The extents of blocks of roots side by side, then joined in block order: a box grows to a point only past its
    // bounds, so joining keeps the bounds (and their bits) the first root that reached them gave, as the one pass
    // does that runs when parallel loops are off.
    const int rootCount = int(roots.size());
    const int clumpCount = int(clumpRootExtents_.size());
    // Each block holds a box for every clump, so the second bound keeps blocks times clumps within
    // four times the roots. 100000 roots give 24 blocks for 1000 clumps, but 2 for 200000 clumps,
    // where emptying and joining the boxes would outweigh the growing.
    const int blockCount = int(std::min<std::int64_t>(
        rootCount / RootsPerExtentBlock, std::int64_t(rootCount) * 4 / std::max<std::int64_t>(clumpCount, 1)));
    const auto grow = [&](int first, int last, std::vector<Geometry::Box<2, float>>& extents)
    {
        for (int s = first; s < last; ++s)
        {
            const int clump = rootClumps[std::size_t(s)];
            if (clump >= 0)
            {
                ExpandExtent(extents[std::size_t(clump)], across(s, clump));
            }
        }
    };
    // With fewer than two blocks there is nothing to run side by side, so the roots go straight
    // into the member's boxes.
    if (blockCount < 2 || !ParallelLoopsEnabled.load(std::memory_order_relaxed))
    {
        grow(0, rootCount, clumpRootExtents_);
        return;
    }
    std::vector<std::vector<Geometry::Box<2, float>>> blocks(static_cast<std::size_t>(blockCount));
    const bool grown =
        ParallelFor(0, blockCount,
                    [&](int firstBlock, int lastBlock)
                    {
                        for (int b = firstBlock; b < lastBlock; ++b)
                        {
                            std::vector<Geometry::Box<2, float>>& extents = blocks[std::size_t(b)];
                            extents.assign(std::size_t(clumpCount), Geometry::Box<2, float>::makeEmpty());
                            // Multiplying before dividing makes neighbouring blocks meet without
                            // gaps or overlaps: 10000 roots in 2 blocks give 0 to 5000 and 5000 to
                            // 10000. The product is taken in 64 bits because it can exceed an int.
                            grow(int(std::int64_t(rootCount) * b / blockCount),
                                 int(std::int64_t(rootCount) * (b + 1) / blockCount), extents);
                        }
                    });
    if (!grown)
    {
        return; // reported by the loop; the extents stay empty
    }
    // Split by clump this time, so each range writes boxes no other range touches, while the
    // blocks are still visited in order within each clump. Joining the empty box of a block
    // without roots for a clump changes nothing.
    static_cast<void>(ParallelFor(0, clumpCount,
                                  [&](int first, int last)
                                  {
                                      for (int c = first; c < last; ++c)
                                      {
                                          for (const std::vector<Geometry::Box<2, float>>& extents : blocks)
                                          {
                                              clumpRootExtents_[std::size_t(c)].expand(extents[std::size_t(c)]);
                                          }
                                      }
                                  }));
}

// Sets the second index of each strand's entry to the nearest sub-clump within the clump chosen as
// its first index, so the entries must be filled before. The distance is taken between points in
// space even when the clumps were searched by texture coordinates.
void Clumper::AssignSubClumps(TargetHairContext& context, const IPolygonMeshSA* mesh, const HairBaseSA* hairBase,
                              bool objectSpaceRoots, const UnsetVector<Vector3>& roots) const
{
    // A limit of -1 keeps every face out of the frame look-up below, and with it the dereference
    // of a null mesh.
    const int triangleLimit = objectSpaceRoots || mesh == nullptr ? -1 : mesh->GetTriangleCount();
    std::vector<Vector3> subPoints;
    for (const MeshSurfacePosition& position : subClumpSurfacePositions_)
    {
        Vector3 point(0.0f, 0.0f, 0.0f);
        if (hairBase != nullptr && position.faceIndex >= 0 && position.faceIndex < triangleLimit)
        {
            // Column 3 is the frame's origin, the same point GrowClumpRootExtents measures a
            // clump's roots from.
            point = hairBase->GetTriangleFrame(*mesh, position.faceIndex, position.barycentricCoordinate).column(3);
        }
        // Pushed for every sub-clump, with or without a frame, because the offsets used below
        // count positions in this list.
        subPoints.push_back(point);
    }
    // Each strand writes only its own entry; a range that threw leaves its strands without a sub-clump (reported).
    static_cast<void>(ParallelFor(0, int(roots.size()),
                                  [&](int firstStrand, int lastStrand)
                                  {
                                      for (int s = firstStrand; s < lastStrand; ++s)
                                      {
                                          std::pair<int, int>& entry = context.targetHairClumpIndices_[std::size_t(s)];
                                          const int clump = entry.first;
                                          // Passes over strands without a clump and clumps without
                                          // an offset entry; their second index stays -1.
                                          if (clump < 0 || clump >= int(subClumpOffsets_.size()))
                                          {
                                              continue;
                                          }
                                          // A clump's sub-clumps lie next to each other, and its
                                          // offset entry is the end of its run, not the start. The
                                          // end is capped at the number of points in case the
                                          // offsets reach further.
                                          const int first = GetFirstSubClump(clump);
                                          const int end =
                                              std::min(subClumpOffsets_[std::size_t(clump)], int(subPoints.size()));
                                          const Vector3& root = roots[std::size_t(s)];
                                          float best = std::numeric_limits<float>::max();
                                          for (int b = first; b < end; ++b)
                                          {
                                              const float distance = (subPoints[std::size_t(b)] - root).lengthSquared();
                                              // The strict comparison lets the lowest index win a
                                              // tie, and a distance that is not a number never
                                              // wins.
                                              if (distance < best)
                                              {
                                                  best = distance;
                                                  // Stored relative to the clump's first sub-clump: if
                                                  // the run starts at 6 and entry 8 is nearest, the
                                                  // strand gets 2. Readers have to add the start again
                                                  // to reach the sub-clump lists.
                                                  entry.second = b - first;
                                              }
                                          }
                                      }
                                  }));
}

// Fills the context's clump and sub-clump index of each strand, along with the clumps' root
// extents and, where it comes cheaply, the stems. A filled index list is taken as valid and
// nothing is done, so whoever changes the clumps or the hair has to clear it first. On failure the
// list is left empty, which callers can test and which makes the next call try again.
void Clumper::ValidateTargetHairRootClumpIndices(const IHair& hair, TargetHairContext& context,
                                                 const IPolygonMeshSA* mesh)
{
    const int strandCount = hair.GetStrandCount();
    if (!context.targetHairClumpIndices_.empty() || rootSurfacePositions_.empty() || strandCount <= 0)
    {
        return;
    }
    // The first stored root decides for all of them, so stored roots are expected not to mix
    // object space and surface records. Without a mesh, surface records cannot be placed and the
    // list stays empty.
    const bool objectSpaceRoots = rootSurfacePositions_.front().faceIndex == -2;
    if (!objectSpaceRoots && mesh == nullptr)
    {
        return;
    }
    UnsetVector<Vector3> rootPoints;
    if (!GetSearchPoints(MakeSpan(rootSurfacePositions_), mesh, rootPoints))
    {
        return;
    }
    const ClumpPointTree rootTree(rootPoints);

    const int clumpCount = GetClumpCount();
    // Emptied before the attachment, as growing only widens the boxes. If the attachment fails,
    // the extents stay empty and do not describe an earlier hair.
    clumpRootExtents_.assign(std::size_t(clumpCount), Geometry::Box<2, float>::makeEmpty());
    const HairBaseSA* hairBase = AsHairBase(hair);
    const int frameLimit = objectSpaceRoots || mesh == nullptr ? -1 : mesh->GetTriangleCount();
    const std::vector<StrandTransform> clumpFrames = GetClumpRootFrames(hairBase, mesh, frameLimit);

    int method = 0;
    GetInt(Parameter_ClumpCreateMethod, method);
    // The override applies when the clumps were made from guides and the strands know their
    // guides: a strand then follows the clump of its first guide, whatever clump is nearest.
    const bool guideOverride = method == int(CreateClumpMethod::Guides) && hair.HasGuideDependency();
    const std::map<int, int> guideClumps =
        guideOverride ? GetGuideOverrideClumps(hair, context, mesh) : std::map<int, int>();
    const std::vector<GuideDependency> rootGuides = GetHairPartRootGuides(hair, context, mesh);
    int maximumCandidates = 10;
    GetInt(Parameter_MaximumClosestRegionClumpCandidates, maximumCandidates);
    // More than one candidate helps only when guides can tell them apart; otherwise
    // ChooseRootClump would take the first anyway. With 6 stored roots and a maximum of 10, six
    // are searched, and a maximum of 0 or less still gives one.
    const int candidateCount =
        rootGuides.empty() ? 1 : std::max(1, std::min(int(rootSurfacePositions_.size()), maximumCandidates));

    UnsetVector<Vector3> strandSearchPoints;
    // In texture space a strand has two points: its coordinate, which is searched with, and its
    // root in space, which the extents and sub-clumps use. Missing coordinates become zeros here,
    // so the result needs no test and the strands still get a clump.
    if (UsesUvSpace())
    {
        GetStrandSearchPoints(hair, strandSearchPoints, true);
    }
    UnsetVector<Vector3> roots;
    UnsetVector<int> rootClumps;
    if (!ReadRootPoints(hair, roots))
    {
        context.targetHairClumpIndices_.clear();
        return;
    }
    // Clumps made from this hair stored its own roots: each strand's root is then a point of the tree.
    const bool rootsAreTreePoints = !UsesUvSpace() && SamePoints(roots, rootPoints);
    const RootAttachment attachment{rootTree,          roots,          UsesUvSpace() ? &strandSearchPoints : nullptr,
                                    rootGuides,        candidateCount, guideOverride ? &guideClumps : nullptr,
                                    rootsAreTreePoints};
    // A failed range may have left entries of both lists unwritten, and rootClumps starts without
    // values, so nothing below may read them.
    if (!AttachRootsToClumps(hair, attachment, context, rootClumps))
    {
        context.targetHairClumpIndices_.clear();
        return;
    }
    // The order counts from here: the extents need rootClumps, and the sub-clumps need the first
    // index of each entry, both written by the attachment above.
    GrowClumpRootExtents(clumpFrames, roots, rootClumps);
    UpdateAllClumpStemSurfaceDependencies(hair, mesh);
    if (!subClumpSurfacePositions_.empty())
    {
        AssignSubClumps(context, mesh, hairBase, objectSpaceRoots, roots);
    }
    if (rootsAreTreePoints)
    {
        // The stems are searched among the strands' roots, which are the tree's points: the tree serves for them.
        static_cast<void>(UpdateTargetHairStemIndices(hair, context, mesh, &rootTree));
    }
}

// Writes two results for each strand: its entry in the context and its clump in rootClumps. They
// part ways under the guide override, where the entry takes the guide's clump while rootClumps
// keeps the one chosen by position. False means that a range failed and neither list may be used.
bool Clumper::AttachRootsToClumps(const IHair& hair, const RootAttachment& attachment, TargetHairContext& context,
                                  UnsetVector<int>& rootClumps) const
{
    const int strandCount = int(attachment.roots.size());
    const int clumpCount = GetClumpCount();
    // Entries start at -1 for both indices, so a strand that is skipped reads as unclumped, and
    // the second index is right until AssignSubClumps runs.
    context.targetHairClumpIndices_.assign(std::size_t(strandCount), std::make_pair(-1, -1));
    // Written by the loops below alone, one entry a strand.
    rootClumps = MakeUnsetVector<int>(std::size_t(strandCount));
    // Nothing here depends on the single strand beyond its index: there are no guides to compare
    // or override and one candidate is enough. The shorter loop then gives the same result without
    // reading roots or choosing between candidates.
    if (attachment.rootsAreTreePoints && attachment.candidateCount == 1 && attachment.rootGuides.empty() &&
        attachment.guideClumps == nullptr)
    {
        return AttachRootsAtOwnPoints(attachment.tree, context, rootClumps);
    }
    // Each strand writes only its own entries.
    return ParallelFor(0, strandCount,
                       [&](int first, int last)
                       {
                           // Strands left without a clump grow no extent.
                           std::fill(rootClumps.begin() + first, rootClumps.begin() + last, -1);
                           std::vector<int> candidates;
                           candidates.reserve(std::size_t(attachment.candidateCount));
                           for (int s = first; s < last; ++s)
                           {
                               const Vector3& root = attachment.roots[std::size_t(s)];
                               // Without texture queries the root serves as both, and the test
                               // below just looks at it twice.
                               const Vector3& query =
                                   attachment.uvQueries != nullptr ? (*attachment.uvQueries)[std::size_t(s)] : root;
                               if (!IsFinitePoint(root) || !IsFinitePoint(query))
                               {
                                   // A strand without a usable root is not clumped; the others still are.
                                   continue;
                               }
                               if (attachment.rootsAreTreePoints && attachment.candidateCount == 1)
                               {
                                   // The root is a point of the tree: the one FindNearest would give, found
                                   // without a search.
                                   candidates.clear();
                                   const int nearest = attachment.tree.FindNearestToOwnPoint(s);
                                   if (nearest >= 0)
                                   {
                                       candidates.push_back(nearest);
                                   }
                               }
                               else
                               {
                                   // The candidate list is reused for all strands of a range, so
                                   // that memory is not allocated for each strand.
                                   attachment.tree.FindNearest(query, attachment.candidateCount, candidates);
                               }
                               const int clump = ChooseRootClump(hair, s, attachment.rootGuides, candidates);
                               std::pair<int, int>& entry = context.targetHairClumpIndices_[std::size_t(s)];
                               entry.first = clump;
                               // A clump outside the range keeps its place in the entry but must
                               // not reach rootClumps, which indexes the frames and extents. Such
                               // a strand does not take part in the guide override either.
                               if (clump < 0 || clump >= clumpCount)
                               {
                                   continue;
                               }
                               rootClumps[std::size_t(s)] = clump;
                               if (attachment.guideClumps != nullptr)
                               {
                                   // Only the first guide slot is looked up. For a strand nearest
                                   // to clump 5 whose first guide is the centre of clump 2, the
                                   // entry becomes 2 while rootClumps stays 5; a guide that is no
                                   // clump's centre changes nothing.
                                   const auto found =
                                       attachment.guideClumps->find(ReadGuideDependency(hair, s).guideIndices[0]);
                                   if (found != attachment.guideClumps->end())
                                   {
                                       entry.first = found->second;
                                   }
                               }
                           }
                       });
}

// Valid only when strand s is point s of the tree. It writes every entry of rootClumps, which
// arrives without values, and just the first index of each context entry, whose second one is
// already -1.
bool Clumper::AttachRootsAtOwnPoints(const ClumpPointTree& tree, TargetHairContext& context,
                                     UnsetVector<int>& rootClumps) const
{
    const int strandCount = int(rootClumps.size());
    const int clumpCount = GetClumpCount();
    // A root left out of the tree (not finite) finds no point, as its search would; each strand writes only its own
    // entries.
    return ParallelFor(0, strandCount,
                       [&](int first, int last)
                       {
                           for (int s = first; s < last; ++s)
                           {
                               const int nearest = tree.FindNearestToOwnPoint(s);
                               const int clump = nearest >= 0 ? rootClosestClumpIndices_[std::size_t(nearest)] : -1;
                               context.targetHairClumpIndices_[std::size_t(s)].first = clump;
                               // The context entry takes the clump as stored, while this list is
                               // limited to valid clumps because the extents are indexed with it.
                               rootClumps[std::size_t(s)] = clump >= 0 && clump < clumpCount ? clump : -1;
                           }
                       });
}

// Region values per candidate clump and per new root: one list per kind of region in use; empty lists are not
// compared. A clump or root without a nearest strand has colour and channel values that are not numbers, which
// match nothing.
struct Clumper::RegionValues
{
    std::vector<Vector3> candidateIds, rootIds;
    std::vector<Vector3> candidateColors, rootColors;
    std::vector<Vector3> candidateChannels, rootChannels;

    // Looking at the candidates' lists is enough, as a candidate list and its root list are filled
    // together.
    bool InUse() const { return !candidateIds.empty() || !candidateColors.empty() || !candidateChannels.empty(); }

    // candidate is a position in the list of candidates, not a clump index, and root counts from
    // the first new root. All kinds in use must agree. A difference that is not a number fails the
    // comparison, so written this way round it is a mismatch.
    bool Match(int candidate, int root, float distance) const
    {
        const auto within = [&](const std::vector<Vector3>& candidates, const std::vector<Vector3>& roots) {
            return candidates.empty() ||
                   (candidates[std::size_t(candidate)] - roots[std::size_t(root)]).length() <= distance;
        };
        return within(candidateIds, rootIds) && within(candidateColors, rootColors) &&
               within(candidateChannels, rootChannels);
    }
};

// Fills a pair of lists for each kind of region in use. Stored clumps and new roots carry no
// colours or channel values themselves, so both borrow those of their nearest strand. True with
// empty lists means that no region applies; false means that strand points or searches failed, and
// the caller then changes nothing.
bool Clumper::GetRegionValues(const IHair& hair, const IPolygonMeshSA* mesh, const std::vector<int>& candidateIndices,
                              const UnsetVector<Vector3>& candidatePoints, const UnsetVector<Vector3>& rootPoints,
                              RegionValues& out)
{
    const bool useIds = !clumpRegionIds_.empty();
    std::string reason;
    const bool useChannel =
        regionChannel_.type != StrandChannelSelector::Type_None && IsChannelUsable(regionChannel_, hair, mesh, reason);
    // An unusable channel is reported and dropped, not treated as a failure: the ids and the map
    // still apply.
    if (regionChannel_.type != StrandChannelSelector::Type_None && !useChannel)
    {
        ZANTIV_LOG_WARNING("Clump: the region channel is ignored because {}", reason);
    }
    const bool useMap = regionMap_.HasMap();
    if (!useIds && !useChannel && !useMap)
    {
        return true;
    }
    UnsetVector<Vector3> strandPoints;
    if (!GetStrandSearchPoints(hair, strandPoints, false))
    {
        return false;
    }
    const ClumpPointTree strandTree(strandPoints);
    std::vector<int> candidateStrands;
    std::vector<int> rootStrands;
    if (!FindNearestOfEach(strandTree, candidatePoints, candidateStrands) ||
        !FindNearestOfEach(strandTree, rootPoints, rootStrands))
    {
        return false;
    }

    if (useIds)
    {
        for (int clump : candidateIndices)
        {
            // Looked up by clump index, since the candidates may be a selection of the clumps. A
            // clump beyond the stored ids counts as NoRegion, which then matches roots that are in
            // no region either.
            out.candidateIds.push_back(
                RegionValue(clump < int(clumpRegionIds_.size()) ? clumpRegionIds_[std::size_t(clump)] : NoRegion));
        }
        for (int strand : rootStrands)
        {
            // A root's id comes from the surface record of its nearest strand, while the clumps'
            // ids were stored with them.
            out.rootIds.push_back(RegionValue(StrandRegionId(hair, strand)));
        }
    }
    if (useMap)
    {
        const int strandCount = hair.GetStrandCount();
        // Stays zero for a hair without texture coordinates, so every strand then samples the map
        // at the same place.
        std::vector<Vector3> coordinates(std::size_t(std::max(strandCount, 0)), Vector3(0.0f, 0.0f, 0.0f));
        if (hair.GetTextureCoordinateChannelCount() > 0 && strandCount > 0)
        {
            hair.GetTextureCoordinates(0, 0, strandCount, coordinates.data(), IHair::StrandDataType::PerStrand);
        }
        // The map is handed a view of this local list, so the colours must be taken while the list
        // exists; Reset follows the last look-up, before the list goes away.
        regionMap_.SetStrandCoordinates(Span<const Vector3>(coordinates.data(), int(coordinates.size())));
        const auto color = [&](int strand)
        { return strand >= 0 ? regionMap_.GetColor(strand, 1.0f) : Vector3(NotANumber, NotANumber, NotANumber); };
        std::transform(candidateStrands.begin(), candidateStrands.end(), std::back_inserter(out.candidateColors),
                       color);
        std::transform(rootStrands.begin(), rootStrands.end(), std::back_inserter(out.rootColors), color);
        regionMap_.Reset();
    }
    if (useChannel)
    {
        StrandChannelAccessor accessor;
        accessor.Initialize(hair, mesh, regionChannel_);
        const auto value = [&](int strand)
        {
            const float v = strand >= 0 ? accessor.GetValue(strand, 0) : NotANumber;
            // One channel value on three axes has the same scale as a grey colour, so a single
            // distance limit in Match serves both.
            return Vector3(v, v, v);
        };
        std::transform(candidateStrands.begin(), candidateStrands.end(), std::back_inserter(out.candidateChannels),
                       value);
        std::transform(rootStrands.begin(), rootStrands.end(), std::back_inserter(out.rootChannels), value);
    }
    return true;
}

// Finds the nearest allowed clump for the stored roots from firstNewRoot on and leaves earlier
// ones alone. rootClosestClumpIndices_ must already have an entry for every stored root. If search
// points or region values cannot be made, the new entries keep what they held; if a search fails
// or there are no candidates, they become -1.
void Clumper::UpdateGuideClumpClosestClumpIndices(const IHair& hair, int firstNewRoot, const IPolygonMeshSA* mesh,
                                                  const std::vector<int>* candidateClumps)
{
    const int rootCount = int(rootSurfacePositions_.size());
    // A negative start means all roots. With 10 roots and a start of 7, three are searched, and
    // result r belongs to entry 7 + r.
    firstNewRoot = std::max(firstNewRoot, 0);
    if (firstNewRoot >= rootCount)
    {
        return;
    }
    std::vector<MeshSurfacePosition> candidatePositions;
    std::vector<int> candidateIndices;
    if (candidateClumps != nullptr)
    {
        // Positions and clump indices are added together, invalid clumps being left out of both,
        // because a tree result is a place in these lists and candidateIndices turns it back into
        // a clump.
        for (int clump : *candidateClumps)
        {
            if (clump >= 0 && clump < GetClumpCount())
            {
                candidatePositions.push_back(clumpSurfacePositions_[std::size_t(clump)]);
                candidateIndices.push_back(clump);
            }
        }
    }
    else
    {
        candidatePositions = clumpSurfacePositions_;
        for (int clump = 0; clump < GetClumpCount(); ++clump)
        {
            candidateIndices.push_back(clump);
        }
    }
    if (candidatePositions.empty())
    {
        // Having nothing to attach to is a valid outcome, so the new roots are marked as being
        // without a clump and do not keep an older index.
        std::fill(rootClosestClumpIndices_.begin() + firstNewRoot, rootClosestClumpIndices_.end(), -1);
        return;
    }
    UnsetVector<Vector3> candidatePoints;
    if (!GetSearchPoints(MakeSpan(candidatePositions), mesh, candidatePoints))
    {
        return;
    }
    // The new roots' positions, read where they are.
    const Span<const MeshSurfacePosition> newRoots(rootSurfacePositions_.data() + firstNewRoot,
                                                   rootCount - firstNewRoot);
    UnsetVector<Vector3> rootPoints;
    if (!GetSearchPoints(newRoots, mesh, rootPoints))
    {
        return;
    }

    RegionValues regions;
    if (!GetRegionValues(hair, mesh, candidateIndices, candidatePoints, rootPoints, regions))
    {
        return;
    }
    const bool useRegions = regions.InUse();

    const ClumpPointTree tree(candidatePoints);
    int maximumCandidates = 10;
    GetInt(Parameter_MaximumClosestRegionClumpCandidates, maximumCandidates);
    // Without regions the nearest candidate always wins, so one is enough. With regions the count
    // limits how far a root may look: if none of these candidates matches, a matching clump
    // further away is not found.
    const int searchCount = useRegions ? std::max(1, std::min(int(candidatePositions.size()), maximumCandidates)) : 1;
    float threshold = 0.05f;
    GetFloat(Parameter_RegionDifferenceThreshold, threshold);
    // The threshold is meant for a single value, while Match measures a vector holding it three
    // times, which is sqrt(3) longer. At 0.05 the limit is about 0.0866: values 0.30 and 0.34 lie
    // 0.0693 apart and match, 0.30 and 0.36 lie 0.1039 apart and do not.
    const float regionDistance = threshold * std::sqrt(3.0f);

    if (!useRegions)
    {
        // The nearest candidate of every new root, found into its entry, then the candidate's clump (the same when
        // every clump is a candidate); when a range threw (reported), none of the new roots has a clump.
        int* nearest = rootClosestClumpIndices_.data() + firstNewRoot;
        if (!tree.FindNearestOfEach(MakeSpan(rootPoints), nearest))
        {
            std::fill(rootClosestClumpIndices_.begin() + firstNewRoot, rootClosestClumpIndices_.end(), -1);
            return;
        }
        if (candidateClumps == nullptr)
        {
            return;
        }
        static_cast<void>(ParallelFor(0, int(rootPoints.size()),
                                      [&](int first, int last)
                                      {
                                          for (int r = first; r < last; ++r)
                                          {
                                              // The search wrote places in the candidate list;
                                              // each is replaced by its clump in the same entry.
                                              // With candidates 4 and 9, a found 1 becomes clump
                                              // 9, and -1 stays -1.
                                              const int found = nearest[r];
                                              nearest[r] = found >= 0 ? candidateIndices[std::size_t(found)] : -1;
                                          }
                                      }));
        return;
    }
    // Each root writes only its own entry; when a range threw (reported), none of the new roots has a clump.
    std::atomic<int> unmatched{0};
    const bool assigned = ParallelFor(0, int(rootPoints.size()),
                                      [&](int first, int last)
                                      {
                                          std::vector<int> nearest;
                                          nearest.reserve(std::size_t(searchCount));
                                          // Counted apart for each range and added once at its
                                          // end, so that the threads do not contend for the shared
                                          // counter at every root.
                                          int rangeUnmatched = 0;
                                          for (int r = first; r < last; ++r)
                                          {
                                              tree.FindNearest(rootPoints[std::size_t(r)], searchCount, nearest);
                                              int found = nearest.empty() ? -1 : nearest.front();
                                              if (useRegions && !nearest.empty())
                                              {
                                                  // With regions in use, being nearest is not enough:
                                                  // the candidates are tried from the nearest
                                                  // outwards, and a root that matches none is left
                                                  // without a clump and does not fall back to the
                                                  // nearest.
                                                  found = -1;
                                                  for (int candidate : nearest)
                                                  {
                                                      if (regions.Match(candidate, r, regionDistance))
                                                      {
                                                          found = candidate;
                                                          break;
                                                      }
                                                  }
                                                  rangeUnmatched += found < 0 ? 1 : 0;
                                              }
                                              rootClosestClumpIndices_[std::size_t(firstNewRoot + r)] =
                                                  found >= 0 ? candidateIndices[std::size_t(found)] : -1;
                                          }
                                          unmatched += rangeUnmatched;
                                      });
    if (!assigned)
    {
        // Some ranges may have finished, but a mix of new and old entries could not be told apart,
        // so all the new roots are reset.
        std::fill(rootClosestClumpIndices_.begin() + firstNewRoot, rootClosestClumpIndices_.end(), -1);
        return;
    }
    // The loop has ended, so the total is complete. A root without a match is a warning and not a
    // failure, as its entry is already -1.
    if (unmatched > 0)
    {
        ZANTIV_LOG_WARNING("Could not find result[0] matching sub-clump for {} clumps", unmatched.load());
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
