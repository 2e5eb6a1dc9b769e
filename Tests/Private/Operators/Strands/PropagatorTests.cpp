#include "Private/Operators/Strands/Propagator.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include <cmath>
#include <set>
#include <stdexcept>
#include <thread>

namespace PropagatorTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::CurveDiagramData;
using Zantiv::Hirsuvel::Propagator;
using Zantiv::Hirsuvel::StrandChannelSelector;
using StrandDataType = IHair::StrandDataType;
namespace Space = Zantiv::Hirsuvel;

// Base strands along +Z of 5 points, one unit apart, at x = 10 i, with ids 70 + i.
void FillBase(TestHair& hair, int count)
{
    std::vector<std::vector<Vector3>> strands;
    std::vector<unsigned> ids;
    for (int s = 0; s < count; ++s)
    {
        strands.push_back(Line(Vector3(10.0f * float(s), 0, 0), Vector3(0, 0, 1), 5));
        ids.push_back(70u + unsigned(s));
    }
    FillHair(hair, strands);
    SetIds(hair, ids);
}

int AssignedId(Propagator& propagator)
{
    propagator.SetInt(Propagator::OperatorIdParameter, 0);
    int id = 0;
    propagator.GetInt(Propagator::OperatorIdParameter, id);
    return id;
}

TEST(Propagator, Definition)
{
    const auto& definition = Propagator::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Propagation");
    EXPECT_EQ(definition.type, 21);
    ASSERT_EQ(definition.GetParameterCount(), 49);
    EXPECT_STREQ(definition.parameters[26].name, "strandSideTwistCurvesPositionsCounts");
    EXPECT_STREQ(definition.parameters[48].name, "textureMappingMethod");
    EXPECT_EQ(Propagator::GetCurveParameterIds().size(), 23u);
    EXPECT_EQ(*Propagator::GetCurveParameterIds().begin(), 24);
}

TEST(Propagator, OperatorIdsAreUnique)
{
    Propagator a;
    Propagator b;
    Propagator c;
    const int first = AssignedId(a);
    EXPECT_EQ(AssignedId(b), first + 1);
    EXPECT_EQ(AssignedId(c), first + 2);
    // A loaded id moves the next id past it; a smaller one set later does not move it back.
    Propagator loaded;
    loaded.SetInt(Propagator::OperatorIdParameter, first + 10);
    Propagator after;
    EXPECT_EQ(AssignedId(after), first + 11);
    loaded.SetInt(Propagator::OperatorIdParameter, first + 5);
    Propagator last;
    EXPECT_EQ(AssignedId(last), first + 12);

    // Operators created on several threads at once never share an id.
    std::vector<int> ids(64, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back(
            [&ids, t]()
            {
                for (int k = 0; k < 8; ++k)
                {
                    Propagator propagator;
                    ids[std::size_t(t * 8 + k)] = AssignedId(propagator);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 64u);
}

TEST(PropagatorDeathTest, LargestLoadedIdStopsTheCounter)
{
    // Run apart (a fresh process: the id counter is process-wide and worker threads may be running).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Propagator loaded;
            loaded.SetInt(Propagator::OperatorIdParameter, std::numeric_limits<std::int32_t>::max());
            Propagator next;
            std::exit(AssignedId(next) == std::numeric_limits<std::int32_t>::max() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Propagator, SideSettingsSaveAndLoad)
{
    Propagator propagator;
    propagator.SetFloat(Propagator::Length, 4.0f);
    Propagator::StrandSideSettings* side = propagator.GetSideCurves(2, true);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->length, 4.0f);
    side->twist = 0.25f;
    propagator.GetKnotsVector(Propagator::StrandSideLengthCurveKnotCounts, *side) = {{0.0f, 1.0f, 5, 1},
                                                                                     {1.0f, 0.5f, 9, 3}};
    propagator.GetSideCurves(5, true)->fanning = 0.5f;
    EXPECT_EQ(propagator.FindSideCurves(3), nullptr);

    propagator.SaveSideCurvesToParameters();
    std::vector<std::int32_t> sides;
    propagator.GetIntArray(Propagator::PerStrandSideIndices, sides);
    EXPECT_EQ(sides, (std::vector<std::int32_t>{2, 5}));
    std::vector<std::int32_t> counts;
    propagator.GetIntArray(Propagator::StrandSideLengthCurveKnotCounts, counts);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 0}));

    EXPECT_TRUE(propagator.EraseSideCurves(2));
    EXPECT_FALSE(propagator.EraseSideCurves(2));
    propagator.LoadSideCurvesFromParameters();
    ASSERT_EQ(propagator.GetSideSettings().size(), 2u);
    const auto& loaded = propagator.GetSideSettings().at(2);
    EXPECT_EQ(loaded.twist, 0.25f);
    ASSERT_EQ(loaded.lengthKnots.size(), 2u);
    EXPECT_EQ(loaded.lengthKnots[1].id, 1); // ids are renumbered
    EXPECT_EQ(loaded.lengthKnots[1].interpolation, 3);
    EXPECT_EQ(propagator.GetSideSettings().at(5).fanning, 0.5f);
    std::vector<float> lengths;
    propagator.GetFloatArray(Propagator::PerStrandSideLengths, lengths);
    EXPECT_TRUE(lengths.empty());
    propagator.GetIntArray(Propagator::PerStrandSideIndices, sides);
    EXPECT_TRUE(sides.empty());

    ReportCapture capture;
    EXPECT_THROW(propagator.GetKnotsVector(26, *propagator.GetSideCurves(2, false)), std::logic_error);
}

TEST(Propagator, LoadingShortArrays)
{
    Propagator propagator;
    const std::int32_t sides[2] = {1, 2};
    const float oneLength[1] = {7.0f};
    propagator.SetIntArray(Propagator::PerStrandSideIndices, Zantiv::Span<const std::int32_t>(sides, 2));
    for (int index = Propagator::PerStrandSideTwists; index <= Propagator::PerStrandSideLengthsRandomness; ++index)
    {
        const float values[2] = {1.0f, 2.0f};
        propagator.SetFloatArray(index, Zantiv::Span<const float>(values, 2));
    }
    propagator.SetFloatArray(Propagator::PerStrandSideLengths, Zantiv::Span<const float>(oneLength, 1));
    const std::int32_t knotCounts[2] = {0, 1};
    const float position[1] = {0.5f};
    const std::int32_t interpolation[1] = {1};
    propagator.SetIntArray(Propagator::StrandSideDistributionCurveKnotCounts,
                           Zantiv::Span<const std::int32_t>(knotCounts, 2));
    propagator.SetFloatArray(Propagator::StrandSideDistributionCurvesPositions, Zantiv::Span<const float>(position, 1));
    propagator.SetFloatArray(Propagator::StrandSideDistributionCurvesValues, Zantiv::Span<const float>(position, 1));
    propagator.SetIntArray(Propagator::StrandSideDistributionCurvesInterpolations,
                           Zantiv::Span<const std::int32_t>(interpolation, 1));
    propagator.LoadSideCurvesFromParameters();
    // The shortest of the seven arrays decides: side 1 gets its values; side 2 exists through its knots only.
    ASSERT_EQ(propagator.GetSideSettings().size(), 2u);
    EXPECT_EQ(propagator.GetSideSettings().at(1).length, 7.0f);
    EXPECT_EQ(propagator.GetSideSettings().at(2).length, 0.0f);
    EXPECT_TRUE(propagator.GetSideSettings().at(1).distributionKnots.empty());
    EXPECT_EQ(propagator.GetSideSettings().at(2).distributionKnots.size(), 1u);

    // Knot counts beyond the knot arrays are refused before anything changes.
    propagator.SetIntArray(Propagator::PerStrandSideIndices, Zantiv::Span<const std::int32_t>(sides, 2));
    const std::int32_t tooMany[2] = {1, 3};
    propagator.SetIntArray(Propagator::StrandSideDistributionCurveKnotCounts,
                           Zantiv::Span<const std::int32_t>(tooMany, 2));
    ReportCapture capture;
    EXPECT_THROW(propagator.LoadSideCurvesFromParameters(), std::out_of_range);
    EXPECT_EQ(propagator.GetSideSettings().at(1).length, 7.0f);
}

TEST(Propagator, DefaultSideStrands)
{
    TestHair hair;
    FillBase(hair, 2);
    Propagator propagator;
    propagator.SetInt(Propagator::OperatorIdParameter, 0);
    propagator.Apply(hair, nullptr);

    ASSERT_EQ(hair.GetStrandCount(), 2 + 100);
    ASSERT_EQ(hair.GetVertexCount(), 10 + 400);
    EXPECT_EQ(propagator.GetSideStrandCount(), 100);
    const std::vector<int> counts = ReadPointCounts(hair);
    const std::vector<MeshSurfacePosition> surface = ReadSurface(hair);
    const std::vector<int> groups = ReadGroups(hair);
    for (int j = 0; j < 100; ++j)
    {
        const int strand = 2 + j;
        EXPECT_EQ(counts[std::size_t(strand)], 4);
        EXPECT_EQ(propagator.GetSideIndices()[std::size_t(j)], j % 2);
        EXPECT_EQ(surface[std::size_t(strand)].faceIndex, j / 50);
        EXPECT_EQ(surface[std::size_t(strand)].barycentricCoordinate,
                  Vector3(propagator.GetSidePositions()[std::size_t(j)], float(j % 2), -1.0f));
        EXPECT_EQ(groups[std::size_t(strand)], 1);
        const std::vector<Vector3> points = ReadStrand(hair, strand, Space::CoordinateSpace_Strand);
        const float length = (points[3] - points[0]).length();
        EXPECT_GT(length, 8.0f - 1e-4f);
        EXPECT_LE(length, 10.0f + 1e-4f);
        // No twist and no fanning: side 0 along +Z, side 1 along -Z of the base strand's frame.
        EXPECT_NEAR(points[3][2] / length, j % 2 == 0 ? 1.0f : -1.0f, 1e-5f);
    }
    // The same seed and hair give the same layout.
    TestHair again;
    FillBase(again, 2);
    Propagator copy;
    int id = 0;
    propagator.GetInt(Propagator::OperatorIdParameter, id);
    copy.SetInt(Propagator::OperatorIdParameter, id);
    copy.Apply(again, nullptr);
    EXPECT_EQ(copy.GetSidePositions(), propagator.GetSidePositions());
    EXPECT_EQ(copy.GetSideStrandIds(), propagator.GetSideStrandIds());
    EXPECT_EQ(ReadIds(again), ReadIds(hair));

    // Another operator id gives other side strand ids.
    TestHair other;
    FillBase(other, 2);
    Propagator second;
    second.SetInt(Propagator::OperatorIdParameter, id + 1000);
    second.Apply(other, nullptr);
    EXPECT_NE(second.GetSideStrandIds(), propagator.GetSideStrandIds());
}

TEST(Propagator, UniformPositionsAndRanges)
{
    const struct
    {
        int count;
        float low;
        float high;
        std::vector<float> positions;
    } cases[] = {{1, 0.2f, 0.6f, {0.4f}}, {3, 0.2f, 0.6f, {0.2f, 0.4f, 0.6f}}, {2, 0.8f, 0.2f, {0.2f, 0.2f}}};
    for (const auto& c : cases)
    {
        TestHair hair;
        FillBase(hair, 1);
        Propagator propagator;
        propagator.SetInt(Propagator::GenerationMethod, Propagator::Uniform);
        propagator.SetInt(Propagator::Count, c.count);
        propagator.SetFloat(Propagator::LowRange, c.low);
        propagator.SetFloat(Propagator::HighRange, c.high);
        propagator.Apply(hair, nullptr);
        ASSERT_EQ(propagator.GetSidePositions().size(), c.positions.size());
        for (std::size_t k = 0; k < c.positions.size(); ++k)
        {
            EXPECT_NEAR(propagator.GetSidePositions()[k], c.positions[k], 1e-6f);
        }
    }
    // Random positions stay inside the range.
    TestHair hair;
    FillBase(hair, 3);
    Propagator random;
    random.SetFloat(Propagator::LowRange, 0.8f);
    random.SetFloat(Propagator::HighRange, 0.2f);
    random.Apply(hair, nullptr);
    for (float t : random.GetSidePositions())
    {
        EXPECT_EQ(t, 0.2f);
    }
    // Per point with a range: the points at 0.25, 0.5 and 0.75 of each strand.
    TestHair vertexHair;
    FillBase(vertexHair, 2);
    Propagator perVertex;
    perVertex.SetInt(Propagator::GenerationMethod, Propagator::PerVertex);
    perVertex.SetFloat(Propagator::LowRange, 0.2f);
    perVertex.SetFloat(Propagator::HighRange, 0.8f);
    perVertex.Apply(vertexHair, nullptr);
    EXPECT_EQ(perVertex.GetSidePositions(), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f}));
}

TEST(Propagator, TotalCountBelowStrandCountMakesNothing)
{
    TestHair hair;
    FillBase(hair, 4);
    Propagator propagator;
    propagator.SetBool(Propagator::CountPerStrand, false);
    propagator.SetInt(Propagator::Count, 3);
    propagator.Apply(hair, nullptr);
    EXPECT_EQ(hair.GetStrandCount(), 4);
    EXPECT_EQ(hair.GetVertexCount(), 20);
}

TEST(Propagator, SideStrandsBeyondWhatAHairHoldsLeaveTheHairAndNameTheCount)
{
    const struct
    {
        int method;
        int count;
        int verticesPerRoot;
        const char* named;
    } cases[] = {
        {Propagator::Random, 2147483647, 4, "count: the value 2147483647 would need"},
        // 3 x 100,000 side strands would fit at two points each, not at 99,999.
        {Propagator::Uniform, 100000, 99999, "verticesPerRootCount: the value 99999 would need"},
        // Per vertex the side strands are the points: only their point count can be too much.
        {Propagator::PerVertex, 1, 99999, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        TestHair hair;
        FillBase(hair, 3);
        Propagator propagator;
        propagator.SetInt(Propagator::GenerationMethod, c.method);
        propagator.SetInt(Propagator::Count, c.count);
        propagator.SetInt(Propagator::VerticesPerRootCount, c.verticesPerRoot);
        const bool grown = propagator.Apply(hair, nullptr);
        if (c.named == nullptr)
        {
            EXPECT_TRUE(grown);
            EXPECT_EQ(propagator.GetRefusal(), "");
            EXPECT_EQ(hair.GetStrandCount(), 3 + 15);
            EXPECT_EQ(hair.GetVertexCount(), 15 + 15 * 99999);
            continue;
        }
        EXPECT_FALSE(grown);
        EXPECT_EQ(propagator.GetRefusal().rfind(c.named, 0), 0u) << propagator.GetRefusal();
        EXPECT_EQ(propagator.FindExcessiveCount(hair), propagator.GetRefusal());
        EXPECT_EQ(hair.GetStrandCount(), 3);
        EXPECT_EQ(hair.GetVertexCount(), 15);
    }
}

TEST(Propagator, FanningAndSideOverrides)
{
    TestHair hair;
    FillBase(hair, 1);
    Propagator propagator;
    propagator.SetInt(Propagator::GenerationMethod, Propagator::Uniform);
    propagator.SetInt(Propagator::Count, 4);
    propagator.SetFloat(Propagator::Fanning, 1.0f);
    propagator.SetFloat(Propagator::LengthRandomness, 0.0f);
    propagator.GetSideCurves(2, true)->length = 5.0f;
    propagator.Apply(hair, nullptr);
    ASSERT_EQ(hair.GetStrandCount(), 5);
    for (int j = 0; j < 4; ++j)
    {
        // A quarter turn of fanning points every side strand along +Y; side 2 is shorter.
        const std::vector<Vector3> points = ReadStrand(hair, 1 + j, Space::CoordinateSpace_Strand);
        const float length = j % 2 == 0 ? 10.0f : 5.0f;
        ExpectNear(points[3], Vector3(0.0f, length, 0.0f), 1e-5f);
    }
    const std::vector<float> positions = propagator.GetSidePositions();

    // Erasing the side brings the base length back; the layout is made again from the same settings.
    TestHair again;
    FillBase(again, 1);
    EXPECT_TRUE(propagator.EraseSideCurves(2));
    propagator.Apply(again, nullptr);
    EXPECT_EQ(propagator.GetSidePositions(), positions);
    ExpectNear(ReadStrand(again, 2, Space::CoordinateSpace_Strand)[3], Vector3(0.0f, 10.0f, 0.0f), 1e-5f);
}

TEST(Propagator, DistributionChannelAndTextureMapping)
{
    TestHair hair;
    FillBase(hair, 2);
    AddChannel(hair, StrandDataType::PerStrand, u"grow", {0.0f, 1.0f});
    AddTextureChannel(hair, StrandDataType::PerStrand, {Vector3(0.25f, 0.5f, 0), Vector3(0.75f, 0.5f, 0)});
    Propagator propagator;
    propagator.SetInt(Propagator::Count, 3);
    propagator.distributionChannel = StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0};
    propagator.SetInt(Propagator::TextureMappingMethodParameter, Propagator::InheritFromBaseStrand);
    propagator.Apply(hair, nullptr);
    // Only strand 1 grows side strands; they inherit its coordinate.
    ASSERT_EQ(hair.GetStrandCount(), 5);
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ(ReadSurface(hair)[std::size_t(2 + j)].faceIndex, 1);
        EXPECT_EQ(ReadTexture(hair, 0, StrandDataType::PerStrand)[std::size_t(2 + j)], Vector3(0.75f, 0.5f, 0));
    }

    TestHair flat;
    FillBase(flat, 1);
    Propagator mapping;
    mapping.SetInt(Propagator::GenerationMethod, Propagator::Uniform);
    mapping.SetInt(Propagator::Count, 2);
    mapping.SetFloat(Propagator::LengthRandomness, 0.0f);
    mapping.SetInt(Propagator::TextureMappingMethodParameter, Propagator::FlatMap);
    mapping.Apply(flat, nullptr);
    const std::vector<Vector3> uvs = ReadTexture(flat, 0, StrandDataType::PerVertex);
    ASSERT_EQ(uvs.size(), 5u + 8u);
    ExpectNear(uvs[4], Vector3(0.5f, 1.0f, 0.0f));
    // Side 0 runs from u = 0.5 to 0.5 (full length), side 1 from 0.5 to 1.
    ExpectNear(uvs[5], Vector3(0.5f, 0.0f, 0.0f));
    ExpectNear(uvs[9], Vector3(0.5f, 1.0f, 0.0f));
    ExpectNear(uvs[12], Vector3(1.0f, 1.0f, 0.0f));
}

} // namespace

} // namespace PropagatorTests
