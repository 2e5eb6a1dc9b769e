// The baked hair node: a share of the stored strands in the viewport and all of them while rendering or on
// request, the stored data itself when nothing changes it, isolated strands with their rates, five source files
// with empty ones skipped, and a stored hair that computes never change.
#include "Tests/Plugins/Autodesk/Maya/BakedStrandsTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"

#include "Core/RenderNotifier.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairNode.h"

#include <maya/MFnIntArrayData.h>
#include <maya/MHostThreads.h>
#include <maya/MImage.h>

namespace BakedHairNodeTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using BakedStrandsTestSupport::RootXs;
using HairInputSupport::ReadHairData;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Hirsuvel::RenderNotifier;
using Zantiv::Testing::Mel;

class BakedHairTest : public HairInputSupport::LoadedPluginTest
{
protected:
    void SetUp() override
    {
        LoadedPluginTest::SetUp();
        ASSERT_TRUE(Mel("createNode BakedHairNode -n baked"));
    }
    void TearDown() override
    {
        RenderNotifier::SetIsRendering(false, false);
        LoadedPluginTest::TearDown();
    }
    static const HairData* Output() { return ReadHairData("baked.outputHair"); }
    static const HairData* Stored() { return ReadHairData("baked.inputRenderHair"); }
    /// Stores count straight strands of 3 points (strand s at x = s).
    static void StoreHair(int count)
    {
        MFnPluginData data;
        MObject object = data.create(HairDataTypeId());
        Hair& hair = *dynamic_cast<HairData*>(data.data())->GetHairPointer();
        HairTestSupport::FillGridHair(hair, count, 3);
        ASSERT_TRUE(GetPlugByName("baked.inputRenderHair").setValue(object));
    }
    static int OutputStrands()
    {
        const HairData* output = Output();
        return output != nullptr ? output->GetHairPointer()->GetStrandCount() : -1;
    }
};

TEST_F(BakedHairTest, ATenthInTheViewportAndEverythingWhileRendering)
{
    StoreHair(1000);
    EXPECT_NEAR(OutputStrands(), 100, 30) << "displayFraction 0.1 by default";
    EXPECT_FALSE(GetPlugByName("baked.evalRenderGeometry").asBool());
    RenderNotifier::SetIsRendering(true, true);
    EXPECT_EQ(OutputStrands(), 1000);
    EXPECT_TRUE(GetPlugByName("baked.evalRenderGeometry").asBool()) << "the last output was the complete hair";
    RenderNotifier::SetIsRendering(false, true);
    EXPECT_NEAR(OutputStrands(), 100, 30);

    ASSERT_TRUE(Mel("setAttr baked.evalRenderGeometry 1"));
    EXPECT_EQ(OutputStrands(), 1000) << "the complete hair on request";
    EXPECT_EQ(Stored()->GetHairPointer()->GetStrandCount(), 1000);
}

TEST_F(BakedHairTest, AFractionOfOnePassesTheStoredDataItself)
{
    StoreHair(20);
    ASSERT_TRUE(Mel("setAttr baked.displayFraction 1"));
    const HairData* output = Output();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetHairPointer(), Stored()->GetHairPointer()) << "no copy";
    EXPECT_TRUE(GetPlugByName("baked.evalRenderGeometry").asBool());
}

TEST_F(BakedHairTest, IsolatedStrandsAreShownWithTheirRates)
{
    StoreHair(10);
    ASSERT_TRUE(Mel("setAttr baked.isolatedStrandIds -type Int32Array 2 4 7"));
    EXPECT_EQ(RootXs(*Output()->GetHairPointer()).size(), 2u);
    ASSERT_TRUE(Mel("setAttr baked.culledVisibilityRate 0.5"));
    EXPECT_EQ(OutputStrands(), 2 + 4) << "a rate change computes again while strands are isolated";
    EXPECT_FALSE(GetPlugByName("baked.evalRenderGeometry").asBool()) << "isolated strands are not the whole hair";
    MObject ids;
    ASSERT_TRUE(GetPlugByName("baked.isolatedStrandIds").getValue(ids));
    EXPECT_EQ(MFnIntArrayData(ids).length(), 2u);
}

TEST_F(BakedHairTest, FiveSourcePathsWithTheThirdEmptyLoadTheOtherFour)
{
    const std::string paths[5] = {Zantiv::ToUtf8(BakedStrandsTestSupport::WriteStrands(scratch_, "1.abc", 10, 1)),
                                  Zantiv::ToUtf8(BakedStrandsTestSupport::WriteStrands(scratch_, "2.abc", 20, 2)), "",
                                  Zantiv::ToUtf8(BakedStrandsTestSupport::WriteStrands(scratch_, "4.abc", 40, 1)),
                                  Zantiv::ToUtf8(BakedStrandsTestSupport::WriteStrands(scratch_, "5.abc", 50, 1))};
    const char* names[5] = {"sourceFilePath", "sourceFilePath2", "sourceFilePath3", "sourceFilePath4",
                            "sourceFilePath5"};
    ASSERT_TRUE(Mel("setAttr baked.displayFraction 1"));
    for (int i = 4; i >= 0; --i) // the first path last: nothing loads before every path is set
    {
        ASSERT_TRUE(Mel(std::string("setAttr baked.") + names[i] + " -type \"string\" \"" + paths[i] + "\""));
    }
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(RootXs(*Output()->GetHairPointer()), (std::vector<float>{10, 20, 21, 40, 50}));
    EXPECT_TRUE(GetPlugByName("baked.wasFileLoaded").asBool());
}

TEST_F(BakedHairTest, AttachedRootsAreGroundedOnceOnTheMeshAndStored)
{
    StoreHair(4); // roots at x = 0..3 on the plane y = 0
    const int storedSpace = Stored()->GetHairPointer()->GetCoordinateSpace();
    ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
    ASSERT_TRUE(Mel("createNode transform -n hairT; createNode mesh -n hairShape -p hairT;"
                    "addAttr -ln inHair -dt HairData hairShape; connectAttr baked.outputHair hairShape.inHair"));
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh baked.distributionMesh; setAttr baked.displayFraction 1"));
    ASSERT_NE(Output(), nullptr);
    MObject faces;
    ASSERT_TRUE(GetPlugByName("baked.faceIndices").getValue(faces));
    EXPECT_TRUE(faces.isNull() || MFnIntArrayData(faces).length() == 0) << "detached roots by default: no grounding";

    ASSERT_TRUE(Mel("setAttr baked.detachRoots 0"));
    ASSERT_EQ(OutputStrands(), 4);
    ASSERT_TRUE(GetPlugByName("baked.faceIndices").getValue(faces));
    EXPECT_EQ(MFnIntArrayData(faces).length(), 4u) << "one face per strand";
    MObject ids;
    ASSERT_TRUE(GetPlugByName("baked.strandIds").getValue(ids));
    EXPECT_EQ(MFnIntArrayData(ids).length(), 4u);
    EXPECT_EQ(Stored()->GetHairPointer()->GetCoordinateSpace(), storedSpace)
        << "grounding works on a copy of the stored hair";
    EXPECT_EQ(RootXs(*Output()->GetHairPointer()), (std::vector<float>{0, 1, 2, 3})) << "roots stay on the mesh";
}

TEST_F(BakedHairTest, GroundingManyStrandsReadsTheBlendRampBeforeItsParallelLoop)
{
    StoreHair(3000);
    ASSERT_TRUE(Mel("polyPlane -n plane -w 4000 -h 10 -sx 20 -sy 2 -ch 0"));
    ASSERT_TRUE(Mel("createNode transform -n hairT; createNode mesh -n hairShape -p hairT;"
                    "addAttr -ln inHair -dt HairData hairShape; connectAttr baked.outputHair hairShape.inHair"));
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh baked.distributionMesh; setAttr baked.displayFraction 1;"
                    "setAttr baked.detachRoots 0"));
    MHostResetOffThreadEvaluationCount();
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(
            Mel("setAttr baked.positionBlendRamp[0].positionBlendRamp_FloatValue " + std::to_string(0.25 * round)));
        ASSERT_EQ(OutputStrands(), 3000);
    }
    EXPECT_EQ(MHostOffThreadEvaluationCount(), 0u) << "the grounder's worker threads asked the host for the ramp";
}

TEST_F(BakedHairTest, TheDisplacementMapOutlivesTheComputeThatMadeIt)
{
    StoreHair(10);
    MImage image;
    image.create(2, 2, 4, MImage::kByte);
    for (unsigned i = 0; i < 16; ++i)
    {
        image.pixels()[i] = (i % 4 == 0 || i % 4 == 3) ? 255 : 0; // red
    }
    const std::string path = scratch_.File("displacement.png");
    ASSERT_TRUE(image.writeToFile(path.c_str(), "png"));
    ASSERT_TRUE(Mel("createNode file -n texture; setAttr -type \"string\" texture.fileTextureName \"" + path + "\""));
    ASSERT_TRUE(Mel("connectAttr texture.outColor baked.displacementMultiplier; setAttr baked.displayFraction 1"));
    ASSERT_NE(Output(), nullptr);
    const auto map = Output()->GetHairPointer()->GetRootOffsetMapOwner();
    ASSERT_NE(map, nullptr) << "a connected texture becomes the hair's displacement map";
    EXPECT_NE(Output()->GetHairPointer(), Stored()->GetHairPointer()) << "the map goes on a copy";
    EXPECT_EQ(Stored()->GetHairPointer()->GetRootOffsetMapOwner(), nullptr);

    ASSERT_TRUE(Mel("setAttr baked.displayFraction 0.5"));
    ASSERT_NE(Output(), nullptr);
    EXPECT_NE(Output()->GetHairPointer()->GetRootOffsetMapOwner(), map) << "each compute binds the map anew";
    Zantiv::Hirsuvel::Vector3 colour;
    map->GetSurfaceColor(colour, Zantiv::Hirsuvel::Vector3(0.5f, 0.5f, 0.0f), nullptr);
    EXPECT_NEAR(colour[0], 1.0f, 1e-2f) << "the earlier map still samples its texture";
    EXPECT_NEAR(colour[1], 0.0f, 1e-2f);
}

TEST_F(BakedHairTest, NamesItsOperator)
{
    MObject node = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("baked");
    auto* baked = dynamic_cast<BakedHairNode*>(MFnDependencyNode(node).userNode());
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->GetOperatorName(), "BakedHair");
}

} // namespace BakedHairNodeTests
