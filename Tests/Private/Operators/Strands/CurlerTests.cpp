#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/CurveDiagramData.h"
#include "Private/Hair/Utilities.h"
#include "Private/Operators/Strands/Curler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace CurlerTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using namespace OperatorTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

constexpr float TwoPi = 6.28318530717958647692f;

// A curler without noise: waveform, phase 1, magnitude 1, no stretch or offset.
Curler MakeCurler(Curler::WaveformType waveform)
{
    Curler curler;
    curler.SetInt(Curler::Parameter_Waveform, int(waveform));
    curler.SetFloat(Curler::Parameter_Phase, 1.0f);
    curler.SetFloat(Curler::Parameter_NoiseAmount, 0.0f);
    curler.SetRestrictToFlagged(false);
    return curler;
}

// Strands along +Y without transforms or surface positions get the up vector (0, 0, 1): the side axis X of their
// point frames is (-1, 0, 0) and the second axis Y is (0, 0, 1).
const Vector3 SideAxis(-1, 0, 0);
const Vector3 SecondAxis(0, 0, 1);

} // namespace

TEST(Curler, Definition)
{
    const Zantiv::Core::OperatorDefinition& definition = Curler::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Curl");
    EXPECT_EQ(definition.type, 0);
    ASSERT_EQ(definition.GetParameterCount(), 10);
    const Zantiv::Core::ParameterDefinition& waveform = definition.GetParameterDefinition(0);
    EXPECT_STREQ(waveform.name, "waveform");
    EXPECT_EQ(waveform.defaultValue.GetInt(), 1);
    ASSERT_EQ(waveform.valueEnumerationEntries.size(), 2u);
    EXPECT_EQ(waveform.valueEnumerationEntries[1], L"Helix");
    EXPECT_STREQ(definition.GetParameterDefinition(9).name, "strandGroupPattern");
}

TEST(Curler, SineAndHelixWaves)
{
    for (Curler::WaveformType waveform : {Curler::WaveformType::Sine, Curler::WaveformType::Helix})
    {
        SCOPED_TRACE(waveform == Curler::WaveformType::Sine ? "sine" : "helix");
        TestHair hair;
        HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 11),
                                         StraightStrand(Vector3(3, 0, 0), Vector3(0, 1, 0), 11, 0.5f)});
        Curler curler = MakeCurler(waveform);
        curler.Apply(hair);
        const auto after = ReadAll(hair, CoordinateSpace_Strand);
        for (int i = 0; i <= 10; ++i)
        {
            const float sine = std::sin(TwoPi * float(i) / 10.0f);
            const float cosine =
                waveform == Curler::WaveformType::Helix ? std::cos(TwoPi * float(i) / 10.0f) - 1.0f : 0.0f;
            ExpectNear(after[0][std::size_t(i)], Vector3(0, float(i), 0) + SideAxis * sine + SecondAxis * cosine,
                       2e-5f);
            // Half as long as the longest strand: half the amplitude.
            ExpectNear(after[1][std::size_t(i)],
                       Vector3(3, 0.5f * float(i), 0) + (SideAxis * sine + SecondAxis * cosine) * 0.5f, 2e-5f);
        }
        if (waveform == Curler::WaveformType::Helix)
        {
            ExpectNear(after[0][5] - Vector3(0, 5, 0), Vector3(0, 0, -2), 2e-5f);
        }
    }
}

TEST(Curler, LengthDependentWavesFollowTheDistanceFromTheRoot)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 11, 5.0f),
                                     StraightStrand(Vector3(3, 0, 0), Vector3(0, 1, 0), 11, 2.5f)});
    Curler curler = MakeCurler(Curler::WaveformType::Sine);
    curler.SetBool(Curler::Parameter_IsLengthDependent, true);
    curler.Apply(hair);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    // 20 units from the root both strands are at u = 0.2; the shorter one curls half as much.
    const float sine = std::sin(TwoPi * 0.2f);
    ExpectNear(after[0][4], Vector3(0, 20, 0) + SideAxis * sine, 2e-5f);
    ExpectNear(after[1][8], Vector3(3, 20, 0) + SideAxis * (0.5f * sine), 2e-5f);
}

TEST(Curler, RejectedStrandsStillCountTowardsTheLongestLength)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 11, 4.0f),
                                     StraightStrand(Vector3(3, 0, 0), Vector3(0, 1, 0), 11)});
    SetGroups(hair, {1, 2});
    const auto before = ReadAll(hair, CoordinateSpace_Strand);
    Curler curler = MakeCurler(Curler::WaveformType::Sine);
    curler.SetString(Curler::Parameter_StrandGroupPattern, L"2");
    curler.Apply(hair);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    ExpectSameStrands({after[0]}, {before[0]});
    ExpectNear(after[1][1], Vector3(3, 1, 0) + SideAxis * (0.25f * std::sin(TwoPi * 0.1f)), 2e-5f);
}

TEST(Curler, CurveChannelAndMapScaleTheAmplitude)
{
    CurveDiagramData curve;
    curve.SetConstant(0.5f);
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 11),
                                     StraightStrand(Vector3(3, 0, 0), Vector3(0, 1, 0), 11)});
    SetStrandU(hair, {1.0f, 0.5f});
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    std::vector<float> magnitudes(22, 4.0f);
    hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 22, magnitudes.data());
    HairTestSupport::RampMap map(1.0f, 0.0f);

    Curler curler = MakeCurler(Curler::WaveformType::Sine);
    curler.SetMagnitudeCurve(&curve);
    curler.SetMagnitudeChannel(StrandChannelSelector{StrandChannelSelector::Type_PerVertex, 0});
    curler.SetMagnitudeMap(StrandMapMultiplier{StrandMapSampler(&map, false)});
    curler.Apply(hair);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    const float sine = std::sin(TwoPi * 0.3f);
    ExpectNear(after[0][3], Vector3(0, 3, 0) + SideAxis * (0.5f * 4.0f * 1.0f * sine), 2e-5f);
    ExpectNear(after[1][3], Vector3(3, 3, 0) + SideAxis * (0.5f * 4.0f * 0.5f * sine), 2e-5f);
    EXPECT_FALSE(curler.GetMagnitudeMap().sampler.IsContextPrepared());

    // The phase channel doubles the frequency of strand 1 only.
    TestHair phased;
    HairTestSupport::FillHair(phased, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 11),
                                       StraightStrand(Vector3(3, 0, 0), Vector3(0, 1, 0), 11)});
    SetPerStrandChannel(phased, {1.0f, 2.0f});
    Curler phaseCurler = MakeCurler(Curler::WaveformType::Sine);
    phaseCurler.SetPhaseChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
    phaseCurler.Apply(phased);
    const auto phasedAfter = ReadAll(phased, CoordinateSpace_Strand);
    ExpectNear(phasedAfter[1][1], Vector3(3, 1, 0) + SideAxis * std::sin(2.0f * TwoPi * 0.1f), 2e-5f);
}

TEST(Curler, NoiseVariesStrandsReproducibly)
{
    const auto run = [](bool serial)
    {
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        std::vector<float> u;
        for (int s = 0; s < 30; ++s)
        {
            strands.push_back(StraightStrand(Vector3(float(s), 0, 0), Vector3(0, 1, 0), 8));
            u.push_back(float(s) * 0.037f);
        }
        HairTestSupport::FillHair(hair, strands);
        SetStrandU(hair, u);
        Curler curler;
        curler.SetRestrictToFlagged(false);
        if (serial)
        {
            SerialLoops loops;
            curler.Apply(hair);
        }
        else
        {
            curler.Apply(hair);
        }
        return ReadAll(hair, CoordinateSpace_Strand);
    };
    const auto after = run(false);
    ExpectSameStrands(after, run(true));
    EXPECT_TRUE(AllFinite(after));
    // Strands with other coordinates curl otherwise.
    EXPECT_NE(after[3][5][0] - 3.0f, after[17][5][0] - 17.0f);
}

TEST(Curler, RestrictsToFlaggedStrandsWhileSomeAreSelected)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 5),
                                     StraightStrand(Vector3(3, 0, 0), Vector3(0, 1, 0), 5),
                                     StraightStrand(Vector3(6, 0, 0), Vector3(0, 1, 0), 5)});
    SetPerStrandChannel(hair, {1.0f, 0.0f, std::nanf("")});
    const unsigned selected = 0;
    hair.SetSelectedStrandIds(&selected, 1);
    const auto before = ReadAll(hair, CoordinateSpace_Strand);
    Curler curler = MakeCurler(Curler::WaveformType::Helix);
    curler.SetRestrictToFlagged(true);
    curler.Apply(hair);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    EXPECT_NE(after[0][2], before[0][2]);
    ExpectSameStrands({after[1]}, {before[1]});
    EXPECT_NE(after[2][2], before[2][2]); // NaN counts as flagged
}

TEST(Curler, DegenerateStrandsAndEmptyHairs)
{
    ReportCapture capture;
    TestHair empty;
    empty.SetCoordinateSpaceValue(CoordinateSpace_Object);
    Curler curler = MakeCurler(Curler::WaveformType::Helix);
    curler.Apply(empty);
    EXPECT_EQ(empty.GetCoordinateSpace(), CoordinateSpace_Object);

    // Every strand of zero length (or one point): nothing to curl by, and nothing becomes NaN.
    TestHair flat;
    HairTestSupport::FillHair(flat, {{Vector3(1, 2, 3)}, std::vector<Vector3>(5, Vector3(2, 2, 2))},
                              CoordinateSpace_Object);
    const auto before = ReadAll(flat, CoordinateSpace_Strand);
    curler.Apply(flat);
    ExpectSameStrands(ReadAll(flat, CoordinateSpace_Strand), before);

    // A zero-length strand beside a real one.
    TestHair mixed;
    HairTestSupport::FillHair(
        mixed, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 5), std::vector<Vector3>(5, Vector3(2, 2, 2))});
    curler.SetFloat(Curler::Parameter_NoiseAmount, 1.0f);
    curler.Apply(mixed);
    const auto after = ReadAll(mixed, CoordinateSpace_Strand);
    EXPECT_TRUE(AllFinite(after));
    ExpectSameStrands({after[1]}, {std::vector<Vector3>(5, Vector3(2, 2, 2))});
    EXPECT_EQ(capture.Failures(), 0u);
}

// Curling the whole hair (strands batched, sines and offsets from tables, points moved as their frames are built)
// gives every strand bit for bit what the one-strand curl gives it with its own frames.
TEST(Curler, ApplyGivesEachStrandItsOneStrandCurl)
{
    std::mt19937 engine(21);
    std::normal_distribution<float> step(0.0f, 0.3f);
    std::vector<std::vector<Vector3>> strands;
    // Runs of one point count, long enough to fill batches, then other counts in between.
    for (int s = 0; s < 40; ++s)
    {
        const int count = s < 30 ? 17 : 5 + s % 4;
        std::vector<Vector3> points;
        Vector3 p(float(s), 0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            points.push_back(p);
            p += Vector3(step(engine), 1.0f + step(engine), step(engine));
        }
        strands.push_back(points);
    }
    CurveDiagramData ramp;
    ramp.SetDefaultKnots(true);
    struct Case
    {
        Curler::WaveformType waveform;
        bool ramped;
        float start;
        float end;
    };
    const Case cases[] = {{Curler::WaveformType::Helix, false, 0.0f, 1.0f},
                          {Curler::WaveformType::Helix, true, 0.2f, 0.7f},
                          {Curler::WaveformType::Sine, true, 0.0f, 1.0f},
                          {Curler::WaveformType::Sine, false, 0.1f, 0.8f},
                          {Curler::WaveformType::Sine, false, 0.5f, 0.4f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ramped " << c.ramped << ", interval " << c.start << " .. " << c.end);
        Curler curler = MakeCurler(c.waveform);
        curler.SetFloat(Curler::Parameter_Magnitude, 0.3f);
        curler.SetFloat(Curler::Parameter_Phase, 3.0f);
        curler.SetMagnitudeCurve(c.ramped ? &ramp : nullptr);
        curler.SetAppliedInterval(c.start, c.end);
        TestHair hair;
        HairTestSupport::FillHair(hair, strands);
        curler.Apply(hair);
        const auto after = ReadAll(hair, CoordinateSpace_Strand);

        double longest = 0.0;
        std::vector<float> lengths;
        for (const std::vector<Vector3>& points : strands)
        {
            double length = 0.0;
            for (std::size_t i = 1; i < points.size(); ++i)
            {
                length += std::sqrt(double((points[i] - points[i - 1]).lengthSquared()));
            }
            lengths.push_back(float(length));
            longest = std::max(longest, double(float(length)));
        }
        for (std::size_t s = 0; s < strands.size(); ++s)
        {
            std::vector<Vector3> expected = strands[s];
            const int count = int(expected.size());
            std::vector<StrandTransform> frames(expected.size());
            const Vector3 up = hair.GetStrandUpVector(int(s), nullptr, expected.data(), count);
            ComputeStrandPointFrames(expected.data(), count, frames.data(), up, false);
            curler.CurlStrand(Vector3(0.0f, 0.0f, 0.0f), int(s), lengths[s] / float(longest), frames.data(),
                              expected.data(), count);
            for (int i = 0; i < count; ++i)
            {
                EXPECT_EQ(
                    std::memcmp(after[s][std::size_t(i)].data(), expected[std::size_t(i)].data(), sizeof(Vector3)), 0)
                    << "strand " << s << " point " << i;
            }
        }
    }
}

// Strands whose relative lengths depend on one far strand: segments from 2 to 6 long, those of the longest strand,
// at longestAt, longest; a strand at shortAt has one point and so no length.
std::vector<std::vector<Vector3>> StrandsWithLongestAt(int count, int longestAt, float longest, int shortAt)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < count; ++s)
    {
        const float length = s == longestAt ? longest : 2.0f + float((s * 7919) % 400) / 100.0f;
        strands.push_back(
            StraightStrand(Vector3(float(s % 60), 0, float(s / 60)), Vector3(0, 1, 0), s == shortAt ? 1 : 6, length));
    }
    return strands;
}

// Strands are measured in parallel tasks and blocks: the longest length is found wherever it lies, and a curler
// applied again measures the new strands only (a strand that no longer has a length counts as 0), serially and
// in parallel alike.
TEST(Curler, LongestLengthComesFromEveryTaskAndOnlyFromTheStrandsOfThisPass)
{
    constexpr int strandCount = 3000;
    // First pass: the longest strand late in the hair; second: that strand has one point, the longest is earlier.
    const auto first = StrandsWithLongestAt(strandCount, 2900, 80.0f, -1);
    const auto second = StrandsWithLongestAt(strandCount, 1700, 40.0f, 2900);
    const auto curled = [](Curler& curler, const std::vector<std::vector<Vector3>>& strands)
    {
        TestHair hair;
        HairTestSupport::FillHair(hair, strands);
        curler.Apply(hair);
        return ReadAll(hair, CoordinateSpace_Strand);
    };
    std::vector<std::vector<Vector3>> serialFresh;
    {
        const SerialLoops serial;
        Curler fresh = MakeCurler(Curler::WaveformType::Sine);
        serialFresh = curled(fresh, second);
    }
    // The longest strand sets every other strand's amplitude: strand 0 curls by its length over 40.
    EXPECT_NE(serialFresh[0][3], second[0][3]);
    for (const bool parallel : {true, false})
    {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        std::unique_ptr<SerialLoops> serial(parallel ? nullptr : new SerialLoops());
        Curler fresh = MakeCurler(Curler::WaveformType::Sine);
        Curler reused = MakeCurler(Curler::WaveformType::Sine);
        curled(reused, first);
        const auto again = curled(reused, second);
        int differing = 0;
        for (int s = 0; s < strandCount; ++s)
        {
            differing += again[std::size_t(s)] != serialFresh[std::size_t(s)] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(curled(fresh, second), serialFresh);
    }
}

// A curler applied again takes the wave of its new settings and strands: the sines shared by its tasks are made
// anew for each pass, whatever point count the first strand has (none at all when it has one point).
TEST(Curler, ReusedCurlerCurlsAsAFreshOne)
{
    struct Case
    {
        Curler::WaveformType waveform;
        float phase;
        int firstCount; // point count of the first strand; the others have 9 or 13
    };
    const Case cases[] = {{Curler::WaveformType::Helix, 3.0f, 13},
                          {Curler::WaveformType::Helix, 5.0f, 13},
                          {Curler::WaveformType::Sine, 5.0f, 9},
                          {Curler::WaveformType::Helix, 2.0f, 1},
                          {Curler::WaveformType::Sine, 2.0f, 13}};
    const auto strandsFor = [](int firstCount)
    {
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 300; ++s)
        {
            const int count = s == 0 ? firstCount : (s / 50) % 2 == 0 ? 13 : 9;
            strands.push_back(StraightStrand(Vector3(float(s % 20), 0, float(s / 20)), Vector3(0, 1, 0), count,
                                             1.0f + float(s % 7) * 0.25f));
        }
        return strands;
    };
    const auto curled = [](Curler& curler, const Case& c, const std::vector<std::vector<Vector3>>& strands)
    {
        curler.SetInt(Curler::Parameter_Waveform, int(c.waveform));
        curler.SetFloat(Curler::Parameter_Phase, c.phase);
        TestHair hair;
        HairTestSupport::FillHair(hair, strands);
        curler.Apply(hair);
        return ReadAll(hair, CoordinateSpace_Strand);
    };
    Curler reused = MakeCurler(Curler::WaveformType::Sine);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", first count " << c.firstCount);
        const auto strands = strandsFor(c.firstCount);
        Curler fresh = MakeCurler(c.waveform);
        const auto expected = curled(fresh, c, strands);
        EXPECT_NE(expected[1], strands[1]);
        EXPECT_EQ(curled(reused, c, strands), expected);
    }
}

// The wave noise reads each strand's own texture coordinate; without noise the coordinates change nothing.
TEST(Curler, NoiseFollowsEachStrandsTextureCoordinate)
{
    const auto curl = [](float noiseAmount, const Vector3& middleCoordinate)
    {
        TestHair hair;
        HairTestSupport::FillHair(hair,
                                  {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 9),
                                   StraightStrand(Vector3(1, 0, 0), Vector3(0, 1, 0), 9),
                                   StraightStrand(Vector3(2, 0, 0), Vector3(0, 1, 0), 9)},
                                  CoordinateSpace_Object);
        hair.SetTextureCoordinateChannelCount(1);
        const Vector3 uvs[3] = {Vector3(0.37f, 0.61f, 0), middleCoordinate, Vector3(0.37f, 0.61f, 0)};
        EXPECT_TRUE(hair.SetTextureCoordinates(0, 0, 3, uvs, IHair::StrandDataType::PerStrand));
        Curler curler = MakeCurler(Curler::WaveformType::Helix);
        curler.SetFloat(Curler::Parameter_NoiseAmount, noiseAmount);
        EXPECT_TRUE(curler.Apply(hair));
        return ReadAll(hair, CoordinateSpace_Object);
    };
    const auto same = curl(1.0f, Vector3(0.37f, 0.61f, 0));
    const auto moved = curl(1.0f, Vector3(0.83f, 0.29f, 0));
    ExpectSameStrands({moved[0], moved[2]}, {same[0], same[2]});
    bool middleDiffers = false;
    for (std::size_t i = 0; i < same[1].size(); ++i)
    {
        middleDiffers |= std::memcmp(same[1][i].data(), moved[1][i].data(), sizeof(Vector3)) != 0;
    }
    EXPECT_TRUE(middleDiffers) << "the noise ignored the strand's texture coordinate";
    ExpectSameStrands(curl(0.0f, Vector3(0.83f, 0.29f, 0)), curl(0.0f, Vector3(0.37f, 0.61f, 0)));
}

TEST(Curler, WaveReportsNotANumber)
{
    ReportCapture capture;
    const Curler::WaveState state{std::nanf(""), 1.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Curler::Wave(0.5f, 1.0f, state), 0.0f);
    EXPECT_EQ(capture.Failures(), 1u);
    EXPECT_EQ(capture.log.messages.size(), 1u);
    const Curler::WaveState plain{1.0f, 2.0f, 0.0f, 0.0f, 0.5f};
    EXPECT_NEAR(Curler::Wave(0.25f, 1.0f, plain), 2.5f, 1e-6f);
}

} // namespace CurlerTests
