// The guides display: colours by channel, group, frozen and selected strands, the render items for each display
// status of the shape, select-by-group and the converters that pick strands and control points.
#include "HairDisplayTestShapes.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/EditPointConverter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RenderItemUserData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandConverter.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MSelectionContext.h>
#include <maya/MSelectionList.h>

namespace GuidesDisplayTests
{
using namespace HairDisplayTestShapes;
using namespace MHWRender;
using StrandDataType = Zantiv::Hirsuvel::IHair::StrandDataType;

class GuidesDisplayTest : public HairDisplayTest
{
protected:
    /// An edit-guides shape with three guides of 2 points each.
    TestEditGuidesShape& MakeEditShape()
    {
        MakeShape("testEditGuidesShape", "editShape");
        TestEditGuidesShape& shape = EditShapeOf("editShape");
        shape.SetHair(MakeGuides({2, 2, 2}), false);
        return shape;
    }
    /// The colour of the first vertex of each strand after a viewport update.
    std::vector<std::vector<float>> StrandColors(const std::string& name, int strands, int pointsPerStrand)
    {
        const auto shapes = MHostUpdateViewport();
        const MHostViewportShape* shape = Find(shapes, name);
        std::vector<std::vector<float>> colors;
        for (int s = 0; shape != nullptr && s < strands; ++s)
        {
            colors.push_back(ColorOf(*shape, s * pointsPerStrand));
        }
        return colors;
    }
    /// Makes strands the active component of the shape, as a pick in component mode does.
    static void SelectStrands(const std::string& name, const std::vector<int>& strands)
    {
        MFnSingleIndexedComponent component;
        MObject object = component.create(MFn::kMeshPolygonComponent);
        for (const int s : strands)
        {
            component.addElement(s);
        }
        MSelectionList list;
        list.add(PathOf(name), object);
        MGlobal::setActiveSelectionList(list);
        MGlobal::setHiliteList(list);
    }
};

using Rgba = std::vector<float>;

/// The elements of a single-indexed component, in order; none for a null object.
std::vector<int> Elements(const MObject& component)
{
    MIntArray elements;
    if (!component.isNull())
    {
        MFnSingleIndexedComponent(component).getElements(elements);
    }
    std::vector<int> result;
    for (unsigned i = 0; i < elements.length(); ++i)
    {
        result.push_back(elements[i]);
    }
    return result;
}

TEST_F(GuidesDisplayTest, PerStrandChannelZeroIsNotShownChannelOneIs)
{
    TestEditGuidesShape& shape = MakeEditShape();
    OperatorHairBuilders::AddChannel(*shape.hair, StrandDataType::PerStrand, u"Selection", {0.9f, 0.9f, 0.9f});
    OperatorHairBuilders::AddChannel(*shape.hair, StrandDataType::PerStrand, u"Tint", {0.25f, -1.0f, 0.5f});
    shape.channelType = 0;
    shape.channelIndex = 0;
    const auto dormant = StrandColors("editShape", 3, 2);
    ASSERT_EQ(dormant.size(), 3u);
    EXPECT_EQ(dormant[0], dormant[1]) << "channel 0 holds selection weights: the wire colour for every strand";

    MHostResetViewport();
    shape.channelIndex = 1;
    const auto tinted = StrandColors("editShape", 3, 2);
    EXPECT_EQ(tinted[0], (Rgba{0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(tinted[1], (Rgba{0.0f, 0.0f, 0.0f, 1.0f})) << "values below 0 show as black";
    EXPECT_EQ(tinted[2], (Rgba{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(GuidesDisplayTest, AChannelIndexBeyondTheCountFallsBackToChannelZero)
{
    TestEditGuidesShape& shape = MakeEditShape();
    OperatorHairBuilders::AddChannel(*shape.hair, StrandDataType::PerVertex, u"Weight",
                                     {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    shape.channelType = 1;
    shape.channelIndex = 4;
    HairTestSupport::ReportCapture capture;
    const auto colors = StrandColors("editShape", 3, 2);
    EXPECT_EQ(capture.log.Count(L"Selected channel index 4 is larger than channel count 1"), 1);
    EXPECT_EQ(colors[1], (Rgba{0.3f, 0.3f, 0.3f, 1.0f})) << "per-vertex channel 0 is shown";
}

TEST_F(GuidesDisplayTest, FailedChannelReadsKeepEveryStrandsColour)
{
    TestEditGuidesShape& shape = MakeEditShape();
    shape.channelType = 1; // per vertex, but the hair has no vertex channel at all
    shape.channelIndex = 0;
    HairTestSupport::ReportCapture capture;
    GuidesShapeGeometryOverride override(NodeOf("editShape"));
    override.updateDG();
    EXPECT_EQ(override.colorValues_.size(), 6u) << "one value per vertex, default 0, even when reads fail";
    EXPECT_EQ(capture.log.Count(L"Cannot get strand channel data"), 3);
}

TEST_F(GuidesDisplayTest, FrozenGreyOverChannelColoursAndSoftSelectionWeights)
{
    TestEditGuidesShape& shape = MakeEditShape();
    OperatorHairBuilders::AddChannel(*shape.hair, StrandDataType::PerStrand, u"Selection", {0.25f, 1.0f, 1.0f});
    OperatorHairBuilders::AddChannel(*shape.hair, StrandDataType::PerStrand, u"Tint", {0.5f, 0.5f, 0.5f});
    const unsigned selected = 0;
    const unsigned frozen = 2;
    shape.hair->SetSelectedStrandIds(&selected, 1);
    shape.hair->SetFrozenStrandIds(&frozen, 1);
    shape.channelType = 0;
    shape.channelIndex = 1;
    shape.useSoftSelection = true;
    SelectStrands("editShape", {0});
    const auto colors = StrandColors("editShape", 3, 2);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], (Rgba{1.0f, 0.75f, 0.0f, 1.0f})) << "weight 0.25";
    EXPECT_EQ(colors[1], (Rgba{0.5f, 0.5f, 0.5f, 1.0f})) << "an unselected strand keeps its channel colour";
    EXPECT_EQ(colors[2], (Rgba{0.3f, 0.3f, 0.3f, 1.0f})) << "frozen";
}

TEST_F(GuidesDisplayTest, ActiveStrandsAreRedWithoutWeights)
{
    MakeEditShape();
    SelectStrands("editShape", {1});
    const auto colors = StrandColors("editShape", 3, 2);
    EXPECT_EQ(colors[1], (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(colors[0], (Rgba{0.0f, 0.0f, 1.0f, 1.0f})) << "blue wire while components are edited";
}

TEST_F(GuidesDisplayTest, StrandGroupsUseTheFixedPalette)
{
    const std::string name = MakeShape("testGuidesShape", "guidesShape");
    auto hair = MakeGuides({2, 2, 2});
    OperatorHairBuilders::SetGroups(*hair, {3, 0, 33});
    hair->AddDisplayFlags(Hair::ShowColorGuides);
    hair->SetGuidesWidth(2.5f);
    ShapeOf(name).SetHair(hair, false);
    const auto colors = StrandColors(name, 3, 2);
    const MColor& three = GetStrandGroupColor(3);
    EXPECT_EQ(colors[0], (Rgba{three.r, three.g, three.b, 1.0f}));
    EXPECT_EQ(colors[2], colors[0]) << "group 33 is palette entry 3";
    EXPECT_NE(colors[1], colors[0]);
    const auto shapes = MHostUpdateViewport();
    const MHostViewportItem* wire = Item(*Find(shapes, name), "wireframeColorPerVertex");
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->shaderParameters.at("lineWidth"), (std::vector<float>{2.5f, 2.5f}))
        << "the width the edit node stored in the hair";
}

TEST_F(GuidesDisplayTest, DisplayStatusSetsItemsAndColours)
{
    const std::string name = MakeShape("testGuidesShape", "guidesShape");
    MakeShape("testGuidesShape", "otherShape");
    ShapeOf(name).SetHair(MakeGuides({2}), false);
    ShapeOf("otherShape").SetHair(MakeGuides({2}), false);
    struct Case
    {
        const char* name;
        const char* select;
        bool constWire;
        std::vector<float> color;
    };
    const std::vector<Case> cases = {
        {"dormant", "", false, {0.0f, 0.016f, 0.376f, 1.0f}},
        {"lead", "select -r guidesShapeParent", true, {0.263f, 1.0f, 0.639f, 1.0f}},
        {"active", "select -r guidesShapeParent otherShapeParent", true, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"templated", "select -cl; setAttr guidesShape.template 1", false, {0.45f, 0.45f, 0.45f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Mel(std::string("select -cl;") + c.select)) << c.name;
        const auto shapes = MHostUpdateViewport();
        const MHostViewportShape* shape = Find(shapes, name);
        ASSERT_NE(shape, nullptr) << c.name;
        EXPECT_EQ(Item(*shape, "shaded"), nullptr) << "line strips have no shaded item";
        const MHostViewportItem* constWire = Item(*shape, "wireframeConstColor");
        const MHostViewportItem* colorWire = Item(*shape, "wireframeColorPerVertex");
        EXPECT_EQ(constWire->enabled, c.constWire) << c.name;
        EXPECT_EQ(colorWire->enabled, !c.constWire) << c.name;
        const MHostViewportItem* shown = c.constWire ? constWire : colorWire;
        EXPECT_EQ(shown->drawMode, int(MGeometry::kAll)) << c.name;
        // The constant wire has a solid colour; the per-vertex wire takes the base colour in its colour stream.
        const auto color = c.constWire ? constWire->shaderParameters.at("solidColor") : ColorOf(*shape, 0);
        ASSERT_EQ(color.size(), 4u) << c.name;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(color[std::size_t(k)], c.color[std::size_t(k)], 1e-3) << c.name;
        }
        EXPECT_FALSE(Item(*shape, "nonActiveCP")->enabled) << c.name;
    }
}

TEST_F(GuidesDisplayTest, ControlPointsShowWhileEditingUnlessTemplated)
{
    TestEditGuidesShape& shape = MakeEditShape();
    shape.editMode = GuidesEditMode::Strand;
    SelectStrands("editShape", {});
    {
        const auto shapes = MHostUpdateViewport();
        const MHostViewportShape* drawn = Find(shapes, "editShape");
        ASSERT_NE(drawn, nullptr);
        const MHostViewportItem* points = Item(*drawn, "nonActiveCP");
        ASSERT_NE(points, nullptr);
        EXPECT_TRUE(drawn->displayStatus == kHilite || drawn->displayStatus == kActiveComponent);
        EXPECT_TRUE(points->enabled);
        EXPECT_EQ(points->shaderParameters.at("pointSize"), (std::vector<float>{2.0f, 2.0f}));
        EXPECT_EQ(points->indices, (std::vector<unsigned>{6, 7, 8})) << "after the six strand vertices";
    }
    ASSERT_TRUE(Mel("setAttr editShape.template 1"));
    const auto shapes = MHostUpdateViewport();
    EXPECT_FALSE(Item(*Find(shapes, "editShape"), "nonActiveCP")->enabled);
}

TEST_F(GuidesDisplayTest, AnExistingItemKeepsItsShaderAndTheAssignedMaterialGoesToRibbons)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    ShapeOf(name).SetHair(MakeGuides({2}), true);
    GuidesShapeGeometryOverride override(NodeOf(name));
    override.updateDG();
    const MShaderManager* shaders = MRenderer::theRenderer()->getShaderManager();
    MRenderItemList list;
    MRenderItem* material =
        MRenderItem::Create("StandardShadedItem", MRenderItem::MaterialSceneItem, MGeometry::kTriangles);
    MShaderInstance* lambert = shaders->getStockShader(MShaderManager::k3dDefaultMaterialShader);
    material->setShader(lambert);
    list.append(material);
    MRenderItem* wire = MRenderItem::Create("wireframeConstColor", MRenderItem::MaterialSceneItem, MGeometry::kLines);
    MShaderInstance* fat = shaders->getStockShader(MShaderManager::k3dFatPointShader);
    wire->setShader(fat);
    list.append(wire);
    override.updateRenderItems(PathOf(name), list);
    const int shaded = list.indexOf("shaded");
    ASSERT_GE(shaded, 0);
    EXPECT_EQ(list.itemAt(shaded)->getShader(), material->getShader()) << "ribbons use the shape's material";
    EXPECT_EQ(wire->getShader(), fat) << "an existing item keeps its shader";
    EXPECT_EQ(wire->drawMode(), MGeometry::kWireframe);
    shaders->releaseShader(lambert);
    shaders->releaseShader(fat);
}

TEST_F(GuidesDisplayTest, SelectByGroupExpandsPicksButNeverGroupZero)
{
    TestEditGuidesShape& shape = MakeEditShape();
    OperatorHairBuilders::SetGroups(*shape.hair, {3, 0, 3});
    shape.selectByGroup = true;
    GuidesShapeGeometryOverride override(NodeOf("editShape"));
    struct Case
    {
        const char* name;
        int picked;
        std::vector<int> expected;
    };
    for (const Case& c : std::vector<Case>{{"group 3", 0, {0, 2}}, {"group 0", 1, {1}}})
    {
        MFnSingleIndexedComponent component;
        MObject object = component.create(MFn::kMeshPolygonComponent);
        component.addElement(c.picked);
        EXPECT_TRUE(
            override.RefineSelectionPath(const_cast<HairAndGuidesShapeCommon&>(override.GetDisplayCache()), object));
        std::vector<int> got = Elements(object);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(GuidesDisplayTest, StrandConverterPicksOnlyInRootAndBrushModesAndSkipsFrozenStrands)
{
    TestEditGuidesShape& shape = MakeEditShape();
    const unsigned frozen = 1;
    shape.hair->SetFrozenStrandIds(&frozen, 1);
    MRenderItem* item =
        MRenderItem::Create("wireframeColorPerVertex", MRenderItem::MaterialSceneItem, MGeometry::kLines);
    item->hostSetSourcePath(PathOf("editShape"));
    auto* user = new RenderItemUserData();
    user->indices_ = {0, 1, 2, 3, 4, 5};
    item->setCustomData(user);
    struct Case
    {
        GuidesEditMode mode;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {{GuidesEditMode::None, {}},
                                     {GuidesEditMode::Root, {0, 2}},
                                     {GuidesEditMode::Strand, {}},
                                     {GuidesEditMode::Brush, {0, 2}}};
    for (const Case& c : cases)
    {
        shape.editMode = c.mode;
        StrandConverter converter;
        converter.initialize(*item);
        for (int primitive : {0, 1, 2, 3, -1})
        {
            MIntersection hit(primitive, 0);
            converter.addIntersection(hit);
        }
        const MObject picked = converter.component();
        EXPECT_TRUE(picked.isNull() || picked.apiType() == MFn::kMeshPolygonComponent);
        EXPECT_EQ(Elements(picked), c.expected) << "mode " << int(c.mode);
        EXPECT_TRUE(converter.selectionMask().intersects(MSelectionMask::kSelectComponentsMask));
    }
    MRenderItem::Destroy(item);
}

TEST_F(GuidesDisplayTest, ConvertersPickNothingWithoutAnEditGuidesShape)
{
    const std::string name = MakeShape("testGuidesShape", "guidesShape");
    ShapeOf(name).SetHair(MakeGuides({2, 2}), false);
    MRenderItem* item = MRenderItem::Create("activeCP", MRenderItem::MaterialSceneItem, MGeometry::kPoints);
    item->hostSetSourcePath(PathOf(name));
    auto* user = new RenderItemUserData();
    user->indices_ = {0, 1, 2, 3};
    item->setCustomData(user);
    StrandConverter strands;
    strands.initialize(*item);
    EditPointConverter points(true);
    points.initialize(*item);
    MIntersection hit(0, 0);
    strands.addIntersection(hit);
    points.addIntersection(hit);
    EXPECT_TRUE(strands.component().isNull());
    EXPECT_TRUE(Elements(points.component()).empty());
    MRenderItem::Destroy(item);
}

TEST_F(GuidesDisplayTest, EditPointConvertersSplitSelectedAndOtherStrandsAndSkipBackFacingOnes)
{
    TestEditGuidesShape& shape = MakeEditShape();
    shape.editMode = GuidesEditMode::Strand;
    const unsigned selected = 2;
    shape.hair->SetSelectedStrandIds(&selected, 1);
    MRenderItem* item = MRenderItem::Create("nonActiveCP", MRenderItem::MaterialSceneItem, MGeometry::kPoints);
    item->hostSetSourcePath(PathOf("editShape"));
    item->setCustomData(new RenderItemUserData());
    struct Case
    {
        const char* name;
        bool selectedConverter;
        bool ignoreBackfacing;
        double rotateX;
        std::vector<int> expected;
    };
    // The guides run along +Y; the persp camera looks down on them from +X +Y +Z. Turned by -90 degrees about X
    // they run along -Z, away from the camera; turned by +90 they come towards it.
    const std::vector<Case> cases = {
        {"others", false, false, 0, {0, 1}},
        {"selected", true, false, 0, {2}},
        {"back-facing test, upright", false, true, 0, {0, 1}},
        {"back-facing test, facing away", false, true, -90, {}},
        {"facing away without the test", false, false, -90, {0, 1}},
        {"back-facing test, facing the camera", false, true, 90, {0, 1}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Mel("setAttr editShapeParent.rx " + std::to_string(c.rotateX)));
        shape.ignoreBackfacing = c.ignoreBackfacing;
        EditPointConverter converter(c.selectedConverter);
        converter.initialize(*item);
        for (int primitive = 0; primitive < 3; ++primitive)
        {
            MIntersection hit(primitive, 0);
            converter.addIntersection(hit);
        }
        const MObject picked = converter.component();
        EXPECT_EQ(picked.apiType(), MFn::kCurveEPComponent);
        EXPECT_EQ(Elements(picked), c.expected) << c.name;
    }
    MRenderItem::Destroy(item);
}

} // namespace GuidesDisplayTests
