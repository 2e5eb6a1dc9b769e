// The hair-from-mesh-strips node in a scene: no input, hair along three strips, a per-strip count override and
// one beyond the strips, the viewport and render fractions, the smooth preview made without scene nodes, the
// inherited texture coordinates, and the undoable turn of the strips' root edges.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MDGModifier.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>

namespace HairFromMeshStripsNodeTests
{
using Zantiv::Hirsuvel::IHair;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairFromMeshStripsNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;

HairFromMeshStripsNode* Node()
{
    return dynamic_cast<HairFromMeshStripsNode*>(MFnDependencyNode(GetDepNodeByName("strips")).userNode());
}

std::vector<int> RootBoundaries()
{
    const MObject data = GetPlugByName("strips.rootBoundaryIndices").asMObject();
    std::vector<int> values;
    if (data.hasFn(MFn::kIntArrayData))
    {
        const MIntArray array = MFnIntArrayData(data).array();
        for (unsigned i = 0; i < array.length(); ++i)
        {
            values.push_back(array[i]);
        }
    }
    return values;
}

class HairFromMeshStripsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode HairFromMeshStripsNode -n strips"));
    }
    void TearDown() override
    {
        Mel("HvSetIsRendering false");
        PluginTest::TearDown();
    }

    /// Three separate strips of 1 x 4 quads, side by side, ten hairs each in the viewport.
    void ConnectStrips()
    {
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = std::string("card") + char('A' + i);
            ASSERT_TRUE(Mel("polyPlane -n " + name + " -w 1 -h 4 -sx 1 -sy 4 -ch 0"));
            ASSERT_TRUE(Mel("setAttr " + name + ".translateX " + std::to_string(3 * i)));
            ASSERT_TRUE(Mel("connectAttr " + name + "Shape.outMesh strips.inputMesh[" + std::to_string(i) + "]"));
        }
        ASSERT_TRUE(Mel("setAttr strips.hairsPerStrip 10; setAttr strips.viewPercentage 100"));
    }

    int StrandCount()
    {
        const std::shared_ptr<Hair> hair = GetPlugHair("strips.outputHair");
        return hair != nullptr ? hair->GetStrandCount() : -1;
    }
};

TEST_F(HairFromMeshStripsNodeTest, NothingConnectedWritesNothing)
{
    EXPECT_EQ(GetPlugHair("strips.outputHair"), nullptr);
}

TEST_F(HairFromMeshStripsNodeTest, OverridesAddressStripsByNumber)
{
    ConnectStrips();
    ASSERT_EQ(StrandCount(), 30);
    const std::shared_ptr<Hair> before = GetPlugHair("strips.outputHair");
    ASSERT_TRUE(Mel("setAttr strips.stripCountOverride[2] 4"));
    EXPECT_EQ(StrandCount(), 24) << "only the third strip";
    EXPECT_EQ(before->GetStrandCount(), 30) << "a hair handed out before is left alone";
    ASSERT_TRUE(Mel("setAttr strips.hairsPerStrip 6"));
    EXPECT_EQ(StrandCount(), 16) << "the override outlives a change of the others";
    messages.clear();
    ASSERT_TRUE(Mel("setAttr strips.stripCountOverride[7] 4"));
    EXPECT_EQ(StrandCount(), 16) << "an element beyond the strips is left out";
    EXPECT_TRUE(Shown(1, "The count override of strip 7 is left out")) << "with a warning";
}

TEST_F(HairFromMeshStripsNodeTest, ViewportShowsAPercentageAndRendersAll)
{
    ConnectStrips();
    ASSERT_TRUE(Mel("setAttr strips.viewPercentage 50"));
    EXPECT_EQ(StrandCount(), 15);
    ASSERT_TRUE(Mel("HvSetIsRendering true"));
    EXPECT_EQ(StrandCount(), 30);
    ASSERT_TRUE(Mel("HvSetIsRendering false"));
    EXPECT_EQ(StrandCount(), 15);
}

TEST_F(HairFromMeshStripsNodeTest, RootEdgesTurnWithUndo)
{
    ConnectStrips();
    ASSERT_EQ(StrandCount(), 30);
    const std::vector<int> before = RootBoundaries();
    MDGModifier modifier;
    Node()->RotateSelectedStrips(0, modifier);
    EXPECT_EQ(RootBoundaries(), before) << "nothing changes before the modifier runs";
    ASSERT_TRUE(modifier.doIt());
    const std::vector<int> turned = RootBoundaries();
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_NE(turned, before);
    EXPECT_EQ(StrandCount(), 30);
    ASSERT_TRUE(modifier.undoIt());
    EXPECT_EQ(RootBoundaries(), before);
    EXPECT_THROW(Node()->RotateSelectedStrips(12, modifier), std::logic_error);
}

TEST_F(HairFromMeshStripsNodeTest, SmoothPreviewMakesNoSceneNodes)
{
    ConnectStrips();
    const std::shared_ptr<Hair> plain = GetPlugHair("strips.outputHair");
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->GetStrandCount(), 30);
    if (!Mel("setAttr cardAShape.displaySmoothMesh 2"))
    {
        GTEST_SKIP() << "the host's meshes have no smooth preview switch";
    }
    // A second node over the same cards reads the first card through its preview.
    ASSERT_TRUE(Mel("createNode HairFromMeshStripsNode -n smoothStrips"));
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Mel(std::string("connectAttr card") + char('A' + i) + "Shape.outMesh smoothStrips.inputMesh[" +
                        std::to_string(i) + "]"));
    }
    ASSERT_TRUE(Mel("setAttr smoothStrips.hairsPerStrip 10; setAttr smoothStrips.viewPercentage 100"));
    MStringArray before;
    ASSERT_TRUE(MGlobal::executeCommand("ls", before));
    const std::shared_ptr<Hair> smooth = GetPlugHair("smoothStrips.outputHair");
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->GetStrandCount(), 30);
    MStringArray after;
    ASSERT_TRUE(MGlobal::executeCommand("ls", after));
    EXPECT_EQ(after.length(), before.length()) << "the preview is made in memory";
    // The strands of the previewed card (the first ten) follow its smoothed surface, its corners rounded; the
    // other cards' stay.
    for (int s = 0; s < 30; ++s)
    {
        const bool same = HairTestSupport::ReadStrand(*smooth, s, Zantiv::Hirsuvel::CoordinateSpace_Object) ==
                          HairTestSupport::ReadStrand(*plain, s, Zantiv::Hirsuvel::CoordinateSpace_Object);
        EXPECT_EQ(same, s >= 10) << "strand " << s;
    }
}

TEST_F(HairFromMeshStripsNodeTest, InheritingTheStripsTextureCoordinatesRegrowsTheStrands)
{
    ConnectStrips();
    const std::shared_ptr<Hair> inherited = GetPlugHair("strips.outputHair");
    ASSERT_NE(inherited, nullptr);
    ASSERT_GT(inherited->GetTextureCoordinateChannelCount(), 0) << "the strips' UVs by default";
    ASSERT_TRUE(Mel("setAttr strips.inheritTextureCoordinatesFromStrips 0"));
    const std::shared_ptr<Hair> own = GetPlugHair("strips.outputHair");
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetStrandCount(), inherited->GetStrandCount());
    const auto rootCoordinates = [](const Hair& hair)
    {
        std::vector<Zantiv::Hirsuvel::Vector3> coordinates(std::size_t(hair.GetStrandCount()),
                                                           Zantiv::Hirsuvel::Vector3(0.0f, 0.0f, 0.0f));
        if (hair.GetTextureCoordinateChannelCount() > 0)
        {
            hair.GetTextureCoordinates(0, 0, hair.GetStrandCount(), coordinates.data(),
                                       IHair::StrandDataType::PerStrand);
        }
        return coordinates;
    };
    EXPECT_NE(rootCoordinates(*own), rootCoordinates(*inherited)) << "the switch reaches strands grown before";
    ASSERT_TRUE(Mel("setAttr strips.inheritTextureCoordinatesFromStrips 1"));
    EXPECT_EQ(rootCoordinates(*GetPlugHair("strips.outputHair")), rootCoordinates(*inherited));
}

TEST_F(HairFromMeshStripsNodeTest, ChosenRootEdgesAreStoredAndKeepTheHair)
{
    ConnectStrips();
    EXPECT_TRUE(RootBoundaries().empty()) << "before the first evaluation";
    const std::shared_ptr<Hair> first = GetPlugHair("strips.outputHair");
    ASSERT_NE(first, nullptr);
    const std::vector<int> chosen = RootBoundaries();
    ASSERT_EQ(chosen.size(), 3u);
    for (int boundary : chosen)
    {
        EXPECT_GE(boundary, 0);
        EXPECT_LT(boundary, 2) << "one of the short ends of a 1 x 4 card";
    }
    EXPECT_EQ(chosen[0], chosen[1]);
    EXPECT_EQ(chosen[1], chosen[2]);

    // The write-back changes no strand: the next evaluation gives the same strands and writes nothing more.
    const std::shared_ptr<Hair> second = GetPlugHair("strips.outputHair");
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetStrandCount(), first->GetStrandCount());
    for (int s = 0; s < first->GetStrandCount(); ++s)
    {
        EXPECT_EQ(HairTestSupport::ReadStrand(*second, s, Zantiv::Hirsuvel::CoordinateSpace_Object),
                  HairTestSupport::ReadStrand(*first, s, Zantiv::Hirsuvel::CoordinateSpace_Object))
            << "strand " << s;
    }
    EXPECT_EQ(RootBoundaries(), chosen);

    // A stored edge is kept as given; a -1 entry is chosen again.
    const int other = 1 - chosen[0];
    ASSERT_TRUE(Mel("setAttr strips.rootBoundaryIndices -type Int32Array 3 " + std::to_string(other) + " -1 " +
                    std::to_string(other)));
    ASSERT_EQ(StrandCount(), 30);
    EXPECT_EQ(RootBoundaries(), (std::vector<int>{other, chosen[0], other}));
}

} // namespace HairFromMeshStripsNodeTests
