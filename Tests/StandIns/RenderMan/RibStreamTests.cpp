// The RenderMan stand-in's RIB stream: curves primitives with their parameter lists counted by class, the
// primitives it refuses, the file written at RiEnd, and the message service.
#include "RenderMan/PrmanHost.h"
#include "RenderMan/RibCurves.h"
#include "RixInterfaces.h"
#include "ri.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace RibStreamTests
{

TEST(RibStream, CurvesCountTheirValuesByClass)
{
    RiBegin(nullptr);
    RtInt counts[] = {4, 7};
    float points[33] = {};
    points[3] = 1.5f;
    float widths[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    float scalp[2] = {0.25f, 0.75f};
    int index[2] = {3, 9};
    float constant = 0.5f;
    RiTransformBegin();
    RiCurves("cubic", 2, counts, RI_NONPERIODIC, RI_P, points, RI_WIDTH, widths, "uniform float scalpS", scalp,
             "uniform int index", index, "constant float rootness", &constant, RI_NULL);
    RiTransformEnd();
    RiEnd();
    const std::string text = PrmanHost::RibText();
    EXPECT_EQ(text.rfind("##RenderMan RIB\nversion 3.04\nTransformBegin\nCurves \"cubic\" [4 7] \"nonperiodic\" \"P\" "
                         "[0 0 0 1.5 0",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\"width\" [0.1 0.2 0.3 0.4 0.5] \"uniform float scalpS\" [0.25 0.75] \"uniform int index\" "
                        "[3 9] \"constant float rootness\" [0.5]\nTransformEnd\n"),
              std::string::npos)
        << text;
    std::vector<RenderMan::RibCurves> statements;
    std::string error;
    ASSERT_TRUE(RenderMan::ReadRibCurves(text, statements, error)) << error;
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].positionValues, 33u);
    EXPECT_EQ(statements[0].widthValues, 5u) << "2 + 3 varying positions";
}

TEST(RibStream, PrimitivesItCannotTakeAreDroppedWithAnError)
{
    RtInt cubicMisfit[] = {5};
    RtInt linearMisfit[] = {1};
    float values[15] = {};
    struct Case
    {
        const char* type;
        RtInt* counts;
        const char* wrap;
    };
    const Case cases[] = {{"cubic", cubicMisfit, RI_NONPERIODIC},
                          {"linear", linearMisfit, RI_NONPERIODIC},
                          {"bspline", linearMisfit, RI_NONPERIODIC},
                          {"linear", linearMisfit, "twisted"}};
    for (const Case& c : cases)
    {
        PrmanHost::ClearMessages();
        RiBegin(nullptr);
        RiCurves(c.type, 1, c.counts, c.wrap, RI_P, values, RI_NULL);
        RiEnd();
        EXPECT_EQ(PrmanHost::RibText().find("Curves"), std::string::npos) << c.type << " " << c.counts[0];
        EXPECT_EQ(PrmanHost::MessageTexts(PrmanHost::Severity::Error).size(), 1u) << c.type << " " << c.counts[0];
    }
    // An undeclared token loses its values only.
    PrmanHost::ClearMessages();
    RtInt two[] = {2};
    RiBegin(nullptr);
    RiCurves("linear", 1, two, RI_NONPERIODIC, "fuzz", values, RI_P, values, RI_NULL);
    RiEnd();
    EXPECT_NE(PrmanHost::RibText().find("Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 0 0 0]\n"),
              std::string::npos);
    EXPECT_EQ(PrmanHost::MessageTexts(PrmanHost::Severity::Error),
              std::vector<std::string>{"RiCurves: the token \"fuzz\" is not declared or has no values"});
}

TEST(RibStream, TheFileIsWrittenAtTheEnd)
{
    const std::string path = ::testing::TempDir() + "rib-stream-" + std::to_string(::getpid()) + ".rib";
    RiBegin(path.c_str());
    RiTransformBegin();
    RiTransformEnd();
    std::ifstream early(path);
    EXPECT_FALSE(early.good()) << "nothing before RiEnd";
    RiEnd();
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "##RenderMan RIB\nversion 3.04\nTransformBegin\nTransformEnd\n");
    std::remove(path.c_str());
}

TEST(RibStream, TheContextHasAMessageService)
{
    PrmanHost::ClearMessages();
    auto* messages = static_cast<RixMessages*>(RixGetContext()->GetRixInterface(k_RixMessages));
    ASSERT_NE(messages, nullptr);
    messages->Warning("%d strands", 3);
    messages->Info("%s", "done");
    const std::vector<PrmanHost::Message> kept = PrmanHost::Messages();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].severity, PrmanHost::Severity::Warning);
    EXPECT_EQ(kept[0].text, "3 strands");
    EXPECT_EQ(kept[1].text, "done");
}

} // namespace RibStreamTests
