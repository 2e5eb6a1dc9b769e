// The guide-dependency pass of HairFromGuidesGenerator: for every root of the roots hair, the guides it follows and
// their weights, by closest guides, a triangle of guides or guide circles, with partings; roots without a usable
// guide are dropped.
#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/IHair.h"
#include "Private/IPolygonMeshSA.h"
#include "Private/MeshFromPointCloud.h"
#include "Private/Operators/HairFromGuidesGenerator.h"
#include "Private/ParallelFor.h"
#include "Private/PointSearchTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// Stands in for whatever cannot be read: a face index outside the mesh, a corner with a bad vertex
// index, or a missing texture coordinate.
const Vector3 Origin(0.0f, 0.0f, 0.0f);
// Marks a guide whose surface position has a negative third weight. The marker is copied unchanged
// into the search positions, and the circle stage compares against this same constant to take such
// guides out, so both places must share it.
const Vector3 FarAway(9999999.0f, 9999999.0f, 9999999.0f);

// The mesh read once: triangle corners and vertex positions.
struct MeshArrays
{
    // The counts are clamped to zero before they size the arrays, so a negative count gives empty
    // arrays instead of a huge allocation.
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

    // Only the vertex index is checked here. The triangle index and k go straight into the array,
    // so callers must first test the triangle against triangleCount and keep k within 0 to 2.
    const Vector3& Corner(int triangle, int k) const
    {
        const int index = triangles[std::size_t(3 * triangle + k)];
        return index >= 0 && index < vertexCount ? vertices[std::size_t(index)] : Origin;
    }

    // Both counts must stay declared above the vectors: members are initialised in declaration
    // order, and the vector sizes are computed from these two.
    int triangleCount;
    int vertexCount;
    std::vector<int> triangles;
    std::vector<Vector3> vertices;
};

// The point on the mesh of a surface position: (0, 0, 0) for a triangle outside the mesh; with farMarker, the far
// point for a negative third weight.
Vector3 PositionOnMesh(const MeshArrays& mesh, const MeshSurfacePosition& position, bool farMarker)
{
    const int face = position.faceIndex;
    // This test must come before any use of Corner, which does not check the triangle itself. A
    // face index of -1, the default used when surface data cannot be read, ends here.
    if (face < 0 || face >= mesh.triangleCount)
    {
        return Origin;
    }
    const Vector3& b = position.barycentricCoordinate;
    if (farMarker && b[2] < 0.0f)
    {
        return FarAway;
    }
    // Blends the corners by their weights: (0.5, 0.25, 0.25) gives half of corner 0 plus a quarter
    // of each of the others.
    return b[0] * mesh.Corner(face, 0) + b[1] * mesh.Corner(face, 1) + b[2] * mesh.Corner(face, 2);
}

// Texture coordinates (u, v, 0) of surface positions in a valid mesh channel; (0, 0, 0) off the mesh, the far
// point for a negative third weight when asked.
void TextureCoordinatesAt(const IPolygonMeshSA& mesh, int channel, const std::vector<MeshSurfacePosition>& positions,
                          bool farMarker, std::vector<Vector3>& out)
{
    // The output has one element per position, in the same order, so it can be indexed by guide or
    // root just like the input.
    out.assign(positions.size(), Origin);
    const int triangleCount = mesh.GetTriangleCount();
    const int coordinateCount = mesh.GetTextureCoordinateCount(channel);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        const MeshSurfacePosition& position = positions[i];
        // Skipped positions keep the origin assigned above.
        if (position.faceIndex < 0 || position.faceIndex >= triangleCount)
        {
            continue;
        }
        const Vector3& b = position.barycentricCoordinate;
        // Asked for with guides but not with roots. Testing it before the indices are read keeps a
        // marked guide from being blended into an ordinary point of the texture.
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
            // A bad index adds nothing to the sum, because the coordinate stays at the origin, and
            // the other corners still count with their own weights.
            if (indices[k] >= 0 && indices[k] < coordinateCount)
            {
                mesh.GetTextureCoordinates(channel, indices[k], 1, &coordinate);
            }
            sum += b[k] * coordinate;
        }
        // The third component is forced to zero so that distances in the search tree are measured
        // in u and v alone.
        out[i] = Vector3(sum[0], sum[1], 0.0f);
    }
}

const char* const NoUvWarning = "Cannot interpolate in UV space because mesh does not contain texture coordinates. "
                                "Turn \"Use UV Coords\" option off to fix.";

// Orders three (guide, weight) pairs by weight, largest first; equal weights keep their order.
void SortByWeight(int (&guides)[3], float (&weights)[3])
{
    // Insertion sort that moves the guide together with its weight. Guides (4, 7, 9) with weights
    // (0.2, 0.5, 0.3) become (7, 9, 4) with (0.5, 0.3, 0.2). The order matters later: the parting
    // tests use candidate 0 as the reference and may look at just the first one or two.
    for (int i = 1; i < 3; ++i)
    {
        const int guide = guides[i];
        const float weight = weights[i];
        int j = i;
        // The strict comparison is what keeps equal weights in their original order.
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

// The circle candidates of a range of roots, kept with the range start so that ranges join in root order.
struct CircleChunk
{
    // Index of the first root in the range. Ranges may finish in any order, and sorting by this
    // value restores root order.
    int first = 0;
    // One count per root of the range, zeros included, so that a root's place can be found by
    // adding up the counts before it.
    std::vector<std::uint32_t> counts;
    // The candidates of the range's roots, one root after the other without gaps.
    std::vector<GuideDependency2> entries;
};

} // namespace

// The stages build on each other: positions, search space, guide tree, triangulation or guide per
// vertex, circle radii, candidates per root, dropped roots, partings, and finally the store. The
// early returns after the null checks empty the roots hair before reporting false. Ending with no
// roots at all is a success, not a failure.
bool HairFromGuidesGenerator::GenerateHairGuideDependencies()
{
    if (!ZANTIV_CHECK(roots_ != nullptr) || !ZANTIV_CHECK(guides_ != nullptr) ||
        !ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return false;
    }
    IHair& roots = *roots_;
    const IHair& guides = *guides_;
    const IPolygonMeshSA& mesh = *distributionMesh_;

    const int rootCount = std::max(roots.GetStrandCount(), 0);
    const int required = GetRequiredGuideCount();
    const int guideCount = std::max(guides.GetStrandCount(), 0);
    // The separate test for zero covers a required count of zero. Later code falls back to guide 0
    // for failed lookups, which needs at least one guide to exist.
    if (guideCount < required || guideCount == 0)
    {
        roots.SetStrandCount(0);
        return false;
    }
    const bool circle = UsesCircleGuideArea();
    const bool barycentric = guideArea_ == GuideArea_Barycentric;
    // How many of a root's three candidates go through the parting tests, held between 1 and 3: a
    // setting of 0 gives 1 and a setting of 5 gives 3. All three pairs are still stored. Circle
    // mode tests its whole list and does not use this number.
    const int testedCount = circle ? 0 : std::min(std::max(guideCount_, 1), 3);

    const MeshArrays meshArrays(mesh);
    std::vector<MeshSurfacePosition> guideSurface(static_cast<std::size_t>(guideCount),
                                                  MeshSurfacePosition{-1, Origin});
    // When the read fails the array is filled again, so that no partly written positions are used
    // and each guide counts as off the mesh.
    if (!guides.GetSurfaceDependencies(0, guideCount, guideSurface.data()))
    {
        std::fill(guideSurface.begin(), guideSurface.end(), MeshSurfacePosition{-1, Origin});
    }
    std::vector<MeshSurfacePosition> rootSurface(static_cast<std::size_t>(rootCount), MeshSurfacePosition{-1, Origin});
    if (rootCount > 0 && !roots.GetSurfaceDependencies(0, rootCount, rootSurface.data()))
    {
        std::fill(rootSurface.begin(), rootSurface.end(), MeshSurfacePosition{-1, Origin});
    }

    // Positions on the mesh.
    std::vector<Vector3> guidePositions(static_cast<std::size_t>(guideCount));
    std::vector<Vector3> rootPositions(static_cast<std::size_t>(rootCount));
    // Each index writes its own element of a vector that already has its final size, so the ranges
    // need no lock.
    ParallelFor(0, guideCount,
                [&](int first, int last)
                {
                    for (int g = first; g < last; ++g)
                    {
                        guidePositions[std::size_t(g)] = PositionOnMesh(meshArrays, guideSurface[std::size_t(g)], true);
                    }
                });
    ParallelFor(0, rootCount,
                [&](int first, int last)
                {
                    for (int r = first; r < last; ++r)
                    {
                        // Roots are placed without the far marker, so a negative third weight is
                        // blended like any other value.
                        rootPositions[std::size_t(r)] = PositionOnMesh(meshArrays, rootSurface[std::size_t(r)], false);
                    }
                });

    // Search space.
    const bool textureSpace = GetBoolParameter(Parameter_InterpolateGuidesInUvSpace);
    // Not constant, because the map is given up below when the mesh lacks the texture channel, and
    // the later stages test this flag again.
    bool useMap = partingGroupsMap_.sampler.HasMap();
    std::vector<Vector3> guideTextureCoordinates;
    std::vector<Vector3> rootTextureCoordinates;
    // The search pointers start at the mesh positions and move to texture coordinates when guides
    // are interpolated in UV space. The tree, the triangulation and the root queries all go
    // through them, so the two must always change together.
    const std::vector<Vector3>* guideSearch = &guidePositions;
    const std::vector<Vector3>* rootSearch = &rootPositions;
    if (textureSpace || useMap)
    {
        const int channel = partingGroupsMap_.textureChannel;
        if (mesh.IsTextureCoordinateChannelValid(channel))
        {
            // The guides need texture coordinates both for searching in UV space and for sampling
            // the parting map. Roots need them for searching alone.
            TextureCoordinatesAt(mesh, channel, guideSurface, true, guideTextureCoordinates);
            if (textureSpace)
            {
                TextureCoordinatesAt(mesh, channel, rootSurface, false, rootTextureCoordinates);
                guideSearch = &guideTextureCoordinates;
                rootSearch = &rootTextureCoordinates;
            }
        }
        else if (textureSpace)
        {
            ZANTIV_LOG_WARNING("{}", NoUvWarning);
            roots.SetStrandCount(0);
            return false;
        }
        else
        {
            ZANTIV_LOG_WARNING("Cannot use parting map because mesh does not contain texture coordinates. Parting map "
                               "will be ignored.");
            useMap = false;
        }
    }

    // First and last points of the guides in object space, and their directions.
    std::vector<Vector3> guideFirstPoints;
    std::vector<Vector3> guideLastPoints;
    std::vector<Vector3> guideDirections;
    // These arrays stay empty when neither option is on, so later code may index them only under
    // the same options.
    if (autoPart_ || useGuideProximity_)
    {
        guideFirstPoints.resize(std::size_t(guideCount));
        guideLastPoints.resize(std::size_t(guideCount));
        std::vector<int> pointCounts(static_cast<std::size_t>(guideCount), 0);
        if (!guides.GetStrandPointCounts(0, guideCount, pointCounts.data()))
        {
            std::fill(pointCounts.begin(), pointCounts.end(), 0);
        }
        for (int g = 0; g < guideCount; ++g)
        {
            const int n = pointCounts[std::size_t(g)];
            Vector3& firstPoint = guideFirstPoints[std::size_t(g)];
            Vector3& lastPoint = guideLastPoints[std::size_t(g)];
            // The first point may already have been written when reading the last one fails, so
            // the fallback replaces both. Such a guide then begins and ends at its mesh position.
            if (n <= 0 || !guides.GetStrandPoints(g, 0, 1, &firstPoint, CoordinateSpace_Object) ||
                !guides.GetStrandPoints(g, n - 1, 1, &lastPoint, CoordinateSpace_Object))
            {
                firstPoint = guidePositions[std::size_t(g)];
                lastPoint = firstPoint;
            }
        }
        if (autoPart_)
        {
            guideDirections.resize(std::size_t(guideCount));
            for (int g = 0; g < guideCount; ++g)
            {
                // Unit length makes the dot product of two directions the cosine of the angle
                // between them, which is what the automatic parting compares.
                guideDirections[std::size_t(g)] =
                    (guideLastPoints[std::size_t(g)] - guideFirstPoints[std::size_t(g)]).Normalized();
            }
        }
    }

    // The guide tree over the search positions.
    const PointSearchTree tree(*guideSearch);

    // A triangulation of the guides, unless they stand on the mesh's vertices.
    std::shared_ptr<MeshFromPointCloud> triangulation;
    // The guides need triangles of their own unless the distribution mesh is to supply them. If
    // the guides match the mesh's vertices one to one, the mesh's triangles already connect them
    // and no new triangulation is made.
    if (barycentric && barycentricTriangulationType_ != Triangulation_DistributionMesh)
    {
        bool onVertices = false;
        if (guideCount == meshArrays.vertexCount)
        {
            // A separate tree over mesh positions is needed, since the main tree may hold texture
            // coordinates while the mesh vertices are points in space.
            const PointSearchTree positionTree(guidePositions);
            std::vector<bool> found(static_cast<std::size_t>(guideCount), false);
            onVertices = true;
            for (int v = 0; v < meshArrays.vertexCount && onVertices; ++v)
            {
                float distanceSquared = 0.0f;
                const int nearest = positionTree.FindNearest(meshArrays.vertices[std::size_t(v)], &distanceSquared);
                // The limit is on the squared distance, so a guide may be about 0.003 units away
                // from its vertex. Refusing a guide that was already found, together with the
                // equal counts, makes the match one to one. The negated comparison also refuses a
                // distance that is not a number.
                if (nearest < 0 || !(distanceSquared <= 1e-5f) || found[std::size_t(nearest)])
                {
                    onVertices = false;
                }
                else
                {
                    found[nearest] = true;
                }
            }
        }
        if (!onVertices)
        {
            int mode = 0;
            if (barycentricTriangulationType_ == Triangulation_NearestNeighbour)
            {
                mode = 0;
            }
            else if (barycentricTriangulationType_ == Triangulation_Manual)
            {
                mode = 1;
            }
            else
            {
                // An unknown type is raised outside the try block below, so it is not turned into
                // the fallback to the distribution mesh.
                ZANTIV_RAISE(std::logic_error, "Assert failed");
            }
            mesh.PrepareVertexNormals();
            std::vector<Vector3> normals(static_cast<std::size_t>(guideCount), Origin);
            for (int g = 0; g < guideCount; ++g)
            {
                const MeshSurfacePosition& position = guideSurface[std::size_t(g)];
                // A guide off the mesh keeps a zero normal.
                if (position.faceIndex < 0 || position.faceIndex >= meshArrays.triangleCount)
                {
                    continue;
                }
                Vector3 cornerNormals[3];
                mesh.GetTriangleVertexNormals(position.faceIndex, 0, 3, cornerNormals);
                Vector3 sum = Origin;
                for (int k = 0; k < 3; ++k)
                {
                    // The corner normals are brought to unit length before blending, so their own
                    // lengths do not shift the barycentric weights. The sum itself is left as it
                    // comes out.
                    sum += position.barycentricCoordinate[k] * cornerNormals[k].Normalized();
                }
                normals[std::size_t(g)] = sum;
            }
            try
            {
                // Triangulates in the search space, which is where the root queries are made.
                // Whether this throws or returns null, the code below takes the mesh's own
                // triangles instead.
                triangulation = MeshFromPointCloud::TryCreate(*guideSearch, normals, mode);
            }
            catch (const std::exception& exception)
            {
                ZANTIV_LOG_WARNING("The guides could not be triangulated ({}); the distribution mesh is used instead.",
                                   exception.what());
                triangulation.reset();
            }
        }
    }

    // The nearest guide of every mesh vertex.
    std::vector<std::int64_t> vertexGuides;
    // Reached in three cases: the distribution mesh was chosen, the guides stand on its vertices,
    // or the triangulation failed.
    if (barycentric && triangulation == nullptr)
    {
        // The value -1 means that no guide has been assigned. In UV space it also tells which
        // vertices are already done, and vertices that no triangle uses keep it.
        vertexGuides.assign(std::size_t(meshArrays.vertexCount), -1);
        if (textureSpace)
        {
            if (!mesh.IsTextureCoordinateChannelValid(textureChannel_))
            {
                ZANTIV_LOG_WARNING("{}", NoUvWarning);
                roots.SetStrandCount(0);
                return false;
            }
            const int coordinateCount = mesh.GetTextureCoordinateCount(textureChannel_);
            // A vertex can have different texture coordinates in different triangles. The first
            // triangle that reaches it decides, so this loop runs in triangle order and not in
            // parallel, which keeps the result repeatable.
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
                    // The indices are read at most once per triangle, and not at all when its
                    // vertices are already done.
                    if (!read)
                    {
                        mesh.GetTriangleTextureCoordinateIndices(textureIndices, textureChannel_, t);
                        read = true;
                    }
                    Vector3 coordinate = Origin;
                    if (textureIndices[k] >= 0 && textureIndices[k] < coordinateCount)
                    {
                        mesh.GetTextureCoordinates(textureChannel_, textureIndices[k], 1, &coordinate);
                    }
                    const int nearest = tree.FindNearest(Vector3(coordinate[0], coordinate[1], 0.0f));
                    // A search that finds nothing gives -1, which is raised to guide 0 so that it
                    // is not mistaken for an unassigned vertex.
                    vertexGuides[std::size_t(vertex)] = std::int64_t(std::max(nearest, 0));
                }
            }
        }
        else
        {
            // In object space a vertex has a single position, so each one can be handled on its
            // own and in parallel.
            ParallelFor(0, meshArrays.vertexCount,
                        [&](int first, int last)
                        {
                            for (int v = first; v < last; ++v)
                            {
                                const int nearest = tree.FindNearest(meshArrays.vertices[std::size_t(v)]);
                                vertexGuides[std::size_t(v)] = std::int64_t(std::max(nearest, 0));
                            }
                        });
        }
    }

    // Circle radii. A guide placed far away (it hangs on another strand) has no circle.
    std::vector<float> radii;
    float maximumRadius = 0.0f;
    if (circle)
    {
        radii.assign(std::size_t(guideCount), circleRadius_);
        if (circleThroughNearest_)
        {
            ParallelFor(0, guideCount,
                        [&](int first, int last)
                        {
                            for (int g = first; g < last; ++g)
                            {
                                int nearest[2] = {0, 0};
                                float distances[2] = {0.0f, 0.0f};
                                // Two neighbours are asked for because the guide itself is in the
                                // tree and normally comes back at distance zero.
                                const int found =
                                    tree.FindNearest((*guideSearch)[std::size_t(g)], 2, nearest, distances);
                                float distanceSquared = 0.0f;
                                if (found == 2)
                                {
                                    // Takes the neighbour that is not the guide itself. With
                                    // squared distances 0 and 0.25 the radius becomes 0.5. If
                                    // another guide stands on the same point and is returned
                                    // first, its distance of zero is taken and the guide ends up
                                    // without a circle.
                                    distanceSquared = nearest[0] == g ? distances[1] : distances[0];
                                }
                                else if (found == 1 && nearest[0] != g)
                                {
                                    distanceSquared = distances[0];
                                }
                                // A guide with no neighbour, as when it is the only one, keeps a
                                // distance of zero and so has no circle.
                                radii[std::size_t(g)] = float(std::sqrt(double(distanceSquared)));
                            }
                        });
        }
        for (int g = 0; g < guideCount; ++g)
        {
            // Written as a negated comparison so that a radius that is not a number is cleared
            // along with zero and negative ones.
            if ((*guideSearch)[std::size_t(g)] == FarAway || !(radii[std::size_t(g)] > 0.0f))
            {
                radii[std::size_t(g)] = 0.0f;
            }
            // The largest radius bounds the tree query made for each root, so it must cover all
            // the circles.
            maximumRadius = std::max(maximumRadius, radii[std::size_t(g)]);
        }
    }

    // Candidates of every root.
    const bool useFlags = useGuideProximity_ || circle;
    // Bytes rather than vector<bool>, which packs neighbouring flags into shared storage that
    // threads could not write separately. Without proximity or circles the vector is empty and no
    // root is dropped.
    std::vector<std::uint8_t> removed(useFlags ? std::size_t(rootCount) : 0u, 0);
    // Three slots per root, at 3 * r + k, with guides and weights in matching places. Circle mode
    // leaves both arrays empty and collects lists of varying length instead.
    std::vector<int> fixedGuides(circle ? 0u : std::size_t(rootCount) * 3u, 0);
    std::vector<float> fixedWeights(circle ? 0u : std::size_t(rootCount) * 3u, 0.0f);
    std::vector<CircleChunk> circleChunks;
    std::mutex circleMutex;
    // Squared once here because the distances it is compared with are squared as well.
    const float proximitySquared = guideProximityDistance_ * guideProximityDistance_;

    ParallelFor(
        0, rootCount,
        [&](int first, int last)
        {
            CircleChunk chunk;
            std::vector<std::pair<std::uint32_t, float>> matches;
            if (circle)
            {
                chunk.first = first;
                chunk.counts.reserve(std::size_t(last - first));
                chunk.entries.reserve(std::size_t(last - first) * 4u);
            }
            for (int r = first; r < last; ++r)
            {
                const Vector3& query = (*rootSearch)[std::size_t(r)];
                float nearest = 0.0f;
                if (circle)
                {
                    // A negative value means that no circle has covered this root yet.
                    nearest = -1.0f;
                    matches.clear();
                    if (maximumRadius > 0.0f)
                    {
                        // The query uses the largest radius, so it can return guides whose own
                        // circle is too small. The test in the loop below removes those.
                        tree.FindWithinRadius(query, maximumRadius * maximumRadius, matches);
                    }
                    const std::size_t start = chunk.entries.size();
                    float sum = 0.0f;
                    for (const auto& match : matches)
                    {
                        const float radius = radii[match.first];
                        const float distanceSquared = match.second;
                        if (radius * radius > distanceSquared)
                        {
                            // The weight falls in a straight line from the guide to the rim of its
                            // circle: radius 2 and squared distance 2.25 give 2 - 1.5 = 0.5.
                            const float weight = radius - float(std::sqrt(double(distanceSquared)));
                            chunk.entries.push_back(GuideDependency2{int(match.first), weight});
                            nearest = nearest < 0.0f ? distanceSquared : std::min(nearest, distanceSquared);
                        }
                    }
                    auto begin = chunk.entries.begin() + std::ptrdiff_t(start);
                    // The strongest guide comes first, since the partings measure the others
                    // against it. Breaking ties by guide index makes the order independent of the
                    // order in which the tree returns its matches.
                    std::sort(begin, chunk.entries.end(),
                              [](const GuideDependency2& a, const GuideDependency2& b)
                              { return a.weight > b.weight || (a.weight == b.weight && a.guideIndex < b.guideIndex); });
                    for (auto it = begin; it != chunk.entries.end(); ++it)
                    {
                        sum += it->weight;
                    }
                    // Scales the weights to a sum of one, so 1.5 and 0.5 become 0.75 and 0.25.
                    // Without a positive sum the division is skipped.
                    if (sum > 0.0f)
                    {
                        for (auto it = begin; it != chunk.entries.end(); ++it)
                        {
                            it->weight /= sum;
                        }
                    }
                    chunk.counts.push_back(std::uint32_t(chunk.entries.size() - start));
                    // The root is dropped when its nearest covering guide lies beyond the
                    // proximity distance or when no circle covers it. The second test is needed
                    // because the starting value of -1 never exceeds the limit.
                    removed[std::size_t(r)] = nearest > proximitySquared || chunk.entries.size() == start ? 1 : 0;
                    continue;
                }

                int candidates[3] = {0, 0, 0};
                float weights[3] = {0.0f, 0.0f, 0.0f};
                if (guideArea_ == GuideArea_NClosestGuides || (!barycentric && !circle))
                {
                    int indices[3] = {0, 0, 0};
                    float distances[3] = {0.0f, 0.0f, 0.0f};
                    const int found = tree.FindNearest(query, 3, indices, distances);
                    float sum = 0.0f;
                    for (int k = 0; k < 3; ++k)
                    {
                        if (k < found)
                        {
                            candidates[k] = int(indices[k]);
                            // Weights follow the inverse of the distance. Squared distances 1, 4
                            // and 16 give 1, 0.5 and 0.25, which after division by 1.75 are about
                            // 0.57, 0.29 and 0.14. The lower bound avoids a division by zero for a
                            // root standing exactly on a guide, which then takes nearly all the
                            // weight.
                            weights[k] = 1.0f / std::max(1e-10f, float(std::sqrt(double(distances[k]))));
                            sum += weights[k];
                        }
                        else
                        {
                            // With fewer than three guides the spare slots repeat the nearest one
                            // at weight zero, so each slot holds a usable index without changing
                            // the blend.
                            candidates[k] = int(indices[0]);
                            weights[k] = 0.0f;
                        }
                    }
                    for (float& weight : weights)
                    {
                        weight /= sum;
                    }
                    nearest = found > 0 ? distances[0] : 0.0f;
                }
                else
                {
                    Vector3 proximityPoint = Origin;
                    if (triangulation != nullptr)
                    {
                        // The query is in the space the triangulation was built in. The proximity
                        // point is still blended from mesh positions, so the distance test below
                        // works in object space even when the search is in UV space.
                        const TriangleWeights corner = triangulation->GetClosestTriangleWeights(query);
                        for (int k = 0; k < 3; ++k)
                        {
                            const int index = corner.pointIndices[std::size_t(k)];
                            // An index outside the guides is replaced by guide 0, because it is
                            // used below to index the guide arrays.
                            candidates[k] = index >= 0 && index < guideCount ? index : 0;
                            weights[k] = corner.weights[std::size_t(k)];
                            proximityPoint += weights[k] * guidePositions[std::size_t(candidates[k])];
                        }
                    }
                    else
                    {
                        const MeshSurfacePosition& position = rootSurface[std::size_t(r)];
                        // A root off the mesh skips this block and keeps guide 0 in all three
                        // slots, each with weight zero.
                        if (position.faceIndex >= 0 && position.faceIndex < meshArrays.triangleCount)
                        {
                            for (int k = 0; k < 3; ++k)
                            {
                                const int vertex = meshArrays.triangles[std::size_t(3 * position.faceIndex + k)];
                                const std::int64_t guide = vertex >= 0 && vertex < meshArrays.vertexCount
                                                               ? vertexGuides[std::size_t(vertex)]
                                                               : -1;
                                candidates[k] = guide >= 0 ? int(guide) : 0;
                                // A corner without a guide gets weight zero, and the remaining
                                // weights are not scaled up to make up for it.
                                weights[k] = guide >= 0 ? position.barycentricCoordinate[k] : 0.0f;
                                proximityPoint +=
                                    position.barycentricCoordinate[k] * meshArrays.Corner(position.faceIndex, k);
                            }
                        }
                    }
                    // Must run before the candidates are stored, because the parting stage takes
                    // slot 0 as the main guide and tests the slots in order.
                    SortByWeight(candidates, weights);
                    if (useGuideProximity_)
                    {
                        // Takes the smallest squared distance from the proximity point to the
                        // first points of the three guides, so one guide close enough is enough to
                        // keep the root.
                        nearest = std::numeric_limits<float>::max();
                        for (int k = 0; k < 3; ++k)
                        {
                            nearest = std::min(
                                nearest,
                                (proximityPoint - guideFirstPoints[std::size_t(candidates[k])]).lengthSquared());
                        }
                    }
                }
                for (int k = 0; k < 3; ++k)
                {
                    fixedGuides[std::size_t(3 * r + k)] = candidates[k];
                    fixedWeights[std::size_t(3 * r + k)] = weights[k];
                }
                if (useFlags)
                {
                    removed[std::size_t(r)] = nearest > proximitySquared ? 1 : 0;
                }
            }
            if (circle)
            {
                // The lock is held just for the hand-over. The chunk is filled without it, as no
                // other thread can see it.
                std::lock_guard<std::mutex> guard(circleMutex);
                circleChunks.push_back(std::move(chunk));
            }
        });

    // Circle candidates joined in root order.
    std::vector<std::uint32_t> circleOffsets;
    std::vector<GuideDependency2> circleEntries;
    if (circle)
    {
        // Chunks arrive in the order their ranges finished. Sorting by first root makes the joined
        // list independent of thread timing.
        std::sort(circleChunks.begin(), circleChunks.end(),
                  [](const CircleChunk& a, const CircleChunk& b) { return a.first < b.first; });
        // Offsets get one element more than there are roots, so root a owns the entries from
        // offset a up to offset a + 1. Counts 2, 0 and 3 give offsets 0, 2, 2, 5.
        circleOffsets.reserve(std::size_t(rootCount) + 1u);
        std::size_t total = 0;
        for (const CircleChunk& chunk : circleChunks)
        {
            total += chunk.entries.size();
        }
        circleEntries.reserve(total);
        for (const CircleChunk& chunk : circleChunks)
        {
            std::size_t position = 0;
            for (std::uint32_t count : chunk.counts)
            {
                circleOffsets.push_back(std::uint32_t(circleEntries.size()));
                circleEntries.insert(circleEntries.end(), chunk.entries.begin() + std::ptrdiff_t(position),
                                     chunk.entries.begin() + std::ptrdiff_t(position + count));
                position += count;
            }
        }
        circleOffsets.push_back(std::uint32_t(circleEntries.size()));
        // Confirms that the ranges delivered one count per root before the offsets are indexed by
        // root number.
        if (!ZANTIV_CHECK(circleOffsets.size() == std::size_t(rootCount) + 1u))
        {
            roots.SetStrandCount(0);
            return false;
        }
    }

    // Kept roots.
    std::vector<int> kept;
    const bool someRemoved =
        useFlags && std::any_of(removed.begin(), removed.end(), [](std::uint8_t flag) { return flag != 0; });
    if (someRemoved)
    {
        // Walking upwards leaves the kept roots in ascending order, which the packing at the end
        // relies on.
        for (int r = 0; r < rootCount; ++r)
        {
            if (removed[std::size_t(r)] == 0)
            {
                kept.push_back(r);
            }
        }
    }
    // When nothing is dropped, the kept list stays empty and a root's new index equals its old
    // one. Code below must therefore test someRemoved before reading the list.
    const int keptCount = someRemoved ? int(kept.size()) : rootCount;

    // Partings and the final references.
    std::vector<unsigned> guideIds;
    const bool guidesUseIds = guides.HasStrandIds();
    if (guidesUseIds)
    {
        guideIds.resize(std::size_t(guideCount));
        // If the identifiers cannot be read, the guide's index takes their place.
        if (!guides.GetStrandIds(0, guideCount, guideIds.data()))
        {
            for (int g = 0; g < guideCount; ++g)
            {
                guideIds[std::size_t(g)] = unsigned(g);
            }
        }
    }
    // Translates a guide index into what the roots hair stores. It is applied at the moment of
    // writing, since the guide arrays are indexed by position and not by identifier.
    auto reference = [&](int guide) { return guidesUseIds ? int(guideIds[std::size_t(guide)]) : guide; };

    const Plugins::MeshValueSource& partingsSource = partingsChannel_;
    // The accessor is initialised only after the selector has proved valid for the guides.
    const bool useChannel = partingsSource.ToSelector().IsValidFor(guides) &&
                            partingsChannelAccessor_.Initialize(guides, &mesh, partingsSource.ToSelector());
    StrandMapSampler& partingMap = partingGroupsMap_.sampler;
    if (useMap)
    {
        partingMap.PrepareContext();
    }
    std::vector<float> channelValues;
    if (useChannel)
    {
        // Values are read here, on one thread, so that the parallel loop below needs nothing but
        // array lookups.
        channelValues.resize(std::size_t(guideCount));
        for (int g = 0; g < guideCount; ++g)
        {
            channelValues[std::size_t(g)] = partingsChannelAccessor_.GetValue(g, 0);
        }
    }
    std::vector<Vector3> mapColours;
    if (useMap)
    {
        mapColours.resize(std::size_t(guideCount));
        for (int g = 0; g < guideCount; ++g)
        {
            // The coordinates are present whenever the map is still in use, because the flag was
            // cleared above if the channel was invalid. Sampling has to stay between preparing the
            // context and the reset.
            mapColours[std::size_t(g)] = partingMap.SampleColor(guideTextureCoordinates[std::size_t(g)], nullptr);
        }
        partingMap.Reset();
    }

    std::vector<GuideDependency> dependencies(circle ? 0u : std::size_t(keptCount));
    std::vector<std::uint32_t> keptEntryCounts(circle ? std::size_t(keptCount) : 0u, 0u);
    std::vector<MeshSurfacePosition> keptSurface(someRemoved ? std::size_t(keptCount) : 0u);

    ParallelFor(
        0, keptCount,
        [&](int first, int last)
        {
            std::vector<int> candidates;
            std::vector<std::uint8_t> discarded;
            for (int c = first; c < last; ++c)
            {
                // Here c numbers the kept roots and a is the root's original number. Results are
                // written at c, while candidates and positions are read at a.
                const int a = someRemoved ? kept[std::size_t(c)] : c;
                candidates.clear();
                if (circle)
                {
                    for (std::uint32_t e = circleOffsets[std::size_t(a)]; e < circleOffsets[std::size_t(a) + 1u]; ++e)
                    {
                        candidates.push_back(circleEntries[e].guideIndex);
                    }
                }
                else
                {
                    for (int k = 0; k < testedCount; ++k)
                    {
                        candidates.push_back(fixedGuides[std::size_t(3 * a + k)]);
                    }
                }
                const int n = int(candidates.size());
                discarded.assign(std::size_t(n), 0);
                // A single candidate is not tested, since there is no other guide to take over
                // from it.
                if (n > 1)
                {
                    const Vector3& rootPosition = rootPositions[std::size_t(a)];
                    for (int k = 0; k < n; ++k)
                    {
                        const int guide = candidates[std::size_t(k)];
                        const Vector3 d = guidePositions[std::size_t(guide)] - rootPosition;
                        for (const Parting& parting : partings_)
                        {
                            // The line from root to guide meets the parting's plane at t = m / u.
                            // With normal (1, 0, 0), pointA at x = 0, the root at x = -1 and the
                            // guide at x = 3, u is 4 and m is 1, so t is 0.25 and the crossing is
                            // at x = 0.
                            const double u = double(parting.normal.dot(d));
                            const float m = -parting.normal.dot(rootPosition - parting.pointA);
                            bool cut = false;
                            if (std::abs(u) < 1e-8)
                            {
                                // The line runs parallel to the plane, so dividing by u would be
                                // meaningless. It counts as cut only when the root lies exactly in
                                // the plane.
                                cut = m == 0.0f;
                            }
                            else
                            {
                                const float t = float(double(m) / u);
                                // Outside 0 to 1 the plane is met before the root or beyond the
                                // guide, so the parting does not separate them.
                                if (t >= 0.0f && t <= 1.0f)
                                {
                                    const Vector3 crossing = rootPosition + t * d;
                                    // A parting has limited reach: the crossing must be nearer
                                    // than the threshold to the segment between its two points.
                                    cut = parting.threshold >
                                          GetPointSegmentDistance(crossing, parting.pointA, parting.pointB);
                                }
                            }
                            if (cut)
                            {
                                discarded[std::size_t(k)] = 1;
                                break;
                            }
                        }
                    }
                    // The first candidate, the nearest or heaviest one, is the reference for the
                    // tests below, even if a parting has just discarded it.
                    const int first0 = candidates[0];
                    for (int k = 1; k < n; ++k)
                    {
                        const int guide = candidates[std::size_t(k)];
                        // The angle threshold is a cosine, so a smaller dot product means a wider
                        // angle: with a threshold of 0.5, guides more than 60 degrees apart are
                        // separated. Last points too far from each other separate them as well.
                        if (autoPart_ &&
                            (guideDirections[std::size_t(guide)].dot(guideDirections[std::size_t(first0)]) <
                                 autoPartAngleThreshold_ ||
                             (guideLastPoints[std::size_t(first0)] - guideLastPoints[std::size_t(guide)]).length() >
                                 autoPartDistanceThreshold_))
                        {
                            discarded[std::size_t(k)] = 1;
                        }
                        if (useMap)
                        {
                            const Vector3& c0 = mapColours[std::size_t(first0)];
                            const Vector3& ck = mapColours[std::size_t(guide)];
                            // One colour component differing by more than 0.4 is enough to put the
                            // guides in different groups. Red values of 1.0 and 0.7 count as the
                            // same group, while 1.0 and 0.5 do not.
                            if (std::abs(c0[0] - ck[0]) > 0.4f || std::abs(c0[1] - ck[1]) > 0.4f ||
                                std::abs(c0[2] - ck[2]) > 0.4f)
                            {
                                discarded[std::size_t(k)] = 1;
                            }
                        }
                        // The values are compared after truncation to integers, so 1.2 and 1.9 are
                        // the same group and 2.0 is another.
                        if (useChannel &&
                            int(channelValues[std::size_t(guide)]) != int(channelValues[std::size_t(first0)]))
                        {
                            discarded[std::size_t(k)] = 1;
                        }
                    }
                }
                // The first candidate left is also the best one, because the list is in order of
                // preference. A result of -1 means that all were discarded.
                int survivor = -1;
                for (int k = 0; k < n; ++k)
                {
                    if (discarded[std::size_t(k)] == 0)
                    {
                        survivor = k;
                        break;
                    }
                }

                if (circle)
                {
                    // Kept entries move to the front of the root's own range.
                    GuideDependency2* entry = circleEntries.data() + circleOffsets[std::size_t(a)];
                    // The write position never passes the read position, so no entry is
                    // overwritten before it is read. Each root has its own range, so threads do
                    // not meet.
                    std::uint32_t written = 0;
                    for (int k = 0; k < n; ++k)
                    {
                        // When every candidate was discarded the first is kept, so the root still
                        // has a guide. The weights of the remaining entries are stored unchanged,
                        // not scaled back to a sum of one.
                        if (survivor < 0 ? k == 0 : discarded[std::size_t(k)] == 0)
                        {
                            entry[written++] = GuideDependency2{reference(entry[k].guideIndex), entry[k].weight};
                        }
                    }
                    keptEntryCounts[std::size_t(c)] = written;
                }
                else
                {
                    const int chosen = survivor < 0 ? 0 : survivor;
                    GuideDependency record{{0, 0, 0}, {0.0f, 0.0f, 0.0f}};
                    for (int k = 0; k < 3; ++k)
                    {
                        int guide = fixedGuides[std::size_t(3 * a + k)];
                        // A discarded guide is replaced by the surviving one while its weight
                        // stays in the slot, so the total is unchanged. Guides (7, 9, 4) with
                        // weights (0.5, 0.3, 0.2) and 9 discarded become (7, 7, 4), which gives
                        // guide 7 a total of 0.8. Slots beyond the tested ones pass through as
                        // they are.
                        if (k < n && discarded[std::size_t(k)] != 0)
                        {
                            guide = candidates[std::size_t(chosen)];
                        }
                        record.guideIndices[k] = reference(guide);
                        record.weights[k] = fixedWeights[std::size_t(3 * a + k)];
                    }
                    dependencies[std::size_t(c)] = record;
                }
                if (someRemoved)
                {
                    // Copied now, since the kept roots get new numbers and their surface positions
                    // have to be written back in that order.
                    keptSurface[std::size_t(c)] = rootSurface[std::size_t(a)];
                }
            }
        });

    // Store.
    roots.SetHasGuideDependency(true);
    if (someRemoved)
    {
        std::vector<unsigned> keptIds;
        const bool rootsUseIds = roots.HasStrandIds();
        if (rootsUseIds)
        {
            std::vector<unsigned> ids(static_cast<std::size_t>(rootCount));
            // The identifiers are read before the strand count changes, while the old root numbers
            // still apply.
            if (rootCount > 0 && roots.GetStrandIds(0, rootCount, ids.data()))
            {
                keptIds.reserve(std::size_t(keptCount));
                for (int a : kept)
                {
                    keptIds.push_back(ids[std::size_t(a)]);
                }
            }
        }
        // Shrinking comes first and the kept data is then written under the new numbers: with
        // roots 0, 2 and 5 kept, strand 1 takes the data of old root 2.
        roots.SetStrandCount(keptCount);
        if (keptCount > 0)
        {
            roots.SetSurfaceDependencies(0, keptCount, keptSurface.data());
            // If reading the identifiers failed, the list is empty and nothing is written.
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
    // The kept entries of the kept roots, packed in place.
    std::vector<unsigned> offsets(static_cast<std::size_t>(keptCount));
    // Roots are taken in ascending order and none keeps more entries than it had, so the write
    // position is never ahead of the range being read and the list can be packed without a second
    // buffer.
    std::size_t packed = 0;
    for (int c = 0; c < keptCount; ++c)
    {
        const int a = someRemoved ? kept[std::size_t(c)] : c;
        offsets[std::size_t(c)] = unsigned(packed);
        const std::size_t begin = circleOffsets[std::size_t(a)];
        const std::uint32_t count = keptEntryCounts[std::size_t(c)];
        // Entries already in place are not copied, and std::copy does not allow the destination to
        // be the start of its own source range. With offsets 0, 2, 2, 5, root 1 dropped and counts
        // 1 and 2 kept, the first stays at 0 and the second moves from 2 to 1.
        if (begin != packed)
        {
            std::copy(circleEntries.begin() + std::ptrdiff_t(begin),
                      circleEntries.begin() + std::ptrdiff_t(begin + count),
                      circleEntries.begin() + std::ptrdiff_t(packed));
        }
        packed += count;
    }
    circleEntries.resize(packed);
    const std::vector<GuideDependency2>& entries = circleEntries;
    // There is one offset per strand and no closing one, so the total number of entries marks
    // where the last strand ends. The pointers refer to local vectors, which live until the call
    // has returned.
    const GuideDependencyEntriesInput input{offsets.data(), int(entries.size()), entries.data()};
    return roots.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, keptCount, &input);
}

} // namespace Hirsuvel
} // namespace Zantiv
