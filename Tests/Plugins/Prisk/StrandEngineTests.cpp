// The stand-in engine's strands: polyline geometries that hang from their held roots, follow roots moved between
// steps, keep their segment lengths, take the velocities the host changes, collide with meshes and answer the
// numbered maps of their material.
#include "Plugins/Prisk/Private/WorldGeometry.h"
#include "Plugins/Prisk/Public/IMaterial.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"

#include "Geometry/Native/PerElementMap.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace StrandEngineTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
namespace TestSupport = Zantiv::Plugins::Prisk::TestSupport;

constexpr int PointCount = 11;

class StrandEngine : public TestSupport::ModelWithEngine
{
protected:
    void SetUp() override
    {
        ModelWithEngine::SetUp();
        SetParameter("gravityZ", -980.0f);
        SetParameter("subStepCount", 10);
        SetParameter("iterationCount", 5);
    }

    /// strips horizontal strands along +X of 11 points 1 apart, strip s at y = s, holding the first 15 percent.
    IWorldGeometry* AddStrands(int strips, float held = 0.15f)
    {
        IWorldGeometry* geometry = model.AddWorldGeometry(-1);
        geometry->SetGeometryType(GeometryType_PolylineMesh);
        std::vector<Vector3> vertices;
        std::vector<int> offsets;
        for (int s = 0; s < strips; ++s)
        {
            offsets.push_back(int(vertices.size()));
            for (int l = 0; l < PointCount; ++l)
            {
                vertices.emplace_back(float(l), float(s), 0.0f);
            }
        }
        Mesh(geometry).Set(vertices, offsets);
        SetFloat(geometry, 332, held);
        return geometry;
    }

    static PolylineMesh& Mesh(IWorldGeometry* geometry)
    {
        return dynamic_cast<PolylineMesh&>(*geometry->GetGeometry());
    }
    static Vector3 Point(IWorldGeometry* geometry, int strip, int point)
    {
        return Mesh(geometry).Vertices()[std::size_t(strip * PointCount + point)];
    }
    static void SetFloat(IWorldGeometry* geometry, std::int32_t map, float value)
    {
        geometry->GetMaterial()->SetFloatMap(map, MapStructureType_SingleValue, nullptr, &value);
    }

    /// frames steps of 1/24 s.
    void Run(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            model.Step(frame / 24.0, (frame + 1) / 24.0, true);
        }
    }
};

TEST_F(StrandEngine, StrandsHangFromTheirHeldRootsAndKeepTheirLength)
{
    IWorldGeometry* strands = AddStrands(2);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    Run(24);
    for (int strip = 0; strip < 2; ++strip)
    {
        EXPECT_EQ(Point(strands, strip, 0), Vector3(0, float(strip), 0)) << "held: 0 / 10 < 0.15";
        EXPECT_EQ(Point(strands, strip, 1), Vector3(1, float(strip), 0)) << "held: 0.1 < 0.15";
        EXPECT_LT(Point(strands, strip, 10).z(), -5.0f) << "the tip fell";
        for (int l = 0; l + 1 < PointCount; ++l)
        {
            EXPECT_NEAR((Point(strands, strip, l + 1) - Point(strands, strip, l)).length(), 1.0f, 0.02f) << l;
        }
    }
    // The engine publishes world positions and velocities per particle.
    IMap* positions = strands->GetMaterial()->GetMap(299);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(static_cast<IPerElementMap<float>*>(positions)->GetElementCount(), 2 * PointCount);
    ASSERT_NE(strands->GetMaterial()->GetMap(271), nullptr);

    model.Reset();
    EXPECT_EQ(Point(strands, 1, 10), Vector3(10, 1, 0)) << "back to the prepared shape";
}

TEST_F(StrandEngine, HeldPointsFollowTheRootsTheHostMoves)
{
    SetParameter("gravityZ", 0.0f);
    struct Case
    {
        float held;
        int heldCount;
    };
    for (const Case& c : {Case{0.15f, 2}, Case{0.5f, 5}})
    {
        SCOPED_TRACE(c.held);
        model.Cleanup(true);
        IWorldGeometry* strands = AddStrands(1, c.held);
        ASSERT_TRUE(model.Prepare(0.0, nullptr));
        // The host moves the first two points; the rest of the held part turns and moves with them.
        const Vector3 shift(0.0f, 3.0f, 2.0f);
        Mesh(strands).GetVertex(0) += shift;
        Mesh(strands).GetVertex(1) += shift;
        Run(1);
        for (int l = 0; l < c.heldCount; ++l)
        {
            EXPECT_LT((Point(strands, 0, l) - (Vector3(float(l), 0, 0) + shift)).length(), 1e-4f) << l;
        }
        EXPECT_GT(Point(strands, 0, c.heldCount).y(), 0.5f) << "the free part is pulled along";
    }
}

TEST_F(StrandEngine, VelocitiesTheHostChangesBetweenStepsAreTaken)
{
    SetParameter("gravityZ", 0.0f);
    IWorldGeometry* strands = AddStrands(1);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    Run(1);
    auto* velocities = static_cast<IPerElementMap<float>*>(strands->GetMaterial()->GetMap(271));
    ASSERT_NE(velocities, nullptr);
    const float up[3] = {0.0f, 0.0f, 24.0f};
    for (int k = 0; k < PointCount; ++k)
    {
        velocities->SetValue(std::uint32_t(k), up);
    }
    model.Step(1 / 24.0, 2 / 24.0, true);
    EXPECT_GT(Point(strands, 0, 10).z(), 0.5f) << "a tenth of a frame's 24 units rises the tip";
    EXPECT_EQ(Point(strands, 0, 0).z(), 0.0f) << "held points keep their place";
}

TEST_F(StrandEngine, CollisionMeshesStopFallingStrands)
{
    // A floor under the strands, still (material type 5) or moving (7, read again at every step).
    for (const std::int32_t kind : {5, 7})
    {
        SCOPED_TRACE(kind);
        model.Cleanup(true);
        IWorldGeometry* strands = AddStrands(1);
        IWorldGeometry* floor = model.AddWorldGeometry(-1);
        floor->SetGeometryType(GeometryType_PolygonMesh);
        const Vector3 corners[4] = {{-20, -20, -3}, {20, -20, -3}, {20, 20, -3}, {-20, 20, -3}};
        const int faceCounts[1] = {4};
        const int faceCorners[4] = {0, 1, 2, 3};
        dynamic_cast<PolygonMesh&>(*floor->GetGeometry())
            .Set(corners, 4, faceCounts, 1, faceCorners, nullptr, 0, nullptr);
        floor->GetMaterial()->SetIntegerMap(256, MapStructureType_SingleValue, nullptr, &kind);
        ASSERT_TRUE(model.Prepare(0.0, nullptr));
        Run(48);
        for (int l = 2; l < PointCount; ++l)
        {
            EXPECT_GE(Point(strands, 0, l).z(), -3.001f) << l;
        }
        if (kind == 7)
        {
            // Raised between steps, the floor lifts the strand with it.
            dynamic_cast<PolygonMesh&>(*floor->GetGeometry())
                .Set(std::vector<Vector3>{{-20, -20, -1}, {20, -20, -1}, {20, 20, -1}, {-20, 20, -1}}.data(), 4,
                     faceCounts, 1, faceCorners, nullptr, 0, nullptr);
            Run(1);
            EXPECT_GE(Point(strands, 0, 10).z(), -1.001f);
        }
    }
}

TEST_F(StrandEngine, MaterialMapsShapeTheMotion)
{
    // Each row changes one map of the second of two strips and says whether that strip ends higher: a stiff strip
    // sags less once it has settled; a dense one falls faster through strong drag.
    struct Case
    {
        const char* what;
        std::int32_t map;
        float first;
        float second;
        const char* parameter;
        float value;
        int frames;
        bool secondHigher;
    };
    const Case cases[] = {
        {"bending stiffness", 257, 0.0f, 1.0f, "damping", 10.0f, 48, true},
        {"density under drag", 8, 1.0f, 20.0f, "drag", 50.0f, 2, false},
    };
    const auto meanHeight = [](IWorldGeometry* strip)
    {
        float sum = 0.0f;
        for (int l = 0; l < PointCount; ++l)
        {
            sum += Point(strip, 0, l).z();
        }
        return sum / float(PointCount);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        model.Cleanup(true);
        SetParameter(c.parameter, c.value);
        IWorldGeometry* first = AddStrands(1);
        IWorldGeometry* second = AddStrands(1);
        SetFloat(first, c.map, c.first);
        SetFloat(second, c.map, c.second);
        ASSERT_TRUE(model.Prepare(0.0, nullptr));
        Run(c.frames);
        EXPECT_EQ(meanHeight(second) > meanHeight(first) + 0.1f, c.secondHigher)
            << meanHeight(first) << " " << meanHeight(second);
        SetParameter(c.parameter, 0.0f);
    }
}

TEST_F(StrandEngine, GroupStiffnessHoldsTheShapeOfTheWeightedStrips)
{
    IWorldGeometry* strands = AddStrands(2);
    SetFloat(strands, 336, 1.0f);
    const std::int32_t strips = 2;
    const float weights[2] = {1.0f, 0.0f};
    strands->GetMaterial()->SetFloatMap(334, MapStructureType_PerElement, &strips, weights);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    Run(12);
    EXPECT_NEAR(Point(strands, 0, 10).z(), 0.0f, 1e-3f) << "weight 1 keeps the prepared shape";
    EXPECT_LT(Point(strands, 1, 10).z(), -1.0f) << "weight 0 lets the strip fall";
}

TEST_F(StrandEngine, StripsThatNoLongerMatchThePreparedOnesAreLeftAlone)
{
    IWorldGeometry* strands = AddStrands(2);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    std::vector<Vector3> vertices(PointCount + 1, Vector3(1, 2, 3));
    std::vector<int> offsets = {0};
    Mesh(strands).Set(vertices, offsets);
    Run(1);
    EXPECT_EQ(Mesh(strands).Vertices(), std::vector<Vector3>(PointCount + 1, Vector3(1, 2, 3)));
}

} // namespace StrandEngineTests
