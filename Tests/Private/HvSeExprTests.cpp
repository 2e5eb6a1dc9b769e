#include "HairTestSupport.h"

#include "Private/HvSeExpr.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace HvSeExprTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::TestHair;
using Zantiv::MakeSpan;
using Zantiv::Span;

StrandChannelName Name(const char16_t* text)
{
    return StrandChannelName::FromText(text);
}

// Three strands of 2, 3 and 2 points stored in strand space, each translated by (10 s, 0, 0) to object space, with
// ids 100, 101, 102, per-strand texture coordinates (0.1 s, 0.5 + 0.1 s), a per-strand channel "thick" and a
// per-vertex channel "curl".
void FillExpressionHair(TestHair& hair)
{
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0)},
                                     {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 1)},
                                     {Vector3(0, 0, 0), Vector3(1, 0, 0)}});
    hair.SetHasStrandToObjectTransforms(true);
    for (int s = 0; s < 3; ++s)
    {
        StrandTransform transform = StrandTransform::Identity();
        transform.setColumn(3, Vector3(10.0f * float(s), 0.0f, 0.0f));
        ASSERT_TRUE(hair.SetStrandToObjectTransforms(s, 1, &transform));
    }
    hair.SetUsesStrandIds(true);
    const unsigned ids[3] = {100, 101, 102};
    ASSERT_TRUE(hair.SetStrandIds(0, 3, ids));
    hair.SetTextureCoordinateChannelCount(1);
    const Vector3 uvs[3] = {Vector3(0.0f, 0.5f, 0.0f), Vector3(0.1f, 0.6f, 0.0f), Vector3(0.2f, 0.7f, 0.0f)};
    ASSERT_TRUE(hair.SetTextureCoordinates(0, 0, 3, uvs, IHair::StrandDataType::PerStrand));
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const StrandChannelName thick = Name(u"thick");
    const StrandChannelName curl = Name(u"curl");
    ASSERT_TRUE(hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, 0, 1, &thick));
    ASSERT_TRUE(hair.SetStrandChannelNames(IHair::StrandDataType::PerVertex, 0, 1, &curl));
    const float perStrand[3] = {1.5f, 2.5f, 3.5f};
    const float perVertex[7] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 3, perStrand));
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 7, perVertex));
}

std::vector<double> Evaluate(const IHair& hair, const std::string& text, int dimension, bool perStrand,
                             std::vector<int> strands = {}, double frame = 0.0)
{
    HvSeExpr expression(text);
    expression.BindVariables(hair, dimension, perStrand, MakeSpan(strands));
    expression.SetFrame(frame);
    EXPECT_TRUE(expression.IsValid()) << text << ": " << expression.GetErrorMessage();
    std::vector<double> output;
    EXPECT_EQ(expression.EvaluateAll(output), expression.GetPointCount());
    return output;
}

TEST(HvSeExpr, OfferedVariables)
{
    TestHair bare;
    HairTestSupport::FillGridHair(bare, 2, 3);
    const std::vector<ExpressionVariable> builtIns = GetExpressionVariables(bare);
    const std::vector<std::string> names{"index", "strandId", "strandIndex", "point", "P", "u", "v"};
    ASSERT_EQ(builtIns.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(builtIns[i].name, names[i]);
    }
    EXPECT_EQ(builtIns[4].dimension, 3);
    EXPECT_FALSE(builtIns[2].perStrand);
    EXPECT_FALSE(builtIns[3].perStrand);
    EXPECT_TRUE(builtIns[3].perVertex);

    TestHair hair;
    FillExpressionHair(hair);
    const std::vector<ExpressionVariable> all = GetExpressionVariables(hair);
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[7].name, "sc_thick");
    EXPECT_EQ(all[7].description, "Usermade strand channel");
    EXPECT_TRUE(all[7].perStrand && all[7].perVertex);
    EXPECT_EQ(all[8].name, "vc_curl");
    EXPECT_EQ(all[8].description, "Usermade vertex channel");
    EXPECT_TRUE(!all[8].perStrand && all[8].perVertex);
}

// Each variable per strand and per vertex, for all strands and for a strand list.
TEST(HvSeExpr, VariablesPerStrandAndPerVertex)
{
    TestHair hair;
    FillExpressionHair(hair);
    struct Case
    {
        const char* text;
        bool perStrand;
        std::vector<int> strands;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {"index", true, {}, {0, 1, 2}},
        {"strandId", true, {}, {100, 101, 102}},
        {"P[0]", true, {}, {0, 10, 20}}, // root in object space
        {"P[1] + P[2]", true, {}, {0, 0, 0}},
        {"u", true, {}, {0.0, 0.1, 0.2}},
        {"v", true, {}, {0.5, 0.6, 0.7}}, // only v used: u and v are both filled
        {"sc_thick", true, {}, {1.5, 2.5, 3.5}},
        {"index * 10 + strandId", true, {2, 0}, {102, 110}}, // point k takes the k-th listed strand
        {"index", false, {}, {0, 1, 2, 3, 4, 5, 6}},
        {"point", false, {}, {0, 1, 0, 1, 2, 0, 1}},
        {"strandIndex", false, {}, {0, 0, 1, 1, 1, 2, 2}},
        {"strandId", false, {}, {100, 100, 101, 101, 101, 102, 102}},
        {"P[0] + P[1] * 100 + P[2] * 1000", false, {}, {0, 100, 10, 110, 1210, 20, 21}},
        {"v", false, {}, {0.5, 0.5, 0.6, 0.6, 0.6, 0.7, 0.7}},
        {"sc_thick", false, {}, {1.5, 1.5, 2.5, 2.5, 2.5, 3.5, 3.5}},
        {"vc_curl", false, {}, {1, 2, 3, 4, 5, 6, 7}},
        {"strandIndex * 10 + point", false, {2, 1}, {0, 1, 10, 11, 12}},
        {"vc_curl", false, {2, 1}, {6, 7, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        const std::vector<double> values = Evaluate(hair, c.text, 1, c.perStrand, c.strands);
        ASSERT_EQ(values.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_NEAR(values[i], c.expected[i], 1e-6) << c.text << " point " << i;
        }
    }
}

TEST(HvSeExpr, OnlyUsedVariablesAreFilled)
{
    TestHair hair;
    FillExpressionHair(hair);
    HvSeExpr expression("v * 2");
    expression.BindVariables(hair, 1, true, {});
    for (const HvSeExpr::VariableData& data : expression.GetVariableData())
    {
        const bool filled = data.name == "u" || data.name == "v";
        EXPECT_EQ(!data.values.empty(), filled) << data.name;
    }
}

TEST(HvSeExpr, FrameAndOutputLayout)
{
    TestHair hair;
    FillExpressionHair(hair);
    EXPECT_EQ(Evaluate(hair, "frame", 1, true), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Evaluate(hair, "frame + index", 1, true, {}, 24.0), (std::vector<double>{24, 25, 26}));
    // Three values per point, point after point; a scalar is spread over all components.
    EXPECT_EQ(Evaluate(hair, "[index, 2 * index, frame]", 3, true, {}, 5.0),
              (std::vector<double>{0, 0, 5, 1, 2, 5, 2, 4, 5}));
    EXPECT_EQ(Evaluate(hair, "index", 2, true), (std::vector<double>{0, 0, 1, 1, 2, 2}));
}

TEST(HvSeExpr, InvalidExpressionsEvaluateNothing)
{
    TestHair hair;
    FillExpressionHair(hair);
    struct Case
    {
        const char* text;
        bool perStrand;
        const char* message;
    };
    const std::vector<Case> cases{
        {"P[0] + ", true, "Unexpected end of expression near 'P[0] + ' (characters 6 to 7)"},
        {"point", true, "No variable named 'point' (characters 0 to 5)"},
        {"vc_curl", true, "No variable named 'vc_curl'"},
        {"nosuchfunction(1)", false, "Function 'nosuchfunction' has no definition"},
        {"[1, 2] + [1, 2, 3]", true, "Type mismatch, first:"},
        {"texture(0.5)", true, "Too few arguments for function 'texture'"},
        {"texture(0.5, 0.5, 1, 2)", true, "Too many arguments for function 'texture'"},
        {"1 +* 2", true, "Syntax error near"},
    };
    for (const Case& c : cases)
    {
        HvSeExpr expression(c.text);
        expression.BindVariables(hair, 1, c.perStrand, {});
        EXPECT_FALSE(expression.IsValid()) << c.text;
        const std::string message = expression.GetErrorMessage();
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << " gave: " << message;
        std::vector<double> output{42.0};
        EXPECT_EQ(expression.EvaluateAll(output), 0);
        EXPECT_EQ(output, std::vector<double>{42.0});
    }
}

// User text never crashes or hangs the evaluation: odd or hostile texts are either valid and evaluate, or invalid
// and evaluate nothing.
TEST(HvSeExpr, HostileTextIsSafe)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 50, 4);
    const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
    std::string longSum = "0";
    for (int i = 0; i < 2000; ++i)
    {
        longSum += " + index";
    }
    const std::vector<std::string> texts{"1/0",
                                         "log(-1)",
                                         "def f(x){ f(x) } f(1)",
                                         "def f(x){ return f(x); } f(1)",
                                         "x = \"text\"; x",
                                         "\"text\"",
                                         deep,
                                         std::string(300, '('),
                                         longSum,
                                         "P[1000000]",
                                         "P[-5]",
                                         "$$$",
                                         std::string("a\0b", 3),
                                         "\xff\xfe",
                                         "# only a comment",
                                         ""};
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : texts)
    {
        for (bool perStrand : {true, false})
        {
            HvSeExpr expression(text);
            expression.BindVariables(hair, 1, perStrand, {});
            std::vector<double> output;
            const int points = expression.EvaluateAll(output);
            if (expression.IsValid())
            {
                EXPECT_EQ(points, expression.GetPointCount());
                EXPECT_EQ(output.size(), std::size_t(points));
            }
            else
            {
                EXPECT_EQ(points, 0);
                EXPECT_TRUE(output.empty());
            }
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(HvSeExpr, NoTakingPartStrands)
{
    TestHair empty;
    HvSeExpr expression("index + 1");
    expression.BindVariables(empty, 1, true, {});
    ASSERT_TRUE(expression.IsValid());
    std::vector<double> output{1.0, 2.0};
    EXPECT_EQ(expression.EvaluateAll(output), 0);
    EXPECT_TRUE(output.empty());
}

TEST(HvSeExpr, BindingTwiceAndCollidingNamesThrow)
{
    TestHair hair;
    FillExpressionHair(hair);
    HvSeExpr expression("index");
    expression.BindVariables(hair, 1, true, {});
    try
    {
        expression.BindVariables(hair, 1, true, {});
        ADD_FAILURE() << "binding twice must throw";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()), "Already registered a variable named index");
    }

    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 2);
    const StrandChannelName same = Name(u"thick");
    ASSERT_TRUE(hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, 1, 1, &same));
    HvSeExpr colliding("index");
    EXPECT_THROW(colliding.BindVariables(hair, 1, true, {}), std::runtime_error);
}

TEST(HvSeExpr, TextureFunction)
{
    TestHair hair;
    FillExpressionHair(hair);
    HairTestSupport::RampMap map(2.0f, 0.25f); // colour (2u + 0.25) in every component

    HvSeExpr withMap("texture(u, v)");
    withMap.BindVariables(hair, 3, true, {});
    withMap.SetTextureMap(&map);
    ASSERT_TRUE(withMap.IsValid()) << withMap.GetErrorMessage();
    std::vector<double> two;
    ASSERT_EQ(withMap.EvaluateAll(two), 3);
    const std::vector<double> expected{0.25, 0.25, 0.25, 0.45, 0.45, 0.45, 0.65, 0.65, 0.65};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(two[i], expected[i], 1e-6);
    }

    // A third argument changes nothing.
    HvSeExpr withId("texture(u, v, index * 7)");
    withId.BindVariables(hair, 3, true, {});
    withId.SetTextureMap(&map);
    std::vector<double> three;
    ASSERT_EQ(withId.EvaluateAll(three), 3);
    EXPECT_EQ(two, three);

    // Without a map the colour is black.
    HvSeExpr noMap("texture(u, v)[0] + 1");
    noMap.BindVariables(hair, 1, true, {});
    std::vector<double> black;
    ASSERT_EQ(noMap.EvaluateAll(black), 3);
    EXPECT_EQ(black, (std::vector<double>{1, 1, 1}));
}

TEST(HvSeExpr, SerialAndParallelAgree)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 400, 7);
    const std::string text = "noise(P * 0.3 + index * 0.01) + sin(point) * strandIndex";
    const std::vector<double> parallel = Evaluate(hair, text, 1, false);
    ParallelLoopsEnabled = false;
    const std::vector<double> serial = Evaluate(hair, text, 1, false);
    ParallelLoopsEnabled = true;
    ASSERT_EQ(parallel.size(), 2800u);
    EXPECT_EQ(parallel, serial);
}

} // namespace

} // namespace HvSeExprTests
