// The hair display of the geometry override: ribbons from the shape's hair with hidden strands left out, rebuilt only
// for a new hair object, the streams a shader asks for (normals, texture coordinates, formats that do not fit) and
// the switch between hair and guides.
#include "HairDisplayTestShapes.h"

#include "Tests/Private/HairTestSupport.h"

#include <maya/MHWGeometry.h>
#include <maya/MShaderManager.h>
#include <maya/MViewport2Renderer.h>

namespace HairOverrideTests
{
using namespace HairDisplayTestShapes;
using namespace MHWRender;
using Zantiv::Hirsuvel::Vector3;

class HairOverrideTest : public HairDisplayTest
{
protected:
    /// A hair shape showing three strands of 3, 2 and 4 points, the middle one hidden.
    std::string MakeHairWithHiddenStrand()
    {
        const std::string name = MakeShape("testHairShape", "hairShape");
        auto hair = MakeGuides({3, 2, 4});
        const unsigned hidden = 1;
        hair->SetHiddenStrandIds(&hidden, 1);
        ShapeOf(name).SetHair(hair, true);
        return name;
    }

    /// Runs populateGeometry of the override with the requirements given and the items.
    static void Populate(GuidesShapeGeometryOverride& override, const std::vector<MVertexBufferDescriptor>& streams,
                         MRenderItemList& items, MGeometry& data)
    {
        MGeometryRequirements requirements;
        for (const auto& d : streams)
        {
            requirements.hostAdd(d);
        }
        override.populateGeometry(requirements, items, data);
    }

    static std::vector<float> Values(const MVertexBuffer& buffer)
    {
        const auto& bytes = buffer.hostStorage().committed;
        std::vector<float> values(bytes.size() / sizeof(float));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
        return values;
    }

    static const MVertexBuffer* BufferNamed(const MGeometry& data, const char* name)
    {
        for (int i = 0; i < data.vertexBufferCount(); ++i)
        {
            if (data.vertexBuffer(i)->descriptor().name() == name)
            {
                return data.vertexBuffer(i);
            }
        }
        return nullptr;
    }
};

TEST_F(HairOverrideTest, HiddenStrandsGetNoVerticesAndOthersKeepTheirOffsets)
{
    const std::string name = MakeHairWithHiddenStrand();
    const auto shapes = MHostUpdateViewport();
    const MHostViewportShape* shape = Find(shapes, name);
    ASSERT_NE(shape, nullptr);
    const MHostViewportStream* positions = Stream(*shape, MGeometry::kPosition);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->vertexCount, 2u * (3 + 4)) << "two ribbon vertices per point of the shown strands";
    const MHostViewportItem* shaded = Item(*shape, "shaded");
    ASSERT_NE(shaded, nullptr);
    EXPECT_TRUE(shaded->enabled);
    const std::vector<unsigned> expected = {0, 1, 2, 2, 1, 3,  2,  3, 4,  4,  3,  5,  6,  7,  8,
                                            8, 7, 9, 8, 9, 10, 10, 9, 11, 10, 11, 12, 12, 11, 13};
    EXPECT_EQ(shaded->indices, expected);
    // The last strand's ribbon starts at vertex 6, at the height of its first point.
    EXPECT_FLOAT_EQ(positions->values[3 * 6 + 1], 0.0f);
    EXPECT_NEAR(positions->values[3 * 6 + 0], 4.0f, 1.0f) << "strand 2 stands at x = 4";
    const MHostViewportItem* wire = Item(*shape, "wireframeConstColor");
    ASSERT_NE(wire, nullptr);
    EXPECT_TRUE(wire->enabled);
    EXPECT_EQ(wire->drawMode, int(MGeometry::kWireframe));
    EXPECT_FALSE(Item(*shape, "wireframeColorPerVertex")->enabled) << "the per-vertex wire shows guides only";
}

TEST_F(HairOverrideTest, AnUnchangedHairObjectKeepsTheCacheANewOneRebuildsIt)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    TestHairShape& shape = ShapeOf(name);
    shape.SetHair(MakeGuides({2}), true);
    GuidesShapeGeometryOverride override(NodeOf(name));
    override.updateDG();
    const float before = override.GetDisplayCache().positions_.at(2)[1];
    EXPECT_FLOAT_EQ(before, 1.0f);

    // The same hair object with moved points: not looked at again.
    const Vector3 moved[2] = {Vector3(0, 0, 0), Vector3(0, 5, 0)};
    shape.hair->SetVertices(0, 2, moved, Zantiv::Hirsuvel::CoordinateSpace_Object);
    override.updateDG();
    EXPECT_FLOAT_EQ(override.GetDisplayCache().positions_.at(2)[1], before);

    // While the scene renders nothing changes either.
    auto copy = std::make_shared<Hair>(*shape.hair);
    shape.rendering = true;
    shape.SetHair(copy, true);
    override.updateDG();
    EXPECT_FLOAT_EQ(override.GetDisplayCache().positions_.at(2)[1], before);

    // A new object with the same content is built again.
    shape.rendering = false;
    override.updateDG();
    EXPECT_FLOAT_EQ(override.GetDisplayCache().positions_.at(2)[1], 5.0f);
}

TEST_F(HairOverrideTest, FourTextureStreamsFillTheFirstAsWCoordinate)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    ShapeOf(name).SetHair(MakeGuides({3}), true);
    GuidesShapeGeometryOverride override(NodeOf(name));
    override.updateDG();
    const auto& cache = override.GetDisplayCache();
    ASSERT_EQ(cache.positions_.size(), 6u);
    ASSERT_EQ(cache.textureCoordinates_.size(), 6u);
    MRenderItemList items;
    MGeometry data;
    std::vector<MVertexBufferDescriptor> streams = {
        MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3)};
    for (const char* uv : {"uvA", "uvB", "uvC", "uvD"})
    {
        streams.emplace_back(uv, MGeometry::kTexture, MGeometry::kFloat, 2);
    }
    Populate(override, streams, items, data);
    const std::vector<float> first = Values(*BufferNamed(data, "uvA"));
    const std::vector<float> second = Values(*BufferNamed(data, "uvB"));
    ASSERT_EQ(first.size(), 12u);
    ASSERT_EQ(second.size(), 12u);
    for (std::size_t v = 0; v < 6; ++v)
    {
        EXPECT_FLOAT_EQ(first[2 * v], cache.textureCoordinates_[v][2]) << "w of vertex " << v;
        EXPECT_FLOAT_EQ(first[2 * v + 1], cache.textureCoordinates_[v][2]);
        EXPECT_FLOAT_EQ(second[2 * v], cache.textureCoordinates_[v][0]) << "u of vertex " << v;
        EXPECT_FLOAT_EQ(second[2 * v + 1], cache.textureCoordinates_[v][1]);
    }
}

TEST_F(HairOverrideTest, AStreamOfAnotherFormatIsSkippedWithAnError)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    ShapeOf(name).SetHair(MakeGuides({3}), true);
    GuidesShapeGeometryOverride override(NodeOf(name));
    override.updateDG();
    MRenderItemList items;
    MGeometry data;
    HairTestSupport::ReportCapture capture;
    EXPECT_NO_THROW(Populate(override,
                             {MVertexBufferDescriptor("wide", MGeometry::kNormal, MGeometry::kFloat, 4),
                              MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3),
                              MVertexBufferDescriptor("tint", MGeometry::kColor, MGeometry::kFloat, 3)},
                             items, data));
    EXPECT_EQ(BufferNamed(data, "wide"), nullptr);
    EXPECT_EQ(BufferNamed(data, "tint"), nullptr);
    const MVertexBuffer* positions = BufferNamed(data, "");
    ASSERT_NE(positions, nullptr) << "the stream that fits is still filled";
    EXPECT_EQ(Values(*positions).size(), 18u);
    bool logged = false;
    for (std::size_t i = 0; i < capture.log.messages.size(); ++i)
    {
        logged = logged || (capture.log.levels[i] == Zantiv::Log::Level::Error &&
                            capture.log.messages[i].find(L"desc.dimension() == 3") != std::wstring::npos);
    }
    EXPECT_TRUE(logged);
    EXPECT_FALSE(override.GetDisplayCache().streamsDirty_);
}

TEST_F(HairOverrideTest, RibbonNormalsFaceAcrossTheRibbonAndBitangentsCompleteTheFrame)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    ShapeOf(name).SetHair(MakeGuides({3}), true);
    GuidesShapeGeometryOverride override(NodeOf(name));
    override.updateDG();
    MRenderItemList items;
    MGeometry data;
    Populate(override,
             {MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3),
              MVertexBufferDescriptor("", MGeometry::kNormal, MGeometry::kFloat, 3),
              MVertexBufferDescriptor("", MGeometry::kBitangent, MGeometry::kFloat, 3)},
             items, data);
    const auto& cache = override.GetDisplayCache();
    ASSERT_EQ(cache.normals_.size(), 6u);
    for (std::size_t v = 0; v < 6; ++v)
    {
        // A flat ribbon: every normal is the same unit vector, square to the strand and to the ribbon's width.
        EXPECT_NEAR(cache.normals_[v].length(), 1.0f, 1e-5f);
        EXPECT_NEAR(cache.normals_[v].dot(cache.normals_[0]), 1.0f, 1e-5f);
        EXPECT_NEAR(cache.normals_[v].dot(cache.positions_[2] - cache.positions_[0]), 0.0f, 1e-4f);
        EXPECT_NEAR(cache.normals_[v].dot(cache.tangents_[v]), 0.0f, 1e-4f);
        const Vector3 expected = cache.normals_[v].cross(cache.tangents_[v]);
        EXPECT_NEAR((cache.bitangents_[v] - expected).length(), 0.0f, 1e-6f);
    }
}

TEST_F(HairOverrideTest, GuideLineStripsGetUpNormalsAndZeroControlPointNormals)
{
    const std::string name = MakeShape("testEditGuidesShape", "editShape");
    TestEditGuidesShape& shape = EditShapeOf(name);
    shape.SetHair(MakeGuides({3, 2}), false);
    shape.editMode = GuidesEditMode::Strand;
    GuidesShapeGeometryOverride override(NodeOf(name));
    override.updateDG();
    const auto& cache = override.GetDisplayCache();
    ASSERT_EQ(cache.positions_.size(), 5u);
    ASSERT_EQ(cache.activeControlPoints_.size() + cache.nonActiveControlPoints_.size(), 2u)
        << "one control point per strand in Strand mode";
    MRenderItemList items;
    MGeometry data;
    Populate(override,
             {MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3),
              MVertexBufferDescriptor("n", MGeometry::kNormal, MGeometry::kFloat, 3)},
             items, data);
    const std::vector<float> normals = Values(*BufferNamed(data, "n"));
    ASSERT_EQ(normals.size(), 3u * 7);
    for (std::size_t v = 0; v < 7; ++v)
    {
        const float z = v < 5 ? 1.0f : 0.0f;
        EXPECT_EQ(normals[3 * v], 0.0f);
        EXPECT_EQ(normals[3 * v + 1], 0.0f);
        EXPECT_EQ(normals[3 * v + 2], z) << "vertex " << v;
    }
}

TEST_F(HairOverrideTest, AHairShapeFedGuidesDrawsGuidesAndSwitchesBack)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    TestHairShape& shape = ShapeOf(name);
    auto hair = MakeGuides({3, 3});
    struct Step
    {
        const char* name;
        bool asHairData;
        bool guides;
        std::size_t vertices;
    };
    const std::vector<Step> steps = {
        {"hair data", true, false, 12},
        {"guides data", false, true, 6},
        {"the same hair again", true, false, 12},
    };
    GuidesShapeGeometryOverride override(NodeOf(name));
    for (const Step& step : steps)
    {
        shape.SetHair(hair, step.asHairData);
        override.updateDG();
        const auto& cache = override.GetDisplayCache();
        EXPECT_EQ(cache.isGuides_, step.guides) << step.name;
        EXPECT_EQ(cache.pointVertexCount_, step.guides ? 1 : 2) << step.name;
        EXPECT_EQ(cache.positions_.size(), step.vertices) << step.name;
    }

    // A guides shape shows guides whatever it holds.
    const std::string guides = MakeShape("testGuidesShape", "guidesShape");
    ShapeOf(guides).SetHair(hair, true);
    GuidesShapeGeometryOverride guidesOverride(NodeOf(guides));
    guidesOverride.updateDG();
    EXPECT_TRUE(guidesOverride.GetDisplayCache().isGuides_);
    EXPECT_EQ(guidesOverride.GetDisplayCache().positions_.size(), 6u);
}

TEST_F(HairOverrideTest, TheOverrideReportsItsMemoryAsTheShapesGeometryOverrideComponent)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    TestHairShape& shape = ShapeOf(name);
    shape.SetHair(MakeGuides({4}), true);
    {
        GuidesShapeGeometryOverride override(NodeOf(name));
        Zantiv::Profile::IActiveComponent* component = shape.profile.GetActiveComponent("GeometryOverride");
        ASSERT_EQ(component, static_cast<Zantiv::Profile::IActiveComponent*>(&override));
        override.updateDG();
        EXPECT_GE(component->GetValue(2, nullptr), std::int64_t(8 * 12)) << "at least the eight ribbon positions";
        EXPECT_EQ(component->GetValue(2, nullptr), override.GetMemoryUsage());
        EXPECT_EQ(component->GetValue(1, nullptr), -1);
    }
    EXPECT_EQ(shape.profile.GetActiveComponent("GeometryOverride"), nullptr);
}

TEST_F(HairOverrideTest, ResetEmptiesEveryStreamAndTheControlPoints)
{
    HairAndGuidesShapeCommon cache;
    const Vector3 v(1, 2, 3);
    for (auto* list :
         {&cache.positions_, &cache.normals_, &cache.tangents_, &cache.bitangents_, &cache.textureCoordinates_,
          &cache.nonActiveControlPoints_, &cache.activeControlPoints_, &cache.controlPointInfluence_})
    {
        list->assign(3, v);
    }
    cache.strandVertexCounts_ = {3};
    cache.strandFirstVertices_ = {0};
    cache.controlPointSpans_ = {0, 2};
    cache.indexingDirty_ = cache.streamsDirty_ = false;
    cache.pointVertexCount_ = 2;
    cache.lineWidth_ = 3.0f;
    cache.Reset();
    for (const auto* list :
         {&cache.positions_, &cache.normals_, &cache.tangents_, &cache.bitangents_, &cache.textureCoordinates_,
          &cache.nonActiveControlPoints_, &cache.activeControlPoints_, &cache.controlPointInfluence_})
    {
        EXPECT_TRUE(list->empty());
    }
    EXPECT_TRUE(cache.strandVertexCounts_.empty() && cache.strandFirstVertices_.empty() &&
                cache.controlPointSpans_.empty());
    EXPECT_TRUE(cache.indexingDirty_ && cache.streamsDirty_);
    EXPECT_EQ(cache.pointVertexCount_, 2);
    EXPECT_EQ(cache.lineWidth_, 3.0f);
}

} // namespace HairOverrideTests
