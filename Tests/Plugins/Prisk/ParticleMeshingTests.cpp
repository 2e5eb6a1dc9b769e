#include "Plugins/Prisk/Private/ParticleList2.h"
#include "Plugins/Prisk/Private/ParticlesToMesh.h"
#include "Plugins/Prisk/Private/ParticlesToMesh2.h"
#include "Plugins/Prisk/Private/WorldGeometry.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include "Geometry/Native/PolygonMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace ParticleMeshingTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
// Other test helpers are also named TestSupport: this file means the simulation library's.
namespace TestSupport = Zantiv::Plugins::Prisk::TestSupport;
using Zantiv::Testing::CheckRecorder;

/// A world geometry whose material holds the positions (map 299) and the given single float settings.
std::unique_ptr<WorldGeometry> MakeParticleGeometry(const std::vector<Vector3>& positions,
                                                    const std::map<int, float>& settings = {})
{
    auto geometry = std::make_unique<WorldGeometry>(TestSupport::GetLibraryWithoutAdapter(), nullptr, -1);
    const auto count = static_cast<std::int32_t>(positions.size());
    geometry->GetMaterial()->SetFloatMap(299, MapStructureType_PerElement, &count, positions.front().data());
    for (const auto& [mapType, value] : settings)
    {
        geometry->GetMaterial()->SetFloatMap(mapType, MapStructureType_SingleValue, nullptr, &value);
    }
    return geometry;
}

/// True when every edge of the mesh is shared by exactly two faces.
bool IsClosed(const PolygonMesh& mesh)
{
    std::map<std::pair<int, int>, int> edges;
    for (unsigned face = 0; face < mesh.GetFaceCount(); ++face)
    {
        const int corners = mesh.GetFaceVertexCount(face);
        for (int corner = 0; corner < corners; ++corner)
        {
            const int a = mesh.GetFaceVertexIndex(face, static_cast<unsigned>(corner));
            const int b = mesh.GetFaceVertexIndex(face, static_cast<unsigned>((corner + 1) % corners));
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    for (const auto& edge : edges)
    {
        if (edge.second != 2)
        {
            return false;
        }
    }
    return !edges.empty();
}

TEST(ParticleMeshing, FacesAreReversedQuadsThenTriangles)
{
    const std::uint32_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::uint32_t triangles[3] = {8, 9, 10};
    std::vector<int> counts, indices;
    BuildReversedFaces(quads, 2, triangles, 1, counts, indices);
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 3}));
    EXPECT_EQ(indices, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 10, 9, 8}));
}

TEST(ParticleMeshing, OneParticleGivesAClosedSurfaceAroundIt)
{
    const Vector3 centre(1, 2, 3);
    const Vector3* positions[1] = {&centre};
    const std::uint64_t counts[1] = {1};
    ParticlesToMesh mesher(1.0f);
    mesher.Compute(1, counts, positions, nullptr, nullptr, 1.0f, 0.25f, 3.0f);
    PolygonMesh mesh;
    ASSERT_TRUE(mesher.GetPolygonMesh(mesh, nullptr, 0, nullptr));
    ASSERT_GT(mesh.GetVertexCount(), 20u);
    EXPECT_TRUE(IsClosed(mesh));
    for (unsigned k = 0; k < mesh.GetVertexCount(); ++k)
    {
        EXPECT_NEAR((mesh.GetVertex(k) - centre).length(), 1.0f, 0.25f);
    }
}

TEST(ParticleMeshing, NearestCountsOutsideTheParticlesLeaveTheMeshUntouched)
{
    const Vector3 cloud[2] = {{0, 0, 0}, {0.5f, 0, 0}};
    const Vector3* positions[1] = {cloud};
    const std::uint64_t counts[1] = {2};
    const Vector3 values[2] = {{0, 0, 0}, {1, 1, 0}};
    ParticlesToMesh mesher(1.0f);
    mesher.Compute(1, counts, positions, nullptr, nullptr, 1.0f, 0.25f, 3.0f);
    PolygonMesh mesh;
    CheckRecorder checks;
    EXPECT_FALSE(mesher.GetPolygonMesh(mesh, values, 0, nullptr));
    EXPECT_FALSE(mesher.GetPolygonMesh(mesh, values, 3, nullptr));
    EXPECT_EQ(checks.Count(), 2u);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);

    ASSERT_TRUE(mesher.GetPolygonMesh(mesh, values, 2, nullptr));
    ASSERT_EQ(mesh.GetTextureCoordinateCount(), mesh.GetVertexCount());
    EXPECT_TRUE(mesh.HasTextureMapping());
}

TEST(ParticleMeshing, AVoxelSizeThatIsNotPositiveIsRefused)
{
    const Vector3 centre(0, 0, 0);
    const Vector3* positions[1] = {&centre};
    const std::uint64_t counts[1] = {1};
    ParticlesToMesh mesher(1.0f);
    CheckRecorder checks;
    mesher.Compute(1, counts, positions, nullptr, nullptr, 1.0f, 0.0f, 3.0f);
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_EQ(mesher.GetPointCount(), 0u);
}

TEST(ParticleMeshing, ParticleListsIndexAcrossGeometries)
{
    std::vector<Vector3> first(100), second(50);
    for (int k = 0; k < 100; ++k)
    {
        first[k] = Vector3(static_cast<float>(k), 0, 0);
    }
    for (int k = 0; k < 50; ++k)
    {
        second[k] = Vector3(0, static_cast<float>(k), 0);
    }
    auto a = MakeParticleGeometry(first);
    auto b = MakeParticleGeometry(second);
    auto empty = std::make_unique<WorldGeometry>(TestSupport::GetLibraryWithoutAdapter(), nullptr, -1);
    const ParticleList2 list({a.get(), empty.get(), b.get()}, 0.0, 0.5f, 1.0f);
    ASSERT_EQ(list.size(), 150u);
    struct Row
    {
        std::size_t index;
        Vector3 position;
    };
    for (const Row& row : {Row{0, {0, 0, 0}}, Row{99, {99, 0, 0}}, Row{100, {0, 0, 0}}, Row{149, {0, 49, 0}}})
    {
        Vector3 position, velocity;
        ASSERT_TRUE(list.Get(row.index, position, velocity));
        EXPECT_EQ(position, row.position) << row.index;
        EXPECT_EQ(velocity, Vector3(0, 0, 0));
    }
    CheckRecorder checks;
    Vector3 position(7, 7, 7), velocity;
    EXPECT_FALSE(list.Get(150, position, velocity));
    EXPECT_EQ(position, Vector3(7, 7, 7));
    EXPECT_EQ(checks.Count(), 1u);
}

TEST(ParticleMeshing, WorldGeometryParticlesMeshWithTheirMaterialsSettings)
{
    auto geometry = MakeParticleGeometry({{0, 0, 0}}, {{264, 0.25f}, {300, 1.0f}});
    PolygonMesh mesh;
    ASSERT_TRUE(ParticlesToMesh2({geometry.get()}).GetPolygonMesh(0.0, *geometry, mesh));
    EXPECT_TRUE(IsClosed(mesh));

    // A voxel of 20 makes the sphere 0.05 voxel wide, below the smallest one rasterised: an empty mesh.
    auto coarse = MakeParticleGeometry({{0, 0, 0}}, {{264, 20.0f}, {300, 1.0f}});
    PolygonMesh empty;
    ASSERT_TRUE(ParticlesToMesh2({coarse.get()}).GetPolygonMesh(0.0, *coarse, empty));
    EXPECT_EQ(empty.GetVertexCount(), 0u);

    // No particles: false and the output untouched.
    auto none = std::make_unique<WorldGeometry>(TestSupport::GetLibraryWithoutAdapter(), nullptr, -1);
    EXPECT_FALSE(ParticlesToMesh2({none.get()}).GetPolygonMesh(0.0, *none, mesh));
    EXPECT_TRUE(IsClosed(mesh));
}

TEST(ParticleMeshing, TextureCoordinatesComeFromASingleGeometrysParticles)
{
    const std::vector<Vector3> positions = {{0, 0, 0}, {0.6f, 0, 0}, {0, 0.6f, 0}};
    auto geometry = MakeParticleGeometry(positions, {{264, 0.25f}});
    const std::int32_t three = 3;
    const float uvs[9] = {0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0};
    geometry->GetMaterial()->SetFloatMap(330, MapStructureType_PerElement, &three, uvs);
    PolygonMesh mesh;
    ASSERT_TRUE(ParticlesToMesh2({geometry.get()}).GetPolygonMesh(0.0, *geometry, mesh));
    ASSERT_EQ(mesh.GetTextureCoordinateCount(), mesh.GetVertexCount());
    EXPECT_NEAR(mesh.GetTextureCoordinates()[0].x(), 0.5f, 1e-5f);

    auto other = MakeParticleGeometry({{3, 0, 0}}, {{264, 0.25f}});
    PolygonMesh both;
    ASSERT_TRUE(ParticlesToMesh2({geometry.get(), other.get()}).GetPolygonMesh(0.0, *geometry, both));
    EXPECT_EQ(both.GetTextureCoordinateCount(), 0u);

    // Texture coordinates for fewer particles than there are: left out, and reported.
    const std::int32_t two = 2;
    geometry->GetMaterial()->SetFloatMap(330, MapStructureType_PerElement, &two, nullptr);
    CheckRecorder checks;
    ASSERT_TRUE(ParticlesToMesh2({geometry.get()}).GetPolygonMesh(0.0, *geometry, mesh));
    EXPECT_EQ(mesh.GetTextureCoordinateCount(), 0u);
    EXPECT_EQ(checks.Count(), 1u);
}

} // namespace ParticleMeshingTests
