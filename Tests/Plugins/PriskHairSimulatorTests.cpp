// The hair simulator over the simulation library, with the library and the stand-in engine from the bin folder:
// the probe without a hair, the geometries and maps of a start, held roots and falling tips, roots and fields in
// the host's space, changed settings reaching the engine, recording, playback and saved state, and meshes.
#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IModel.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"
#include "Tests/Plugins/PluginHairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/RunInNewProcess.h"

#include "Core/IParameterContainer.h"
#include "Geometry/Native/IMap.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace PriskHairSimulatorTests
{

using namespace Zantiv;
using namespace Zantiv::Plugins::Hirsuvel;
using PluginHairTestSupport::TestHair;
using Zantiv::Hirsuvel::AnimatedPolygonMesh;
using Zantiv::Hirsuvel::MeshAnimationType;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Prisk::IWorldGeometry;

namespace
{

const std::wstring BinFolder = ToWideString(HV_PRISK_BIN_DIR);
constexpr int PointCount = 11;
constexpr double Frame = 1.0 / 24.0;

/// A rotation of a quarter turn about X: the host's Y-up space in the library's Z-up one.
Geometry::Transform HostToLibrary()
{
    Geometry::Transform transform = Geometry::Transform::Identity();
    transform(1, 1) = 0.0f;
    transform(2, 1) = 1.0f;
    transform(1, 2) = -1.0f;
    transform(2, 2) = 0.0f;
    return transform;
}

/// Horizontal strands along +X of 11 points 1 apart, strand s at z = s, in object space.
void FillStrands(TestHair& hair, const std::vector<int>& pointCounts)
{
    std::vector<std::vector<Vector3>> strands;
    for (std::size_t s = 0; s < pointCounts.size(); ++s)
    {
        std::vector<Vector3> points;
        for (int l = 0; l < pointCounts[s]; ++l)
        {
            points.emplace_back(float(l), 5.0f, float(s));
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
}

std::vector<Vector3> Points(const TestHair& hair, int strand)
{
    return HairTestSupport::ReadStrand(hair, strand, Zantiv::Hirsuvel::CoordinateSpace_Object);
}

float SingleFloat(IWorldGeometry& geometry, std::int32_t map)
{
    Geometry::IMap* found = geometry.GetMaterial()->GetMap(map);
    return found != nullptr && found->GetDataType() == Geometry::MapDataType_Float
               ? static_cast<Geometry::ISingleValue<float>*>(found)->GetValue()[0]
               : std::nanf("");
}

std::int32_t SingleInt(IWorldGeometry& geometry, std::int32_t map)
{
    Geometry::IMap* found = geometry.GetMaterial()->GetMap(map);
    return found != nullptr && found->GetDataType() == Geometry::MapDataType_Integer
               ? static_cast<Geometry::ISingleValue<std::int32_t>*>(found)->GetValue()[0]
               : -12345;
}

std::shared_ptr<AnimatedPolygonMesh> Square(float height, MeshAnimationType type)
{
    auto mesh = std::make_shared<AnimatedPolygonMesh>();
    const Geometry::Vector3 corners[4] = {{-20, height, -20}, {20, height, -20}, {20, height, 20}, {-20, height, 20}};
    const int counts[1] = {4};
    const int indices[4] = {0, 3, 2, 1};
    mesh->mesh.Set(corners, 4, counts, 1, indices, nullptr, 0, nullptr);
    mesh->animationType = type;
    return mesh;
}

/// A field of one force everywhere, counting its queries and keeping the last velocities, step and time.
class ConstantField final : public Zantiv::Hirsuvel::IForceField
{
public:
    explicit ConstantField(const Vector3& force)
        : force_(force)
    {
    }
    Vector3 GetForce(double, const Vector3&, const Vector3&) const override { return force_; }
    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, const std::vector<float>&, double step,
                             double time) const override
    {
        GetForcesCumulative(forces, positions, velocities, step, time);
    }
    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, double step, double time) const override
    {
        if (forces.size() != positions.size())
        {
            forces.assign(positions.size(), Vector3(0, 0, 0));
        }
        for (Vector3& force : forces)
        {
            force += force_;
        }
        ++queries;
        lastVelocities = velocities;
        lastStep = step;
        lastTime = time;
    }

    mutable int queries = 0;
    mutable std::vector<Vector3> lastVelocities;
    mutable double lastStep = 0.0;
    mutable double lastTime = 0.0;

private:
    Vector3 force_;
};

} // namespace

class PriskHairSimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(simulator.GetModel(), nullptr) << "the library and its engine are in " << HV_PRISK_BIN_DIR;
        simulator.coordinateSystemTransform = HostToLibrary();
        simulator.SetBaseMesh(std::make_shared<AnimatedPolygonMesh>());
        // The dynamics node's defaults: 10 sub-steps of 5 iterations, gravity along the host's -Y.
        simulator.SetIntParameter(4, 10);
        simulator.SetIntParameter(5, 5);
        simulator.SetFloatParameter(8, -998.0f);
        FillStrands(hair, {PointCount, PointCount});
    }

    float EngineFloat(int index) const
    {
        float value = 0.0f;
        simulator.GetModel()->GetActivePhysicsParameters()->GetFloat(index, value);
        return value;
    }

    Geometry::PolylineMesh& HairPolyline() const
    {
        return dynamic_cast<Geometry::PolylineMesh&>(*simulator.GetHairGeometry()->GetGeometry());
    }

    void StartWithHair(double time = 0.0)
    {
        simulator.SetHair(&hair);
        simulator.Start(time);
        ASSERT_TRUE(simulator.IsStarted());
        ASSERT_FALSE(simulator.HasFailed());
    }

    /// Frames first to last (inclusive), each from its time to the next frame's.
    void StepFrames(int first, int last)
    {
        for (int frame = first; frame <= last; ++frame)
        {
            simulator.Step(frame * Frame, (frame + 1) * Frame);
        }
    }

    PriskHairSimulator simulator{BinFolder};
    TestHair hair;
};

TEST_F(PriskHairSimulatorTest, StartWithoutAHairOnlyHandsOverTheParametersAndPrepares)
{
    simulator.SetFloatParameter(34, 0.25f);
    simulator.Start(0.0);
    EXPECT_FALSE(simulator.IsStarted()) << "no hair geometry was made";
    EXPECT_FALSE(simulator.HasFailed());
    EXPECT_EQ(simulator.GetHairGeometry(), nullptr);
    EXPECT_EQ(simulator.GetModel()->GetWorldGeometryCount(), 0u);
    EXPECT_EQ(EngineFloat(8), -998.0f);
    EXPECT_EQ(EngineFloat(34), 0.25f);
    simulator.Step(0.0, Frame);
    EXPECT_EQ(Points(hair, 0)[10], Vector3(10, 5, 0)) << "a probe steps nothing";
}

TEST_F(PriskHairSimulatorTest, StartMakesTheHairAndMeshGeometriesWithTheirMaps)
{
    simulator.settings.collideWithSurface = true;
    simulator.settings.stiffness = 0.75f;
    simulator.settings.spacingOffset = 0.5f;
    simulator.settings.density = 2.0f;
    simulator.settings.randomSeed = 9;
    simulator.settings.groupStiffness = 0.3f;
    simulator.settings.groupHolderGridPosition = 0.6f;
    simulator.settings.surfaceResolution = 32;
    simulator.SetBaseMesh(Square(0.0f, MeshAnimationType::Static));
    simulator.CollisionMeshes() = {Square(-2.0f, MeshAnimationType::Static), nullptr,
                                   Square(-4.0f, MeshAnimationType::Deformed)};
    StartWithHair();

    IWorldGeometry& strands = *simulator.GetHairGeometry();
    EXPECT_EQ(HairPolyline().GetStripCount(), 2u);
    EXPECT_EQ(HairPolyline().GetVertexCount(), 2u * PointCount);
    const struct
    {
        std::int32_t map;
        float value;
    } floats[] = {{332, 0.15f}, {8, 2.0f}, {257, 0.75f}, {311, 0.5f}, {306, 0.0f}, {336, 0.3f}, {335, 0.6f}};
    for (const auto& entry : floats)
    {
        EXPECT_EQ(SingleFloat(strands, entry.map), entry.value) << entry.map;
    }
    EXPECT_EQ(SingleInt(strands, 305), 1);
    EXPECT_EQ(SingleInt(strands, 313), 9);
    EXPECT_EQ(strands.GetMaterial()->GetMap(334), nullptr) << "this hair has no guides face";

    ASSERT_NE(simulator.GetBaseMeshGeometry(), nullptr);
    EXPECT_EQ(SingleInt(*simulator.GetBaseMeshGeometry(), 256), 5);
    const std::vector<IWorldGeometry*>& colliders = simulator.GetCollisionGeometries();
    ASSERT_EQ(colliders.size(), 3u);
    EXPECT_EQ(SingleInt(*colliders[0], 256), 5);
    EXPECT_EQ(colliders[1], nullptr) << "a missing mesh keeps its place";
    EXPECT_EQ(SingleInt(*colliders[2], 256), 7);
    EXPECT_EQ(SingleInt(*colliders[2], 280), 1);
    EXPECT_EQ(SingleInt(*colliders[2], 275), 32);
    EXPECT_EQ(simulator.GetModel()->GetWorldGeometryCount(), 4u);

    simulator.Cleanup();
    EXPECT_FALSE(simulator.IsStarted());
    EXPECT_EQ(simulator.GetHairGeometry(), nullptr);
    EXPECT_TRUE(simulator.GetCollisionGeometries().empty());
    EXPECT_EQ(simulator.GetModel()->GetWorldGeometryCount(), 0u);
    EXPECT_EQ(simulator.settings.density, 2.0f) << "settings stay";
}

TEST_F(PriskHairSimulatorTest, HeldRootsKeepTheInputAndTipsFallAlongTheHostsGravity)
{
    StartWithHair();
    StepFrames(1, 12);
    for (int strand = 0; strand < 2; ++strand)
    {
        const std::vector<Vector3> points = Points(hair, strand);
        // 0 / 10 and 1 / 10 lie below the holder position 0.15: those points keep their input.
        EXPECT_EQ(points[0], Vector3(0, 5, float(strand)));
        EXPECT_EQ(points[1], Vector3(1, 5, float(strand)));
        for (int l = 2; l < PointCount; ++l)
        {
            EXPECT_NE(points[std::size_t(l)], Vector3(float(l), 5, float(strand))) << l;
        }
        EXPECT_LT(points[10].y(), 0.0f) << "the tip fell along -Y";
        EXPECT_NEAR(points[10].z(), float(strand), 1e-3f) << "and only there";
    }
}

TEST_F(PriskHairSimulatorTest, RootsFollowTheInputAndChangedStrandsKeepTheirs)
{
    StartWithHair();
    StepFrames(1, 2);
    // The input moves up, and strand 1 gains a point: the held points follow the input, the changed strand is
    // left as it comes in.
    FillStrands(hair, {PointCount, PointCount + 1});
    std::vector<Vector3> lifted = Points(hair, 0);
    for (Vector3& point : lifted)
    {
        point[1] += 3.0f;
    }
    hair.SetStrandPoints(0, 0, PointCount, lifted.data(), Zantiv::Hirsuvel::CoordinateSpace_Object);
    const std::vector<Vector3> changedInput = Points(hair, 1);
    simulator.SetHair(&hair);
    StepFrames(3, 3);
    const std::vector<Vector3> moved = Points(hair, 0);
    EXPECT_EQ(moved[0], lifted[0]);
    EXPECT_EQ(moved[1], lifted[1]);
    EXPECT_NE(moved[2], moved[1]) << "simulated points, not copies of the last root point";
    EXPECT_EQ(Points(hair, 1), changedInput) << "nothing is written into a strand whose point count changed";
}

TEST_F(PriskHairSimulatorTest, ForceFieldsAddInTheHostsSpaceFromTheVelocitiesBeforeTheStep)
{
    simulator.SetFloatParameter(8, 0.0f);
    const auto push = std::make_shared<ConstantField>(Vector3(0, 0, 10));
    const auto more = std::make_shared<ConstantField>(Vector3(0, 0, 14));
    simulator.ForceFields() = {push, more};
    StartWithHair();
    StepFrames(1, 1);
    EXPECT_EQ(push->queries, 0) << "no velocities before the first step";
    StepFrames(2, 4);
    EXPECT_EQ(push->queries, 3);
    EXPECT_EQ(more->lastVelocities, push->lastVelocities) << "both fields see the velocities before the additions";
    EXPECT_DOUBLE_EQ(push->lastStep, Frame);
    EXPECT_DOUBLE_EQ(push->lastTime, 4 * Frame);
    const std::vector<Vector3> points = Points(hair, 0);
    EXPECT_GT(points[10].z(), 0.1f) << "the tips move along the fields' +Z";
    EXPECT_NEAR(points[10].y(), 5.0f, 1e-3f) << "and not along another axis";
}

TEST_F(PriskHairSimulatorTest, ChangedParametersAndDensityReachTheEngineBeforeTheNextStep)
{
    StartWithHair();
    StepFrames(1, 1);
    simulator.SetFloatParameter(8, -100.0f);
    simulator.SetFloatParameter(25, 0.5f);
    simulator.settings.density = 4.0f;
    EXPECT_EQ(EngineFloat(8), -998.0f) << "held until the step";
    StepFrames(2, 2);
    EXPECT_EQ(EngineFloat(8), -100.0f);
    EXPECT_EQ(EngineFloat(25), 0.5f);
    EXPECT_EQ(SingleFloat(*simulator.GetHairGeometry(), 8), 4.0f);
}

TEST_F(PriskHairSimulatorTest, RecordedStepsPlayBackAndSurviveSavingAndLoading)
{
    StartWithHair();
    simulator.SetIsSimulated(true);
    EXPECT_TRUE(simulator.IsSimulating());
    std::vector<std::vector<Vector3>> simulated;
    for (int frame = 1; frame <= 5; ++frame)
    {
        StepFrames(frame, frame);
        simulated.push_back(Points(hair, 0));
    }
    simulator.SetIsSimulated(false);
    ASSERT_TRUE(simulator.HasRecordedData());

    FillStrands(hair, {PointCount, PointCount});
    simulator.Playback(3 * Frame);
    EXPECT_EQ(Points(hair, 0), simulated[2]);

    MemoryOutputStream bytes;
    {
        const auto chunks = CreateChunkOutputStream(bytes);
        ASSERT_TRUE(simulator.SaveState(*chunks));
    }
    const std::string saved = bytes.TakeData();
    PriskHairSimulator loaded(BinFolder);
    {
        MemoryInputStream input(saved);
        const auto chunks = CreateChunkInputStream(input, std::int32_t(saved.size()));
        ASSERT_TRUE(loaded.LoadState(*chunks));
    }
    EXPECT_TRUE(loaded.IsStarted());
    EXPECT_TRUE(loaded.HasRecordedData());
    FillStrands(hair, {PointCount, PointCount});
    loaded.SetHair(&hair);
    loaded.Playback(5 * Frame);
    EXPECT_EQ(Points(hair, 0), simulated[4]);

    // Recording again drops the recording; clearing it too.
    simulator.SetIsSimulated(true);
    EXPECT_FALSE(simulator.HasRecordedData());
    simulator.SetIsSimulated(false);
    loaded.ClearRecordedData();
    EXPECT_FALSE(loaded.HasRecordedData());
}

TEST_F(PriskHairSimulatorTest, StateThatIsNotASavedGeometryIsRefusedAndLeavesNothing)
{
    Testing::CheckRecorder checks;
    MemoryOutputStream bytes;
    {
        const auto chunks = CreateChunkOutputStream(bytes);
        EXPECT_FALSE(simulator.SaveState(*chunks)) << "no hair geometry to save";
        const auto chunk = chunks->BeginChunk(2);
        const std::int32_t unknownType = 99;
        chunk->Write(&unknownType, 4);
    }
    const std::string saved = bytes.TakeData();
    MemoryInputStream input(saved);
    const auto chunks = CreateChunkInputStream(input, std::int32_t(saved.size()));
    EXPECT_FALSE(simulator.LoadState(*chunks));
    EXPECT_FALSE(simulator.IsStarted());
    EXPECT_FALSE(simulator.HasRecordedData());
    EXPECT_EQ(simulator.GetModel()->GetWorldGeometryCount(), 0u);
}

TEST_F(PriskHairSimulatorTest, OnlyMovingMeshesAreCopiedIntoTheLibraryAgain)
{
    for (const MeshAnimationType type : {MeshAnimationType::Static, MeshAnimationType::Animated})
    {
        SCOPED_TRACE(int(type));
        const std::shared_ptr<AnimatedPolygonMesh> mesh = Square(-2.0f, type);
        IWorldGeometry* geometry = simulator.CreateMeshWorldGeometry(mesh);
        ASSERT_NE(geometry, nullptr);
        mesh->mesh = Square(7.0f, type)->mesh;
        mesh->transform(0, 3) = 3.0f;
        simulator.UpdateMeshWorldGeometry(mesh, geometry);
        const auto& copy = dynamic_cast<Geometry::PolygonMesh&>(*geometry->GetGeometry());
        const bool moving = type != MeshAnimationType::Static;
        EXPECT_EQ(copy.GetVertex(0).y(), moving ? 7.0f : -2.0f);
        EXPECT_EQ(geometry->GetObjectToWorldTransform(0.0)(0, 3), moving ? 3.0f : 0.0f);
    }
    EXPECT_EQ(simulator.CreateMeshWorldGeometry(nullptr), nullptr);
}

TEST(PriskHairSimulator, WithoutTheLibraryNothingStartsAndStateIsRefused)
{
    Testing::RunInNewProcess(
        []
        {
            HairTestSupport::ReportCapture quiet;
            PriskHairSimulator simulator(L"/no/such/folder");
            EXPECT_EQ(simulator.GetModel(), nullptr);
            TestHair hair;
            FillStrands(hair, {PointCount});
            simulator.SetHair(&hair);
            simulator.Start(0.0);
            simulator.Step(0.0, Frame);
            simulator.Playback(0.0);
            EXPECT_FALSE(simulator.IsStarted());
            EXPECT_FALSE(simulator.HasRecordedData());
            MemoryOutputStream bytes;
            const auto out = CreateChunkOutputStream(bytes);
            EXPECT_FALSE(simulator.SaveState(*out));
            MemoryInputStream input(std::string{});
            const auto in = CreateChunkInputStream(input, 0);
            EXPECT_FALSE(simulator.LoadState(*in));
            EXPECT_EQ(Points(hair, 0)[10], Vector3(10, 5, 0));
        });
}

} // namespace PriskHairSimulatorTests
