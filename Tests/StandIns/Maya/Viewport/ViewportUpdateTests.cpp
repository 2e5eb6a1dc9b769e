// The viewport's update without drawing: override calls in Maya's order, what is recorded of items, shaders and
// buffers, failing callbacks, display statuses, and the buffer, shader and item classes themselves.
#include <maya/MDagPath.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MHWGeometryUtilities.h>
#include <maya/MSelectionList.h>
#include <maya/MShaderManager.h>
#include <maya/MUserData.h>
#include <maya/MViewport2Renderer.h>

#include "ViewportTestSupport.h"

namespace ViewportUpdateTests
{
using namespace MHWRender;
using ViewportTestSupport::MayaViewportTest;
using ViewportTestSupport::Mel;
using Calls = std::vector<std::string>;

TEST_F(MayaViewportTest, CallsTheOverrideInMayaOrderAndFillsOnlyWhenDirty)
{
    MakeShape("square");
    auto& log = ViewportTestShape::TheLog();
    ASSERT_EQ(MHostUpdateViewport().size(), 1u);
    EXPECT_EQ(log.calls, (Calls{"updateDG", "updateRenderItems", "populateGeometry", "cleanUp"}));
    log.calls.clear();
    ASSERT_EQ(MHostUpdateViewport().size(), 1u);
    EXPECT_EQ(log.calls, (Calls{"updateDG", "updateRenderItems", "cleanUp"})) << "nothing dirty: no fill";
    log.calls.clear();
    ASSERT_TRUE(Mel("setAttr square.size 2"));
    MHostUpdateViewport();
    EXPECT_EQ(log.calls, (Calls{"updateDG", "updateRenderItems", "populateGeometry", "cleanUp"}));
    EXPECT_EQ(log.created, 1) << "one override per shape, kept between updates";
    ASSERT_TRUE(Mel("delete square"));
    EXPECT_TRUE(MHostUpdateViewport().empty());
    EXPECT_EQ(log.destroyed, 1) << "a deleted shape's override goes";
}

TEST_F(MayaViewportTest, RecordsItemsShaderParametersIndicesAndStreams)
{
    MakeShape("square", 2.0);
    ASSERT_TRUE(Mel("select -cl"));
    const auto shapes = MHostUpdateViewport();
    const MHostViewportShape* shape = Shape(shapes, "square");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->displayStatus, kDormant);

    const MHostViewportItem* wire = Item(*shape, "wire");
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->primitive, MGeometry::kLines);
    EXPECT_EQ(wire->stockShader, MShaderManager::k3dThickLineShader);
    EXPECT_EQ(wire->shaderParameters.at("solidColor"), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(wire->shaderParameters.at("lineWidth"), (std::vector<float>{3, 3}));
    EXPECT_EQ(wire->depthPriority, MRenderItem::sDormantWireDepthPriority);
    EXPECT_TRUE(wire->selectionMask.intersects(MSelectionMask::kSelectMeshes));
    EXPECT_TRUE(wire->indexed);
    EXPECT_EQ(wire->indices, (std::vector<unsigned int>{0, 1, 1, 2, 2, 3, 3, 0}));
    const MHostViewportItem* fill = Item(*shape, "fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->stockShader, MShaderManager::k3dDefaultMaterialShader);
    EXPECT_EQ(fill->shaderParameters.at("diffuseColor"), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(Item(*shape, "corners")->stockShader, MShaderManager::k3dFatPointShader);
    EXPECT_EQ(Item(*shape, "corners")->shaderParameters.at("pointSize"), (std::vector<float>{8, 8}));
    EXPECT_TRUE(Item(*shape, "colors")->hasCustomData);

    // The shaders of the enabled items ask for positions (all), normals (default material) and colours
    // (per-vertex-colour lines), each once.
    EXPECT_EQ(ViewportTestShape::TheLog().requiredSemantics,
              (std::vector<int>{MGeometry::kPosition, MGeometry::kNormal, MGeometry::kColor}));
    const MHostViewportStream* positions = Stream(*shape, MGeometry::kPosition);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->vertexCount, 4u);
    EXPECT_EQ(positions->values, (std::vector<float>{-2, -2, 0, 2, -2, 0, 2, 2, 0, -2, 2, 0}));
    ASSERT_NE(Stream(*shape, MGeometry::kNormal), nullptr);
    EXPECT_EQ(Stream(*shape, MGeometry::kNormal)->values[2], 1.0f);
    ASSERT_NE(Stream(*shape, MGeometry::kColor), nullptr);
    EXPECT_EQ(Stream(*shape, MGeometry::kColor)->dimension, 4);
}

TEST_F(MayaViewportTest, RequirementsComeFromEnabledItemsOnly)
{
    MakeShape("square");
    ASSERT_TRUE(Mel("setAttr square.showColors 0"));
    const auto shapes = MHostUpdateViewport();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_FALSE(Item(shapes[0], "colors")->enabled);
    EXPECT_EQ(ViewportTestShape::TheLog().requiredSemantics,
              (std::vector<int>{MGeometry::kPosition, MGeometry::kNormal}));
    EXPECT_EQ(Stream(shapes[0], MGeometry::kColor), nullptr);
}

TEST_F(MayaViewportTest, AFailingCallDrawsNothingForItsShapeOnly)
{
    for (const char* call : {"updateDG", "updateRenderItems", "populateGeometry", "cleanUp"})
    {
        SCOPED_TRACE(call);
        ASSERT_TRUE(MFileIO::newFile(true));
        MHostResetViewport();
        messages.clear();
        MakeShape("broken");
        MakeShape("sound");
        ASSERT_TRUE(Mel(std::string("setAttr -type \"string\" broken.throwIn ") + call));
        auto shapes = MHostUpdateViewport();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_NE(Shape(shapes, "sound"), nullptr);
        EXPECT_TRUE(hasError(std::string("failed in ") + call)) << "the failure is logged";
        EXPECT_TRUE(hasError("broken"));
        ASSERT_TRUE(Mel("setAttr -type \"string\" broken.throwIn \"\""));
        shapes = MHostUpdateViewport();
        ASSERT_EQ(shapes.size(), 2u) << "drawn again once the call succeeds";
        EXPECT_NE(Stream(*Shape(shapes, "broken"), MGeometry::kPosition), nullptr);
    }
}

TEST_F(MayaViewportTest, DrawsOnlyVisibleShapesWithARegisteredOverrideAndApi)
{
    MakeShape("square");
    MakeShape("hidden");
    ASSERT_TRUE(Mel("polyPlane -n plane; polyPlane -n hiddenPlane"));
    ASSERT_TRUE(Mel("setAttr hidden.visibility 0; setAttr hiddenPlane.visibility 0"));
    auto shapes = MHostUpdateViewport();
    ASSERT_EQ(shapes.size(), 2u) << "the host draws its meshes itself; hidden shapes are not drawn";
    EXPECT_NE(Shape(shapes, "square"), nullptr);
    EXPECT_NE(Shape(shapes, "planeShape"), nullptr);
    MHostSetRenderer(true, kDirectX11, 11);
    EXPECT_EQ(MHostUpdateViewport().size(), 2u) << "the overrides support every API";
    MHostSetRenderer(false);
    EXPECT_TRUE(MHostUpdateViewport().empty()) << "no renderer, no viewport";
}

TEST_F(MayaViewportTest, DisplayStatusAndWireColourFollowTheSelection)
{
    MakeShape("a");
    MakeShape("b");
    auto pathOf = [](const char* name)
    {
        MSelectionList list;
        list.add(name);
        MDagPath path;
        list.getDagPath(0, path);
        return path;
    };
    struct Case
    {
        const char* setup;
        DisplayStatus a;
        MColor wire;
    };
    const MColor dormant(0.0f, 0.016f, 0.376f), lead(0.263f, 1.0f, 0.639f), white(1, 1, 1);
    const Case cases[] = {
        {"select -cl", kDormant, dormant},  {"select -r a", kLead, lead},       {"select -r a b", kActive, white},
        {"select -r b", kDormant, dormant}, {"select -r aParent", kLead, lead},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setup);
        ASSERT_TRUE(Mel(c.setup));
        EXPECT_EQ(MGeometryUtilities::displayStatus(pathOf("a")), c.a);
        EXPECT_EQ(MGeometryUtilities::wireframeColor(pathOf("a")), c.wire);
    }
    ASSERT_TRUE(Mel("select -cl; setAttr a.template 1"));
    EXPECT_EQ(MGeometryUtilities::displayStatus(pathOf("a")), kTemplate);
    ASSERT_TRUE(Mel("select -r a"));
    EXPECT_EQ(MGeometryUtilities::displayStatus(pathOf("a")), kActiveTemplate);
    ASSERT_TRUE(Mel("select -cl; setAttr a.template 0"));
    MSelectionList hilite;
    hilite.add(pathOf("b"));
    ASSERT_TRUE(MGlobal::setHiliteList(hilite));
    EXPECT_EQ(MGeometryUtilities::displayStatus(pathOf("b")), kHilite);
    MFnSingleIndexedComponent edges;
    MObject component = edges.create(MFn::kMeshEdgeComponent);
    edges.addElement(1);
    ASSERT_TRUE(MGlobal::select(pathOf("b"), component, MGlobal::kReplaceList));
    EXPECT_EQ(MGeometryUtilities::displayStatus(pathOf("b")), kActiveComponent);
    EXPECT_EQ(MGeometryUtilities::displayStatus(MDagPath()), kNoStatus);
}

TEST_F(MayaViewportTest, StockShadersHoldTheirParametersAndStreams)
{
    const MShaderManager* manager = MRenderer::theRenderer()->getShaderManager();
    ASSERT_NE(manager, nullptr);
    struct Case
    {
        MShaderManager::MStockShader stock;
        std::vector<int> streams;
        const char* parameter;
    };
    const Case cases[] = {
        {MShaderManager::k3dDefaultMaterialShader, {MGeometry::kPosition, MGeometry::kNormal}, "diffuseColor"},
        {MShaderManager::k3dFatPointShader, {MGeometry::kPosition}, "pointSize"},
        {MShaderManager::k3dThickLineShader, {MGeometry::kPosition}, "lineWidth"},
        {MShaderManager::k3dCPVThickLineShader, {MGeometry::kPosition, MGeometry::kColor}, "lineWidth"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stock);
        MShaderInstance* shader = manager->getStockShader(c.stock);
        ASSERT_NE(shader, nullptr);
        MVertexBufferDescriptorList list;
        ASSERT_TRUE(shader->requiredVertexBuffers(list));
        std::vector<int> semantics;
        MVertexBufferDescriptor d;
        for (int i = 0; i < list.length(); ++i)
            if (list.getDescriptor(i, d))
                semantics.push_back(d.semantic());
        EXPECT_EQ(semantics, c.streams);
        EXPECT_NE(shader->parameterType(c.parameter), MShaderInstance::kInvalid);
        const float values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        EXPECT_TRUE(shader->setParameter(c.parameter, values));
        EXPECT_FALSE(shader->setParameter("noSuchParameter", values));
        EXPECT_FALSE(shader->setParameter(c.parameter, true)) << "a parameter of another type";
        manager->releaseShader(shader);
    }
    EXPECT_EQ(manager->getStockShader(MShaderManager::k3dSolidTextureShader), nullptr);

    // An item keeps its own reference: the shader lives on after the manager's is given back.
    MRenderItem* item = MRenderItem::Create("item", MRenderItem::DecorationItem, MGeometry::kLines);
    MShaderInstance* shader = manager->getStockShader(MShaderManager::k3dThickLineShader);
    item->setShader(shader);
    manager->releaseShader(shader);
    const float red[4] = {1, 0, 0, 1};
    EXPECT_TRUE(item->getShader()->setParameter("solidColor", red));
    EXPECT_EQ(item->getShader()->hostParameter("solidColor"), (std::vector<float>{1, 0, 0, 1}));
    MRenderItem::Destroy(item);
    EXPECT_EQ(item, nullptr);
}

TEST_F(MayaViewportTest, BuffersCommitOnlyWhatTheyHandedOut)
{
    MGeometry geometry;
    EXPECT_EQ(geometry.createVertexBuffer(MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 5)),
              nullptr);
    EXPECT_EQ(geometry.createIndexBuffer(MGeometry::kFloat), nullptr);
    MVertexBuffer* vb =
        geometry.createVertexBuffer(MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3));
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->map(), nullptr) << "nothing committed yet";
    EXPECT_EQ(vb->acquire(0, true), nullptr);
    float stray[3] = {0, 0, 0};
    vb->acquire(2, true);
    vb->commit(stray);
    EXPECT_EQ(vb->vertexCount(), 0u) << "a pointer acquire did not give is refused";
    auto* p = static_cast<float*>(vb->acquire(2, true));
    for (int i = 0; i < 6; ++i)
        p[i] = static_cast<float>(i);
    vb->commit(p);
    EXPECT_EQ(vb->vertexCount(), 2u);
    const float more[3] = {7, 8, 9};
    ASSERT_TRUE(vb->update(more, 3, 1, false));
    EXPECT_EQ(vb->vertexCount(), 4u) << "update grows the buffer";
    EXPECT_EQ(static_cast<float*>(vb->map())[9], 7.0f);
    vb->unmap();
    auto* kept = static_cast<float*>(vb->acquire(4, false));
    EXPECT_EQ(kept[4], 4.0f) << "a read-write acquire holds the content";
    EXPECT_EQ(vb->resourceHandle(), nullptr) << "not on the device before a draw";

    MIndexBuffer* ib = geometry.createIndexBuffer(MGeometry::kUnsignedInt16);
    auto* s = static_cast<unsigned short*>(ib->acquire(3, true));
    s[0] = 2;
    s[1] = 65535;
    s[2] = 0;
    ib->commit(s);
    EXPECT_EQ(ib->hostIndices(), (std::vector<unsigned int>{2, 65535, 0}));
    EXPECT_EQ(geometry.vertexBufferCount(), 1);
    EXPECT_EQ(geometry.indexBufferCount(), 1);
}

TEST_F(MayaViewportTest, ItemListsAndUserDataAreOwnedAsInMaya)
{
    MakeShape("square");
    MHostUpdateViewport();
    MHostUpdateViewport();
    EXPECT_EQ(ViewportTestShape::LiveUserData(), 1) << "replaced user data with deleteAfterUse is deleted";
    ASSERT_TRUE(Mel("delete square"));
    MHostUpdateViewport();
    EXPECT_EQ(ViewportTestShape::LiveUserData(), 0) << "the item's data goes with the item";

    MRenderItemList list;
    MRenderItem* a = MRenderItem::Create("a", MRenderItem::DecorationItem, MGeometry::kPoints);
    EXPECT_TRUE(list.append(a));
    EXPECT_FALSE(list.append(a));
    EXPECT_FALSE(list.append(nullptr));
    EXPECT_TRUE(list.append(MRenderItem::Create("b", MRenderItem::DecorationItem, MGeometry::kLines)));
    EXPECT_EQ(list.indexOf("b"), 1);
    EXPECT_EQ(list.indexOf("b", MGeometry::kLines, MGeometry::kAll), 1);
    EXPECT_EQ(list.indexOf("b", MGeometry::kPoints, MGeometry::kAll), -1);
    EXPECT_TRUE(list.removeAt(0));
    EXPECT_EQ(list.indexOf("b"), 0);
    EXPECT_EQ(list.itemAt(1), nullptr);
}

} // namespace ViewportUpdateTests
