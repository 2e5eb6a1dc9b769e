#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/Operators/Strands/StrandRotator.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace StrandRotatorTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using namespace OperatorTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

constexpr float Pi = 3.14159265358979323846f;

std::vector<float> Angles(const IHair& hair)
{
    std::vector<float> angles(std::size_t(hair.GetStrandCount()), -99.0f);
    EXPECT_TRUE(hair.GetPerStrandRotationAngles(0, hair.GetStrandCount(), angles.data()));
    return angles;
}

// Three strands along +Y with identity strand transforms.
void FillHair(TestHair& hair)
{
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 10),
                                     {Vector3(2, 0, 0), Vector3(3, 0, 0)},
                                     StraightStrand(Vector3(4, 0, 0), Vector3(0, 1, 0), 4)});
    hair.SetHasStrandToObjectTransforms(true);
    const std::vector<StrandTransform> identity(3, StrandTransform::Identity());
    hair.SetStrandToObjectTransforms(0, 3, identity.data());
}

} // namespace

TEST(StrandRotator, Definition)
{
    const Zantiv::Core::OperatorDefinition& definition = StrandRotator::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "RotateStrands");
    EXPECT_EQ(definition.type, 15);
    ASSERT_EQ(definition.GetParameterCount(), 9);
    EXPECT_EQ(definition.GetParameterDefinition(0).kind, Zantiv::Core::ParameterKind_Angle);
    EXPECT_TRUE(definition.GetParameterDefinition(7).defaultValue.GetBool());
    EXPECT_EQ(definition.GetParameterDefinition(8).defaultValue.GetInt(), 3);
}

TEST(StrandRotator, RotationAngleAcrossTheStrand)
{
    TestHair hair;
    FillHair(hair);
    const struct
    {
        Vector3 v;
        float expected;
    } cases[] = {{Vector3(0, 1, 0), 0.0f}, {Vector3(1, 0, 0), 0.5f * Pi},  {Vector3(-1, 0, 0), -0.5f * Pi},
                 {Vector3(0, -1, 0), Pi},  {Vector3(1, 1, 5), 0.25f * Pi}, {Vector3(0, 0, 1), 0.5f * Pi}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(GetStrandRotationAngle(hair, 0, c.v), c.expected, 1e-5f)
            << c.v[0] << " " << c.v[1] << " " << c.v[2];
    }
}

TEST(StrandRotator, AddsTheGlobalAngleToTheCurrentAngleAndTurnsTheTransforms)
{
    TestHair hair;
    FillHair(hair);
    StrandRotator defaults;
    defaults.Apply(hair, nullptr);
    EXPECT_TRUE(hair.IsUsingPerStrandRotationAngles());
    EXPECT_EQ(Angles(hair), std::vector<float>(3, 0.0f));
    EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Object);

    StrandRotator quarter;
    quarter.SetFloat(StrandRotator::Parameter_GlobalAngle, 0.5f * Pi);
    quarter.Apply(hair, nullptr);
    quarter.Apply(hair, nullptr);
    for (float angle : Angles(hair))
    {
        EXPECT_NEAR(angle, Pi, 1e-6f);
    }
    StrandTransform transform;
    ASSERT_TRUE(hair.GetStrandToObjectTransforms(0, 1, &transform));
    ExpectNear(transform.column(1), Vector3(0, -1, 0), 1e-5f);
}

TEST(StrandRotator, MapsAndChannelsScaleTheAngle)
{
    ReportCapture capture;
    TestHair hair;
    FillHair(hair);
    SetStrandU(hair, {0.0f, 0.5f, 1.0f});
    SetPerStrandChannel(hair, {1.0f, 1.0f, 0.5f});
    const float start[3] = {1.0f, 1.0f, 1.0f};
    hair.SetUsingPerStrandRotationAngles(true);
    hair.SetPerStrandRotationAngles(0, 3, start);
    HairTestSupport::RampMap map(1.0f, 0.0f);

    for (bool invert : {false, true})
    {
        TestHair copy;
        copy.CopyFrom(hair, true, true, true, true, true);
        StrandRotator rotator;
        rotator.SetAngleMultiplier(StrandMapSampler(&map, false));
        rotator.SetInvertAngleMultiplier(invert);
        rotator.SetAngleChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
        // A mesh without texture coordinates: warned about once, the maps still used.
        const InMemoryPolygonMeshSA mesh = HairTestSupport::MakeCubeMesh(1.0f);
        capture.log.messages.clear();
        rotator.Apply(copy, &mesh);
        EXPECT_EQ(capture.log.Count(L"Mesh doesn't have mapping channel 0"), 1);
        const std::vector<float> angles = Angles(copy);
        // The map multiplies the current angle too: a map of 0 resets it.
        EXPECT_NEAR(angles[0], invert ? 1.0f : 0.0f, 1e-6f);
        EXPECT_NEAR(angles[1], 0.5f, 1e-6f);
        EXPECT_NEAR(angles[2], invert ? 0.0f : 0.5f, 1e-6f);
    }
}

TEST(StrandRotator, ChaosIsReproduciblePerStrandId)
{
    const auto run = [](bool reversed, bool serial)
    {
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        std::vector<unsigned> ids;
        for (int s = 0; s < 30; ++s)
        {
            const int k = reversed ? 29 - s : s;
            strands.push_back(StraightStrand(Vector3(float(k), 0, 0), Vector3(0, 1, 0), 3));
            ids.push_back(unsigned(9 + 3 * k));
        }
        HairTestSupport::FillHair(hair, strands);
        SetIds(hair, ids);
        StrandRotator rotator;
        rotator.SetFloat(StrandRotator::Parameter_GlobalChaos, 1.0f);
        if (serial)
        {
            SerialLoops loops;
            rotator.Apply(hair, nullptr);
        }
        else
        {
            rotator.Apply(hair, nullptr);
        }
        const std::vector<float> angles = Angles(hair);
        std::vector<float> byId(30);
        for (int s = 0; s < 30; ++s)
        {
            byId[std::size_t(reversed ? 29 - s : s)] = angles[std::size_t(s)];
        }
        return byId;
    };
    const std::vector<float> angles = run(false, false);
    EXPECT_EQ(angles, run(false, true));
    EXPECT_EQ(angles, run(true, false));
    float spread = 0.0f;
    for (float angle : angles)
    {
        EXPECT_GE(angle, -Pi);
        EXPECT_LE(angle, Pi);
        spread = std::max(spread, std::abs(angle));
    }
    EXPECT_GT(spread, 1.5f);
}

TEST(StrandRotator, OrientsByStrandShapeOrTargetPoint)
{
    TestHair hair;
    FillHair(hair);
    // Bend strand 0 so that point 3 and the tip point in different directions.
    std::vector<Vector3> bent = StraightStrand(Vector3(0, 0, 0), Vector3(0, 0, 1), 10);
    bent[3] = Vector3(1, 0, 0);
    bent[9] = Vector3(0, 1, 0);
    hair.SetStrandPoints(0, 0, 10, bent.data(), CoordinateSpace_Object);

    const struct
    {
        bool useLastPoint;
        float expected0;
        float expected1; // strand 1: two points, its point 1 at (3, 0, 0)
    } cases[] = {{true, 0.0f + 0.5f * Pi, 0.5f * Pi + 0.5f * Pi}, {false, 0.5f * Pi + 0.5f * Pi, Pi}};
    for (const auto& c : cases)
    {
        TestHair copy;
        copy.CopyFrom(hair, true, true, true, true, true);
        StrandRotator rotator;
        rotator.SetBool(StrandRotator::Parameter_OrientBasedOnStrandShape, true);
        rotator.SetBool(StrandRotator::Parameter_UseLastPointForStrandVector, c.useLastPoint);
        rotator.Apply(copy, nullptr);
        const std::vector<float> angles = Angles(copy);
        EXPECT_NEAR(angles[0], c.expected0, 1e-5f) << c.useLastPoint;
        EXPECT_NEAR(angles[1], c.expected1, 1e-5f) << c.useLastPoint;
    }

    // Facing a point needs the point: without it the turn is left out with a warning.
    ReportCapture capture;
    TestHair unset;
    FillHair(unset);
    StrandRotator facing;
    facing.SetBool(StrandRotator::Parameter_FaceCoordinate, true);
    facing.Apply(unset, nullptr);
    EXPECT_EQ(Angles(unset), std::vector<float>(3, 0.0f));
    EXPECT_EQ(capture.log.messages.size(), 1u);

    TestHair target;
    FillHair(target);
    facing.SetFaceCoordinateTarget(Vector3(-10, 0, 0));
    facing.Apply(target, nullptr);
    EXPECT_NEAR(Angles(target)[0], -0.5f * Pi + 0.5f * Pi, 1e-5f);
}

} // namespace StrandRotatorTests
