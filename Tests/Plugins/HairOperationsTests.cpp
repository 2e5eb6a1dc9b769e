#include "PluginHairTestSupport.h"

#include "Private/ParallelFor.h"
#include "Private/Reinterpolate.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace HairOperationsTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::DistributionMeshSlot;
using Zantiv::Plugins::Hirsuvel::HairBase;
using StrandDataType = IHair::StrandDataType;

namespace
{
// Strands of the given point counts; strand s point p at (s, p, s * 0.5).
void FillStrands(TestHair& hair, const std::vector<int>& pointCounts)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < int(pointCounts.size()); ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < pointCounts[std::size_t(s)]; ++p)
        {
            points.push_back(Vector3(float(s), float(p), 0.5f * float(s)));
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands);
}

void SetChannels(TestHair& hair, StrandDataType type, const std::vector<std::u16string>& names)
{
    hair.SetStrandChannelCount(type, int(names.size()));
    for (int c = 0; c < int(names.size()); ++c)
    {
        const StrandChannelName name = StrandChannelName::FromText(names[std::size_t(c)]);
        hair.SetStrandChannelNames(type, c, 1, &name);
    }
}

std::vector<float> Channel(const IHair& hair, StrandDataType type, int channel)
{
    const int count = type == StrandDataType::PerStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    std::vector<float> values(std::size_t(count), -99.0f);
    EXPECT_TRUE(hair.GetStrandChannelData(type, channel, 0, count, values.data()));
    return values;
}

std::vector<unsigned> Ids(const IHair& hair)
{
    std::vector<unsigned> ids(std::size_t(hair.GetStrandCount()));
    EXPECT_TRUE(IHair::GetStrandIds(hair, 0, int(ids.size()), ids.data()));
    return ids;
}

std::vector<int> PointCounts(const IHair& hair)
{
    std::vector<int> counts(std::size_t(hair.GetStrandCount()));
    hair.GetStrandPointCounts(0, int(counts.size()), counts.data());
    return counts;
}

std::vector<Vector3> AllVertices(const IHair& hair, int space)
{
    std::vector<Vector3> vertices(std::size_t(hair.GetVertexCount()));
    EXPECT_TRUE(hair.GetVertices(0, int(vertices.size()), vertices.data(), space));
    return vertices;
}
} // namespace

TEST(HairOperations, GetSubsetIsReproducible)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 1000, 3);
    hair.ResetStrandIds();
    hair.SetTextureCoordinateChannelCount(1);

    TestHair untouched;
    HairTestSupport::FillGridHair(untouched, 2, 2);
    hair.GetSubset(untouched, 0.000005f, nullptr);
    EXPECT_EQ(untouched.GetStrandCount(), 2);
    hair.GetSubset(untouched, std::numeric_limits<float>::quiet_NaN(), nullptr);
    EXPECT_EQ(untouched.GetStrandCount(), 2);
    EXPECT_EQ(capture.Failures(), 1u);

    TestHair full;
    hair.GetSubset(full, 0.999995f, nullptr);
    EXPECT_EQ(full.GetStrandCount(), 1000);
    EXPECT_EQ(full.GetTextureCoordinateChannelCount(), 1);

    TestHair first;
    TestHair second;
    hair.GetSubset(first, 0.5f, nullptr);
    hair.GetSubset(second, 0.5f, nullptr);
    EXPECT_EQ(Ids(first), Ids(second));
    EXPECT_GT(first.GetStrandCount(), 400);
    EXPECT_LT(first.GetStrandCount(), 600);
    EXPECT_EQ(first.GetVertexCount(), 3 * first.GetStrandCount());
    // Strands keep their points: the id is the strand's old index, which is its x.
    const std::vector<unsigned> ids = Ids(first);
    const std::vector<Vector3> vertices = AllVertices(first, CoordinateSpace_Strand);
    for (std::size_t j = 0; j < ids.size(); ++j)
    {
        EXPECT_EQ(vertices[3 * j + 2][0], float(ids[j]));
    }
}

TEST(HairOperations, ExtractStrandsLayout)
{
    TestHair hair;
    FillStrands(hair, {2, 3, 2, 2, 5});
    hair.SetHasWidths(true);
    std::vector<float> widths(14);
    for (int v = 0; v < 14; ++v)
    {
        widths[std::size_t(v)] = float(v);
    }
    hair.SetWidths(0, 14, widths.data());
    hair.SetUsesStrandIds(true);
    const unsigned ids[5] = {10, 11, 12, 13, 14};
    hair.SetStrandIds(0, 5, ids);
    hair.SetHasStrandGroups(true);
    const int groups[5] = {1, 2, 3, 4, 5};
    hair.SetStrandGroups(0, 5, groups);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(5);
    StrandTransform moved = StrandTransform::Identity();
    moved(1, 3) = 3.0f;
    hair.SetStrandToObjectTransforms(4, 1, &moved);
    hair.SetUsingPerStrandRotationAngles(true);
    const float angles[5] = {0, 0.1f, 0.2f, 0.3f, 0.4f};
    hair.SetPerStrandRotationAngles(0, 5, angles);
    SetChannels(hair, StrandDataType::PerStrand, {u"Density"});
    const float density[5] = {0, 1, 2, 3, 4};
    hair.SetStrandChannelData(StrandDataType::PerStrand, 0, 0, 5, density);
    SetChannels(hair, StrandDataType::PerVertex, {u"Weight"});
    hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 14, widths.data());
    hair.SetTextureCoordinateChannelCount(2);
    std::vector<Vector3> strandUvs(5);
    std::vector<Vector3> vertexUvs(14);
    for (int i = 0; i < 14; ++i)
    {
        vertexUvs[std::size_t(i)] = Vector3(float(i), 0, 0);
        if (i < 5)
        {
            strandUvs[std::size_t(i)] = Vector3(0, float(i), 0);
        }
    }
    hair.SetTextureCoordinates(0, 0, 5, strandUvs.data(), StrandDataType::PerStrand);
    hair.SetTextureCoordinates(1, 0, 14, vertexUvs.data(), StrandDataType::PerVertex);

    TestHair target;
    const int indices[2] = {4, 1};
    hair.ExtractStrands(target, indices, 2, nullptr);

    EXPECT_EQ(target.GetStrandCount(), 2);
    EXPECT_EQ(target.GetVertexCount(), 8);
    EXPECT_EQ(PointCounts(target), (std::vector<int>{5, 3}));
    int firsts[2];
    ASSERT_TRUE(target.GetStrandFirstVertexIndices(0, 2, firsts));
    EXPECT_EQ(firsts[1], 5);
    // Strand 4 is vertices 9 to 13 of the hair, strand 1 vertices 2 to 4.
    std::vector<float> targetWidths(8);
    ASSERT_TRUE(target.GetWidths(0, 8, targetWidths.data()));
    EXPECT_EQ(targetWidths, (std::vector<float>{9, 10, 11, 12, 13, 2, 3, 4}));
    EXPECT_EQ(Channel(target, StrandDataType::PerVertex, 0), targetWidths);
    EXPECT_EQ(Channel(target, StrandDataType::PerStrand, 0), (std::vector<float>{4, 1}));
    EXPECT_EQ(Ids(target), (std::vector<unsigned>{14, 11}));
    int targetGroups[2];
    ASSERT_TRUE(target.GetStrandGroups(0, 2, targetGroups));
    EXPECT_EQ(targetGroups[0], 5);
    EXPECT_EQ(targetGroups[1], 2);
    float targetAngles[2];
    ASSERT_TRUE(target.GetPerStrandRotationAngles(0, 2, targetAngles));
    EXPECT_EQ(targetAngles[0], 0.4f);
    // The transform as the hair gives it (turned by the strand's angle), not turned a second time.
    const StrandTransform sourceTransform = hair.GetStrandToObjectTransform(4);
    EXPECT_NEAR(sourceTransform(1, 3), 3.0f, 1e-6f);
    ExpectNear(target.GetStrandToObjectTransform(0), sourceTransform);
    Vector3 uv;
    ASSERT_TRUE(target.GetTextureCoordinates(0, 1, 1, &uv, StrandDataType::PerStrand));
    ExpectNear(uv, Vector3(0, 1, 0));
    ASSERT_TRUE(target.GetTextureCoordinates(1, 6, 1, &uv, StrandDataType::PerVertex));
    ExpectNear(uv, Vector3(3, 0, 0));
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(target, 0, CoordinateSpace_Strand);
    ExpectNear(points[4], Vector3(4, 4, 2));

    // Count 0: the flags follow, no strands.
    TestHair empty;
    hair.ExtractStrands(empty, nullptr, 0, nullptr);
    EXPECT_EQ(empty.GetStrandCount(), 0);
    EXPECT_TRUE(empty.HasWidths() && empty.HasStrandIds() && empty.HasStrandToObjectTransforms() &&
                empty.UsesStrandTopology());

    // An index the hair does not have is refused.
    ReportCapture capture;
    const int bad[2] = {1, 5};
    hair.ExtractStrands(target, bad, 2, nullptr);
    EXPECT_EQ(capture.Failures(), 1u);
    EXPECT_EQ(target.GetStrandCount(), 2);

    // Extracting into the hair itself.
    hair.ExtractStrands(hair, indices, 2, nullptr);
    EXPECT_EQ(PointCounts(hair), (std::vector<int>{5, 3}));
    EXPECT_EQ(Ids(hair), (std::vector<unsigned>{14, 11}));
}

TEST(HairOperations, AppendedIds)
{
    EXPECT_EQ(HairBase::MakeAppendedStrandId(0, 0), 1006996910u);
    EXPECT_EQ(HairBase::MakeAppendedStrandId(5, 1), 2365120280u);

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 1, 2);
    hair.ResetStrandIds();
    TestHair other;
    HairTestSupport::FillGridHair(other, 6, 2);
    other.ResetStrandIds();
    hair.AppendHair(other, 1);
    const std::vector<unsigned> ids = Ids(hair);
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[6], 2365120280u);
    EXPECT_EQ(Ids(other), (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
}

TEST(HairOperations, AppendKeepsOrSwitchesTopology)
{
    TestHair same;
    HairTestSupport::FillGridHair(same, 3, 5);
    TestHair other;
    HairTestSupport::FillGridHair(other, 2, 5);
    same.AppendHair(other, 0);
    EXPECT_FALSE(same.UsesStrandTopology());
    EXPECT_EQ(same.GetStrandCount(), 5);
    EXPECT_EQ(same.GetVertexCount(), 25);

    TestHair four;
    HairTestSupport::FillGridHair(four, 3, 4);
    four.AppendHair(other, 0);
    EXPECT_TRUE(four.UsesStrandTopology());
    EXPECT_EQ(four.Topologies().size(), 5u);
    const std::vector<StrandTopology> expected = {{0, 4}, {4, 4}, {8, 4}, {12, 5}, {17, 5}};
    for (std::size_t s = 0; s < expected.size(); ++s)
    {
        EXPECT_EQ(four.Topologies()[s].firstVertexIndex, expected[s].firstVertexIndex) << s;
        EXPECT_EQ(four.Topologies()[s].pointCount, expected[s].pointCount) << s;
    }
    ExpectNear(HairTestSupport::ReadStrand(four, 4, CoordinateSpace_Strand)[4], Vector3(1, 4, 0));

    // A hair without a count takes the other's.
    TestHair empty;
    empty.SetUsesStrandTopology(false);
    empty.AppendHair(other, 0);
    EXPECT_FALSE(empty.UsesStrandTopology());
    EXPECT_EQ(empty.GetStrandCount(), 2);
}

TEST(HairOperations, AppendLeavesTheOtherHairAndMergesChannels)
{
    TestHair hair;
    FillStrands(hair, {2, 2});
    SetChannels(hair, StrandDataType::PerStrand, {u"A", u"B"});
    const float a[2] = {1, 2};
    const float b[2] = {3, 4};
    hair.SetStrandChannelData(StrandDataType::PerStrand, 0, 0, 2, a);
    hair.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 2, b);

    TestHair other;
    other.SetHasStrandToObjectTransforms(true);
    FillStrands(other, {3});
    StrandTransform shifted = StrandTransform::Identity();
    shifted(0, 3) = 10.0f;
    other.SetStrandToObjectTransforms(0, 1, &shifted);
    SetChannels(other, StrandDataType::PerStrand, {u"B", u"C"});
    const float otherB[1] = {30};
    const float otherC[1] = {50};
    other.SetStrandChannelData(StrandDataType::PerStrand, 0, 0, 1, otherB);
    other.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 1, otherC);
    SetChannels(other, StrandDataType::PerVertex, {u"W"});
    const float w[3] = {7, 8, 9};
    other.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 3, w);
    other.SetHasStrandGroups(true);
    const int group = 6;
    other.SetStrandGroups(0, 1, &group);
    const std::vector<Vector3> otherBefore = other.Vertices();

    hair.AppendHair(other, 2);

    // The other hair is not converted or otherwise changed.
    EXPECT_EQ(other.GetCoordinateSpace(), CoordinateSpace_Strand);
    ASSERT_EQ(other.Vertices().size(), otherBefore.size());
    for (std::size_t v = 0; v < otherBefore.size(); ++v)
    {
        ExpectNear(other.Vertices()[v], otherBefore[v]);
    }
    // Its points arrive in this hair's object space.
    ExpectNear(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object)[2], Vector3(10, 2, 0));

    // Channels are merged by name.
    ASSERT_EQ(hair.GetStrandChannelCount(StrandDataType::PerStrand), 3);
    EXPECT_TRUE(hair.StrandChannels()[2].name.Equals(u"C"));
    EXPECT_EQ(Channel(hair, StrandDataType::PerStrand, 0), (std::vector<float>{1, 2, 0}));
    EXPECT_EQ(Channel(hair, StrandDataType::PerStrand, 1), (std::vector<float>{3, 4, 30}));
    EXPECT_EQ(Channel(hair, StrandDataType::PerStrand, 2), (std::vector<float>{0, 0, 50}));
    ASSERT_EQ(hair.GetStrandChannelCount(StrandDataType::PerVertex), 1);
    EXPECT_EQ(Channel(hair, StrandDataType::PerVertex, 0), (std::vector<float>{0, 0, 0, 0, 7, 8, 9}));
    EXPECT_TRUE(hair.HasStrandGroups());
    int groups[3];
    ASSERT_TRUE(hair.GetStrandGroups(0, 3, groups));
    EXPECT_EQ(groups[0], 0);
    EXPECT_EQ(groups[2], 6);

    // Appending a hair to itself doubles it.
    TestHair twice;
    FillStrands(twice, {2, 3});
    twice.AppendHair(twice, 0);
    EXPECT_EQ(PointCounts(twice), (std::vector<int>{2, 3, 2, 3}));
}

TEST(HairOperations, AppendTextureChannels)
{
    TestHair hair;
    FillStrands(hair, {2});
    hair.SetTextureCoordinateChannelCount(1);
    const Vector3 own(0.5f, 0.5f, 0);
    hair.SetTextureCoordinates(0, 0, 1, &own, StrandDataType::PerStrand);
    TestHair other;
    FillStrands(other, {2, 2});
    other.SetTextureCoordinateChannelCount(2);
    const Vector3 perStrand[2] = {Vector3(1, 0, 0), Vector3(2, 0, 0)};
    other.SetTextureCoordinates(0, 0, 2, perStrand, StrandDataType::PerStrand);
    const Vector3 perVertex[4] = {Vector3(1, 1, 0), Vector3(2, 2, 0), Vector3(3, 3, 0), Vector3(4, 4, 0)};
    other.SetTextureCoordinates(1, 0, 4, perVertex, StrandDataType::PerVertex);
    hair.AppendHair(other, 0);
    ASSERT_EQ(hair.GetTextureCoordinateChannelCount(), 2);
    Vector3 values[6];
    ASSERT_TRUE(hair.GetTextureCoordinates(0, 0, 3, values, StrandDataType::PerStrand));
    ExpectNear(values[0], own);
    ExpectNear(values[2], Vector3(2, 0, 0));
    ASSERT_TRUE(hair.GetTextureCoordinates(1, 0, 6, values, StrandDataType::PerVertex));
    ExpectNear(values[0], Vector3(0, 0, 0));
    ExpectNear(values[5], Vector3(4, 4, 0));
}

TEST(HairOperations, BlendStrandPointsFrom)
{
    TestHair hair;
    FillStrands(hair, {7, 3, 2});
    hair.SetUsesStrandIds(true);
    const unsigned ids[3] = {1, 2, 3};
    hair.SetStrandIds(0, 3, ids);

    TestHair source;
    source.SetHasStrandToObjectTransforms(true);
    std::vector<std::vector<Vector3>> strands = {
        {Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(0, 6, 0), Vector3(0, 9, 0)},
        {Vector3(9, 0, 0), Vector3(9, 1, 0), Vector3(9, 2, 0)},
        {Vector3(5, 5, 5), Vector3(5, 6, 5)}};
    HairTestSupport::FillHair(source, strands);
    StrandTransform shifted = StrandTransform::Identity();
    shifted(2, 3) = 2.0f;
    source.SetStrandToObjectTransforms(1, 1, &shifted);
    source.SetUsesStrandIds(true);
    const unsigned sourceIds[3] = {1, 2, 99};
    source.SetStrandIds(0, 3, sourceIds);
    const std::vector<Vector3> sourceBefore = source.Vertices();
    const std::vector<Vector3> untouchedStrand = HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object);

    TestHair serial;
    serial.CopyFrom(static_cast<const IHair&>(hair), true, true, true, true, true);

    hair.BlendStrandPointsFrom(source, 0.5f);
    // Strand 0 (7 points) against a 4-point source resampled to 7 points along x = 0, y = 0 .. 9.
    const std::vector<Vector3> blended = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object);
    for (int k = 0; k < 7; ++k)
    {
        ExpectNear(blended[std::size_t(k)], Vector3(0, 0.5f * float(k) + 0.5f * 1.5f * float(k), 0));
    }
    // Strand 1 half way to the source strand in object space (moved by its transform).
    const std::vector<Vector3> second = HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object);
    ExpectNear(second[2], Vector3(5, 2, 1.25f));
    // Strand 2's id exists only here.
    const std::vector<Vector3> third = HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object);
    ExpectNear(third[1], untouchedStrand[1]);
    // The source is not changed.
    EXPECT_EQ(source.GetCoordinateSpace(), CoordinateSpace_Strand);
    for (std::size_t v = 0; v < sourceBefore.size(); ++v)
    {
        ExpectNear(source.Vertices()[v], sourceBefore[v]);
    }

    // The serial run gives the same points.
    Zantiv::Hirsuvel::ParallelLoopsEnabled.store(false);
    serial.BlendStrandPointsFrom(source, 0.5f);
    Zantiv::Hirsuvel::ParallelLoopsEnabled.store(true);
    EXPECT_EQ(AllVertices(serial, CoordinateSpace_Object).size(), AllVertices(hair, CoordinateSpace_Object).size());
    const std::vector<Vector3> parallelPoints = AllVertices(hair, CoordinateSpace_Object);
    const std::vector<Vector3> serialPoints = AllVertices(serial, CoordinateSpace_Object);
    for (std::size_t v = 0; v < serialPoints.size(); ++v)
    {
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(serialPoints[v][k], parallelPoints[v][k]);
        }
    }

    // amount >= 1 takes the source's shape; tiny amounts do nothing.
    hair.BlendStrandPointsFrom(source, 1.0f);
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[2], Vector3(9, 2, 2));
    hair.BlendStrandPointsFrom(source, 0.000001f);
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[2], Vector3(9, 2, 2));
}

TEST(HairOperations, MergeGuideChannels)
{
    auto guides = std::make_shared<TestHair>();
    FillStrands(*guides, {2, 2});
    guides->SetUsesStrandIds(true);
    const unsigned guideIds[2] = {70, 80};
    guides->SetStrandIds(0, 2, guideIds);
    SetChannels(*guides, StrandDataType::PerStrand, {u"Skipped", u"Density", u"Curl"});
    const float density[2] = {0.25f, 0.75f};
    guides->SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 2, density);

    TestHair hair;
    FillStrands(hair, {2, 2, 2});
    hair.SetGuides(guides);
    hair.SetKeepsGuideDependency(true);
    hair.SetStrandCount(3);
    const GuideDependency dependencies[3] = {
        {{80, -1, -1}, {1, 0, 0}}, {{70, 80, -1}, {0.5f, 0.5f, 0}}, {{-1, -1, -1}, {0, 0, 0}}};
    hair.SetGuideDependencies(0, 3, dependencies);
    SetChannels(hair, StrandDataType::PerStrand, {u"Curl"});

    hair.MergeGuideStrandChannelsIntoThisHair(StrandDataType::PerStrand);
    ASSERT_EQ(hair.GetStrandChannelCount(StrandDataType::PerStrand), 2);
    EXPECT_TRUE(hair.StrandChannels()[1].name.Equals(u"Density"));
    EXPECT_EQ(Channel(hair, StrandDataType::PerStrand, 1), (std::vector<float>{0.75f, 0.25f, 0.0f}));
    // Nothing more to merge.
    hair.MergeGuideStrandChannelsIntoThisHair(StrandDataType::PerStrand);
    EXPECT_EQ(hair.GetStrandChannelCount(StrandDataType::PerStrand), 2);

    // Per-vertex channels are not supported.
    ReportCapture capture;
    SetChannels(*guides, StrandDataType::PerVertex, {u"Skipped", u"Weight"});
    EXPECT_THROW(hair.MergeGuideStrandChannelsIntoThisHair(StrandDataType::PerVertex), std::logic_error);
    ASSERT_EQ(hair.GetStrandChannelCount(StrandDataType::PerVertex), 1);
    EXPECT_TRUE(hair.VertexChannels()[0].name.Equals(u"Weight"));
}

TEST(HairOperations, PointDataAndIds)
{
    TestHair hair;
    FillStrands(hair, {2, 3});
    SetChannels(hair, StrandDataType::PerStrand, {u"R", u"G", u"B"});
    const float r[2] = {0.1f, 0.2f};
    const float g[2] = {0.3f, 0.4f};
    hair.SetStrandChannelData(StrandDataType::PerStrand, 0, 0, 2, r);
    hair.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 2, g);
    ExpectNear(hair.GetPointData3(0, 0, 1, 0), Vector3(0.2f, 0.4f, 0));
    // Reading stops at the first channel the hair does not have.
    ExpectNear(hair.GetPointData3(0, 1, 1, 0), Vector3(0.4f, 0, 0));
    SetChannels(hair, StrandDataType::PerVertex, {u"V"});
    const float v[5] = {1, 2, 3, 4, 5};
    hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 5, v);
    ExpectNear(hair.GetPointData3(1, 0, 1, 2), Vector3(5, 0, 0));

    // Kind 2: the mesh colour at the root.
    auto mesh = HairTestSupport::MakePlaneMesh(1, 1, 1, 1);
    mesh.AddVertexColorSet(std::vector<Vector3>(4, Vector3(0.25f, 0.5f, 1.0f)));
    DistributionMeshSlot slot = &mesh;
    hair.SetDistributionMesh(slot);
    hair.SetKeepsSurfaceDependency(true);
    hair.SetStrandCount(2);
    const MeshSurfacePosition position{0, Vector3(0.2f, 0.3f, 0.5f)};
    hair.SetSurfaceDependencies(1, 1, &position);
    ExpectNear(hair.GetPointData3(2, 0, 1, 0), Vector3(0.25f, 0.5f, 1.0f));
    {
        ReportCapture capture;
        EXPECT_THROW(hair.GetPointData3(3, 0, 1, 0), std::logic_error);
        ExpectNear(hair.GetPointData3(0, 0, 5, 0), Vector3(0, 0, 0));
    }

    hair.ResetStrandIds();
    EXPECT_EQ(Ids(hair), (std::vector<unsigned>{0, 1}));
    EXPECT_TRUE(hair.HasStrandIds());
}

TEST(HairOperations, Reinterpolate)
{
    using Zantiv::Geometry::Reinterpolate;
    const std::vector<Vector3> two = {Vector3(0, 0, 0), Vector3(2, 4, 0)};
    std::vector<Vector3> three(3);
    Reinterpolate(Zantiv::Span<const Vector3>(two.data(), 2), three, 0.0f, 1.0f);
    ExpectNear(three[0], two[0]);
    ExpectNear(three[1], Vector3(1, 2, 0));
    ExpectNear(three[2], two[1]);

    std::vector<Vector3> copy(2, Vector3(7, 7, 7));
    Reinterpolate(Zantiv::Span<const Vector3>(two.data(), 2), copy, 0.0f, 1.0f);
    ExpectNear(copy[1], two[1]);
    // The second half only.
    Reinterpolate(Zantiv::Span<const Vector3>(three.data(), 3), copy, 0.5f, 1.0f);
    ExpectNear(copy[0], Vector3(1, 2, 0));
    ExpectNear(copy[1], Vector3(2, 4, 0));

    ReportCapture capture;
    std::vector<Vector3> one(1, Vector3(7, 7, 7));
    Reinterpolate(Zantiv::Span<const Vector3>(two.data(), 2), one, 0.0f, 1.0f);
    ExpectNear(one[0], Vector3(7, 7, 7));
    EXPECT_EQ(capture.LastCondition(), "src.size() >= 2 && dest.size() >= 2");
    EXPECT_THROW(Reinterpolate(Zantiv::Span<const Vector3>(two.data(), 2), three, 0.0f, 2.0f), std::out_of_range);
}

} // namespace HairOperationsTests
