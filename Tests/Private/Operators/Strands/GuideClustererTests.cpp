#include "Tests/Private/HairTestSupport.h"

#include "Private/IFunction.h"
#include "Private/Operators/Strands/GuideClusterer.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace GuideClustererTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::GuideClusterer;

constexpr int PointCount = 5;

std::vector<Vector3> Line(float x, float z, int count = PointCount)
{
    std::vector<Vector3> points;
    for (int p = 0; p < count; ++p)
    {
        points.push_back(Vector3(x, float(p), z));
    }
    return points;
}

// Two straight guides along +y at x = 0 and x = 10, with ids 100 and 200.
void FillGuides(TestHair& guides)
{
    HairTestSupport::FillHair(guides, {Line(0, 0), Line(10, 0)});
    guides.SetUsesStrandIds(true);
    const unsigned ids[2] = {100, 200};
    ASSERT_TRUE(guides.SetStrandIds(0, 2, ids));
}

// Straight strands along +y at the given x (z = 0), each depending on the guide with the given id.
void FillDependentHair(TestHair& hair, const std::vector<float>& xs, const std::vector<int>& guideIds)
{
    std::vector<std::vector<Vector3>> strands;
    for (float x : xs)
    {
        strands.push_back(Line(x, 0));
    }
    HairTestSupport::FillHair(hair, strands);
    hair.SetHasGuideDependency(true);
    for (std::size_t s = 0; s < xs.size(); ++s)
    {
        const GuideDependency dependency{{guideIds[s], -1, -1}, {1.0f, 0.0f, 0.0f}};
        ASSERT_TRUE(hair.SetGuideDependencies(int(s), 1, &dependency));
    }
}

// 1 - t: the full amount at the root, none at the tip.
class FallingRamp final : public IFunction<float, float>
{
public:
    float Evaluate(float t) const override { return t; }
};

TEST(GuideClusterer, Definition)
{
    const auto& definition = GuideClusterer::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "GuideCluster");
    EXPECT_EQ(definition.type, 5);
    ASSERT_EQ(definition.GetParameterCount(), 8);
    const std::vector<const char*> names{"clusterAmount", "twistAmount",  "wispAmount", "wispOffset",
                                         "isUsingWisps",  "clusterCurve", "twistCurve", "strandGroup"};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_STREQ(definition.GetParameterDefinition(std::uint32_t(i)).name, names[std::size_t(i)]);
    }
    EXPECT_EQ(definition.GetParameterDefinition(2).defaultValue.GetFloat(), 10.0f);
    EXPECT_EQ(definition.GetParameterDefinition(3).kind, Zantiv::Core::ParameterKind_Distance);
}

// Clustering with and without wisps: the x of every point after clustering three strands at x = 1, 3 and 8 around
// guides at x = 0 (the first two) and x = 10 (the third).
TEST(GuideClusterer, ClusteringWithAndWithoutWisps)
{
    const float r[3] = {GuideClusterer::GetStrandRandomNumber(0), GuideClusterer::GetStrandRandomNumber(1),
                        GuideClusterer::GetStrandRandomNumber(2)};
    // With wisps a strand settles at (1 - r) x wisp offset x wisp amount from its guide, on its own side.
    const std::vector<float> wispTargets{1.0f - r[0], 1.0f - r[1], 10.0f - (1.0f - r[2])};
    const FallingRamp ramp;
    struct Case
    {
        const char* name;
        float amount;
        bool wisps;
        bool ramp;
        std::function<float(int strand, int point, float x)> expectedX;
    };
    const std::vector<float> guideX{0, 0, 10};
    const std::vector<Case> cases{
        {"full", 1.0f, false, false, [&](int s, int, float) { return guideX[std::size_t(s)]; }},
        {"half", 0.5f, false, false, [&](int s, int, float x) { return (x + guideX[std::size_t(s)]) / 2; }},
        {"past the guide", 2.0f, false, false, [&](int s, int, float x) { return 2 * guideX[std::size_t(s)] - x; }},
        {"ramp", 1.0f, false, true,
         [&](int s, int p, float x)
         {
             const float a = 1.0f - float(p) / float(PointCount - 1);
             return x + a * (guideX[std::size_t(s)] - x);
         }},
        {"wisps", 1.0f, true, false, [&](int s, int, float) { return wispTargets[std::size_t(s)]; }},
        {"wisps, clamped amount", 2.0f, true, false, [&](int s, int, float) { return wispTargets[std::size_t(s)]; }},
        {"wisps, half", 0.5f, true, false, [&](int s, int, float x) { return (x + wispTargets[std::size_t(s)]) / 2; }},
    };
    const std::vector<float> xs{1, 3, 8};
    for (const Case& c : cases)
    {
        TestHair guides;
        FillGuides(guides);
        TestHair hair;
        FillDependentHair(hair, xs, {100, 100, 200});
        GuideClusterer clusterer;
        clusterer.SetGuides(&guides);
        clusterer.SetHair(&hair);
        clusterer.SetFloat(GuideClusterer::Parameter_ClusterAmount, c.amount);
        clusterer.SetBool(GuideClusterer::Parameter_IsUsingWisps, c.wisps);
        clusterer.SetFloat(GuideClusterer::Parameter_WispOffset, 0.1f);
        clusterer.SetFloat(GuideClusterer::Parameter_WispAmount, 10.0f);
        clusterer.SetClusterCurve(c.ramp ? &ramp : nullptr);
        ASSERT_TRUE(clusterer.Apply(nullptr)) << c.name;
        for (int s = 0; s < 3; ++s)
        {
            const std::vector<Vector3> points = HairTestSupport::ReadStrand(hair, s, CoordinateSpace_Object);
            for (int p = 0; p < PointCount; ++p)
            {
                const Vector3 expected(c.expectedX(s, p, xs[std::size_t(s)]), float(p), 0.0f);
                ExpectNear(points[std::size_t(p)], expected, 1e-4f);
            }
        }
    }
}

// The hair's strand frames are respected: a strand stored in strand space relative to a turned and moved frame
// still lands on its guide in object space.
TEST(GuideClusterer, StrandSpaces)
{
    TestHair guides;
    FillGuides(guides);
    TestHair hair;
    FillDependentHair(hair, {2}, {200});
    // The strand's frame turns x into z and moves to (5, 0, 0); its stored points give the same object points.
    StrandTransform frame = StrandTransform::Identity();
    frame.setColumn(0, Vector3(0, 0, 1));
    frame.setColumn(2, Vector3(-1, 0, 0));
    frame.setColumn(3, Vector3(5, 0, 0));
    hair.SetHasStrandToObjectTransforms(true);
    ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, 1, &frame));
    const std::vector<Vector3> object = Line(2, 0);
    ASSERT_TRUE(hair.SetStrandPoints(0, 0, PointCount, object.data(), CoordinateSpace_Object));

    GuideClusterer clusterer;
    clusterer.SetGuides(&guides);
    clusterer.SetHair(&hair);
    ASSERT_TRUE(clusterer.Apply(nullptr));
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object);
    for (int p = 0; p < PointCount; ++p)
    {
        ExpectNear(points[std::size_t(p)], Vector3(10, float(p), 0), 1e-4f);
    }
}

// The twist turns each point about its guide by amount x (t + r), t the position along the strand and r the
// strand's random number: once the amount, not its square; opposite amounts turn the opposite ways.
TEST(GuideClusterer, TwistAppliedOnce)
{
    const auto twisted = [](float twist)
    {
        TestHair guides;
        FillGuides(guides);
        TestHair hair;
        FillDependentHair(hair, {1}, {100});
        GuideClusterer clusterer;
        clusterer.SetGuides(&guides);
        clusterer.SetHair(&hair);
        clusterer.SetFloat(GuideClusterer::Parameter_ClusterAmount, 0.0f);
        clusterer.SetFloat(GuideClusterer::Parameter_TwistAmount, twist);
        EXPECT_TRUE(clusterer.Apply(nullptr));
        return HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object);
    };
    const float r = GuideClusterer::GetStrandRandomNumber(0);
    const std::vector<Vector3> plus = twisted(0.5f);
    const std::vector<Vector3> minus = twisted(-0.5f);
    for (int p = 0; p < PointCount; ++p)
    {
        const float t = float(p) / float(PointCount - 1);
        const float angle = 0.5f * (t + r);
        const Vector3& a = plus[std::size_t(p)];
        const Vector3& b = minus[std::size_t(p)];
        // Around the guide axis at radius 1, by the angle, at the same height.
        EXPECT_NEAR(a[1], float(p), 1e-5f);
        EXPECT_NEAR(std::sqrt(a[0] * a[0] + a[2] * a[2]), 1.0f, 1e-5f);
        EXPECT_NEAR(std::acos(std::min(1.0f, a[0])), angle, 1e-4f) << "point " << p;
        EXPECT_NEAR(b[0], a[0], 1e-5f);
        EXPECT_NEAR(b[2], -a[2], 1e-5f);
        EXPECT_NEAR(std::abs(a[2]), std::sin(angle), 1e-4f);
    }
    // Amounts within 0.001 of zero do not twist.
    const std::vector<Vector3> still = twisted(0.0009f);
    for (int p = 0; p < PointCount; ++p)
    {
        ExpectNear(still[std::size_t(p)], Vector3(1, float(p), 0));
    }
}

// The random number of a strand follows its id, whatever other strands exist.
TEST(GuideClusterer, WispDistanceFollowsTheStrandId)
{
    const auto wispX = [](const std::vector<unsigned>& ids, int strand)
    {
        TestHair guides;
        FillGuides(guides);
        TestHair hair;
        std::vector<float> xs(ids.size(), 2.0f);
        FillDependentHair(hair, xs, std::vector<int>(ids.size(), 100));
        hair.SetUsesStrandIds(true);
        hair.SetStrandIds(0, int(ids.size()), ids.data());
        GuideClusterer clusterer;
        clusterer.SetGuides(&guides);
        clusterer.SetHair(&hair);
        clusterer.SetBool(GuideClusterer::Parameter_IsUsingWisps, true);
        EXPECT_TRUE(clusterer.Apply(nullptr));
        return HairTestSupport::ReadStrand(hair, strand, CoordinateSpace_Object)[2][0];
    };
    const float alone = wispX({42}, 0);
    EXPECT_FLOAT_EQ(alone, 1.0f - GuideClusterer::GetStrandRandomNumber(42));
    EXPECT_FLOAT_EQ(wispX({7, 9, 42, 11}, 2), alone);
}

TEST(GuideClusterer, SkippedStrandsAndRefusals)
{
    ReportCapture capture;
    TestHair guides;
    FillGuides(guides);

    // Strands of other groups, strands with an unknown guide and one-point strands stay as they are.
    TestHair hair;
    HairTestSupport::FillHair(hair, {Line(1, 0), Line(2, 0), Line(3, 0), Line(4, 0, 1)});
    hair.SetHasGuideDependency(true);
    const GuideDependency toFirst{{100, -1, -1}, {1, 0, 0}};
    const GuideDependency unknown{{999, -1, -1}, {1, 0, 0}};
    ASSERT_TRUE(hair.SetGuideDependencies(0, 1, &toFirst));
    ASSERT_TRUE(hair.SetGuideDependencies(1, 1, &toFirst));
    ASSERT_TRUE(hair.SetGuideDependencies(2, 1, &unknown));
    ASSERT_TRUE(hair.SetGuideDependencies(3, 1, &toFirst));
    hair.SetHasStrandGroups(true);
    const int groups[4] = {1, 2, 1, 1};
    ASSERT_TRUE(hair.SetStrandGroups(0, 4, groups));
    GuideClusterer clusterer;
    clusterer.SetGuides(&guides);
    clusterer.SetHair(&hair);
    clusterer.SetInt(GuideClusterer::Parameter_StrandGroup, 1);
    ASSERT_TRUE(clusterer.Apply(nullptr));
    EXPECT_NEAR(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object)[3][0], 0.0f, 1e-5f);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object), Line(2, 0));
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object), Line(3, 0));
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 3, CoordinateSpace_Object), Line(4, 0, 1));

    // Guides themselves (no guide dependency): refused with a warning, unchanged.
    GuideClusterer onGuides;
    onGuides.SetGuides(&guides);
    onGuides.SetHair(&guides);
    EXPECT_FALSE(onGuides.Apply(nullptr));
    EXPECT_EQ(capture.log.Count(L"Cannot apply guide clustering without guide dependency info. Make sure you apply "
                                L"this operator to hair, not guides."),
              1);
    EXPECT_EQ(HairTestSupport::ReadStrand(guides, 1, CoordinateSpace_Object), Line(10, 0));

    // No guides.
    GuideClusterer noGuides;
    noGuides.SetHair(&hair);
    EXPECT_FALSE(noGuides.Apply(nullptr));
    EXPECT_EQ(capture.LastCondition(), "guideHair_ != nullptr");

    // No strands: nothing to do.
    TestHair empty;
    empty.SetHasGuideDependency(true);
    GuideClusterer idle;
    idle.SetHair(&empty);
    EXPECT_TRUE(idle.Apply(nullptr));
}

TEST(GuideClusterer, SerialAndParallelAgree)
{
    const auto run = []
    {
        TestHair guides;
        FillGuides(guides);
        TestHair hair;
        std::vector<float> xs;
        std::vector<int> ids;
        for (int s = 0; s < 400; ++s)
        {
            xs.push_back(float(s % 20) * 0.5f);
            ids.push_back(s % 2 == 0 ? 100 : 200);
        }
        FillDependentHair(hair, xs, ids);
        GuideClusterer clusterer;
        clusterer.SetGuides(&guides);
        clusterer.SetHair(&hair);
        clusterer.SetBool(GuideClusterer::Parameter_IsUsingWisps, true);
        clusterer.SetFloat(GuideClusterer::Parameter_ClusterAmount, 0.7f);
        clusterer.SetFloat(GuideClusterer::Parameter_TwistAmount, 1.5f);
        EXPECT_TRUE(clusterer.Apply(nullptr));
        std::vector<Vector3> vertices(static_cast<std::size_t>(hair.GetVertexCount()));
        hair.GetVertices(0, hair.GetVertexCount(), vertices.data(), CoordinateSpace_Object);
        return vertices;
    };
    const std::vector<Vector3> parallel = run();
    ParallelLoopsEnabled = false;
    const std::vector<Vector3> serial = run();
    ParallelLoopsEnabled = true;
    EXPECT_EQ(parallel, serial);
}

} // namespace

} // namespace GuideClustererTests
