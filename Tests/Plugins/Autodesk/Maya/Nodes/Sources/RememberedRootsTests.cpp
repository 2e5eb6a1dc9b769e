// Kept guide roots: the root-cache mode of every combination of detach, detached roots and remembering; roots
// captured and loaded back with their ids and angles; damaged arrays of unequal length loaded to their common
// length with a Warning; stored directions turned into rotation angles, including the degenerate direction.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/RememberedRoots.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace RememberedRootsTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using HairTestSupport::TestHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandTransform;
using V = RootVector3;

constexpr float HalfPi = 1.57079633f;

TEST(RememberedRoots, TheModeFollowsDetachDetachedRootsAndRemembering)
{
    const struct
    {
        bool detach;
        int detached;
        bool remember, changed;
        RootCacheMode mode;
        bool drop, switchOn, remembers;
    } cases[] = {
        {false, 0, false, false, RootCacheMode::Attached, false, false, false},
        {false, 0, true, true, RootCacheMode::Attached, false, false, true},
        {false, 3, true, false, RootCacheMode::Reattach, false, false, true},
        {true, 0, false, false, RootCacheMode::Detach, false, true, true},
        {true, 0, true, false, RootCacheMode::Detach, false, false, true},
        {true, 3, true, false, RootCacheMode::Detached, false, false, true},
        // Remembering switched off while detached drops the detached roots and attaches.
        {true, 3, false, true, RootCacheMode::Attached, true, false, false},
        {false, 3, false, true, RootCacheMode::Attached, true, false, false},
        // Off without a change (a scene saved that way) re-attaches.
        {false, 3, false, false, RootCacheMode::Reattach, false, false, false},
    };
    for (const auto& c : cases)
    {
        const RootCacheDecision d = ChooseRootCacheMode(c.detach, c.detached, c.remember, c.changed);
        EXPECT_EQ(d.mode, c.mode) << c.detach << c.detached << c.remember << c.changed;
        EXPECT_EQ(d.dropDetachedRoots, c.drop);
        EXPECT_EQ(d.switchRememberingOn, c.switchOn);
        EXPECT_EQ(d.remember, c.remembers);
    }
}

TEST(RememberedRoots, RootsCapturedFromAHairLoadBackWithIdsAndAngles)
{
    TestHair source;
    source.SetHasSurfaceDependency(true);
    HairTestSupport::FillHair(source, {{V(0.0f, 0.0f, 0.0f)}, {V(1.0f, 0.0f, 0.0f)}, {V(2.0f, 0.0f, 0.0f)}});
    const MeshSurfacePosition positions[] = {{4, V(0.2f, 0.3f, 0.5f)}, {0, V(1.0f, 0.0f, 0.0f)}, {7, V(0.f, .5f, .5f)}};
    source.SetSurfaceDependencies(0, 3, positions);
    RememberedRootArrays roots = CaptureRoots(source);
    EXPECT_EQ(roots.faces, (std::vector<int>{4, 0, 7}));
    EXPECT_EQ(roots.ids, (std::vector<int>{0, 1, 2})) << "a hair without ids is numbered";
    EXPECT_TRUE(roots.angles.empty());
    roots.ids = {10, 20, 30};
    roots.angles = {0.5f, -0.5f, 1.0f};

    TestHair target;
    target.SetHasSurfaceDependency(true);
    EXPECT_EQ(LoadRememberedRoots(target, roots), 3);
    EXPECT_EQ(CaptureRoots(target).faces, roots.faces);
    EXPECT_EQ(CaptureRoots(target).coordinates, roots.coordinates);
    EXPECT_EQ(CaptureRoots(target).ids, roots.ids);
    ASSERT_TRUE(target.IsUsingPerStrandRotationAngles());
    float angles[3] = {};
    target.GetPerStrandRotationAngles(0, 3, angles);
    EXPECT_EQ(std::vector<float>(angles, angles + 3), roots.angles);
    EXPECT_TRUE(CaptureRoots(TestHair()).IsEmpty());
}

TEST(RememberedRoots, ArraysOfUnequalLengthLoadTheirCommonLengthWithAWarning)
{
    const struct
    {
        std::vector<int> faces;
        std::size_t coordinates;
        std::vector<int> ids;
        std::vector<float> angles;
        int loaded;
        bool warned;
    } cases[] = {
        {{1, 2, 3}, 3, {5, 6, 7}, {}, 3, false},    {{1, 2, 3}, 2, {5, 6, 7}, {}, 2, true},
        {{1, 2}, 3, {5, 6, 7}, {}, 2, true},        {{1, 2, 3}, 3, {5}, {}, 1, true},
        {{1, 2, 3}, 3, {5, 6, 7}, {0.1f}, 1, true}, {{1, 2, 3}, 0, {5, 6, 7}, {}, 0, true},
    };
    for (const auto& c : cases)
    {
        RememberedRootArrays roots;
        roots.faces = c.faces;
        roots.coordinates.assign(c.coordinates, V(0.25f, 0.25f, 0.5f));
        roots.ids = c.ids;
        roots.angles = c.angles;
        HairTestSupport::ReportCapture capture;
        TestHair hair;
        hair.SetHasSurfaceDependency(true);
        EXPECT_EQ(LoadRememberedRoots(hair, roots), c.loaded);
        EXPECT_EQ(hair.GetStrandCount(), c.loaded);
        const bool warned = !capture.log.levels.empty() && capture.log.levels.back() == Zantiv::Log::Level::Warning;
        EXPECT_EQ(warned, c.warned) << c.loaded;
        if (c.loaded > 0)
        {
            unsigned id = 0;
            hair.GetStrandIds(0, 1, &id);
            EXPECT_EQ(id, 5u);
        }
    }
}

TEST(RememberedRoots, AStoredDirectionBecomesTheAngleAboutTheThirdAxis)
{
    const V z(0.0f, 0.0f, 1.0f), y(0.0f, 1.0f, 0.0f);
    const struct
    {
        V direction;
        float angle;
    } cases[] = {
        {V(0.0f, 1.0f, 0.0f), 0.0f},
        {V(0.0f, 3.0f, 5.0f), 0.0f}, // the part along the third axis and the
                                     // length do not count
        {V(1.0f, 0.0f, 0.0f), HalfPi},
        {V(-1.0f, 0.0f, 0.0f), -HalfPi},
        {V(0.0f, -1.0f, 0.0f), 2.0f * HalfPi},
        {V(1.0f, 1.0f, 0.0f), HalfPi / 2.0f},
        {V(0.0f, 0.0f, 2.0f), HalfPi}, // nothing left: treated as (1, 0, 0)
        {V(0.0f, 0.0f, 0.0f), HalfPi},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(DirectionToRotationAngle(z, y, c.direction), c.angle, 1e-5f)
            << c.direction[0] << " " << c.direction[1] << " " << c.direction[2];
    }
    EXPECT_NEAR(DirectionToRotationAngle(z, V(0.0f, 0.0f, 0.0f), y), 0.0f, 1e-6f) << "a NaN cosine counts as 1";
}

TEST(RememberedRoots, DetachedRootsAreObjectSpacePointsAndFrameAxesThatTurnBack)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {{V(0.0f, 0.0f, 0.0f), V(0.0f, 0.0f, 1.0f)}, {V(0.0f, 0.0f, 0.0f)}});
    hair.SetHasStrandToObjectTransforms(true);
    StrandTransform transforms[2] = {StrandTransform::Identity(), StrandTransform::Identity()};
    transforms[1].setColumn(3, V(5.0f, 1.0f, 0.0f));
    hair.SetStrandToObjectTransforms(0, 2, transforms);

    const DetachedRoots detached = CaptureDetachedRoots(hair);
    ASSERT_EQ(detached.positions.size(), 2u);
    EXPECT_EQ(detached.positions[1], V(5.0f, 1.0f, 0.0f));
    EXPECT_EQ(detached.directions[0], V(0.0f, 1.0f, 0.0f));

    HairTestSupport::ReportCapture capture;
    EXPECT_EQ(ApplyDetachedDirections(hair, {V(1.0f, 0.0f, 0.0f)}), (std::vector<float>{HalfPi, 0.0f}));
    EXPECT_EQ(capture.log.levels.size(), 1u) << "a short list is reported";
    float angles[2] = {};
    ASSERT_TRUE(hair.GetPerStrandRotationAngles(0, 2, angles));
    EXPECT_FLOAT_EQ(angles[0], HalfPi);
    TestHair empty;
    EXPECT_TRUE(ApplyDetachedDirections(empty, {}).empty());
}

} // namespace RememberedRootsTests
