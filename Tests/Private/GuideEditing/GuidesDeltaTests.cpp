#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"
#include "Tests/Private/ValueList.h"

#include "Private/GuideEditing/GuidesDelta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace GuidesDeltaTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using HairTestSupport::ValueList;
using OperatorTestSupport::ConstantRamp;

GuidesChangeTypes Kinds(bool shape, bool roots, bool selection, bool data, bool rotation)
{
    GuidesChangeTypes types;
    types.shape = shape;
    types.roots = roots;
    types.selection = selection;
    types.data = data;
    types.rotation = rotation;
    return types;
}

// Straight strands of n points along +Y at x = 0, 1, 2, ... with the given ids.
void FillGuides(TestHair& hair, const std::vector<unsigned>& ids, int n = 4)
{
    std::vector<std::vector<Vector3>> strands;
    for (std::size_t s = 0; s < ids.size(); ++s)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(Vector3(float(s), 0, 0), Vector3(0, 1, 0), n));
    }
    HairTestSupport::FillHair(hair, strands);
    OperatorTestSupport::SetIds(hair, ids);
}

void Copy(const TestHair& from, TestHair& to)
{
    to.CopyFrom(from, true, true, true, true, true);
}

TEST(GuidesDeltaBuilding, SmallMovesAreNotShapeChanges)
{
    const struct
    {
        float move;
        bool recorded;
    } cases[] = {{0.001f, false}, {0.01f, true}};
    for (const auto& c : cases)
    {
        TestHair unedited;
        FillGuides(unedited, {10, 11});
        TestHair edited;
        Copy(unedited, edited);
        Vector3 point;
        edited.GetStrandPoints(1, 2, 1, &point, CoordinateSpace_Strand);
        point[0] += c.move;
        edited.SetStrandPoints(1, 2, 1, &point, CoordinateSpace_Strand);
        const GuidesDelta delta(unedited, edited, Kinds(true, false, false, false, false));
        ASSERT_EQ(delta.GetShapeChanges().size(), c.recorded ? 1u : 0u) << c.move;
        if (c.recorded)
        {
            const GuidesDelta::GuideShapeChange& change = delta.GetShapeChanges()[0];
            EXPECT_EQ(change.strandId, 11);
            for (std::size_t i = 0; i < change.offsets.size(); ++i)
            {
                ExpectNear(change.offsets[i], i == 2 ? Vector3(c.move, 0, 0) : Vector3(0, 0, 0), 1e-6f);
            }
        }
    }
}

TEST(GuidesDeltaBuilding, StrandsPairByIdInOrderOfOccurrence)
{
    std::vector<int> aToB;
    std::vector<int> bToA;
    MatchStrandIds({5, 5, 6, 9}, {6, 5, 7, 5}, aToB, bToA);
    EXPECT_EQ(aToB, (std::vector<int>{1, 3, 0, -1}));
    EXPECT_EQ(bToA, (std::vector<int>{2, 0, -1, 1}));
    MatchChannelNames({u"A", u"B"}, {u"B", u"C"}, aToB, bToA);
    EXPECT_EQ(aToB, (std::vector<int>{-1, 0}));
    EXPECT_EQ(bToA, (std::vector<int>{1, -1}));

    // Plants at one surface point get consecutive ids, the ones Apply gives them.
    GuidesDelta delta;
    const MeshSurfacePosition at{4, Vector3(0.2f, 0.3f, 0.5f)};
    const int first = delta.AddCreatedRoot(at, 0, 0);
    const int second = delta.AddCreatedRoot(at, 0, 0);
    EXPECT_EQ(std::uint32_t(second), std::uint32_t(first) + 1u);
}

TEST(GuidesDeltaBuilding, RootMoveWithRotationIsOneRootModification)
{
    TestHair unedited;
    FillGuides(unedited, {3, 4});
    OperatorHairBuilders::EnableSurfaceDependency(unedited);
    const MeshSurfacePosition roots[2] = {{0, Vector3(1, 0, 0)}, {1, Vector3(0, 1, 0)}};
    unedited.SetSurfaceDependencies(0, 2, roots);
    unedited.SetUsingPerStrandRotationAngles(true);
    const float angles[2] = {0.0f, 0.0f};
    unedited.SetPerStrandRotationAngles(0, 2, angles);
    TestHair edited;
    Copy(unedited, edited);
    const MeshSurfacePosition moved{5, Vector3(0.5f, 0.5f, 0)};
    edited.SetSurfaceDependencies(1, 1, &moved);
    const float turned = 0.4f;
    edited.SetPerStrandRotationAngles(1, 1, &turned);
    const GuidesDelta delta(unedited, edited, Kinds(false, true, false, false, true));
    ASSERT_EQ(delta.GetRootModifications().size(), 1u);
    const GuidesDelta::RootModification& m = delta.GetRootModifications()[0];
    EXPECT_EQ(m.strandId, 4);
    EXPECT_EQ(m.faceIndex, 5);
    EXPECT_FLOAT_EQ(m.rotationChange, 0.4f);
    EXPECT_TRUE(delta.GetStrandRotationChanges().empty());
}

TEST(GuidesDeltaBuilding, DataIsComparedByStrandPair)
{
    TestHair unedited;
    FillGuides(unedited, {20, 21, 22});
    OperatorHairBuilders::AddChannel(unedited, IHair::StrandDataType::PerStrand, u"Weight", {1, 2, 3});
    OperatorHairBuilders::AddChannel(unedited, IHair::StrandDataType::PerStrand, u"Tag", {0, 0, 0});
    // The edited guides lost strand 20 and changed strand 22's weight: pairs, not indices, are compared.
    TestHair edited;
    FillGuides(edited, {21, 22});
    OperatorHairBuilders::AddChannel(edited, IHair::StrandDataType::PerStrand, u"Weight", {2, 9});
    OperatorHairBuilders::AddChannel(edited, IHair::StrandDataType::PerStrand, u"Tag", {0, 0});
    const GuidesDelta delta(unedited, edited, Kinds(false, false, false, true, false));
    ASSERT_EQ(delta.GetStrandData().size(), 1u);
    EXPECT_EQ(delta.GetStrandData().at(22).at(0), 9.0f);
    // Channels that only changed places are neither deleted nor created.
    TestHair reordered;
    FillGuides(reordered, {20, 21, 22});
    OperatorHairBuilders::AddChannel(reordered, IHair::StrandDataType::PerStrand, u"Tag", {0, 0, 0});
    OperatorHairBuilders::AddChannel(reordered, IHair::StrandDataType::PerStrand, u"Weight", {1, 2, 3});
    const GuidesDelta same(unedited, reordered, Kinds(false, false, false, true, false));
    EXPECT_TRUE(same.GetCreatedStrandChannels().empty());
    EXPECT_EQ(same.GetDeletedStrandChannels(), (GuidesDelta::BitSet{false, false}));

    // Falloff values are keyed by the strands' ids.
    GuidesDelta falloff;
    falloff.SetVertexFalloffValues(0.5f, 0.25f, {StrandTopology{0, 4}, StrandTopology{4, 4}}, {20, 21});
    ASSERT_EQ(falloff.GetVertexDataChanges().size(), 2u);
    EXPECT_EQ(falloff.GetVertexDataChanges()[1].strandId, 21);
    EXPECT_EQ(falloff.GetVertexDataChanges()[0].channels.at(0)[2], 1.0f);
}

TEST(GuidesDeltaApplying, OffsetsAreResampledAndScaled)
{
    GuidesDelta::GuideShapeChange change;
    for (int i = 0; i < 5; ++i)
    {
        change.offsets.push_back(Vector3(0, float(i), 0));
    }
    const ConstantRamp zero(0.0f);
    const struct
    {
        int points;
        float amount;
        const IFunction<float, float>* ramp;
        std::vector<float> expected; // y offset of every point
    } cases[] = {
        {5, 1.0f, nullptr, {0, 1, 2, 3, 4}},
        {9, 1.0f, nullptr, {0, 4.0f / 9, 8.0f / 9, 12.0f / 9, 16.0f / 9, 20.0f / 9, 24.0f / 9, 28.0f / 9, 32.0f / 9}},
        {5, 0.0f, nullptr, {0, 0, 0, 0, 0}},
        {5, 1.0f, &zero, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        std::vector<Vector3> points(std::size_t(c.points), Vector3(0, 0, 0));
        change.AddOffsetsTo(points.data(), nullptr, c.points, c.amount, c.ramp);
        for (int i = 0; i < c.points; ++i)
        {
            EXPECT_NEAR(points[std::size_t(i)][1], c.expected[std::size_t(i)], 1e-5f) << c.points << " " << i;
        }
    }
    // Values of 3 points merged with values of 5 give 5.
    GuidesDelta::VertexDataChange earlier;
    earlier.SetChannelValues(0, std::vector<float>{1, 1, 1}.data(), 3);
    GuidesDelta::VertexDataChange later;
    later.SetChannelValues(0, std::vector<float>{0, 1, 2, 3, 4}.data(), 5);
    earlier.Merge(later);
    EXPECT_EQ(earlier.channels.at(0).size(), 5u);
}

TEST(GuidesDeltaApplying, CreatedGuidesGetTheirIdsOnEveryReplay)
{
    ValueList stream;
    stream.Write(L"cg");
    stream.Write(2);
    for (int r = 0; r < 2; ++r)
    {
        stream.Write(7);
        stream.Write(3 * r);
        stream.Write(3);
        stream.Write(Vector3(0.5f, 0.25f, 0.25f));
    }
    stream.Write(L"cv");
    stream.Write(6);
    for (int i = 0; i < 6; ++i)
    {
        stream.Write(Vector3(0, float(i % 3), 0));
    }
    GuidesDelta delta;
    ASSERT_TRUE(delta.Load(stream));
    std::vector<std::vector<Vector3>> results;
    for (int replay = 0; replay < 2; ++replay)
    {
        TestHair guides;
        guides.SetUsesStrandTopology(true);
        OperatorHairBuilders::EnableSurfaceDependency(guides);
        delta.Apply(guides, nullptr);
        ASSERT_EQ(guides.GetStrandCount(), 2);
        EXPECT_TRUE(guides.HasStrandIds());
        std::unordered_map<std::uint32_t, int> counts;
        const std::vector<unsigned> ids = OperatorHairBuilders::ReadIds(guides);
        EXPECT_EQ(ids[0], GuidesDelta::GenerateStrandId(delta.GetCreatedRoots()[0], counts));
        EXPECT_EQ(ids[1], GuidesDelta::GenerateStrandId(delta.GetCreatedRoots()[1], counts));
        EXPECT_EQ(ids[1], ids[0] + 1u);
        results.push_back(HairTestSupport::ReadStrand(guides, 1, CoordinateSpace_Strand));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0][2], Vector3(0, 2, 0));
}

TEST(GuidesDeltaApplying, ReplayingOntoFreshGuidesGivesTheSameGuides)
{
    TestHair unedited;
    FillGuides(unedited, {30, 31, 32}, 5);
    OperatorHairBuilders::AddChannel(unedited, IHair::StrandDataType::PerStrand, u"Weight", {0, 0, 0});
    TestHair edited;
    Copy(unedited, edited);
    const Vector3 moved(0.3f, 2.0f, 0.1f);
    edited.SetStrandPoints(2, 2, 1, &moved, CoordinateSpace_Strand);
    const unsigned hidden[] = {30};
    edited.SetHiddenStrandIds(hidden, 1);
    const float weight = 0.5f;
    edited.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 1, 1, &weight);
    const GuidesDelta delta(unedited, edited, Kinds(true, true, true, true, true));
    std::vector<std::vector<std::vector<Vector3>>> replays;
    for (int replay = 0; replay < 2; ++replay)
    {
        TestHair guides;
        Copy(unedited, guides);
        GuidesDelta copy = delta;
        copy.Apply(guides, nullptr);
        replays.push_back(OperatorTestSupport::ReadAll(guides, CoordinateSpace_Strand));
        EXPECT_EQ(guides.GetHiddenStrandCount(), 1);
        EXPECT_EQ(OperatorHairBuilders::ReadChannel(guides, IHair::StrandDataType::PerStrand, 0)[1], 0.5f);
    }
    OperatorTestSupport::ExpectSameStrands(replays[0], replays[1]);
    ExpectNear(replays[0][2][2], moved, 1e-5f);
}

TEST(GuidesDeltaMerging, LaterEditsWinOrAddUp)
{
    GuidesDelta earlier;
    earlier.SetInitialStrandChannelCount(2);
    ValueList first;
    first.Write(L"init");
    first.Write(10);
    first.Write(2);
    first.Write(L"s");
    first.Write(1);
    first.Write(7);
    first.Write(L"h");
    first.Write(1);
    first.Write(7);
    first.Write(L"rcn");
    first.Write(1);
    first.Write(0);
    first.Write(L"First");
    ASSERT_TRUE(earlier.Load(first));
    ValueList second;
    second.Write(L"init");
    second.Write(10);
    second.Write(2);
    second.Write(L"dg");
    second.Write(1);
    second.Write(7);
    second.Write(L"rcn");
    second.Write(1);
    second.Write(1);
    second.Write(L"Second");
    GuidesDelta later;
    ASSERT_TRUE(later.Load(second));
    const Vector3 offsets[3] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)};
    earlier.AddShapeChange(3, offsets, 3, nullptr);
    later.AddShapeChange(3, offsets, 3, nullptr);
    EXPECT_EQ(earlier.Merge(later, nullptr), 9);
    // Deleted strands leave every set; the renames of both deltas stay.
    EXPECT_EQ(earlier.GetSelectedStrandIds().count(7), 0u);
    EXPECT_EQ(earlier.GetHiddenStrandIds().count(7), 0u);
    EXPECT_TRUE(earlier.GetStrandChannelRenames()[0].isSet);
    EXPECT_TRUE(earlier.GetStrandChannelRenames()[1].isSet);
    EXPECT_EQ(earlier.GetShapeChanges()[0].offsets[2], Vector3(4, 0, 0));
}

// The initial strand count is stored data: any count a stored edit may hold, up to the largest int, gives the
// output count without overflowing, alone and merged (into an empty delta, and into a copy of itself).
TEST(GuidesDeltaMerging, OutputCountsHoldUpToTheLargestStoredStrandCount)
{
    constexpr int most = std::numeric_limits<int>::max();
    const struct
    {
        int initial;
        int created;
        int deleted;
        int expected;
        int expectedTwice;
    } cases[] = {
        {most, 0, 0, most, most},     {most, 1, 0, most, most},     {most, 2, 1, most, most},
        {most, 1, 2, most - 1, most}, {most - 1, 1, 0, most, most}, {10, 2, 3, 9, 11},
    };
    for (const auto& c : cases)
    {
        ValueList stream;
        stream.Write(L"init");
        stream.Write(c.initial);
        stream.Write(0);
        stream.Write(L"cg");
        stream.Write(c.created);
        for (int r = 0; r < c.created; ++r)
        {
            stream.Write(r);
            stream.Write(r);
            stream.Write(1);
            stream.Write(Vector3(0.25f, 0.25f, 0.5f));
        }
        stream.Write(L"cv");
        stream.Write(c.created);
        for (int r = 0; r < c.created; ++r)
        {
            stream.Write(Vector3(0, 0, 0));
        }
        stream.Write(L"dg");
        stream.Write(c.deleted);
        for (int d = 0; d < c.deleted; ++d)
        {
            stream.Write(100 + d);
        }
        GuidesDelta delta;
        ASSERT_TRUE(delta.Load(stream)) << c.initial;
        EXPECT_EQ(delta.GetInitialStrandCount(), c.initial);
        EXPECT_EQ(delta.GetOutputGuideCount(), c.expected) << c.initial << " " << c.created << " " << c.deleted;
        GuidesDelta empty;
        EXPECT_EQ(empty.Merge(delta, nullptr), c.expected) << c.initial << " " << c.created << " " << c.deleted;
        GuidesDelta twice = delta;
        EXPECT_EQ(twice.Merge(delta, nullptr), c.expectedTwice) << c.initial << " " << c.created << " " << c.deleted;
    }
}

} // namespace GuidesDeltaTests
