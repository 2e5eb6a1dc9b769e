#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Operators/Strands/Scatter.h"
#include "Private/Operators/Strands/ScatterData.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace ScatterTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::HashIntPair;
using Zantiv::Hirsuvel::HashIntTriple;
using Zantiv::Hirsuvel::Scatter;
using Zantiv::Hirsuvel::ScatterData;
using Zantiv::Hirsuvel::StrandChannelSelector;
using StrandDataType = IHair::StrandDataType;
namespace Space = Zantiv::Hirsuvel;

// Input strands along +Z at x = 0, 10, 20, ... with ids 100, 101, ... and a per-strand channel "a" = index.
void FillInput(TestHair& hair, int count, int points = 3)
{
    std::vector<std::vector<Vector3>> strands;
    std::vector<unsigned> ids;
    std::vector<float> values;
    for (int s = 0; s < count; ++s)
    {
        strands.push_back(Line(Vector3(10.0f * float(s), 0, 0), Vector3(0, 0, 1), points));
        ids.push_back(100u + unsigned(s));
        values.push_back(float(s));
    }
    FillHair(hair, strands);
    SetIds(hair, ids);
    AddChannel(hair, StrandDataType::PerStrand, u"a", values);
}

// A reference of two short strands beside the origin, ids 7 and 8, channels "a" = 50, 60 and "b" = 1, 2.
void FillReference(TestHair& hair)
{
    FillHair(hair, {Line(Vector3(0.5f, 0, 0), Vector3(0, 0, 1), 2), Line(Vector3(-0.5f, 0, 0), Vector3(0, 0, 1), 2)});
    SetIds(hair, {7, 8});
    AddChannel(hair, StrandDataType::PerStrand, u"a", {50, 60});
    AddChannel(hair, StrandDataType::PerStrand, u"b", {1, 2});
}

int ChannelIndex(const IHair& hair, const std::u16string& name)
{
    return Zantiv::Hirsuvel::GetChannelIndex(hair, StrandDataType::PerStrand, name);
}

TEST(Scatter, Definition)
{
    const auto& definition = Scatter::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Scatter");
    EXPECT_EQ(definition.type, 38);
    ASSERT_EQ(definition.GetParameterCount(), 19);
    EXPECT_EQ(definition.parameters[18].defaultValue.GetInt(), 1);
    EXPECT_EQ(definition.parameters[9].valueEnumerationEntries[1], L"FromBase");
    EXPECT_EQ(definition.parameters[0].kind, Zantiv::Core::ParameterKind_RandomSeed);
}

TEST(Scatter, DistributionByRandomChannelAndMap)
{
    TestHair input;
    FillInput(input, 6);
    SetGroups(input, {1, 2, 1, 2, 1, 2});
    AddChannel(input, StrandDataType::PerStrand, u"pick", {0.0f, 1.0f, -3.0f, 0.5f, 0.99f, 0.34f});
    Scatter scatter;
    std::vector<int> all;
    std::vector<int> some;
    scatter.GetDistribution(input, all, 4, nullptr);
    scatter.SetString(Scatter::StrandGroupPattern, L"2");
    scatter.GetDistribution(input, some, 4, nullptr);
    for (int s = 0; s < 6; ++s)
    {
        EXPECT_GE(all[std::size_t(s)], 0);
        EXPECT_LT(all[std::size_t(s)], 4);
        EXPECT_EQ(some[std::size_t(s)], s % 2 == 1 ? all[std::size_t(s)] : -1);
    }

    scatter.SetString(Scatter::StrandGroupPattern, L"");
    scatter.SetInt(Scatter::DistributionMethodParameter, Scatter::Channel);
    scatter.GetDistribution(input, some, 3, nullptr);
    EXPECT_EQ(some, std::vector<int>(6, -1)); // no channel chosen
    scatter.SetDistributionChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 1});
    scatter.GetDistribution(input, some, 3, nullptr);
    EXPECT_EQ(some, (std::vector<int>{0, 2, 0, 1, 2, 1}));

    scatter.SetInt(Scatter::DistributionMethodParameter, Scatter::Map);
    RampMap map(1.0f, 0.0f);
    Zantiv::Hirsuvel::StrandMapMultiplier multiplier;
    multiplier.sampler = Zantiv::Hirsuvel::StrandMapSampler(&map, false);
    scatter.SetDistributionMap(multiplier);
    AddTextureChannel(input, StrandDataType::PerStrand,
                      {Vector3(0.1f, 0, 0), Vector3(0.3f, 0, 0), Vector3(0.5f, 0, 0), Vector3(0.7f, 0, 0),
                       Vector3(0.9f, 0, 0), Vector3(1.0f, 0, 0)});
    scatter.GetDistribution(input, some, 2, nullptr);
    EXPECT_EQ(some, (std::vector<int>{0, 0, 1, 1, 1, 1}));

    ReportCapture capture;
    EXPECT_THROW(scatter.GetDistribution(input, some, 0, nullptr), std::logic_error);
}

TEST(Scatter, ReferenceMethodPlacesWholeHairs)
{
    TestHair input;
    FillInput(input, 3);
    EnableStrandTransforms(input);
    StrandTransform moved = StrandTransform::Identity();
    moved.setColumn(3, Vector3(0.0f, 5.0f, 0.0f));
    input.SetStrandToObjectTransforms(1, 1, &moved);
    TestHair reference;
    FillReference(reference);

    Scatter scatter;
    scatter.SetInt(Scatter::OutputShapeMethodParameter, Scatter::Reference);
    scatter.SetInt(Scatter::DistributionMethodParameter, Scatter::Channel);
    AddChannel(input, StrandDataType::PerStrand, u"pick", {-1.0f, 0.5f, -1.0f});
    scatter.SetDistributionChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 1});
    // Entries: strand 0 -> reference 0 (value -1 maps to 0), strand 1 -> 0, strand 2 -> 0.
    TestHair output;
    std::vector<const IHair*> references{&reference};
    ASSERT_TRUE(scatter.Apply(input, references, output, nullptr));

    ASSERT_EQ(output.GetStrandCount(), 6);
    ASSERT_EQ(output.GetVertexCount(), 12);
    // The copy on strand 1 is moved by the strand's transform; references without surface positions keep their
    // axes.
    const std::vector<Vector3> copy = ReadStrand(output, 2, Space::CoordinateSpace_Object);
    ExpectNear(copy[0], Vector3(0.5f, 5.0f, 0.0f));
    ExpectNear(copy[1], Vector3(0.5f, 5.0f, 1.0f));
    const std::vector<unsigned> ids = ReadIds(output);
    EXPECT_EQ(ids[0], unsigned(HashIntPair(100, 7)));
    EXPECT_EQ(ids[3], unsigned(HashIntPair(101, 8)));
    // Channels merged by name: placed strands take the reference's values ("Both" writes the reference after the
    // input); "b" exists in the reference only.
    ASSERT_EQ(output.GetStrandChannelCount(StrandDataType::PerStrand), 3);
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerStrand, ChannelIndex(output, u"a")),
              (std::vector<float>{50, 60, 50, 60, 50, 60}));
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerStrand, ChannelIndex(output, u"b")),
              (std::vector<float>{1, 2, 1, 2, 1, 2}));
}

TEST(Scatter, IgnoredStrandsAndEmptyReferences)
{
    TestHair input;
    FillInput(input, 3);
    AddChannel(input, StrandDataType::PerStrand, u"pick", {0.9f, 0.1f, 0.6f});
    TestHair reference;
    FillReference(reference);
    TestHair empty;

    Scatter scatter;
    scatter.SetInt(Scatter::OutputShapeMethodParameter, Scatter::Reference);
    scatter.SetInt(Scatter::DistributionMethodParameter, Scatter::Channel);
    scatter.SetString(Scatter::StrandGroupPattern, L"");
    scatter.SetDistributionChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 1});
    TestHair output;
    // Strand 0 -> the empty reference (disappears), strand 1 -> reference 0, strand 2 -> the empty one.
    std::vector<const IHair*> references{&reference, &empty};
    ASSERT_TRUE(scatter.Apply(input, references, output, nullptr));
    EXPECT_EQ(output.GetStrandCount(), 2);

    // With no channel every strand is ignored: copied with new ids, channels kept, "b" absent.
    Scatter none;
    none.SetInt(Scatter::DistributionMethodParameter, Scatter::Channel);
    none.SetInt(Scatter::OutputShapeMethodParameter, Scatter::Reference);
    ASSERT_TRUE(none.Apply(input, references, output, nullptr));
    ASSERT_EQ(output.GetStrandCount(), 3);
    EXPECT_EQ(ReadStrand(output, 1, Space::CoordinateSpace_Object),
              ReadStrand(input, 1, Space::CoordinateSpace_Object));
    EXPECT_EQ(ReadIds(output)[2], unsigned(HashIntTriple(102, 0, 0)));
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerStrand, ChannelIndex(output, u"a")),
              (std::vector<float>{0, 1, 2}));
}

TEST(Scatter, FailuresLeaveTheOutput)
{
    TestHair input;
    FillInput(input, 2);
    TestHair reference;
    FillReference(reference);
    TestHair output;
    FillHair(output, {Line(Vector3(0, 0, 0), Vector3(1, 0, 0), 4)});
    Scatter scatter;
    ReportCapture capture;
    EXPECT_FALSE(scatter.Apply(input, {}, output, nullptr));
    EXPECT_FALSE(scatter.Apply(input, {&reference, nullptr}, output, nullptr));
    EXPECT_EQ(capture.log.Count(L"Internal error: null reference object"), 1);
    TestHair empty;
    EXPECT_FALSE(scatter.Apply(empty, {&reference}, output, nullptr));
    EXPECT_EQ(capture.log.Count(L"Empty reference object"), 1);
    scatter.SetInt(Scatter::OutputShapeMethodParameter, 7);
    EXPECT_FALSE(scatter.Apply(input, {&reference}, output, nullptr));
    EXPECT_EQ(capture.log.Count(L"Unknown output shape method"), 1);
    EXPECT_EQ(output.GetStrandCount(), 1);
    EXPECT_EQ(output.GetVertexCount(), 4);
}

TEST(Scatter, AdoptInputShapeBendsTheReference)
{
    TestHair input;
    FillHair(input, {{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 2)}});
    TestHair reference;
    FillHair(reference, {Line(Vector3(0, 0, 0), Vector3(0, 0, 0.5f), 5)});
    Scatter scatter;
    scatter.SetInt(Scatter::OutputShapeMethodParameter, Scatter::AdoptInputShape);
    TestHair output;
    ASSERT_TRUE(scatter.Apply(input, {&reference}, output, nullptr));
    ASSERT_EQ(output.GetStrandCount(), 1);
    const std::vector<Vector3> placed = ReadStrand(output, 0, Space::CoordinateSpace_Object);
    ASSERT_EQ(placed.size(), 5u);
    // The reference lies on its own centre line, so it takes the input strand's course.
    ExpectNear(placed[0], Vector3(0, 0, 0));
    ExpectNear(placed[2], Vector3(0, 0, 1));
    ExpectNear(placed[3], Vector3(0.5f, 0, 1.5f));
    ExpectNear(placed[4], Vector3(1, 0, 2));

    // One-point root strands have no centre line to envelop.
    TestHair dots;
    FillHair(dots, {{Vector3(0, 0, 0)}, {Vector3(1, 0, 0)}});
    scatter.SetInt(Scatter::OutputShapeMethodParameter, Scatter::EnvelopAverage);
    ReportCapture capture;
    EXPECT_THROW(scatter.Apply(input, {&dots}, output, nullptr), std::logic_error);
}

TEST(Scatter, TextureCoordinateGenerationAndGridAtlas)
{
    // Grid layout: one island fills one cell with a margin; five islands take three columns and two rows.
    std::map<int, std::vector<std::pair<int, Zantiv::Geometry::Vector2>>> islands;
    islands[3] = {{0, Zantiv::Geometry::Vector2(0, 0)}, {1, Zantiv::Geometry::Vector2(1, 1)}};
    auto layout = ScatterData::LayOutIslandsInGrid(islands);
    EXPECT_NEAR(layout[0].second[0], 0.0098039f, 1e-6f);
    EXPECT_NEAR(layout[1].second[0], 0.9901961f, 1e-6f);
    for (int k = 0; k < 5; ++k)
    {
        islands[10 + k] = {{5 + k, Zantiv::Geometry::Vector2(0.5f, 0.5f)}};
    }
    islands.erase(3);
    layout = ScatterData::LayOutIslandsInGrid(islands);
    ASSERT_EQ(layout.size(), 5u);
    EXPECT_NEAR(layout[4].second[0], (0.5f + 1.02f + 0.01f) * (0.98039216f / 3.0f), 1e-6f);
    EXPECT_NEAR(layout[4].second[1], (0.5f + 1.02f + 0.01f) * (0.98039216f / 2.0f), 1e-6f);

    TestHair input;
    FillInput(input, 2);
    AddTextureChannel(input, StrandDataType::PerVertex, std::vector<Vector3>(6, Vector3(0.5f, 0.5f, 0)));
    TestHair reference;
    FillReference(reference);
    Scatter scatter;
    scatter.SetInt(Scatter::OutputShapeMethodParameter, Scatter::Reference);
    TestHair output;
    // Copying the input's per-strand coordinates of an input that has only per-vertex ones gives nothing.
    scatter.SetInt(Scatter::TextureCoordinateGenerationMethodParameter, Scatter::CopyInput);
    ASSERT_TRUE(scatter.Apply(input, {&reference}, output, nullptr));
    EXPECT_EQ(output.GetTextureCoordinateChannelCount(), 0);
    // An atlas without per-vertex coordinates on the references gives nothing either.
    scatter.SetInt(Scatter::TextureCoordinateGenerationMethodParameter, Scatter::Atlas);
    ASSERT_TRUE(scatter.Apply(input, {&reference}, output, nullptr));
    EXPECT_EQ(output.GetTextureCoordinateChannelCount(), 0);
    // With them, every placed vertex gets a place in the unit square.
    AddTextureChannel(reference, StrandDataType::PerVertex,
                      {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)});
    scatter.SetInt(Scatter::TextureAtlasScalingMethodParameter, Scatter::NoScaling);
    ASSERT_TRUE(scatter.Apply(input, {&reference}, output, nullptr));
    ASSERT_EQ(output.GetTextureCoordinateChannelCount(), 1);
    for (const Vector3& uv : ReadTexture(output, 0, StrandDataType::PerVertex))
    {
        EXPECT_GT(uv[0], 0.0f);
        EXPECT_LT(uv[0], 1.0f);
    }
}

// A reference of a stem (rooted on face 0) with two leaves hanging on it at 0.5 and 1.
void FillPlant(TestHair& plant)
{
    FillHair(plant, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 5), Line(Vector3(0, 0, 0), Vector3(1, 0, 0), 3),
                     Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 2)});
    EnableSurfaceDependency(plant);
    const std::vector<MeshSurfacePosition> positions{
        {0, Vector3(1, 0, 0)}, {0, Vector3(0.5f, 0, -1)}, {0, Vector3(1.0f, 1, -1)}};
    plant.SetSurfaceDependencies(0, 3, positions.data());
    SetIds(plant, {30, 31, 32});
}

TEST(Scatter, SeparationPlantsTuftsOnInputStrands)
{
    TestHair input;
    FillHair(input, {{Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(0, 2, 4)}});
    SetIds(input, {100});
    EnableSurfaceDependency(input);
    const MeshSurfacePosition onFace{3, Vector3(0.2f, 0.3f, 0.5f)};
    input.SetSurfaceDependencies(0, 1, &onFace);
    TestHair plant;
    FillPlant(plant);

    Scatter scatter; // "Input" with "Proportional" widths by default
    TestHair output;
    EnableSurfaceDependency(output);
    ASSERT_TRUE(scatter.Apply(input, {&plant}, output, nullptr));
    ASSERT_EQ(output.GetStrandCount(), 3);
    ASSERT_EQ(output.GetVertexCount(), 10);
    EXPECT_TRUE(output.HasStrandToObjectTransforms());
    // The stem is the input strand resampled to five points, in strand space.
    const std::vector<Vector3> stem = ReadStrand(output, 0, Space::CoordinateSpace_Strand);
    ExpectNear(stem[1], Vector3(0, 0, 1));
    ExpectNear(stem[3], Vector3(0, 1, 3));
    // A leaf keeps its shape, scaled by input length over stem length: (2 + sqrt 8) / 4.
    const float factor = (2.0f + std::sqrt(8.0f)) / 4.0f;
    const std::vector<Vector3> leaf = ReadStrand(output, 1, Space::CoordinateSpace_Strand);
    ExpectNear(leaf[2], Vector3(2.0f * factor, 0, 0), 1e-5f);
    const std::vector<MeshSurfacePosition> surface = ReadSurface(output);
    EXPECT_EQ(surface[0].faceIndex, 3);
    EXPECT_EQ(surface[1].faceIndex, 0);
    EXPECT_EQ(surface[1].barycentricCoordinate, Vector3(0.5f, 0, -1));
    EXPECT_EQ(ReadIds(output)[2], unsigned(HashIntPair(100, 32)));
}

TEST(Scatter, SeparationTuftsAcrossReferencesAndLoopingParents)
{
    TestHair input;
    FillInput(input, 5);
    AddChannel(input, StrandDataType::PerStrand, u"pick", {0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
    // Three roots in the first reference (no surface positions: every strand its own tuft), two in the second.
    TestHair first;
    FillHair(first, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 2), Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 3),
                     Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 4)});
    SetIds(first, {9, 3, 5});
    TestHair second;
    FillHair(second, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 5), Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 6)});
    Scatter scatter;
    scatter.SetInt(Scatter::DistributionMethodParameter, Scatter::Channel);
    scatter.SetDistributionChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 1});
    scatter.SetInt(Scatter::TargetWidthMethodParameter, Scatter::ReferenceWidth);
    TestHair output;
    ASSERT_TRUE(scatter.Apply(input, {&first, &second}, output, nullptr));
    // Tufts by key: ids 3, 5, 9 of the first reference, then strands 0 and 1 of the second.
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{3, 4, 2, 5, 6}));

    // A parent chain that loops is refused and leaves the output as it was.
    TestHair looping;
    FillHair(looping, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 2), Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 2)});
    EnableSurfaceDependency(looping);
    const std::vector<MeshSurfacePosition> cycle{{1, Vector3(0.5f, 0, -1)}, {0, Vector3(0.5f, 0, -1)}};
    looping.SetSurfaceDependencies(0, 2, cycle.data());
    ReportCapture capture;
    EXPECT_FALSE(scatter.Apply(input, {&looping}, output, nullptr));
    EXPECT_EQ(capture.log.Count(L"Internal error: Cannot find valid propagated root strand"), 1);
    EXPECT_EQ(output.GetStrandCount(), 5);
}

TEST(Scatter, SeparationKeepsLinksOfPropagatedInputStrands)
{
    // An input stem with a side strand hanging on it; the stem is replaced, the side strand is carried over and
    // hangs on the first strand of the stem's replacement.
    TestHair input;
    FillHair(input, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 3), Line(Vector3(0, 0, 0), Vector3(1, 0, 0), 2)});
    EnableSurfaceDependency(input);
    const std::vector<MeshSurfacePosition> links{{0, Vector3(1, 0, 0)}, {0, Vector3(0.5f, 0, -1)}};
    input.SetSurfaceDependencies(0, 2, links.data());
    AddChannel(input, StrandDataType::PerStrand, u"pick", {0.0f, 0.0f});
    SetGroups(input, {1, 2});
    TestHair plant;
    FillPlant(plant);
    Scatter scatter;
    scatter.SetInt(Scatter::DistributionMethodParameter, Scatter::Channel);
    scatter.SetDistributionChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
    scatter.SetString(Scatter::StrandGroupPattern, L"1");
    TestHair output;
    EnableSurfaceDependency(output);
    ASSERT_TRUE(scatter.Apply(input, {&plant}, output, nullptr));
    ASSERT_EQ(output.GetStrandCount(), 4);
    const std::vector<MeshSurfacePosition> surface = ReadSurface(output);
    EXPECT_EQ(surface[3].faceIndex, 0);
    EXPECT_EQ(surface[3].barycentricCoordinate, Vector3(0.5f, 0, -1));
}

} // namespace

} // namespace ScatterTests
