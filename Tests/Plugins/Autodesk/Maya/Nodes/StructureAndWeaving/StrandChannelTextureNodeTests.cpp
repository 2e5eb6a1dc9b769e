// The strand channel texture in a scene: a per-strand channel at any point along the strand, a per-vertex channel
// from root to tip with w clamped, no channel or no strands giving 0, and the root index built once per hair.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/StrandChannelTextureNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace StrandChannelTextureNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::StrandChannelTextureNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Two strands of three points with root coordinates (0.1, 0.1) and (0.9, 0.9): per-strand channel 0 holds 0.25
/// and 0.75, per-vertex channel 0 holds 1, 2, 3 and 4, 5, 6.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, {{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}}}, CoordinateSpace_Object);
    hair->SetTextureCoordinateChannelCount(1);
    const Vector3 roots[] = {Vector3(0.1f, 0.1f, 0.0f), Vector3(0.9f, 0.9f, 0.0f)};
    EXPECT_TRUE(hair->SetTextureCoordinates(0, 0, 2, roots, IHair::StrandDataType::PerStrand));
    hair->SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    const float perStrand[] = {0.25f, 0.75f};
    EXPECT_TRUE(hair->SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, perStrand));
    hair->SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const float perVertex[] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(hair->SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 6, perVertex));
    return hair;
}

float Sample(int channel, float u, float v, float w)
{
    EXPECT_TRUE(Mel("setAttr tex.strandChannel " + std::to_string(channel)));
    EXPECT_TRUE(Mel("setAttr tex.uvwCoord " + std::to_string(u) + " " + std::to_string(v) + " " + std::to_string(w)));
    double alpha = -1.0;
    EXPECT_TRUE(MGlobal::executeCommand("getAttr tex.outAlpha", alpha));
    MDoubleArray colour;
    EXPECT_TRUE(MGlobal::executeCommand("getAttr tex.outColor", colour));
    EXPECT_EQ(colour.length(), 3u);
    for (unsigned i = 0; i < colour.length(); ++i)
    {
        EXPECT_FLOAT_EQ(float(colour[i]), float(alpha));
    }
    return float(alpha);
}

class StrandChannelTextureNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode StrandChannelTextureNode -n tex"));
        SetPlugHair("tex.inputGuides", Strands(), true);
    }

    StrandChannelTextureNode& Node()
    {
        return *dynamic_cast<StrandChannelTextureNode*>(MFnDependencyNode(GetDepNodeByName("tex")).userNode());
    }
};

TEST_F(StrandChannelTextureNodeTest, ChannelsAreReadAtTheNearestRoot)
{
    struct Case
    {
        int channel;
        float u, v, w;
        float value;
    };
    const Case cases[] = {
        {1, 0.2f, 0.0f, 0.0f, 0.25f},    {1, 0.2f, 0.0f, 1.0f, 0.25f},   {1, 0.8f, 1.0f, 0.5f, 0.75f},
        {1001, 0.8f, 0.8f, 0.0f, 4.0f},  {1001, 0.8f, 0.8f, 1.0f, 6.0f}, {1001, 0.8f, 0.8f, 0.5f, 5.0f},
        {1001, 0.0f, 0.0f, -2.0f, 1.0f}, {1001, 0.0f, 0.0f, 7.0f, 3.0f}, {0, 0.0f, 0.0f, 0.0f, 0.0f},
        {1000, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    HairTestSupport::ReportCapture capture;
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(Sample(c.channel, c.u, c.v, c.w), c.value)
            << c.channel << " at " << c.u << ", " << c.v << ", " << c.w;
    }
    EXPECT_EQ(capture.Failures(), 0u) << "a channel that selects nothing is no error";
}

TEST_F(StrandChannelTextureNodeTest, TheIndexIsBuiltOncePerHair)
{
    EXPECT_FLOAT_EQ(Sample(1, 0.2f, 0.2f, 0.0f), 0.25f);
    EXPECT_TRUE(Node().IsSamplerPrepared());
    EXPECT_FLOAT_EQ(Sample(1, 0.8f, 0.8f, 0.0f), 0.75f);
    EXPECT_TRUE(Node().IsSamplerPrepared()) << "coordinates and channels keep the index";

    SetPlugHair("tex.inputGuides", std::make_shared<Hair>(), true);
    EXPECT_FALSE(Node().IsSamplerPrepared()) << "a new hair needs a new index";
    HairTestSupport::ReportCapture capture;
    EXPECT_FLOAT_EQ(Sample(1, 0.8f, 0.8f, 0.0f), 0.0f) << "no strands";
    EXPECT_EQ(capture.Failures(), 0u);
}

} // namespace StrandChannelTextureNodeTests
