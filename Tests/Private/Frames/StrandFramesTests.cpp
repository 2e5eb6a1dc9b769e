#include "Private/Hair/Utilities.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace StrandFramesTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;

namespace
{
const wchar_t* const TooDeep = L"Strand transform dependency is too deep, cannot calculate all transforms";

// A hair of count strands of pointCount points along +Z in strand space, with transforms and surface positions
// (all at triangle 0, barycentric (1/3, 1/3, 1/3) until set).
void MakeSurfaceHair(CommonHairSA& hair, int count, int pointCount)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < count; ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < pointCount; ++p)
        {
            points.push_back(Vector3(0.0f, 0.0f, float(p)));
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(count);
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(count),
                                               MeshSurfacePosition{0, Vector3(1.0f / 3, 1.0f / 3, 1.0f / 3)});
    hair.SetSurfaceDependencies(0, count, positions.data());
}

void SetPosition(TestHair& hair, int strand, int face, const Vector3& barycentric)
{
    const MeshSurfacePosition position{face, barycentric};
    hair.SetSurfaceDependencies(strand, 1, &position);
}

// Holds a strand-transform update part way through, at the rotation angle read of one strand, until a reader on
// another thread has begun its read and a while longer: a reader that does not wait for the update reads while
// it runs.
class UpdateGate
{
public:
    explicit UpdateGate(int strand)
        : strand_(strand)
    {
    }
    void HoldIfAt(int strand)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (strand != strand_ || held_)
        {
            return;
        }
        held_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return reading_; });
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return held_; });
    }
    void ReaderStarts()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reading_ = true;
        changed_.notify_all();
    }

private:
    const int strand_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool reading_ = false;
};

// A hair whose updates stop at the gate, when one is set.
class GatedHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new GatedHair(); }
    bool GetPerStrandRotationAngles(int first, int count, float* out) const override
    {
        if (gate != nullptr && count == 1)
        {
            gate->HoldIfAt(first);
        }
        return CommonHairSA::GetPerStrandRotationAngles(first, count, out);
    }
    UpdateGate* gate = nullptr;
};

// The transform of a strand hanging at the tip of its base.
StrandTransform TipOf(const TestHair& hair, int base)
{
    int first = 0;
    int count = 0;
    hair.GetStrandFirstVertexIndices(base, 1, &first);
    hair.GetStrandPointCounts(base, 1, &count);
    return hair.GetStrandToObjectTransform(base) * hair.GetVertexToObjectTransform(first + count - 1);
}
} // namespace

TEST(StrandFrames, SurfaceStrandsSitOnTheMesh)
{
    ReportCapture capture;
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    TestHair hair;
    MakeSurfaceHair(hair, 2, 3);
    SetPosition(hair, 1, 1, Vector3(0.2f, 0.3f, 0.5f));
    hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);

    int corners[3];
    mesh.GetTriangleVertexIndices(1, 1, corners);
    Vector3 expected(0.0f, 0.0f, 0.0f);
    const float weights[3] = {0.2f, 0.3f, 0.5f};
    for (int k = 0; k < 3; ++k)
    {
        Vector3 vertex;
        mesh.GetVertices(corners[k], 1, &vertex);
        expected += weights[k] * vertex;
    }
    const StrandTransform transform = hair.GetStrandToObjectTransform(1);
    ExpectNear(transform.column(3), expected);
    ExpectNear(transform.column(2), Vector3(0, 1, 0));
    ExpectNear(transform.column(0), Vector3(0, 0, 1));
    ExpectNear(transform.column(1), Vector3(1, 0, 0));
    EXPECT_EQ(capture.log.messages.size(), 0u);

    // The frame of an explicit triangle point, from the mesh's vertex normals, matches the surface frame.
    ExpectNear(hair.GetTriangleFrame(mesh, 1, Vector3(0.2f, 0.3f, 0.5f)), transform);
    EXPECT_EQ(hair.GetTriangleFrame(mesh, 2, Vector3(1, 0, 0)), StrandTransform::Identity());

    // With topology orientation the side axis follows the triangle's first edge.
    hair.SetUsesTopologyOrientation(true);
    hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 1, 1, true, false);
    Vector3 v0;
    Vector3 v1;
    mesh.GetVertices(corners[0], 1, &v0);
    mesh.GetVertices(corners[1], 1, &v1);
    const Vector3 edge = (v1 - v0).Normalized();
    ExpectNear(hair.GetStrandToObjectTransform(1).column(0), edge.cross(Vector3(0, 1, 0)).Normalized());
}

TEST(StrandFrames, FacesBeyondTheMeshGiveTheIdentityTurnedByTheAngle)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    TestHair hair;
    MakeSurfaceHair(hair, 2, 2);
    SetPosition(hair, 1, 57, Vector3(0.2f, 0.3f, 0.5f));
    hair.SetUsingPerStrandRotationAngles(true);
    const float angles[2] = {0.0f, 1.5707963f};
    hair.SetPerStrandRotationAngles(0, 2, angles);
    hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
    const StrandTransform turned = hair.GetStrandToObjectTransform(1);
    ExpectNear(turned.column(1), Vector3(1, 0, 0));
    ExpectNear(turned.column(0), Vector3(0, -1, 0));
    ExpectNear(turned.column(2), Vector3(0, 0, 1));
    ExpectNear(turned.column(3), Vector3(0, 0, 0));
}

TEST(StrandFrames, HangingStrandsFollowTheirBase)
{
    ReportCapture capture;
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    TestHair hair;
    MakeSurfaceHair(hair, 3, 5);
    // Strand 0 hangs at the tip of strand 2 (a higher index: it waits for a second pass), strand 1 half way.
    SetPosition(hair, 0, 2, Vector3(1.0f, 0.0f, -1.0f));
    SetPosition(hair, 1, 2, Vector3(0.5f, 0.0f, -1.0f));
    hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
    EXPECT_EQ(capture.log.messages.size(), 0u);
    ExpectNear(hair.GetStrandToObjectTransform(0), TipOf(hair, 2));
    const StrandTransform base = hair.GetStrandToObjectTransform(2);
    ExpectNear(hair.GetStrandToObjectTransform(1).column(3), base.transformPoint(Vector3(0, 0, 2)));
    ExpectNear(hair.GetStrandToObjectTransform(0).column(3), base.transformPoint(Vector3(0, 0, 4)));

    // After an invalidation a read recomputes only the hanging strands (no mesh at hand).
    StrandTransform moved = base;
    moved.setColumn(3, base.column(3) + Vector3(0, 0, 3));
    hair.SetStrandToObjectTransforms(2, 1, &moved);
    hair.InvalidateCaches();
    StrandTransform read;
    ASSERT_TRUE(hair.GetStrandToObjectTransforms(0, 1, &read));
    ExpectNear(read.column(3), moved.transformPoint(Vector3(0, 0, 4)));
    ExpectNear(hair.GetStrandToObjectTransform(2), moved);
}

TEST(StrandFrames, AStrandMadeToHangAfterAnUpdateFollowsItsBase)
{
    // The strands all stood on the mesh at the last update; then strand 0 is made to hang at the tip of strand 2,
    // by a write of its position or by a copy of a hair where it hangs. The next update must see it hang.
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    const Vector3 atTip(1.0f, 0.0f, -1.0f);
    const struct
    {
        const char* name;
        void (*makeHang)(TestHair& hair, const Vector3& atTip);
    } cases[] = {
        {"written", [](TestHair& hair, const Vector3& at) { SetPosition(hair, 0, 2, at); }},
        {"copied",
         [](TestHair& hair, const Vector3& at)
         {
             TestHair source;
             MakeSurfaceHair(source, 3, 5);
             SetPosition(source, 0, 2, at);
             hair.CopyFrom(source, true, true, true, true, true);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReportCapture capture;
        TestHair hair;
        MakeSurfaceHair(hair, 3, 5);
        hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
        hair.InvalidateCaches();
        const StrandTransform standing = hair.GetStrandToObjectTransform(0);
        c.makeHang(hair, atTip);
        hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
        EXPECT_EQ(capture.log.messages.size(), 0u);
        const StrandTransform hanging = hair.GetStrandToObjectTransform(0);
        ExpectNear(hanging, TipOf(hair, 2));
        EXPECT_NE(hanging.column(3), standing.column(3));
    }
}

TEST(StrandFrames, ChainsDeeperThanTheLimitAndCyclesAreReportedAndSkipped)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    for (int chainLength : {10, 11})
    {
        ReportCapture capture;
        TestHair hair;
        MakeSurfaceHair(hair, chainLength, 2);
        for (int s = 0; s + 1 < chainLength; ++s)
        {
            SetPosition(hair, s, s + 1, Vector3(1.0f, 0.0f, -1.0f));
        }
        hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
        EXPECT_EQ(capture.log.Count(TooDeep), chainLength == 11 ? 1 : 0);
        ExpectNear(hair.GetStrandToObjectTransform(1), TipOf(hair, 2));
        if (chainLength == 10)
        {
            ExpectNear(hair.GetStrandToObjectTransform(0), TipOf(hair, 1));
        }
        else
        {
            EXPECT_EQ(hair.GetStrandToObjectTransform(0), StrandTransform::Identity()); // left as it was
        }
    }

    ReportCapture capture;
    TestHair cycle;
    MakeSurfaceHair(cycle, 3, 2);
    SetPosition(cycle, 0, 1, Vector3(0.5f, 0.0f, -1.0f));
    SetPosition(cycle, 1, 0, Vector3(0.5f, 0.0f, -1.0f));
    SetPosition(cycle, 2, 99, Vector3(0.5f, 0.0f, -1.0f)); // a base that does not exist
    cycle.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
    EXPECT_EQ(capture.log.Count(TooDeep), 1);
    EXPECT_GE(capture.Failures(), 1u);
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ(cycle.GetStrandToObjectTransform(s), StrandTransform::Identity());
    }
    // One strand alone, hanging on a strand that does not exist: reported, nothing read out of range.
    const std::uint32_t failures = capture.Failures();
    cycle.UpdateStrandTransformationsFromDistributionMesh(&mesh, 2, 1, true, false);
    EXPECT_GT(capture.Failures(), failures);
    // A strand hanging beyond the tip of its base is held at the tip.
    TestHair beyond;
    MakeSurfaceHair(beyond, 2, 4);
    SetPosition(beyond, 0, 1, Vector3(7.0f, 0.0f, -1.0f));
    beyond.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
    ExpectNear(beyond.GetStrandToObjectTransform(0), TipOf(beyond, 1));
}

TEST(StrandFrames, UpdateIfNeededRunsOncePerInvalidation)
{
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    TestHair hair;
    MakeSurfaceHair(hair, 2, 3);
    SetPosition(hair, 0, 1, Vector3(1.0f, 0.0f, -1.0f));
    hair.UpdateStrandTransformationsIfNeeded(&mesh, false);
    const StrandTransform surface = hair.GetStrandToObjectTransform(1);
    EXPECT_NE(surface, StrandTransform::Identity());

    // Moving the mesh and updating again without invalidation changes nothing.
    std::vector<Vector3> vertices(std::size_t(mesh.GetVertexCount()));
    mesh.GetVertices(0, mesh.GetVertexCount(), vertices.data());
    for (Vector3& vertex : vertices)
    {
        vertex += Vector3(0, 10, 0);
    }
    mesh.SetVertices(0, mesh.GetVertexCount(), vertices.data());
    hair.UpdateStrandTransformationsIfNeeded(&mesh, false);
    EXPECT_EQ(hair.GetStrandToObjectTransform(1), surface);
    // After an invalidation the surface strands keep their transforms (they were derived from the mesh once).
    hair.InvalidateCaches();
    hair.UpdateStrandTransformationsIfNeeded(&mesh, false);
    EXPECT_EQ(hair.GetStrandToObjectTransform(1), surface);
    ExpectNear(hair.GetStrandToObjectTransform(0), TipOf(hair, 1));
}

TEST(StrandFrames, AnUpdateIntoStrandSpaceIsNotWaitedForByItsOwnWorkers)
{
    // Enough strands for the space conversion to run on worker threads, which read the transforms being updated.
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    TestHair hair;
    MakeSurfaceHair(hair, 20000, 3);
    hair.UpdateStrandTransformationsIfNeeded(&mesh, false);
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    const std::vector<Vector3> before = HairTestSupport::ReadStrand(hair, 19999, CoordinateSpace_Strand);
    hair.InvalidateCaches();
    hair.UpdateStrandTransformationsIfNeeded(&mesh, true);
    EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
    const std::vector<Vector3> after = HairTestSupport::ReadStrand(hair, 19999, CoordinateSpace_Strand);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t p = 0; p < after.size(); ++p)
    {
        ExpectNear(after[p], before[p], 1e-4f);
    }
}

TEST(StrandFrames, ReadersOnOtherThreadsWaitForARunningUpdate)
{
    // An update is held part way through; a reader on another thread, started then, must see every transform as
    // the update leaves it, never half updated. The update's own workers read the transforms it is bringing up to
    // date (converting into strand space) and must not wait for it. Bases 0 .. 999 stand on the mesh, the other
    // strands hang half way along them.
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakeSphereMesh(1.0f, 8, 16);
    const int triangles = mesh.GetTriangleCount();
    const int count = 3000;
    const int bases = 1000;
    const int gateStrand = 2000;
    enum class Update
    {
        LazyReadOfMovedBases,
        FirstFromMeshIntoStrandSpace,
    };
    const auto make = [&](GatedHair& hair, Update update)
    {
        MakeSurfaceHair(hair, count, 3);
        hair.SetUsingPerStrandRotationAngles(true);
        for (int s = 0; s < count; ++s)
        {
            const float angle = 0.001f * float(s);
            hair.SetPerStrandRotationAngles(s, 1, &angle);
            const float a = float(s % 7) / 9.0f;
            const MeshSurfacePosition position =
                update == Update::LazyReadOfMovedBases && s >= bases
                    ? MeshSurfacePosition{s % bases, Vector3(0.5f, 0.0f, -1.0f)}
                    : MeshSurfacePosition{s % triangles, Vector3(1.0f - a - 0.1f, a, 0.1f)};
            hair.SetSurfaceDependencies(s, 1, &position);
        }
        if (update == Update::LazyReadOfMovedBases)
        {
            hair.UpdateStrandTransformationsIfNeeded(&mesh, false);
            for (int s = 0; s < bases; ++s)
            {
                StrandTransform moved = hair.GetStrandToObjectTransform(s);
                moved.setColumn(3, moved.column(3) + Vector3(0.0f, float(s % 3), 1.0f));
                hair.SetStrandToObjectTransforms(s, 1, &moved);
            }
        }
        else
        {
            hair.SetCoordinateSpaceValue(CoordinateSpace_Object);
        }
        hair.InvalidateCaches();
    };
    const auto run = [&](HairBaseSA& hair, Update update)
    {
        if (update == Update::LazyReadOfMovedBases)
        {
            StrandTransform first;
            hair.GetStrandToObjectTransforms(0, 1, &first);
        }
        else
        {
            hair.UpdateStrandTransformationsIfNeeded(&mesh, true);
        }
    };
    const auto readAll = [&](const HairBaseSA& hair)
    {
        std::vector<StrandTransform> transforms(static_cast<std::size_t>(count));
        hair.GetStrandToObjectTransforms(0, count, transforms.data());
        return transforms;
    };
    for (const Update update : {Update::LazyReadOfMovedBases, Update::FirstFromMeshIntoStrandSpace})
    {
        for (const bool parallel : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "update " << int(update) << ", parallel " << parallel);
            ParallelLoopsEnabled = parallel;
            GatedHair reference;
            make(reference, update);
            run(reference, update);
            const std::vector<StrandTransform> expected = readAll(reference);

            GatedHair hair;
            make(hair, update);
            UpdateGate gate(gateStrand);
            hair.gate = &gate;
            std::thread updater([&] { run(hair, update); });
            std::vector<StrandTransform> seen;
            std::thread reader(
                [&]
                {
                    if (gate.WaitUntilHeld())
                    {
                        gate.ReaderStarts();
                        seen = readAll(hair);
                    }
                });
            updater.join();
            reader.join();
            ParallelLoopsEnabled = true;
            ASSERT_EQ(seen.size(), expected.size()) << "the update never reached the gate";
            for (int s = 0; s < count; ++s)
            {
                ASSERT_EQ(seen[std::size_t(s)], expected[std::size_t(s)]) << "strand " << s;
            }
            EXPECT_EQ(readAll(hair), expected);
            EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
        }
    }
}

TEST(StrandFrames, RotationWithoutSurfaceDependencyTurnsOnce)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 0, 1)}});
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetUsingPerStrandRotationAngles(true);
    hair.SetStrandCount(1);
    const float angle = 0.5f;
    hair.SetPerStrandRotationAngles(0, 1, &angle);
    hair.UpdateStrandTransformationsFromDistributionMesh(nullptr, 0, -1, true, false);
    const StrandTransform once = hair.GetStrandToObjectTransform(0);
    ExpectNear(once.column(1), Vector3(std::sin(0.5f), std::cos(0.5f), 0)); // Y turned towards X
    hair.UpdateStrandTransformationsFromDistributionMesh(nullptr, 0, -1, true, false);
    hair.InvalidateCaches();
    hair.GetStrandToObjectTransform(0);
    ExpectNear(hair.GetStrandToObjectTransform(0), once);

    // A changed angle turns by the change; transforms written from outside start again from 0.
    const float zero = 0.0f;
    hair.SetPerStrandRotationAngles(0, 1, &zero);
    hair.UpdateStrandTransformationsFromDistributionMesh(nullptr, 0, -1, true, false);
    ExpectNear(hair.GetStrandToObjectTransform(0), StrandTransform::Identity());
    const StrandTransform identity = StrandTransform::Identity();
    hair.SetPerStrandRotationAngles(0, 1, &angle);
    hair.SetStrandToObjectTransforms(0, 1, &identity);
    hair.UpdateStrandTransformationsFromDistributionMesh(nullptr, 0, -1, true, false);
    ExpectNear(hair.GetStrandToObjectTransform(0), once);
}

TEST(StrandFrames, RootOffsetsUseTheStrandsOfTheRange)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    TestHair hair;
    MakeSurfaceHair(hair, 2, 2);
    hair.SetTextureCoordinateChannelCount(1);
    const Vector3 uvs[2] = {Vector3(0.75f, 0, 0), Vector3(0.25f, 0, 0)};
    hair.SetTextureCoordinates(0, 0, 2, uvs, IHair::StrandDataType::PerStrand);
    HairTestSupport::RampMap map(1.0f, 0.0f);
    hair.rootOffsetMap_ = &map;
    hair.rootOffsetScale_ = 2.0f;
    hair.rootOffsetBase_ = 0.5f;
    hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 1, 1, true, false);
    EXPECT_EQ(map.batches, 1);
    // Strand 1's own coordinate (0.25): offset (0.25 + 0.5) x 2 along the normal.
    EXPECT_NEAR(hair.GetStrandToObjectTransform(1).column(3)[1], 1.5f, 1e-5f);
    hair.rootOffsetInvert_ = true;
    hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
    EXPECT_NEAR(hair.GetStrandToObjectTransform(0).column(3)[1], (0.25f + 0.5f) * 2.0f, 1e-5f);
    EXPECT_NEAR(hair.GetStrandToObjectTransform(1).column(3)[1], (0.75f + 0.5f) * 2.0f, 1e-5f);
    // Without computing from the mesh no offsets are taken.
    hair.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, false, false);
    EXPECT_EQ(map.batches, 2);
}

TEST(StrandFrames, VertexFrames)
{
    ReportCapture capture;
    TestHair hair;
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 64; ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < 6; ++p)
        {
            points.push_back(Vector3(std::sin(0.3f * float(p * (s + 1))), float(p), std::cos(0.2f * float(p + s))));
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands);
    ParallelLoopsEnabled = false;
    hair.UpdateVertexToObjectTransforms(nullptr);
    std::vector<StrandTransform> serial;
    for (int v = 0; v < hair.GetVertexCount(); ++v)
    {
        serial.push_back(hair.GetVertexToObjectTransform(v));
    }
    ParallelLoopsEnabled = true;
    TestHair parallel;
    HairTestSupport::FillHair(parallel, strands);
    parallel.UpdateVertexToObjectTransforms(nullptr);
    for (int v = 0; v < parallel.GetVertexCount(); ++v)
    {
        EXPECT_EQ(parallel.GetVertexToObjectTransform(v), serial[std::size_t(v)]);
    }
    EXPECT_THROW(parallel.GetVertexToObjectTransform(parallel.GetVertexCount()), std::out_of_range);

    // Carried frames stay orthonormal; with the fixed up vector every side axis comes from (0, 1, 0).
    std::vector<StrandTransform> frames;
    hair.GetStrandVertexTransforms(3, frames, nullptr);
    ASSERT_EQ(frames.size(), 6u);
    for (const StrandTransform& frame : frames)
    {
        EXPECT_NEAR(frame.column(0).dot(frame.column(1)), 0.0f, 1e-5f);
        EXPECT_NEAR(frame.column(1).dot(frame.column(2)), 0.0f, 1e-5f);
        EXPECT_NEAR(frame.column(0).length(), 1.0f, 1e-5f);
    }
    hair.SetUsesFixedFrameUpVector(true);
    hair.UpdateStrandVertexToObjectTransforms(3, nullptr);
    hair.GetStrandVertexTransforms(3, frames, nullptr);
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(hair, 3, CoordinateSpace_Strand);
    for (std::size_t p = 0; p < frames.size(); ++p)
    {
        const Vector3 direction = (p + 1 < points.size() ? points[p + 1] - points[p] : points[p] - points[p - 1]);
        ExpectNear(frames[p], StrandTransform::LookAt(points[p], direction.Normalized(), Vector3(0, 1, 0)));
    }
}

// An update of a copy that shares its transforms with its source computes them into the copy's own array: the
// source keeps its transforms, and the copy gets what an unshared hair gets.
TEST(StrandFrames, AnUpdateOfACopyLeavesTheSourceTransforms)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakeSphereMesh(1.0f, 8, 16);
    const int count = 600;
    const auto make = [&](TestHair& hair)
    {
        MakeSurfaceHair(hair, count, 3);
        for (int s = 0; s < count; ++s)
        {
            SetPosition(hair, s, s % mesh.GetTriangleCount(), Vector3(0.5f, 0.25f, 0.25f));
            StrandTransform kept = StrandTransform::Identity();
            kept.setColumn(3, Vector3(float(s), 0.5f, -1.0f));
            hair.SetStrandToObjectTransforms(s, 1, &kept);
        }
    };
    TestHair source;
    TestHair alone;
    make(source);
    make(alone);
    TestHair copy;
    copy.CopyFrom(source, true, true, true, true, true);
    ASSERT_TRUE(copy.TransformHolder().SharesWith(source.TransformHolder()));
    copy.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
    alone.UpdateStrandTransformationsFromDistributionMesh(&mesh, 0, -1, true, false);
    EXPECT_FALSE(copy.TransformHolder().SharesWith(source.TransformHolder()));
    for (int s = 0; s < count; ++s)
    {
        ASSERT_EQ(source.GetStrandToObjectTransform(s).column(3), Vector3(float(s), 0.5f, -1.0f)) << "strand " << s;
        ASSERT_EQ(copy.GetStrandToObjectTransform(s), alone.GetStrandToObjectTransform(s)) << "strand " << s;
    }
}

TEST(StrandFrames, RangesWithoutHangingStrandsMatchTheStrandByStrandUpdate)
{
    // Two hairs alike but for one strand hanging on another at the end of the second one's range, which makes
    // that range go strand by strand; every other strand must come out bit for bit the same, on one thread and
    // on many, with strands that keep their transform (no position), faces beyond the mesh, angles and offsets.
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakeSphereMesh(1.0f, 8, 16);
    const int triangles = mesh.GetTriangleCount();
    const int count = 700;
    HairTestSupport::RampMap map(0.2f, 0.9f);
    const auto make = [&](TestHair& hair, bool angles, bool topology, bool hanging)
    {
        MakeSurfaceHair(hair, count, 3);
        hair.SetUsingPerStrandRotationAngles(angles);
        hair.SetUsesTopologyOrientation(topology);
        hair.SetTextureCoordinateChannelCount(1);
        for (int s = 0; s < count; ++s)
        {
            const float a = float(s % 7) / 7.0f;
            const float b = float(s % 5) / 9.0f;
            SetPosition(hair, s, s % (triangles + 40) - 20, Vector3(1.0f - a - b, a, b));
            StrandTransform kept = StrandTransform::Identity();
            kept.setColumn(3, Vector3(float(s), 0.5f, -1.0f));
            hair.SetStrandToObjectTransforms(s, 1, &kept);
            const float angle = 0.01f * float(s);
            hair.SetPerStrandRotationAngles(s, 1, &angle);
            const Vector3 uv(float(s % 11) / 11.0f, 0.0f, 0.0f);
            hair.SetTextureCoordinates(0, s, 1, &uv, IHair::StrandDataType::PerStrand);
        }
        hair.rootOffsetMap_ = &map;
        hair.rootOffsetScale_ = 0.1f;
        if (hanging)
        {
            SetPosition(hair, count - 1, 3, Vector3(0.5f, 0.0f, -1.0f));
        }
    };
    for (const bool angles : {false, true})
    {
        for (const bool topology : {false, true})
        {
            for (const bool parallel : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "angles " << angles << ", topology orientation " << topology
                                                << ", parallel " << parallel);
                ParallelLoopsEnabled = parallel;
                TestHair independent;
                TestHair reference;
                make(independent, angles, topology, false);
                make(reference, angles, topology, true);
                independent.UpdateStrandTransformationsFromDistributionMesh(&mesh, 10, count - 10, true, false);
                reference.UpdateStrandTransformationsFromDistributionMesh(&mesh, 10, count - 10, true, false);
                ParallelLoopsEnabled = true;
                for (int s = 0; s < count - 1; ++s)
                {
                    ASSERT_EQ(independent.GetStrandToObjectTransform(s), reference.GetStrandToObjectTransform(s))
                        << "strand " << s;
                }
                // A strand before the range and one without a position keep their transform.
                EXPECT_EQ(independent.GetStrandToObjectTransform(5).column(3), Vector3(5.0f, 0.5f, -1.0f));
                EXPECT_EQ(independent.GetStrandToObjectTransform(triangles + 40).column(3),
                          Vector3(float(triangles + 40), 0.5f, -1.0f));
            }
        }
    }
}

} // namespace StrandFramesTests
