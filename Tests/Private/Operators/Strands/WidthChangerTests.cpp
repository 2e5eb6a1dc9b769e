#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/CurveDiagramData.h"
#include "Private/Operators/Strands/WidthChanger.h"

#include <gtest/gtest.h>

#include <vector>

namespace WidthChangerTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using namespace OperatorTestSupport;
using HairTestSupport::ReportCapture;
using Knot = CurveDiagramData::Knot;

std::vector<float> Widths(const IHair& hair, int strand)
{
    int first = 0;
    int count = 0;
    hair.GetStrandFirstVertexIndices(strand, 1, &first);
    hair.GetStrandPointCounts(strand, 1, &count);
    std::vector<float> widths(std::size_t(count), -1.0f);
    EXPECT_TRUE(hair.GetWidths(first, count, widths.data()));
    return widths;
}

// The curve y = x on [0, 1] (linear knots).
CurveDiagramData Identity()
{
    CurveDiagramData curve;
    curve.SetKnots({Knot{-0.5f, 0.0f, 0, 1}, Knot{0.0f, 0.0f, 1, 1}, Knot{1.0f, 1.0f, 2, 1}, Knot{1.5f, 1.0f, 3, 1}},
                   false);
    curve.UpdateKnotPositions();
    return curve;
}

} // namespace

TEST(WidthChanger, Definition)
{
    const Zantiv::Core::OperatorDefinition& definition = WidthChanger::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "ChangeWidth");
    EXPECT_EQ(definition.type, 36);
    ASSERT_EQ(definition.GetParameterCount(), 8);
    EXPECT_STREQ(definition.GetParameterDefinition(7).name, "absoluteLength");
    EXPECT_EQ(definition.GetParameterDefinition(7).defaultValue.GetFloat(), 50.0f);
}

TEST(WidthChanger, DefaultsGiveWidthOneAndSwitchWidthsOn)
{
    TestHair empty;
    WidthChanger().Apply(empty, nullptr);
    EXPECT_TRUE(empty.HasWidths());

    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 4), {Vector3(1, 1, 1)}});
    WidthChanger().Apply(hair, nullptr);
    EXPECT_TRUE(hair.HasWidths());
    EXPECT_EQ(Widths(hair, 0), std::vector<float>(4, 1.0f));
    EXPECT_EQ(Widths(hair, 1), std::vector<float>(1, 1.0f));
}

TEST(WidthChanger, WidthRampAlongTheStrand)
{
    const CurveDiagramData ramp; // 1 at the root, 0.4 at 0.6, 0 at the tip
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 6),
                                     StraightStrand(Vector3(2, 0, 0), Vector3(0, 1, 0), 6),
                                     StraightStrand(Vector3(4, 0, 0), Vector3(0, 1, 0), 11)});
    SetGroups(hair, {0, 1, 0});
    WidthChanger changer;
    changer.SetFloat(WidthChanger::Parameter_Width, 2.0f);
    changer.SetString(WidthChanger::Parameter_StrandGroupPattern, L"0");
    changer.SetWidthCurve(&ramp);
    changer.Apply(hair, nullptr);
    const std::vector<float> first = Widths(hair, 0);
    for (int m = 0; m < 6; ++m)
    {
        EXPECT_NEAR(first[std::size_t(m)], 2.0f * ramp.Evaluate(float(m) / 5.0f), 1e-6f) << m;
    }
    EXPECT_NEAR(first[0], 2.0f, 1e-6f);
    EXPECT_NEAR(first[3], 0.8f, 1e-6f);
    EXPECT_NEAR(first[5], 0.0f, 1e-6f);
    // Another point count evaluates the curve itself.
    EXPECT_NEAR(Widths(hair, 2)[6], 0.8f, 1e-6f);
    // Rejected by the pattern: untouched (the hair's new widths start at 1).
    EXPECT_EQ(Widths(hair, 1), std::vector<float>(6, 1.0f));
}

TEST(WidthChanger, AbsoluteAndLongestLength)
{
    const CurveDiagramData ramp = Identity();
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 101),
                                     StraightStrand(Vector3(2, 0, 0), Vector3(0, 1, 0), 21, 2.0f)});
    WidthChanger changer;
    changer.SetBool(WidthChanger::Parameter_UseAbsoluteLength, true);
    changer.SetWidthCurve(&ramp);
    changer.Apply(hair, nullptr);
    const std::vector<float> widths = Widths(hair, 0);
    EXPECT_NEAR(widths[25], 0.5f, 1e-5f);
    EXPECT_NEAR(widths[50], 1.0f, 1e-5f);
    EXPECT_NEAR(widths[75], 1.0f, 1e-5f);

    changer.SetBool(WidthChanger::Parameter_UseLongestStrandLength, true);
    changer.Apply(hair, nullptr);
    EXPECT_NEAR(Widths(hair, 0)[100], 1.0f, 1e-5f);
    EXPECT_NEAR(Widths(hair, 0)[50], 0.5f, 1e-5f);
    EXPECT_NEAR(Widths(hair, 1)[20], 0.4f, 1e-5f);
}

TEST(WidthChanger, RandomizeOncePerStrandById)
{
    const auto run = [](bool reversed)
    {
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        std::vector<unsigned> ids;
        for (int s = 0; s < 20; ++s)
        {
            const int k = reversed ? 19 - s : s;
            strands.push_back(StraightStrand(Vector3(float(k), 0, 0), Vector3(0, 1, 0), 3));
            ids.push_back(unsigned(50 + k));
        }
        HairTestSupport::FillHair(hair, strands);
        SetIds(hair, ids);
        WidthChanger changer;
        changer.SetFloat(WidthChanger::Parameter_Randomize, 1.0f);
        changer.SetFloat(WidthChanger::Parameter_Width, 3.0f);
        changer.Apply(hair, nullptr);
        std::vector<float> widths(20);
        for (int s = 0; s < 20; ++s)
        {
            const std::vector<float> strand = Widths(hair, s);
            EXPECT_EQ(strand[0], strand[1]);
            EXPECT_EQ(strand[0], strand[2]);
            widths[std::size_t(reversed ? 19 - s : s)] = strand[0];
        }
        return widths;
    };
    const std::vector<float> widths = run(false);
    EXPECT_EQ(widths, run(true));
    for (float width : widths)
    {
        EXPECT_GT(width, 0.0f);
        EXPECT_LE(width, 3.0f);
    }
}

TEST(WidthChanger, ChannelsAndMaps)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 3),
                                     StraightStrand(Vector3(2, 0, 0), Vector3(0, 1, 0), 3)});
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const std::vector<float> perVertex{1, 2, 3, 4, 5, 6};
    hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 6, perVertex.data());
    SetPerStrandChannel(hair, {0.5f, 0.25f});

    WidthChanger perVertexChanger;
    perVertexChanger.SetWidthChannel(StrandChannelSelector{StrandChannelSelector::Type_PerVertex, 0});
    perVertexChanger.Apply(hair, nullptr);
    EXPECT_EQ(Widths(hair, 1), (std::vector<float>{4, 5, 6}));

    WidthChanger perStrandChanger;
    perStrandChanger.SetWidthChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
    perStrandChanger.Apply(hair, nullptr);
    EXPECT_EQ(Widths(hair, 0), std::vector<float>(3, 0.5f));
    EXPECT_EQ(Widths(hair, 1), std::vector<float>(3, 0.25f));

    // A map on a hair without texture coordinates cannot be sampled: the widths are not zeroed, and a warning
    // says why.
    ReportCapture capture;
    HairTestSupport::RampMap map(1.0f, 0.0f);
    WidthChanger mapped;
    mapped.SetFloat(WidthChanger::Parameter_Width, 2.0f);
    mapped.SetWidthMultiplier(StrandMapSampler(&map, false));
    mapped.Apply(hair, nullptr);
    EXPECT_EQ(Widths(hair, 0), std::vector<float>(3, 2.0f));
    EXPECT_EQ(capture.log.messages.size(), 1u);

    // With coordinates the map scales each strand.
    SetStrandU(hair, {0.5f, 0.75f});
    mapped.Apply(hair, nullptr);
    EXPECT_EQ(Widths(hair, 0), std::vector<float>(3, 1.0f));
    EXPECT_EQ(Widths(hair, 1), std::vector<float>(3, 1.5f));

    // A channel the hair does not have is ignored with a warning.
    capture.log.messages.clear();
    WidthChanger missing;
    missing.SetWidthChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 5});
    missing.Apply(hair, nullptr);
    EXPECT_EQ(Widths(hair, 0), std::vector<float>(3, 1.0f));
    EXPECT_EQ(capture.log.messages.size(), 1u);
}

} // namespace WidthChangerTests
