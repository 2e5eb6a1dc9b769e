// The guide-dependency pass of HairFromGuidesGenerator: for every root of the roots hair, the guides it follows and
// their weights, by closest guides, a triangle of guides or guide circles, with partings; roots without a usable
// guide are dropped.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/MeshFromPointCloud.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Generators/GuideCircleGrid.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

const Vector3 Origin(0.0f, 0.0f, 0.0f);
const Vector3 FarAway(9999999.0f, 9999999.0f, 9999999.0f);

// The mesh read once: triangle corners and vertex positions.
struct MeshArrays
{
    explicit MeshArrays(const IPolygonMeshSA& mesh)
        : triangleCount(std::max(mesh.GetTriangleCount(), 0))
        , vertexCount(std::max(mesh.GetVertexCount(), 0))
        , triangles(std::size_t(triangleCount) * 3u, 0)
        , vertices(std::size_t(vertexCount), Origin)
    {
        if (triangleCount > 0)
        {
            mesh.GetTriangleVertexIndices(0, triangleCount, triangles.data());
        }
        if (vertexCount > 0)
        {
            mesh.GetVertices(0, vertexCount, vertices.data());
        }
    }

    const Vector3& Corner(int triangle, int k) const
    {
        const int index = triangles[std::size_t(3 * triangle + k)];
        return index >= 0 && index < vertexCount ? vertices[std::size_t(index)] : Origin;
    }

    int triangleCount;
    int vertexCount;
    std::vector<int> triangles;
    std::vector<Vector3> vertices;
};

// b[0] * c0 + b[1] * c1 + b[2] * c2, component by component in the order the vector expression sums it, without the
// vectors in between.
inline Vector3 BarycentricPoint(const Vector3& b, const Vector3& c0, const Vector3& c1, const Vector3& c2)
{
    return Vector3(b[0] * c0[0] + b[1] * c1[0] + b[2] * c2[0], b[0] * c0[1] + b[1] * c1[1] + b[2] * c2[1],
                   b[0] * c0[2] + b[1] * c1[2] + b[2] * c2[2]);
}

// The point on the mesh of a surface position: (0, 0, 0) for a triangle outside the mesh; with farMarker, the far
// point for a negative third weight.
Vector3 PositionOnMesh(const MeshArrays& mesh, const MeshSurfacePosition& position, bool farMarker)
{
    const int face = position.faceIndex;
    if (face < 0 || face >= mesh.triangleCount)
    {
        return Origin;
    }
    const Vector3& b = position.barycentricCoordinate;
    if (farMarker && b[2] < 0.0f)
    {
        return FarAway;
    }
    const Vector3& c0 = mesh.Corner(face, 0);
    const Vector3& c1 = mesh.Corner(face, 1);
    const Vector3& c2 = mesh.Corner(face, 2);
    return BarycentricPoint(b, c0, c1, c2);
}

// The face of the last root placed and its corners; none at first.
struct LastFace
{
    int face = -1;
    const Vector3* corners[3] = {nullptr, nullptr, nullptr};
};

// Texture coordinates (u, v, 0) of surface positions in a valid mesh channel; (0, 0, 0) off the mesh, the far
// point for a negative third weight when asked.
template <typename Positions>
void TextureCoordinatesAt(const IPolygonMeshSA& mesh, int channel, const Positions& positions, bool farMarker,
                          std::vector<Vector3>& out)
{
    out.assign(positions.size(), Origin);
    const int triangleCount = mesh.GetTriangleCount();
    const int coordinateCount = mesh.GetTextureCoordinateCount(channel);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        const MeshSurfacePosition& position = positions[i];
        if (position.faceIndex < 0 || position.faceIndex >= triangleCount)
        {
            continue;
        }
        const Vector3& b = position.barycentricCoordinate;
        if (farMarker && b[2] < 0.0f)
        {
            out[i] = FarAway;
            continue;
        }
        int indices[3] = {0, 0, 0};
        mesh.GetTriangleTextureCoordinateIndices(indices, channel, position.faceIndex);
        Vector3 sum = Origin;
        for (int k = 0; k < 3; ++k)
        {
            Vector3 coordinate = Origin;
            if (indices[k] >= 0 && indices[k] < coordinateCount)
            {
                mesh.GetTextureCoordinates(channel, indices[k], 1, &coordinate);
            }
            sum += b[k] * coordinate;
        }
        out[i] = Vector3(sum[0], sum[1], 0.0f);
    }
}

const char* const NoUvWarning = "Cannot interpolate in UV space because mesh does not contain texture coordinates. "
                                "Turn \"Use UV Coords\" option off to fix.";

// Orders three (guide, weight) pairs by weight, largest first; equal weights keep their order.
void SortByWeight(int (&guides)[3], float (&weights)[3])
{
    for (int i = 1; i < 3; ++i)
    {
        const int guide = guides[i];
        const float weight = weights[i];
        int j = i;
        while (j > 0 && weights[j - 1] < weight)
        {
            guides[j] = guides[j - 1];
            weights[j] = weights[j - 1];
            --j;
        }
        guides[j] = guide;
        weights[j] = weight;
    }
}

// Orders circle entries by weight, largest first, equal weights by guide index: the order std::sort gives with that
// comparison, guides being distinct. A root has a handful of entries, sorted in place by insertion.
void SortByWeightThenGuide(GuideDependency2* first, GuideDependency2* last)
{
    const auto before = [](const GuideDependency2& a, const GuideDependency2& b)
    { return a.weight > b.weight || (a.weight == b.weight && a.guideIndex < b.guideIndex); };
    if (last - first > 16)
    {
        std::sort(first, last, before);
        return;
    }
    for (GuideDependency2* i = first + (first != last ? 1 : 0); i < last; ++i)
    {
        const GuideDependency2 entry = *i;
        GuideDependency2* j = i;
        for (; j > first && before(entry, *(j - 1)); --j)
        {
            *j = *(j - 1);
        }
        *j = entry;
    }
}

// The circle entries of a range of roots [first, last) that partings left, kept with the range so that ranges join
// in root order: an entry count for each kept root and their entries, guides as the roots hair refers to them.
struct CircleChunk
{
    int first = 0;
    int last = 0;
    std::vector<std::uint32_t> counts;
    // Grown by each root's matches before they are written.
    UnsetVector<GuideDependency2> entries;
};

// What one range of the circle search reuses from root to root.
struct CircleScratch
{
    std::vector<std::pair<std::uint32_t, float>> matches;
};

// Reads the surface positions of count strands; every position is off the mesh when they cannot be read.
UnsetVector<MeshSurfacePosition> ReadSurfacePositions(const IHair& hair, int count)
{
    UnsetVector<MeshSurfacePosition> positions(static_cast<std::size_t>(count), MeshSurfacePosition{-1, Origin});
    if (count > 0 && !hair.GetSurfaceDependencies(0, count, positions.data()))
    {
        std::fill(positions.begin(), positions.end(), MeshSurfacePosition{-1, Origin});
    }
    return positions;
}

// Whether every mesh vertex has a guide of its own standing on it (within a squared distance of 1e-5).
bool GuidesStandOnMeshVertices(const MeshArrays& mesh, const std::vector<Vector3>& guidePositions)
{
    if (int(guidePositions.size()) != mesh.vertexCount)
    {
        return false;
    }
    const PointSearchTree positionTree(guidePositions);
    std::vector<bool> found(guidePositions.size(), false);
    for (int v = 0; v < mesh.vertexCount; ++v)
    {
        float distanceSquared = 0.0f;
        const int nearest = positionTree.FindNearest(mesh.vertices[std::size_t(v)], &distanceSquared);
        if (nearest < 0 || !(distanceSquared <= 1e-5f) || found[std::size_t(nearest)])
        {
            return false;
        }
        found[std::size_t(nearest)] = true;
    }
    return true;
}

// The mesh normal under every guide: the corner normals blended by the guide's weights; zero off the mesh.
std::vector<Vector3> GuideNormals(const IPolygonMeshSA& mesh, const MeshArrays& meshArrays,
                                  const UnsetVector<MeshSurfacePosition>& guideSurface)
{
    mesh.PrepareVertexNormals();
    std::vector<Vector3> normals(guideSurface.size(), Origin);
    for (std::size_t g = 0; g < guideSurface.size(); ++g)
    {
        const MeshSurfacePosition& position = guideSurface[g];
        if (position.faceIndex < 0 || position.faceIndex >= meshArrays.triangleCount)
        {
            continue;
        }
        Vector3 cornerNormals[3];
        mesh.GetTriangleVertexNormals(position.faceIndex, 0, 3, cornerNormals);
        Vector3 sum = Origin;
        for (int k = 0; k < 3; ++k)
        {
            sum += position.barycentricCoordinate[k] * cornerNormals[k].Normalized();
        }
        normals[g] = sum;
    }
    return normals;
}

// Whether the segment from the root along d crosses the parting's plane within its threshold of the parting line.
bool IsCutByParting(const HairFromGuidesGenerator::Parting& parting, const Vector3& rootPosition, const Vector3& d)
{
    const double u = double(parting.normal.dot(d));
    const float m = -parting.normal.dot(rootPosition - parting.pointA);
    if (std::abs(u) < 1e-8)
    {
        return m == 0.0f;
    }
    const float t = float(double(m) / u);
    if (t >= 0.0f && t <= 1.0f)
    {
        const Vector3 crossing = rootPosition + t * d;
        return parting.threshold >
               HairFromGuidesGenerator::GetPointSegmentDistance(crossing, parting.pointA, parting.pointB);
    }
    return false;
}

// Whether two parting-map colours differ by more than 0.4 in a component.
bool ArePartingColoursApart(const Vector3& a, const Vector3& b)
{
    return std::abs(a[0] - b[0]) > 0.4f || std::abs(a[1] - b[1]) > 0.4f || std::abs(a[2] - b[2]) > 0.4f;
}

// The automatic partings' distance test of two guide tips: whether the length of their difference, its square root
// taken in double precision and rounded to float as Vector3::length takes it, exceeds the threshold. Squared lengths
// clearly below or above the threshold's square are decided without the root.
class AutoPartDistance
{
public:
    explicit AutoPartDistance(float threshold)
        : threshold_(threshold)
    {
        // Within a millionth of the squared threshold the rounded root may land on either side; beyond, the root is
        // at least five ten-millionths of the threshold away, more than a float's rounding moves it.
        const double squared = double(threshold) * double(threshold);
        if (std::isfinite(squared) && threshold > 0.0f && squared > 1e-30)
        {
            below_ = squared * (1.0 - 1e-6);
            above_ = squared * (1.0 + 1e-6);
        }
    }

    bool Exceeded(const Vector3& difference) const
    {
        const double squared = double(difference.lengthSquared());
        if (squared < below_)
        {
            return false;
        }
        if (squared > above_)
        {
            return true;
        }
        return difference.length() > threshold_;
    }

private:
    float threshold_;
    // No squared length is below or above these until the constructor sets them.
    double below_ = -1.0;
    double above_ = std::numeric_limits<double>::infinity();
};

} // namespace

// The working state of one GenerateHairGuideDependencies: the settings and inputs read once, and what each phase
// leaves for the next. A phase that fails has reported why; the pass then empties the roots hair.
struct HairFromGuidesGenerator::DependencyPass
{
    DependencyPass(HairFromGuidesGenerator& owner, IHair& rootsHair, const IHair& guidesHair,
                   const IPolygonMeshSA& distributionMesh, PlacedRoots* placedRoots)
        : generator(owner)
        , roots(rootsHair)
        , guides(guidesHair)
        , mesh(distributionMesh)
        , placed(placedRoots)
        , rootCount(placedRoots != nullptr ? 0 : std::max(rootsHair.GetStrandCount(), 0))
        , guideCount(std::max(guidesHair.GetStrandCount(), 0))
        , circle(owner.UsesCircleGuideArea())
        , barycentric(owner.GetIntValue(Parameter_GuideArea) == GuideArea_Barycentric)
        , testedCount(circle ? 0 : std::min(std::max(owner.GetIntValue(Parameter_InterpolationGuideCount), 1), 3))
        , textureSpace(owner.GetBoolValue(Parameter_InterpolateGuidesInUvSpace))
        , useProximity(owner.GetBoolValue(Parameter_UseGuideProximity))
        , useFlags(useProximity || circle)
        , proximityDistance(owner.GetFloatValue(Parameter_GuideProximityDistance))
        , proximitySquared(proximityDistance * proximityDistance)
        , triangulationType(owner.GetIntValue(Parameter_GuideAreaBarycentricTriangulationType))
        , circleRadius(owner.GetFloatValue(Parameter_GuideAreaCircleRadius))
        , circleThroughNearest(owner.GetBoolValue(Parameter_GuideAreaCircleThroughNearest))
        , manualPartings(!owner.partings_.empty())
        , autoPart(owner.autoPart_)
        , autoPartAngleThreshold(owner.autoPartAngleThreshold_)
        , autoPartDistance(owner.autoPartDistanceThreshold_)
        , meshArrays(distributionMesh)
    {
    }

    // Whether PrepareGuides may run on this thread while the roots are placed on others: the guides are searched on
    // the mesh, no map is sampled (a host samples maps on its own thread only) and the mesh is not asked for its
    // normals; logging then never depends on the roots.
    bool PreparesGuidesBesidePlacement() const;
    // The phases that read the guides and the mesh but no root, up to the guides' circles (filed in their grid when
    // the guides are searched on the mesh); false when a phase fails.
    bool PrepareGuides();
    // The phases after PrepareGuides, up to the final guides of every kept root; false when a phase fails.
    bool FindGuidesOfRoots();

    // The guides' surface positions and their points on the mesh (far away when they hang on another strand).
    bool PlaceGuidesOnMesh();
    // The roots' surface positions (taken from the placed roots), and room for their points on the mesh, which the
    // candidate search writes (PlaceRoot).
    void TakeRoots();
    // The space guides are searched in (the mesh, or texture coordinates when asked) and the search tree over the
    // guides in it, and the guides' texture coordinates for the parting map. False when texture space is asked for
    // on a mesh without the channel.
    bool ChooseSearchSpace();
    // The roots' texture coordinates when guides are searched in texture space.
    void PlaceRootsInSearchSpace();
    // The guides filed by their circles, over the mesh's box on the mesh and over the roots' box in texture space.
    void BuildCircleGrid();
    // The first and last points of the guides and their directions, for guide proximity and automatic partings;
    // false when a block of guides threw (reported).
    bool ReadGuideEnds();
    // A triangulation of the guides for barycentric weights, unless they stand on the mesh's vertices or it
    // cannot be made.
    void TriangulateGuides();
    // For barycentric weights over the distribution mesh: the nearest guide of every mesh vertex.
    bool FindNearestGuidesOfVertices();
    // The circle radius of every guide: fixed, or through the nearest other guide; none for far-away guides.
    bool ComputeCircleRadii();
    // The candidate guides and weights of every root, and which roots are too far from their guides; with circles,
    // also the partings of each kept root's candidates.
    bool FindCandidates();
    // The circle entries of all chunks as one table of the kept roots in root order, with the kept roots' indices
    // and surface positions.
    bool JoinCircleCandidates();
    // The indices of the roots that stay.
    void ListKeptRoots();
    // The indices and surface positions of a chunk's kept roots, from the kept root index on.
    void ListKeptRootsOf(const CircleChunk& chunk, std::size_t index);
    // What partings compare: guide ids, the partings channel and the parting-map colours of the guides.
    void ReadPartingValues();
    // Closest or triangle guides: drops the candidates a parting separates from the root and writes every kept
    // root's final guides.
    bool ApplyPartings();
    // Writes the kept roots and their dependencies to the roots hair.
    bool Store();
    // The kept roots of placed roots (ids and surface positions) as the roots hair's strands.
    void StorePlacedRoots();

    // Candidate search of one root. The circle search writes the root's entries, by weight, after the first used
    // ones of the chunk's (making room as needed), and gives their count.
    std::size_t AddCircleCandidates(int root, UnsetVector<GuideDependency2>& entries, std::size_t used,
                                    std::vector<std::pair<std::uint32_t, float>>& matches);
    // The circle entries of a range of roots, partings applied.
    void FindCircleEntries(CircleChunk& chunk, CircleScratch& scratch);
    void FindFixedCandidates(int root);
    // The three closest guides weighted by inverse distance; returns the squared distance of the nearest.
    float FindClosestGuides(const Vector3& query, int (&candidates)[3], float (&weights)[3]) const;
    // The guides of the root's triangle (of the guide triangulation or of the mesh) with barycentric weights;
    // returns the nearest squared distance of their first points when guide proximity is used, else 0.
    float FindTriangleGuides(int root, const Vector3& query, int (&candidates)[3], float (&weights)[3]) const;

    // Parting of one kept root.
    void CollectCandidates(int root, std::vector<int>& candidates) const;
    void DiscardPartedCandidates(int root, const std::vector<int>& candidates,
                                 std::vector<std::uint8_t>& discarded) const;
    // Whether a parting separates the candidate guide from the root: a parting line between them, or (for a
    // candidate after the first) automatic partings, the parting map or the partings channel against the first.
    bool IsParted(const Vector3& rootPosition, int first, int guide, bool afterFirst) const;
    // Whether a manual parting separates the guide from the root.
    bool IsCutByPartings(const Vector3& rootPosition, int guide) const;
    // Whether automatic partings, the parting map or the partings channel part a guide from the first.
    bool IsPartedFromFirst(int first, int guide) const;
    // Moves the circle entries that partings keep to the front of entries (with none left, the first), guides as
    // references; gives their count.
    std::uint32_t PartCircleEntries(int root, GuideDependency2* entries, std::size_t count) const;
    void WriteFixedRecord(int root, int keptIndex, int survivor, const std::vector<int>& candidates,
                          const std::vector<std::uint8_t>& discarded);

    // A root's point in the space guides are searched in.
    const Vector3& SearchPoint(int root) const
    {
        return rootsInTextureSpace ? rootTextureCoordinates[std::size_t(root)] : rootPositions[std::size_t(root)];
    }
    // Writes the root's point on the mesh, as PositionOnMesh gives it, through the corners of the last root's face
    // while the roots stand on the same face (placed roots come face by face).
    void PlaceRoot(int root, LastFace& last)
    {
        const MeshSurfacePosition& position = rootSurface[std::size_t(root)];
        const int face = position.faceIndex;
        if (face < 0 || face >= meshArrays.triangleCount)
        {
            rootPositions[std::size_t(root)] = Origin;
            return;
        }
        if (face != last.face)
        {
            last.face = face;
            for (int k = 0; k < 3; ++k)
            {
                last.corners[k] = &meshArrays.Corner(face, k);
            }
        }
        rootPositions[std::size_t(root)] =
            BarycentricPoint(position.barycentricCoordinate, *last.corners[0], *last.corners[1], *last.corners[2]);
    }
    int RootOfKept(int keptIndex) const { return someRemoved ? kept[std::size_t(keptIndex)] : keptIndex; }
    // How the roots hair refers to a guide: its id when the guides use ids, else its index.
    int Reference(int guide) const { return guidesUseIds ? int(guideIds[std::size_t(guide)]) : guide; }

    HairFromGuidesGenerator& generator;
    IHair& roots;
    const IHair& guides;
    const IPolygonMeshSA& mesh;
    // The roots when they are not in the roots hair yet; their positions move to rootSurface.
    PlacedRoots* const placed;
    // Known once the roots are taken (PlaceRootsOnMesh) when they are placed.
    int rootCount;
    const int guideCount;
    const bool circle;
    const bool barycentric;
    const int testedCount;
    const bool textureSpace;
    const bool useProximity;
    const bool useFlags;
    const float proximityDistance;
    const float proximitySquared;
    const std::int32_t triangulationType;
    const float circleRadius;
    const bool circleThroughNearest;
    const bool manualPartings;
    const bool autoPart;
    const float autoPartAngleThreshold;
    const AutoPartDistance autoPartDistance;
    const MeshArrays meshArrays;

    UnsetVector<MeshSurfacePosition> guideSurface;
    UnsetVector<MeshSurfacePosition> rootSurface;
    std::vector<Vector3> guidePositions;
    // Each root's point, written where its candidates are searched for.
    UnsetVector<Vector3> rootPositions;

    bool useMap = false;
    std::vector<Vector3> guideTextureCoordinates;
    std::vector<Vector3> rootTextureCoordinates;
    const std::vector<Vector3>* guideSearch = &guidePositions;
    // Whether roots are searched by their texture coordinates, else by their points.
    bool rootsInTextureSpace = false;
    std::unique_ptr<PointSearchTree> tree;
    // The guides filed by their circles, for the circle candidates of the roots.
    std::unique_ptr<GuideCircleGrid> circleGrid;

    std::vector<Vector3> guideFirstPoints;
    std::vector<Vector3> guideLastPoints;
    std::vector<Vector3> guideDirections;

    std::shared_ptr<MeshFromPointCloud> triangulation;
    std::vector<std::int64_t> vertexGuides;
    std::vector<float> radii;
    float maximumRadius = 0.0f;

    std::vector<std::uint8_t> removed;
    std::vector<int> fixedGuides;
    std::vector<float> fixedWeights;
    std::vector<CircleChunk> circleChunks;
    UnsetVector<std::uint32_t> circleOffsets;
    UnsetVector<GuideDependency2> circleEntries;

    UnsetVector<int> kept;
    // The kept roots' ids, gathered from the placed roots.
    UnsetVector<unsigned> keptIds;
    bool someRemoved = false;
    int keptCount = 0;

    bool guidesUseIds = false;
    std::vector<unsigned> guideIds;
    bool useChannel = false;
    std::vector<float> channelValues;
    std::vector<Vector3> mapColours;

    std::vector<GuideDependency> dependencies;
    UnsetVector<MeshSurfacePosition> keptSurface;
};

bool HairFromGuidesGenerator::DependencyPass::PlaceGuidesOnMesh()
{
    guideSurface = ReadSurfacePositions(guides, guideCount);
    guidePositions.resize(std::size_t(guideCount));
    return ParallelFor(0, guideCount,
                       [&](int first, int last)
                       {
                           for (int g = first; g < last; ++g)
                           {
                               guidePositions[std::size_t(g)] =
                                   PositionOnMesh(meshArrays, guideSurface[std::size_t(g)], true);
                           }
                       });
}

void HairFromGuidesGenerator::DependencyPass::TakeRoots()
{
    if (placed != nullptr)
    {
        rootCount = int(placed->positions.size());
        rootSurface.swap(placed->positions);
    }
    else
    {
        rootSurface = ReadSurfacePositions(roots, rootCount);
    }
    rootPositions.resize(std::size_t(rootCount));
}

bool HairFromGuidesGenerator::DependencyPass::ChooseSearchSpace()
{
    useMap = generator.partingGroupsMap_.sampler.HasMap();
    if (textureSpace || useMap)
    {
        const int channel = generator.partingGroupsMap_.textureChannel;
        if (mesh.IsTextureCoordinateChannelValid(channel))
        {
            TextureCoordinatesAt(mesh, channel, guideSurface, true, guideTextureCoordinates);
            if (textureSpace)
            {
                guideSearch = &guideTextureCoordinates;
                rootsInTextureSpace = true;
            }
        }
        else if (textureSpace)
        {
            ZANTIV_LOG_WARNING("{}", NoUvWarning);
            return false;
        }
        else
        {
            ZANTIV_LOG_WARNING("Cannot use parting map because mesh does not contain texture coordinates. Parting map "
                               "will be ignored.");
            useMap = false;
        }
    }
    tree = std::make_unique<PointSearchTree>(*guideSearch);
    return true;
}

void HairFromGuidesGenerator::DependencyPass::PlaceRootsInSearchSpace()
{
    if (rootsInTextureSpace)
    {
        TextureCoordinatesAt(mesh, generator.partingGroupsMap_.textureChannel, rootSurface, false,
                             rootTextureCoordinates);
    }
}

void HairFromGuidesGenerator::DependencyPass::BuildCircleGrid()
{
    if (!circle || !(maximumRadius > 0.0f) || !std::isfinite(maximumRadius))
    {
        return;
    }
    if (rootsInTextureSpace)
    {
        circleGrid = std::make_unique<GuideCircleGrid>(*guideSearch, radii, rootTextureCoordinates);
        return;
    }
    // Roots stand on the mesh's triangles: the box of its vertices holds them (a query outside the box is answered
    // from the border cells all the same).
    Vector3 low = meshArrays.vertices.empty() ? Origin : meshArrays.vertices.front();
    Vector3 high = low;
    for (const Vector3& vertex : meshArrays.vertices)
    {
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], vertex[k]);
            high[k] = std::max(high[k], vertex[k]);
        }
    }
    circleGrid = std::make_unique<GuideCircleGrid>(*guideSearch, radii, low, high);
}

bool HairFromGuidesGenerator::DependencyPass::ReadGuideEnds()
{
    if (!generator.autoPart_ && !useProximity)
    {
        return true;
    }
    guideFirstPoints.resize(std::size_t(guideCount));
    guideLastPoints.resize(std::size_t(guideCount));
    guideDirections.resize(generator.autoPart_ ? std::size_t(guideCount) : 0u);
    std::vector<int> pointCounts(static_cast<std::size_t>(guideCount), 0);
    if (!guides.GetStrandPointCounts(0, guideCount, pointCounts.data()))
    {
        std::fill(pointCounts.begin(), pointCounts.end(), 0);
    }
    // Blocks of guides on several threads, each guide's ends read on their own.
    return ParallelFor(
        0, guideCount,
        [&](int first, int last)
        {
            for (int g = first; g < last; ++g)
            {
                const int n = pointCounts[std::size_t(g)];
                Vector3& firstPoint = guideFirstPoints[std::size_t(g)];
                Vector3& lastPoint = guideLastPoints[std::size_t(g)];
                if (n <= 0 || !guides.GetStrandPoints(g, 0, 1, &firstPoint, CoordinateSpace_Object) ||
                    !guides.GetStrandPoints(g, n - 1, 1, &lastPoint, CoordinateSpace_Object))
                {
                    firstPoint = guidePositions[std::size_t(g)];
                    lastPoint = firstPoint;
                }
                if (!guideDirections.empty())
                {
                    guideDirections[std::size_t(g)] = (lastPoint - firstPoint).Normalized();
                }
            }
        },
        64);
}

void HairFromGuidesGenerator::DependencyPass::TriangulateGuides()
{
    const std::int32_t type = triangulationType;
    if (!barycentric || type == Triangulation_DistributionMesh || GuidesStandOnMeshVertices(meshArrays, guidePositions))
    {
        return;
    }
    int mode = 0;
    if (type == Triangulation_NearestNeighbour)
    {
        mode = 0;
    }
    else if (type == Triangulation_Manual)
    {
        mode = 1;
    }
    else
    {
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
    const std::vector<Vector3> normals = GuideNormals(mesh, meshArrays, guideSurface);
    try
    {
        triangulation = MeshFromPointCloud::TryCreate(*guideSearch, normals, mode);
    }
    catch (const std::exception& exception)
    {
        ZANTIV_LOG_WARNING("The guides could not be triangulated ({}); the distribution mesh is used instead.",
                           exception.what());
        triangulation.reset();
    }
}

bool HairFromGuidesGenerator::DependencyPass::FindNearestGuidesOfVertices()
{
    if (!barycentric || triangulation != nullptr)
    {
        return true;
    }
    vertexGuides.assign(std::size_t(meshArrays.vertexCount), -1);
    if (!textureSpace)
    {
        return ParallelFor(0, meshArrays.vertexCount,
                           [&](int first, int last)
                           {
                               for (int v = first; v < last; ++v)
                               {
                                   const int nearest = tree->FindNearest(meshArrays.vertices[std::size_t(v)]);
                                   vertexGuides[std::size_t(v)] = std::int64_t(std::max(nearest, 0));
                               }
                           });
    }
    const int channel = generator.textureChannel_;
    if (!mesh.IsTextureCoordinateChannelValid(channel))
    {
        ZANTIV_LOG_WARNING("{}", NoUvWarning);
        return false;
    }
    const int coordinateCount = mesh.GetTextureCoordinateCount(channel);
    for (int t = 0; t < meshArrays.triangleCount; ++t)
    {
        int textureIndices[3] = {0, 0, 0};
        bool read = false;
        for (int k = 0; k < 3; ++k)
        {
            const int vertex = meshArrays.triangles[std::size_t(3 * t + k)];
            if (vertex < 0 || vertex >= meshArrays.vertexCount || vertexGuides[std::size_t(vertex)] != -1)
            {
                continue;
            }
            if (!read)
            {
                mesh.GetTriangleTextureCoordinateIndices(textureIndices, channel, t);
                read = true;
            }
            Vector3 coordinate = Origin;
            if (textureIndices[k] >= 0 && textureIndices[k] < coordinateCount)
            {
                mesh.GetTextureCoordinates(channel, textureIndices[k], 1, &coordinate);
            }
            const int nearest = tree->FindNearest(Vector3(coordinate[0], coordinate[1], 0.0f));
            vertexGuides[std::size_t(vertex)] = std::int64_t(std::max(nearest, 0));
        }
    }
    return true;
}

bool HairFromGuidesGenerator::DependencyPass::ComputeCircleRadii()
{
    if (!circle)
    {
        return true;
    }
    radii.assign(std::size_t(guideCount), circleRadius);
    if (circleThroughNearest)
    {
        const bool measured = ParallelFor(0, guideCount,
                                          [&](int first, int last)
                                          {
                                              for (int g = first; g < last; ++g)
                                              {
                                                  int nearest[2] = {0, 0};
                                                  float distances[2] = {0.0f, 0.0f};
                                                  const int found = tree->FindNearest((*guideSearch)[std::size_t(g)], 2,
                                                                                      nearest, distances);
                                                  float distanceSquared = 0.0f;
                                                  if (found == 2)
                                                  {
                                                      distanceSquared = nearest[0] == g ? distances[1] : distances[0];
                                                  }
                                                  else if (found == 1 && nearest[0] != g)
                                                  {
                                                      distanceSquared = distances[0];
                                                  }
                                                  radii[std::size_t(g)] = float(std::sqrt(double(distanceSquared)));
                                              }
                                          });
        if (!measured)
        {
            return false;
        }
    }
    for (int g = 0; g < guideCount; ++g)
    {
        if ((*guideSearch)[std::size_t(g)] == FarAway || !(radii[std::size_t(g)] > 0.0f))
        {
            radii[std::size_t(g)] = 0.0f;
        }
        maximumRadius = std::max(maximumRadius, radii[std::size_t(g)]);
    }
    return true;
}

bool HairFromGuidesGenerator::DependencyPass::FindCandidates()
{
    removed.assign(useFlags ? std::size_t(rootCount) : 0u, 0);
    fixedGuides.assign(circle ? 0u : std::size_t(rootCount) * 3u, 0);
    fixedWeights.assign(circle ? 0u : std::size_t(rootCount) * 3u, 0.0f);
    std::mutex circleMutex;
    return ParallelFor(
        0, rootCount,
        [&](int first, int last)
        {
            if (!circle)
            {
                LastFace face;
                for (int r = first; r < last; ++r)
                {
                    PlaceRoot(r, face);
                    FindFixedCandidates(r);
                }
                return;
            }
            CircleChunk chunk;
            chunk.first = first;
            chunk.last = last;
            CircleScratch scratch;
            FindCircleEntries(chunk, scratch);
            std::lock_guard<std::mutex> guard(circleMutex);
            circleChunks.push_back(std::move(chunk));
        },
        SetUpTaskGrain(rootCount)); // each task makes its own chunk and scratch
}

void HairFromGuidesGenerator::DependencyPass::FindCircleEntries(CircleChunk& chunk, CircleScratch& scratch)
{
    // The entries are written at the end of those in use, in room made ahead of them: no resize per root.
    chunk.counts.reserve(std::size_t(chunk.last - chunk.first));
    chunk.entries.resize(std::size_t(chunk.last - chunk.first) * 4u);
    std::size_t used = 0;
    LastFace face;
    for (int r = chunk.first; r < chunk.last; ++r)
    {
        PlaceRoot(r, face);
        const std::size_t count = AddCircleCandidates(r, chunk.entries, used, scratch.matches);
        if (removed[std::size_t(r)] != 0)
        {
            continue;
        }
        const std::uint32_t kept = PartCircleEntries(r, chunk.entries.data() + used, count);
        used += kept;
        chunk.counts.push_back(kept);
    }
    chunk.entries.resize(used);
}

std::size_t
HairFromGuidesGenerator::DependencyPass::AddCircleCandidates(int root, UnsetVector<GuideDependency2>& entries,
                                                             std::size_t used,
                                                             std::vector<std::pair<std::uint32_t, float>>& matches)
{
    const Vector3& query = SearchPoint(root);
    float nearest = -1.0f;
    // The grid writes its matches at the front of matches, kept as long as its fullest cell.
    int found = maximumRadius > 0.0f ? -1 : 0;
    if (found < 0 && circleGrid != nullptr)
    {
        if (matches.size() < circleGrid->GetLargestCellCount())
        {
            matches.resize(circleGrid->GetLargestCellCount());
        }
        found = circleGrid->FindWithinRadius(query, matches.data());
    }
    if (found < 0)
    {
        tree->FindWithinRadius(query, maximumRadius * maximumRadius, matches);
        found = int(matches.size());
    }
    // Written through a pointer into room for every match, so that no store to the vector's end is waited for from
    // one match to the next.
    if (entries.size() < used + std::size_t(found))
    {
        entries.resize(std::max(2u * entries.size(), used + std::size_t(found)));
    }
    GuideDependency2* const first = entries.data() + used;
    std::size_t count = 0;
    for (int m = 0; m < found; ++m)
    {
        const std::pair<std::uint32_t, float>& match = matches[std::size_t(m)];
        const float radius = radii[match.first];
        const float distanceSquared = match.second;
        if (radius * radius > distanceSquared)
        {
            // The float root: the double one rounded back, which the weights were first made with.
            const float weight = radius - std::sqrt(distanceSquared);
            first[count++] = GuideDependency2{int(match.first), weight};
            nearest = nearest < 0.0f ? distanceSquared : std::min(nearest, distanceSquared);
        }
    }
    SortByWeightThenGuide(first, first + count);
    float sum = 0.0f;
    for (std::size_t k = 0; k < count; ++k)
    {
        sum += first[k].weight;
    }
    if (sum > 0.0f)
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            first[k].weight /= sum;
        }
    }
    removed[std::size_t(root)] = nearest > proximitySquared || count == 0 ? 1 : 0;
    return count;
}

void HairFromGuidesGenerator::DependencyPass::FindFixedCandidates(int root)
{
    const Vector3& query = SearchPoint(root);
    int candidates[3] = {0, 0, 0};
    float weights[3] = {0.0f, 0.0f, 0.0f};
    const float nearest = barycentric ? FindTriangleGuides(root, query, candidates, weights)
                                      : FindClosestGuides(query, candidates, weights);
    for (int k = 0; k < 3; ++k)
    {
        fixedGuides[std::size_t(3 * root + k)] = candidates[k];
        fixedWeights[std::size_t(3 * root + k)] = weights[k];
    }
    if (useFlags)
    {
        removed[std::size_t(root)] = nearest > proximitySquared ? 1 : 0;
    }
}

float HairFromGuidesGenerator::DependencyPass::FindClosestGuides(const Vector3& query, int (&candidates)[3],
                                                                 float (&weights)[3]) const
{
    int indices[3] = {0, 0, 0};
    float distances[3] = {0.0f, 0.0f, 0.0f};
    const int found = tree->FindNearest(query, 3, indices, distances);
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        if (k < found)
        {
            candidates[k] = int(indices[k]);
            weights[k] = 1.0f / std::max(1e-10f, float(std::sqrt(double(distances[k]))));
            sum += weights[k];
        }
        else
        {
            candidates[k] = int(indices[0]);
            weights[k] = 0.0f;
        }
    }
    for (float& weight : weights)
    {
        weight /= sum;
    }
    return found > 0 ? distances[0] : 0.0f;
}

float HairFromGuidesGenerator::DependencyPass::FindTriangleGuides(int root, const Vector3& query, int (&candidates)[3],
                                                                  float (&weights)[3]) const
{
    Vector3 proximityPoint = Origin;
    if (triangulation != nullptr)
    {
        const TriangleWeights corner = triangulation->GetClosestTriangleWeights(query);
        for (int k = 0; k < 3; ++k)
        {
            const int index = corner.pointIndices[std::size_t(k)];
            candidates[k] = index >= 0 && index < guideCount ? index : 0;
            weights[k] = corner.weights[std::size_t(k)];
            proximityPoint += weights[k] * guidePositions[std::size_t(candidates[k])];
        }
    }
    else
    {
        const MeshSurfacePosition& position = rootSurface[std::size_t(root)];
        if (position.faceIndex >= 0 && position.faceIndex < meshArrays.triangleCount)
        {
            for (int k = 0; k < 3; ++k)
            {
                const int vertex = meshArrays.triangles[std::size_t(3 * position.faceIndex + k)];
                const std::int64_t guide =
                    vertex >= 0 && vertex < meshArrays.vertexCount ? vertexGuides[std::size_t(vertex)] : -1;
                candidates[k] = guide >= 0 ? int(guide) : 0;
                weights[k] = guide >= 0 ? position.barycentricCoordinate[k] : 0.0f;
                proximityPoint += position.barycentricCoordinate[k] * meshArrays.Corner(position.faceIndex, k);
            }
        }
    }
    SortByWeight(candidates, weights);
    if (!useProximity)
    {
        return 0.0f;
    }
    float nearest = std::numeric_limits<float>::max();
    for (int k = 0; k < 3; ++k)
    {
        nearest = std::min(nearest, (proximityPoint - guideFirstPoints[std::size_t(candidates[k])]).lengthSquared());
    }
    return nearest;
}

bool HairFromGuidesGenerator::DependencyPass::JoinCircleCandidates()
{
    std::sort(circleChunks.begin(), circleChunks.end(),
              [](const CircleChunk& a, const CircleChunk& b) { return a.first < b.first; });
    // Where each chunk's kept roots and entries go, then the chunks copied there side by side: every offset, entry,
    // kept index and surface position is written once, so the arrays are made without filling them first.
    std::vector<std::size_t> firstKept(circleChunks.size() + 1u, 0u);
    std::vector<std::size_t> firstEntries(circleChunks.size() + 1u, 0u);
    for (std::size_t c = 0; c < circleChunks.size(); ++c)
    {
        firstKept[c + 1u] = firstKept[c] + circleChunks[c].counts.size();
        firstEntries[c + 1u] = firstEntries[c] + circleChunks[c].entries.size();
    }
    keptCount = int(firstKept.back());
    someRemoved = keptCount != rootCount;
    circleOffsets.resize(firstKept.back() + 1u);
    circleEntries.resize(firstEntries.back());
    // Placed roots keep their ids here, and nothing after the join asks which root a kept one was.
    kept.resize(someRemoved && placed == nullptr ? firstKept.back() : 0u);
    keptSurface.resize(someRemoved ? firstKept.back() : 0u);
    keptIds.resize(someRemoved && placed != nullptr ? firstKept.back() : 0u);
    const bool joined =
        ParallelFor(0, int(circleChunks.size()),
                    [&](int firstChunk, int lastChunk)
                    {
                        for (int c = firstChunk; c < lastChunk; ++c)
                        {
                            const CircleChunk& chunk = circleChunks[std::size_t(c)];
                            std::copy(chunk.entries.begin(), chunk.entries.end(),
                                      circleEntries.begin() + std::ptrdiff_t(firstEntries[std::size_t(c)]));
                            std::size_t offset = firstEntries[std::size_t(c)];
                            std::size_t index = firstKept[std::size_t(c)];
                            for (std::uint32_t count : chunk.counts)
                            {
                                circleOffsets[index++] = std::uint32_t(offset);
                                offset += count;
                            }
                            if (someRemoved)
                            {
                                ListKeptRootsOf(chunk, firstKept[std::size_t(c)]);
                            }
                        }
                    });
    circleOffsets.back() = std::uint32_t(circleEntries.size());
    return joined;
}

void HairFromGuidesGenerator::DependencyPass::ListKeptRootsOf(const CircleChunk& chunk, std::size_t index)
{
    for (int r = chunk.first; r < chunk.last; ++r)
    {
        if (removed[std::size_t(r)] == 0)
        {
            keptSurface[index] = rootSurface[std::size_t(r)];
            if (placed != nullptr)
            {
                keptIds[index] = placed->ids[std::size_t(r)];
            }
            else
            {
                kept[index] = r;
            }
            ++index;
        }
    }
}

void HairFromGuidesGenerator::DependencyPass::ListKeptRoots()
{
    someRemoved = useFlags && std::any_of(removed.begin(), removed.end(), [](std::uint8_t flag) { return flag != 0; });
    if (someRemoved)
    {
        for (int r = 0; r < rootCount; ++r)
        {
            if (removed[std::size_t(r)] == 0)
            {
                kept.push_back(r);
            }
        }
    }
    keptCount = someRemoved ? int(kept.size()) : rootCount;
}

void HairFromGuidesGenerator::DependencyPass::ReadPartingValues()
{
    guidesUseIds = guides.HasStrandIds();
    if (guidesUseIds)
    {
        guideIds.resize(std::size_t(guideCount));
        if (!guides.GetStrandIds(0, guideCount, guideIds.data()))
        {
            for (int g = 0; g < guideCount; ++g)
            {
                guideIds[std::size_t(g)] = unsigned(g);
            }
        }
    }

    const Plugins::MeshValueSource& partingsSource = generator.partingsChannel_;
    useChannel = partingsSource.ToSelector().IsValidFor(guides) &&
                 generator.partingsChannelAccessor_.Initialize(guides, &mesh, partingsSource.ToSelector());
    StrandMapSampler& partingMap = generator.partingGroupsMap_.sampler;
    if (useChannel)
    {
        channelValues.resize(std::size_t(guideCount));
        for (int g = 0; g < guideCount; ++g)
        {
            channelValues[std::size_t(g)] = generator.partingsChannelAccessor_.GetValue(g, 0);
        }
    }
    if (useMap)
    {
        // One batch under all guides: the host evaluates the map's texture only on this thread.
        mapColours.resize(std::size_t(guideCount));
        partingMap.SetStrandCoordinates(Span<const Vector3>(guideTextureCoordinates.data(), guideCount));
        for (int g = 0; g < guideCount; ++g)
        {
            mapColours[std::size_t(g)] = partingMap.GetColor(g, guideTextureCoordinates[std::size_t(g)][2]);
        }
        partingMap.Reset();
    }
}

bool HairFromGuidesGenerator::DependencyPass::ApplyPartings()
{
    dependencies.assign(std::size_t(keptCount), GuideDependency{});
    keptSurface.assign(someRemoved ? std::size_t(keptCount) : 0u, MeshSurfacePosition{});
    return ParallelFor(0, keptCount,
                       [&](int first, int last)
                       {
                           std::vector<int> candidates;
                           std::vector<std::uint8_t> discarded;
                           for (int c = first; c < last; ++c)
                           {
                               const int a = RootOfKept(c);
                               CollectCandidates(a, candidates);
                               discarded.assign(candidates.size(), 0);
                               if (candidates.size() > 1)
                               {
                                   DiscardPartedCandidates(a, candidates, discarded);
                               }
                               const auto survivor = std::find(discarded.begin(), discarded.end(), 0);
                               const int survivorIndex =
                                   survivor == discarded.end() ? -1 : int(survivor - discarded.begin());
                               WriteFixedRecord(a, c, survivorIndex, candidates, discarded);
                               if (someRemoved)
                               {
                                   keptSurface[std::size_t(c)] = rootSurface[std::size_t(a)];
                               }
                           }
                       });
}

void HairFromGuidesGenerator::DependencyPass::CollectCandidates(int root, std::vector<int>& candidates) const
{
    candidates.clear();
    for (int k = 0; k < testedCount; ++k)
    {
        candidates.push_back(fixedGuides[std::size_t(3 * root + k)]);
    }
}

void HairFromGuidesGenerator::DependencyPass::DiscardPartedCandidates(int root, const std::vector<int>& candidates,
                                                                      std::vector<std::uint8_t>& discarded) const
{
    const Vector3& rootPosition = rootPositions[std::size_t(root)];
    for (std::size_t k = 0; k < candidates.size(); ++k)
    {
        discarded[k] = IsParted(rootPosition, candidates[0], candidates[k], k > 0) ? 1 : 0;
    }
}

bool HairFromGuidesGenerator::DependencyPass::IsParted(const Vector3& rootPosition, int first, int guide,
                                                       bool afterFirst) const
{
    return (manualPartings && IsCutByPartings(rootPosition, guide)) || (afterFirst && IsPartedFromFirst(first, guide));
}

bool HairFromGuidesGenerator::DependencyPass::IsCutByPartings(const Vector3& rootPosition, int guide) const
{
    const Vector3 d = guidePositions[std::size_t(guide)] - rootPosition;
    for (const Parting& parting : generator.partings_)
    {
        if (IsCutByParting(parting, rootPosition, d))
        {
            return true;
        }
    }
    return false;
}

inline bool HairFromGuidesGenerator::DependencyPass::IsPartedFromFirst(int first, int guide) const
{
    const std::size_t f = std::size_t(first);
    const std::size_t g = std::size_t(guide);
    if (autoPart && (guideDirections[g].dot(guideDirections[f]) < autoPartAngleThreshold ||
                     autoPartDistance.Exceeded(guideLastPoints[f] - guideLastPoints[g])))
    {
        return true;
    }
    return (useMap && ArePartingColoursApart(mapColours[f], mapColours[g])) ||
           (useChannel && int(channelValues[g]) != int(channelValues[f]));
}

std::uint32_t HairFromGuidesGenerator::DependencyPass::PartCircleEntries(int root, GuideDependency2* entries,
                                                                         std::size_t count) const
{
    // Kept entries move to the front of the root's own range in one pass: an entry is read before any is written
    // over it. With none kept, the first stays.
    if (count == 0)
    {
        return 0;
    }
    const GuideDependency2 first = entries[0];
    if (count == 1)
    {
        entries[0] = GuideDependency2{Reference(first.guideIndex), first.weight};
        return 1;
    }
    const Vector3& rootPosition = rootPositions[std::size_t(root)];
    std::uint32_t written = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        const GuideDependency2 entry = entries[k];
        if (!IsParted(rootPosition, first.guideIndex, entry.guideIndex, k > 0))
        {
            entries[written++] = GuideDependency2{Reference(entry.guideIndex), entry.weight};
        }
    }
    if (written == 0)
    {
        entries[written++] = GuideDependency2{Reference(first.guideIndex), first.weight};
    }
    return written;
}

void HairFromGuidesGenerator::DependencyPass::WriteFixedRecord(int root, int keptIndex, int survivor,
                                                               const std::vector<int>& candidates,
                                                               const std::vector<std::uint8_t>& discarded)
{
    // A discarded guide is replaced by the first surviving candidate (the first candidate when none survives);
    // the weights stay.
    const int chosen = survivor < 0 ? 0 : survivor;
    const int n = int(candidates.size());
    GuideDependency record{{0, 0, 0}, {0.0f, 0.0f, 0.0f}};
    for (int k = 0; k < 3; ++k)
    {
        int guide = fixedGuides[std::size_t(3 * root + k)];
        if (k < n && discarded[std::size_t(k)] != 0)
        {
            guide = candidates[std::size_t(chosen)];
        }
        record.guideIndices[k] = Reference(guide);
        record.weights[k] = fixedWeights[std::size_t(3 * root + k)];
    }
    dependencies[std::size_t(keptIndex)] = record;
}

void HairFromGuidesGenerator::DependencyPass::StorePlacedRoots()
{
    roots.SetStrandCount(keptCount);
    if (keptCount == 0)
    {
        return;
    }
    if (!someRemoved)
    {
        roots.SetSurfaceDependencies(0, keptCount, rootSurface.data());
        roots.SetStrandIds(0, keptCount, placed->ids.data());
        return;
    }
    roots.SetSurfaceDependencies(0, keptCount, keptSurface.data());
    if (!roots.HasStrandIds())
    {
        return;
    }
    if (keptIds.size() != std::size_t(keptCount))
    {
        keptIds.resize(std::size_t(keptCount));
        for (int c = 0; c < keptCount; ++c)
        {
            keptIds[std::size_t(c)] = placed->ids[std::size_t(kept[std::size_t(c)])];
        }
    }
    roots.SetStrandIds(0, keptCount, keptIds.data());
}

bool HairFromGuidesGenerator::DependencyPass::Store()
{
    roots.SetHasGuideDependency(true);
    if (placed != nullptr)
    {
        StorePlacedRoots();
    }
    else if (someRemoved)
    {
        std::vector<unsigned> keptIds;
        if (roots.HasStrandIds())
        {
            std::vector<unsigned> ids(static_cast<std::size_t>(rootCount));
            if (rootCount > 0 && roots.GetStrandIds(0, rootCount, ids.data()))
            {
                keptIds.reserve(std::size_t(keptCount));
                for (int a : kept)
                {
                    keptIds.push_back(ids[std::size_t(a)]);
                }
            }
        }
        roots.SetStrandCount(keptCount);
        if (keptCount > 0)
        {
            roots.SetSurfaceDependencies(0, keptCount, keptSurface.data());
            if (int(keptIds.size()) == keptCount)
            {
                roots.SetStrandIds(0, keptCount, keptIds.data());
            }
        }
    }
    if (keptCount == 0)
    {
        return true;
    }
    if (!circle)
    {
        return roots.SetGuideDependencies(0, keptCount, dependencies.data());
    }
    const GuideDependencyEntriesInput input{circleOffsets.data(), int(circleEntries.size()), circleEntries.data()};
    return roots.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, keptCount, &input);
}

bool HairFromGuidesGenerator::DependencyPass::PreparesGuidesBesidePlacement() const
{
    const bool normalsRead = barycentric && triangulationType != Triangulation_DistributionMesh;
    return !textureSpace && !generator.partingGroupsMap_.sampler.HasMap() &&
           !generator.distributionMultiplier_.sampler.HasMap() && !normalsRead;
}

bool HairFromGuidesGenerator::DependencyPass::PrepareGuides()
{
    if (guideCount < generator.GetRequiredGuideCount() || guideCount == 0 || !PlaceGuidesOnMesh() ||
        !ChooseSearchSpace())
    {
        return false;
    }
    if (!ReadGuideEnds())
    {
        return false;
    }
    TriangulateGuides();
    if (!FindNearestGuidesOfVertices() || !ComputeCircleRadii())
    {
        return false;
    }
    if (!rootsInTextureSpace)
    {
        BuildCircleGrid();
    }
    return true;
}

bool HairFromGuidesGenerator::DependencyPass::FindGuidesOfRoots()
{
    TakeRoots();
    if (rootsInTextureSpace)
    {
        PlaceRootsInSearchSpace();
        BuildCircleGrid();
    }
    ReadPartingValues();
    if (!FindCandidates())
    {
        return false;
    }
    if (circle)
    {
        return JoinCircleCandidates();
    }
    ListKeptRoots();
    return ApplyPartings();
}

bool HairFromGuidesGenerator::GenerateHairGuideDependencies()
{
    return GenerateHairGuideDependencies(nullptr, nullptr);
}

bool HairFromGuidesGenerator::GenerateHairGuideDependencies(PlacedRoots* placed, const std::function<bool()>& place)
{
    if (!ZANTIV_CHECK(roots_ != nullptr) || !ZANTIV_CHECK(guides_ != nullptr) ||
        !ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return false;
    }
    DependencyPass pass(*this, *roots_, *guides_, *distributionMesh_, placed);
    bool rootsPlaced = true;
    bool guidesPrepared = false;
    if (place && pass.PreparesGuidesBesidePlacement())
    {
        // The guides are prepared on this thread while a task places the roots; on one thread the task runs after.
        tbb::task_group placement;
        placement.run([&] { rootsPlaced = place(); });
        // Isolated, so that this thread's own loops do not take up pieces of the placement while it waits for them.
        tbb::this_task_arena::isolate([&] { guidesPrepared = pass.PrepareGuides(); });
        placement.wait();
    }
    else
    {
        rootsPlaced = !place || place();
        guidesPrepared = rootsPlaced && pass.PrepareGuides();
    }
    if (!rootsPlaced)
    {
        return false;
    }
    if (!guidesPrepared || !pass.FindGuidesOfRoots())
    {
        roots_->SetStrandCount(0);
        return false;
    }
    return pass.Store();
}

} // namespace Hirsuvel
} // namespace Zantiv
