#include "Tests/Private/HairTestSupport.h"

#include "Private/Maps/MapPlug.h"
#include "Private/Operators/Strands/GlobalCluster.h"
#include "Private/Operators/Strands/HairClusterer.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace HairClustererTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using Zantiv::Span;
using Zantiv::Plugins::IMapPlug;
using Zantiv::Plugins::PlugMapSampler;
using Zantiv::Plugins::TextureTileCache;
using Zantiv::Plugins::Hirsuvel::GlobalCluster;
using Zantiv::Plugins::Hirsuvel::HairClusterer;

constexpr int PointCount = 6;

std::vector<Vector3> Line(float x, float z)
{
    std::vector<Vector3> points;
    for (int p = 0; p < PointCount; ++p)
    {
        points.push_back(Vector3(x, float(p), z));
    }
    return points;
}

// side x side straight strands along +y, one unit apart on the xz plane; strand i at (i % side, i / side), with
// per-strand texture coordinates (u, 0, 0) of the given values (u = 0 when none are given).
void FillGrid(TestHair& hair, int side, const std::vector<float>& us = {})
{
    std::vector<std::vector<Vector3>> strands;
    for (int i = 0; i < side * side; ++i)
    {
        strands.push_back(Line(float(i % side), float(i / side)));
    }
    HairTestSupport::FillHair(hair, strands);
    hair.SetTextureCoordinateChannelCount(1);
    std::vector<Vector3> coordinates(strands.size(), Vector3(0, 0, 0));
    for (std::size_t i = 0; i < us.size() && i < coordinates.size(); ++i)
    {
        coordinates[i] = Vector3(us[i], 0, 0);
    }
    hair.SetTextureCoordinates(0, 0, int(coordinates.size()), coordinates.data(), IHair::StrandDataType::PerStrand);
}

// From a profile value of 1 at the root to 0 at the tip.
GlobalCluster TaperProfile()
{
    GlobalCluster profile;
    profile.keys.push_back({GlobalCluster::MakeKeyTransform(0.0f), 1.0f, 0});
    profile.keys.push_back({GlobalCluster::MakeKeyTransform(1.0f), 0.0f, 0});
    profile.SortKeys();
    return profile;
}

// A map whose colour at (u, v, w) is (u, u, u).
class UMapPlug final : public IMapPlug
{
public:
    bool SamplesOnDemand() const override { return false; }
    void Evaluate(TextureTileCache&) const override {}
    void EvaluateBatch(const float* u, const float*, const float*, int count, Vector3* colours,
                       const TextureTileCache&) const override
    {
        for (int i = 0; i < count; ++i)
        {
            colours[i] = Vector3(u[i], u[i], u[i]);
        }
    }
    Vector3 EvaluateTextureColor(const Vector3& point) const override { return Vector3(point[0], point[0], point[0]); }
};

std::vector<Vector3> AllVertices(const IHair& hair)
{
    std::vector<Vector3> vertices(static_cast<std::size_t>(hair.GetVertexCount()));
    hair.GetVertices(0, hair.GetVertexCount(), vertices.data(), CoordinateSpace_Object);
    return vertices;
}

// Where point i of a strand at lateral position `from` ends when pulled towards the centre at `centre` with the
// taper profile and the given weight: the lateral offset shrinks by g = i / (n - 1) - 0.01.
Vector3 Pulled(const Vector3& from, const Vector3& centre, int i, float weight = 1.0f)
{
    const float g = float(i) / float(PointCount - 1) - 0.01f;
    const Vector3 offset = from - centre;
    const float scale = 1.0f - weight * g;
    return Vector3(centre[0] + scale * offset[0], float(i), centre[2] + scale * offset[2]);
}

TEST(HairClusterer, Definition)
{
    const auto& definition = HairClusterer::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "HairCluster");
    EXPECT_EQ(definition.type, 13);
    ASSERT_EQ(definition.GetParameterCount(), 6);
    EXPECT_STREQ(definition.GetParameterDefinition(0).name, "clusterCount");
    EXPECT_EQ(definition.GetParameterDefinition(0).defaultValue.GetInt(), 500);
    EXPECT_STREQ(definition.GetParameterDefinition(3).name, "distanceThreshold");
    EXPECT_EQ(definition.GetParameterDefinition(3).defaultValue.GetFloat(), 999.0f);
    EXPECT_STREQ(definition.GetParameterDefinition(5).name, "strandGroup");
}

TEST(HairClusterer, StrandsGatherAroundTheirCentres)
{
    TestHair hair;
    FillGrid(hair, 5);
    const std::vector<Vector3> before = AllVertices(hair);
    const GlobalCluster profile = TaperProfile();
    HairClusterer clusterer;
    clusterer.SetValue(0, 3);
    clusterer.SetValue(1, 4);
    clusterer.Apply(hair, profile, nullptr);

    const std::vector<int>& centres = clusterer.GetClusterCentres();
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_EQ(std::set<int>(centres.begin(), centres.end()).size(), 3u);
    const std::vector<int>& assignments = clusterer.GetAssignments();
    ASSERT_EQ(assignments.size(), 25u);
    for (int s = 0; s < 25; ++s)
    {
        // The nearest centre by tip.
        const Vector3 tip = before[std::size_t(s * PointCount + PointCount - 1)];
        int nearest = 0;
        for (int k = 1; k < 3; ++k)
        {
            const auto distance = [&](int c)
            { return (before[std::size_t(centres[std::size_t(c)] * PointCount + PointCount - 1)] - tip).length(); };
            if (distance(k) < distance(nearest))
            {
                nearest = k;
            }
        }
        const int centre = centres[std::size_t(assignments[std::size_t(s)])];
        EXPECT_NEAR((before[std::size_t(centre * PointCount + PointCount - 1)] - tip).length(),
                    (before[std::size_t(centres[std::size_t(nearest)] * PointCount + PointCount - 1)] - tip).length(),
                    1e-6f);

        // Roots stay; centres keep their shape; other strands follow the profile.
        const std::vector<Vector3> points = HairTestSupport::ReadStrand(hair, s, CoordinateSpace_Object);
        for (int i = 0; i < PointCount; ++i)
        {
            const Vector3& original = before[std::size_t(s * PointCount + i)];
            const Vector3 expected =
                i == 0 || centre == s ? original : Pulled(original, before[std::size_t(centre * PointCount + i)], i);
            ExpectNear(points[std::size_t(i)], expected, 1e-4f);
        }
    }
}

TEST(HairClusterer, CentresFromTheSeed)
{
    TestHair hair;
    FillGrid(hair, 6);
    const auto centres = [&](int seed, int count)
    {
        HairClusterer clusterer;
        clusterer.SetValue(0, count);
        clusterer.SetValue(1, seed);
        clusterer.GenerateClusters(hair);
        EXPECT_TRUE(clusterer.GetAssignments().empty());
        return clusterer.GetClusterCentres();
    };
    EXPECT_EQ(centres(3, 10), centres(3, 10));
    EXPECT_NE(centres(3, 10), centres(4, 10));
    const std::vector<int> many = centres(3, 36);
    EXPECT_EQ(std::set<int>(many.begin(), many.end()).size(), 36u);

    // More clusters than strands: every strand is a centre, the count drops, and nothing moves.
    HairClusterer clusterer;
    clusterer.SetValue(0, 1000);
    const std::vector<Vector3> before = AllVertices(hair);
    clusterer.Apply(hair, TaperProfile(), nullptr);
    EXPECT_EQ(clusterer.GetClusterCount(), 36);
    EXPECT_EQ(clusterer.GetClusterCentres().size(), 36u);
    EXPECT_EQ(AllVertices(hair), before);
}

// With a distance threshold of 0 only a strand whose tip coincides with its centre's joins; a profile of fewer
// than two keys moves nothing.
TEST(HairClusterer, ThresholdAndProfileLimits)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {Line(0, 0), Line(1, 0), Line(2, 0), Line(0, 0)});
    GlobalCluster profile = TaperProfile();
    profile.distanceThreshold = 0.0f;
    HairClusterer clusterer;
    const int centres[1] = {0};
    clusterer.SetClusterCentres(Span<const int>(centres, 1));
    clusterer.Apply(hair, profile, nullptr);
    EXPECT_EQ(clusterer.GetAssignments(), (std::vector<int>{0, -1, -1, 0}));
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object), Line(1, 0));

    GlobalCluster flat;
    flat.keys.push_back({GlobalCluster::MakeKeyTransform(0.0f), 0.5f, 0});
    HairClusterer single;
    single.SetValue(0, 1);
    single.Apply(hair, flat, nullptr);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object), Line(1, 0));
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object), Line(2, 0));
}

// The threshold map scales each strand's distance limit, the cluster map its pull.
TEST(HairClusterer, Maps)
{
    TestHair hair;
    // Strands at x = 0, 1, 2, 3 with u = 1, 1, 0, 0.5.
    HairTestSupport::FillHair(hair, {Line(0, 0), Line(1, 0), Line(2, 0), Line(3, 0)});
    hair.SetTextureCoordinateChannelCount(1);
    const Vector3 us[4] = {Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(0.5f, 0, 0)};
    ASSERT_TRUE(hair.SetTextureCoordinates(0, 0, 4, us, IHair::StrandDataType::PerStrand));
    const UMapPlug plug;
    GlobalCluster profile = TaperProfile();
    profile.distanceThreshold = 10.0f;
    HairClusterer clusterer;
    const int centres[1] = {0};
    clusterer.SetClusterCentres(Span<const int>(centres, 1));
    clusterer.SetThresholdMap(PlugMapSampler(&plug, false), 0);
    clusterer.SetClusterMap(PlugMapSampler(&plug, false), 0);
    clusterer.Apply(hair, profile, nullptr);
    // Strand 2 has a limit of 0 and stays out; strand 1 is pulled fully and strand 3 by half.
    EXPECT_EQ(clusterer.GetAssignments(), (std::vector<int>{0, 0, -1, 0}));
    const std::vector<Vector3> one = HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object);
    const std::vector<Vector3> three = HairTestSupport::ReadStrand(hair, 3, CoordinateSpace_Object);
    for (int i = 1; i < PointCount; ++i)
    {
        ExpectNear(one[std::size_t(i)], Pulled(Vector3(1, 0, 0), Vector3(0, 0, 0), i), 1e-4f);
        ExpectNear(three[std::size_t(i)], Pulled(Vector3(3, 0, 0), Vector3(0, 0, 0), i, 0.5f), 1e-4f);
    }
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object), Line(2, 0));
}

// Strands are keyed by their texture coordinate instead of their tip.
TEST(HairClusterer, TextureCoordinateKeys)
{
    TestHair hair;
    // Strand 1 lies next to strand 0 but shares its texture coordinate with strand 2.
    FillGrid(hair, 2, {0.0f, 0.9f, 1.0f, 0.1f});
    const int centres[2] = {0, 2};
    HairClusterer byTip;
    byTip.SetClusterCentres(Span<const int>(centres, 2));
    TestHair copy;
    FillGrid(copy, 2, {0.0f, 0.9f, 1.0f, 0.1f});
    byTip.Apply(copy, TaperProfile(), nullptr);
    EXPECT_EQ(byTip.GetAssignments(), (std::vector<int>{0, 0, 1, 1}));

    HairClusterer byUv;
    byUv.SetUseTextureCoordinates(true);
    byUv.SetClusterCentres(Span<const int>(centres, 2));
    byUv.Apply(hair, TaperProfile(), nullptr);
    EXPECT_EQ(byUv.GetAssignments(), (std::vector<int>{0, 1, 1, 0}));
}

// Stored centres and assignments are reused while they fit the hair, and made afresh when they do not.
TEST(HairClusterer, StoredClusters)
{
    TestHair hair;
    FillGrid(hair, 3);
    HairClusterer clusterer;
    const int centres[2] = {4, 8};
    const int assignments[9] = {0, 0, 0, 0, 0, 1, 1, 1, 1};
    clusterer.SetClusterCentres(Span<const int>(centres, 2));
    clusterer.SetAssignments(Span<const int>(assignments, 9));
    clusterer.Apply(hair, TaperProfile(), nullptr);
    EXPECT_EQ(clusterer.GetClusterCentres(), (std::vector<int>{4, 8}));
    EXPECT_EQ(clusterer.GetAssignments(), std::vector<int>(assignments, assignments + 9));
    ExpectNear(HairTestSupport::ReadStrand(hair, 5, CoordinateSpace_Object)[PointCount - 1],
               Pulled(Vector3(2, 0, 1), Vector3(2, 0, 2), PointCount - 1), 1e-4f);

    // Another strand count: new centres and assignments.
    TestHair bigger;
    FillGrid(bigger, 4);
    clusterer.SetValue(0, 2);
    clusterer.Apply(bigger, TaperProfile(), nullptr);
    EXPECT_EQ(clusterer.GetAssignments().size(), 16u);

    // Restored data that does not fit: centres beyond the strands, assignments of the wrong length.
    HairClusterer restored;
    restored.SetValue(0, 2);
    const int badCentres[2] = {3, 99};
    restored.SetClusterCentres(Span<const int>(badCentres, 2));
    restored.SetAssignments(Span<const int>(assignments, 3));
    TestHair grid;
    FillGrid(grid, 3);
    restored.Apply(grid, TaperProfile(), nullptr);
    EXPECT_EQ(restored.GetClusterCentres().size(), 2u);
    for (int c : restored.GetClusterCentres())
    {
        EXPECT_LT(c, 9);
    }
    EXPECT_EQ(restored.GetAssignments().size(), 9u);
}

TEST(HairClusterer, GroupsAndSettings)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillHair(hair, {Line(0, 0), Line(1, 0), Line(2, 0)});
    hair.SetHasStrandGroups(true);
    const int groups[3] = {1, 1, 2};
    ASSERT_TRUE(hair.SetStrandGroups(0, 3, groups));
    HairClusterer clusterer;
    clusterer.SetValue(5, 1);
    clusterer.SetValue(2, 7);
    EXPECT_EQ(capture.Failures(), 1u);
    const int centres[1] = {0};
    clusterer.SetClusterCentres(Span<const int>(centres, 1));
    clusterer.Apply(hair, TaperProfile(), nullptr);
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[PointCount - 1],
               Pulled(Vector3(1, 0, 0), Vector3(0, 0, 0), PointCount - 1), 1e-4f);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object), Line(2, 0));

    clusterer.ClearClusters();
    EXPECT_FALSE(clusterer.HasClusterCentres());
    EXPECT_TRUE(clusterer.GetAssignments().empty());
}

// A strand with more points than its centre takes the frames of the centre's own vertices (the one nearest to each
// point's position along the strand), never frames beyond the centre.
TEST(HairClusterer, CentreWithFewerPoints)
{
    TestHair hair;
    std::vector<Vector3> longStrand;
    for (int i = 0; i < 8; ++i)
    {
        longStrand.push_back(Vector3(1, 5.0f * float(i) / 7.0f, 0));
    }
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 2.5f, 0), Vector3(0, 5, 0)},
                                     longStrand,
                                     {Vector3(9, 0, 9), Vector3(9, 1, 9), Vector3(9, 2, 9)}});
    GlobalCluster profile = TaperProfile();
    profile.distanceThreshold = 2.0f;
    HairClusterer clusterer;
    const int centres[1] = {0};
    clusterer.SetClusterCentres(Span<const int>(centres, 1));
    clusterer.Apply(hair, profile, nullptr);
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object);
    for (int i = 0; i < 8; ++i)
    {
        const float g = float(i) / 7.0f - 0.01f;
        // Points whose nearest centre vertex is the root stay.
        const float lateral = i == 0 || std::floor(2.0f * g + 0.5f) == 0.0f ? 1.0f : 1.0f - g;
        ExpectNear(points[std::size_t(i)], Vector3(lateral, longStrand[std::size_t(i)][1], 0), 1e-4f);
    }
}

TEST(HairClusterer, SerialAndParallelAgree)
{
    const auto run = [](bool parallelAllowed)
    {
        TestHair hair;
        FillGrid(hair, 20);
        HairClusterer clusterer;
        clusterer.SetValue(0, 25);
        clusterer.parallelAllowed_ = parallelAllowed;
        clusterer.Apply(hair, TaperProfile(), nullptr);
        return AllVertices(hair);
    };
    const std::vector<Vector3> parallel = run(true);
    EXPECT_EQ(run(false), parallel);
    ParallelLoopsEnabled = false;
    const std::vector<Vector3> serial = run(true);
    ParallelLoopsEnabled = true;
    EXPECT_EQ(serial, parallel);
}

} // namespace

} // namespace HairClustererTests
