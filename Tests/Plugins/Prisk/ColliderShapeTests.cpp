#include "Geometry/Native/Box3Geometry.h"
#include "Geometry/Native/GenericRegularDiscreetFunction1.h"
#include "Geometry/Native/Sphere.h"

#include "Tests/Plugins/Prisk/PriskTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

namespace ColliderShapeTests
{

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk::TestSupport;
using Zantiv::Testing::CheckRecorder;
using RecordedTransform = GenericRegularDiscreetFunction1<Transform, 2>;

/// A transform whose translation is (value, 0, 0).
Transform Shifted(float value)
{
    Transform transform = Transform::Identity();
    transform(0, 3) = value;
    return transform;
}

TEST(ColliderShapes, SphereBoundsItsRadius)
{
    Sphere sphere;
    EXPECT_EQ(sphere.GetType(), GeometryType_Sphere);
    EXPECT_EQ(sphere.GetRadius(), 0.0f);
    EXPECT_EQ(sphere.GetBoundingBox().min(), Vector3(0, 0, 0));
    EXPECT_EQ(sphere.GetBoundingBox().max(), Vector3(0, 0, 0));
    sphere.SetRadius(2);
    EXPECT_EQ(sphere.GetBoundingBox().min(), Vector3(-2, -2, -2));
    EXPECT_EQ(sphere.GetBoundingBox().max(), Vector3(2, 2, 2));
    UniqueHandle<IGeometry> clone = sphere.Clone();
    sphere.SetRadius(3);
    EXPECT_EQ(dynamic_cast<Sphere&>(*clone).GetRadius(), 2.0f);
}

TEST(ColliderShapes, BoxStartsAtZeroAndClonesIndependently)
{
    Box3Geometry box;
    EXPECT_EQ(box.GetType(), GeometryType_Box3);
    EXPECT_EQ(box.GetBoundingBox().min(), Vector3(0, 0, 0));
    EXPECT_EQ(box.GetBoundingBox().max(), Vector3(0, 0, 0));
    box.SetBox(Box<3, float>(Vector3(-1, -2, -3), Vector3(1, 2, 3)));
    UniqueHandle<IGeometry> clone = box.Clone();
    ASSERT_NE(clone.deleter(), nullptr);
    box.SetBox(Box<3, float>(Vector3(0, 0, 0), Vector3(0, 0, 0)));
    EXPECT_EQ(clone->GetBoundingBox().max(), Vector3(1, 2, 3));
}

RecordedTransform ThreeSamples()
{
    RecordedTransform function;
    function.SetCoordinateStart(1.0);
    function.SetCoordinateDelta(0.5);
    for (const float value : {10.0f, 20.0f, 30.0f})
    {
        function.AddSample(Shifted(value));
    }
    return function;
}

TEST(RecordedTransform, EachIntervalAnswersItsSampleWithoutBlending)
{
    RecordedTransform function = ThreeSamples();
    struct Row
    {
        double time;
        bool found;
        float value;
    };
    for (const Row& row : {Row{1.0, true, 10}, Row{1.49, true, 10}, Row{1.5, true, 20}, Row{2.49, true, 30},
                           Row{2.5, false, 0}, Row{0.99, false, 0}, Row{1e300, false, 0}})
    {
        Transform result = Transform::Zero();
        EXPECT_EQ(function.Evaluate(row.time, result), row.found) << row.time;
        EXPECT_EQ(result(0, 3), row.value) << row.time;
    }
    Transform clamped;
    ASSERT_TRUE(function.EvaluateClamped(0.5, clamped));
    EXPECT_EQ(clamped(0, 3), 10.0f);
    ASSERT_TRUE(function.EvaluateClamped(7.0, clamped));
    EXPECT_EQ(clamped(0, 3), 30.0f);
}

TEST(RecordedTransform, IntervalsThatAreNotPositiveAreReported)
{
    RecordedTransform function = ThreeSamples();
    function.SetCoordinateDelta(0.0);
    CheckRecorder checks;
    Transform result;
    EXPECT_FALSE(function.Evaluate(1.0, result));
    EXPECT_FALSE(function.EvaluateClamped(1.0, result));
    EXPECT_EQ(checks.LastCondition(), "RegularDiscreetFunction1<T>::coordinateDelta_ > 0");
}

TEST(RecordedTransform, ClearKeepsStartAndInterval)
{
    RecordedTransform function = ThreeSamples();
    function.Clear();
    EXPECT_EQ(function.GetSampleCount(), 0u);
    function.AddSample(Shifted(5));
    Transform result;
    ASSERT_TRUE(function.Evaluate(1.0, result));
    EXPECT_EQ(result(0, 3), 5.0f);
}

bool Load(RecordedTransform& function, const std::string& data)
{
    return ReadChunks(data, [&](IChunkInputStream& stream) { return function.Load(stream); });
}

TEST(RecordedTransform, SavedFunctionsRoundTrip)
{
    RecordedTransform function = ThreeSamples();
    const std::string data = WriteChunks([&](IChunkOutputStream& stream) { EXPECT_TRUE(function.SaveChunks(stream)); });
    RecordedTransform loaded;
    ASSERT_TRUE(Load(loaded, data));
    EXPECT_EQ(loaded.GetSampleCount(), 3u);
    EXPECT_EQ(loaded.GetCoordinateStart(), 1.0);
    EXPECT_EQ(loaded.GetCoordinateDelta(), 0.5);
    EXPECT_EQ(loaded.GetSamples()[2](0, 3), 30.0f);

    // An inner version of 1 reads start and interval as four-byte floats.
    const std::string older = WriteChunks(
        [](IChunkOutputStream& stream)
        {
            const auto chunk = stream.BeginChunk(2);
            WriteChunk(stream, 0, std::int32_t(1));
            WriteChunk(stream, 1, 4.0f);
            WriteChunk(stream, 2, 0.25f);
        });
    RecordedTransform fromOlder;
    ASSERT_TRUE(Load(fromOlder, older));
    EXPECT_EQ(fromOlder.GetCoordinateStart(), 4.0);
    EXPECT_EQ(fromOlder.GetCoordinateDelta(), 0.25);
}

TEST(RecordedTransform, SampleCountsAreCheckedAgainstTheChunk)
{
    const auto samples = [](std::uint32_t count, int written, bool withCount = true)
    {
        return WriteChunks(
            [&](IChunkOutputStream& stream)
            {
                const auto chunk = stream.BeginChunk(1);
                if (withCount)
                {
                    Put(*chunk, count);
                }
                for (int k = 0; k < written; ++k)
                {
                    Put(*chunk, Shifted(static_cast<float>(k)));
                }
            });
    };
    RecordedTransform function = ThreeSamples();
    // No count at all: the samples stay and the load goes on.
    EXPECT_TRUE(Load(function, samples(0, 0, false)));
    EXPECT_EQ(function.GetSampleCount(), 3u);
    for (const std::string& data : {samples(2, 1), samples(0xFFFFFFFFu, 1), samples(0x10000000u, 0)})
    {
        LogCapture log;
        EXPECT_FALSE(Load(function, data));
        EXPECT_EQ(function.GetSampleCount(), 3u);
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
    EXPECT_TRUE(Load(function, samples(1, 1)));
    EXPECT_EQ(function.GetSampleCount(), 1u);
}

} // namespace ColliderShapeTests
