#include "Plugins/Prisk/Private/ContactRenderer.h"
#include "Plugins/Prisk/Private/Library.h"
#include "Plugins/Prisk/Private/LoadAdapters.h"
#include "Plugins/Prisk/Private/WorldGeometry.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/ScratchFolder.h"

#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/SurfaceBitmap.h"

#include <gtest/gtest.h>

#include <numeric>

namespace ContactRendererTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
using Zantiv::Testing::CheckRecorder;

constexpr int MapSize = 16;

Library& GetLibrary()
{
    return Plugins::Prisk::TestSupport::GetLibraryWithoutAdapter();
}

/// A world geometry holding a 2 × 2 quad in the plane z = height, facing +z (or -z), with texture coordinates
/// running over [0, 1] and contact maps 2 and 3 of MapSize × MapSize.
std::unique_ptr<WorldGeometry> MakeQuad(float height, bool facingUp)
{
    auto geometry = std::make_unique<WorldGeometry>(GetLibrary(), nullptr, -1);
    geometry->SetGeometryType(GeometryType_PolygonMesh);
    const Vector3 vertices[4] = {{-1, -1, height}, {1, -1, height}, {1, 1, height}, {-1, 1, height}};
    const Vector3 uvs[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int counts[1] = {4};
    const int up[4] = {0, 1, 2, 3};
    const int down[4] = {0, 3, 2, 1};
    static_cast<PolygonMesh*>(geometry->GetGeometry())
        ->Set(vertices, 4, counts, 1, facingUp ? up : down, uvs, 4, facingUp ? up : down);
    const std::int32_t size[2] = {MapSize, MapSize};
    geometry->GetMaterial()->SetFloatMap(2, MapStructureType_Surface, size, nullptr);
    geometry->GetMaterial()->SetFloatMap(3, MapStructureType_Surface, size, nullptr);
    return geometry;
}

SurfaceBitmap<float>& Map(WorldGeometry& geometry, int mapType)
{
    return dynamic_cast<SurfaceBitmap<float>&>(*geometry.GetMaterial()->GetMap(mapType));
}

/// The first component of a texel of a geometry's map.
float Texel(WorldGeometry& geometry, int mapType, int column, int row)
{
    SurfaceBitmap<float>& map = Map(geometry, mapType);
    return map.GetValues()[static_cast<std::size_t>((row * MapSize + column) * map.GetComponentCount())];
}

float Sum(WorldGeometry& geometry, int mapType)
{
    const auto& values = Map(geometry, mapType).GetValues();
    return std::accumulate(values.begin(), values.end(), 0.0f);
}

Transform Shifted(float x)
{
    Transform transform = Transform::Identity();
    transform(0, 3) = x;
    return transform;
}

TEST(ContactCamera, LookAtAlongUpTakesTheSideAxisFromTheDirection)
{
    const Transform camera = Transform::LookAt(Vector3(1, 2, 3), Vector3(0, 1, 0), Vector3(0, 1, 0));
    EXPECT_EQ(camera.column(0), Vector3(-1, 0, 0));
    EXPECT_EQ(camera.column(2), Vector3(0, 1, 0));
    EXPECT_EQ(camera.column(3), Vector3(1, 2, 3));
    CheckRecorder checks;
    EXPECT_EQ(Transform::LookAt(Vector3(1, 2, 3), Vector3(0, 2, 0), Vector3(0, 1, 0)), Transform::Identity());
    EXPECT_EQ(checks.Count(), 1u);
}

class ContactRenderer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = []
        {
            GetLibrary().RegisterMapType(2, 4, false);
            GetLibrary().RegisterMapType(3, 2, false);
            return true;
        }();
        (void)registered;
    }
    void SetUp() override
    {
        std::string reason;
        if (!Plugins::Prisk::ContactRenderer::IsAvailable(&reason))
        {
            GTEST_SKIP() << "no OpenGL 4.5 context can be made here: " << reason;
        }
    }

    double Render(WorldGeometry& a, WorldGeometry& b)
    {
        return renderer.RenderContact(&a, &b, Vector3(0, 0, 0), Vector3(0, 0, 1));
    }

    Plugins::Prisk::ContactRenderer renderer{64, 64};
};

TEST_F(ContactRenderer, OverlappingQuadsLeaveContactMarks)
{
    // a covers x in [-0.5, 1.5] just above b, which covers [-1, 1]: they overlap on [-0.5, 1].
    auto a = MakeQuad(0.02f, true);
    auto b = MakeQuad(-0.02f, true);
    a->SetObjectToWorldTransform(Shifted(0.5f));
    ASSERT_EQ(Render(*a, *b), 1.0);
    // The marks sit at each surface's own texture coordinates: a's first three quarters, b's last three.
    EXPECT_EQ(Texel(*a, 2, 2, 8), 1.0f);
    EXPECT_EQ(Texel(*a, 2, 14, 8), 0.0f);
    EXPECT_EQ(Texel(*b, 2, 2, 8), 0.0f);
    EXPECT_EQ(Texel(*b, 2, 14, 8), 1.0f);
    EXPECT_EQ(Sum(*a, 2), 12 * 16 * 4);
    EXPECT_EQ(Sum(*b, 2), 12 * 16 * 4);
    // Nothing slides on a first contact.
    EXPECT_EQ(Sum(*a, 3), 0.0f);
}

TEST_F(ContactRenderer, SurfacesApartLeaveNoMarks)
{
    auto a = MakeQuad(0.3f, true);
    auto b = MakeQuad(-0.3f, true);
    a->SetObjectToWorldTransform(Shifted(0.25f));
    ASSERT_EQ(Render(*a, *b), 1.0);
    EXPECT_EQ(Sum(*a, 2), 0.0f);
    EXPECT_EQ(Sum(*b, 2), 0.0f);
}

TEST_F(ContactRenderer, EachPairRendersAgainOnlyWhenItsDistanceChanges)
{
    auto a = MakeQuad(0.02f, true);
    auto b = MakeQuad(-0.02f, true);
    auto c = MakeQuad(0.02f, true);
    auto d = MakeQuad(-0.02f, true);
    // Translations closer than 0.02: the first render has nothing to do.
    EXPECT_EQ(Render(*a, *b), 0.0);
    a->SetObjectToWorldTransform(Shifted(0.5f));
    EXPECT_EQ(Render(*a, *b), 1.0);
    EXPECT_EQ(Render(*a, *b), 0.0);
    // Another pair at the same distance keeps its own state and renders.
    c->SetObjectToWorldTransform(Shifted(0.5f));
    EXPECT_EQ(Render(*c, *d), 1.0);

    // a slides along b: the sliding shows where the contact was before and still is.
    a->SetObjectToWorldTransform(Shifted(0.25f));
    EXPECT_EQ(Render(*a, *b), 1.0);
    EXPECT_GT(Sum(*a, 3) + Sum(*b, 3), 0.0f);
    EXPECT_EQ(Texel(*a, 3, 15, 8), 0.0f);
}

TEST_F(ContactRenderer, MapsOrMeshesThatDoNotFitAreRefused)
{
    auto a = MakeQuad(0.02f, true);
    auto b = MakeQuad(-0.02f, true);
    a->SetObjectToWorldTransform(Shifted(0.5f));
    const std::int32_t smaller[2] = {8, 8};
    b->GetMaterial()->SetFloatMap(3, MapStructureType_Surface, smaller, nullptr);
    CheckRecorder checks;
    EXPECT_EQ(Render(*a, *b), 0.0);
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_EQ(Sum(*a, 2), 0.0f);

    auto c = MakeQuad(-0.02f, true);
    c->GetMaterial()->SetFloatMap(2, MapStructureType_None, nullptr, nullptr);
    EXPECT_EQ(Render(*a, *c), 0.0);
    auto untextured = MakeQuad(-0.02f, true);
    const Vector3 vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const int counts[1] = {3};
    const int indices[3] = {0, 1, 2};
    static_cast<PolygonMesh*>(untextured->GetGeometry())->Set(vertices, 3, counts, 1, indices, nullptr, 0, nullptr);
    EXPECT_EQ(Render(*a, *untextured), 0.0);
    EXPECT_EQ(renderer.RenderContact(a.get(), nullptr, Vector3(0, 0, 0), Vector3(0, 0, 1)), 0.0);
    EXPECT_EQ(checks.Count(), 4u);
}

} // namespace ContactRendererTests
