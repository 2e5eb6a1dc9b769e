#include "Geometry/Native/ChunkValueIO.h"
#include "Geometry/Native/PerElementMap.h"
#include "Geometry/Native/RegularDiscreetParticlesFunction1.h"
#include "Geometry/Native/RegularDiscreetPerElementMapFunction1.h"
#include "Geometry/Native/RegularDiscreetPolygonMeshFunction1.h"
#include "Geometry/Native/SingleValue.h"
#include "Plugins/Prisk/Private/PersistentTypes.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace RecordingTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk::TestSupport;
using Zantiv::Testing::CheckRecorder;

/// count particles at (x, k, 0), with velocities (vx, 0, 0) when vx is given.
Particles MakeParticles(unsigned count, float x, const float* vx = nullptr)
{
    Particles particles;
    particles.SetVertexCount(count);
    for (unsigned k = 0; k < count; ++k)
    {
        particles.SetVertex(k, Vector3(x, static_cast<float>(k), 0));
    }
    if (vx != nullptr)
    {
        particles.SetHasVelocities(true);
        for (unsigned k = 0; k < count; ++k)
        {
            particles.SetVelocity(k, Vector3(*vx, 0, 0));
        }
    }
    return particles;
}

Particles& EvaluateParticles(RegularDiscreetParticlesFunction1& function, double time)
{
    const IGeometry* out = nullptr;
    EXPECT_TRUE(function.Evaluate(time, out));
    EXPECT_EQ(out, &function.GetResult());
    return const_cast<Particles&>(function.GetResult());
}

PerElementMap<float> MakeFloatMap(std::vector<float> values, int mapType = 299)
{
    PerElementMap<float> map;
    map.SetMapType(mapType);
    map.Initialize(static_cast<std::uint32_t>(values.size()), 1, values.data());
    return map;
}

std::vector<float> EvaluateMap(RegularDiscreetFloatMapFunction1& function, double time)
{
    const IMap* out = nullptr;
    EXPECT_TRUE(function.Evaluate(time, out));
    return static_cast<const PerElementMap<float>*>(out)->GetValues();
}

template <typename Function>
std::string Save(Function& function)
{
    Plugins::Prisk::RegisterPersistentTypes();
    return WriteChunks([&](IChunkOutputStream& stream) { EXPECT_TRUE(function.Save(stream)); });
}

template <typename Function>
std::shared_ptr<Function> Restore(const std::string& data)
{
    Plugins::Prisk::RegisterPersistentTypes();
    std::shared_ptr<IPersistent> object;
    ReadChunks(data,
               [&](IChunkInputStream& stream)
               {
                   object = IPersistent::Create(stream);
                   return object != nullptr;
               });
    return std::dynamic_pointer_cast<Function>(object);
}

TEST(Recordings, SampleSelectionSnapsAndBlends)
{
    RegularDiscreetParticlesFunction1 function;
    function.SetCoordinateStart(10.0);
    function.SetCoordinateDelta(0.5);
    for (const float x : {0.0f, 1.0f, 2.0f})
    {
        const Particles sample = MakeParticles(2, x);
        function.AddSample(&sample);
    }
    struct Row
    {
        double time;
        float x;
    };
    for (const Row& row : {Row{10.25, 0.5f}, Row{10.4999999, 1.0f}, Row{9.0, 0.0f}, Row{10.0, 0.0f}, Row{10.5, 1.0f},
                           Row{10.875, 1.75f}, Row{11.0, 2.0f}, Row{500.0, 2.0f}})
    {
        EXPECT_FLOAT_EQ(EvaluateParticles(function, row.time).GetVertex(1).x(), row.x) << row.time;
    }
}

TEST(Recordings, EmptyRecordingsAndBadIntervalsGiveNothing)
{
    RegularDiscreetParticlesFunction1 function;
    function.SetCoordinateDelta(1.0);
    const IGeometry* out = nullptr;
    EXPECT_FALSE(function.Evaluate(0.0, out));
    EXPECT_EQ(out, nullptr);

    const Particles sample = MakeParticles(1, 0);
    function.AddSample(&sample);
    for (const double interval : {0.0, -1.0})
    {
        function.SetCoordinateDelta(interval);
        CheckRecorder checks;
        EXPECT_FALSE(function.Evaluate(0.5, out));
        EXPECT_EQ(checks.LastCondition(), "coordinateDelta_ > 0");
    }
    EXPECT_EQ(out, nullptr);
}

TEST(Recordings, ParticlesKeepEachSamplesVelocities)
{
    RegularDiscreetParticlesFunction1 function;
    function.SetCoordinateDelta(1.0);
    const float first = 1.0f, second = 3.0f;
    const Particles a = MakeParticles(2, 0, &first);
    const Particles b = MakeParticles(2, 1, &second);
    const Particles c = MakeParticles(2, 2);
    function.AddSample(&a);
    function.AddSample(&b);
    function.AddSample(&c);

    EXPECT_EQ(EvaluateParticles(function, 0.0).GetVelocity(1).x(), 1.0f);
    EXPECT_EQ(EvaluateParticles(function, 1.0).GetVelocity(1).x(), 3.0f);
    EXPECT_FLOAT_EQ(EvaluateParticles(function, 0.5).GetVelocity(0).x(), 2.0f);
    EXPECT_FALSE(EvaluateParticles(function, 2.0).HasVelocities());

    const auto loaded = Restore<RegularDiscreetParticlesFunction1>(Save(function));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(EvaluateParticles(*loaded, 1.0).GetVelocity(0).x(), 3.0f);
    EXPECT_FLOAT_EQ(EvaluateParticles(*loaded, 1.25).GetVertex(0).x(), 1.25f);
}

TEST(Recordings, ParticlesDoNotBlendAcrossACountChange)
{
    RegularDiscreetParticlesFunction1 function;
    function.SetCoordinateDelta(1.0);
    const Particles a = MakeParticles(2, 0);
    const Particles b = MakeParticles(3, 10);
    function.AddSample(&a);
    function.AddSample(&b);
    Particles& between = EvaluateParticles(function, 0.5);
    EXPECT_EQ(between.GetVertexCount(), 2u);
    EXPECT_EQ(between.GetVertex(0).x(), 0.0f);
    EXPECT_EQ(EvaluateParticles(function, 1.0).GetVertexCount(), 3u);

    CheckRecorder checks;
    function.AddSample(nullptr);
    PolygonMesh mesh;
    function.AddSample(&mesh);
    EXPECT_EQ(checks.Conditions(),
              (std::vector<std::string>{"sample != nullptr", "sample->GetType() == GeometryType_Particles"}));
    EXPECT_EQ(function.GetSampleCount(), 2u);
}

TEST(Recordings, OlderParticleRecordingsWithOneVelocityArrayLoad)
{
    const std::vector<Vector3> velocities = {{5, 0, 0}};
    const std::string data = WriteChunks(
        [&](IChunkOutputStream& stream)
        {
            const std::int32_t version = 1;
            WriteChunk(stream, 0, version);
            {
                const auto chunk = stream.BeginChunk(1);
                const std::vector<std::vector<Vector3>> arrays = {velocities};
                WriteArrays(*chunk, arrays);
            }
            const auto chunk = stream.BeginChunk(2);
            RegularDiscreetParticlesFunction1 positions;
            positions.SetCoordinateDelta(1.0);
            const Particles a = MakeParticles(1, 0), b = MakeParticles(1, 4);
            positions.AddSample(&a);
            positions.AddSample(&b);
            positions.RegularDiscreetPointCloudFunction1::SaveChunks(stream);
        });
    RegularDiscreetParticlesFunction1 function;
    ASSERT_TRUE(ReadChunks(data, [&](IChunkInputStream& stream) { return function.Load(stream); }));
    EXPECT_EQ(function.GetSampleCount(), 2u);
    EXPECT_EQ(EvaluateParticles(function, 1.0).GetVelocity(0).x(), 5.0f);
    EXPECT_FLOAT_EQ(EvaluateParticles(function, 0.5).GetVertex(0).x(), 2.0f);
}

TEST(Recordings, MapSamplesAreStoredOnceAndBlended)
{
    RegularDiscreetFloatMapFunction1 function;
    function.SetCoordinateStart(10.0);
    function.SetCoordinateDelta(0.5);
    const PerElementMap<float> a = MakeFloatMap({1, 2}), b = MakeFloatMap({3, 6});
    function.AddSample(&a);
    function.AddSample(&a);
    function.AddSample(&b);
    EXPECT_EQ(function.GetSampleCount(), 3u);
    EXPECT_EQ(function.GetValueArrays().size(), 2u);
    EXPECT_EQ(function.GetSampleArray(), (std::vector<std::int32_t>{0, 0, 1}));

    EXPECT_EQ(EvaluateMap(function, 10.0), (std::vector<float>{1, 2}));
    EXPECT_EQ(EvaluateMap(function, 10.25), (std::vector<float>{1, 2}));
    EXPECT_EQ(EvaluateMap(function, 10.5), (std::vector<float>{1, 2}));
    EXPECT_EQ(EvaluateMap(function, 10.75), (std::vector<float>{2, 4}));
    EXPECT_EQ(EvaluateMap(function, 11.0), (std::vector<float>{3, 6}));
    EXPECT_EQ(EvaluateMap(function, 90.0), (std::vector<float>{3, 6}));
    EXPECT_EQ(function.GetResult().GetMapType(), 299);

    // -0 equals +0; a NaN always differs.
    const PerElementMap<float> negativeZero = MakeFloatMap({-0.0f, 0.0f}), zero = MakeFloatMap({0.0f, -0.0f});
    function.AddSample(&negativeZero);
    function.AddSample(&zero);
    EXPECT_EQ(function.GetValueArrays().size(), 3u);
}

TEST(Recordings, IntegerMapsBlendInFloatAndTruncate)
{
    RegularDiscreetIntegerMapFunction1 function;
    function.SetCoordinateDelta(1.0);
    PerElementMap<std::int32_t> a, b;
    const std::int32_t first[2] = {0, -1}, second[2] = {3, -4};
    a.Initialize(2, 1, first);
    b.Initialize(2, 1, second);
    function.AddSample(&a);
    function.AddSample(&b);
    const IMap* out = nullptr;
    ASSERT_TRUE(function.Evaluate(0.5, out));
    EXPECT_EQ(static_cast<const PerElementMap<std::int32_t>*>(out)->GetValues(), (std::vector<std::int32_t>{1, -2}));
}

TEST(Recordings, MapSamplesOfAnotherKindAreRefused)
{
    RegularDiscreetFloatMapFunction1 function;
    SingleValue<float> single;
    PerElementMap<std::int32_t> integers;
    CheckRecorder checks;
    function.AddSample(nullptr);
    function.AddSample(&single);
    function.AddSample(&integers);
    EXPECT_EQ(checks.Conditions(),
              (std::vector<std::string>{"sample != nullptr", "sample->GetType() == MapStructureType_PerElement",
                                        "sample->GetDataType() == D"}));
    EXPECT_EQ(function.GetSampleCount(), 0u);
}

TEST(Recordings, MapRecordingsKeepTheirMapTypeThroughSaving)
{
    RegularDiscreetFloatMapFunction1 function;
    function.SetCoordinateStart(2.0);
    function.SetCoordinateDelta(0.25);
    const PerElementMap<float> a = MakeFloatMap({1, 2, 3}, 271), b = MakeFloatMap({3, 2, 1}, 271);
    function.AddSample(&a);
    function.AddSample(&b);
    const auto loaded = Restore<RegularDiscreetFloatMapFunction1>(Save(function));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSampleArray(), function.GetSampleArray());
    EXPECT_EQ(loaded->GetCoordinateStart(), 2.0);
    EXPECT_EQ(loaded->GetCoordinateDelta(), 0.25);
    EXPECT_EQ(EvaluateMap(*loaded, 2.125), (std::vector<float>{2, 2, 2}));
    EXPECT_EQ(loaded->GetResult().GetMapType(), 271);
    EXPECT_EQ(loaded->GetResult().GetComponentCount(), 1);
}

TEST(Recordings, AMapRecordingWithAVersionOneBaseLoads)
{
    const std::string data = WriteChunks(
        [](IChunkOutputStream& stream)
        {
            WriteChunk(stream, 0, std::int32_t(1));
            WriteChunk(stream, 1, std::uint32_t(1));
            {
                const auto chunk = stream.BeginChunk(2);
                const std::vector<std::vector<float>> arrays = {{0.0f}, {4.0f}};
                WriteArrays(*chunk, arrays);
            }
            {
                const auto chunk = stream.BeginChunk(3);
                const std::vector<std::int32_t> samples = {0, 1};
                WriteArray(*chunk, samples.data(), samples.size());
            }
            const auto chunk = stream.BeginChunk(4);
            WriteChunk(stream, 0, std::int32_t(1));
            WriteChunk(stream, 1, 1.5f);
            WriteChunk(stream, 2, 0.5f);
        });
    RegularDiscreetFloatMapFunction1 function;
    ASSERT_TRUE(ReadChunks(data, [&](IChunkInputStream& stream) { return function.Load(stream); }));
    EXPECT_EQ(function.GetCoordinateStart(), 1.5);
    EXPECT_EQ(function.GetCoordinateDelta(), 0.5);
    EXPECT_EQ(EvaluateMap(function, 1.75), (std::vector<float>{2.0f}));
}

/// A quad (two triangles' worth of corners in one face) whose vertices sit at height z.
PolygonMesh MakeQuad(float z, bool withTexture = false, int extraVertices = 0)
{
    std::vector<Vector3> vertices = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    for (int k = 0; k < extraVertices; ++k)
    {
        vertices.emplace_back(5.0f, 5.0f, z);
    }
    const int counts[1] = {4};
    const int indices[4] = {0, 1, 2, 3};
    const Vector3 uvs[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    PolygonMesh mesh;
    mesh.Set(vertices.data(), static_cast<unsigned>(vertices.size()), counts, 1, indices, withTexture ? uvs : nullptr,
             withTexture ? 4 : 0, withTexture ? indices : nullptr);
    return mesh;
}

const PolygonMesh& EvaluateMesh(RegularDiscreetPolygonMeshFunction1& function, double time)
{
    const IGeometry* out = nullptr;
    EXPECT_TRUE(function.Evaluate(time, out));
    return function.GetResult();
}

TEST(Recordings, PolygonMeshesShareLayoutsAndSwitchAtCountChanges)
{
    RegularDiscreetPolygonMeshFunction1 function;
    function.SetCoordinateDelta(1.0);
    const PolygonMesh a = MakeQuad(0, true), b = MakeQuad(2), c = MakeQuad(4, false, 1);
    function.AddSample(&a);
    function.AddSample(&b);
    function.AddSample(&c);
    EXPECT_EQ(function.GetTopologies().size(), 2u);
    EXPECT_EQ(function.GetSampleTopology(), (std::vector<std::int32_t>{0, 0, 1}));

    const PolygonMesh& blended = EvaluateMesh(function, 0.5);
    EXPECT_EQ(blended.GetVertexCount(), 4u);
    EXPECT_FLOAT_EQ(const_cast<PolygonMesh&>(blended).GetVertex(2).z(), 1.0f);
    EXPECT_EQ(blended.GetFaceCount(), 1u);
    // Texture data belongs to the sample that had it.
    EXPECT_EQ(EvaluateMesh(function, 0.0).GetTextureCoordinateCount(), 4u);
    EXPECT_EQ(EvaluateMesh(function, 1.0).GetTextureCoordinateCount(), 0u);

    // No blend across the vertex-count change.
    const PolygonMesh& beforeChange = EvaluateMesh(function, 1.5);
    EXPECT_EQ(beforeChange.GetVertexCount(), 4u);
    EXPECT_EQ(const_cast<PolygonMesh&>(beforeChange).GetVertex(0).z(), 2.0f);
    EXPECT_EQ(EvaluateMesh(function, 2.0).GetVertexCount(), 5u);

    const auto loaded = Restore<RegularDiscreetPolygonMeshFunction1>(Save(function));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSampleTopology(), function.GetSampleTopology());
    EXPECT_FLOAT_EQ(const_cast<PolygonMesh&>(EvaluateMesh(*loaded, 0.25)).GetVertex(0).z(), 0.5f);
    EXPECT_EQ(EvaluateMesh(*loaded, 0.0).GetTextureCoordinateCount(), 4u);
}

TEST(Recordings, APolygonMeshLayoutThatDoesNotFitIsRefused)
{
    RegularDiscreetPolygonMeshFunction1 function;
    function.SetCoordinateDelta(1.0);
    const PolygonMesh a = MakeQuad(0);
    function.AddSample(&a);
    std::string data = Save(function);
    // Make the face point at vertex 40 of 4: the file loads, but evaluation refuses it.
    const std::string corners = std::string("\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00", 16);
    const std::size_t at = data.find(corners);
    ASSERT_NE(at, std::string::npos);
    data[at + 12] = 40;
    const auto loaded = Restore<RegularDiscreetPolygonMeshFunction1>(data);
    ASSERT_NE(loaded, nullptr);
    CheckRecorder checks;
    const IGeometry* out = nullptr;
    EXPECT_FALSE(loaded->Evaluate(0.0, out));
    EXPECT_GE(checks.Count(), 1u);
}

TEST(Recordings, DamagedRecordingsFailCleanly)
{
    RegularDiscreetFloatMapFunction1 maps;
    maps.SetCoordinateDelta(1.0);
    const PerElementMap<float> a = MakeFloatMap({1, 2}), b = MakeFloatMap({2, 1});
    maps.AddSample(&a);
    maps.AddSample(&b);
    RegularDiscreetParticlesFunction1 particles;
    particles.SetCoordinateDelta(1.0);
    const float v = 1.0f;
    const Particles p = MakeParticles(3, 1, &v);
    particles.AddSample(&p);
    RegularDiscreetPolygonMeshFunction1 meshes;
    meshes.SetCoordinateDelta(1.0);
    const PolygonMesh m = MakeQuad(1, true);
    meshes.AddSample(&m);

    const std::vector<std::string> saved = {Save(maps), Save(particles), Save(meshes)};
    LogCapture quiet;
    CheckRecorder checks;
    Zantiv::Testing::LargeAllocationGuard guard(1 << 20);
    for (const std::string& data : saved)
    {
        for (const std::string& prefix : Truncations(data))
        {
            const auto object = Restore<IPersistent>(prefix);
            if (auto* function = dynamic_cast<RegularDiscreetGeometryFunction1*>(object.get()))
            {
                const IGeometry* out = nullptr;
                function->Evaluate(0.5, out);
            }
        }
        // A lying count deep inside: every uint32 raised to 0x7FFFFFFF in turn.
        for (std::size_t at = 0; at + 4 <= data.size(); at += 4)
        {
            std::string lying = data;
            lying[at + 3] = '\x7F';
            Restore<IPersistent>(lying);
        }
    }
    EXPECT_EQ(guard.RefusedCount(), 0u);
}

} // namespace RecordingTests
