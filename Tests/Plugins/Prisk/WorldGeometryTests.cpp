#include "Plugins/Prisk/Private/WorldGeometry.h"
#include "Plugins/Prisk/Public/IMaterial.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include "Geometry/Native/Box3Geometry.h"
#include "Geometry/Native/Particles.h"
#include "Geometry/Native/PolylineMesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace WorldGeometryTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
// Other test helpers are also named TestSupport: this file means the simulation library's.
namespace TestSupport = Zantiv::Plugins::Prisk::TestSupport;
using Zantiv::Testing::CheckRecorder;

constexpr auto NoType = static_cast<GeometryType>(0);

std::unique_ptr<WorldGeometry> Make(std::int32_t id = -1)
{
    return std::make_unique<WorldGeometry>(TestSupport::GetLibraryWithoutAdapter(), nullptr, id);
}

Transform Shifted(float x)
{
    Transform transform = Transform::Identity();
    transform(0, 3) = x;
    return transform;
}

void SetMapInt(WorldGeometry& geometry, int mapType, std::int32_t value)
{
    geometry.GetMaterial()->SetIntegerMap(mapType, MapStructureType_SingleValue, nullptr, &value);
}

/// A polyline mesh with one strip of two vertices at x.
void SetPolyline(WorldGeometry& geometry, float x)
{
    auto& mesh = dynamic_cast<PolylineMesh&>(*geometry.GetGeometry());
    std::vector<Vector3> vertices = {{x, 0, 0}, {x, 1, 0}};
    std::vector<int> offsets = {0};
    mesh.Set(vertices, offsets);
}

TEST(WorldGeometry, ANewWorldGeometryHasNothingYet)
{
    auto geometry = Make();
    EXPECT_EQ(geometry->GetGeometry(), nullptr);
    EXPECT_EQ(geometry->GetOutputGeometry(0.0, NoType, nullptr), nullptr);
    EXPECT_EQ(geometry->GetObjectToWorldTransform(3.0), Transform::Identity());
    EXPECT_FALSE(geometry->HasRecordedGeometry());
    EXPECT_EQ(geometry->GetRecordedGeometryType(), NoType);
    EXPECT_TRUE(geometry->GetIsActive());
    EXPECT_FALSE(geometry->GetIsSimulated());
    EXPECT_NE(geometry->GetMaterial(), nullptr);
    EXPECT_TRUE(geometry->ApplyEngineState(nullptr));
}

TEST(WorldGeometry, IdsComeFromOneCounterUnlessGiven)
{
    const std::int32_t first = Make()->GetId();
    EXPECT_EQ(Make(7)->GetId(), 7);
    EXPECT_EQ(Make()->GetId(), first + 1);
}

TEST(WorldGeometry, TypesWithoutAGeometryAreReported)
{
    auto geometry = Make();
    geometry->SetGeometryType(GeometryType_PolylineMesh);
    geometry->SetIsSimulated(true);
    SetPolyline(*geometry, 0);
    geometry->RecordFrame(0.0);
    SetMapInt(*geometry, 256, 1);
    CheckRecorder checks;
    geometry->SetGeometryType(GeometryType_SplineMesh);
    EXPECT_EQ(checks.LastCondition(), "geometry_ != nullptr");
    EXPECT_EQ(geometry->GetGeometry(), nullptr);
    EXPECT_TRUE(geometry->HasRecordedGeometry());
    // A frame without a geometry to sample leaves the geometry recording out.
    geometry->RecordFrame(1.0 / 30);
    EXPECT_EQ(geometry->GetRecordedGeometry()->GetSampleCount(), 1u);
    EXPECT_EQ(geometry->GetRecordedTransform().GetSampleCount(), 2u);
}

TEST(WorldGeometry, BoxesRecordOnlyMapsAndTransforms)
{
    auto geometry = Make();
    geometry->SetGeometryType(GeometryType_Box3);
    EXPECT_EQ(geometry->GetGeometry()->GetType(), GeometryType_Box3);
    geometry->SetIsSimulated(true);
    SetMapInt(*geometry, 256, 1);
    geometry->RecordFrame(0.0);
    EXPECT_FALSE(geometry->HasRecordedGeometry());
    EXPECT_EQ(geometry->GetRecordedTransform().GetSampleCount(), 1u);
}

TEST(WorldGeometry, LiveOutputsFollowTheRequestedType)
{
    auto geometry = Make();
    geometry->SetGeometryType(GeometryType_PolygonMesh);
    geometry->SetOutputGeometryType(GeometryType_Particles, true);
    geometry->SetIsSimulated(true);
    const IGeometry* output = geometry->GetOutputGeometry(0.0, GeometryType_Particles, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetType(), GeometryType_Particles);
    EXPECT_EQ(geometry->GetOutputGeometry(0.0, NoType, nullptr), output);
    EXPECT_EQ(geometry->GetOutputGeometry(0.0, GeometryType_PolylineMesh, nullptr), output);
    // Particles asked for as a mesh are meshed; without particles the mesh is empty.
    const IGeometry* meshed = geometry->GetOutputGeometry(0.0, GeometryType_PolygonMesh, nullptr);
    ASSERT_NE(meshed, nullptr);
    EXPECT_EQ(meshed->GetType(), GeometryType_PolygonMesh);
    EXPECT_EQ(static_cast<const IPointCloud*>(meshed)->GetVertexCount(), 0u);
    EXPECT_EQ(geometry->GetRecordedGeometryType(), GeometryType_Particles);

    // The geometry's own type as output makes no output geometry.
    auto plain = Make();
    plain->SetGeometryType(GeometryType_PolygonMesh);
    plain->SetOutputGeometryType(GeometryType_PolygonMesh, true);
    EXPECT_EQ(plain->GetOutputGeometry(0.0, NoType, nullptr), nullptr);
    EXPECT_EQ(plain->GetOutputGeometry(0.0, GeometryType_PolygonMesh, nullptr), plain->GetGeometry());
}

TEST(WorldGeometry, LiveParticlesAreMeshedIntoABufferOfTheirOwn)
{
    auto first = Make();
    auto second = Make();
    for (WorldGeometry* geometry : {first.get(), second.get()})
    {
        geometry->SetGeometryType(GeometryType_Particles);
        const float voxel = 0.25f;
        geometry->GetMaterial()->SetFloatMap(264, MapStructureType_SingleValue, nullptr, &voxel);
    }
    static_cast<Particles*>(first->GetGeometry())->AddParticles(1, nullptr);
    const IGeometry* firstMesh = first->GetOutputGeometry(0.0, GeometryType_PolygonMesh, nullptr);
    const IGeometry* secondMesh = second->GetOutputGeometry(0.0, GeometryType_PolygonMesh, nullptr);
    ASSERT_NE(firstMesh, nullptr);
    EXPECT_NE(firstMesh, secondMesh);
    EXPECT_GT(static_cast<const IPointCloud*>(firstMesh)->GetVertexCount(), 0u);
    EXPECT_EQ(static_cast<const IPointCloud*>(secondMesh)->GetVertexCount(), 0u);
}

TEST(WorldGeometry, FramesAreRecordedOnTheTimeStep)
{
    auto geometry = Make();
    geometry->SetGeometryType(GeometryType_Box3);
    geometry->SetIsSimulated(true);
    geometry->SetTimeStep(0.04);
    struct Row
    {
        int kind;
        double time;
        bool records;
    };
    for (const Row& row : {Row{1, 0.08, true}, Row{1, 0.05, false}, Row{6, 0.08, false}, Row{-1, 0.08, false}})
    {
        geometry->ClearRecording();
        if (row.kind >= 0)
        {
            SetMapInt(*geometry, 256, row.kind);
        }
        else
        {
            geometry->GetMaterial()->SetIntegerMap(256, MapStructureType_None, nullptr, nullptr);
        }
        geometry->RecordIfOnTimeStep(row.time);
        EXPECT_EQ(geometry->GetRecordedTransform().GetSampleCount(), row.records ? 1u : 0u)
            << row.kind << " at " << row.time;
    }
}

TEST(WorldGeometry, APolylineRecordingPlaysBack)
{
    auto geometry = Make();
    geometry->SetGeometryType(GeometryType_PolylineMesh);
    geometry->SetIsSimulated(true);
    geometry->SetTimeStep(0.04);
    for (int frame = 0; frame < 3; ++frame)
    {
        SetPolyline(*geometry, static_cast<float>(frame));
        geometry->SetObjectToWorldTransform(Shifted(10.0f * static_cast<float>(frame)));
        geometry->RecordFrame(1.0 + 0.04 * frame);
    }
    EXPECT_EQ(geometry->GetRecordedGeometry()->GetCoordinateStart(), 1.0);
    EXPECT_EQ(geometry->GetRecordedGeometry()->GetCoordinateDelta(), 0.04);
    EXPECT_EQ(geometry->GetRecordedTransform().GetCoordinateStart(), 1.0);

    geometry->SetIsSimulated(false);
    EXPECT_EQ(geometry->GetObjectToWorldTransform(1.05)(0, 3), 10.0f);
    // Outside the recording the nearest end sample holds.
    EXPECT_EQ(geometry->GetObjectToWorldTransform(0.5)(0, 3), 0.0f);
    EXPECT_EQ(geometry->GetObjectToWorldTransform(1.2)(0, 3), 20.0f);

    bool outside = false;
    const IGeometry* late = geometry->GetOutputGeometry(1.2, NoType, &outside);
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(outside);
    EXPECT_EQ(static_cast<const PolylineMesh*>(late)->GetVertices()[0].x(), 2.0f);
    geometry->GetOutputGeometry(1.05, NoType, &outside);
    EXPECT_FALSE(outside);
    EXPECT_EQ(geometry->GetOutputGeometry(1.05, GeometryType_PolygonMesh, nullptr), nullptr);

    geometry->SetIsSimulated(true);
    EXPECT_FALSE(geometry->HasRecordedGeometry());
    EXPECT_EQ(geometry->GetRecordedTransform().GetSampleCount(), 0u);
}

TEST(WorldGeometry, RecordedParticlesPlayBackAsAMeshWhenAsked)
{
    auto geometry = Make();
    geometry->SetGeometryType(GeometryType_Particles);
    geometry->SetIsSimulated(true);
    SetMapInt(*geometry, 256, 1);
    static_cast<Particles*>(geometry->GetGeometry())->AddParticles(1, nullptr);
    geometry->RecordFrame(0.0);
    geometry->SetIsSimulated(false);
    geometry->SetOutputGeometryType(GeometryType_PolygonMesh, false);
    ASSERT_TRUE(geometry->HasRecordedGeometry());

    // The material has no particle positions: an empty mesh comes back, and the failure is logged.
    TestSupport::LogCapture log;
    const IGeometry* meshed = geometry->GetOutputGeometry(0.0, NoType, nullptr);
    ASSERT_NE(meshed, nullptr);
    EXPECT_EQ(meshed->GetType(), GeometryType_PolygonMesh);
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(geometry->GetOutputGeometry(0.0, GeometryType_Particles, nullptr), nullptr);
}

TEST(WorldGeometry, ParticleListsAreMeshedWithTheirTransforms)
{
    Particles empty;
    PolygonMesh result;
    const IGeometry* list[1] = {&empty};
    EXPECT_TRUE(WorldGeometry::GetOutputParticlesAsPolygonMesh({list[0]}, 0.25f, 1.0f, 3, result, nullptr));
    EXPECT_EQ(result.GetVertexCount(), 0u);
    CheckRecorder checks;
    EXPECT_FALSE(WorldGeometry::GetOutputParticlesAsPolygonMesh({list[0]}, 0.25f, 1.0f, 0, result, nullptr));
    EXPECT_EQ(checks.LastMessage(), "nearCount >= 1");

    Particles one;
    one.AddParticles(1, nullptr);
    const std::vector<Transform> transforms = {Shifted(5.0f)};
    ASSERT_TRUE(WorldGeometry::GetOutputParticlesAsPolygonMesh({&one}, 0.25f, 1.0f, 1, result, &transforms));
    ASSERT_GT(result.GetVertexCount(), 0u);
    EXPECT_GT(result.GetBoundingBox().min().x(), 3.5f);
}

} // namespace WorldGeometryTests
