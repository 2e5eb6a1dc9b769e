#include "Tests/Private/Operators/SurfaceHairBuilders.h"

#include "Private/Operators/SurfaceAndWeaving/CollisionRayScene.h"
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisions.h"
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisionsDetail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace ResolveCollisionsTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using SurfaceHairBuilders::FillRootedHair;

constexpr float Pi = 3.14159265f;

PolygonMeshWithTransform Target(const IPolygonMeshSA& mesh, const Vector3& translation = Vector3(0.0f, 0.0f, 0.0f))
{
    PolygonMeshWithTransform target;
    target.mesh = &mesh;
    target.transform.setColumn(3, translation);
    return target;
}

// A plane (the distribution mesh) with upright strands on it and a unit cube as the obstacle. Every evaluation
// starts from the same input strands, as a node's evaluations do.
struct ResolveFixture
{
    explicit ResolveFixture(const std::vector<Vector3>& roots = {Vector3(0.0f, 0.0f, 0.0f)}, int pointCount = 5)
        : plane(HairTestSupport::MakePlaneMesh(8.0f, 8.0f, 2, 2))
        , cube(HairTestSupport::MakeCubeMesh(1.0f))
    {
        for (const Vector3& root : roots)
        {
            input.push_back(OperatorTestSupport::StraightStrand(root, Vector3(0.0f, 1.0f, 0.0f), pointCount, 0.5f));
        }
        FillRootedHair(hair, plane, input);
    }

    bool Apply(const Vector3& obstacle)
    {
        FillRootedHair(hair, plane, input);
        return ApplyAsIs(obstacle);
    }

    bool ApplyAsIs(const Vector3& obstacle)
    {
        const PolygonMeshWithTransform targets[] = {Target(cube, obstacle)};
        return resolver.Apply(hair, Zantiv::Span<const PolygonMeshWithTransform>(targets, 1), &plane);
    }

    std::vector<Vector3> Strand(int s = 0) const
    {
        return HairTestSupport::ReadStrand(hair, s, CoordinateSpace_Object);
    }

    InMemoryPolygonMeshSA plane;
    InMemoryPolygonMeshSA cube;
    std::vector<std::vector<Vector3>> input;
    TestHair hair;
    ResolveCollisions resolver;
};

// The obstacle in front of the upright strand: its lower face at y = 0.8 and upper face at 1.8 cut segments
// inside, away from their ends.
const Vector3 Obstacle(0.0f, 1.3f, 0.0f);

// The angle of a strand's root-to-tip direction from +Y.
float TiltOf(const std::vector<Vector3>& points)
{
    const Vector3 d = (points.back() - points.front()).Normalized();
    return std::acos(std::max(-1.0f, std::min(1.0f, d[1])));
}

TEST(ResolveCollisions, DefinitionKeepsItsStoredTable)
{
    using namespace Zantiv::Core;
    const OperatorDefinition& definition = ResolveCollisions::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "ResolveCollisions");
    EXPECT_EQ(definition.type, 31);
    const struct
    {
        const char* name;
        ParameterType type;
        ParameterKind kind;
    } expected[] = {{"strandGroup", ParameterType_Int, ParameterKind_None},
                    {"resolveMode", ParameterType_Int, ParameterKind_None},
                    {"angleStep", ParameterType_Float, ParameterKind_Angle},
                    {"angleMax", ParameterType_Float, ParameterKind_Angle},
                    {"angleMaxBackward", ParameterType_Float, ParameterKind_Angle},
                    {"angleSegmentMax", ParameterType_Float, ParameterKind_Angle},
                    {"plasticity", ParameterType_Float, ParameterKind_Amount},
                    {"recoveryRate", ParameterType_Float, ParameterKind_Amount},
                    {"affectedSegmentCount", ParameterType_Int, ParameterKind_None},
                    {"affectedFalloff", ParameterType_Float, ParameterKind_Amount},
                    {"scaleMinimum", ParameterType_Float, ParameterKind_Amount},
                    {"scaleAngle", ParameterType_Float, ParameterKind_Angle},
                    {"preserveRotations", ParameterType_Bool, ParameterKind_None},
                    {"strandGroupPattern", ParameterType_String, ParameterKind_None}};
    ASSERT_EQ(definition.GetParameterCount(), 14);
    for (int i = 0; i < 14; ++i)
    {
        const ParameterDefinition& parameter = definition.GetParameterDefinition(std::uint32_t(i));
        EXPECT_STREQ(parameter.name, expected[i].name);
        EXPECT_EQ(parameter.type, expected[i].type) << expected[i].name;
        EXPECT_EQ(parameter.kind, expected[i].kind) << expected[i].name;
    }
    EXPECT_EQ(definition.GetParameterDefinition(1).valueEnumerationEntries,
              (std::vector<std::wstring>{L"Stiff", L"Bend", L"Soft"}));
    ResolveCollisions resolver;
    float step = 0.0f;
    resolver.GetFloat(ResolveCollisions::Parameter_AngleStep, step);
    EXPECT_NEAR(step, 0.25f * Pi / 180.0f, 1e-9f);
}

TEST(ResolveCollisions, InsideTestFollowsTheWindingOfAClosedMesh)
{
    const InMemoryPolygonMeshSA cube = HairTestSupport::MakeCubeMesh(2.0f);
    const InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 8, 12);
    for (const InMemoryPolygonMeshSA* mesh : {&cube, &sphere})
    {
        CollisionRayScene scene;
        const PolygonMeshWithTransform targets[] = {Target(*mesh, Vector3(5.0f, 0.0f, 0.0f))};
        ASSERT_TRUE(scene.Build(Zantiv::Span<const PolygonMeshWithTransform>(targets, 1)));
        for (const Vector3& direction : {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(-0.3f, -0.5f, 0.8f).Normalized()})
        {
            EXPECT_TRUE(scene.IsInside(Vector3(5.1f, 0.2f, -0.1f), direction));
            EXPECT_FALSE(scene.IsInside(Vector3(5.0f, 3.0f, 0.0f), direction));
            EXPECT_FALSE(scene.IsInside(Vector3(0.0f, 0.0f, 0.0f), direction));
        }
        // A segment through the mesh hits it; one beside it does not.
        const Vector3 through[] = {Vector3(3.0f, 0.0f, 0.0f), Vector3(7.0f, 0.0f, 0.0f)};
        const Vector3 beside[] = {Vector3(3.0f, 3.0f, 0.0f), Vector3(7.0f, 3.0f, 0.0f)};
        Vector3 axis;
        int segment = -1;
        EXPECT_TRUE(scene.FirstHitAlongStrand(through, 2, &axis, &segment));
        EXPECT_EQ(segment, 0);
        EXPECT_NEAR(axis.length(), 1.0f, 1e-5f);
        EXPECT_FALSE(scene.FirstHitAlongStrand(beside, 2, nullptr, nullptr));
    }
}

TEST(ResolveCollisions, RefusedSetUpsLeaveTheHairUnchanged)
{
    const struct
    {
        const char* name;
        std::function<void(ResolveFixture&)> spoil;
        const wchar_t* message;
    } cases[] = {
        {"no surface dependency", [](ResolveFixture& f) { f.hair.SetHasSurfaceDependency(false); },
         L"Strands should keep surface dependency"},
        {"no strand transforms", [](ResolveFixture& f) { f.hair.SetHasStrandToObjectTransforms(false); },
         L"Strands should use per strand transformations"},
        {"zero angle step",
         [](ResolveFixture& f) { f.resolver.SetFloat(ResolveCollisions::Parameter_AngleStep, 0.0f); },
         L"\"angleStep\""},
        {"negative angle step",
         [](ResolveFixture& f) { f.resolver.SetFloat(ResolveCollisions::Parameter_AngleStep, -0.1f); },
         L"\"angleStep\""},
        {"no shared segments",
         [](ResolveFixture& f)
         {
             f.resolver.SetInt(ResolveCollisions::Parameter_ResolveMode, ResolveCollisions::ResolveMode_Soft);
             f.resolver.SetInt(ResolveCollisions::Parameter_AffectedSegmentCount, 0);
         },
         L"\"affectedSegmentCount\""},
        {"empty target", [](ResolveFixture& f) { f.cube = InMemoryPolygonMeshSA(); }, L"has no triangles"},
    };
    for (const auto& c : cases)
    {
        ResolveFixture f;
        c.spoil(f);
        const auto before = OperatorTestSupport::ReadAll(f.hair, f.hair.GetCoordinateSpace());
        ReportCapture capture;
        EXPECT_FALSE(f.ApplyAsIs(Obstacle)) << c.name;
        OperatorTestSupport::ExpectSameStrands(OperatorTestSupport::ReadAll(f.hair, f.hair.GetCoordinateSpace()),
                                               before);
        ASSERT_FALSE(capture.log.messages.empty()) << c.name;
        EXPECT_NE(capture.log.messages.back().find(c.message), std::wstring::npos) << c.name;
    }

    ResolveFixture f;
    ReportCapture capture;
    const PolygonMeshWithTransform targets[] = {Target(f.cube), PolygonMeshWithTransform()};
    EXPECT_FALSE(f.resolver.Apply(f.hair, Zantiv::Span<const PolygonMeshWithTransform>(targets, 2), &f.plane));
    EXPECT_EQ(capture.LastCondition(), "targetCollisionObject.mesh != nullptr");
    EXPECT_FALSE(f.resolver.Apply(f.hair, Zantiv::Span<const PolygonMeshWithTransform>(targets, 1), nullptr));
    EXPECT_NE(capture.log.messages.back().find(L"distribution mesh"), std::wstring::npos);
}

TEST(ResolveCollisions, StrandsThatHitNothingAreUnchanged)
{
    for (int mode : {ResolveCollisions::ResolveMode_Stiff, ResolveCollisions::ResolveMode_Bend,
                     ResolveCollisions::ResolveMode_Soft})
    {
        ResolveFixture f;
        f.resolver.SetInt(ResolveCollisions::Parameter_ResolveMode, mode);
        const auto before = f.Strand();
        ASSERT_TRUE(f.Apply(Vector3(4.0f, 0.0f, 3.0f)));
        OperatorTestSupport::ExpectSameStrands({f.Strand()}, {before});
    }
}

TEST(ResolveCollisions, RigidModesTurnStrandsOutOfTheObstacle)
{
    for (int mode : {ResolveCollisions::ResolveMode_Stiff, ResolveCollisions::ResolveMode_Bend})
    {
        ResolveFixture f;
        f.resolver.SetInt(ResolveCollisions::Parameter_ResolveMode, mode);
        ASSERT_TRUE(f.Apply(Obstacle));
        const std::vector<Vector3> points = f.Strand();
        ExpectNear(points[0], Vector3(0.0f, 0.0f, 0.0f), 1e-6f);
        EXPECT_NEAR(OperatorTestSupport::Length(points), 2.0f, 1e-4f);
        const ResolveCollisions::StrandCollisionState& state = f.resolver.GetStrandStates()[0];
        EXPECT_GT(state.angle, 0.0f);
        EXPECT_EQ(state.collisionAngle, state.angle);
        CollisionRayScene scene;
        const PolygonMeshWithTransform targets[] = {Target(f.cube, Obstacle)};
        ASSERT_TRUE(scene.Build(Zantiv::Span<const PolygonMeshWithTransform>(targets, 1)));
        EXPECT_FALSE(scene.FirstHitAlongStrand(points.data(), int(points.size()), nullptr, nullptr));
        if (mode == ResolveCollisions::ResolveMode_Stiff)
        {
            // Straight, just past the cube's lower edge (tan θ = 0.5 / 0.8), at most one step further.
            EXPECT_GT(TiltOf(points), std::atan(0.625f));
            EXPECT_LT(TiltOf(points), std::atan(0.625f) + 0.005f);
        }
    }
}

TEST(ResolveCollisions, StrandsTurnAwayFromTheFaceTheyMeet)
{
    // A strand leaning 45° toward +X meets the left face of a cube: turning away (upright) frees it after about
    // 17°, turning into the cube would take 35°.
    ResolveFixture f;
    f.input = {OperatorTestSupport::StraightStrand(Vector3(0, 0, 0), Vector3(1, 1, 0).Normalized(), 5, 0.5f)};
    ASSERT_TRUE(f.Apply(Vector3(1.2f, 0.8f, 0.0f)));
    const std::vector<Vector3> points = f.Strand();
    EXPECT_LT(points.back()[0], points.back()[1]);
    EXPECT_NEAR(f.resolver.GetStrandStates()[0].angle, 0.29f, 0.01f);
}

TEST(ResolveCollisions, RootInsideIsTurnedTowardTheTangentPlane)
{
    ResolveFixture f;
    ASSERT_TRUE(f.Apply(Vector3(0.0f, 0.0f, 0.0f)));
    const std::vector<Vector3> points = f.Strand();
    const float alongNormal = (points.back() - points.front()).Normalized()[1];
    EXPECT_GT(alongNormal, 0.0001f);
    EXPECT_LT(alongNormal, 0.0001f + 0.0044f);
    EXPECT_NEAR(f.resolver.GetStrandStates()[0].angle, 0.5f * Pi, 0.005f);
}

TEST(ResolveCollisions, TurningRuleAndScale)
{
    // Bend: segment k of c points turns by kθ/c.
    const std::vector<Vector3> straight = OperatorTestSupport::StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 5);
    std::vector<Vector3> turned;
    const float theta = 0.5f;
    ResolveCollisions::RotateStrand(straight, Vector3(0, 0, 1), theta, 1.0f, true, turned);
    for (int k = 1; k < 5; ++k)
    {
        const Vector3 segment = turned[std::size_t(k)] - turned[std::size_t(k - 1)];
        EXPECT_NEAR(std::acos(segment[1]), theta * float(k) / 5.0f, 1e-5f) << k;
    }
    // Scale: 0.5 at and beyond 90°, three quarters at 45°, 1 at 0.
    ResolveCollisionsDetail::Settings settings;
    settings.scaleMinimum = 0.5f;
    settings.scaleAngle = 0.5f * Pi;
    EXPECT_FLOAT_EQ(settings.Scale(0.25f * Pi), 0.75f);
    EXPECT_FLOAT_EQ(settings.Scale(-0.25f * Pi), 0.75f);
    EXPECT_FLOAT_EQ(settings.Scale(Pi), 0.5f);
    EXPECT_FLOAT_EQ(settings.Scale(0.0f), 1.0f);
    ResolveCollisions::RotateStrand(straight, Vector3(0, 0, 1), 0.25f * Pi, settings.Scale(0.25f * Pi), false, turned);
    EXPECT_NEAR(OperatorTestSupport::Length(turned), 0.75f * 4.0f, 1e-5f);
}

TEST(ResolveCollisions, KeptAnglesRecoverAndModeChangesDropThem)
{
    ResolveFixture f;
    const Vector3 obstacle = Obstacle;
    const Vector3 away(4.0f, 0.0f, 3.0f);
    ASSERT_TRUE(f.Apply(obstacle));
    const float collision = f.resolver.GetStrandStates()[0].angle;
    ASSERT_TRUE(f.Apply(obstacle));
    EXPECT_FLOAT_EQ(f.resolver.GetStrandStates()[0].angle, collision);
    // Recovery: 2 % of the way toward plasticity · maxAngle (0) per evaluation.
    for (int k = 1; k <= 3; ++k)
    {
        ASSERT_TRUE(f.Apply(away));
        EXPECT_NEAR(f.resolver.GetStrandStates()[0].angle, collision * (1.0f - 0.02f * float(k)), 1e-5f);
    }
    // Plasticity 1: nothing recovers.
    f.resolver.SetFloat(ResolveCollisions::Parameter_Plasticity, 1.0f);
    const float kept = f.resolver.GetStrandStates()[0].angle;
    ASSERT_TRUE(f.Apply(away));
    EXPECT_EQ(f.resolver.GetStrandStates()[0].angle, kept);
    // Another mode drops the states.
    f.resolver.SetInt(ResolveCollisions::Parameter_ResolveMode, ResolveCollisions::ResolveMode_Bend);
    ASSERT_TRUE(f.Apply(away));
    EXPECT_EQ(f.resolver.GetStrandStates()[0].angle, 0.0f);
    // So does switching kept rotations off.
    ASSERT_TRUE(f.Apply(obstacle));
    EXPECT_GT(f.resolver.GetStrandStates()[0].angle, 0.0f);
    f.resolver.SetBool(ResolveCollisions::Parameter_PreserveRotations, false);
    ASSERT_TRUE(f.Apply(away));
    EXPECT_EQ(f.resolver.GetStrandStates()[0].angle, 0.0f);
}

TEST(ResolveCollisions, SoftTurnsAreSharedWithFallingWeights)
{
    std::vector<float> weights(6, -1.0f);
    int first = -1;
    const float sum = ResolveCollisionsDetail::ShareTurn(5, 4, 0.75f, weights, first);
    EXPECT_EQ(first, 2);
    EXPECT_FLOAT_EQ(sum, 2.734375f);
    EXPECT_EQ(weights, (std::vector<float>{-1.0f, -1.0f, 0.421875f, 0.5625f, 0.75f, 1.0f}));
    ResolveCollisionsDetail::ShareTurn(1, 4, 0.75f, weights, first);
    EXPECT_EQ(first, 0);
    ResolveCollisionsDetail::ShareTurn(3, 1, 0.75f, weights, first);
    EXPECT_EQ(first, 3);
}

TEST(ResolveCollisions, SoftModeBendsOutAndRecovers)
{
    ResolveFixture f({Vector3(0.0f, 0.0f, 0.0f)}, 9);
    f.resolver.SetInt(ResolveCollisions::Parameter_ResolveMode, ResolveCollisions::ResolveMode_Soft);
    f.resolver.SetFloat(ResolveCollisions::Parameter_RecoveryRate, 0.5f);
    const auto input = f.Strand();
    // A cube whose lower face the upper half of the strand would cross.
    const Vector3 obstacle(0.4f, 3.0f, 0.0f);
    ASSERT_TRUE(f.Apply(obstacle));
    const auto bent = f.Strand();
    EXPECT_TRUE(OperatorTestSupport::AllFinite({bent}));
    ExpectNear(bent[0], input[0], 1e-6f);
    CollisionRayScene scene;
    const PolygonMeshWithTransform targets[] = {Target(f.cube, obstacle)};
    ASSERT_TRUE(scene.Build(Zantiv::Span<const PolygonMeshWithTransform>(targets, 1)));
    EXPECT_FALSE(scene.FirstHitAlongStrand(bent.data(), int(bent.size()), nullptr, nullptr));
    EXPECT_FALSE(f.resolver.GetStrandStates()[0].recoveryDone);

    // The obstacle leaves: the strand returns to its input in two evaluations, then stays there.
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_TRUE(f.Apply(Vector3(5.0f, 0.0f, 3.0f)));
    }
    const auto recovered = f.Strand();
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        ExpectNear(recovered[i], input[i], 1e-4f);
    }
}

TEST(ResolveCollisions, SoftModeRestShapeDropsRepeatedPoints)
{
    const InMemoryPolygonMeshSA plane = HairTestSupport::MakePlaneMesh(8.0f, 8.0f, 2, 2);
    const InMemoryPolygonMeshSA cube = HairTestSupport::MakeCubeMesh(1.0f);
    TestHair hair;
    FillRootedHair(hair, plane,
                   {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)}, {Vector3(1, 0, 1)}});
    ResolveCollisions resolver;
    resolver.SetInt(ResolveCollisions::Parameter_ResolveMode, ResolveCollisions::ResolveMode_Soft);
    const PolygonMeshWithTransform targets[] = {Target(cube, Vector3(5.0f, 0.0f, 0.0f))};
    ASSERT_TRUE(resolver.Apply(hair, Zantiv::Span<const PolygonMeshWithTransform>(targets, 1), &plane));
    // The rest shape of the solve (kept as the resolved shape when nothing collides).
    const auto& shape = resolver.GetStrandStates()[0].resolvedShape;
    ASSERT_EQ(shape.size(), 4u);
    ExpectNear(shape[1], Vector3(0.0f, 2.0f / 3.0f, 0.0f), 1e-5f);
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[0], Vector3(1, 0, 1), 1e-6f);
}

TEST(ResolveCollisions, SerialAndParallelRunsAgreeBitForBit)
{
    for (int mode : {ResolveCollisions::ResolveMode_Stiff, ResolveCollisions::ResolveMode_Soft})
    {
        std::vector<Vector3> roots;
        for (int i = 0; i < 120; ++i)
        {
            roots.push_back(Vector3(0.05f * float(i % 12) - 0.3f, 0.0f, 0.05f * float(i / 12) - 0.25f));
        }
        auto run = [&](bool serial)
        {
            ResolveFixture f(roots, 8);
            f.resolver.SetInt(ResolveCollisions::Parameter_ResolveMode, mode);
            std::unique_ptr<OperatorTestSupport::SerialLoops> off;
            if (serial)
            {
                off = std::make_unique<OperatorTestSupport::SerialLoops>();
            }
            f.Apply(Vector3(0.2f, 2.0f, 0.1f));
            return OperatorTestSupport::ReadAll(f.hair, CoordinateSpace_Object);
        };
        const auto serial = run(true);
        EXPECT_TRUE(OperatorTestSupport::AllFinite(serial));
        OperatorTestSupport::ExpectSameStrands(serial, run(false));
    }
}

} // namespace ResolveCollisionsTests
