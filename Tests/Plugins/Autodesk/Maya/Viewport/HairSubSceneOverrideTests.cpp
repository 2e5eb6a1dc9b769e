// The sub-scene override of the hair shape on the stand-in shapes: a camera orbit updates once and never rebuilds,
// rebuilds and camera-driven GPU passes are paced (a change held back is still drawn), a new surface shader rebuilds
// everything, the overlay appears above an opacity of 0.01, guides and hair switch, the ribbons are drawn, and the
// GPU and CPU images agree. The override's limiters run on a clock set here.
#include "HairDisplayTestShapes.h"
#include "ViewportImages.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeGeometryOverride.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeSubSceneOverride.h"

#include <maya/MDrawRegistry.h>
#include <maya/MShaderManager.h>

#include <cmath>

namespace HairSubSceneOverrideTests
{
using namespace HairDisplayTestShapes;
using namespace MHWRender;
using Zantiv::Hirsuvel::Vector3;

constexpr std::int64_t Millisecond = 1000000;
std::int64_t now = 0;
HairAndGuidesShapeSubSceneOverride* created = nullptr;

std::int64_t TestClock()
{
    return now;
}

MPxSubSceneOverride* CreateWithTestClock(const MObject& shape)
{
    created = new HairAndGuidesShapeSubSceneOverride(shape, &TestClock);
    return created;
}

/// The stand-ins drawn by the sub-scene override (instead of the geometry override) on the test clock.
class HairSubSceneOverrideTest : public HairDisplayTest
{
protected:
    void SetUp() override
    {
        HairDisplayTest::SetUp();
        now = 0;
        created = nullptr;
        MDrawRegistry::deregisterGeometryOverrideCreator(GuidesShapeGeometryOverride::Classification,
                                                         GuidesShapeGeometryOverride::RegistrantId);
        ASSERT_TRUE(MDrawRegistry::registerSubSceneOverrideCreator(GuidesShapeGeometryOverride::Classification,
                                                                   "testSubScene", &CreateWithTestClock));
    }
    void TearDown() override
    {
        MHostResetViewport();
        MDrawRegistry::deregisterSubSceneOverrideCreator(GuidesShapeGeometryOverride::Classification, "testSubScene");
        MDrawRegistry::registerGeometryOverrideCreator(GuidesShapeGeometryOverride::Classification,
                                                       GuidesShapeGeometryOverride::RegistrantId,
                                                       &GuidesShapeGeometryOverride::Creator);
        HairDisplayTest::TearDown();
    }

    /// A hair shape of three vertical strands of 3, 2 and 4 points, with the display attributes of the hair shape.
    std::string MakeHairShape()
    {
        const std::string name = MakeShape("testHairShape", "hairShape");
        ShapeOf(name).SetHair(MakeGuides({3, 2, 4}), true);
        for (const char* attribute :
             {"-ln hvHairDisplayMode -at short -dv 1", "-ln hvDisplayOverlay -at \"float\"",
              "-ln hvDisplayOverlayBlendMode -at short", "-ln hvCameraFacingHair -at bool -dv 1",
              "-ln hvCameraFacingNormals -at bool -dv 1"})
        {
            EXPECT_TRUE(Mel(std::string("addAttr ") + attribute + " " + name));
        }
        return name;
    }
    /// One viewport update after the clock moved on.
    std::vector<MHostViewportShape> Frame(std::int64_t milliseconds)
    {
        now += milliseconds * Millisecond;
        return MHostUpdateViewport();
    }
    /// The shape's hair replaced by a copy (a new hair object), moved along x.
    void ChangeHair(const std::string& name, float x)
    {
        auto hair = std::make_shared<Hair>(*ShapeOf(name).hair);
        std::vector<Vector3> points(std::size_t(hair->GetVertexCount()));
        hair->GetVertices(0, hair->GetVertexCount(), points.data(), Zantiv::Hirsuvel::CoordinateSpace_Object);
        for (Vector3& p : points)
        {
            p[0] += x;
        }
        hair->SetVertices(0, hair->GetVertexCount(), points.data(), Zantiv::Hirsuvel::CoordinateSpace_Object);
        ShapeOf(name).SetHair(hair, true);
    }
    /// The x of the first strand's root: halfway between its left and right ribbon vertices.
    static float RootX(const MHostViewportShape& shape)
    {
        const MHostViewportItem* shaded = Item(shape, "shaded");
        if (shaded == nullptr || shaded->streams.empty() || shaded->streams[0].name != "positions")
        {
            return NAN;
        }
        const auto& values = shaded->streams[0].values;
        return 0.5f * (values[0] + values[values.size() / 2]);
    }
    static int CountDifferent(const MHostViewportImage& a, const MHostViewportImage& b, int tolerance)
    {
        int count = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        {
            for (std::size_t c = 0; c < 3; ++c)
            {
                if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance)
                {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
};

TEST_F(HairSubSceneOverrideTest, ACameraOrbitUpdatesOnceAndNeverRebuilds)
{
    MakeHairShape();
    ASSERT_EQ(Frame(1000).size(), 1u);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRebuildCount(), 1) << "a new override rebuilds at once";
    Frame(1000);
    const int updates = created->GetUpdateCount();
    EXPECT_EQ(created->GetRebuildCount(), 1) << "a still view of an unchanged hair does not rebuild";

    const struct
    {
        double cameraX;
        int newUpdates;
    } frames[] = {{5.0, 1}, {10.0, 0}, {15.0, 0}, {15.0, 1}, {15.0, 1}};
    int expected = updates;
    for (const auto& f : frames)
    {
        ASSERT_TRUE(Mel("setAttr persp.translateX " + std::to_string(f.cameraX)));
        Frame(1000);
        expected += f.newUpdates;
        EXPECT_EQ(created->GetUpdateCount(), expected) << "camera at x " << f.cameraX;
    }
    EXPECT_EQ(created->GetRebuildCount(), 1) << "the orbit never rebuilt the ribbons";
}

TEST_F(HairSubSceneOverrideTest, RebuildsArePacedAndAHeldBackChangeIsStillDrawn)
{
    const std::string name = MakeHairShape();
    Frame(1000);
    const int first = created->GetRebuildCount();
    // A new hair object every 10 ms for one second: at most 30 rebuilds (one every 33.3 ms).
    for (int frame = 1; frame <= 100; ++frame)
    {
        ChangeHair(name, 0.01f);
        Frame(10);
    }
    const int rebuilds = created->GetRebuildCount() - first;
    EXPECT_LE(rebuilds, 31);
    EXPECT_GE(rebuilds, 20);
    // The last change came 10 ms after a rebuild: it is held back, then drawn once the limiter is due.
    const float before = ShapeOf(name).hair->GetBoundingBox().min()[0];
    ChangeHair(name, 1.0f);
    const auto held = Frame(1);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NEAR(RootX(held[0]), before, 1e-4f) << "held back";
    const auto drawn = Frame(100);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(RootX(drawn[0]), before + 1.0f, 1e-4f) << "the ribbons show the last hair";
}

TEST_F(HairSubSceneOverrideTest, ANewSurfaceShaderRebuildsEverything)
{
    const std::string name = MakeHairShape();
    auto shapes = Frame(1000);
    const MHostViewportItem* shaded = Item(shapes[0], "shaded");
    ASSERT_NE(shaded, nullptr);
    EXPECT_TRUE(shaded->enabled);
    EXPECT_EQ(shaded->stockShader, MShaderManager::k3dDefaultMaterialShader) << "no shading group: the stock material";
    EXPECT_EQ(shaded->indices.size(), 6u * (2 + 1 + 3)) << "6 indices per segment";
    const int rebuilds = created->GetRebuildCount();

    ASSERT_TRUE(Mel("createNode lambert -n red"));
    ASSERT_TRUE(Mel("setAttr red.color -type double3 1 0 0"));
    ASSERT_TRUE(Mel("createNode shadingEngine -n redSG"));
    ASSERT_TRUE(Mel("connectAttr red.outColor redSG.surfaceShader"));
    ASSERT_TRUE(Mel("sets -forceElement redSG " + name));
    shapes = Frame(1);
    EXPECT_EQ(created->GetRebuildCount(), rebuilds + 1) << "a shader change rebuilds, whatever the limiter says";
    EXPECT_TRUE(created->GetBuffers().WasLastFillFull());
    EXPECT_EQ(Item(shapes[0], "shaded")->shaderParameters.at("diffuseColor"), (std::vector<float>{1, 0, 0, 1}));
    shapes = Frame(1000);
    EXPECT_EQ(created->GetRebuildCount(), rebuilds + 1) << "the same shader again: no rebuild";
}

TEST_F(HairSubSceneOverrideTest, TheOverlayShowsAboveOnePercentOpacity)
{
    const std::string name = MakeHairShape();
    ASSERT_TRUE(Mel("setAttr " + name + ".hvDisplayOverlayBlendMode 1"));
    const struct
    {
        float opacity;
        bool shown;
    } cases[] = {{0.0f, false}, {0.01f, false}, {0.02f, true}, {1.0f, true}, {0.005f, false}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel("setAttr " + name + ".hvDisplayOverlay " + std::to_string(c.opacity)));
        const auto shapes = Frame(1000);
        const MHostViewportItem* overlay = Item(shapes[0], "overlayItem");
        EXPECT_EQ(overlay != nullptr && overlay->enabled, c.shown) << "opacity " << c.opacity;
        if (c.shown && overlay != nullptr)
        {
            EXPECT_FLOAT_EQ(overlay->shaderParameters.at("opacity")[0], c.opacity);
            EXPECT_EQ(overlay->shaderParameters.at("blendMode")[0], 1.0f);
            EXPECT_EQ(overlay->indices, Item(shapes[0], "shaded")->indices) << "the ribbon triangles";
            ASSERT_FALSE(overlay->streams.empty());
            EXPECT_EQ(overlay->streams.back().name, "col");
        }
    }
    EXPECT_EQ(HairAndGuidesShapeSubSceneOverride::GetOverlayBlendMode(), 1);
}

TEST_F(HairSubSceneOverrideTest, GuidesAndHairSwitch)
{
    const std::string name = MakeHairShape();
    auto shapes = Frame(1000);
    EXPECT_TRUE(Item(shapes[0], "shaded")->enabled);
    ShapeOf(name).SetHair(MakeGuides({3, 2, 4}), false);
    shapes = Frame(1000);
    EXPECT_TRUE(created->GetDisplayCache().isGuides_);
    EXPECT_FALSE(Item(shapes[0], "shaded")->enabled) << "guides draw no ribbons";
    const MHostViewportItem* wire = Item(shapes[0], "wireframeConstColor");
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->indices, (std::vector<unsigned>{0, 1, 1, 2, 3, 4, 5, 6, 6, 7, 7, 8})) << "the guide lines";
    ShapeOf(name).SetHair(MakeGuides({3, 2, 4}), true);
    shapes = Frame(1000);
    EXPECT_FALSE(created->GetDisplayCache().isGuides_);
    EXPECT_TRUE(Item(shapes[0], "shaded")->enabled);
    EXPECT_EQ(created->GetValue(2, nullptr) > 0, true);
    EXPECT_EQ(created->GetValue(1, nullptr), -1);
}

TEST_F(HairSubSceneOverrideTest, DrawsRibbonsAndTheGpuModeAgreesWithTheCpuMode)
{
    std::string reason;
    if (!MHostViewportCanDraw(&reason))
    {
        GTEST_SKIP() << "no OpenGL here: " << reason;
    }
    const std::string name = MakeHairShape();
    MHostViewportImage cpu, gpu;
    now += 1000 * Millisecond;
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, cpu));
    EXPECT_GT(ViewportImages::CountForeground(cpu.rgba.data(), 100, 100), 20) << "the ribbons are drawn";
    ASSERT_TRUE(Mel("setAttr " + name + ".hvHairDisplayMode 2"));
    now += 1000 * Millisecond;
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, gpu));
    ASSERT_TRUE(created->GetBuffers().GetGpuModeOfLastFill()) << "the compute program runs here";
    EXPECT_LE(CountDifferent(cpu, gpu, 8), 5) << "GPU and CPU ribbons look alike";

    // Moving the camera every 5 ms for a second turns the ribbons at most 60 times, without a rebuild.
    const int rebuilds = created->GetRebuildCount();
    for (int frame = 1; frame <= 200; ++frame)
    {
        ASSERT_TRUE(Mel("setAttr persp.translateX " + std::to_string(0.05 * frame)));
        Frame(5);
    }
    EXPECT_LE(created->GetCameraDispatchCount(), 61);
    EXPECT_GE(created->GetCameraDispatchCount(), 30);
    EXPECT_EQ(created->GetRebuildCount(), rebuilds);
}

} // namespace HairSubSceneOverrideTests
