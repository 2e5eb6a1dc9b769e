#include "Private/Operators/Generators/GuidesFromGuideMeshGenerator.h"

#include "Core/TransformHelpers.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/Generators/GuideOutputPreparation.h"
#include "Private/SaturatingInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using Zantiv::Hirsuvel::HairBaseSA;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::IPolygonMeshSA;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

namespace
{

// The integer part of a float, or -1 when it is not finite or does not fit an int.
int TruncateToInt(float value)
{
    const int truncated = Zantiv::Hirsuvel::SaturatingInt(value);
    const bool beyond = truncated == std::numeric_limits<int>::min() || truncated == std::numeric_limits<int>::max();
    return beyond ? -1 : truncated;
}

bool HasVertex(const int* triangle, int vertex)
{
    return triangle[0] == vertex || triangle[1] == vertex || triangle[2] == vertex;
}

// The smaller of the two corners of a triangle that are not vertex 0.
int SmallestOtherVertex(const int* triangle)
{
    int smallest = std::numeric_limits<int>::max();
    for (int k = 0; k < 3; ++k)
    {
        if (triangle[k] != 0)
        {
            smallest = std::min(smallest, triangle[k]);
        }
    }
    return smallest;
}

void LogInvalidGuideData()
{
    ZANTIV_LOG_WARNING(
        "Invalid guide mesh provided. Please make sure guide data export is enabled in MeshFromHair operator.");
}

} // namespace

int GuidesFromGuideMeshGenerator::DetectCrossSectionVertexCount(const IPolygonMeshSA& mesh)
{
    const int triangleCount = mesh.GetTriangleCount();
    if (triangleCount <= 0)
    {
        return -1;
    }
    int first[3];
    mesh.GetTriangleVertexIndices(0, 1, first);
    // A flat strip: triangle 0 is made of three of the vertices 0 to 3, all different.
    const bool distinct = first[0] != first[1] && first[1] != first[2] && first[0] != first[2];
    const bool lowCorners =
        first[0] >= 0 && first[0] <= 3 && first[1] >= 0 && first[1] <= 3 && first[2] >= 0 && first[2] <= 3;
    if (distinct && lowCorners)
    {
        return 2;
    }

    int triangle[3];
    for (int t = 2; t < triangleCount; ++t)
    {
        mesh.GetTriangleVertexIndices(t, 1, triangle);
        if (!HasVertex(triangle, 0))
        {
            continue;
        }
        if (t == triangleCount - 1)
        {
            return -1;
        }
        int smallest = SmallestOtherVertex(triangle);
        int next[3];
        mesh.GetTriangleVertexIndices(t + 1, 1, next);
        if (HasVertex(next, 0))
        {
            smallest = std::min(smallest, SmallestOtherVertex(next));
        }
        return smallest == std::numeric_limits<int>::max() ? -1 : smallest + 1;
    }
    return -1;
}

namespace
{

// Point counts and roots from the head and root coordinates of each guide's first cross section: every guide
// needs two cross sections, and together they make up the mesh. False for guide data that does not.
bool ReadGuideMeshLayout(const std::vector<Vector3>& coordinates, int c, int crossSectionCount,
                         std::vector<StrandTopology>& topologies, std::vector<MeshSurfacePosition>& positions)
{
    std::int64_t total = 0;
    for (std::size_t g = 0; g < topologies.size(); ++g)
    {
        const Vector3& head = coordinates[g * std::size_t(c)];
        const Vector3& root = coordinates[g * std::size_t(c) + 1];
        const int pointCount = TruncateToInt(head[0]);
        if (pointCount < 2 || total + pointCount > crossSectionCount)
        {
            return false;
        }
        topologies[g] = StrandTopology{int(total), pointCount};
        positions[g] = MeshSurfacePosition{TruncateToInt(head[1]), Vector3(root[0], root[1], 1.0f - root[0] - root[1])};
        total += pointCount;
    }
    return total == crossSectionCount;
}

// The centre of every cross section of c vertices, in order.
std::vector<Vector3> CrossSectionCentres(const IPolygonMeshSA& guideMesh, int c, int crossSectionCount)
{
    std::vector<Vector3> vertices(static_cast<std::size_t>(guideMesh.GetVertexCount()));
    guideMesh.GetVertices(0, int(vertices.size()), vertices.data());
    std::vector<Vector3> centres(std::size_t(crossSectionCount), Vector3(0.0f, 0.0f, 0.0f));
    const float weight = 1.0f / float(c);
    for (int k = 0; k < crossSectionCount; ++k)
    {
        Vector3 sum(0.0f, 0.0f, 0.0f);
        for (int j = 0; j < c; ++j)
        {
            sum += vertices[std::size_t(k) * std::size_t(c) + std::size_t(j)];
        }
        centres[std::size_t(k)] = sum * weight;
    }
    return centres;
}

// The guides' strand transforms: from the distribution mesh when there is one (and the guides can take them),
// else standing at the first centre, looking along the first segment.
std::vector<StrandTransform> GuideMeshTransforms(IHair& guides, const IPolygonMeshSA* distributionMesh,
                                                 const std::vector<StrandTopology>& topologies,
                                                 const std::vector<Vector3>& centres)
{
    const int guideCount = int(topologies.size());
    std::vector<StrandTransform> transforms(std::size_t(guideCount), StrandTransform::Identity());
    auto* hairBase = dynamic_cast<HairBaseSA*>(&guides);
    if (distributionMesh != nullptr && hairBase != nullptr)
    {
        hairBase->UpdateStrandTransformationsFromDistributionMesh(distributionMesh, 0, -1, true, true);
        if (guideCount > 0)
        {
            guides.GetStrandToObjectTransforms(0, guideCount, transforms.data());
        }
        return transforms;
    }
    for (int g = 0; g < guideCount; ++g)
    {
        const StrandTopology& topology = topologies[std::size_t(g)];
        const Vector3& origin = centres[std::size_t(topology.firstVertexIndex)];
        const Vector3 direction = (centres[std::size_t(topology.firstVertexIndex) + 1] - origin).Normalized();
        transforms[std::size_t(g)] = StrandTransform::LookAt(origin, direction, Vector3(0.0f, 1.0f, 0.0f));
    }
    if (guideCount > 0)
    {
        guides.SetStrandToObjectTransforms(0, guideCount, transforms.data());
    }
    return transforms;
}

// The centres in each guide's strand space.
std::vector<Vector3> GuideMeshPoints(const std::vector<StrandTopology>& topologies,
                                     const std::vector<StrandTransform>& transforms,
                                     const std::vector<Vector3>& centres)
{
    std::vector<Vector3> points(centres.size());
    for (std::size_t g = 0; g < topologies.size(); ++g)
    {
        const StrandTopology& topology = topologies[g];
        StrandTransform inverse;
        Zantiv::Plugins::InvertTransform(inverse, transforms[g], true);
        for (int k = 0; k < topology.pointCount; ++k)
        {
            const std::size_t vertex = std::size_t(topology.firstVertexIndex) + std::size_t(k);
            points[vertex] = inverse.transformPoint(centres[vertex]);
        }
    }
    return points;
}

} // namespace

bool GuidesFromGuideMeshGenerator::Apply(const IPolygonMeshSA& guideMesh, const IPolygonMeshSA* distributionMesh,
                                         IHair& guides)
{
    const int vertexCount = guideMesh.GetVertexCount();
    if (!guideMesh.IsTextureCoordinateChannelValid(0) || vertexCount < 1)
    {
        ZANTIV_LOG_WARNING("The provided mesh is not a valid guide mesh");
        return false;
    }
    if (crossSectionVertexCount_ == -1)
    {
        crossSectionVertexCount_ = DetectCrossSectionVertexCount(guideMesh);
    }
    const int c = crossSectionVertexCount_;
    if (c < 2)
    {
        crossSectionVertexCount_ = -1;
        ZANTIV_LOG_WARNING("Invalid guide mesh provided. It does not have valid cross-sections.");
        return false;
    }

    const int coordinateCount = std::max(guideMesh.GetTextureCoordinateCount(0), 0);
    const int guideCount = coordinateCount / c;
    const int crossSectionCount = vertexCount / c;
    std::vector<Vector3> coordinates(std::size_t(coordinateCount), Vector3(0.0f, 0.0f, 0.0f));
    if (coordinateCount > 0)
    {
        guideMesh.GetTextureCoordinates(0, 0, coordinateCount, coordinates.data());
    }
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(guideCount));
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(guideCount));
    if (!ReadGuideMeshLayout(coordinates, c, crossSectionCount, topologies, positions))
    {
        LogInvalidGuideData();
        return false;
    }
    const std::vector<Vector3> centres = CrossSectionCentres(guideMesh, c, crossSectionCount);

    Zantiv::Hirsuvel::PrepareGuideOutput(guides);
    guides.SetStrandCount(guideCount);
    guides.SetVertexCount(crossSectionCount);
    if (guideCount > 0)
    {
        guides.SetSurfaceDependencies(0, guideCount, positions.data());
        guides.SetStrandTopologies(0, guideCount, topologies.data());
    }
    const std::vector<StrandTransform> transforms = GuideMeshTransforms(guides, distributionMesh, topologies, centres);
    const std::vector<Vector3> points = GuideMeshPoints(topologies, transforms, centres);
    if (crossSectionCount > 0)
    {
        guides.SetVertices(0, crossSectionCount, points.data(), guides.GetCoordinateSpace());
    }
    guides.InvalidateCaches();
    return true;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
