#include "Geometry/Native/LineStrip.h"
#include "Private/Operators/Strands/Detailer.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace DetailerTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::Detailer;
using Zantiv::Hirsuvel::StrandChannelSelector;
namespace Resampling = Zantiv::Hirsuvel::DetailResampling;
using StrandDataType = IHair::StrandDataType;
namespace Space = Zantiv::Hirsuvel;
using Strip = Zantiv::Geometry::LineStrip<3, float>;

// An arc of count points on the unit circle from angle 0 to pi / 2, in the XY plane.
std::vector<Vector3> Arc(int count)
{
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        const float a = 1.5707964f * float(i) / float(count - 1);
        points.push_back(Vector3(std::cos(a), std::sin(a), 0.0f));
    }
    return points;
}

// Two legs: up along Y for 10 points, then along X for 10 points.
std::vector<Vector3> Bent()
{
    std::vector<Vector3> points = Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 10);
    const std::vector<Vector3> second = Line(Vector3(1, 9, 0), Vector3(1, 0, 0), 10);
    points.insert(points.end(), second.begin(), second.end());
    return points;
}

float DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 d = (b - a).Normalized();
    const Vector3 v = p - a;
    return (v - d * v.dot(d)).length();
}

TEST(Detailer, Definition)
{
    const auto& definition = Detailer::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Detail");
    EXPECT_EQ(definition.type, 1);
    ASSERT_EQ(definition.GetParameterCount(), 11);
    EXPECT_EQ(definition.parameters[0].kind, Zantiv::Core::ParameterKind_Count);
    EXPECT_STREQ(definition.parameters[10].name, "distance");
}

TEST(Detailer, GlobalCountWithoutPerStrandSettings)
{
    TestHair input;
    FillGridHair(input, 3, 7);
    TestHair output;
    Detailer detailer;
    detailer.SetHairs(&input, &output);
    detailer.SetPointCount(4);
    detailer.Apply(nullptr);

    EXPECT_FALSE(output.UsesStrandTopology());
    EXPECT_EQ(output.GetGlobalStrandPointCount(), 4);
    ASSERT_EQ(output.GetStrandCount(), 3);
    ASSERT_EQ(output.GetVertexCount(), 12);
    for (int s = 0; s < 3; ++s)
    {
        const std::vector<Vector3> points = ReadStrand(output, s, Space::CoordinateSpace_Object);
        for (int i = 0; i < 4; ++i)
        {
            ExpectNear(points[std::size_t(i)], Vector3(float(s), 2.0f * float(i), 0.0f), 1e-4f);
        }
    }
}

TEST(Detailer, PerStrandCountsByLengthChannelAndPattern)
{
    TestHair input;
    // Lengths 37.9 and 3; the third strand is in group 2.
    FillHair(input, {Line(Vector3(0, 0, 0), Vector3(0, 37.9f / 9.0f, 0), 10),
                     Line(Vector3(1, 0, 0), Vector3(0, 1, 0), 4), Line(Vector3(2, 0, 0), Vector3(0, 1, 0), 6)});
    SetGroups(input, {1, 1, 2});
    AddChannel(input, StrandDataType::PerStrand, u"count", {0.1f, -0.5f, 1.0f});
    TestHair output;
    Detailer detailer;
    detailer.SetHairs(&input, &output);
    detailer.SetPointCount(10);

    detailer.sampleByLength = true;
    detailer.Apply(nullptr);
    EXPECT_TRUE(output.UsesStrandTopology());
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{37, 3, 5}));

    detailer.minimumPointCount = 8;
    detailer.maximumPointCount = 5; // the minimum wins
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{8, 8, 8}));

    detailer.sampleByLength = false;
    detailer.pointCountChannel = StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0};
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{2, 5, 10}));

    detailer.pointCountChannel = StrandChannelSelector{};
    detailer.strandGroupPattern = "1";
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{10, 10, 6}));
    EXPECT_EQ(output.GetVertexCount(), 26);
    EXPECT_EQ(ReadGroups(output), (std::vector<int>{1, 1, 2}));
}

TEST(Detailer, ExtremeCountsAreBoundedOrRefused)
{
    TestHair input;
    FillHair(input, {Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 4), Line(Vector3(1, 0, 0), Vector3(0, 1, 0), 6)});
    TestHair output;
    Detailer detailer;
    detailer.SetHairs(&input, &output);
    detailer.SetPointCount(10);

    // A distance of 0 asks for infinitely many points: the maximum count is used.
    detailer.sampleByLength = true;
    detailer.distance = 0.0f;
    detailer.minimumPointCount = 3;
    detailer.maximumPointCount = 7;
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{7, 7}));

    // Channel values that ask for more points than a hair can hold leave the hair as it was.
    detailer.sampleByLength = false;
    for (float huge : {1.0e30f, std::numeric_limits<float>::infinity(), 3.0e8f})
    {
        SCOPED_TRACE(huge);
        AddChannel(input, StrandDataType::PerStrand, u"count", {huge, huge});
        detailer.pointCountChannel = StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0};
        detailer.Apply(nullptr);
        EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{4, 6}));
        EXPECT_EQ(output.GetVertexCount(), 10);
        input.SetStrandChannelCount(StrandDataType::PerStrand, 0);
    }
    // NaN counts as the smallest count.
    AddChannel(input, StrandDataType::PerStrand, u"count", {std::nanf(""), 0.5f});
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{2, 5}));
    input.SetStrandChannelCount(StrandDataType::PerStrand, 0);
    detailer.pointCountChannel = StrandChannelSelector{StrandChannelSelector::Type_None, 0};

    // Smoothing fits of 2^31 - 1 control points (a dense system) are refused, naming the count; without smoothing
    // nothing is fitted and the count does not matter.
    detailer.smoothingPointCount = 2147483647;
    const std::string refusal = detailer.FindExcessiveSmoothing();
    EXPECT_EQ(refusal.rfind("smoothingPointCount: the value 2147483647 would take", 0), 0u) << refusal;
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{4, 6}));
    detailer.smoothing = 0.0f;
    EXPECT_EQ(detailer.FindExcessiveSmoothing(), "");
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{10, 10}));
    detailer.smoothing = 0.4f;
    detailer.smoothingPointCount = 20;
    EXPECT_EQ(detailer.FindExcessiveSmoothing(), "");
}

TEST(Detailer, PerVertexDataIsPickedByIndex)
{
    TestHair input;
    FillHair(input, {Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 5)});
    SetWidths(input, {10, 11, 12, 13, 14});
    AddChannel(input, StrandDataType::PerVertex, u"v", {0, 1, 2, 3, 4});
    AddChannel(input, StrandDataType::PerStrand, u"s", {7});
    AddTextureChannel(input, StrandDataType::PerVertex,
                      {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0)});
    AddTextureChannel(input, StrandDataType::PerStrand, {Vector3(0.5f, 0.25f, 0)});
    TestHair output;
    Detailer detailer;
    detailer.SetHairs(&input, &output);
    detailer.SetPointCount(9);
    detailer.Apply(nullptr);

    ASSERT_EQ(output.GetVertexCount(), 9);
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerVertex, 0), (std::vector<float>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(ReadWidths(output), (std::vector<float>{10, 10, 11, 11, 12, 12, 13, 13, 14}));
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerStrand, 0), std::vector<float>{7});
    // Per-vertex texture coordinates follow the new points like the other per-vertex data.
    const std::vector<Vector3> uvs = ReadTexture(output, 0, StrandDataType::PerVertex);
    const float expected[9] = {0, 0, 1, 1, 2, 2, 3, 3, 4};
    for (int k = 0; k < 9; ++k)
    {
        EXPECT_EQ(uvs[std::size_t(k)][0], expected[k]) << k;
    }
    EXPECT_EQ(ReadTexture(output, 1, StrandDataType::PerStrand)[0], Vector3(0.5f, 0.25f, 0));
}

TEST(Detailer, UniformResampling)
{
    // Smoothing 0: the index resampling of the strand without its repeated point.
    std::vector<Vector3> points{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 3, 0)};
    std::vector<Vector3> expected{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 3, 0)};
    Strip::ResampleByIndex(expected, 5);
    EXPECT_EQ(Resampling::Uniform(points, 5, 0.0f, 10), expected);

    // Smoothing point count equal to the target and nothing dropped: one running-average pass with half the
    // smoothing.
    const std::vector<Vector3> arc = Arc(6);
    std::vector<Vector3> averaged = arc;
    Strip::SmoothRunningAverage(averaged, 0.2f);
    EXPECT_EQ(Resampling::Uniform(arc, 6, 0.4f, 6), averaged);

    // Through the fitted curve the ends are exactly the input's and the inner points lie near the arc.
    const std::vector<Vector3> fitted = Resampling::Uniform(Arc(20), 7, 0.4f, 10);
    ASSERT_EQ(fitted.size(), 7u);
    EXPECT_EQ(fitted.front(), Arc(20).front());
    EXPECT_EQ(fitted.back(), Arc(20).back());
    for (const Vector3& p : fitted)
    {
        EXPECT_NEAR(p.length(), 1.0f, 0.01f);
    }
}

TEST(Detailer, AngleThresholdPlacesPointsAtTheBend)
{
    const std::vector<Vector3> bent = Bent();
    // A threshold that is never reached keeps only the ends: the points run along the chord.
    for (const Vector3& p : Resampling::ByAngle(bent, 6, 0.4f, 10, 0.01f, 10.0f))
    {
        EXPECT_LT(DistanceToLine(p, bent.front(), bent.back()), 1e-4f);
    }
    // A sample size of 1 or more samples nothing either.
    for (const Vector3& p : Resampling::ByAngle(bent, 6, 0.4f, 10, 1.0f, 0.01f))
    {
        EXPECT_LT(DistanceToLine(p, bent.front(), bent.back()), 1e-4f);
    }
    // A small threshold keeps samples where the strand turns, away from the chord.
    float farthest = 0.0f;
    for (const Vector3& p : Resampling::ByAngle(bent, 6, 0.4f, 10, 0.01f, 0.05f))
    {
        farthest = std::max(farthest, DistanceToLine(p, bent.front(), bent.back()));
    }
    EXPECT_GT(farthest, 3.0f);

    // The earlier version spreads two kept points evenly over the slots.
    const std::vector<Vector3> spread = Resampling::ByAngleEarlier(bent, 5, 10, 0.01f, 100.0f);
    ASSERT_EQ(spread.size(), 5u);
    for (int t = 0; t < 5; ++t)
    {
        ExpectNear(spread[std::size_t(t)], bent.front() + (bent.back() - bent.front()) * (float(t) / 4.0f));
    }
}

TEST(Detailer, ThresholdSamplingThroughApplyAndParallelMatchesSerial)
{
    TestHair input;
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 64; ++s)
    {
        std::vector<Vector3> strand = Bent();
        for (Vector3& p : strand)
        {
            p += Vector3(float(s) * 20.0f, 0.0f, float(s % 3));
        }
        strands.push_back(strand);
    }
    FillHair(input, strands);
    auto run = [&](bool parallel)
    {
        Zantiv::Hirsuvel::ParallelLoopsEnabled = parallel;
        TestHair output;
        Detailer detailer;
        detailer.SetHairs(&input, &output);
        detailer.SetPointCount(12);
        detailer.sampleByThreshold = true;
        detailer.Apply(nullptr);
        std::vector<Vector3> points(static_cast<std::size_t>(output.GetVertexCount()));
        output.GetVertices(0, output.GetVertexCount(), points.data(), Space::CoordinateSpace_Object);
        return points;
    };
    const std::vector<Vector3> serial = run(false);
    const std::vector<Vector3> parallel = run(true);
    EXPECT_EQ(serial.size(), 64u * 12u);
    EXPECT_EQ(serial, parallel);
}

TEST(Detailer, EmptyAndShortStrands)
{
    TestHair empty;
    TestHair output;
    FillHair(output, {Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 3)});
    Detailer detailer;
    detailer.SetHairs(&empty, &output);
    detailer.Apply(nullptr);
    EXPECT_EQ(output.GetStrandCount(), 0);
    EXPECT_EQ(output.GetVertexCount(), 0);

    // A strand of one point outside the pattern keeps its single point.
    TestHair input;
    FillHair(input, {{Vector3(1, 2, 3)}, Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 3)});
    SetGroups(input, {2, 1});
    detailer.SetHairs(&input, &output);
    detailer.strandGroupPattern = "1";
    detailer.SetPointCount(5);
    detailer.Apply(nullptr);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{1, 5}));
    EXPECT_EQ(ReadStrand(output, 0, Space::CoordinateSpace_Object)[0], Vector3(1, 2, 3));
}

} // namespace

} // namespace DetailerTests
