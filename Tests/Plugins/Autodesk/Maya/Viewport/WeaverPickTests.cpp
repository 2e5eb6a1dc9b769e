// The weaver's face and edge tools picking in a panel's pick buffer, seen from the top camera: the layout of a plane
// of 5 x 2 quads lies flat, scaled up by the weaver's UV space. A click takes the quad or the edge under it, Shift
// adds to the selection, and each pick is one undoable, journaled edit that the editing values follow.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/M3dView.h>
#include <maya/MHostViewport.h>

#include <string>
#include <vector>

namespace WeaverPickTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

class WeaverPicks : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
        {
            GTEST_SKIP() << "no OpenGL here: " << reason;
        }
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("global proc HvUpdateSelectedWeaverFaceGui(string $node) {}"
                        "global proc HvUpdateSelectedWeaverEdgeGui(string $node) {}"));
        ASSERT_TRUE(Mel("polyPlane -n plane -w 5 -h 2 -sx 5 -sy 2 -ch 0;"
                        "createNode transform -n weaverXf; createNode WeaverNode -n wv -p weaverXf;"
                        "connectAttr planeShape.worldMesh[0] wv.targetMesh; setAttr wv.uvSpaceScale 10;"
                        "getAttr -type wv.outputGuides; select -r wv"));
        ASSERT_TRUE(Mel("hostPanelInput -resize 300 300 modelPanel1"));
        ASSERT_TRUE(M3dView::getM3dViewFromModelPanel("modelPanel1", view));
        ASSERT_EQ(Weaver().GetSubSelectableCount(WeaverNode::FaceLevel), 10);
    }
    void TearDown() override
    {
        if (plugin_.isNull())
        {
            return;
        }
        Mel("file -f -new");
        Unload();
        PluginTest::TearDown();
    }
    static bool Mel(const std::string& text) { return bool(Zantiv::Testing::Mel(text)); }
    static WeaverNode& Weaver()
    {
        return *dynamic_cast<WeaverNode*>(MFnDependencyNode(GetDepNodeByName("wv")).userNode());
    }
    /// Where a layout vertex is drawn.
    static MPoint Drawn(int vertex)
    {
        const auto& v = Weaver().GetLayoutMesh().GetVertex(unsigned(vertex));
        const double s = Weaver().GetUVSpaceScale();
        return MPoint(s * v.y(), s * v.z(), s * v.x());
    }
    static MPoint QuadCentre(int quad)
    {
        const auto& corners = Weaver().GetLayoutQuads().corners[std::size_t(quad)];
        MPoint sum(0.0, 0.0, 0.0);
        for (const int vertex : corners)
        {
            sum += MVector(Drawn(vertex)) * 0.25;
        }
        return sum;
    }
    static MPoint EdgeMiddle(int edge)
    {
        const auto& ends = Weaver().GetLayoutEdges().GetEdgeVertices(edge);
        return Drawn(ends.first) + (Drawn(ends.second) - Drawn(ends.first)) * 0.5;
    }
    /// A click at a world point, in widget pixels (origin top left).
    bool Click(const MPoint& world, const std::string& modifiers = "") const
    {
        short vx = 0, vy = 0;
        view.worldToView(world, vx, vy);
        const std::string at = std::to_string(vx) + " " + std::to_string(view.portHeight() - vy);
        const std::string mod = modifiers.empty() ? "" : " -mod " + modifiers;
        return Mel("hostPanelInput -press " + at + mod + " modelPanel1") &&
               Mel("hostPanelInput -release " + at + mod + " modelPanel1");
    }
    static std::vector<bool> Only(std::size_t count, const std::vector<int>& set)
    {
        std::vector<bool> bits(count, false);
        for (const int i : set)
        {
            bits[std::size_t(i)] = true;
        }
        return bits;
    }

    M3dView view;
};

TEST_F(WeaverPicks, ClicksPickQuadsAndTheEditingValuesFollow)
{
    ASSERT_TRUE(Mel("setToolTo `HvWeaverFaceManipulationTool`"));
    // Quad 5 gets a record with rotation 2.
    ASSERT_TRUE(Click(QuadCentre(5)));
    ASSERT_EQ(Weaver().GetSubSelection(WeaverNode::FaceLevel), Only(10, {5}));
    ASSERT_TRUE(Mel("setAttr wv.facePatternRotation 2; getAttr -type wv.outputGuides"));
    ASSERT_TRUE(Click(QuadCentre(2)));
    EXPECT_EQ(Weaver().GetSubSelection(WeaverNode::FaceLevel), Only(10, {2}));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 0);
    ASSERT_TRUE(Click(QuadCentre(5), "shift"));
    EXPECT_EQ(Weaver().GetSubSelection(WeaverNode::FaceLevel), Only(10, {2, 5}));
    MString undoName;
    MGlobal::executeCommand("undoInfo -q -undoName", undoName);
    EXPECT_EQ(std::string(undoName.asChar()), "HvEditWeaverFace 10 0 0 1 0 0 1 0 0 0 0 wv");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Weaver().GetSubSelection(WeaverNode::FaceLevel), Only(10, {2}));
    ASSERT_TRUE(Click(QuadCentre(5)));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 2) << "quad 5's own record";
}

TEST_F(WeaverPicks, ClicksPickEdges)
{
    ASSERT_TRUE(Mel("setToolTo `HvWeaverEdgeManipulationTool`"));
    const int edges = Weaver().GetSubSelectableCount(WeaverNode::EdgeLevel);
    for (const int edge : {0, 7, edges - 1})
    {
        ASSERT_TRUE(Click(EdgeMiddle(edge))) << edge;
        EXPECT_EQ(Weaver().GetSubSelection(WeaverNode::EdgeLevel), Only(std::size_t(edges), {edge})) << edge;
    }
    ASSERT_TRUE(Click(EdgeMiddle(0), "shift+ctrl"));
    EXPECT_EQ(Weaver().GetSubSelection(WeaverNode::EdgeLevel), Only(std::size_t(edges), {0, edges - 1}));
    EXPECT_TRUE(Weaver().GetSubSelection(WeaverNode::FaceLevel).empty()) << "edge picks leave the faces alone";
}

} // namespace WeaverPickTests
