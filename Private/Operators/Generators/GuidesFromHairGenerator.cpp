#include "Private/Operators/Generators/GuidesFromHairGenerator.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

using ::Zantiv::Hirsuvel::CoordinateSpace_Strand;
using ::Zantiv::Hirsuvel::GuideDependency;
using ::Zantiv::Hirsuvel::HairBaseSA;
using ::Zantiv::Hirsuvel::IHair;
using ::Zantiv::Hirsuvel::IPolygonMeshSA;
using ::Zantiv::Hirsuvel::MeshSurfacePosition;
using ::Zantiv::Hirsuvel::ParallelFor;
using ::Zantiv::Hirsuvel::PointSearchTree;
using ::Zantiv::Hirsuvel::StrandTopology;
using ::Zantiv::Hirsuvel::Vector3;

namespace
{

constexpr std::uint64_t NoGuide = std::numeric_limits<std::uint64_t>::max();

// The guides' roots in texture space; guides hanging on other strands are put far away. All at the origin when
// the guides have no surface positions.
std::vector<Vector3> GuideTexturePoints(const IHair& guides, HairBaseSA* guidesBase, const IPolygonMeshSA& mesh,
                                        int guideCount)
{
    std::vector<Vector3> points(static_cast<std::size_t>(guideCount), Vector3(0.0f, 0.0f, 0.0f));
    std::vector<MeshSurfacePosition> guideSurface(static_cast<std::size_t>(guideCount));
    if (guideCount > 0 && guidesBase != nullptr && guides.GetSurfaceDependencies(0, guideCount, guideSurface.data()))
    {
        guidesBase->GetTextureCoordinatesFromMesh(mesh, 0, 0, guideCount, points.data());
        for (int g = 0; g < guideCount; ++g)
        {
            if (guideSurface[std::size_t(g)].barycentricCoordinate[2] < 0.0f)
            {
                points[std::size_t(g)] = Vector3(9999999.0f, 9999999.0f, 9999999.0f);
            }
        }
    }
    return points;
}

// Per mesh vertex, the guide nearest in texture space to the vertex's first texture coordinate met triangle by
// triangle (NoGuide for vertices of no triangle).
std::vector<std::uint64_t> NearestGuidePerVertex(const IPolygonMeshSA& mesh, int textureChannel,
                                                 const PointSearchTree& tree, const std::vector<int>& triangles,
                                                 int vertexCount)
{
    std::vector<std::uint64_t> nearestGuide(static_cast<std::size_t>(vertexCount), NoGuide);
    const int triangleCount = int(triangles.size() / 3u);
    const int coordinateCount = mesh.GetTextureCoordinateCount(textureChannel);
    for (int t = 0; t < triangleCount; ++t)
    {
        int textureIndices[3] = {0, 0, 0};
        mesh.GetTriangleTextureCoordinateIndices(textureIndices, textureChannel, t);
        for (int k = 0; k < 3; ++k)
        {
            const int vertex = triangles[std::size_t(3 * t + k)];
            if (vertex < 0 || vertex >= vertexCount || nearestGuide[std::size_t(vertex)] != NoGuide)
            {
                continue;
            }
            Vector3 coordinate(0.0f, 0.0f, 0.0f);
            if (textureIndices[k] >= 0 && textureIndices[k] < coordinateCount)
            {
                mesh.GetTextureCoordinates(textureChannel, textureIndices[k], 1, &coordinate);
            }
            const int nearest = tree.FindNearest(coordinate);
            if (nearest >= 0)
            {
                nearestGuide[std::size_t(vertex)] = std::uint64_t(nearest);
            }
        }
    }
    return nearestGuide;
}

// The guides of a strand: those of its triangle's corners with its barycentric weights, an empty corner taking
// the first corner that has a guide; by id when guideIds is not empty.
GuideDependency DependencyOnCornerGuides(const MeshSurfacePosition& position, const std::vector<int>& triangles,
                                         const std::vector<std::uint64_t>& nearestGuide,
                                         const std::vector<unsigned>& guideIds)
{
    const int triangleCount = int(triangles.size() / 3u);
    const int vertexCount = int(nearestGuide.size());
    std::uint64_t guide[3] = {NoGuide, NoGuide, NoGuide};
    float weight[3] = {0.0f, 0.0f, 0.0f};
    if (position.faceIndex >= 0 && position.faceIndex < triangleCount)
    {
        for (int k = 0; k < 3; ++k)
        {
            const int vertex = triangles[std::size_t(3 * position.faceIndex + k)];
            guide[k] = vertex >= 0 && vertex < vertexCount ? nearestGuide[std::size_t(vertex)] : NoGuide;
            weight[k] = position.barycentricCoordinate[k];
        }
    }
    std::uint64_t firstSet = NoGuide;
    for (std::uint64_t g : guide)
    {
        if (g != NoGuide)
        {
            firstSet = g;
            break;
        }
    }
    GuideDependency record{{-1, -1, -1}, {weight[0], weight[1], weight[2]}};
    for (int k = 0; k < 3; ++k)
    {
        const std::uint64_t g = guide[k] == NoGuide ? firstSet : guide[k];
        if (g != NoGuide)
        {
            record.guideIndices[k] = !guideIds.empty() ? int(guideIds[std::size_t(g)]) : int(g);
        }
    }
    return record;
}

} // namespace

const Core::OperatorDefinition& GuidesFromHairGenerator::GetDefinition()
{
    static const Core::OperatorDefinition definition("GuidesFromHair", OperatorId,
                                                     std::vector<Core::ParameterDefinition>());
    return definition;
}

GuidesFromHairGenerator::GuidesFromHairGenerator()
    : RootGenerator(OperatorId, GetDefinition())
{
}

GuidesFromHairGenerator::~GuidesFromHairGenerator() = default;

void GuidesFromHairGenerator::SetInput(IHair* guides, IHair* sourceHair)
{
    guides_ = guides;
    sourceHair_ = sourceHair;
}

bool GuidesFromHairGenerator::GenRoots()
{
    if (distributionMesh_ == nullptr)
    {
        return true;
    }
    if (!ZANTIV_CHECK(guides_ != nullptr) || !ZANTIV_CHECK(sourceHair_ != nullptr))
    {
        return false;
    }
    IHair& guides = *guides_;
    ResetRandomGenerator(2048);
    rootCount_ = std::uint32_t(std::max(int(float(std::max(sourceHair_->GetStrandCount(), 0)) * 0.5f), 0));
    RootList list;
    list.reserve(rootCount_);
    if (!GenRootsRandom(list, nullptr))
    {
        return false;
    }
    // Only the roots that were made become guides.
    const int count = int(list.size());
    guides.SetHasSurfaceDependency(true);
    guides.SetStrandCount(count);
    WriteRootsToHair(list, guides);
    GenerateHairGuideDependencies(distributionMesh_);
    return true;
}

bool GuidesFromHairGenerator::GenerateHairGuideDependencies(IPolygonMeshSA* mesh)
{
    if (!ZANTIV_CHECK(guides_ != nullptr) || !ZANTIV_CHECK(sourceHair_ != nullptr) || !ZANTIV_CHECK(mesh != nullptr))
    {
        return false;
    }
    IHair& guides = *guides_;
    IHair& source = *sourceHair_;
    HairBaseSA* guidesBase = dynamic_cast<HairBaseSA*>(&guides);
    const int guideCount = std::max(guides.GetStrandCount(), 0);
    const int strandCount = std::max(source.GetStrandCount(), 0);
    const std::vector<Vector3> points = GuideTexturePoints(guides, guidesBase, *mesh, guideCount);
    const PointSearchTree tree(points);
    if (!mesh->IsTextureCoordinateChannelValid(textureChannel_))
    {
        ZANTIV_LOG_WARNING("Cannot interpolate in UV space because mesh does not contain texture coordinates. Turn "
                           "\"Use UV Coords\" option off to fix.");
        return false;
    }
    const int vertexCount = std::max(mesh->GetVertexCount(), 0);
    const int triangleCount = std::max(mesh->GetTriangleCount(), 0);
    std::vector<int> triangles(std::size_t(triangleCount) * 3u, 0);
    if (triangleCount > 0)
    {
        mesh->GetTriangleVertexIndices(0, triangleCount, triangles.data());
    }
    const std::vector<std::uint64_t> nearestGuide =
        guideCount > 0 ? NearestGuidePerVertex(*mesh, textureChannel_, tree, triangles, vertexCount)
                       : std::vector<std::uint64_t>(static_cast<std::size_t>(vertexCount), NoGuide);
    if (guidesBase != nullptr)
    {
        guidesBase->UpdateStrandTransformationsIfNeeded(mesh, true);
    }

    std::vector<MeshSurfacePosition> strandSurface(static_cast<std::size_t>(strandCount), MeshSurfacePosition{-1, {}});
    if (strandCount > 0 && !source.GetSurfaceDependencies(0, strandCount, strandSurface.data()))
    {
        std::fill(strandSurface.begin(), strandSurface.end(), MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)});
    }
    std::vector<unsigned> guideIds;
    if (guides.HasStrandIds() && guideCount > 0)
    {
        guideIds.resize(std::size_t(guideCount));
        IHair::GetStrandIds(guides, 0, guideCount, guideIds.data());
    }
    std::vector<GuideDependency> dependencies(static_cast<std::size_t>(strandCount));
    const bool dependenciesFound = ParallelFor(0, strandCount,
                                               [&](int first, int last)
                                               {
                                                   for (int a = first; a < last; ++a)
                                                   {
                                                       dependencies[std::size_t(a)] =
                                                           DependencyOnCornerGuides(strandSurface[std::size_t(a)],
                                                                                    triangles, nearestGuide, guideIds);
                                                   }
                                               });
    if (!dependenciesFound)
    {
        return false;
    }
    source.SetHasGuideDependency(true);
    return strandCount == 0 || source.SetGuideDependencies(0, strandCount, dependencies.data());
}

bool CopyHairToGuides(const IHair& hair, HairBaseSA& guides)
{
    try
    {
        guides.CopyFrom(hair, true, true, true, true, true);
    }
    catch (const std::bad_cast&)
    {
        return false;
    }
    guides.SetUsesStrandTopology(true);
    if (guides.GetStrandChannelCount(IHair::StrandDataType::PerVertex) == 0)
    {
        guides.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    }
    if (guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand) == 0)
    {
        guides.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    }
    const int count = std::max(hair.GetStrandCount(), 0);
    guides.SetStrandCount(count);
    std::vector<int> firsts(static_cast<std::size_t>(count), 0);
    std::vector<int> pointCounts(static_cast<std::size_t>(count), 0);
    if (count > 0 && hair.GetStrandFirstVertexIndices(0, count, firsts.data()) &&
        hair.GetStrandPointCounts(0, count, pointCounts.data()))
    {
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            topologies[std::size_t(i)] = StrandTopology{firsts[std::size_t(i)], pointCounts[std::size_t(i)]};
        }
        guides.SetStrandTopologies(0, count, topologies.data());
    }
    guides.SetUsesGlobalStrandPointCount(false);
    return true;
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
