#include "Tests/Private/Operators/ClumpTestSupport.h"

#include "NativeTools/Random.h"
#include "Private/CurveDiagramData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace ClumperApplyTests
{

namespace
{

using namespace ClumpTestSupport;
using namespace OperatorTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

constexpr float Pi = 3.14159265358979323846f;

// Straight strands along +Y (pointCount points) at the given roots, stored in object space, no transforms.
void FillStrands(TestHair& hair, const std::vector<Vector3>& roots, int pointCount)
{
    std::vector<std::vector<Vector3>> strands;
    for (const Vector3& root : roots)
    {
        strands.push_back(StraightStrand(root, Vector3(0, 1, 0), pointCount));
    }
    HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
}

// One clump at the origin whose roots are the given roots.
Clumper MakeClumper(const std::vector<Vector3>& roots, float amount)
{
    Clumper clumper;
    LoadObjectSpaceClumps(clumper, {Vector3(0, 0, 0)}, roots, std::vector<int>(roots.size(), 0));
    clumper.SetFloat(Clumper::Parameter_Amount, amount);
    clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
    return clumper;
}

const std::vector<Vector3> Row{Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 5)};

} // namespace

TEST(ClumperApply, FullAmountPutsStrandsOnTheStem)
{
    for (float amount : {1.0f, 0.0f, 0.5f})
    {
        TestHair hair;
        FillStrands(hair, Row, 5);
        const auto before = ReadAll(hair, CoordinateSpace_Object);
        Clumper clumper = MakeClumper(Row, amount);
        Clumper::TargetHairContext context;
        clumper.Apply(hair, nullptr, nullptr, context, nullptr);
        ASSERT_EQ(context.clumpStemStrandIndices_, (std::vector<int>{1}));
        const auto after = ReadAll(hair, CoordinateSpace_Object);
        for (std::size_t s = 0; s < Row.size(); ++s)
        {
            for (int i = 0; i < 5; ++i)
            {
                const Vector3 stem(0, float(i), 0);
                const Vector3& old = before[s][std::size_t(i)];
                ExpectNear(after[s][std::size_t(i)], old + (stem - old) * amount, 1e-5f);
            }
        }
    }
}

// Strands of the stem's point count are pulled from the pass's tables, a run of coordinates at a time: bit for bit
// what the point-by-point pull gives them (taken here through a clump size too large to limit anything), with and
// without an amount curve, with the operator's amount, the flyaways' and a clump's own, for every run length around
// the vector widths and points at -0, infinities and NaN.
TEST(ClumperApply, TabledPullMatchesThePointByPointPull)
{
    enum class Amount
    {
        Operator,
        Flyaway,
        ClumpRecord,
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CurveDiagramData ramp;
    ramp.SetDefaultKnots(true);
    for (int count : {1, 2, 3, 4, 5, 8, 9, 17})
    {
        SCOPED_TRACE(count);
        std::vector<Vector3> roots;
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 6; ++s)
        {
            roots.emplace_back(0.37f * float(s) - 0.9f, 0.0f, 0.11f * float(s * s));
            std::vector<Vector3> strand = StraightStrand(roots.back(), Vector3(0.1f, 1, 0.3f), count, 0.7f);
            for (int i = 0; i < count; ++i)
            {
                strand[std::size_t(i)][0] += 0.013f * float((i * 7 + s) % 5);
            }
            strands.push_back(strand);
        }
        strands[4].back() = Vector3(-0.0f, inf, -inf);
        strands[5][std::size_t(count / 2)] = Vector3(nan, -0.0f, 1e-40f);
        const IFunction<float, float>* const curves[] = {nullptr, &ramp};
        for (const auto& [curve, amount] :
             {std::make_pair(curves[0], Amount::Operator), std::make_pair(curves[1], Amount::Operator),
              std::make_pair(curves[1], Amount::Flyaway), std::make_pair(curves[1], Amount::ClumpRecord)})
        {
            SCOPED_TRACE(curve != nullptr ? "ramp" : "no curve");
            SCOPED_TRACE(int(amount));
            std::vector<std::vector<Vector3>> results;
            for (bool pointByPoint : {false, true})
            {
                TestHair hair;
                HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
                Clumper clumper;
                LoadObjectSpaceClumps(clumper, {Vector3(0, 0, 0)}, roots, std::vector<int>(roots.size(), 0));
                clumper.SetFloat(Clumper::Parameter_Amount, 0.37f);
                clumper.SetFloat(Clumper::Parameter_FlyawayFraction, amount == Amount::Flyaway ? 2.0f : 0.0f);
                clumper.SetFloat(Clumper::Parameter_FlyawayAmount, 0.61f);
                if (amount == Amount::ClumpRecord)
                {
                    clumper.GetPerClumpData(0, true)->amount = 0.23f;
                }
                clumper.SetAmountCurve(curve);
                clumper.SetBool(Clumper::Parameter_SetClumpSize, pointByPoint);
                clumper.SetFloat(Clumper::Parameter_ClumpSize, 1e30f);
                Clumper::TargetHairContext context;
                clumper.Apply(hair, nullptr, nullptr, context, nullptr);
                std::vector<Vector3> all;
                for (const std::vector<Vector3>& strand : ReadAll(hair, CoordinateSpace_Object))
                {
                    all.insert(all.end(), strand.begin(), strand.end());
                }
                results.push_back(all);
            }
            ASSERT_EQ(results[0].size(), results[1].size());
            EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(Vector3)), 0);
            // The pull moved the strands' tips (the comparison is not of two untouched hairs; a ramp leaves a
            // lone root where it is).
            if (count > 1 || curve == nullptr)
            {
                EXPECT_NE(results[0][std::size_t(count) - 1u], strands[0].back());
            }
        }
    }
}

TEST(ClumperApply, TwistTurnsTheTipByTheTwistAngle)
{
    CurveDiagramData one;
    one.SetConstant(1.0f);
    for (bool withCurve : {true, false})
    {
        TestHair hair;
        FillStrands(hair, Row, 5);
        Clumper clumper = MakeClumper(Row, 0.0f);
        clumper.SetFloat(Clumper::Parameter_Twist, 0.5f * Pi);
        clumper.SetTwistCurve(withCurve ? &one : nullptr);
        Clumper::TargetHairContext context;
        clumper.Apply(hair, nullptr, nullptr, context, nullptr);
        const auto after = ReadAll(hair, CoordinateSpace_Object);
        ExpectNear(after[2][0], Vector3(1, 0, 0), 1e-5f);
        if (withCurve)
        {
            // A quarter turn about the stem (+Y) at the tip, an eighth at the middle.
            ExpectNear(after[2][4], Vector3(0, 4, -1), 1e-5f);
            ExpectNear(after[2][2], Vector3(std::sqrt(0.5f), 2, -std::sqrt(0.5f)), 1e-5f);
        }
        else
        {
            ExpectNear(after[2][4], Vector3(1, 4, 0), 1e-5f); // twist without a curve does nothing
        }
    }
}

// The amount and twist maps read each strand's own texture coordinate (changing one strand's coordinate changes that
// strand only); without maps the coordinates change nothing.
TEST(ClumperApply, MapsFollowEachStrandsTextureCoordinate)
{
    HairTestSupport::RampMap map(1.0f, 0.0f);
    CurveDiagramData one;
    one.SetConstant(1.0f);
    const auto clump = [&](bool amountMap, bool twistMap, float thirdU)
    {
        TestHair hair;
        FillStrands(hair, Row, 5);
        hair.SetTextureCoordinateChannelCount(1);
        const Vector3 uvs[4] = {Vector3(0.25f, 0, 0), Vector3(0.5f, 0, 0), Vector3(thirdU, 0, 0), Vector3(0.75f, 0, 0)};
        EXPECT_TRUE(hair.SetTextureCoordinates(0, 0, 4, uvs, IHair::StrandDataType::PerStrand));
        Clumper clumper = MakeClumper(Row, 0.8f);
        clumper.SetFloat(Clumper::Parameter_Twist, 0.5f * Pi);
        clumper.SetTwistCurve(&one);
        if (amountMap)
        {
            clumper.SetAmountMap(StrandMapSampler(&map, false));
        }
        if (twistMap)
        {
            clumper.SetTwistMap(StrandMapSampler(&map, false));
        }
        Clumper::TargetHairContext context;
        clumper.Apply(hair, nullptr, nullptr, context, nullptr);
        return ReadAll(hair, CoordinateSpace_Object);
    };
    const bool mapCases[][2] = {{true, false}, {false, true}, {true, true}};
    for (const auto& maps : mapCases)
    {
        SCOPED_TRACE(testing::Message() << "amount map " << maps[0] << ", twist map " << maps[1]);
        const auto same = clump(maps[0], maps[1], 0.4f);
        const auto moved = clump(maps[0], maps[1], 0.9f);
        ExpectSameStrands({moved[0], moved[1], moved[3]}, {same[0], same[1], same[3]});
        bool thirdDiffers = false;
        for (std::size_t i = 0; i < same[2].size(); ++i)
        {
            thirdDiffers |= std::memcmp(same[2][i].data(), moved[2][i].data(), sizeof(Vector3)) != 0;
        }
        EXPECT_TRUE(thirdDiffers) << "the map ignored the strand's texture coordinate";
    }
    ExpectSameStrands(clump(false, false, 0.9f), clump(false, false, 0.4f));
}

TEST(ClumperApply, ClumpSizeLimitsTheDistanceFromTheStem)
{
    TestHair hair;
    FillStrands(hair, Row, 5);
    Clumper clumper = MakeClumper(Row, 0.1f);
    clumper.SetBool(Clumper::Parameter_SetClumpSize, true);
    clumper.SetFloat(Clumper::Parameter_ClumpSize, 2.0f);
    Clumper::TargetHairContext context;
    clumper.Apply(hair, nullptr, nullptr, context, nullptr);
    const auto after = ReadAll(hair, CoordinateSpace_Object);
    for (int i = 0; i < 5; ++i)
    {
        ExpectNear(after[3][std::size_t(i)], Vector3(0, float(i), 2), 1e-5f);    // 4.5 from the stem: cut to 2
        ExpectNear(after[2][std::size_t(i)], Vector3(0.9f, float(i), 0), 1e-5f); // 0.9 from the stem: kept
    }
}

TEST(ClumperApply, FlyawaysAreChosenByStrandId)
{
    const auto run = [](bool reversed, bool serial)
    {
        std::vector<Vector3> roots;
        std::vector<unsigned> ids;
        for (int s = 0; s < 400; ++s)
        {
            const int k = reversed ? 399 - s : s;
            roots.push_back(Vector3(std::cos(float(k)) * 3.0f, 0, std::sin(float(k)) * 3.0f));
            ids.push_back(unsigned(7 * k + 1));
        }
        roots.push_back(Vector3(0, 0, 0));
        ids.push_back(100000u);
        TestHair hair;
        FillStrands(hair, roots, 3);
        SetIds(hair, ids);
        Clumper clumper = MakeClumper(roots, 1.0f);
        clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.05f);
        clumper.SetFloat(Clumper::Parameter_FlyawayAmount, 0.1f);
        Clumper::TargetHairContext context;
        if (serial)
        {
            SerialLoops loops;
            clumper.Apply(hair, nullptr, nullptr, context, nullptr);
        }
        else
        {
            clumper.Apply(hair, nullptr, nullptr, context, nullptr);
        }
        std::vector<bool> flyaway(400);
        const auto after = ReadAll(hair, CoordinateSpace_Object);
        for (int s = 0; s < 400; ++s)
        {
            const float distance = std::hypot(after[std::size_t(s)][2][0], after[std::size_t(s)][2][2]);
            EXPECT_TRUE(std::abs(distance) < 1e-5f || std::abs(distance - 2.7f) < 1e-4f) << distance;
            flyaway[std::size_t(reversed ? 399 - s : s)] = distance > 1.0f;
        }
        return flyaway;
    };
    const std::vector<bool> flyaway = run(false, false);
    EXPECT_EQ(flyaway, run(false, true));
    EXPECT_EQ(flyaway, run(true, false));
    const long count = std::count(flyaway.begin(), flyaway.end(), true);
    EXPECT_GT(count, 8);
    EXPECT_LT(count, 40);
}

// A context kept from pass to pass, as a host keeps it, chooses the flyaways a fresh context chooses after the random
// seed or the strand ids change.
TEST(ClumperApply, KeptContextFlyawaysFollowTheSeedAndTheIds)
{
    std::vector<Vector3> roots;
    for (int s = 0; s < 400; ++s)
    {
        roots.push_back(Vector3(std::cos(float(s)) * 3.0f, 0, std::sin(float(s)) * 3.0f));
    }
    // The stem strand at the clump's centre.
    roots.push_back(Vector3(0, 0, 0));
    Clumper clumper = MakeClumper(roots, 1.0f);
    clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.2f);
    clumper.SetFloat(Clumper::Parameter_FlyawayAmount, 0.1f);
    const auto flyaways = [&](Clumper::TargetHairContext& context, unsigned idStep)
    {
        TestHair hair;
        FillStrands(hair, roots, 3);
        std::vector<unsigned> ids;
        for (int s = 0; s < 400; ++s)
        {
            ids.push_back(idStep * unsigned(s) + 1u);
        }
        ids.push_back(100000u);
        SetIds(hair, ids);
        clumper.Apply(hair, nullptr, nullptr, context, nullptr);
        const auto after = ReadAll(hair, CoordinateSpace_Object);
        std::vector<bool> chosen;
        for (int s = 0; s < 400; ++s)
        {
            chosen.push_back(std::hypot(after[std::size_t(s)][2][0], after[std::size_t(s)][2][2]) > 1.0f);
        }
        return chosen;
    };
    Clumper::TargetHairContext kept;
    const std::vector<bool> first = flyaways(kept, 7);
    struct Step
    {
        int seed;
        unsigned idStep;
    };
    for (const Step& step : {Step{1, 7}, Step{2, 7}, Step{2, 11}, Step{1, 11}})
    {
        SCOPED_TRACE(testing::Message() << "seed " << step.seed << ", ids every " << step.idStep);
        clumper.SetInt(Clumper::Parameter_RandomSeed, step.seed);
        Clumper::TargetHairContext fresh;
        const std::vector<bool> expected = flyaways(fresh, step.idStep);
        EXPECT_EQ(flyaways(kept, step.idStep), expected);
        if (step.seed == 2 && step.idStep == 7)
        {
            EXPECT_NE(expected, first);
        }
    }
}

// Each strand draws its flyaway chance at its id (its index without ids) from the operator's seed, however many
// strands are drawn together; a fraction of zero or less makes no strand a flyaway and draws nothing.
TEST(ClumperApply, FlyawayDrawsAreEachStrandsOwn)
{
    std::vector<Vector3> roots;
    for (int s = 0; s < 150; ++s)
    {
        roots.push_back(Vector3(std::cos(float(s)) * 3.0f, 0, std::sin(float(s)) * 3.0f));
    }
    // The stem strand at the clump's centre.
    roots.push_back(Vector3(0, 0, 0));
    for (const bool ids : {true, false})
    {
        SCOPED_TRACE(ids ? "ids" : "no ids");
        TestHair hair;
        FillStrands(hair, roots, 3);
        std::vector<unsigned> keys;
        for (int s = 0; s < int(roots.size()); ++s)
        {
            keys.push_back(ids ? 13u * unsigned(s) + 5u : unsigned(s));
        }
        if (ids)
        {
            SetIds(hair, keys);
        }
        Clumper clumper = MakeClumper(roots, 1.0f);
        clumper.SetInt(Clumper::Parameter_RandomSeed, 4);
        clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.3f);
        Clumper::TargetHairContext context;
        clumper.Apply(hair, nullptr, nullptr, context, nullptr);
        ASSERT_TRUE(context.flyawayDrawsValid_);
        const Zantiv::RandomSeed seed(3, Clumper::OperatorId, 1, 4);
        for (std::size_t s = 0; s < roots.size(); ++s)
        {
            ASSERT_EQ(context.flyawayDraws_.at(s), seed.GetFloatAt(keys[s])) << s;
        }

        clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
        Clumper::TargetHairContext none;
        TestHair unclumped;
        FillStrands(unclumped, roots, 3);
        clumper.Apply(unclumped, nullptr, nullptr, none, nullptr);
        EXPECT_FALSE(none.flyawayDrawsValid_);
        EXPECT_TRUE(none.flyawayDraws_.empty());
        // Every strand is pulled all the way onto the stem.
        for (const std::vector<Vector3>& strand : ReadAll(unclumped, CoordinateSpace_Object))
        {
            EXPECT_NEAR(std::hypot(strand[2][0], strand[2][2]), 0.0f, 1e-5f);
        }
    }
}

TEST(ClumperApply, ClumpIdsChannelPatternAndOverrides)
{
    const std::vector<Vector3> roots{Vector3(-10, 0, 0), Vector3(-9, 0, 0), Vector3(9, 0, 0), Vector3(10, 0, 0),
                                     Vector3(30, 0, 0)};
    TestHair hair;
    FillStrands(hair, roots, 4);
    SetGroups(hair, {0, 0, 0, 1, 0});
    const auto before = ReadAll(hair, CoordinateSpace_Object);
    Clumper clumper;
    // The last root belongs to no clump, as roots recorded for unselected strands do.
    LoadObjectSpaceClumps(clumper, {Vector3(-10, 0, 0), Vector3(10, 0, 0)}, roots, {0, 0, 1, 1, -1});
    clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
    clumper.SetBool(Clumper::Parameter_AddClumpIndexChannel, true);
    clumper.SetString(Clumper::Parameter_StrandGroupPattern, L"0");
    Clumper::TargetHairContext context;
    clumper.Apply(hair, nullptr, nullptr, context, nullptr);
    ASSERT_EQ(hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 1);
    std::vector<float> ids(5);
    hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 5, ids.data());
    EXPECT_EQ(ids, (std::vector<float>{0, 0, 1, 0, 0}));
    const auto after = ReadAll(hair, CoordinateSpace_Object);
    ExpectNear(after[1][3], Vector3(-10, 3, 0));
    ExpectNear(after[2][3], Vector3(10, 3, 0));
    ExpectSameStrands({after[3], after[4]}, {before[3], before[4]});

    // A per-clump record replaces the amount; its amount curve replaces the operator's.
    TestHair overridden;
    FillStrands(overridden, roots, 4);
    Clumper::PerClumpData* record = clumper.GetPerClumpData(0, true);
    record->amount = 0.5f;
    record->amountCurveKnots = {{-0.5f, 0.0f, 0, 1}, {0.0f, 0.0f, 1, 1}, {1.0f, 1.0f, 2, 1}, {1.5f, 1.0f, 3, 1}};
    clumper.SetBool(Clumper::Parameter_AddClumpIndexChannel, false);
    Clumper::TargetHairContext fresh;
    clumper.Apply(overridden, nullptr, nullptr, fresh, nullptr);
    const auto overriddenAfter = ReadAll(overridden, CoordinateSpace_Object);
    // Point 3 of strand 1: curve 1 at the tip times 0.5.
    ExpectNear(overriddenAfter[1][3], Vector3(-9.5f, 3, 0), 1e-5f);
    ExpectNear(overriddenAfter[1][0], Vector3(-9, 0, 0), 1e-5f);
    ExpectNear(overriddenAfter[2][3], Vector3(10, 3, 0), 1e-5f);
}

TEST(ClumperApply, MappingFollowsTopologyNotPositions)
{
    TestHair hair;
    FillStrands(hair, {Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(6, 0, 0)}, 3);
    Clumper clumper;
    LoadObjectSpaceClumps(clumper, {Vector3(0, 0, 0), Vector3(5, 0, 0)},
                          {Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(6, 0, 0)}, {0, 0, 1, 1});
    clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
    clumper.SetFloat(Clumper::Parameter_Amount, 0.0f);
    Clumper::TargetHairContext context;
    clumper.Apply(hair, nullptr, nullptr, context, nullptr);
    const auto mapping = context.targetHairClumpIndices_;
    ASSERT_EQ(mapping.size(), 4u);
    EXPECT_EQ(mapping[0].first, 0);
    EXPECT_EQ(mapping[3].first, 1);

    // Moving strand 0 next to clump 1 keeps its clump while the topology stays.
    const std::vector<Vector3> moved = StraightStrand(Vector3(5.5f, 0, 0), Vector3(0, 1, 0), 3);
    hair.SetStrandPoints(0, 0, 3, moved.data(), CoordinateSpace_Object);
    clumper.Apply(hair, nullptr, nullptr, context, nullptr);
    EXPECT_EQ(context.targetHairClumpIndices_, mapping);

    // Removing a strand changes the topology: everything is mapped again.
    const unsigned removed = 1;
    hair.DeleteStrands(&removed, 1);
    clumper.Apply(hair, nullptr, nullptr, context, nullptr);
    ASSERT_EQ(context.targetHairClumpIndices_.size(), 3u);
    EXPECT_EQ(context.targetHairClumpIndices_[0].first, 1);
}

TEST(ClumperApply, PreservedLengthsAttractionAndDegenerateStrands)
{
    ReportCapture capture;
    // A bent strand keeps its length with "preserveStrandLengths".
    TestHair hair;
    HairTestSupport::FillHair(
        hair,
        {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 5),
         {Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(3, 2, 0), Vector3(3, 3, 1), Vector3(2, 4, 1)}},
        CoordinateSpace_Object);
    const float length = Length(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object));
    TestHair unpreserved;
    unpreserved.CopyFrom(hair, true, true, true, true, true);
    Clumper clumper = MakeClumper({Vector3(0, 0, 0), Vector3(2, 0, 0)}, 0.7f);
    Clumper::TargetHairContext plainContext;
    clumper.Apply(unpreserved, nullptr, nullptr, plainContext, nullptr);
    const float shrunk = Length(HairTestSupport::ReadStrand(unpreserved, 1, CoordinateSpace_Object));
    clumper.SetBool(Clumper::Parameter_PreserveStrandLengths, true);
    Clumper::TargetHairContext context;
    clumper.Apply(hair, nullptr, nullptr, context, nullptr);
    // The points walk the clumped path by the old segment lengths, so the length comes back up to the chords.
    EXPECT_LT(shrunk, 0.9f * length);
    EXPECT_NEAR(Length(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)), length, 0.01f * length);

    // Attraction to the closest stem point: a strand of 9 points along a stem of 5 meets the stem at its height.
    TestHair attracted;
    HairTestSupport::FillHair(attracted,
                              {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 5),
                               StraightStrand(Vector3(1, 0, 0), Vector3(0, 1, 0), 9, 0.5f)},
                              CoordinateSpace_Object);
    Clumper attract = MakeClumper({Vector3(0, 0, 0), Vector3(1, 0, 0)}, 1.0f);
    attract.SetBool(Clumper::Parameter_AttractToClosestStemPoint, true);
    Clumper::TargetHairContext attractContext;
    attract.Apply(attracted, nullptr, nullptr, attractContext, nullptr);
    const auto attractedStrand = HairTestSupport::ReadStrand(attracted, 1, CoordinateSpace_Object);
    for (int i = 0; i < 9; ++i)
    {
        ExpectNear(attractedStrand[std::size_t(i)], Vector3(0, 0.5f * float(i), 0), 1e-5f);
    }

    // One-point strands, a one-point stem with attraction, and a strand whose root is not a number: no throw, no
    // NaN, and the other strands are still clumped.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TestHair odd;
    HairTestSupport::FillHair(odd,
                              {{Vector3(0, 0, 0)},
                               {Vector3(0.5f, 0, 0)},
                               {Vector3(nan, 0, 0), Vector3(nan, 1, 0)},
                               StraightStrand(Vector3(1, 0, 0), Vector3(0, 1, 0), 3)},
                              CoordinateSpace_Object);
    for (bool attractOn : {false, true})
    {
        TestHair copy;
        copy.CopyFrom(odd, true, true, true, true, true);
        Clumper degenerate = MakeClumper({Vector3(0, 0, 0), Vector3(0.5f, 0, 0), Vector3(1, 0, 0)}, 0.5f);
        degenerate.SetBool(Clumper::Parameter_AttractToClosestStemPoint, attractOn);
        Clumper::TargetHairContext degenerateContext;
        degenerate.Apply(copy, nullptr, nullptr, degenerateContext, nullptr);
        ASSERT_EQ(degenerateContext.targetHairClumpIndices_.size(), 4u);
        EXPECT_EQ(degenerateContext.targetHairClumpIndices_[2].first, -1);
        const auto after = ReadAll(copy, CoordinateSpace_Object);
        EXPECT_TRUE(AllFinite({after[0], after[1], after[3]}));
        ExpectNear(after[1][0], Vector3(0.25f, 0, 0), 1e-5f);
        // Strand 3 is pulled half way towards the one-point stem at its root.
        ExpectNear(after[3][2], Vector3(0.5f, 1, 0), 1e-5f);
    }
    EXPECT_EQ(capture.Failures(), 0u);
}

TEST(ClumperApply, GroundedHairWithRandomClumps)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    TestHair hair;
    FillGroundedHair(hair, mesh, GridRoots(8, 1.0f), 6);
    Clumper clumper;
    // Clumps for the left half only: the right half is recorded without clump and stays unclumped.
    std::vector<int> left;
    for (int s = 0; s < 32; ++s)
    {
        left.push_back(s);
    }
    clumper.GenerateRandomClumps(hair, 4, 3, &left, &mesh);
    ASSERT_EQ(clumper.GetClumpCount(), 4);
    clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
    const auto before = ReadAll(hair, CoordinateSpace_Object);

    // Without the mesh the clumps cannot be placed: nothing changes.
    Clumper::TargetHairContext context;
    clumper.Apply(hair, nullptr, nullptr, context, nullptr);
    ExpectSameStrands(ReadAll(hair, CoordinateSpace_Object), before);

    context.Clear();
    clumper.Apply(hair, nullptr, nullptr, context, &mesh);
    const auto after = ReadAll(hair, CoordinateSpace_Object);
    int moved = 0;
    for (int s = 0; s < 64; ++s)
    {
        const bool changed = after[std::size_t(s)] != before[std::size_t(s)];
        if (s >= 32)
        {
            EXPECT_FALSE(changed) << s;
        }
        moved += changed ? 1 : 0;
        EXPECT_EQ(context.targetHairClumpIndices_[std::size_t(s)].first >= 0, s < 32) << s;
    }
    EXPECT_GT(moved, 20); // all but the four stems
    // Every clumped tip sits on its stem's tip.
    for (int s = 0; s < 32; ++s)
    {
        const int stem =
            context.clumpStemStrandIndices_[std::size_t(context.targetHairClumpIndices_[std::size_t(s)].first)];
        ExpectNear(after[std::size_t(s)][5], after[std::size_t(stem)][5], 1e-4f);
    }
}

TEST(ClumperApply, GuideShapedStems)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    TestHair hair;
    FillGroundedHair(hair, mesh, GridRoots(3, 1.0f), 4);
    hair.SetHasGuideDependency(true);
    for (int s = 0; s < 9; ++s)
    {
        const GuideDependency dependency{{0, -1, -1}, {1.0f, 0.0f, 0.0f}};
        hair.SetGuideDependencies(s, 1, &dependency);
    }
    // One bent guide rooted at the middle strand's root.
    TestHair guides;
    const std::vector<Vector3> guide{Vector3(0, 0, 0), Vector3(0.5f, 1, 0), Vector3(1.5f, 1.5f, 0),
                                     Vector3(2, 2.5f, 1)};
    HairTestSupport::FillHair(guides, {guide}, CoordinateSpace_Object);
    Clumper clumper;
    clumper.SetInt(Clumper::Parameter_ClumpCreateMethod, int(Clumper::CreateClumpMethod::Guides));
    clumper.GenerateClumpsFromGuides(hair, &guides, nullptr, &mesh);
    ASSERT_EQ(clumper.GetClumpCount(), 1);
    clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
    Clumper::TargetHairContext context;
    clumper.Apply(hair, &guides, nullptr, context, &mesh);
    const auto after = ReadAll(hair, CoordinateSpace_Object);
    for (int s = 0; s < 9; ++s)
    {
        for (int i = 0; i < 4; ++i)
        {
            ExpectNear(after[std::size_t(s)][std::size_t(i)], guide[std::size_t(i)], 1e-4f);
        }
    }
}

// The clump each strand joins on the first evaluation, on a groom whose roots all differ: pinned, so that a
// change to the searches shows as a strand that moved to another clump.
TEST(ClumperApply, FirstEvaluationClumpsOfAnOrdinaryGroom)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    TestHair hair;
    std::vector<Vector3> roots = GridRoots(8, 1.0f);
    for (std::size_t r = 0; r < roots.size(); ++r)
    {
        roots[r] += Vector3(0.3f * std::sin(float(r)), 0.0f, 0.3f * std::cos(float(3 * r)));
    }
    FillGroundedHair(hair, mesh, roots, 3);
    Clumper clumper;
    clumper.GenerateRandomClumps(hair, 5, 7, nullptr, &mesh);
    ASSERT_EQ(clumper.GetClumpCount(), 5);
    Clumper::TargetHairContext context;
    clumper.Apply(hair, nullptr, nullptr, context, &mesh);
    std::vector<int> clumps;
    for (const std::pair<int, int>& entry : context.targetHairClumpIndices_)
    {
        clumps.push_back(entry.first);
    }
    const std::vector<int> expected{
        1, 1, 2, 2, 3, 3, 3, 3, //
        4, 1, 2, 2, 3, 3, 3, 3, //
        4, 2, 2, 2, 2, 3, 3, 3, //
        4, 2, 0, 0, 0, 3, 3, 3, //
        0, 0, 0, 0, 0, 3, 3, 3, //
        0, 0, 0, 0, 0, 0, 3, 3, //
        0, 0, 0, 0, 0, 0, 0, 3, //
        0, 0, 0, 0, 0, 0, 0, 3, //
    };
    EXPECT_EQ(clumps, expected);
    EXPECT_EQ(context.clumpStemStrandIndices_, (std::vector<int>{34, 9, 18, 14, 8}));
}

// Many strands rooted at a few spots, far more strands than distinct roots: every strand still joins a clump, all
// strands of a spot join the lowest-numbered of the clumps made there, and matching again gives the same.
TEST(ClumperApply, FirstEvaluationOfStrandsStackedOnFewSpots)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    const std::vector<Vector3> spots{Vector3(-3.2f, 0, 1.1f), Vector3(2.7f, 0, -4.4f), Vector3(0.6f, 0, 0.3f),
                                     Vector3(5.5f, 0, 6.1f)};
    constexpr int StrandCount = 20000;
    std::vector<Vector3> roots;
    for (int s = 0; s < StrandCount; ++s)
    {
        roots.push_back(spots[std::size_t(s) % spots.size()]);
    }
    TestHair hair;
    FillGroundedHair(hair, mesh, roots, 2);
    Clumper clumper;
    clumper.GenerateRandomClumps(hair, 500, 7, nullptr, &mesh);
    ASSERT_EQ(clumper.GetClumpCount(), 500);
    // The lowest-numbered clump made at each spot, known from the strand it was made at.
    std::vector<int> lowest(spots.size(), -1);
    const std::vector<MeshSurfacePosition>& clumpPositions = clumper.GetClumpSurfacePositions();
    const auto& rootPositions = clumper.GetRootSurfacePositions();
    for (int c = 0; c < 500; ++c)
    {
        for (std::size_t spot = 0; spot < spots.size(); ++spot)
        {
            const MeshSurfacePosition& root = rootPositions[spot];
            const MeshSurfacePosition& clump = clumpPositions[std::size_t(c)];
            if (lowest[spot] < 0 && clump.faceIndex == root.faceIndex &&
                clump.barycentricCoordinate == root.barycentricCoordinate)
            {
                lowest[spot] = c;
            }
        }
    }

    Clumper::TargetHairContext first;
    clumper.Apply(hair, nullptr, nullptr, first, &mesh);
    ASSERT_EQ(int(first.targetHairClumpIndices_.size()), StrandCount);
    for (int s = 0; s < StrandCount; ++s)
    {
        ASSERT_EQ(first.targetHairClumpIndices_[std::size_t(s)].first, lowest[std::size_t(s) % spots.size()]) << s;
    }
    Clumper::TargetHairContext again;
    TestHair copy;
    FillGroundedHair(copy, mesh, roots, 2);
    clumper.Apply(copy, nullptr, nullptr, again, &mesh);
    EXPECT_EQ(again.targetHairClumpIndices_, first.targetHairClumpIndices_);
    EXPECT_EQ(again.clumpStemStrandIndices_, first.clumpStemStrandIndices_);
}

} // namespace ClumperApplyTests
