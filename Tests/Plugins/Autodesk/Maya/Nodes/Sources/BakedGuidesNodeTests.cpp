// The baked guides node: stored guides go out as a copy with the orientation flag and mesh transforms, the stored
// guides never change; a source file is loaded once, only its path is saved, a new path loads again, and a file
// that fails is reported once.
#include "Tests/Plugins/Autodesk/Maya/BakedStrandsTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedGuidesNode.h"

#include <fstream>
#include <iterator>

namespace BakedGuidesNodeTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using BakedStrandsTestSupport::RootXs;
using HairInputSupport::ReadHairData;
using Zantiv::Testing::Mel;

class BakedGuidesTest : public HairInputSupport::LoadedPluginTest
{
protected:
    void SetUp() override
    {
        LoadedPluginTest::SetUp();
        ASSERT_TRUE(Mel("createNode BakedGuidesNode -n baked"));
    }
    static const Hair* Output()
    {
        const HairData* data = ReadHairData("baked.outputGuides");
        return data != nullptr ? data->GetHairPointer().get() : nullptr;
    }
    static const Hair* Stored()
    {
        const HairData* data = ReadHairData("baked.inputGuides");
        return data != nullptr ? data->GetHairPointer().get() : nullptr;
    }
    /// Stores guides of count strands of 3 points (strand s at x = s).
    static void StoreGuides(int count)
    {
        MFnPluginData data;
        MObject object = data.create(GuidesDataTypeId());
        Hair& hair = *dynamic_cast<GuidesData*>(data.data())->GetHairPointer();
        HairTestSupport::FillGridHair(hair, count, 3);
        hair.SetStrandCount(count);
        ASSERT_TRUE(Zantiv::Plugins::Autodesk::Maya::GetPlugByName("baked.inputGuides").setValue(object));
    }
    void SetPath(const std::wstring& path)
    {
        ASSERT_TRUE(Mel("setAttr baked.sourceFilePath -type \"string\" \"" + Zantiv::ToUtf8(path) + "\""));
    }
    int Count(const std::string& part) const
    {
        int count = 0;
        for (const auto& m : messages)
        {
            count += m.second.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BakedGuidesTest, StoredGuidesGoOutAsACopyAndStayAsTheyAre)
{
    StoreGuides(4);
    const std::vector<float> stored = RootXs(*Stored());
    const int storedSpace = Stored()->GetCoordinateSpace();
    const Hair* output = Output();
    ASSERT_NE(output, nullptr);
    EXPECT_NE(output, Stored()) << "the output is a copy";
    EXPECT_EQ(RootXs(*output), stored);
    EXPECT_TRUE(output->UsesTopologyOrientation());

    ASSERT_TRUE(Mel("setAttr baked.topologyBasedOrientation 0"));
    EXPECT_FALSE(Output()->UsesTopologyOrientation());
    ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh baked.distributionMesh"));
    output = Output();
    ASSERT_NE(output, nullptr);
    EXPECT_NE(output->GetDistributionMeshView(), nullptr) << "the guides grow from the mesh";
    EXPECT_TRUE(output->HasStrandToObjectTransforms());
    EXPECT_EQ(Stored()->GetCoordinateSpace(), storedSpace) << "the stored guides are never converted";
    EXPECT_EQ(Stored()->GetDistributionMeshView(), nullptr);
    EXPECT_EQ(RootXs(*Stored()), stored);
}

TEST_F(BakedGuidesTest, ASourceFileIsLoadedOnceAndOnlyItsPathIsSaved)
{
    SetPath(BakedStrandsTestSupport::WriteStrands(scratch_, "guides.abc", 0, 3));
    ASSERT_NE(Output(), nullptr);
    EXPECT_EQ(RootXs(*Output()), (std::vector<float>{0, 1, 2}));
    EXPECT_TRUE(Zantiv::Plugins::Autodesk::Maya::GetPlugByName("baked.wasFileLoaded").asBool());

    const std::string scene = scratch_.File("baked.ma");
    ASSERT_TRUE(MFileIO::saveAs(scene.c_str(), "mayaAscii", true));
    std::ifstream in(scene);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("guides.abc"), std::string::npos);
    EXPECT_EQ(text.find("GuidesData"), std::string::npos) << "the guides are not saved while a path is set";
    ASSERT_TRUE(MFileIO::open(scene.c_str(), nullptr, true));
    ASSERT_NE(Output(), nullptr) << "the reopened scene loads the file again";
    EXPECT_EQ(RootXs(*Output()), (std::vector<float>{0, 1, 2}));

    SetPath(BakedStrandsTestSupport::WriteStrands(scratch_, "other.abc", 10, 2));
    EXPECT_EQ(RootXs(*Output()), (std::vector<float>{10, 11})) << "a new path loads again";
}

TEST_F(BakedGuidesTest, AFileThatFailsIsReportedOnceAndLeavesTheStoredGuides)
{
    StoreGuides(2);
    SetPath(L"missing.abc");
    EXPECT_EQ(Output(), nullptr) << "no output while the file fails";
    EXPECT_EQ(RootXs(*Stored()), (std::vector<float>{0, 1})) << "the stored guides stay";
    ASSERT_TRUE(Mel("setAttr baked.topologyBasedOrientation 0"));
    Output();
    EXPECT_EQ(Count("does not have any vertices"), 1) << "not read again at the next compute";
    EXPECT_FALSE(Zantiv::Plugins::Autodesk::Maya::GetPlugByName("baked.wasFileLoaded").asBool());
}

TEST_F(BakedGuidesTest, NamesItsOperator)
{
    MObject node = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("baked");
    auto* baked = dynamic_cast<BakedGuidesNode*>(MFnDependencyNode(node).userNode());
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->GetOperatorName(), "BakedGuides");
}

} // namespace BakedGuidesNodeTests
