// The RenderMan procedural, loaded by path and run by the renderer's stand-in: the one curves primitive it emits
// (basis, counts, widths, texture coordinates, indices), its fallback to linear curves, the strands it leaves
// out, a golden RIB text, and its messages for names that give no hair.
#include "Tests/Plugins/Autodesk/Maya/BridgeTestSupport.h"

#include <RenderMan/PrmanHost.h>
#include <RenderMan/RibCurves.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace HvHairPRManProceduralTests
{
using namespace BridgeTestSupport;

namespace
{

class RenderManProcedural : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        PrmanHost::ClearMessages();
    }

    /// Runs the procedural with the parameter text: the RIB text it gave.
    static std::string Run(const std::string& parameters)
    {
        std::string error;
        EXPECT_TRUE(PrmanHost::RunProcedural(BridgeFile("HvHairPRManProcedural.so"), parameters, nullptr, error))
            << error;
        return PrmanHost::RibText();
    }
    /// The one Curves statement of the text, its counts checked.
    static RenderMan::RibCurves OneCurves(const std::string& text)
    {
        std::vector<RenderMan::RibCurves> statements;
        std::string error;
        EXPECT_TRUE(RenderMan::ReadRibCurves(text, statements, error)) << error;
        EXPECT_EQ(statements.size(), 1u) << text;
        if (statements.empty())
        {
            return {};
        }
        EXPECT_EQ(RenderMan::CheckRibCurvesCounts(statements[0]), "") << text;
        return statements[0];
    }
    static std::vector<std::string> Warnings() { return PrmanHost::MessageTexts(PrmanHost::Severity::Warning); }
    static std::vector<std::string> Errors() { return PrmanHost::MessageTexts(PrmanHost::Severity::Error); }
};

const char* const Fallback = "Invalid hair point count for cubic curves, falling back to linear!";

} // namespace

TEST_F(RenderManProcedural, CountsThatFitCubicSegmentsStayCubic)
{
    Recipe().strands = {Straight(4), Straight(7, 1), Straight(10, 2)};
    ASSERT_TRUE(MakeShape("hairs"));
    const RenderMan::RibCurves curves = OneCurves(Run("hairsShape"));
    EXPECT_EQ(curves.type, "cubic");
    EXPECT_EQ(curves.vertexCounts, (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(curves.widthValues, 2u + 3u + 4u);
    EXPECT_EQ(curves.indexValues, 3u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(RenderManProcedural, OneCountThatDoesNotFitMakesEveryStrandLinear)
{
    Recipe().strands = {Straight(4), Straight(5, 1), Straight(4, 2), Straight(8, 3)};
    ASSERT_TRUE(MakeShape("hairs"));
    const RenderMan::RibCurves curves = OneCurves(Run("hairsShape"));
    EXPECT_EQ(curves.type, "linear");
    EXPECT_EQ(curves.widthValues, 4u + 5u + 4u + 8u) << "one width per point of every strand";
    EXPECT_EQ(Warnings(), std::vector<std::string>{Fallback});
}

TEST_F(RenderManProcedural, NoStrandsStillEmitOneEmptyPrimitive)
{
    ASSERT_TRUE(MakeShape("hairs"));
    EXPECT_EQ(Run("hairsShape"),
              "##RenderMan RIB\nversion 3.04\nTransformBegin\n"
              "Curves \"cubic\" [] \"nonperiodic\" \"P\" [] \"width\" [] \"uniform float scalpS\" [] "
              "\"uniform float scalpT\" [] \"uniform int index\" []\nTransformEnd\n");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RenderManProcedural, WritesTheGoldenText)
{
    // Two strands with widths and root coordinates, one of one point (left out), and one of 4 points.
    Recipe().strands = {Straight(4),
                        Straight(1, 9),
                        {Vector3(1, 0, 0.5f), Vector3(1, 1, 0.5f), Vector3(1.5f, 2, 0), Vector3(2, 3, -0.25f)}};
    Recipe().widths = {0.4f, 0.3f, 0.2f, 0.1f, 9.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    Recipe().roots = {Vector3(0.1f, 0.2f, 0), Vector3(0.9f, 0.9f, 0), Vector3(0.3f, 0.4f, 0)};
    ASSERT_TRUE(MakeShape("hairs"));
    std::ifstream golden(std::string(HV_TEST_DATA_ROOT) + "/Plugins/Autodesk/Maya/PRMan/two_strands.rib");
    const std::string expected{std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Run("|hairs|hairsShape"), expected);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Strands of fewer than 2 points are left out!"});
}

TEST_F(RenderManProcedural, WidthsAreSampledByTruncation)
{
    // Cubic: 7 points give 3 widths, from the widths of points trunc(j / 2 · 6) = 0, 3 and 6.
    Recipe().strands = {Straight(7)};
    Recipe().widths = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(MakeShape("hairs"));
    const std::string text = Run("hairsShape");
    EXPECT_NE(text.find("\"width\" [1 4 7]"), std::string::npos) << text;
    // Linear: every point its own width; no widths: 0.5.
    Recipe().strands = {Straight(3)};
    Recipe().widths = {};
    ASSERT_TRUE(Mel("currentTime 7"));
    const std::string bare = Run("hairsShape");
    EXPECT_NE(bare.find("Curves \"linear\""), std::string::npos) << bare;
    EXPECT_NE(bare.find("\"width\" [0.5 0.5 0.5]"), std::string::npos) << bare;
}

TEST_F(RenderManProcedural, NamesThatGiveNoHairAreReported)
{
    Recipe().strands = {Straight(4)};
    ASSERT_TRUE(MakeShape("hairs"));
    ASSERT_TRUE(Mel("polyPlane -n plane -ch 0"));
    struct Case
    {
        std::string parameters;
        std::string error;
    };
    const Case cases[] = {{"", "Invalid hair path!"},
                          {"nothing", "Invalid hair path!"},
                          {"hairsShape; delete hairs", "Invalid hair path!"},
                          {"hairs", "Unable to get hair interface!"},
                          {"planeShape", "Unable to get hair interface!"},
                          {"hairsSource", "Unable to get hair interface!"}};
    for (const Case& c : cases)
    {
        PrmanHost::ClearMessages();
        const std::string text = Run(c.parameters);
        EXPECT_EQ(text.find("Curves"), std::string::npos) << c.parameters;
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.parameters;
    }
    EXPECT_EQ(Zantiv::Testing::MelText("ls hairs"), "hairs");
}

} // namespace HvHairPRManProceduralTests
