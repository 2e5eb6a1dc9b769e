#include "Private/ZuvoHairSimulator.h"

#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"
#include "Tests/Support/BuiltSolverLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ZuvoHairSimulatorTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using Space = ZuvoHairSimulator::CoordinateSpace;

namespace
{
StrandTransform Placed(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& t)
{
    StrandTransform transform;
    transform.setColumn(0, x);
    transform.setColumn(1, y);
    transform.setColumn(2, z);
    transform.setColumn(3, t);
    return transform;
}

/// A quarter turn about z, the x axis stretched to 2, moved to (1, 2, 3).
StrandTransform WorldPlacement()
{
    return Placed(Vector3(0, 2, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(1, 2, 3));
}

std::shared_ptr<AnimatedPolygonMesh> Mesh(float size, const Vector3& position,
                                          MeshAnimationType type = MeshAnimationType::Animated)
{
    auto mesh = std::make_shared<AnimatedPolygonMesh>();
    mesh->mesh = HairTestSupport::MakeBoxGeometry(Vector3(0, 0, 0), Vector3(size, size, size));
    mesh->transform.setColumn(3, position);
    mesh->animationType = type;
    return mesh;
}

/// Strands of the given point counts, point p of strand s at (s, p, 0).
void FillStrands(TestHair& hair, const std::vector<int>& pointCounts, int space)
{
    std::vector<std::vector<Vector3>> strands;
    for (std::size_t s = 0; s < pointCounts.size(); ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < pointCounts[s]; ++p)
        {
            points.emplace_back(float(s), float(p), 0.0f);
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands, space);
}

/// The points as the span the simulator takes.
struct Points
{
    Points(std::initializer_list<Vector3> list)
        : points(list)
    {
    }
    Points(std::size_t count, const Vector3& point)
        : points(count, point)
    {
    }
    operator Zantiv::Span<const Vector3>() const { return {points.data(), int(points.size())}; }
    std::vector<Vector3> points;
};

class ZuvoHairSimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Zantiv::Testing::BindBuiltSolverLibrary()); }

    /// A base mesh and two colliders, the solver meshes made.
    void MakeMeshes()
    {
        simulator.SetBaseMesh(Mesh(1, Vector3(0, 0, 0)));
        simulator.CollisionMeshes() = {Mesh(2, Vector3(5, 0, 0)), Mesh(3, Vector3(0, 5, 0))};
        simulator.ResetPolygonMeshes();
        ASSERT_EQ(simulator.GetPolygonMeshes().size(), 3u);
    }

    ZuvoHairSimulator simulator;
};
} // namespace

TEST_F(ZuvoHairSimulatorTest, ObjectTransformsAndTheInitialState)
{
    const StrandTransform first = Placed(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(4, 0, 0));
    simulator.SetObjectTransform(first, true);
    EXPECT_EQ(simulator.GetPreviousObjectTransform(), first);
    simulator.SetObjectTransform(WorldPlacement(), false);
    EXPECT_EQ(simulator.GetPreviousObjectTransform(), first);
    ExpectNear(simulator.GetInverseObjectTransform() * WorldPlacement(), StrandTransform::Identity());

    TestHair hair;
    FillStrands(hair, {2}, CoordinateSpace_Object);
    simulator.SetHair(&hair);
    MakeMeshes();
    simulator.SetSubstepCount(3);
    simulator.ClearPolygonMeshes();
    EXPECT_TRUE(simulator.GetPolygonMeshes().empty());
    EXPECT_EQ(simulator.GetHair(), nullptr);
    EXPECT_EQ(simulator.GetSubstepCount(), 0);
    for (const StrandTransform& t : {simulator.GetObjectTransform(), simulator.GetPreviousObjectTransform(),
                                     simulator.GetInverseObjectTransform()})
    {
        EXPECT_EQ(t, StrandTransform::Identity());
    }
}

TEST_F(ZuvoHairSimulatorTest, SolverMeshesFollowTheMeshSet)
{
    // Without a base mesh there is nothing to build.
    simulator.ResetPolygonMeshes();
    EXPECT_TRUE(simulator.GetPolygonMeshes().empty());

    MakeMeshes();
    EXPECT_EQ(simulator.GetPolygonMeshes()[1]->handle.GetVertexCount(), 8);
    EXPECT_EQ(simulator.GetPolygonMeshes()[2]->position[1], 5.0f);
    const ZuvoHairSimulator::MeshWrapperPointer kept = simulator.GetPolygonMeshes()[1];

    simulator.CollisionMeshes()[0]->transform.setColumn(3, Vector3(6, 0, 0));
    EXPECT_TRUE(simulator.UpdatePolygonMeshes());
    EXPECT_EQ(kept->position[0], 6.0f);

    // A collider added since the reset: a reset is due, and nothing moves meanwhile.
    simulator.CollisionMeshes().push_back(Mesh(1, Vector3(9, 9, 9)));
    simulator.CollisionMeshes()[0]->transform.setColumn(3, Vector3(7, 0, 0));
    EXPECT_FALSE(simulator.UpdatePolygonMeshes());
    EXPECT_EQ(kept->position[0], 6.0f);

    // The rebuild makes new wrappers; one a caller holds keeps its own solver mesh.
    simulator.ResetPolygonMeshes();
    ASSERT_EQ(simulator.GetPolygonMeshes().size(), 4u);
    EXPECT_NE(simulator.GetPolygonMeshes()[1], kept);
    EXPECT_EQ(kept->handle.GetVertexCount(), 8);
    EXPECT_EQ(simulator.GetPolygonMeshes()[1]->position[0], 7.0f);

    // A reset without the base mesh leaves the meshes as they are.
    simulator.SetBaseMesh(nullptr);
    simulator.ResetPolygonMeshes();
    EXPECT_EQ(simulator.GetPolygonMeshes().size(), 4u);
}

TEST_F(ZuvoHairSimulatorTest, SubstepsOfAllMeshes)
{
    MakeMeshes();
    simulator.CollisionMeshes()[0]->transform.setColumn(3, Vector3(9, 0, 0));
    ASSERT_TRUE(simulator.UpdatePolygonMeshes());
    simulator.SetSubstepCount(0);
    EXPECT_EQ(simulator.GetSubstepCount(), 1);
    simulator.SetSubstepCount(4);
    for (const auto& mesh : simulator.GetPolygonMeshes())
    {
        EXPECT_EQ(mesh->GetSubstepCount(), 4);
    }
    const struct
    {
        int asked;
        int selected;
        float x;
    } cases[] = {{7, 3, 9.0f}, {-1, 0, 6.0f}, {1, 1, 7.0f}};
    for (const auto& c : cases)
    {
        simulator.SelectSubstep(c.asked);
        EXPECT_EQ(simulator.GetSelectedSubstep(), c.selected) << c.asked;
        EXPECT_FLOAT_EQ(simulator.GetPolygonMeshes()[1]->position[0], c.x) << c.asked;
    }
    // Meshes rebuilt since the count was set have no substeps: they are passed over.
    simulator.ResetPolygonMeshes();
    EXPECT_NO_THROW(simulator.SelectSubstep(2));
    EXPECT_EQ(simulator.GetPolygonMeshes()[1]->position[0], 9.0f);
}

TEST_F(ZuvoHairSimulatorTest, PointsInTheThreeSpaces)
{
    TestHair hair;
    FillStrands(hair, {2, 3}, CoordinateSpace_Strand);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(2);
    const StrandTransform lifted = Placed(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(0, 0, 10));
    hair.SetStrandToObjectTransforms(1, 1, &lifted);
    simulator.SetHair(&hair);
    simulator.SetObjectTransform(WorldPlacement(), true);

    ExpectNear(simulator.GetStrandPoint(1, 2, Space::Strand), Vector3(1, 2, 0));
    ExpectNear(simulator.GetStrandPoint(1, 2, Space::Object), Vector3(1, 2, 10));
    // x 1 -> (0, 2, 0), y 2 -> (-2, 0, 0), z 10, moved by (1, 2, 3).
    const Vector3 world = simulator.GetStrandPoint(1, 2, Space::World);
    ExpectNear(world, Vector3(-1, 4, 13));

    simulator.SetStrandPoint(1, 2, world + Vector3(0, 0, 1), Space::World);
    ExpectNear(simulator.GetStrandPoint(1, 2, Space::World), world + Vector3(0, 0, 1));
    ExpectNear(simulator.GetStrandPoint(1, 2, Space::Object), Vector3(1, 2, 11));

    const std::vector<Vector3> strand = simulator.GetStrandPointsInWorldCoordinates(1);
    ASSERT_EQ(strand.size(), 3u);
    simulator.SetStrandPointsInWorldCoordinates(1, 0, 3, Points{strand[2], strand[1], strand[0]});
    ExpectNear(simulator.GetStrandPoint(1, 0, Space::World), strand[2], 1e-4f);
    ExpectNear(simulator.GetStrandPoint(1, 2, Space::World), strand[0], 1e-4f);

    ReportCapture capture;
    EXPECT_TRUE(simulator.GetStrandPointsInWorldCoordinates(7).empty());
    simulator.SetHair(nullptr);
    try
    {
        simulator.GetStrandPoint(0, 0, Space::Object);
        FAIL() << "no hair, no point";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "GetHair() != nullptr");
    }
    EXPECT_THROW(simulator.SetStrandPoint(0, 0, Vector3(0, 0, 0), Space::World), std::logic_error);
    EXPECT_TRUE(simulator.GetStrandsPointsInWorldCoordinates({0}, 0, 10).empty());
    EXPECT_NO_THROW(simulator.SetStrandPointsInWorldCoordinates(0, 0, 10, Points{Vector3(0, 0, 0)}));
}

TEST_F(ZuvoHairSimulatorTest, PointRangesOfSeveralStrands)
{
    TestHair hair;
    FillStrands(hair, {10, 10, 10, 10, 3, 10}, CoordinateSpace_Object);
    simulator.SetHair(&hair);
    const StrandTransform moved = Placed(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(0, 0, 5));
    simulator.SetObjectTransform(moved, true);
    const struct
    {
        std::vector<int> strands;
        int first;
        int end;
        std::vector<Vector3> expected;
    } cases[] = {
        {{3, 5}, 2, 4, {Vector3(3, 2, 5), Vector3(3, 3, 5), Vector3(5, 2, 5), Vector3(5, 3, 5)}},
        {{4, 9}, 2, 4, {Vector3(4, 2, 5)}},
        {{0}, -5, 2, {Vector3(0, 0, 5), Vector3(0, 1, 5)}},
        {{0}, 4, 4, {}},
        {{}, 0, 4, {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(simulator.GetStrandsPointsInWorldCoordinates(c.strands, c.first, c.end), c.expected)
            << c.first << " " << c.end;
    }

    const struct
    {
        int first;
        int end;
        std::size_t points;
        std::vector<int> written;
    } writes[] = {
        {0, 100, 3, {0, 1, 2}}, {0, 100, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {8, 100, 5, {8, 9}}, {-2, 1, 4, {0}}};
    for (const auto& w : writes)
    {
        FillStrands(hair, {10, 10}, CoordinateSpace_Object);
        simulator.SetStrandPointsInWorldCoordinates(1, w.first, w.end, Points(w.points, Vector3(7, 7, 7)));
        std::vector<int> written;
        for (int p = 0; p < 10; ++p)
        {
            if (simulator.GetStrandPoint(1, p, Space::World) == Vector3(7, 7, 7))
            {
                written.push_back(p);
            }
        }
        EXPECT_EQ(written, w.written) << w.first << " " << w.points;
    }

    // A long strand is written whole, past the blocks the points are mapped in.
    FillStrands(hair, {150}, CoordinateSpace_Object);
    simulator.SetStrandPointsInWorldCoordinates(0, 10, 200, Points(140, Vector3(7, 7, 7)));
    EXPECT_EQ(simulator.GetStrandPoint(0, 9, Space::World), Vector3(0, 9, 5));
    for (const int p : {10, 73, 74, 149})
    {
        EXPECT_EQ(simulator.GetStrandPoint(0, p, Space::World), Vector3(7, 7, 7)) << p;
    }
}

TEST_F(ZuvoHairSimulatorTest, WorldWritesRefreshTheBoundingBox)
{
    TestHair hair;
    FillStrands(hair, {2, 2}, CoordinateSpace_Object);
    simulator.SetHair(&hair);
    EXPECT_EQ(hair.GetBoundingBox().max()[1], 1.0f);
    simulator.SetStrandPointsInWorldCoordinates(1, 0, 2, Points{Vector3(1, 0, 0), Vector3(1, 8, 0)});
    simulator.FlushPointWrites();
    EXPECT_EQ(hair.GetBoundingBox().max()[1], 8.0f);
}

TEST_F(ZuvoHairSimulatorTest, OrientationsOfStrands)
{
    TestHair hair;
    HairTestSupport::FillHair(hair,
                              {{Vector3(0, 0, 0), Vector3(0, 0, -2)},
                               {Vector3(0, 0, 0), Vector3(0, 0, 3)},
                               {Vector3(1, 1, 1), Vector3(1, 1, 1)},
                               {Vector3(0, 0, 0), Vector3(0, 1, 0)},
                               {Vector3(0, 0, 0)}},
                              CoordinateSpace_Object);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(5);
    // The lone point's strand frame is a quarter turn about x.
    const StrandTransform turned = Placed(Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, -1, 0), Vector3(0, 0, 0));
    hair.SetStrandToObjectTransforms(4, 1, &turned);
    simulator.SetHair(&hair);
    const float h = std::sqrt(0.5f);
    const struct
    {
        int strand;
        std::array<float, 4> expected;
    } cases[] = {{0, {0, 1, 0, 0}},
                 {1, {0, 0, 0, 1}},
                 {2, {0, 0, 0, 1}},
                 // +Z onto +Y: a quarter turn about -x.
                 {3, {-h, 0, 0, h}},
                 {4, {h, 0, 0, h}}};
    for (const auto& c : cases)
    {
        const std::array<float, 4> q = simulator.GetStrandOrientationQuaternion(c.strand);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(q[std::size_t(k)], c.expected[std::size_t(k)], 1e-6f) << c.strand << " " << k;
        }
    }

    ReportCapture capture;
    simulator.SetHair(nullptr);
    try
    {
        simulator.GetStrandOrientationQuaternion(0);
        FAIL() << "no hair, no orientation";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "hair != nullptr");
    }
}

TEST_F(ZuvoHairSimulatorTest, CopiesShareSolverMeshesAndMovesTakeThem)
{
    MakeMeshes();
    simulator.SetSubstepCount(2);
    const ZuvoHairSimulator copy = simulator;
    ASSERT_EQ(copy.GetPolygonMeshes().size(), 3u);
    EXPECT_NE(copy.GetPolygonMeshes()[1], simulator.GetPolygonMeshes()[1]);
    EXPECT_EQ(copy.GetPolygonMeshes()[1]->handle.Get(), simulator.GetPolygonMeshes()[1]->handle.Get());
    EXPECT_EQ(copy.GetSubstepCount(), 2);

    ZuvoHairSimulator moved = std::move(simulator);
    EXPECT_EQ(moved.GetPolygonMeshes().size(), 3u);
    EXPECT_TRUE(simulator.GetPolygonMeshes().empty());
    EXPECT_EQ(moved.GetBaseMesh(), copy.GetBaseMesh());
}

} // namespace ZuvoHairSimulatorTests
