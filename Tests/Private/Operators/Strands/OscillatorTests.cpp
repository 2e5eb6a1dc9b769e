#include "Private/Operators/Strands/Oscillator.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/ConstantForceField.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

namespace OscillatorTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::Oscillator;
namespace Space = Zantiv::Hirsuvel;

StrandTransform Translation(const Vector3& offset)
{
    StrandTransform transform = StrandTransform::Identity();
    transform.setColumn(3, offset);
    return transform;
}

float AngleBetween(const Vector3& a, const Vector3& b)
{
    return std::acos(std::min(1.0f, a.Normalized().dot(b.Normalized())));
}

TEST(Oscillator, Definition)
{
    const auto& definition = Oscillator::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Oscillator");
    EXPECT_EQ(definition.type, 35);
    ASSERT_EQ(definition.GetParameterCount(), 8);
    EXPECT_EQ(definition.parameters[6].type, Zantiv::Core::ParameterType_Vector3);
}

TEST(Oscillator, GravityAcrossTheStrandSettlesAtGravityOverStiffness)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 3), Line(Vector3(5, 0, 0), Vector3(0, 0, 1), 3)});
    Oscillator oscillator;
    oscillator.SetFloat(Oscillator::Stiffness, 4.0f);
    oscillator.SetFloat(Oscillator::Damping, 2.0f);
    oscillator.SetFloat(Oscillator::Amount, 0.0f); // the springs run, the strands stay
    oscillator.SetVector3(Oscillator::Gravity, Vector3(0.2f, 0.0f, 0.5f));
    const std::vector<Vector3> before = ReadStrand(hair, 0, Space::CoordinateSpace_Object);
    for (int frame = 0; frame < 400; ++frame)
    {
        ASSERT_TRUE(oscillator.Step(hair, StrandTransform::Identity(), 0.05f, frame * 0.05, nullptr, true));
    }
    // Only the part across the strand (0.2 along X) acts: 0.2 / 4.
    ExpectNear(oscillator.GetStates()[0].displacement, Vector3(0.05f, 0.0f, 0.0f), 1e-4f);
    EXPECT_EQ(ReadStrand(hair, 0, Space::CoordinateSpace_Object), before);

    // Along the strand nothing happens.
    Oscillator along;
    along.SetVector3(Oscillator::Gravity, Vector3(0.0f, 0.0f, -3.0f));
    along.Step(hair, StrandTransform::Identity(), 0.1f, 0.0, nullptr, true);
    along.Step(hair, StrandTransform::Identity(), 0.1f, 0.1, nullptr, true);
    ExpectNear(along.GetStates()[1].displacement, Vector3(0.0f, 0.0f, 0.0f));
}

TEST(Oscillator, ForceFieldsActLikeGravity)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 2)});
    Oscillator oscillator;
    oscillator.SetFloat(Oscillator::Stiffness, 2.0f);
    oscillator.SetFloat(Oscillator::Damping, 2.0f);
    oscillator.SetFloat(Oscillator::Amount, 0.0f);
    oscillator.ForceFields().push_back(std::make_shared<ConstantForceField>(Vector3(0.0f, 0.3f, 0.0f)));
    for (int frame = 0; frame < 400; ++frame)
    {
        oscillator.Step(hair, StrandTransform::Identity(), 0.05f, frame * 0.05, nullptr, false);
    }
    ExpectNear(oscillator.GetStates()[0].displacement, Vector3(0.0f, 0.15f, 0.0f), 1e-4f);
}

// A field that notes what it is asked and pushes along +Y; or, answering nothing, leaves the forces empty.
class RecordingField final : public Zantiv::Hirsuvel::IForceField
{
public:
    explicit RecordingField(bool answers)
        : answers_(answers)
    {
    }
    Vector3 GetForce(double, const Vector3&, const Vector3&) const override
    {
        ++singleQueries;
        return Vector3(0.0f, 0.3f, 0.0f);
    }
    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, const std::vector<float>&, double step,
                             double time) const override
    {
        GetForcesCumulative(forces, positions, velocities, step, time);
    }
    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>&, double step, double) const override
    {
        steps.push_back(step);
        askedPositions.push_back(positions);
        threads.push_back(std::this_thread::get_id());
        if (!answers_)
        {
            forces.clear();
            return;
        }
        forces.resize(positions.size(), Vector3(0.0f, 0.0f, 0.0f));
        for (Vector3& force : forces)
        {
            force += Vector3(0.0f, 0.3f, 0.0f);
        }
    }
    mutable int singleQueries = 0;
    mutable std::vector<double> steps;
    mutable std::vector<std::vector<Vector3>> askedPositions;
    mutable std::vector<std::thread::id> threads;

private:
    bool answers_;
};

TEST(Oscillator, FieldsAreAskedOnceAStepForAllTipsOverTheStepsTime)
{
    TestHair hair;
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 64; ++s)
    {
        strands.push_back(Line(Vector3(float(s), 0, 0), Vector3(0, 0, 1), 3));
    }
    FillHair(hair, strands);
    Oscillator oscillator;
    oscillator.SetFloat(Oscillator::TimeScale, 2.0f);
    oscillator.SetFloat(Oscillator::Amount, 0.0f);
    auto field = std::make_shared<RecordingField>(true);
    oscillator.ForceFields() = {field, nullptr};
    for (int frame = 0; frame < 2; ++frame)
    {
        ASSERT_TRUE(oscillator.Step(hair, Translation(Vector3(10, 0, 0)), 0.05f, frame * 0.05, nullptr, true));
    }
    EXPECT_EQ(field->singleQueries, 0);
    ASSERT_EQ(field->steps.size(), 2u) << "one query a step, not one a strand and iteration";
    EXPECT_NEAR(field->steps[0], 0.1, 1e-7) << "the time the step simulates: 0.05 s at time scale 2";
    ASSERT_EQ(field->askedPositions[0].size(), 64u);
    // The tips in the reference space.
    ExpectNear(field->askedPositions[0][5], Vector3(15, 0, 2));
    EXPECT_EQ(field->threads[0], std::this_thread::get_id()) << "host fields answer on the caller's thread";
    EXPECT_GT(oscillator.GetStates()[5].velocity[1], 0.0f);

    // A field that gives no forces back pushes nothing.
    Oscillator silent;
    silent.SetFloat(Oscillator::Amount, 0.0f);
    silent.ForceFields() = {std::make_shared<RecordingField>(false)};
    ASSERT_TRUE(silent.Step(hair, StrandTransform::Identity(), 0.05f, 0.0, nullptr, true));
    ASSERT_TRUE(silent.Step(hair, StrandTransform::Identity(), 0.05f, 0.05, nullptr, true));
    ExpectNear(silent.GetStates()[5].velocity, Vector3(0.0f, 0.0f, 0.0f));
}

TEST(Oscillator, InertiaAndTheBend)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 2), Line(Vector3(0, 0, 0), Vector3(0, 0, 0.1f), 11)});
    Oscillator oscillator;
    ASSERT_TRUE(oscillator.Step(hair, StrandTransform::Identity(), 0.0f, 0.0, nullptr, true));
    // The reference moves 5 along X with no time passing: the displacement lags by inertia 0.1 of the motion.
    ASSERT_TRUE(oscillator.Step(hair, Translation(Vector3(5, 0, 0)), 0.0f, 0.0, nullptr, true));
    ExpectNear(oscillator.GetStates()[0].displacement, Vector3(-0.5f, 0.0f, 0.0f));

    // The two-point strand turns rigidly by 0.5 radians about its root, its tip trailing along -X.
    const std::vector<Vector3> pair = ReadStrand(hair, 0, Space::CoordinateSpace_Object);
    EXPECT_EQ(pair[0], Vector3(0, 0, 0));
    ExpectNear(pair[1], Vector3(-std::sin(0.5f), 0.0f, std::cos(0.5f)));
    // The eleven-point strand turns each segment 0.05 radians further than the one before.
    const std::vector<Vector3> chain = ReadStrand(hair, 1, Space::CoordinateSpace_Object);
    for (int j = 1; j < 11; ++j)
    {
        EXPECT_NEAR(AngleBetween(chain[std::size_t(j)] - chain[std::size_t(j - 1)], Vector3(0, 0, 1)), 0.05f * float(j),
                    1e-4f);
    }
}

TEST(Oscillator, AmountBlendsAndSkippedStrandsKeepTheirState)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 2), Line(Vector3(3, 0, 0), Vector3(0, 0, 1), 2),
                    Line(Vector3(6, 0, 0), Vector3(0, 0, 1), 2)});
    SetIds(hair, {1, 2, 3});
    const unsigned hidden = 2;
    const unsigned frozen = 3;
    hair.SetHiddenStrandIds(&hidden, 1);
    hair.SetFrozenStrandIds(&frozen, 1);
    Oscillator oscillator;
    oscillator.SetFloat(Oscillator::Amount, 0.5f);
    oscillator.Step(hair, StrandTransform::Identity(), 0.0f, 0.0, nullptr, true);
    const auto start = oscillator.GetStates();
    oscillator.Step(hair, Translation(Vector3(5, 0, 0)), 0.0f, 0.0, nullptr, true);
    // Halfway between the input point and the bent one.
    ExpectNear(ReadStrand(hair, 0, Space::CoordinateSpace_Object)[1],
               Vector3(-0.5f * std::sin(0.5f), 0.0f, 0.5f + 0.5f * std::cos(0.5f)));
    for (int s = 1; s < 3; ++s)
    {
        EXPECT_EQ(ReadStrand(hair, s, Space::CoordinateSpace_Object)[1], Vector3(3.0f * float(s), 0, 1));
        EXPECT_EQ(oscillator.GetStates()[std::size_t(s)].tip, start[std::size_t(s)].tip);
    }
}

TEST(Oscillator, DampingAndNegativeSteps)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 4)});
    Oscillator oscillator;
    oscillator.SetInt(Oscillator::IterationCount, 1);
    oscillator.SetFloat(Oscillator::Damping, 10.0f); // 1 / h for a step of 0.1
    oscillator.SetVector3(Oscillator::Gravity, Vector3(1.0f, 0.0f, 0.0f));
    oscillator.Step(hair, StrandTransform::Identity(), 0.1f, 0.0, nullptr, true);
    ExpectNear(oscillator.GetStates()[0].velocity, Vector3(0.0f, 0.0f, 0.0f));

    const std::vector<Vector3> before = ReadStrand(hair, 0, Space::CoordinateSpace_Object);
    EXPECT_FALSE(oscillator.Step(hair, Translation(Vector3(9, 0, 0)), -0.1f, 0.0, nullptr, true));
    EXPECT_EQ(ReadStrand(hair, 0, Space::CoordinateSpace_Object), before);
}

TEST(Oscillator, ParallelMatchesSerial)
{
    auto run = [](bool parallel)
    {
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 200; ++s)
        {
            strands.push_back(Line(Vector3(float(s), 0, 0), Vector3(0.01f * float(s % 7), 0, 1), 8));
        }
        FillHair(hair, strands);
        Oscillator oscillator;
        oscillator.SetVector3(Oscillator::Gravity, Vector3(0.0f, -2.0f, 0.0f));
        for (int frame = 0; frame < 10; ++frame)
        {
            oscillator.Step(hair, Translation(Vector3(0.3f * float(frame), 0, 0)), 1.0f / 24.0f, frame / 24.0, nullptr,
                            parallel);
        }
        std::vector<Vector3> points(static_cast<std::size_t>(hair.GetVertexCount()));
        hair.GetVertices(0, hair.GetVertexCount(), points.data(), Space::CoordinateSpace_Object);
        return points;
    };
    EXPECT_EQ(run(false), run(true));
}

} // namespace

} // namespace OscillatorTests
