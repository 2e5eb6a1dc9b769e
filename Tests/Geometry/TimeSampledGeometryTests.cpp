/*
 * Exercises a function that holds polyline meshes sampled at evenly spaced coordinates and
 * evaluates a mesh at any coordinate. Small helpers build samples, evaluate, and turn functions
 * into bytes and back; the tests drive them from adding samples through blending, clamping and
 * clearing to storage. Bytes written by the function's own save go back through the persistent
 * factory, which needs the class registered first, while hand-built chunk streams are loaded
 * straight into an existing function. The last two tests feed malformed, cut and randomly altered
 * data and look at the state left behind.
 */
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/RegularDiscreetPolylineMeshFunction1.h"

#include "Tests/Support/CheckRecorder.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/Persistent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace TimeSampledGeometryTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using Testing::CheckRecorder;
using Function = RegularDiscreetPolylineMeshFunction1;

namespace
{

// Vertex k is (value, value + k, -value), so a blend of two samples can be read off one coordinate
// while y still tells the vertices apart. The default offsets {0} make one strip starting at
// vertex 0.
PolylineMesh Sample(int vertexCount, float value, std::vector<int> offsets = {0})
{
    std::vector<Vector3> vertices;
    for (int k = 0; k < vertexCount; ++k)
    {
        vertices.emplace_back(value, value + static_cast<float>(k), -value);
    }
    PolylineMesh mesh;
    mesh.Set(vertices, offsets);
    return mesh;
}

// The reference is to the function's own result, not to a copy: finish reading it before
// evaluating the same function again.
const PolylineMesh& Evaluated(Function& function, double x)
{
    const IGeometry* out = nullptr;
    EXPECT_TRUE(function.Evaluate(x, out));
    EXPECT_EQ(out, &function.GetResult());
    return function.GetResult();
}

// The byte buffer is declared before the chunk stream that writes into it, so it is destroyed
// after the stream.
std::string Save(Function& function)
{
    MemoryOutputStream bytes;
    const auto stream = CreateChunkOutputStream(bytes);
    EXPECT_TRUE(function.Save(*stream));
    return bytes.TakeData();
}

// Creates the object from the stream alone, without being told its class, so the class has to be
// registered beforehand. The result is null when the data is refused.
std::shared_ptr<IPersistent> Restore(const std::string& data)
{
    MemoryInputStream bytes(data);
    const auto stream = CreateChunkInputStream(bytes, static_cast<std::int32_t>(data.size()));
    return IPersistent::Create(*stream);
}

// Builds a chunk stream with a writer callback.
std::string Build(const std::function<void(IChunkOutputStream&)>& write)
{
    MemoryOutputStream bytes;
    const auto stream = CreateChunkOutputStream(bytes);
    write(*stream);
    return bytes.TakeData();
}

// Loads into an object that already exists, so neither registration nor a class id is involved,
// and whatever the function held before the call is part of the test.
bool LoadFrom(Function& function, const std::string& data)
{
    MemoryInputStream bytes(data);
    const auto stream = CreateChunkInputStream(bytes, static_cast<std::int32_t>(data.size()));
    return function.Load(*stream);
}

// Copies the object's raw bytes, so the argument's type fixes the width in the file. That is why
// callers cast sizes to 32 bits: a std::size_t would take eight bytes on a 64-bit platform and
// shift all that follows.
template <typename T>
void Put(IOutputChunk& chunk, T value)
{
    chunk.Write(&value, sizeof(T));
}

} // namespace

TEST(TimeSampledGeometry, EvaluationBetweenSamples)
{
    Function function(0.0, 1.0);
    for (int k = 0; k < 3; ++k)
    {
        // The samples lie at coordinates 0, 1 and 2 with the values 0, 10 and 20.
        const PolylineMesh sample = Sample(10, static_cast<float>(k) * 10);
        function.AddSample(&sample);
    }
    EXPECT_EQ(function.GetSampleCount(), 3u);
    struct Case
    {
        double x;
        float firstX;
    };
    // Coordinates outside 0 to 2 take the nearest end sample. Inside, 1.25 gives 10 + 0.25 * 10 =
    // 12.5. Right beside a sample the coordinate snaps to it: a plain blend at 0.999995 would give
    // 9.99995, which is too far from 10 for the float comparison.
    const Case cases[] = {{-5, 0}, {0.5, 5}, {0.999995, 10}, {1.000005, 10}, {1.25, 12.5f}, {7, 20}, {2, 20}};
    for (const Case& c : cases)
    {
        const PolylineMesh& result = Evaluated(function, c.x);
        ASSERT_EQ(result.GetVertexCount(), 10u) << c.x;
        EXPECT_FLOAT_EQ(result.Vertices()[3].x(), c.firstX) << c.x;
        EXPECT_FLOAT_EQ(result.Vertices()[3].y(), c.firstX + 3) << c.x;
    }
    // The snap gives the next sample exactly.
    EXPECT_EQ(Evaluated(function, 0.999995).Vertices()[9], Vector3(10, 19, -10));
}

TEST(TimeSampledGeometry, StripOffsetSetsFollowTheVertexCount)
{
    Function function(0.0, 1.0);
    // A sample whose vertex count equals that of the sample before it takes over that sample's
    // offset set; only a changed count makes the function look at the new offsets.
    const PolylineMesh a = Sample(10, 0, {0, 5});
    const PolylineMesh b = Sample(12, 1, {0, 6, 9});
    const PolylineMesh c = Sample(12, 2, {0, 1, 2});
    function.AddSample(&a);
    function.AddSample(&b);
    function.AddSample(&c); // same count as b: its own offsets are not looked at
    ASSERT_EQ(function.GetStripOffsetSets().size(), 2u);
    EXPECT_EQ(function.GetStripOffsetSets()[1], (std::vector<int>{0, 6, 9}));
    // One index per sample into the list of sets: the first sample uses set 0, the other two share
    // set 1.
    EXPECT_EQ(function.GetSampleStripOffsetSets(), (std::vector<int>{0, 1, 1}));

    // Different vertex counts are never blended.
    const PolylineMesh& between = Evaluated(function, 0.5);
    // Halfway between 10 and 12 vertices the earlier sample is returned whole, with its own
    // offsets, so vertices and strips still belong together.
    EXPECT_EQ(between.GetVertexCount(), 10u);
    EXPECT_FLOAT_EQ(between.Vertices()[0].x(), 0.0f);
    EXPECT_EQ(between.StripOffsets(), (std::vector<int>{0, 5}));
    // The last sample was added with {0, 1, 2} but comes out with the set it inherited.
    EXPECT_EQ(Evaluated(function, 2).StripOffsets(), (std::vector<int>{0, 6, 9}));

    Function shared(0.0, 1.0);
    // The count changes from 10 to 12 here, yet the offsets equal those already stored, so the
    // existing set is reused and no second one is added.
    const PolylineMesh d = Sample(12, 5, {0, 5});
    shared.AddSample(&a);
    shared.AddSample(&d);
    shared.AddSample(&d);
    EXPECT_EQ(shared.GetStripOffsetSets().size(), 1u);
    EXPECT_EQ(shared.GetSampleStripOffsetSets(), (std::vector<int>{0, 0, 0}));
}

TEST(TimeSampledGeometry, RootOrientationsComeFromTheFirstSample)
{
    PolylineMesh first = Sample(4, 0, {0, 2});
    first.SetHasStripRootOrientations(true);
    first.SetStripRootOrientation(0, Vector3(0, 0, 1));
    first.SetStripRootOrientation(1, Vector3(0, 1, 0));
    // This sample has no root orientations. Evaluating exactly at its coordinate still returns
    // those of the first one.
    const PolylineMesh second = Sample(4, 1, {0, 2});
    Function function(0.0, 1.0);
    function.AddSample(&first);
    function.AddSample(&second);
    const PolylineMesh& result = Evaluated(function, 1);
    ASSERT_TRUE(result.HasStripRootOrientations());
    EXPECT_EQ(result.GetStripRootOrientation(1), Vector3(0, 1, 0));
}

TEST(TimeSampledGeometry, WrongSamplesAreReportedAndIgnored)
{
    // Has to exist before the calls whose failed checks it records.
    CheckRecorder checks;
    Function function(0.0, 1.0);
    // A mesh of another geometry type, filled with valid data so that its type is the only reason
    // to refuse it.
    PolygonMesh polygons;
    ASSERT_TRUE(CreatePlane(1, 1, polygons));
    function.AddSample(&polygons);
    EXPECT_EQ(checks.LastCondition(), "sample->GetType() == GeometryType_PolylineMesh");
    function.AddSample(nullptr);
    EXPECT_EQ(checks.LastCondition(), "sample != nullptr");
    EXPECT_EQ(function.GetSampleCount(), 0u);
    const IGeometry* out = nullptr;
    // With no samples there is nothing to return: the call fails and the output pointer keeps its
    // null.
    EXPECT_FALSE(function.Evaluate(0.0, out));
    EXPECT_EQ(out, nullptr);
}

TEST(TimeSampledGeometry, NonPositiveSpacingAndNaN)
{
    CheckRecorder checks;
    // A default-constructed function has a spacing that is not positive. Evaluation reports this
    // through a check but still succeeds, with the first sample.
    Function function;
    const PolylineMesh a = Sample(3, 1);
    const PolylineMesh b = Sample(3, 2);
    function.AddSample(&a);
    function.AddSample(&b);
    EXPECT_FLOAT_EQ(Evaluated(function, 1.0).Vertices()[0].x(), 1.0f);
    EXPECT_EQ(checks.LastCondition(), "coordinateDelta_ > 0");

    function.SetCoordinateDelta(1.0);
    // Not-a-number compares false with everything, so it passes by ordinary range tests; the
    // expected answer is the first sample.
    EXPECT_FLOAT_EQ(Evaluated(function, std::nan("")).Vertices()[0].x(), 1.0f);
    // Far beyond the range of any integer index: the position must be limited before it is
    // converted, since such a conversion is undefined in C++. The last sample is expected.
    EXPECT_FLOAT_EQ(Evaluated(function, 1e300).Vertices()[0].x(), 2.0f);
}

TEST(TimeSampledGeometry, ClearKeepsRangeAndResult)
{
    Function function(2.0, 0.5);
    const PolylineMesh a = Sample(3, 1);
    function.AddSample(&a);
    // Evaluated only to fill the result, whose three vertices must survive the clearing below.
    Evaluated(function, 2.0);
    function.Clear();
    EXPECT_EQ(function.GetSampleCount(), 0u);
    EXPECT_TRUE(function.GetStripOffsetSets().empty());
    EXPECT_EQ(function.GetCoordinateStart(), 2.0);
    EXPECT_EQ(function.GetCoordinateDelta(), 0.5);
    EXPECT_EQ(function.GetResult().GetVertexCount(), 3u);
}

TEST(TimeSampledGeometry, ChunkRoundTrip)
{
    ASSERT_TRUE(Function::Register());
    // Registering a second time must succeed as well, because several tests in one process do it.
    ASSERT_TRUE(Function::Register());
    // 0.04 has no exact binary form, so the equality check after loading holds only if the spacing
    // keeps its full double precision.
    Function function(0.25, 0.04);
    const PolylineMesh a = Sample(10, 0, {0, 4});
    const PolylineMesh b = Sample(12, 1, {0, 6, 9});
    const PolylineMesh c = Sample(12, 2, {0, 6, 9});
    function.AddSample(&a);
    function.AddSample(&b);
    function.AddSample(&c);
    const std::string data = Save(function);

    const std::shared_ptr<IPersistent> restored = Restore(data);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetPersistentId(), 5u);
    auto* loaded = dynamic_cast<Function*>(restored.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCoordinateStart(), 0.25);
    EXPECT_EQ(loaded->GetCoordinateDelta(), 0.04);
    EXPECT_EQ(loaded->GetSampleCount(), 3u);
    EXPECT_EQ(loaded->GetStripOffsetSets(), function.GetStripOffsetSets());
    EXPECT_EQ(loaded->GetSampleStripOffsetSets(), function.GetSampleStripOffsetSets());
    EXPECT_EQ(loaded->GetSamples(), function.GetSamples());
    // The samples lie at 0.25, 0.29 and 0.33. The coordinates fall before the first, between two
    // of unequal vertex count, a quarter of the way between two of equal count, on the last, and
    // beyond it.
    for (const double x : {0.0, 0.27, 0.3, 0.33, 1.0})
    {
        // Two separate functions are evaluated, so both references stay valid side by side.
        const PolylineMesh& expected = Evaluated(function, x);
        const PolylineMesh& actual = Evaluated(*loaded, x);
        EXPECT_EQ(actual.Vertices(), expected.Vertices()) << x;
        EXPECT_EQ(actual.StripOffsets(), expected.StripOffsets()) << x;
    }
    EXPECT_FALSE(loaded->GetResult().HasStripRootOrientations());

    // An empty function round-trips too.
    Function empty(1.0, 2.0);
    const std::shared_ptr<IPersistent> restoredEmpty = Restore(Save(empty));
    ASSERT_NE(restoredEmpty, nullptr);
    EXPECT_EQ(dynamic_cast<Function*>(restoredEmpty.get())->GetSampleCount(), 0u);
}

TEST(TimeSampledGeometry, VersionOneRangeIsReadAsFloats)
{
    const std::string data = Build(
        [](IChunkOutputStream& stream)
        {
            WriteChunk(stream, 0, std::int32_t(1));
            const auto cloud = stream.BeginChunk(3);
            WriteChunk(stream, 0, std::int32_t(1));
            {
                // The inner block ends the samples chunk before the next one begins, making the
                // two siblings inside chunk 3. Without it the range chunk would be nested in the
                // samples.
                const auto samples = stream.BeginChunk(1);
                Put(*samples, std::uint32_t(0));
            }
            const auto base = stream.BeginChunk(2);
            WriteChunk(stream, 0, std::int32_t(1));
            WriteChunk(stream, 1, 0.5f);
            WriteChunk(stream, 2, 0.04f);
        });
    Function function;
    ASSERT_TRUE(LoadFrom(function, data));
    EXPECT_EQ(function.GetCoordinateStart(), 0.5);
    // This is 0.04f widened to double. The start value 0.5 is exact in both types, so the spacing
    // is what shows that floats were read.
    EXPECT_EQ(function.GetCoordinateDelta(), 0.039999999105930328);
}

TEST(TimeSampledGeometry, BadInputIsRefused)
{
    // Writes the number of sets, then for each its length and its offsets. The returned writer
    // captures by value because it outlives the argument.
    const auto set = [](std::vector<std::vector<int>> sets)
    {
        return [sets](IOutputChunk& chunk)
        {
            Put(chunk, static_cast<std::uint32_t>(sets.size()));
            for (const auto& s : sets)
            {
                Put(chunk, static_cast<std::uint32_t>(s.size()));
                for (const int offset : s)
                {
                    Put(chunk, offset);
                }
            }
        };
    };
    // Writes bare 32-bit words with no count of its own, so a case can state counts that its data
    // does not back.
    const auto words = [](std::vector<std::uint32_t> values)
    {
        return [values](IOutputChunk& chunk)
        {
            for (const std::uint32_t v : values)
            {
                Put(chunk, v);
            }
        };
    };
    // Writes the sample count, then for each sample its vertex count and three floats per vertex.
    const auto samples = [](std::vector<std::uint32_t> vertexCounts)
    {
        return [vertexCounts](IOutputChunk& chunk)
        {
            Put(chunk, static_cast<std::uint32_t>(vertexCounts.size()));
            for (const std::uint32_t count : vertexCounts)
            {
                Put(chunk, count);
                for (std::uint32_t k = 0; k < count * 3; ++k)
                {
                    Put(chunk, 1.5f);
                }
            }
        };
    };
    using ChunkWriter = std::function<void(IOutputChunk&)>;
    // Chunk 1 holds the offset sets, chunk 2 the index of each sample's set, and chunk 3 wraps a
    // chunk 1 of its own with the samples. The blocks close the first two before the next begins.
    const auto file = [](const ChunkWriter& sets, const ChunkWriter& indices, const ChunkWriter& cloudSamples)
    {
        return Build(
            [&](IChunkOutputStream& stream)
            {
                {
                    const auto chunk = stream.BeginChunk(1);
                    sets(*chunk);
                }
                {
                    const auto chunk = stream.BeginChunk(2);
                    indices(*chunk);
                }
                const auto cloud = stream.BeginChunk(3);
                const auto chunk = stream.BeginChunk(1);
                cloudSamples(*chunk);
            });
    };

    // The well-formed file the cases below spoil one way each.
    Function good;
    ASSERT_TRUE(LoadFrom(good, file(set({{0, 2}}), words({2, 0, 0}), samples({4, 4}))));
    EXPECT_EQ(good.GetSampleCount(), 2u);

    struct Case
    {
        const char* name;
        std::string data;
    };
    // The large counts also probe 32-bit arithmetic: 0x40000000 vertices of 12 bytes make
    // 0x300000000 bytes, whose low 32 bits are zero, so a wrapped product would seem to fit in any
    // chunk. The count of 3 vertices needs 36 bytes where 12 follow. An index of 0xFFFFFFFF is -1
    // when read as signed.
    const Case cases[] = {
        {"huge sample count", file(set({{0}}), words({1, 0}), words({0xFFFFFFFFu, 2}))},
        {"huge vertex count", file(set({{0}}), words({1, 0}), words({1, 0x40000000u}))},
        {"vertex count beyond the chunk", file(set({{0}}), words({1, 0}), words({1, 3, 0, 0, 0}))},
        {"huge set count", file(words({0xFFFFFFF0u}), words({1, 0}), samples({4}))},
        {"huge offset count", file(words({1, 0x7FFFFFFFu}), words({1, 0}), samples({4}))},
        {"huge index count", file(set({{0}}), words({0xFFFFFFFFu, 0}), samples({4}))},
        {"index naming a missing set", file(set({{0}}), words({2, 0, 1}), samples({4, 4}))},
        {"negative index", file(set({{0}}), words({1, 0xFFFFFFFFu}), samples({4}))},
        {"fewer indices than samples", file(set({{0}}), words({1, 0}), samples({4, 4}))},
        {"offset beyond the vertices", file(set({{0, 5}}), words({1, 0}), samples({4}))},
        {"descending offsets", file(set({{0, 3, 2}}), words({1, 0}), samples({4}))},
        {"negative offset", file(set({{-1, 2}}), words({1, 0}), samples({4}))},
        {"indices without sets", file(words({0}), words({1, 0}), samples({4}))},
        {"double range of version 2 in 4 bytes", Build(
                                                     [](IChunkOutputStream& stream)
                                                     {
                                                         const auto cloud = stream.BeginChunk(3);
                                                         const auto base = stream.BeginChunk(2);
                                                         // Version 2 stores the range as doubles, so the four
                                                         // bytes of the float below are half of what the
                                                         // reader needs.
                                                         WriteChunk(stream, 0, std::int32_t(2));
                                                         WriteChunk(stream, 1, 0.5f);
                                                     })},
    };
    for (const Case& c : cases)
    {
        Function function;
        // The function starts with a sample, so the checks below show that a failed load leaves it
        // empty rather than with its old or half-read contents.
        const PolylineMesh previous = Sample(3, 1);
        function.AddSample(&previous);
        EXPECT_FALSE(LoadFrom(function, c.data)) << c.name;
        EXPECT_EQ(function.GetSampleCount(), 0u) << c.name;
        EXPECT_TRUE(function.GetStripOffsetSets().empty()) << c.name;
        const IGeometry* out = nullptr;
        EXPECT_FALSE(function.Evaluate(0.0, out)) << c.name;
    }
}

TEST(TimeSampledGeometry, CutAndDamagedFilesNeverLoadGarbage)
{
    ASSERT_TRUE(Function::Register());
    Function function(0.0, 1.0);
    for (int k = 0; k < 4; ++k)
    {
        // Integer division gives vertex counts 6, 6, 8, 8, so the file has pairs that blend and
        // one pair that does not.
        const PolylineMesh sample = Sample(6 + 2 * (k / 2), static_cast<float>(k), {0, 3});
        function.AddSample(&sample);
    }
    const std::string data = Save(function);

    // Every cut either fails or gives a function that evaluates within its own arrays.
    for (std::size_t length = 0; length < data.size(); ++length)
    {
        const std::shared_ptr<IPersistent> restored = Restore(data.substr(0, length));
        if (restored != nullptr)
        {
            auto* loaded = dynamic_cast<Function*>(restored.get());
            ASSERT_NE(loaded, nullptr);
            const IGeometry* out = nullptr;
            // A cut file may have lost its range; a positive spacing lets the evaluation go on to
            // the sample arrays. At 1.5 the whole file would be between the 6-vertex and 8-vertex
            // samples.
            loaded->SetCoordinateDelta(1.0);
            loaded->Evaluate(1.5, out);
        }
    }

    // A fixed seed repeats the same damage on each run with the same standard library, so a
    // failing trial can be reproduced.
    std::mt19937 random(17);
    std::uniform_int_distribution<std::size_t> position(0, data.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 3000; ++trial)
    {
        std::string damaged = data;
        for (int k = 0; k < 3; ++k)
        {
            damaged[position(random)] = static_cast<char>(byte(random));
        }
        const std::shared_ptr<IPersistent> restored = Restore(damaged);
        // Casting a null pointer gives null, so refused data and an object of another class are
        // both passed over.
        auto* loaded = dynamic_cast<Function*>(restored.get());
        if (loaded != nullptr)
        {
            loaded->SetCoordinateDelta(0.5);
            const IGeometry* out = nullptr;
            // With spacing 0.5 and an undamaged start these are positions 0, 1.4, 2.6 and 18: a
            // sample, a pair of unequal counts, a blended pair, and past the end.
            for (const double x : {0.0, 0.7, 1.3, 9.0})
            {
                if (loaded->Evaluate(x, out))
                {
                    const auto* mesh = static_cast<const PolylineMesh*>(out);
                    for (unsigned strip = 0; strip < mesh->GetStripCount(); ++strip)
                    {
                        ASSERT_GE(mesh->GetStripVertexCount(strip), 0);
                        // The cast turns a negative offset into a huge number, so this one
                        // comparison catches both ends of the range.
                        ASSERT_LE(static_cast<unsigned>(mesh->GetStripOffset(strip)), mesh->GetVertexCount());
                    }
                }
            }
        }
    }
}

} // namespace TimeSampledGeometryTests
