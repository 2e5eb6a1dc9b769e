// The curl node in a scene: the root stays, sine and helix waves, maps that act only when connected, the default
// ramp, and strand groups.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CurlNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace CurlNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::CurlNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Two straight strands of 21 points along +Y, ten units long, in groups 1 and 2.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(2);
    for (int s = 0; s < 2; ++s)
    {
        for (int p = 0; p <= 20; ++p)
        {
            strands[std::size_t(s)].emplace_back(5.0f * float(s), 0.5f * float(p), 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    const int groups[] = {1, 2};
    hair->SetHasStrandGroups(true);
    hair->SetStrandGroups(0, 2, groups);
    return hair;
}

/// How far the strand's points moved off its straight course, along x and along z.
std::pair<float, float> Spread(const Hair& hair, int strand)
{
    float x = 0.0f;
    float z = 0.0f;
    for (const Vector3& p : ReadStrand(hair, strand, CoordinateSpace_Object))
    {
        x = std::max(x, std::abs(p.x() - 5.0f * float(strand)));
        z = std::max(z, std::abs(p.z()));
    }
    return {x, z};
}

class CurlNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }

    std::shared_ptr<Hair> Run(const char* settings)
    {
        Mel("delete curl");
        EXPECT_TRUE(Mel("createNode CurlNode -n curl; setAttr curl.noiseAmount 0"));
        SetPlugHair("curl.inputStrands", Strands());
        if (*settings != '\0')
        {
            EXPECT_TRUE(Mel(settings));
        }
        return GetPlugHair("curl.outputStrands");
    }
};

TEST_F(CurlNodeTest, WavesAroundAFixedRoot)
{
    struct Case
    {
        const char* name;
        const char* settings;
        bool firstCurled;
        bool secondCurled;
        bool bothAxes;
    };
    const Case cases[] = {
        {"a helix winds about two axes", "", true, true, true},
        {"a sine stays in one plane", "setAttr curl.waveform 0", true, true, false},
        {"an unconnected black map does nothing", "setAttr curl.magnitudeMultiplier -type double3 0 0 0", true, true,
         true},
        {"no magnitude, no wave", "setAttr curl.magnitude 0", false, false, false},
        {"a group number", "setAttr curl.groupId 2", false, true, true},
        {"the pattern wins over the number", "setAttr curl.groupId 2; setAttr -type \"string\" curl.strandGroup \"1\"",
         true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Hair> output = Run(c.settings);
        ASSERT_NE(output, nullptr);
        for (int s = 0; s < 2; ++s)
        {
            const auto points = ReadStrand(*output, s, CoordinateSpace_Object);
            ASSERT_EQ(points.size(), 21u);
            EXPECT_NEAR((points[0] - Vector3(5.0f * float(s), 0.0f, 0.0f)).length(), 0.0f, 1e-5f) << "root";
            const auto [x, z] = Spread(*output, s);
            const bool curled = std::max(x, z) > 0.05f;
            EXPECT_EQ(curled, s == 0 ? c.firstCurled : c.secondCurled) << s;
            if (curled)
            {
                EXPECT_EQ(std::min(x, z) > 0.05f, c.bothAxes) << s;
            }
        }
    }
}

TEST_F(CurlNodeTest, NewNodesGetTheRisingRamp)
{
    ASSERT_TRUE(Mel("createNode CurlNode -n curl"));
    auto* node = dynamic_cast<CurlNode*>(MFnDependencyNode(GetDepNodeByName("curl")).userNode());
    ASSERT_NE(node, nullptr);
    std::vector<float> pairs;
    node->GetParameterContainer()->GetFloatArray(2, pairs);
    ASSERT_EQ(pairs.size(), 6u);
    std::vector<std::pair<float, float>> keys{{pairs[0], pairs[1]}, {pairs[2], pairs[3]}, {pairs[4], pairs[5]}};
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {0.5f, 0.45f}, {1.0f, 1.0f}}));
}

} // namespace CurlNodeTests
