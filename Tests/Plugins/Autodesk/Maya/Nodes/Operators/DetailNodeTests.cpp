// The detail node in a scene: point counts for the viewport and for rendering, by strand length with its limits,
// scaled by a per-strand channel, kept for strands outside the strand groups, and the resampling version.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DetailNode.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>

#include <fstream>

namespace DetailNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

double Get(const std::string& plug)
{
    double value = 0.0;
    EXPECT_TRUE(MGlobal::executeCommand(MString(("getAttr " + plug).c_str()), value)) << plug;
    return value;
}

/// Two straight strands of 10.5 units along +Y, 22 points each, the first in group 1, the second in group 2, and
/// one per-strand channel holding -0.5 and 0.1.
std::shared_ptr<Hair> TwoStrands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(2);
    for (int s = 0; s < 2; ++s)
    {
        for (int p = 0; p < 22; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(s), 0.5f * float(p), 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    const int groups[] = {1, 2};
    hair->SetHasStrandGroups(true);
    hair->SetStrandGroups(0, 2, groups);
    hair->SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    const float channel[] = {-0.5f, 0.1f};
    hair->SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, channel);
    return hair;
}

std::vector<int> PointCounts(const Hair& hair)
{
    std::vector<int> counts(std::size_t(hair.GetStrandCount()));
    hair.GetStrandPointCounts(0, hair.GetStrandCount(), counts.data());
    return counts;
}

class DetailNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode DetailNode -n detail"));
        SetPlugHair("detail.inputStrands", TwoStrands());
    }
    void TearDown() override
    {
        Mel("HvSetIsRendering false");
        PluginTest::TearDown();
    }
};

TEST_F(DetailNodeTest, PointCountsFollowTheSettings)
{
    struct Case
    {
        const char* name;
        const char* settings;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"the viewport count", "setAttr detail.viewPointCount 7", {7, 7}},
        {"by length", "setAttr detail.sampleByLength 1", {10, 10}},
        {"by length under a maximum", "setAttr detail.sampleByLength 1; setAttr detail.maximumPointCount 5", {5, 5}},
        {"the minimum wins over a smaller maximum",
         "setAttr detail.sampleByLength 1; setAttr detail.maximumPointCount 5; setAttr detail.minimumPointCount 12",
         {12, 12}},
        {"a per-strand channel scales the count, at least 2", "setAttr detail.pointCountChannel 1", {5, 2}},
        {"strands outside the group keep their count", "setAttr detail.strandGroup 2", {22, 10}},
        {"the pattern names the group", "setAttr -type \"string\" detail.strandGroupPattern \"1\"", {10, 22}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Mel("delete detail; createNode DetailNode -n detail"));
        SetPlugHair("detail.inputStrands", TwoStrands());
        ASSERT_TRUE(Mel(c.settings));
        const std::shared_ptr<Hair> output = GetPlugHair("detail.outputStrands");
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(PointCounts(*output), c.counts);
    }
}

TEST_F(DetailNodeTest, RenderingUsesTheRenderCount)
{
    ASSERT_TRUE(Mel("setAttr detail.viewPointCount 4; setAttr detail.renderPointCount 16"));
    const std::shared_ptr<Hair> viewport = GetPlugHair("detail.outputStrands");
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(PointCounts(*viewport), (std::vector<int>{4, 4}));
    ASSERT_TRUE(Mel("HvSetIsRendering true"));
    const std::shared_ptr<Hair> rendering = GetPlugHair("detail.outputStrands");
    ASSERT_NE(rendering, nullptr);
    EXPECT_EQ(PointCounts(*rendering), (std::vector<int>{16, 16}));
    ASSERT_TRUE(Mel("HvSetIsRendering false"));
    EXPECT_EQ(PointCounts(*GetPlugHair("detail.outputStrands")), (std::vector<int>{4, 4}));
}

TEST_F(DetailNodeTest, NewNodesRunTheCurrentResampling)
{
    EXPECT_EQ(Get("detail.version"), 2.0);
    const std::string path = scratch_.File("detail.ma");
    std::ofstream(path) << "//Maya ASCII scene\nrequires \"Hirsuvel\" \"1.0\";\ncreateNode DetailNode -n \"loaded\";\n";
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    EXPECT_EQ(Get("loaded.version"), 1.0);
}

} // namespace DetailNodeTests
