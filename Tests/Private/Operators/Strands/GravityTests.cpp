#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/CurveDiagramData.h"
#include "Private/Operators/Strands/Gravity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace GravityTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using namespace OperatorTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

const float Half = std::sqrt(0.5f);

/// The identity on [0, 1].
class LinearCurve : public IFunction<float, float>
{
public:
    float Evaluate(float x) const override { return x; }
};

} // namespace

TEST(Gravity, Definition)
{
    const Zantiv::Core::OperatorDefinition& definition = Gravity::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Gravity");
    EXPECT_EQ(definition.type, 16);
    ASSERT_EQ(definition.GetParameterCount(), 5);
    EXPECT_STREQ(definition.GetParameterDefinition(1).name, "force");
    EXPECT_EQ(definition.GetParameterDefinition(1).kind, Zantiv::Core::ParameterKind_Distance);
    EXPECT_STREQ(definition.GetParameterDefinition(3).name, "amountCurve");
    EXPECT_EQ(definition.GetParameterDefinition(3).type, Zantiv::Core::ParameterType_FloatArray);
}

TEST(Gravity, BendsSegmentsTowardsGravityKeepingTheirLengths)
{
    CurveDiagramData half;
    half.SetConstant(0.5f);
    const struct
    {
        const char* name;
        const IFunction<float, float>* curve;
        std::vector<Vector3> points;
        std::vector<Vector3> expected;
    } cases[] = {
        {"full force",
         nullptr,
         StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3),
         {Vector3(0, 0, 0), Vector3(0, -1, 0), Vector3(0, -2, 0)}},
        {"half amount",
         &half,
         StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3),
         {Vector3(0, 0, 0), Vector3(Half, -Half, 0), Vector3(2 * Half, -2 * Half, 0)}},
        {"zero-length segment",
         nullptr,
         {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)},
         {Vector3(0, 0, 0), Vector3(0, -1, 0), Vector3(0, -1, 0), Vector3(0, -2, 0)}},
        {"one point", nullptr, {Vector3(3, 4, 5)}, {Vector3(3, 4, 5)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestHair hair;
        HairTestSupport::FillHair(hair, {c.points});
        Gravity gravity(hair, c.curve);
        gravity.Apply(nullptr);
        const auto after = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand);
        ASSERT_EQ(after.size(), c.expected.size());
        for (std::size_t i = 0; i < after.size(); ++i)
        {
            ExpectNear(after[i], c.expected[i]);
        }
    }
}

TEST(Gravity, EachStrandReadsTheCurveAtItsOwnPointFractions)
{
    // Strands of alternating point counts in one hair bend as each does alone.
    const LinearCurve rising;
    const std::vector<std::vector<Vector3>> strands = {
        StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3), StraightStrand(Vector3(0, 0, 1), Vector3(1, 0, 0), 5),
        StraightStrand(Vector3(0, 0, 2), Vector3(1, 0, 0), 3), StraightStrand(Vector3(0, 0, 3), Vector3(1, 0, 0), 4)};
    TestHair hair;
    HairTestSupport::FillHair(hair, strands);
    Gravity(hair, &rising).Apply(nullptr);
    for (std::size_t s = 0; s < strands.size(); ++s)
    {
        SCOPED_TRACE(s);
        TestHair alone;
        HairTestSupport::FillHair(alone, {strands[s]});
        Gravity(alone, &rising).Apply(nullptr);
        EXPECT_EQ(HairTestSupport::ReadStrand(hair, int(s), CoordinateSpace_Strand),
                  HairTestSupport::ReadStrand(alone, 0, CoordinateSpace_Strand));
    }
}

TEST(Gravity, ForceBelowThresholdTouchesNothing)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3)});
    hair.GetBoundingBox();
    ASSERT_TRUE(hair.IsBoundingBoxValid());
    Gravity gravity(hair, nullptr);
    gravity.SetFloat(Gravity::Parameter_Force, 0.000005f);
    gravity.Apply(nullptr);
    EXPECT_TRUE(hair.IsBoundingBoxValid());
    ExpectNear(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand)[2], Vector3(2, 0, 0));
}

TEST(Gravity, GravityIsTakenIntoEachStrandsSpace)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3),
                                     StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3)});
    // Strand 0 is turned a quarter about Z (its X axis runs along object Y) and moved; strand 1 is not.
    StrandTransform turned = StrandTransform::Identity();
    turned.setColumn(0, Vector3(0, 1, 0));
    turned.setColumn(1, Vector3(-1, 0, 0));
    turned.setColumn(3, Vector3(5, 5, 5));
    const StrandTransform transforms[2] = {turned, StrandTransform::Identity()};
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandToObjectTransforms(0, 2, transforms);
    SetGroups(hair, {0, 1});

    Gravity gravity(hair, nullptr);
    gravity.SetFloat(Gravity::Parameter_Force, 2.0f);
    gravity.SetDirection(Gravity::GetDirectionFromRotation(Vector3(0, 0, 0.5f * 3.14159265f))); // (1, 0, 0)
    gravity.SetString(Gravity::Parameter_StrandGroupPattern, L"0");
    gravity.Apply(nullptr);
    const auto strand0 = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object);
    ExpectNear(strand0[0], Vector3(5, 5, 5));
    ExpectNear(strand0[2], Vector3(7, 5, 5), 1e-5f);
    // Rejected by the pattern: unchanged.
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand)[2], Vector3(2, 0, 0));

    ExpectNear(Gravity::GetDirectionFromRotation(Vector3(0, 0, 0)), Vector3(0, -1, 0));
    ExpectNear(Gravity::GetDirectionFromRotation(Vector3(0.5f * 3.14159265f, 0, 0)), Vector3(0, 0, -1));
    ExpectNear(Gravity::GetDirectionFromRotation(Vector3(0.5f * 3.14159265f, 0.5f * 3.14159265f, 0)),
               Vector3(-1, 0, 0));
}

TEST(Gravity, MapAndChannelWeightTheBend)
{
    CurveDiagramData half;
    half.SetConstant(0.5f);
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3),
                                     StraightStrand(Vector3(0, 0, 1), Vector3(1, 0, 0), 3),
                                     StraightStrand(Vector3(0, 0, 2), Vector3(1, 0, 0), 3)});
    SetStrandU(hair, {1.0f, 0.0f, 1.0f});
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const std::vector<float> force{1, 1, 1, 1, 1, 1, 3, 3, 3};
    hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 9, force.data());
    HairTestSupport::RampMap map(1.0f, 0.0f);
    StrandMapMultiplier multiplier;
    multiplier.sampler = StrandMapSampler(&map, false);

    const auto run = [&](bool serial)
    {
        TestHair copy;
        copy.CopyFrom(hair, true, true, true, true, true);
        Gravity gravity(copy, &half);
        gravity.SetForceMultiplier(multiplier);
        gravity.SetForceChannel(StrandChannelSelector{StrandChannelSelector::Type_PerVertex, 0});
        if (serial)
        {
            SerialLoops loops;
            gravity.Apply(nullptr);
        }
        else
        {
            gravity.Apply(nullptr);
        }
        return ReadAll(copy, CoordinateSpace_Strand);
    };
    const auto after = run(false);
    ExpectSameStrands(after, run(true));
    // Strand 0: w = 0.5, force 1. Strand 1: the map gives 0, so it stays straight. Strand 2: force 3 pulls harder.
    ExpectNear(after[0][1], Vector3(Half, -Half, 0));
    ExpectNear(after[1][2], Vector3(2, 0, 1));
    const Vector3 pulled = (Vector3(0.5f, -1.5f, 0)).Normalized();
    ExpectNear(after[2][1] - after[2][0], pulled);
    EXPECT_NEAR(Length(after[2]), 2.0f, 1e-5f);

    // A force channel the hair does not have is ignored with a warning.
    ReportCapture capture;
    TestHair plain;
    HairTestSupport::FillHair(plain, {StraightStrand(Vector3(0, 0, 0), Vector3(1, 0, 0), 3)});
    Gravity gravity(plain, nullptr);
    gravity.SetForceChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 2});
    gravity.Apply(nullptr);
    ExpectNear(HairTestSupport::ReadStrand(plain, 0, CoordinateSpace_Strand)[2], Vector3(0, -2, 0));
    EXPECT_EQ(capture.log.messages.size(), 1u);
}

} // namespace GravityTests
