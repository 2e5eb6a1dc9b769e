#include "Private/Operators/Generators/Braider.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace BraiderTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::Braider;
namespace Space = Zantiv::Hirsuvel;

class FallingRamp final : public Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    float Evaluate(float x) const override { return 1.0f - x; }
};

TEST(Braider, CurlPresetWithDefaults)
{
    Braider braider;
    EXPECT_EQ(braider.GetStrands().size(), 1u);
    TestHair hair;
    ASSERT_TRUE(braider.Apply(hair));
    ASSERT_EQ(hair.GetStrandCount(), 1);
    ASSERT_EQ(hair.GetVertexCount(), 50);
    const std::vector<Vector3> points = ReadStrand(hair, 0, Space::CoordinateSpace_Strand);
    EXPECT_EQ(points[0], Vector3(0.0f, float(std::sin(1.57f)) * 1.0f * 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(points[49][2], 10.0f);
    // Point 10 by the formula: t = (phase + o) * f * pi * frequency, in double.
    const float o = 10.0f / 49.0f;
    const double t = double(0.0f + o) * (5.0 * 3.141592653589793 * 0.5);
    EXPECT_EQ(points[10][0], float(std::sin(0.0 + t)) * 1.0f);
    EXPECT_EQ(points[10][1], float(std::sin(1.0 * t + double(1.57f))) * 1.0f * 0.5f);
}

TEST(Braider, PresetsReplaceTheDescriptors)
{
    Braider braider;
    const std::pair<int, std::size_t> presets[] = {
        {Braider::Curl, 1}, {Braider::Pigtail, 3}, {Braider::Swirl3, 3}, {Braider::Braid5, 5}, {Braider::Braid6, 6}};
    for (const auto& preset : presets)
    {
        braider.SetPreset(preset.first);
        braider.SetPreset(preset.first);
        EXPECT_EQ(braider.GetStrands().size(), preset.second) << preset.first;
    }
    for (const auto& strand : braider.GetStrands())
    {
        EXPECT_EQ(strand.frequencyMultiplier, 5.0f);
        EXPECT_EQ(strand.yFrequencyRatio, 2.0f);
    }
    braider.SetPreset(Braider::Swirl3);
    EXPECT_EQ(braider.GetStrands()[1].xPhase, 2.0943952f);
    EXPECT_EQ(braider.GetStrands()[1].yPhase, 2.0943952f + 1.5707964f);

    ReportCapture capture;
    EXPECT_THROW(braider.SetPreset(5), std::logic_error);
    EXPECT_TRUE(braider.GetStrands().empty());
}

TEST(Braider, ReplacesTheHairAndFollowsTheRamps)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(5, 5, 5), Vector3(1, 0, 0), 4), Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 3)});
    EnableSurfaceDependency(hair);

    Braider braider;
    braider.SetPreset(Braider::Braid6);
    braider.SetInt(Braider::PointCount, 11);
    braider.SetFloat(Braider::Length, 4.0f);
    FallingRamp ramp;
    braider.scaleRamp = &ramp;
    ASSERT_TRUE(braider.Apply(hair));

    EXPECT_EQ(hair.GetStrandCount(), 6);
    EXPECT_EQ(hair.GetVertexCount(), 66);
    EXPECT_FALSE(hair.HasSurfaceDependency());
    EXPECT_EQ(ReadPointCounts(hair), std::vector<int>(6, 11));
    for (int s = 0; s < 6; ++s)
    {
        StrandTransform transform;
        ASSERT_TRUE(hair.GetStrandToObjectTransforms(s, 1, &transform));
        EXPECT_EQ(transform, StrandTransform::Identity());
        const std::vector<Vector3> points = ReadStrand(hair, s, Space::CoordinateSpace_Strand);
        // The scale ramp is 0 at the tip: every strand meets the z axis there.
        EXPECT_EQ(points[10], Vector3(0.0f, 0.0f, 4.0f));
    }

    // Fewer than two points are refused and leave the hair as it was; so are more than a hair holds.
    braider.SetInt(Braider::PointCount, 1);
    EXPECT_FALSE(braider.Apply(hair));
    EXPECT_EQ(hair.GetVertexCount(), 66);
    EXPECT_EQ(braider.FindExcessiveCount(), "");
    braider.SetInt(Braider::PointCount, 2147483647);
    EXPECT_EQ(braider.FindExcessiveCount().rfind("pointCount: the value 2147483647 would need", 0), 0u)
        << braider.FindExcessiveCount();
    EXPECT_FALSE(braider.Apply(hair));
    EXPECT_EQ(hair.GetVertexCount(), 66);
}

} // namespace

} // namespace BraiderTests
