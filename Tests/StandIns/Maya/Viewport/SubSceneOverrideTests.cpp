// Sub-scene overrides in the viewport: updates only when the override asks, items kept in its container with the
// buffers it owns, drawn (with the shader of the shape's shading group) and picked through the path it names; the
// container itself; the shader of a material node.
#include <maya/MDrawRegistry.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MObjectArray.h>
#include <maya/MPlugArray.h>
#include <maya/MPxSubSceneOverride.h>
#include <maya/MPxSurfaceShape.h>
#include <maya/MSelectionList.h>
#include <maya/MShaderManager.h>

#include <memory>

#include "ViewportTestSupport.h"

namespace SubSceneOverrideTests
{
using namespace MHWRender;
using ViewportTestSupport::Mel;

/// A square of half-size "size" in the XY plane.
class QuadShape : public MPxSurfaceShape
{
public:
    static void* Creator() { return new QuadShape(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numbers;
        addAttribute(numbers.create("size", "sz", MFnNumericData::kDouble, 1.0));
        return MS::kSuccess;
    }
    static const MTypeId id;
};
const MTypeId QuadShape::id(0x0012a1f1);

int updates = 0;

/// Draws the square as one triangle item, rebuilt when the size changed, shaded by the shading group's material.
class QuadOverride : public MPxSubSceneOverride
{
public:
    static MPxSubSceneOverride* Creator(const MObject& object) { return new QuadOverride(object); }
    explicit QuadOverride(const MObject& object)
        : MPxSubSceneOverride(object)
        , node_(object)
    {
    }
    ~QuadOverride() override
    {
        if (shader_)
            MRenderer::theRenderer()->getShaderManager()->releaseShader(shader_);
    }
    DrawAPI supportedDrawAPIs() const override { return kAllDevices; }
    bool requiresUpdate(const MSubSceneContainer& container, const MFrameContext&) const override
    {
        return container.count() == 0 || Size() != size_;
    }
    void update(MSubSceneContainer& container, const MFrameContext&) override
    {
        ++updates;
        size_ = Size();
        MRenderItem* item = container.find("quad");
        if (!item)
        {
            item = MRenderItem::Create("quad", MRenderItem::MaterialSceneItem, MGeometry::kTriangles);
            item->setDrawMode(MGeometry::kShaded);
            item->setSelectionMask(MSelectionMask(MSelectionMask::kSelectMeshes));
            container.add(item);
        }
        if (!shader_)
        {
            MDagPath path;
            MFnDagNode(node_).getPath(path);
            shader_ = MRenderer::theRenderer()->getShaderManager()->getShaderFromNode(Material(), path);
            if (!shader_)
                shader_ = MRenderer::theRenderer()->getShaderManager()->getStockShader(
                    MShaderManager::k3dDefaultMaterialShader);
            item->setShader(shader_);
        }
        Fill();
        MVertexBufferArray buffers;
        buffers.addBuffer("positions", positions_.get());
        buffers.addBuffer("normals", normals_.get());
        EXPECT_TRUE(setGeometryForRenderItem(*item, buffers, *indices_, nullptr));
    }
    bool getSelectionPath(const MRenderItem&, MDagPath& path) const override
    {
        return MFnDagNode(node_).getPath(path) == MS::kSuccess;
    }

private:
    double Size() const { return MFnDependencyNode(node_).findPlug("size", true).asDouble(); }
    /// The surface shader of the first shading group the shape belongs to.
    MObject Material() const
    {
        MObjectArray sets, components;
        MFnDagNode(node_).getConnectedSetsAndMembers(0, sets, components, true);
        for (unsigned int i = 0; i < sets.length(); ++i)
        {
            MPlugArray sources;
            MFnDependencyNode(sets[i]).findPlug("surfaceShader", true).connectedTo(sources, true, false);
            if (sources.length() > 0)
                return sources[0].node();
        }
        return MObject();
    }
    void Fill()
    {
        const float s = static_cast<float>(size_);
        const float points[12] = {-s, -s, 0, s, -s, 0, s, s, 0, -s, s, 0};
        const float normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        const unsigned int triangles[6] = {0, 1, 2, 0, 2, 3};
        positions_ =
            std::make_unique<MVertexBuffer>(MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3));
        normals_ =
            std::make_unique<MVertexBuffer>(MVertexBufferDescriptor("", MGeometry::kNormal, MGeometry::kFloat, 3));
        indices_ = std::make_unique<MIndexBuffer>(MGeometry::kUnsignedInt32);
        positions_->update(points, 0, 4, true);
        normals_->update(normals, 0, 4, true);
        indices_->update(triangles, 0, 6, true);
    }

    MObject node_;
    double size_ = -1.0;
    MShaderInstance* shader_ = nullptr;
    std::unique_ptr<MVertexBuffer> positions_, normals_;
    std::unique_ptr<MIndexBuffer> indices_;
};

void Register()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    static const MString classification("drawdb/subscene/subSceneTestQuad");
    MObject object = MHostCreatePlugin("SubSceneTestTypes", "tests", "1.0");
    MFnPlugin plugin(object);
    plugin.registerShape("subSceneTestQuad", QuadShape::id, QuadShape::Creator, QuadShape::Initialize, nullptr,
                         &classification);
    MDrawRegistry::registerSubSceneOverrideCreator(classification, "subSceneTestOverride", QuadOverride::Creator);
}

class SubSceneOverrideTest : public ViewportTestSupport::MayaViewportTest
{
protected:
    void SetUp() override
    {
        Register();
        MayaViewportTest::SetUp();
        updates = 0;
    }
    static void MakeQuad(double size)
    {
        ASSERT_TRUE(Mel("createNode subSceneTestQuad -n quad"));
        ASSERT_TRUE(Mel("setAttr quad.size " + std::to_string(size)));
    }
};

TEST_F(SubSceneOverrideTest, UpdatesWhenAskedAndRecordsTheItemsBuffers)
{
    MakeQuad(2.0);
    for (const auto& [change, expectedUpdates] :
         std::vector<std::pair<std::string, int>>{{"", 1}, {"", 1}, {"setAttr quad.size 3", 2}, {"", 2}})
    {
        if (!change.empty())
        {
            ASSERT_TRUE(Mel(change));
        }
        const auto shapes = MHostUpdateViewport();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(updates, expectedUpdates) << "after \"" << change << "\"";
        const MHostViewportItem* quad = Item(shapes[0], "quad");
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->indices, (std::vector<unsigned int>{0, 1, 2, 0, 2, 3}));
        ASSERT_EQ(quad->streams.size(), 2u);
        EXPECT_EQ(quad->streams[0].name, "positions");
        EXPECT_EQ(quad->streams[0].values[0], updates == 1 ? -2.0f : -3.0f);
        EXPECT_EQ(quad->streams[1].name, "normals");
    }
}

TEST_F(SubSceneOverrideTest, ContainerKeepsNamedItems)
{
    MSubSceneContainer container;
    MRenderItem* a = MRenderItem::Create("a", MRenderItem::MaterialSceneItem, MGeometry::kTriangles);
    MRenderItem* sameName = MRenderItem::Create("a", MRenderItem::MaterialSceneItem, MGeometry::kLines);
    MRenderItem* b = MRenderItem::Create("b", MRenderItem::DecorationItem, MGeometry::kPoints);
    EXPECT_TRUE(container.add(a));
    EXPECT_FALSE(container.add(a)) << "already held";
    EXPECT_FALSE(container.add(sameName)) << "the name is taken";
    EXPECT_FALSE(container.add(nullptr));
    EXPECT_TRUE(container.add(b));
    EXPECT_EQ(container.count(), 2u);
    EXPECT_EQ(container.find("b"), b);
    EXPECT_EQ(container.find("c"), nullptr);
    MSubSceneContainer::Iterator* it = container.getIterator();
    EXPECT_EQ(it->next(), a);
    EXPECT_EQ(it->next(), b);
    EXPECT_EQ(it->next(), nullptr);
    it->reset();
    EXPECT_EQ(it->next(), a);
    it->destroy();
    EXPECT_TRUE(container.remove("a"));
    EXPECT_FALSE(container.remove("a"));
    EXPECT_EQ(container.count(), 1u);
    MRenderItem::Destroy(sameName);

    MVertexBuffer buffer(MVertexBufferDescriptor("", MGeometry::kPosition, MGeometry::kFloat, 3));
    MVertexBufferArray array;
    EXPECT_TRUE(array.addBuffer("positions", &buffer));
    EXPECT_FALSE(array.addBuffer("normals", nullptr));
    EXPECT_EQ(array.getBuffer("positions"), &buffer);
    EXPECT_EQ(array.getName(0), MString("positions"));
    EXPECT_EQ(array.getBuffer(1), nullptr);
}

TEST_F(SubSceneOverrideTest, MaterialShadersAndShadingGroupMembers)
{
    MakeQuad(1.0);
    ASSERT_TRUE(Mel("createNode lambert -n green"));
    ASSERT_TRUE(Mel("setAttr green.color -type double3 0 1 0.25"));
    ASSERT_TRUE(Mel("createNode shadingEngine -n greenSG"));
    ASSERT_TRUE(Mel("connectAttr green.outColor greenSG.surfaceShader"));
    ASSERT_TRUE(Mel("sets -forceElement greenSG quad"));
    MSelectionList list;
    list.add("quad");
    list.add("green");
    list.add("greenSG");
    MDagPath path;
    MObject material, group;
    list.getDagPath(0, path);
    list.getDependNode(1, material);
    list.getDependNode(2, group);

    MObjectArray sets, components;
    ASSERT_TRUE(MFnDagNode(path).getConnectedSetsAndMembers(0, sets, components, true));
    ASSERT_EQ(sets.length(), 1u);
    EXPECT_EQ(MFnDependencyNode(sets[0]).name(), MString("greenSG"));

    const MShaderManager* shaders = MRenderer::theRenderer()->getShaderManager();
    MShaderInstance* shader = shaders->getShaderFromNode(material, path);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->hostStockShader(), MShaderManager::k3dDefaultMaterialShader);
    EXPECT_EQ(shader->hostParameter("diffuseColor"), (std::vector<float>{0, 1, 0.25f, 1}));
    shaders->releaseShader(shader);
    EXPECT_EQ(shaders->getShaderFromNode(group, path), nullptr) << "a shading group is no material";

    const auto shapes = MHostUpdateViewport();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(Item(shapes[0], "quad")->shaderParameters.at("diffuseColor"), (std::vector<float>{0, 1, 0.25f, 1}));
}

TEST_F(SubSceneOverrideTest, DrawsAndPicksTheItems)
{
    std::string reason;
    if (!MHostViewportCanDraw(&reason))
        GTEST_SKIP() << "no OpenGL here: " << reason;
    MakeQuad(5.0);
    MHostViewportImage image;
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    const auto at = [&](int x, int y) { return int(image.rgba[(std::size_t(y) * 100 + std::size_t(x)) * 4]); };
    EXPECT_GT(at(50, 50), 100) << "the quad, in the default material's grey";
    EXPECT_EQ(at(2, 2), 92) << "the background";

    ASSERT_TRUE(Mel("select -cl"));
    MSelectionList picked;
    ASSERT_TRUE(MHostSelectViewportRegion("front", 100, 100, 48, 48, 52, 52, &picked));
    ASSERT_EQ(picked.length(), 1u);
    MDagPath path;
    picked.getDagPath(0, path);
    path.extendToShape();
    EXPECT_EQ(path.partialPathName(), MString("quad")) << "the object of the path the override named";
}

} // namespace SubSceneOverrideTests
