#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Core/ParameterContainer.h"
#include "Private/Operators/Strands/Lengthener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace LengthenerTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using namespace OperatorTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::RampMap;
using HairTestSupport::ReportCapture;

// Four strands: straight along +Y of 7 points (length 6), a bent one, one of 10 points along +X, and a short one.
void FillHair(TestHair& hair)
{
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 7),
                                     {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(2, 1, 0), Vector3(2, 3, 1)},
                                     StraightStrand(Vector3(0, 0, 2), Vector3(1, 0, 0), 10),
                                     StraightStrand(Vector3(5, 0, 0), Vector3(0, 0, 1), 2)});
}

// A grey ramp (grey = u) that notes the threads asking for its colours, as a host's map that answers on its scene's
// thread only would need.
class ThreadNotingMap final : public ITextureMapSA
{
public:
    float GetValue(const TextureMapContext&, const Vector3& point) const override { return point[0]; }
    void Prepare(TextureMapContext&) const override {}
    float GetSurfaceValue(const Vector3& point, const MeshSurfacePosition*) const override { return point[0]; }
    void GetColor(Vector3& out, const TextureMapContext&, const Vector3& point) const override
    {
        out = Vector3(point[0], point[0], point[0]);
    }
    void GetSurfaceColor(Vector3& out, const Vector3& point, const MeshSurfacePosition*) const override
    {
        out = Vector3(point[0], point[0], point[0]);
    }
    void GetColors(const Vector3* points, int count, Vector3* outColors, const TextureMapContext&) const override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            threads.push_back(std::this_thread::get_id());
        }
        for (int i = 0; i < count; ++i)
        {
            outColors[i] = Vector3(points[i][0], points[i][0], points[i][0]);
        }
    }
    bool EvaluatesSurfacePositions() const override { return false; }
    bool IsAnimated() const override { return false; }

    mutable std::vector<std::thread::id> threads;

private:
    mutable std::mutex mutex_;
};

Lengthener MakeLengthener(float value, bool useScaling, bool absolute)
{
    Lengthener lengthener;
    lengthener.SetFloat(Lengthener::Parameter_Value, value);
    lengthener.SetBool(Lengthener::Parameter_UseScaling, useScaling);
    lengthener.SetBool(Lengthener::Parameter_SetAbsoluteLength, absolute);
    return lengthener;
}

} // namespace

TEST(Lengthener, Definition)
{
    const Zantiv::Core::OperatorDefinition& definition = Lengthener::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Length");
    EXPECT_EQ(definition.type, 10);
    ASSERT_EQ(definition.GetParameterCount(), 9);
    const char* names[] = {"value",        "randomize",          "randomSeed", "strandGroup",      "minimumValue",
                           "maximumValue", "strandGroupPattern", "useScaling", "setAbsoluteLength"};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_STREQ(definition.GetParameterDefinition(std::uint32_t(i)).name, names[i]);
    }
    EXPECT_EQ(definition.GetParameterDefinition(4).defaultValue.GetFloat(), 0.001f);
    EXPECT_EQ(definition.GetParameterDefinition(5).defaultValue.GetFloat(), 99999.0f);
    EXPECT_EQ(&definition, &Lengthener::GetDefinition());
}

TEST(Lengthener, DefaultsKeepEveryPointInBothModes)
{
    for (bool useScaling : {false, true})
    {
        TestHair hair;
        FillHair(hair);
        const auto before = ReadAll(hair, CoordinateSpace_Strand);
        Lengthener lengthener;
        lengthener.SetBool(Lengthener::Parameter_UseScaling, useScaling);
        lengthener.Apply(hair, nullptr);
        ExpectSameStrands(ReadAll(hair, CoordinateSpace_Strand), before);
    }
    TestHair empty;
    Lengthener lengthener;
    lengthener.Apply(empty, nullptr);
    EXPECT_EQ(empty.GetStrandCount(), 0);
}

TEST(Lengthener, RatiosResampleOrScale)
{
    const struct
    {
        float value;
        bool useScaling;
        bool absolute;
        int strand;
        int point;
        Vector3 expected;
    } cases[] = {
        // Resampling: ratio 2 doubles the straight strand, the outer half extrapolated along its last segment.
        {2.0f, false, false, 0, 6, Vector3(0, 12, 0)},
        {2.0f, false, false, 0, 2, Vector3(0, 4, 0)},
        {0.5f, false, false, 0, 1, Vector3(0, 0.5f, 0)},
        {0.5f, false, false, 1, 3, Vector3(1, 1, 0) * 0.5f + Vector3(2, 1, 0) * 0.5f},
        // Ratio 1.05 on 10 points: point 9 (t = 9.45) lands exactly on the old tip.
        {1.05f, false, false, 2, 9, Vector3(9, 0, 2)},
        {1.05f, false, false, 2, 4, Vector3(4.2f, 0, 2)},
        // Scaling about the root keeps the shape.
        {2.0f, true, false, 1, 3, Vector3(1, 0, 0) + (Vector3(2, 3, 1) - Vector3(1, 0, 0)) * 2.0f},
        {0.5f, true, false, 1, 2, Vector3(1.5f, 0.5f, 0)},
        // Absolute length 3 on the 7-point strand of length 6: ratio 0.5.
        {3.0f, false, true, 0, 5, Vector3(0, 2.5f, 0)},
        {3.0f, false, true, 3, 1, Vector3(5, 0, 3)},
        {3.0f, true, true, 2, 9, Vector3(3, 0, 2)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " scaling " << c.useScaling << " absolute "
                                        << c.absolute << " strand " << c.strand << " point " << c.point);
        TestHair hair;
        FillHair(hair);
        MakeLengthener(c.value, c.useScaling, c.absolute).Apply(hair, nullptr);
        const auto strands = ReadAll(hair, CoordinateSpace_Strand);
        ExpectNear(strands[std::size_t(c.strand)][std::size_t(c.point)], c.expected, 1e-5f);
        if (c.absolute)
        {
            // Resampling by point index keeps exact lengths only on strands of equal segments (all but strand 1).
            for (std::size_t s = 0; s < strands.size(); ++s)
            {
                if (c.useScaling || s != 1)
                {
                    EXPECT_NEAR(Length(strands[s]), c.value, 1e-4f) << s;
                }
            }
        }
    }
}

TEST(Lengthener, AbsoluteLengthPerStrandGroup)
{
    TestHair hair;
    FillHair(hair);
    SetGroups(hair, {1, 2, 2, 3});
    const auto before = ReadAll(hair, CoordinateSpace_Strand);
    Lengthener lengthener = MakeLengthener(4.0f, true, true);
    lengthener.SetString(Lengthener::Parameter_StrandGroupPattern, L"2");
    lengthener.Apply(hair, nullptr);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    ExpectSameStrands({after[0], after[3]}, {before[0], before[3]});
    EXPECT_NEAR(Length(after[1]), 4.0f, 1e-4f);
    EXPECT_NEAR(Length(after[2]), 4.0f, 1e-4f);

    // Minimum and maximum clamp before the division, so in absolute mode they are lengths.
    Lengthener clamped = MakeLengthener(40.0f, true, true);
    clamped.SetFloat(Lengthener::Parameter_MaximumValue, 5.0f);
    clamped.SetString(Lengthener::Parameter_StrandGroupPattern, L"1,3");
    clamped.Apply(hair, nullptr);
    const auto clampedStrands = ReadAll(hair, CoordinateSpace_Strand);
    EXPECT_NEAR(Length(clampedStrands[0]), 5.0f, 1e-4f);
    EXPECT_NEAR(Length(clampedStrands[3]), 5.0f, 1e-4f);
    EXPECT_NEAR(Length(clampedStrands[1]), 4.0f, 1e-4f);
}

TEST(Lengthener, RandomizeIsReproducibleAndFollowsStrandIds)
{
    const auto run = [](bool reversed, bool serial)
    {
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        std::vector<unsigned> ids;
        for (int s = 0; s < 40; ++s)
        {
            const int k = reversed ? 39 - s : s;
            strands.push_back(StraightStrand(Vector3(float(k), 0, 0), Vector3(0, 1, 0), 5));
            ids.push_back(unsigned(1000 + 7 * k));
        }
        HairTestSupport::FillHair(hair, strands);
        SetIds(hair, ids);
        Lengthener lengthener = MakeLengthener(1.0f, true, false);
        lengthener.SetFloat(Lengthener::Parameter_Randomize, 1.0f);
        lengthener.SetInt(Lengthener::Parameter_RandomSeed, 17);
        if (serial)
        {
            SerialLoops serialLoops;
            lengthener.Apply(hair, nullptr);
        }
        else
        {
            lengthener.Apply(hair, nullptr);
        }
        std::vector<float> lengths(40);
        const auto after = ReadAll(hair, CoordinateSpace_Strand);
        for (int s = 0; s < 40; ++s)
        {
            lengths[std::size_t(reversed ? 39 - s : s)] = Length(after[std::size_t(s)]);
        }
        return lengths;
    };
    const std::vector<float> lengths = run(false, false);
    EXPECT_EQ(lengths, run(false, true));
    EXPECT_EQ(lengths, run(true, false));
    float smallest = 4.0f;
    float largest = 0.0f;
    for (float length : lengths)
    {
        EXPECT_GT(length, 0.0f);
        EXPECT_LE(length, 4.0f);
        smallest = std::min(smallest, length);
        largest = std::max(largest, length);
    }
    EXPECT_LT(smallest, 1.0f);
    EXPECT_GT(largest, 3.0f);
}

TEST(Lengthener, MapAndChannelMultiplyTheValue)
{
    TestHair hair;
    FillHair(hair);
    SetStrandU(hair, {1.0f, 0.5f, 0.25f, 2.0f});
    SetPerStrandChannel(hair, {1.0f, 2.0f, 4.0f, 1.0f});
    RampMap map(1.0f, 0.0f); // grey = u
    Lengthener lengthener = MakeLengthener(1.0f, true, false);
    StrandMapMultiplier multiplier;
    multiplier.sampler = StrandMapSampler(&map, false);
    lengthener.SetValueMultiplier(multiplier);
    lengthener.SetValueChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
    lengthener.Apply(hair, nullptr);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    EXPECT_NEAR(Length(after[0]), 6.0f, 1e-4f);
    EXPECT_NEAR(Length(after[1]), Length({Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(2, 1, 0), Vector3(2, 3, 1)}),
                1e-4f);
    EXPECT_NEAR(Length(after[2]), 9.0f, 1e-4f);
    EXPECT_NEAR(Length(after[3]), 2.0f, 1e-4f);
    EXPECT_EQ(map.batches, 1);
    EXPECT_FALSE(lengthener.GetValueMultiplier().sampler.IsContextPrepared());
}

// The node's case: the output shares its vertices with the input hair until the operator writes them.
TEST(Lengthener, MappedCopyOfASharedHairMatchesSerialRunAndLeavesTheInput)
{
    TestHair input;
    std::vector<std::vector<Vector3>> strands;
    std::vector<float> u;
    // More strands than one fetch of the map's colours takes.
    constexpr int Points = 6;
    for (int s = 0; s < 20000; ++s)
    {
        strands.push_back(StraightStrand(Vector3(float(s % 50), 0, float(s / 50)), Vector3(0.1f, 1, 0.2f), Points));
        u.push_back(float(s % 97) / 96.0f);
    }
    HairTestSupport::FillHair(input, strands);
    SetStrandU(input, u);
    const auto before = ReadAll(input, CoordinateSpace_Strand);
    const auto run = [&](bool serial, bool useScaling)
    {
        TestHair output;
        output.CopyFrom(static_cast<const IHair&>(input), true, true, true, true, true);
        EXPECT_TRUE(output.VertexHolder().SharesWith(input.VertexHolder()));
        ThreadNotingMap map;
        Lengthener lengthener = MakeLengthener(1.7f, useScaling, false);
        StrandMapMultiplier multiplier;
        multiplier.sampler = StrandMapSampler(&map, false);
        lengthener.SetValueMultiplier(multiplier);
        if (serial)
        {
            SerialLoops serialLoops;
            EXPECT_TRUE(lengthener.Apply(output, nullptr));
        }
        else
        {
            EXPECT_TRUE(lengthener.Apply(output, nullptr));
        }
        EXPECT_FALSE(map.threads.empty());
        for (const std::thread::id thread : map.threads)
        {
            EXPECT_EQ(thread, std::this_thread::get_id());
        }
        const auto& stored = output.VertexHolder().Read();
        return std::vector<Vector3>(stored.begin(), stored.end());
    };
    for (bool useScaling : {false, true})
    {
        SCOPED_TRACE(useScaling ? "scaling" : "resampling");
        const std::vector<Vector3> parallel = run(false, useScaling);
        const std::vector<Vector3> serial = run(true, useScaling);
        ASSERT_EQ(parallel.size(), serial.size());
        for (std::size_t v = 0; v < serial.size(); ++v)
        {
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_EQ(parallel[v][k], serial[v][k]) << v;
            }
        }
        ExpectSameStrands(ReadAll(input, CoordinateSpace_Strand), before);
    }
    // The map's grey under strand 48 is 0.5: scaled by 1.7 * 0.5.
    const std::vector<Vector3> changed = run(false, true);
    const float length = Length(std::vector<Vector3>(changed.begin() + 48 * Points, changed.begin() + 49 * Points));
    EXPECT_NEAR(length, Length(before[48]) * 1.7f * 0.5f, 1e-3f);
}

TEST(Lengthener, MissingChannelsAndNotANumberNeverShrinkStrands)
{
    ReportCapture capture;
    TestHair hair;
    FillHair(hair);
    SetPerStrandChannel(hair, {1.0f, std::nanf(""), 3.0f, 1.0f});
    const auto before = ReadAll(hair, CoordinateSpace_Strand);

    // A channel the hair does not have, or a mesh colour set without a mesh: ignored with a warning.
    for (const StrandChannelSelector selector : {StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 4},
                                                 StrandChannelSelector{StrandChannelSelector::Type_PerVertex, 0},
                                                 StrandChannelSelector{StrandChannelSelector::Type_VertexColor, 0}})
    {
        capture.log.messages.clear();
        Lengthener lengthener;
        lengthener.SetValueChannel(selector);
        lengthener.Apply(hair, nullptr);
        ExpectSameStrands(ReadAll(hair, CoordinateSpace_Strand), before);
        EXPECT_EQ(capture.log.messages.size(), 1u);
    }

    // A NaN value keeps the strand; the others are changed.
    capture.log.messages.clear();
    Lengthener lengthener = MakeLengthener(1.0f, true, false);
    lengthener.SetValueChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
    lengthener.Apply(hair, nullptr);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    ExpectSameStrands({after[1]}, {before[1]});
    EXPECT_NEAR(Length(after[2]), 27.0f, 1e-4f);
    ASSERT_EQ(capture.log.messages.size(), 1u);
    EXPECT_EQ(capture.log.messages[0],
              L"Length: 1 strands keep their length because their length value is not a number");
    EXPECT_EQ(capture.Failures(), 0u);
}

TEST(Lengthener, OnePointAndZeroLengthStrandsStayFinite)
{
    ReportCapture capture;
    for (bool absolute : {false, true})
    {
        for (bool useScaling : {false, true})
        {
            TestHair hair;
            HairTestSupport::FillHair(hair, {{Vector3(1, 2, 3)},
                                             std::vector<Vector3>(4, Vector3(2, 2, 2)),
                                             StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 2)});
            const auto before = ReadAll(hair, CoordinateSpace_Strand);
            MakeLengthener(1e30f, useScaling, absolute).Apply(hair, nullptr);
            const auto after = ReadAll(hair, CoordinateSpace_Strand);
            EXPECT_TRUE(AllFinite(after));
            ExpectSameStrands({after[0], after[1]}, {before[0], before[1]});
        }
    }
    // Tiny strands with an absolute length: huge ratios never overflow.
    TestHair tiny;
    HairTestSupport::FillHair(tiny, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 5, 1e-30f)});
    MakeLengthener(90000.0f, false, true).Apply(tiny, nullptr);
    EXPECT_TRUE(AllFinite(ReadAll(tiny, CoordinateSpace_Strand)));
    EXPECT_EQ(capture.Failures(), 0u);
}

TEST(Lengthener, ParametersRoundTripThroughTemplatesAndContainers)
{
    Lengthener source;
    source.SetFloat(Lengthener::Parameter_Value, 2.5f);
    source.SetInt(Lengthener::Parameter_RandomSeed, 9);
    source.SetString(Lengthener::Parameter_StrandGroupPattern, L"1:3");
    source.SetBool(Lengthener::Parameter_SetAbsoluteLength, true);
    Lengthener target;
    Zantiv::Core::ParameterContainer::CopyParameters(source, target, Lengthener::GetDefinition(), nullptr, nullptr);
    float value = 0.0f;
    int seed = 0;
    const wchar_t* pattern = nullptr;
    bool absolute = false;
    target.GetFloat(Lengthener::Parameter_Value, value);
    target.GetInt(Lengthener::Parameter_RandomSeed, seed);
    target.GetString(Lengthener::Parameter_StrandGroupPattern, pattern);
    target.GetBool(Lengthener::Parameter_SetAbsoluteLength, absolute);
    EXPECT_EQ(value, 2.5f);
    EXPECT_EQ(seed, 9);
    EXPECT_STREQ(pattern, L"1:3");
    EXPECT_TRUE(absolute);
}

} // namespace LengthenerTests
