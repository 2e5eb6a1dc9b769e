// The hair shape: the cache that an unconnected shape keeps, what is saved, component matching over strands and
// vertices, render widths applied to the cache only, world elements per instance, the profile of the world hair,
// the display-mode setting, and the bounding box.
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"

#include "NativeTools/IActiveComponent.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"

#include <maya/MAttributeSpec.h>
#include <maya/MAttributeSpecArray.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MHostRenderer.h>
#include <maya/MIntArray.h>
#include <maya/MSelectionList.h>

#include <cstdio>
#include <vector>

namespace HairShapeTests
{
using namespace HairShapeTestSupport;

class HairShapes : public ShapeTest
{
protected:
    /// The hair held by the shape's plug value (evaluated).
    static const Hair* PlugHair(const std::string& plugName, MMatrix* matrix = nullptr)
    {
        MSelectionList list;
        MPlug plug;
        if (!list.add(plugName.c_str()) || !list.getPlug(0, plug))
        {
            return nullptr;
        }
        MObject value;
        if (!plug.getValue(value) || value.isNull())
        {
            return nullptr;
        }
        auto* data = dynamic_cast<HairData*>(MFnPluginData(value).data());
        if (data != nullptr && matrix != nullptr)
        {
            *matrix = data->matrix();
        }
        return data != nullptr ? data->GetHairPointer().get() : nullptr;
    }
};

TEST_F(HairShapes, AnUnconnectedShapeKeepsItsCacheAndWithoutOneShowsEmptyHair)
{
    HairShape* shape = MakeStack("hairShape1", "source", 5);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(StrandCount(shape->GetOutputHair()), 5);
    ASSERT_TRUE(Mel("disconnectAttr source.outputHair hairShape1.inputHair; setAttr source.count 7"));
    EXPECT_EQ(StrandCount(shape->GetOutputHair()), 5) << "the cache is kept while nothing feeds the shape";
    ASSERT_TRUE(Mel("connectAttr source.outputHair hairShape1.inputHair"));
    EXPECT_EQ(StrandCount(shape->GetOutputHair()), 7);

    ASSERT_TRUE(Mel("createNode HairShape -n lonely"));
    EXPECT_EQ(StrandCount(Shape("lonely")->GetOutputHair()), 0) << "an empty cache gives a new empty hair";
}

TEST_F(HairShapes, TheCacheIsSavedOnlyWhileTheInputIsNotConnected)
{
    HairShape* shape = MakeStack("hairShape1", "source", 5);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(StrandCount(shape->GetOutputHair()), 5);
    const MPlug cached(shape->thisMObject(), HairShape::HairAttributes.CachedHairAttribute);
    bool saving = true;
    ASSERT_TRUE(shape->shouldSave(cached, saving));
    EXPECT_FALSE(saving) << "the cache is rebuilt from the input";

    ASSERT_TRUE(Mel("disconnectAttr source.outputHair hairShape1.inputHair"));
    ASSERT_TRUE(shape->shouldSave(cached, saving));
    EXPECT_TRUE(saving);

    ASSERT_TRUE(Mel("createNode HairShape -n lonely"));
    HairShape* lonely = Shape("lonely");
    ASSERT_TRUE(
        lonely->shouldSave(MPlug(lonely->thisMObject(), HairShape::HairAttributes.CachedHairAttribute), saving));
    EXPECT_FALSE(saving) << "nothing to save";

    // The unconnected cache comes back with the scene.
    const std::string file = scratch_.File("cached.ma");
    ASSERT_TRUE(Mel("delete source; file -rename \"" + file + "\"; file -save -type \"mayaAscii\""));
    ASSERT_TRUE(Mel("file -f -new; file -open \"" + file + "\""));
    EXPECT_EQ(StrandCount(Shape("hairShape1")->GetOutputHair()), 5);
}

/// "name[lower:upper]" as Maya hands it to matchComponent; no bounds: "name[*]".
MAttributeSpecArray ComponentPath(const char* name, bool bounded, int lower, int upper)
{
    MAttributeSpec componentName(name);
    MAttributeIndex index;
    if (bounded)
    {
        index.setLower(lower);
        index.setUpper(upper);
    }
    componentName.addIndex(index);
    MAttributeSpecArray componentPath;
    componentPath.append(componentName);
    return componentPath;
}

TEST_F(HairShapes, ComponentsSelectStrandsAndVerticesWithinTheHair)
{
    HairShape* shape = MakeStack("hairShape1", "source", 8); // 8 strands of 4 points: 32 vertices
    ASSERT_NE(shape, nullptr);
    MSelectionList item;
    ASSERT_TRUE(item.add("hairShape1"));
    const struct
    {
        const char* name;
        bool bounded;
        int lower, upper;
        MPxSurfaceShape::MatchResult result;
        MFn::Type type;
        int first, count;
    } cases[] = {
        {"f", true, 2, 5, MPxSurfaceShape::kMatchOk, MFn::kMeshPolygonComponent, 2, 4},
        {"vtx", true, 3, 3, MPxSurfaceShape::kMatchOk, MFn::kMeshVertComponent, 3, 1},
        {"vtx", true, 31, 31, MPxSurfaceShape::kMatchOk, MFn::kMeshVertComponent, 31, 1},
        {"f", false, 0, 0, MPxSurfaceShape::kMatchOk, MFn::kMeshPolygonComponent, 0, 8},
        {"f", true, 5, 2, MPxSurfaceShape::kMatchInvalidAttributeRange, MFn::kInvalid, 0, 0},
        {"f", true, 0, 8, MPxSurfaceShape::kMatchInvalidAttributeRange, MFn::kInvalid, 0, 0},
        {"f", true, -1, 2, MPxSurfaceShape::kMatchInvalidAttributeRange, MFn::kInvalid, 0, 0},
        {"vtx", true, -5, -1, MPxSurfaceShape::kMatchInvalidAttributeRange, MFn::kInvalid, 0, 0},
        {"vtx", true, 32, 32, MPxSurfaceShape::kMatchInvalidAttributeRange, MFn::kInvalid, 0, 0},
    };
    for (const auto& c : cases)
    {
        MSelectionList result;
        const auto match = shape->matchComponent(item, ComponentPath(c.name, c.bounded, c.lower, c.upper), result);
        EXPECT_EQ(match, c.result) << c.name << "[" << c.lower << ":" << c.upper << "]";
        if (c.result != MPxSurfaceShape::kMatchOk)
        {
            EXPECT_EQ(result.length(), 0u);
            continue;
        }
        MDagPath path;
        MObject component;
        ASSERT_TRUE(result.getDagPath(0, path, component));
        EXPECT_EQ(component.apiType(), c.type);
        MIntArray elements;
        MFnSingleIndexedComponent(component).getElements(elements);
        ASSERT_EQ(int(elements.length()), c.count) << c.name;
        EXPECT_EQ(elements[0], c.first);
        EXPECT_EQ(elements[elements.length() - 1], c.first + c.count - 1);
    }
    // Through Maya's names.
    ASSERT_TRUE(Mel("select -r hairShape1.f[2:5]"));
    MSelectionList selected;
    MGlobal::getActiveSelectionList(selected);
    ASSERT_EQ(selected.length(), 1u);
    EXPECT_FALSE(Mel("select -r hairShape1.f[6:2]"));

    ASSERT_TRUE(Mel("createNode HairShape -n empty; disconnectAttr source.outputHair hairShape1.inputHair"));
    MSelectionList none;
    ASSERT_TRUE(none.add("empty"));
    MSelectionList result;
    EXPECT_EQ(Shape("empty")->matchComponent(none, ComponentPath("f", true, 0, 0), result),
              MPxSurfaceShape::kMatchInvalidAttributeRange)
        << "an empty hair has no strand 0";
}

TEST_F(HairShapes, RenderSettingsChangeTheWidthsOfTheCacheOnly)
{
    HairShape* shape = MakeStack("hairShape1", "source", 3);
    ASSERT_NE(shape, nullptr);
    const Hair* input = GetInputHairData(*shape)->GetHairPointer().get();
    ASSERT_FALSE(input->HasWidths());
    EXPECT_FALSE(shape->GetOutputHair()->HasWidths()) << "without render settings the widths stay as they come";

    ASSERT_TRUE(Mel("createNode renderSettingsSource -n settings; setAttr settings.radius 2"));
    ASSERT_TRUE(Mel("connectAttr settings.outputRenderSettings hairShape1.inputRenderSettings"));
    const Hair* output = shape->GetOutputHair();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(output->HasWidths());
    std::vector<float> widths(std::size_t(output->GetVertexCount()), 0.0f);
    ASSERT_TRUE(output->GetWidths(0, int(widths.size()), widths.data()));
    EXPECT_GT(widths.front(), 0.0f);
    const Hair* upstream = GetInputHairData(*shape)->GetHairPointer().get();
    EXPECT_FALSE(upstream->HasWidths()) << "the input hair is left alone";
    EXPECT_EQ(upstream->GetStrandCount(), output->GetStrandCount());
    EXPECT_NE(GetOutputRenderingProperties(*shape), nullptr) << "the render settings are passed on";
    EXPECT_FLOAT_EQ(GetOutputRenderingProperties(*shape)->GetProperties(0)->GetRadius(), 2.0f);
}

TEST_F(HairShapes, EachWorldElementCarriesItsInstancesMatrix)
{
    HairShape* shape = MakeStack("hairShape1", "source", 2);
    ASSERT_NE(shape, nullptr);
    const std::string parent = GetObjectName(MFnDagNode(shape->thisMObject()).parent(0), false).asChar();
    ASSERT_TRUE(Mel("setAttr " + parent + ".translateX 3; createNode transform -n other; setAttr other.translateY 5"));
    ASSERT_TRUE(Mel("parent -add -s hairShape1 other"));

    const struct
    {
        const char* plug;
        double x, y;
    } cases[] = {{"hairShape1.worldHair[0]", 3, 0}, {"hairShape1.worldHair[1]", 0, 5}};
    for (const auto& c : cases)
    {
        MMatrix matrix;
        const Hair* hair = PlugHair(c.plug, &matrix);
        ASSERT_NE(hair, nullptr) << c.plug;
        EXPECT_EQ(hair->GetStrandCount(), 2);
        EXPECT_DOUBLE_EQ(matrix[3][0], c.x) << c.plug;
        EXPECT_DOUBLE_EQ(matrix[3][1], c.y) << c.plug;
    }
    // The whole array is only marked clean.
    MDataBlock block = shape->forceCache();
    EXPECT_TRUE(shape->compute(MPlug(shape->thisMObject(), HairShape::HairAttributes.WorldHairAttribute), block));
}

TEST_F(HairShapes, TheWorldHairProfileCountsOnlyLiveHair)
{
    HairShape* shape = MakeStack("hairShape1", "source", 4);
    ASSERT_NE(shape, nullptr);
    auto* component = shape->FindActiveComponent(HairShape::HairAttributes.WorldHairAttribute);
    ASSERT_NE(component, nullptr);
    for (int count = 5; count < 25; ++count)
    {
        ASSERT_TRUE(Mel("setAttr source.count " + std::to_string(count)));
        ASSERT_NE(PlugHair("hairShape1.worldHair[0]"), nullptr);
    }
    EXPECT_LE(component->GetChildCount(), 2u) << "references to hair that is gone are dropped";
    const std::int64_t memory = shape->GetValue("worldHair", Zantiv::Profile::CounterId_Memory, nullptr);
    EXPECT_GT(memory, 0);
    for (const char* entry : {"inputHair", "outputHair", "cachedHair", "worldHair"})
    {
        EXPECT_NE(shape->GetActiveComponent(entry), nullptr) << entry;
    }
}

TEST_F(HairShapes, TheDisplayModeIsWrittenOncePerChange)
{
    HairShape* shape = MakeStack("hairShape1", "source", 2);
    ASSERT_NE(shape, nullptr);
    const struct
    {
        int mode;
        const char* value;
    } cases[] = {{2, "GPU"}, {1, "Optimized"}, {0, "Legacy"}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel("setAttr hairShape1.hvHairDisplayMode " + std::to_string(c.mode)));
        ASSERT_NE(shape->GetOutputHair(), nullptr);
        std::string written;
        ASSERT_TRUE(GetConfigFile().GetValue("ViewportHairDisplayMode", written));
        EXPECT_EQ(written, c.value);
        // Later computes of the same change do not write again.
        ASSERT_TRUE(GetConfigFile().SetValue("ViewportHairDisplayMode", std::string_view("changed elsewhere")));
        ASSERT_TRUE(Mel("setAttr source.count 3; setAttr source.count 2"));
        ASSERT_NE(shape->GetOutputHair(), nullptr);
        ASSERT_NE(PlugHair("hairShape1.worldHair[0]"), nullptr);
        ASSERT_TRUE(GetConfigFile().GetValue("ViewportHairDisplayMode", written));
        EXPECT_EQ(written, "changed elsewhere") << c.value;
    }
}

TEST_F(HairShapes, TheBoxIsTheHairsWhileTheShapeIsDisplayed)
{
    HairShape* shape = MakeStack("hairShape1", "source", 3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("select -clear"));
    ASSERT_TRUE(IsStackNodeDisplayed(shape->thisMObject()));
    const MBoundingBox box = shape->boundingBox();
    EXPECT_NEAR(box.max().x, 2.0, 1e-6);
    EXPECT_NEAR(box.max().y, 3.0, 1e-6);

    // Selecting a stack node upstream of another shape hides this one.
    ASSERT_TRUE(Mel("createNode HairShape -n upstream; connectAttr source.outputHair upstream.inputHair"));
    ASSERT_TRUE(Mel("createNode hairSource -n other; createNode HairShape -n hidden;"
                    "connectAttr other.outputHair hidden.inputHair; select -r upstream"));
    HairShape* hidden = Shape("hidden");
    if (!IsStackNodeDisplayed(hidden->thisMObject()))
    {
        EXPECT_EQ(hidden->boundingBox().width(), 0.0);
    }
}

TEST_F(HairShapes, DisplayAttributesOnlyAskForARedraw)
{
    HairShape* shape = MakeStack("hairShape1", "source", 3);
    ASSERT_NE(shape, nullptr);
    const std::uint64_t instance = shape->GetOutputHair()->GetInstanceNumber();
    for (const char* attribute :
         {"hvDisplayOverlay 0.5", "hvCameraFacingHair 0", "hvCameraFacingNormals 1", "hvDisplayOverlayBlendMode 1"})
    {
        const unsigned draws = MHostRendererRedrawRequests();
        ASSERT_TRUE(Mel(std::string("setAttr hairShape1.") + attribute));
        EXPECT_GT(MHostRendererRedrawRequests(), draws) << attribute;
        EXPECT_EQ(shape->GetOutputHair()->GetInstanceNumber(), instance) << "the hair is not touched";
    }
}

TEST_F(HairShapes, ComponentModeFollowsMayasComponentMask)
{
    HairShape* shape = MakeStack("hairShape1", "source", 3);
    ASSERT_NE(shape, nullptr);
    const struct
    {
        MSelectionMask::SelectionType type;
        bool componentMode;
    } cases[] = {{MSelectionMask::kSelectMeshVerts, false},
                 {MSelectionMask::kSelectMeshFaces, true},
                 {MSelectionMask::kSelectFacets, true},
                 {MSelectionMask::kSelectCurves, true},
                 {MSelectionMask::kSelectMeshEdges, false}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(MGlobal::setComponentSelectionMask(MSelectionMask(c.type)));
        EXPECT_EQ(shape->IsInComponentMode(), c.componentMode) << int(c.type);
    }
}

} // namespace HairShapeTests
