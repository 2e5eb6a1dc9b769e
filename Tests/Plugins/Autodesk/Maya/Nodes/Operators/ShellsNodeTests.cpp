// The shells node in a scene: strands rebuilt through the shells in index order, cut where a shell faces away,
// and the inputs it cannot work with (no surface positions, no stack shape) passed through.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "NativeTools/AssertManager.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ShellsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>

#include <string>
#include <vector>

namespace ShellsNodeTests
{
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ShellsNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

class ShellsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }

    /// Hair grown on a plane into a shells node; with a shape, the stack ends in a hair shape.
    static void MakeScene(bool withShape)
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 4; setAttr gfm.length 1"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 20"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh hfg.distributionMesh"));
        ASSERT_TRUE(Mel("connectAttr gfm.outputGuides hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode ShellsNode -n shells; connectAttr hfg.outputHair shells.inputStrands"));
        if (withShape)
        {
            ASSERT_TRUE(Mel("createNode transform -n hairPlace; createNode HairShape -n hairShape -p hairPlace"));
            ASSERT_TRUE(Mel("connectAttr shells.outputStrands hairShape.inputHair"));
        }
    }

    /// A copy of the plane at height y connected to the shell array at index.
    static void AddShell(int index, double y)
    {
        // Letters: a name ending in a digit gives its shape another name.
        const std::string name = std::string("shell") + char('A' + index);
        ASSERT_TRUE(Mel("polyPlane -n " + name + " -w 10 -h 10 -sx 2 -sy 2 -ch 0; setAttr " + name + ".translateY " +
                        std::to_string(y)));
        ASSERT_TRUE(Mel("connectAttr " + name + "Shape.outMesh shells.shellMeshes[" + std::to_string(index) + "]"));
    }

    /// The heights of the first strand's points.
    static std::vector<float> Heights(const std::string& plug = "shells.outputStrands")
    {
        const std::shared_ptr<Hair> hair = GetPlugHair(plug);
        std::vector<float> heights;
        if (hair != nullptr && hair->GetStrandCount() > 0)
        {
            for (const Vector3& point : ReadStrand(*hair, 0, CoordinateSpace_Object))
            {
                heights.push_back(point[1]);
            }
        }
        return heights;
    }

    static void ExpectHeights(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_NEAR(actual[i], expected[i], 1e-4f) << i;
        }
    }
};

TEST_F(ShellsNodeTest, StrandsPassThroughTheShellsInIndexOrder)
{
    MakeScene(true);
    const std::vector<float> input = Heights("hfg.outputHair");
    ASSERT_FALSE(input.empty());
    ExpectHeights(Heights(), input); // no shell connected
    AddShell(5, 3.0);
    AddShell(1, 1.0);
    AddShell(3, 2.0);
    ExpectHeights(Heights(), {0.0f, 1.0f, 2.0f, 3.0f});
}

TEST_F(ShellsNodeTest, ACutStrandEndsBeforeAShellFacingAway)
{
    MakeScene(true);
    AddShell(0, 1.0);
    AddShell(1, 0.5); // below the previous point: entered from behind
    AddShell(2, 2.0);
    ExpectHeights(Heights(), {0.0f, 1.0f, 0.5f, 2.0f});
    ASSERT_TRUE(Mel("setAttr shells.cutPenetratingStrands 1"));
    ExpectHeights(Heights(), {0.0f, 1.0f, 1.0f, 1.0f});
}

TEST_F(ShellsNodeTest, InputsItCannotWorkWithPassThrough)
{
    // No surface positions: an error is shown and the hair passes.
    ASSERT_TRUE(Mel("createNode ShellsNode -n loose"));
    auto hair = std::make_shared<Hair>();
    HairTestSupport::FillHair(*hair, {{{0, 0, 0}, {0, 1, 0}}}, CoordinateSpace_Object);
    SetPlugHair("loose.inputStrands", hair);
    ExpectHeights(Heights("loose.outputStrands"), {0.0f, 1.0f});
    EXPECT_TRUE(Shown(2, "Hair shells: surface dependency info needed!"));

    // No stack shape: one report, no throw, the evaluation fails and keeps the input's copy.
    MakeScene(false);
    AddShell(0, 1.0);
    const std::vector<float> input = Heights("hfg.outputHair");
    const std::uint32_t before = (*Zantiv::AssertManager::Instance())->GetFailureCount();
    EXPECT_TRUE(Heights().empty());
    EXPECT_EQ((*Zantiv::AssertManager::Instance())->GetFailureCount(), before + 1);
    auto* node = dynamic_cast<ShellsNode*>(
        MFnDependencyNode(Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("shells")).userNode());
    ASSERT_NE(node, nullptr);
    const Hair* cached = node->GetOutputHair();
    ASSERT_NE(cached, nullptr);
    std::vector<float> heights;
    for (const Vector3& point : ReadStrand(*cached, 0, CoordinateSpace_Object))
    {
        heights.push_back(point[1]);
    }
    ExpectHeights(heights, input);
}

} // namespace ShellsNodeTests
