#include "Plugins/Prisk/Private/Model.h"
#include "Plugins/Prisk/Private/WorldGeometry.h"
#include "Plugins/Prisk/Public/IMaterial.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include "Core/IParameterContainer.h"
#include "Geometry/Native/Box3Geometry.h"
#include "Geometry/Native/Particles.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/Sphere.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ModelTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;
// Other test helpers are also named TestSupport: this file means the simulation library's.
namespace TestSupport = Zantiv::Plugins::Prisk::TestSupport;
using TestSupport::AdapterGlobalsReset;
using Zantiv::Testing::CheckRecorder;

Sphere& SphereOf(IWorldGeometry* geometry)
{
    return dynamic_cast<Sphere&>(*geometry->GetGeometry());
}

IWorldGeometry* AddSphere(Model& model, float radius, std::int32_t priority = 0)
{
    IWorldGeometry* geometry = model.AddWorldGeometry(-1);
    geometry->SetGeometryType(GeometryType_Sphere);
    SphereOf(geometry).SetRadius(radius);
    geometry->SetPreparePriority(priority);
    return geometry;
}

TEST(Model, WithoutAnAdapterThereIsNoEngine)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    EXPECT_FALSE(model.EnablePhysics("FlexAdapter", true));
    EXPECT_EQ(model.GetPhysicsEngineCount(), 0u);
    EXPECT_EQ(model.GetActivePhysicsParameters(), nullptr);
    std::int32_t messageId = -1;
    EXPECT_TRUE(model.Prepare(2.0, &messageId));
    EXPECT_EQ(messageId, -1);
    EXPECT_EQ(model.GetTime(), 2.0);
    CheckRecorder checks;
    EXPECT_EQ(model.GetPhysicsEngine(0), nullptr);
    EXPECT_EQ(model.GetWorldGeometry(0), nullptr);
    EXPECT_EQ(checks.Count(), 2u);
}

TEST(Model, PrepareOrdersGeometriesByDescendingPriority)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    IWorldGeometry* first = AddSphere(model, 1, 0);
    IWorldGeometry* second = AddSphere(model, 2, 5);
    IWorldGeometry* third = AddSphere(model, 3, 5);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    EXPECT_EQ(model.GetWorldGeometry(0), second);
    EXPECT_EQ(model.GetWorldGeometry(1), third);
    EXPECT_EQ(model.GetWorldGeometry(2), first);
}

TEST(Model, GeometriesAddedWhilePreparedWaitForTheEngines)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    AddSphere(model, 1);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    IWorldGeometry* added = AddSphere(model, 2);
    EXPECT_EQ(model.GetWorldGeometryCount(), 1u);
    EXPECT_EQ(model.FindWorldGeometry(added->GetId(), true), added);
    EXPECT_EQ(model.FindWorldGeometry(added->GetId(), false), nullptr);
    const GeometryAddResult result = model.PrepareAddedGeometries();
    EXPECT_TRUE(result.success);
    EXPECT_EQ(model.GetWorldGeometryCount(), 2u);
    EXPECT_EQ(model.FindWorldGeometry(added->GetId(), false), added);
}

TEST(Model, ResetRestoresShapesAndKeepsLaterGeometriesOwned)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    IWorldGeometry* first = AddSphere(model, 1);
    IWorldGeometry* second = AddSphere(model, 2);
    IWorldGeometry* simulated = AddSphere(model, 3);
    simulated->SetIsSimulated(true);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    IWorldGeometry* third = AddSphere(model, 4);
    model.PrepareAddedGeometries();
    SphereOf(first).SetRadius(10);
    SphereOf(second).SetRadius(20);
    SphereOf(simulated).SetRadius(30);

    model.Reset();
    EXPECT_EQ(model.GetWorldGeometryCount(), 3u);
    EXPECT_EQ(SphereOf(model.FindWorldGeometry(first->GetId(), false)).GetRadius(), 1.0f);
    EXPECT_EQ(SphereOf(model.FindWorldGeometry(second->GetId(), false)).GetRadius(), 2.0f);
    EXPECT_EQ(SphereOf(simulated).GetRadius(), 30.0f);
    // The geometry added since Prepare left the simulation but its pointer is still good.
    EXPECT_EQ(model.GetInactiveGeometryCount(), 1u);
    EXPECT_FALSE(third->GetIsActive());
    EXPECT_EQ(SphereOf(third).GetRadius(), 4.0f);
}

TEST(Model, RemovingARecordedGeometryKeepsItInactive)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    IWorldGeometry* recorded = model.AddWorldGeometry(-1);
    recorded->SetGeometryType(GeometryType_PolylineMesh);
    recorded->SetIsSimulated(true);
    recorded->RecordFrame(0.0);
    IWorldGeometry* plain = AddSphere(model, 1);
    EXPECT_TRUE(model.RemoveWorldGeometry(recorded));
    EXPECT_FALSE(recorded->GetIsActive());
    EXPECT_EQ(model.GetWorldGeometryCount(), 2u);
    EXPECT_TRUE(model.RemoveWorldGeometry(plain));
    EXPECT_EQ(model.GetWorldGeometryCount(), 1u);
    EXPECT_FALSE(model.RemoveWorldGeometry(plain));
}

TEST(Model, GeometriesMoveBetweenTheLists)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    IWorldGeometry* geometry = AddSphere(model, 1);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    EXPECT_TRUE(model.SetWorldGeometryActive(geometry, false));
    EXPECT_FALSE(model.SetWorldGeometryActive(geometry, false));
    EXPECT_EQ(model.GetInactiveGeometryCount(), 1u);
    EXPECT_TRUE(model.SetWorldGeometryActive(geometry, true));
    EXPECT_EQ(model.GetAddedGeometryCount(), 1u);
    EXPECT_EQ(model.GetWorldGeometryCount(), 0u);
    model.PrepareAddedGeometries();
    EXPECT_TRUE(model.RequeueWorldGeometry(geometry));
    EXPECT_EQ(model.GetAddedGeometryCount(), 1u);

    model.SetWorldGeometryActive(geometry, false);
    model.Cleanup(false);
    EXPECT_EQ(model.GetInactiveGeometryCount(), 1u);
    EXPECT_FALSE(model.IsPrepared());
    model.Cleanup(true);
    EXPECT_EQ(model.GetInactiveGeometryCount(), 0u);
}

TEST(Model, ContactPairsListEveryPairOnce)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    IWorldGeometry* a = AddSphere(model, 1);
    model.BuildContactPairs();
    EXPECT_TRUE(model.GetContactPairs().empty());
    IWorldGeometry* b = AddSphere(model, 1);
    IWorldGeometry* c = AddSphere(model, 1);
    model.BuildContactPairs();
    const auto& pairs = model.GetContactPairs();
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(std::make_pair(pairs[0].first, pairs[0].second), std::make_pair(a, b));
    EXPECT_EQ(std::make_pair(pairs[1].first, pairs[1].second), std::make_pair(a, c));
    EXPECT_EQ(std::make_pair(pairs[2].first, pairs[2].second), std::make_pair(b, c));
    EXPECT_FALSE(pairs[0].isInContact);
    model.GetContactPairs()[0].isInContact = true;
    model.BuildContactPairs();
    EXPECT_TRUE(model.GetContactPairs()[0].isInContact);
    AddSphere(model, 1);
    EXPECT_TRUE(model.GetContactPairs().empty());
}

TEST(Model, TimeMappingsMapTheModelTime)
{
    TimeMapping sampled;
    sampled.samples = {0, 1, 2};
    TimeMapping reversed;
    reversed.reversed = true;
    reversed.frameCount = 10;
    reversed.step = 0.1;
    struct Row
    {
        const TimeMapping& mapping;
        double time;
        double expected;
    };
    for (const Row& row : {Row{sampled, 1.5, 1.5}, Row{sampled, -1, 0}, Row{sampled, 7, 2}, Row{sampled, 2, 2},
                           Row{reversed, 0.25, 0.75}, Row{TimeMapping(), 0.25, 0.25}})
    {
        EXPECT_NEAR(row.mapping.Evaluate(row.time), row.expected, 1e-12) << row.time;
    }
}

TEST(Model, ParticlesOfSeveralGeometriesAreMeshedTogether)
{
    Model model(TestSupport::GetLibraryWithoutAdapter());
    PolygonMesh result;
    CheckRecorder checks;
    model.GetPolygonMeshFromParticles(0.0, {}, {}, 0.25f, 3, result);
    EXPECT_EQ(checks.LastCondition(), "!worldGeometries.empty()");
    IWorldGeometry* spheres = AddSphere(model, 1);
    model.GetPolygonMeshFromParticles(0.0, {spheres}, {nullptr}, 0.25f, 3, result);
    EXPECT_EQ(checks.LastCondition(), "firstWorldGeometry != nullptr");

    IWorldGeometry* near = model.AddWorldGeometry(-1);
    IWorldGeometry* far = model.AddWorldGeometry(-1);
    for (IWorldGeometry* geometry : {near, far})
    {
        geometry->SetGeometryType(GeometryType_Particles);
        static_cast<Particles*>(geometry->GetGeometry())->AddParticles(1, nullptr);
    }
    Transform moved = Transform::Identity();
    moved(0, 3) = 10.0f;
    far->SetObjectToWorldTransform(moved);
    // One time mapping: only the first geometry takes part.
    model.GetPolygonMeshFromParticles(0.0, {near, far}, {nullptr}, 0.25f, 1, result);
    ASSERT_GT(result.GetVertexCount(), 0u);
    EXPECT_LT(result.GetBoundingBox().max().x(), 2.0f);
    model.GetPolygonMeshFromParticles(0.0, {near, far}, {nullptr, nullptr}, 0.25f, 1, result);
    EXPECT_GT(result.GetBoundingBox().max().x(), 10.0f);
}

/// An adapter whose engines cannot be made.
class FailingDescriptor : public IPhysicsEngineAdapterDescriptor
{
public:
    const char* GetName() const override { return "Failing"; }
    IPhysicsEngineAdapter* CreatePhysicsEngine(IModel*, const Core::OperatorDefinition*) override { return nullptr; }
    void RegisterStrings(IStringRegistry*) override {}
};

TEST(Model, AnAdapterThatMakesNoEngineLeavesNone)
{
    static FailingDescriptor failing;
    static const bool added = []
    {
        TestSupport::GetLibraryWithoutAdapter().AddPhysicsEngineAdapterDescriptor(&failing);
        return true;
    }();
    ASSERT_TRUE(added);
    Model model(TestSupport::GetLibraryWithoutAdapter());
    EXPECT_FALSE(model.EnablePhysics("Failing", true));
    EXPECT_EQ(model.GetPhysicsEngineCount(), 0u);
}

TEST(Model, AnEngineStateWithoutAnEngineIsAFailedRestore)
{
    Library& library = TestSupport::GetLibraryWithoutAdapter();
    Model model(library);
    int state = 0;
    AddSphere(model, 1)->SetEngineState(&state);
    std::int32_t messageId = -1;
    EXPECT_TRUE(model.Prepare(0.0, &messageId));
    EXPECT_TRUE(model.HadRestoreFailure());
    EXPECT_STREQ(library.GetString(messageId), L"Error restoring initial state for one of the geometries");
}

using TestSupport::ModelWithEngine;

TEST_F(ModelWithEngine, OneEngineReceivesTheModelsCalls)
{
    EXPECT_FALSE(model.EnablePhysics("FlexAdapter", true));
    EXPECT_FALSE(model.EnablePhysics("flexadapter", true));
    EXPECT_EQ(model.GetPhysicsEngineCount(), 1u);
    ASSERT_NE(model.GetActivePhysicsParameters(), nullptr);
    EXPECT_EQ(model.GetActivePhysicsParameters()->GetParameterIndex("gravityZ"), 8);

    ASSERT_TRUE(model.Prepare(1.0, nullptr));
    model.Step(1.0, 1.5, true);
    model.NotifyPhysicsEngines();
    model.Reset();
    model.Cleanup(false);
    EXPECT_EQ(model.GetTime(), 1.5);
    EXPECT_EQ(CallLog(), "Prepare null\nPrepareFinal\nStep 0.5 1\nNotify\nReset\nCleanup\n");
}

TEST_F(ModelWithEngine, ParticlesFallAndRestOnABox)
{
    SetParameter("gravityY", -9.8f);
    SetParameter("gravityZ", 0.0f);
    IWorldGeometry* box = model.AddWorldGeometry(-1);
    box->SetGeometryType(GeometryType_Box3);
    dynamic_cast<Box3Geometry&>(*box->GetGeometry()).SetBox(Box<3, float>(Vector3(-2, -1, -2), Vector3(2, 0, 2)));
    box->SetIsStatic(true);
    IWorldGeometry* cloud = model.AddWorldGeometry(-1);
    cloud->SetGeometryType(GeometryType_Particles);
    cloud->SetIsSimulated(true);
    const float radius = 0.1f;
    cloud->GetMaterial()->SetFloatMap(267, MapStructureType_SingleValue, nullptr, &radius);
    const Vector3 start[2] = {{0, 1, 0}, {1, 2, 0}};
    auto& particles = dynamic_cast<Particles&>(*cloud->GetGeometry());
    particles.AddParticles(2, start);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));

    model.Step(0.0, 0.1, true);
    EXPECT_LT(particles.GetVertex(0).y(), 1.0f);
    for (int frame = 2; frame <= 60; ++frame)
    {
        model.Step((frame - 1) / 30.0, frame / 30.0, true);
    }
    for (unsigned k = 0; k < 2; ++k)
    {
        EXPECT_NEAR(particles.GetVertex(k).y(), radius, 1e-4f) << k;
        EXPECT_NEAR(particles.GetVelocity(k).y(), 0.0f, 1e-4f) << k;
    }
    // The engine publishes the positions as the material's per-particle map.
    EXPECT_NE(cloud->GetMaterial()->GetMap(299), nullptr);

    // Reset puts the particles back where they were prepared.
    model.Reset();
    EXPECT_EQ(particles.GetVertex(1), Vector3(1, 2, 0));
}

TEST_F(ModelWithEngine, EngineStatesAreRestoredOnPrepare)
{
    IWorldGeometry* cloud = model.AddWorldGeometry(-1);
    cloud->SetGeometryType(GeometryType_Particles);
    cloud->SetIsSimulated(true);
    auto& particles = dynamic_cast<Particles&>(*cloud->GetGeometry());
    const Vector3 start(0, 5, 0);
    particles.AddParticles(1, &start);
    ASSERT_TRUE(model.Prepare(0.0, nullptr));
    void* state = nullptr;
    ASSERT_TRUE(engine->SaveGeometryState(cloud, &state));
    model.Step(0.0, 1.0, true);
    EXPECT_NE(particles.GetVertex(0), start);

    cloud->SetEngineState(state);
    std::int32_t messageId = -1;
    ASSERT_TRUE(model.Prepare(0.0, &messageId));
    EXPECT_FALSE(model.HadRestoreFailure());
    EXPECT_EQ(particles.GetVertex(0), start);

    int unknown = 0;
    cloud->SetEngineState(&unknown);
    ASSERT_TRUE(model.Prepare(0.0, &messageId));
    EXPECT_TRUE(model.HadRestoreFailure());
}

} // namespace ModelTests
