#include "Private/Hair/HairRenderingProperties.h"
#include "Private/Maps/StrandChannelSelector.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace HairQueriesTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer;
using StrandDataType = IHair::StrandDataType;

namespace
{
// A ramp curve r(x) = 1 - x / 2.
class HalvingCurve final : public IFunction<float, float>
{
public:
    float Evaluate(float x) const override { return 1.0f - 0.5f * x; }
};

std::vector<float> ReadWidths(const IHair& hair, int first, int count)
{
    std::vector<float> widths(static_cast<std::size_t>(count));
    EXPECT_TRUE(hair.GetWidths(first, count, widths.data()));
    return widths;
}
} // namespace

TEST(HairQueries, StrandLength)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 3, 0), Vector3(4, 3, 0)}, {Vector3(1, 1, 1)}});
    std::vector<float> segments;
    EXPECT_EQ(hair.GetStrandLength(0, &segments), 7.0f);
    EXPECT_EQ(segments, (std::vector<float>{3.0f, 4.0f}));
    EXPECT_EQ(hair.GetStrandLength(1, &segments), 0.0f);
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(hair.GetStrandLength(5, nullptr), 0.0f);
}

TEST(HairQueries, PointData)
{
    ReportCapture capture;
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    std::vector<Vector3> colors;
    for (int v = 0; v < mesh.GetVertexCount(); ++v)
    {
        colors.push_back(Vector3(0.3f * float(v), 0.0f, 0.3f));
    }
    mesh.AddVertexColorSet(colors);
    mesh.AddVertexColorSet(colors);

    TestHair hair;
    HairTestSupport::FillHair(hair, {std::vector<Vector3>(3), std::vector<Vector3>(2)});
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(2);
    const MeshSurfacePosition positions[2] = {{1, Vector3(0.2f, 0.3f, 0.5f)}, {-1, Vector3(0, 0, 0)}};
    hair.SetSurfaceDependencies(0, 2, positions);
    hair.SetStrandChannelCount(StrandDataType::PerStrand, 3);
    hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
    const float strandValues[2] = {4.0f, 5.0f};
    const float vertexValues[5] = {0.0f, 0.5f, 1.0f, 2.0f, 3.0f};
    hair.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 2, strandValues);
    hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 5, vertexValues);

    EXPECT_EQ(hair.GetPointData(0, 1, 1, 0, nullptr), 5.0f);
    EXPECT_EQ(hair.GetPointData(1, 0, 1, 1, nullptr), 3.0f);
    EXPECT_EQ(hair.GetPointData(0, 7, 1, 0, nullptr), 0.0f); // no such channel

    int corners[3];
    mesh.GetTriangleVertexIndices(1, 1, corners);
    const Vector3 expected = 0.2f * colors[std::size_t(corners[0])] + 0.3f * colors[std::size_t(corners[1])] +
                             0.5f * colors[std::size_t(corners[2])];
    EXPECT_NEAR(hair.GetPointData(2, 1, 0, 0, &mesh), (expected[0] + expected[1] + expected[2]) / 3.0f, 1e-6f);
    ExpectNear(hair.GetPointData3(2, 0, 0, 0, &mesh), expected);
    EXPECT_EQ(hair.GetPointData(2, 0, 1, 0, &mesh), 0.0f); // face -1

    // A colour set the mesh lacks, any set without a mesh or on a hair without surface positions: the channel is
    // absent and gives 0 without a report. A strand beyond the hair is a caller's fault and is reported.
    capture.Clear();
    for (const int set : {2, -1, 2147483647})
    {
        EXPECT_EQ(hair.GetPointData(2, set, 0, 0, &mesh), 0.0f) << set;
        EXPECT_EQ(hair.GetPointData3(2, set, 0, 0, &mesh), Vector3(0.0f, 0.0f, 0.0f)) << set;
    }
    EXPECT_EQ(hair.GetPointData(2, 0, 0, 0, nullptr), 0.0f);
    EXPECT_EQ(capture.Failures(), 0u);
    EXPECT_EQ(hair.GetPointData(0, 0, 2, 0, nullptr), 0.0f);
    EXPECT_EQ(capture.Failures(), 1u);
    TestHair grounded;
    HairTestSupport::FillHair(grounded, {std::vector<Vector3>(2)});
    EXPECT_EQ(grounded.GetPointData(2, 0, 0, 0, &mesh), 0.0f);
    EXPECT_EQ(capture.Failures(), 1u);
    EXPECT_THROW(hair.GetPointData(5, 0, 0, 0, nullptr), std::logic_error);

    // A surface position beyond the mesh is reported, not read.
    const MeshSurfacePosition beyond{99, Vector3(0.2f, 0.3f, 0.5f)};
    hair.SetSurfaceDependencies(0, 1, &beyond);
    EXPECT_EQ(hair.GetPointData(2, 0, 0, 0, &mesh), 0.0f);

    // Three channels from channel 1: reading stops at the first missing one.
    const Vector3 three = hair.GetPointData3(0, 1, 0, 0, nullptr);
    EXPECT_EQ(three, Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(hair.GetPointData3(1, 0, 0, 2, nullptr), Vector3(1.0f, 0.0f, 0.0f));
}

TEST(HairQueries, TextureCoordinatesFromTheMesh)
{
    ReportCapture capture;
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 2);
    TestHair hair;
    HairTestSupport::FillHair(hair, std::vector<std::vector<Vector3>>(6, std::vector<Vector3>(2)));
    Vector3 uvs[6];
    EXPECT_FALSE(hair.GetTextureCoordinatesFromMesh(mesh, 0, 0, 6, uvs)); // no surface dependency
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(6);
    std::vector<MeshSurfacePosition> positions;
    mesh.GetSurfaceDependenciesFromPositions({Vector3(-0.5f, 1, -0.5f), Vector3(0.5f, 1, 0.9f)}, positions, nullptr);
    positions.push_back(MeshSurfacePosition{1, Vector3(1.0f, 0.0f, -1.0f)}); // hangs on strand 1
    positions.push_back(MeshSurfacePosition{40, Vector3(1.0f, 0.0f, 0.0f)}); // beyond the mesh
    positions.push_back(MeshSurfacePosition{5, Vector3(0.0f, 0.0f, -1.0f)}); // a cycle of two
    positions.push_back(MeshSurfacePosition{4, Vector3(0.0f, 0.0f, -1.0f)});
    hair.SetSurfaceDependencies(0, 6, positions.data());

    EXPECT_FALSE(hair.GetTextureCoordinatesFromMesh(mesh, 1, 0, 6, uvs)); // the mesh has one channel
    ASSERT_TRUE(hair.GetTextureCoordinatesFromMesh(mesh, 0, 0, 6, uvs));
    ExpectNear(uvs[0], Vector3(0.25f, 0.25f, 0.0f));
    ExpectNear(uvs[1], Vector3(0.75f, 0.95f, 0.0f));
    ExpectNear(uvs[2], uvs[1]);
    EXPECT_EQ(uvs[3], Vector3(0, 0, 0));
    EXPECT_EQ(uvs[4], Vector3(0, 0, 0));
    EXPECT_EQ(uvs[5], Vector3(0, 0, 0));
    EXPECT_EQ(capture.log.messages.size(), 1u); // the cycle is reported once per call

    ASSERT_TRUE(hair.GenerateTextureCoordinatesFromMesh(mesh));
    EXPECT_EQ(hair.GetTextureCoordinateChannelCount(), 1);
    Vector3 stored;
    hair.GetTextureCoordinates(0, 1, 1, &stored, StrandDataType::PerStrand);
    ExpectNear(stored, uvs[1]);
    ASSERT_TRUE(hair.GenerateTextureChannelFromMesh(&mesh, 0, 2));
    EXPECT_EQ(hair.GetTextureCoordinateChannelCount(), 3);
    EXPECT_FALSE(hair.GenerateTextureChannelFromMesh(nullptr, 0, 0));
}

// Coordinates generated into the hair's own channel are those the mesh gives each strand, over a channel that held
// per-vertex values before, and follow the strands' new positions when generated again; a copy of the hair made
// before keeps its own values.
TEST(HairQueries, GeneratedTextureCoordinatesAreTheHairsOwn)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 2);
    TestHair hair;
    HairTestSupport::FillHair(hair, std::vector<std::vector<Vector3>>(3, std::vector<Vector3>(2)));
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(3);
    std::vector<MeshSurfacePosition> positions;
    mesh.GetSurfaceDependenciesFromPositions({Vector3(-0.5f, 1, -0.5f), Vector3(0.5f, 1, 0.9f), Vector3(0.1f, 1, 0.2f)},
                                             positions, nullptr);
    ASSERT_EQ(positions.size(), 3u);
    ASSERT_TRUE(hair.SetSurfaceDependencies(0, 3, positions.data()));
    hair.SetTextureCoordinateChannelCount(1);
    const std::vector<Vector3> perVertex(6, Vector3(7.0f, 8.0f, 9.0f));
    ASSERT_TRUE(hair.SetTextureCoordinates(0, 0, 6, perVertex.data(), StrandDataType::PerVertex));
    TestHair copy;
    copy.CopyFrom(hair, true, true, false, true, false);

    const auto expectGenerated = [&]
    {
        Vector3 expected[3];
        ASSERT_TRUE(hair.GetTextureCoordinatesFromMesh(mesh, 0, 0, 3, expected));
        ASSERT_TRUE(hair.GenerateTextureCoordinatesFromMesh(mesh));
        ASSERT_EQ(hair.GetTextureCoordinateChannelCount(), 1);
        EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(0), StrandDataType::PerStrand);
        Vector3 stored[3];
        ASSERT_TRUE(hair.GetTextureCoordinates(0, 0, 3, stored, StrandDataType::PerStrand));
        for (int s = 0; s < 3; ++s)
        {
            EXPECT_EQ(stored[s], expected[s]) << "strand " << s;
        }
    };
    expectGenerated();
    std::swap(positions[0], positions[2]);
    ASSERT_TRUE(hair.SetSurfaceDependencies(0, 3, positions.data()));
    expectGenerated();

    EXPECT_EQ(copy.GetTextureCoordinateChannelDataType(0), StrandDataType::PerVertex);
    Vector3 kept[6];
    ASSERT_TRUE(copy.GetTextureCoordinates(0, 0, 6, kept, StrandDataType::PerVertex));
    for (const Vector3& value : kept)
    {
        EXPECT_EQ(value, Vector3(7.0f, 8.0f, 9.0f));
    }
}

TEST(HairQueries, TextureCoordinatesOfAManyStrandRangeMatchThoseOfEachStrand)
{
    // Enough strands for several blocks, read from an offset, with strands hanging on strands of other blocks.
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 4, 4);
    const int strandCount = 10000;
    TestHair hair;
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(strandCount);
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        const float u = float(s % 97) / 97.0f;
        const float v = float(s % 13) / 13.0f * (1.0f - u);
        const int base = s >= 4100 ? s - 4100 : s + 4100;
        positions[std::size_t(s)] = s % 500 == 7 ? MeshSurfacePosition{base, Vector3(1.0f, 0.0f, -1.0f)}
                                                 : MeshSurfacePosition{s % 32, Vector3(u, v, 1.0f - u - v)};
    }
    hair.SetSurfaceDependencies(0, strandCount, positions.data());

    const int first = 1234;
    const int count = strandCount - first;
    std::vector<Vector3> range(static_cast<std::size_t>(count));
    ASSERT_TRUE(hair.GetTextureCoordinatesFromMesh(mesh, 0, first, count, range.data()));
    for (int k = 0; k < count; ++k)
    {
        Vector3 single;
        ASSERT_TRUE(hair.GetTextureCoordinatesFromMesh(mesh, 0, first + k, 1, &single));
        ASSERT_EQ(range[std::size_t(k)], single) << "strand " << first + k;
    }
    EXPECT_NE(range[std::size_t(1507 - first)], Vector3(0, 0, 0)); // a hanging strand reads its base
}

TEST(HairQueries, TextureCoordinatesOfAManyStrandRangeMatchThoseOfEachStrandOnUnreadableTriangles)
{
    // One block of strands over a mesh whose two triangles of polygon 3 name a coordinate outside the channel, and
    // strands beyond the mesh: each reads zero, and a strand on an unreadable triangle is reported in both reads.
    ReportCapture capture;
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 4, 4);
    const int broken[4] = {0, mesh.GetTextureCoordinateCount(0), 1, 2};
    mesh.SetPolygonTextureVertexIndices(0, 3, 0, 4, broken);
    const int strandCount = 3000;
    TestHair hair;
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(strandCount);
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        const float u = float(s % 89) / 89.0f;
        const float v = float(s % 11) / 11.0f * (1.0f - u);
        positions[std::size_t(s)] = MeshSurfacePosition{s % 35, Vector3(u, v, 1.0f - u - v)};
    }
    hair.SetSurfaceDependencies(0, strandCount, positions.data());

    const int first = 100;
    const int count = strandCount - first;
    std::vector<Vector3> range(static_cast<std::size_t>(count));
    ASSERT_TRUE(hair.GetTextureCoordinatesFromMesh(mesh, 0, first, count, range.data()));
    const std::uint32_t rangeFailures = capture.Failures();
    int zeros = 0;
    for (int k = 0; k < count; ++k)
    {
        Vector3 single;
        ASSERT_TRUE(hair.GetTextureCoordinatesFromMesh(mesh, 0, first + k, 1, &single));
        ASSERT_EQ(range[std::size_t(k)], single) << "strand " << first + k;
        zeros += single == Vector3(0, 0, 0) ? 1 : 0;
    }
    EXPECT_GT(rangeFailures, 0u);
    EXPECT_EQ(capture.Failures(), 2u * rangeFailures);
    EXPECT_GT(zeros, count / 10); // five faces of 35 read zero
}

TEST(HairQueries, GeneratedTextureCoordinatesOfManyTrianglesAreThoseOfEachStrandOnAnyThreadCount)
{
    // More triangles than one task of the corner table reads, unreadable ones in several of its tasks, faces
    // before and beyond the mesh, and enough strands for the channel to grow in several blocks: every generated
    // value is what the strand's own read gives, serially and on one, two and eight threads.
    ReportCapture capture;
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 16, 16);
    const int broken[4] = {0, mesh.GetTextureCoordinateCount(0), 1, 2};
    for (const int polygon : {3, 100, 201, 255})
    {
        mesh.SetPolygonTextureVertexIndices(0, polygon, 0, 4, broken);
    }
    const int triangles = mesh.GetTriangleCount();
    ASSERT_GT(triangles, 256);
    const int strandCount = 60000;
    TestHair hair;
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(strandCount);
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        const float u = float(s % 89) / 89.0f;
        const float v = float(s % 11) / 11.0f * (1.0f - u);
        positions[std::size_t(s)] = MeshSurfacePosition{s % (triangles + 7) - 2, Vector3(u, v, 1.0f - u - v)};
    }
    hair.SetSurfaceDependencies(0, strandCount, positions.data());
    std::vector<Vector3> expected(static_cast<std::size_t>(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        ASSERT_TRUE(hair.GetTextureCoordinatesFromMesh(mesh, 0, s, 1, &expected[std::size_t(s)]));
    }
    const std::uint32_t strandFailures = capture.Failures();
    EXPECT_GT(strandFailures, 0u);
    for (const int threads : {0, 1, 2, 8})
    {
        SCOPED_TRACE(testing::Message() << "threads " << threads << " (0: serial)");
        ParallelLoopsEnabled = threads > 0;
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                        std::size_t(std::max(threads, 1)));
        TestHair generated;
        generated.SetHasSurfaceDependency(true);
        generated.SetStrandCount(strandCount);
        generated.SetSurfaceDependencies(0, strandCount, positions.data());
        const std::uint32_t before = capture.Failures();
        const bool made = generated.GenerateTextureCoordinatesFromMesh(mesh);
        ParallelLoopsEnabled = true;
        ASSERT_TRUE(made);
        EXPECT_EQ(capture.Failures() - before, strandFailures) << "each strand on a broken triangle is reported";
        std::vector<Vector3> values(static_cast<std::size_t>(strandCount), Vector3(-1.0f, -1.0f, -1.0f));
        ASSERT_TRUE(generated.GetTextureCoordinates(0, 0, strandCount, values.data(), StrandDataType::PerStrand));
        int firstWrong = -1;
        for (int s = 0; s < strandCount && firstWrong < 0; ++s)
        {
            firstWrong = values[std::size_t(s)] == expected[std::size_t(s)] ? -1 : s;
        }
        EXPECT_EQ(firstWrong, -1);
    }
}

TEST(HairQueries, ClosestStrandRoots)
{
    TestHair empty;
    int indices[2] = {7, 7};
    const Vector3 positions[2] = {Vector3(2.2f, 5, 0), Vector3(-3, 0, 0)};
    EXPECT_TRUE(empty.FindClosestStrandRoots(positions, indices, 2, {}));
    EXPECT_EQ(indices[0], 7);

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 4, 3); // roots at x = 0, 1, 2, 3
    ASSERT_TRUE(hair.FindClosestStrandRoots(positions, indices, 2, {}));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 0);
    const unsigned candidates[2] = {1, 3};
    ASSERT_TRUE(hair.FindClosestStrandRoots(positions, indices, 2, Zantiv::Span<const unsigned>(candidates, 2)));
    EXPECT_EQ(indices[0], 3);
    EXPECT_EQ(indices[1], 1);
    const unsigned unknown[1] = {9};
    EXPECT_FALSE(hair.FindClosestStrandRoots(positions, indices, 2, Zantiv::Span<const unsigned>(unknown, 1)));
}

TEST(HairQueries, GroupsChannelBecomesStrandGroups)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2);
    EXPECT_FALSE(hair.ConvertGroupsChannelToStrandGroups());
    hair.SetStrandChannelCount(StrandDataType::PerStrand, 2);
    const StrandChannelName name = StrandChannelName::FromText(u"Groups");
    hair.SetStrandChannelNames(StrandDataType::PerStrand, 1, 1, &name);
    const float values[2] = {1.9f, -1.5f};
    hair.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 2, values);
    ASSERT_TRUE(hair.ConvertGroupsChannelToStrandGroups());
    EXPECT_TRUE(hair.HasStrandGroups());
    int groups[2];
    hair.GetStrandGroups(0, 2, groups);
    EXPECT_EQ(groups[0], 1);
    EXPECT_EQ(groups[1], -1);
    EXPECT_EQ(hair.GetStrandChannelCount(StrandDataType::PerStrand), 2);
}

TEST(HairQueries, WidthsFromRenderingProperties)
{
    for (bool parallel : {true, false})
    {
        ParallelLoopsEnabled = parallel;
        TestHair hair;
        HairTestSupport::FillHair(hair, {std::vector<Vector3>(3), std::vector<Vector3>(3), std::vector<Vector3>(2)});
        hair.SetHasStrandGroups(true);
        const int groups[3] = {1, 2, 3};
        hair.SetStrandGroups(0, 3, groups);
        hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
        const float factors[8] = {1, 2, 3, 1, 1, 1, 1, 1};
        hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 8, factors);

        HairRenderingPropertiesContainer container;
        container.GetOrAddProperties("1"); // radius 0.5, nothing else: width 1.0
        HalvingCurve curve;
        auto& second = container.GetOrAddProperties("2");
        second.SetRadius(2.0f);
        second.SetRadiusCurve(&curve);
        StrandChannelSelector selector;
        selector.type = StrandChannelSelector::Type_PerVertex;
        selector.index = 0;
        container.GetOrAddProperties("1").SetRadiusChannel(selector.ToPackedId());

        hair.ApplyWidthProperties(container, nullptr);
        EXPECT_TRUE(hair.HasWidths());
        EXPECT_EQ(ReadWidths(hair, 0, 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(ReadWidths(hair, 3, 3), (std::vector<float>{4.0f, 3.0f, 2.0f}));
        EXPECT_EQ(ReadWidths(hair, 6, 2), (std::vector<float>{1.0f, 1.0f})); // group 3: no properties

        // A hair that had widths keeps them where no properties apply.
        const float kept[2] = {0.25f, 0.5f};
        hair.SetWidths(6, 2, kept);
        container.GetOrAddProperties("2").SetEnabled(false);
        hair.ApplyWidthProperties(container, nullptr);
        EXPECT_EQ(ReadWidths(hair, 6, 2), (std::vector<float>{0.25f, 0.5f}));
        EXPECT_EQ(ReadWidths(hair, 3, 3), (std::vector<float>{4.0f, 3.0f, 2.0f}));
    }
    ParallelLoopsEnabled = true;
}

TEST(HairQueries, WidthsFromMapsAndMeshColours)
{
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    mesh.AddVertexColorSet(std::vector<Vector3>(std::size_t(mesh.GetVertexCount()), Vector3(0.5f, 0.5f, 0.5f)));
    TestHair hair;
    HairTestSupport::FillHair(hair, {std::vector<Vector3>(2)});
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(1);
    const MeshSurfacePosition position{0, Vector3(0.2f, 0.3f, 0.5f)};
    hair.SetSurfaceDependencies(0, 1, &position);
    hair.SetTextureCoordinateChannelCount(1);
    const Vector3 uv(0.5f, 0.0f, 0.0f);
    hair.SetTextureCoordinates(0, 0, 1, &uv, StrandDataType::PerStrand);

    HairRenderingPropertiesContainer container;
    HairTestSupport::RampMap map(2.0f, 0.0f); // value 2u: 1.0 at u = 0.5
    auto& properties = container.GetOrAddProperties("");
    properties.SetRadiusMap(&map);
    StrandChannelSelector colors;
    colors.type = StrandChannelSelector::Type_VertexColor;
    colors.index = 0;
    properties.SetRadiusChannel(colors.ToPackedId());
    hair.ApplyWidthProperties(container, &mesh);
    // 2 x 0.5 radius x map 1.0 x colour 0.5.
    EXPECT_EQ(ReadWidths(hair, 0, 2), (std::vector<float>{0.5f, 0.5f}));
}

} // namespace HairQueriesTests
