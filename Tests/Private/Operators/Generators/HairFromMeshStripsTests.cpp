#include "Private/Operators/Generators/HairFromMeshStripsGenerator.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace HairFromMeshStripsTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Geometry::PolygonMesh;
using Zantiv::Hirsuvel::HairFromMeshStripsGenerator;
using Zantiv::Hirsuvel::StripInputMesh;
using StrandDataType = IHair::StrandDataType;
namespace Space = Zantiv::Hirsuvel;
using Generator = HairFromMeshStripsGenerator;

// A card of columns x rows vertices in the XY plane: vertex r * columns + k at (k * width, r * length, 0), quads
// ordered so that the first walk from vertex 0 runs along the row r = 0. Texture coordinates (k / (columns - 1),
// r / (rows - 1)) and vertex normals (0, 0, 1).
PolygonMesh MakeCard(int columns, int rows, float width = 1.0f, float length = 1.0f, Vector3 offset = Vector3(0, 0, 0))
{
    std::vector<Vector3> vertices;
    std::vector<Vector3> uvs;
    for (int r = 0; r < rows; ++r)
    {
        for (int k = 0; k < columns; ++k)
        {
            vertices.push_back(offset + Vector3(float(k) * width, float(r) * length, 0.0f));
            uvs.push_back(Vector3(float(k) / float(columns - 1), float(r) / float(rows - 1), 0.0f));
        }
    }
    std::vector<int> counts;
    std::vector<int> corners;
    for (int r = 0; r + 1 < rows; ++r)
    {
        for (int k = 0; k + 1 < columns; ++k)
        {
            counts.push_back(4);
            corners.insert(corners.end(),
                           {r * columns + k, (r + 1) * columns + k, (r + 1) * columns + k + 1, r * columns + k + 1});
        }
    }
    PolygonMesh mesh;
    mesh.Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(counts.size()), corners.data(),
             uvs.data(), unsigned(uvs.size()), corners.data());
    mesh.GetVertexNormals().assign(vertices.size(), Vector3(0.0f, 0.0f, 1.0f));
    return mesh;
}

// A tube of rings x 4 vertices along +Z (square cross-section of the given side), rings one unit apart.
PolygonMesh MakeTube(int rings, float side)
{
    std::vector<Vector3> vertices;
    const Vector3 square[4] = {Vector3(0, 0, 0), Vector3(side, 0, 0), Vector3(side, side, 0), Vector3(0, side, 0)};
    for (int r = 0; r < rings; ++r)
    {
        for (const Vector3& corner : square)
        {
            vertices.push_back(corner + Vector3(0.0f, 0.0f, float(r)));
        }
    }
    std::vector<int> counts;
    std::vector<int> corners;
    for (int r = 0; r + 1 < rings; ++r)
    {
        for (int k = 0; k < 4; ++k)
        {
            counts.push_back(4);
            corners.insert(corners.end(), {4 * r + k, 4 * r + (k + 1) % 4, 4 * (r + 1) + (k + 1) % 4, 4 * (r + 1) + k});
        }
    }
    PolygonMesh mesh;
    mesh.Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(counts.size()), corners.data(),
             nullptr, 0, nullptr);
    return mesh;
}

void SetMeshes(Generator& generator, const std::vector<PolygonMesh>& meshes, std::vector<int> ids = {})
{
    generator.inputMeshes.clear();
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        StripInputMesh input;
        input.mesh = meshes[i];
        input.meshId = ids.empty() ? int(i) : ids[i];
        generator.inputMeshes.push_back(input);
    }
}

TEST(HairFromMeshStrips, CardIsTracedFromItsShortSide)
{
    Generator generator;
    SetMeshes(generator, {MakeCard(2, 6)});
    generator.TraceStrips(StrandTransform::Identity());

    ASSERT_EQ(generator.GetStripOutlines().size(), 1u);
    const auto& boundaries = generator.GetStripOutlines()[0].boundaries;
    ASSERT_EQ(boundaries.size(), 4u);
    EXPECT_EQ(boundaries[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(boundaries[1], (std::vector<int>{1, 3, 5, 7, 9, 11}));
    EXPECT_EQ(boundaries[2], (std::vector<int>{10, 11}));
    EXPECT_EQ(boundaries[3], (std::vector<int>{0, 2, 4, 6, 8, 10}));
    const auto& strip = generator.GetStrips()[0];
    EXPECT_EQ(strip.orientation, 0);
    ASSERT_EQ(strip.rows.size(), 6u);
    EXPECT_EQ(strip.rows[3], (std::vector<int>{6, 7}));
    EXPECT_EQ(strip.textureRows.size(), 6u);
    // The automatic choice is not written to the orientations.
    EXPECT_EQ(generator.orientations, std::vector<int>{-1});
    EXPECT_FALSE(generator.orientationsChanged);
}

TEST(HairFromMeshStrips, SingleQuadAndDisconnectedCards)
{
    Generator generator;
    PolygonMesh two = MakeCard(2, 2);
    {
        // Two cards in one mesh: a second quad far away.
        std::vector<Vector3> vertices{Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 1, 0), Vector3(2, 1, 0),
                                      Vector3(5, 0, 0), Vector3(6, 0, 0), Vector3(5, 3, 0), Vector3(6, 3, 0)};
        std::vector<int> counts{4, 4};
        std::vector<int> corners{0, 2, 3, 1, 4, 6, 7, 5};
        two.Set(vertices.data(), 8, counts.data(), 2, corners.data(), nullptr, 0, nullptr);
    }
    SetMeshes(generator, {two}, {7});
    generator.TraceStrips(StrandTransform::Identity());
    const auto& outlines = generator.GetStripOutlines();
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].stripKey, std::uint64_t(7) << 32);
    EXPECT_EQ(outlines[1].stripKey, (std::uint64_t(7) << 32) + 1);
    for (const auto& outline : outlines)
    {
        ASSERT_EQ(outline.boundaries.size(), 4u);
        for (const auto& boundary : outline.boundaries)
        {
            EXPECT_EQ(boundary.size(), 2u);
        }
    }
    // The first quad is wider (2) than long (1): its root is boundary 1, a side of length 1; the second is longer
    // than wide: boundary 0.
    EXPECT_EQ(generator.GetStrips()[0].orientation, 1);
    EXPECT_EQ(generator.GetStrips()[1].orientation, 0);
    EXPECT_EQ(generator.GetStrips()[0].rows.size(), 2u);
}

TEST(HairFromMeshStrips, TubeRowsAreClosedLoops)
{
    Generator generator;
    SetMeshes(generator, {MakeTube(4, 0.1f)});
    generator.TraceStrips(StrandTransform::Identity());
    ASSERT_EQ(generator.GetStripOutlines().size(), 1u);
    const auto& boundaries = generator.GetStripOutlines()[0].boundaries;
    ASSERT_EQ(boundaries.size(), 4u);
    EXPECT_EQ(boundaries[0].size(), 5u); // rim, first vertex repeated
    EXPECT_EQ(boundaries[0].front(), 0);
    EXPECT_EQ(boundaries[0].back(), 0);
    EXPECT_EQ(boundaries[1], (std::vector<int>{0, 4, 8, 12}));
    EXPECT_EQ(boundaries[2].front(), 12);
    EXPECT_EQ(boundaries[3], boundaries[1]);
    const auto& strip = generator.GetStrips()[0];
    EXPECT_EQ(strip.orientation, 0);
    ASSERT_EQ(strip.rows.size(), 4u);
    for (const auto& row : strip.rows)
    {
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row.front(), row.back());
    }
    EXPECT_EQ(strip.rows[1], (std::vector<int>{4, 5, 6, 7, 4}));
}

TEST(HairFromMeshStrips, PerVertexStrandsRunAlongTheLongEdges)
{
    Generator generator;
    generator.SetInt(Generator::Distribution, Generator::PerVertex);
    generator.SetBool(Generator::AddStripIdChannel, true);
    SetMeshes(generator, {MakeCard(2, 6)});
    TestHair hair;
    generator.Generate(hair, StrandTransform::Identity());

    ASSERT_EQ(hair.GetStrandCount(), 2);
    ASSERT_EQ(hair.GetVertexCount(), 10);
    EXPECT_FALSE(hair.UsesStrandTopology());
    EXPECT_EQ(ReadIds(hair), (std::vector<unsigned>{0, 1}));
    for (int s = 0; s < 2; ++s)
    {
        const std::vector<Vector3> points = ReadStrand(hair, s, Space::CoordinateSpace_Object);
        const float rows[5] = {0.0f, 1.25f, 2.5f, 3.75f, 5.0f};
        for (int i = 0; i < 5; ++i)
        {
            ExpectNear(points[std::size_t(i)], Vector3(float(s), rows[i], 0.0f));
        }
        const std::vector<Vector3> local = ReadStrand(hair, s, Space::CoordinateSpace_Strand);
        ExpectNear(local[0], Vector3(0.0f, 0.0f, 0.0f));
        ExpectNear(local[4], Vector3(0.0f, 0.0f, 5.0f));
    }
    // Texture coordinates follow the card's; the strip id channel names the strip.
    const std::vector<Vector3> uvs = ReadTexture(hair, 0, StrandDataType::PerVertex);
    ExpectNear(uvs[7], Vector3(1.0f, 0.5f, 0.0f));
    ASSERT_EQ(hair.GetStrandChannelCount(StrandDataType::PerStrand), 1);
    StrandChannelName name;
    hair.GetStrandChannelNames(StrandDataType::PerStrand, 0, 1, &name);
    EXPECT_TRUE(name.Equals(u"StripId"));
    EXPECT_EQ(ReadChannel(hair, StrandDataType::PerStrand, 0), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(generator.IsUpToDate());
    ASSERT_EQ(generator.GetStrips()[0].centerPoints.size(), 5u);
    ExpectNear(generator.GetStrips()[0].centerPoints[4], Vector3(0.5f, 5.0f, 0.0f));
}

TEST(HairFromMeshStrips, CountsFromFractionAndUniformPlacement)
{
    Generator generator;
    generator.SetInt(Generator::Distribution, Generator::Uniform);
    generator.SetInt(Generator::HairsPerStrip, 1);
    generator.SetBool(Generator::InheritTextureCoordinatesFromStrips, false);
    SetMeshes(generator, {MakeCard(2, 3)});
    TestHair hair;
    generator.Generate(hair, StrandTransform::Identity());
    ASSERT_EQ(hair.GetStrandCount(), 1);
    ExpectNear(ReadStrand(hair, 0, Space::CoordinateSpace_Object)[0], Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(hair.GetTextureCoordinateChannelCount(), 0);
    // A fresh hair still gets one unnamed per-strand channel.
    EXPECT_EQ(hair.GetStrandChannelCount(StrandDataType::PerStrand), 1);

    const std::pair<float, int> fractions[] = {{0.25f, 25}, {0.004f, 0}, {1.0f, 100}};
    for (const auto& fraction : fractions)
    {
        generator.SetInt(Generator::HairsPerStrip, 100);
        generator.SetStrandCountFraction(fraction.first);
        generator.Invalidate(true, true);
        generator.Generate(hair, StrandTransform::Identity());
        EXPECT_EQ(hair.GetStrandCount(), fraction.second) << fraction.first;
    }
}

TEST(HairFromMeshStrips, RandomPlacementIsKeyedByStrip)
{
    auto generate = [](const std::vector<PolygonMesh>& meshes, const std::vector<int>& ids)
    {
        Generator generator;
        generator.SetInt(Generator::HairsPerStrip, 4);
        generator.SetFloat(Generator::Volume, 1.0f);
        SetMeshes(generator, meshes, ids);
        TestHair hair;
        generator.Generate(hair, StrandTransform::Identity());
        std::vector<Vector3> points(static_cast<std::size_t>(hair.GetVertexCount()));
        hair.GetVertices(0, hair.GetVertexCount(), points.data(), Space::CoordinateSpace_Object);
        return points;
    };
    const PolygonMesh first = MakeCard(3, 4, 1.0f, 1.0f);
    const PolygonMesh second = MakeCard(2, 3, 1.0f, 2.0f, Vector3(10, 0, 0));
    const std::vector<Vector3> both = generate({first, second}, {0, 1});
    const std::vector<Vector3> alone = generate({second}, {1});
    ASSERT_EQ(both.size(), 4u * 5u * 2u);
    ASSERT_EQ(alone.size(), 4u * 5u);
    for (std::size_t k = 0; k < alone.size(); ++k)
    {
        ExpectNear(both[20 + k], alone[k]);
    }
    // Volume lifts each strand off the card by one random factor in [-0.5, 0.5) along the normals.
    for (int s = 0; s < 4; ++s)
    {
        const float lift = alone[std::size_t(5 * s)][2];
        EXPECT_LT(std::abs(lift), 0.5f + 1e-6f);
        for (int i = 1; i < 5; ++i)
        {
            EXPECT_NEAR(alone[std::size_t(5 * s + i)][2], lift, 1e-5f);
        }
    }
    EXPECT_NE(alone[0][2], alone[5][2]);
}

TEST(HairFromMeshStrips, PerStripGroupsAndRefusedPointCounts)
{
    Generator generator;
    generator.SetInt(Generator::HairsPerStrip, 2);
    generator.SetUsePerStripStrandGroups(true);
    SetMeshes(generator, {MakeCard(2, 3), MakeCard(2, 3, 1.0f, 1.0f, Vector3(5, 0, 0))});
    TestHair hair;
    generator.Generate(hair, StrandTransform::Identity());
    EXPECT_EQ(ReadGroups(hair), (std::vector<int>{0, 0, 1, 1}));

    generator.strandGroupOverrides[generator.GetStripOutlines()[1].stripKey] = 9;
    generator.Invalidate(true, true);
    generator.Generate(hair, StrandTransform::Identity());
    EXPECT_EQ(ReadGroups(hair), (std::vector<int>{0, 0, 9, 9}));

    for (int points : {0, 1})
    {
        ReportCapture capture;
        generator.SetInt(Generator::PointsPerStrand, points);
        generator.Invalidate(true, true);
        generator.Generate(hair, StrandTransform::Identity());
        EXPECT_EQ(hair.GetStrandCount(), 0);
        EXPECT_EQ(hair.GetVertexCount(), 0);
        EXPECT_EQ(capture.log.Count(L"Hair from mesh strips needs at least 2 points per strand, not " +
                                    std::to_wstring(points)),
                  1);
    }
    // -1 takes the first strip's row count.
    generator.SetInt(Generator::PointsPerStrand, -1);
    generator.Invalidate(true, true);
    generator.Generate(hair, StrandTransform::Identity());
    EXPECT_EQ(hair.GetVertexCount(), 4 * 3);
}

TEST(HairFromMeshStrips, RetracingKeepsTheStripDirection)
{
    Generator generator;
    SetMeshes(generator, {MakeCard(2, 6)});
    TestHair hair;
    generator.Generate(hair, StrandTransform::Identity());
    EXPECT_EQ(generator.GetStrips()[0].orientation, 0);

    // Moving a vertex keeps the strips.
    SetMeshes(generator, {MakeCard(2, 6, 1.5f)});
    EXPECT_FALSE(generator.HaveMeshesChanged());

    // Added edge loops: the card is now wider than long, so the automatic choice would be a side; the remembered
    // direction (+Y) keeps the root on the bottom row.
    SetMeshes(generator, {MakeCard(5, 6, 3.0f)});
    generator.Generate(hair, StrandTransform::Identity());
    const auto& strip = generator.GetStrips()[0];
    EXPECT_EQ(strip.rows.front(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(generator.orientations[0], strip.orientation);
    EXPECT_TRUE(generator.orientationsChanged);
    EXPECT_TRUE(generator.GetStripDirections().empty());
}

TEST(HairFromMeshStrips, RotationsWriteOrientations)
{
    Generator generator;
    SetMeshes(generator, {MakeCard(2, 6), MakeCard(2, 6, 1.0f, 1.0f, Vector3(4, 0, 0))});
    TestHair hair;
    generator.Generate(hair, StrandTransform::Identity());
    ASSERT_EQ(generator.GetStrips().size(), 2u);

    generator.RotateStripOrientations(false, 0);
    EXPECT_EQ(generator.orientations, (std::vector<int>{1, 1}));
    EXPECT_TRUE(generator.GetStrips().empty());
    generator.Generate(hair, StrandTransform::Identity());
    EXPECT_EQ(generator.GetStrips()[0].orientation, 1);

    // Only the selected strip turns; +2 from 1 is 3, +1 from 3 is 4, which the next trace brings back to 0.
    generator.SetStripSelection({false, true});
    generator.RotateStripOrientations(true, 1);
    EXPECT_EQ(generator.orientations, (std::vector<int>{1, 3}));
    generator.Generate(hair, StrandTransform::Identity());
    generator.SetStripSelection({false, true});
    generator.RotateStripOrientations(true, 0);
    EXPECT_EQ(generator.orientations[1], 4);
    generator.orientationsChanged = false;
    generator.Generate(hair, StrandTransform::Identity());
    EXPECT_EQ(generator.orientations[1], 0);
    EXPECT_TRUE(generator.orientationsChanged);

    // Axis alignment: +Y runs from the bottom side (boundary 0); -X from the right side (boundary 1).
    generator.RotateStripOrientations(false, 7);
    EXPECT_EQ(generator.orientations, (std::vector<int>{0, 0}));
    generator.Generate(hair, StrandTransform::Identity());
    generator.RotateStripOrientations(false, 4);
    EXPECT_EQ(generator.orientations, (std::vector<int>{1, 1}));
    generator.Generate(hair, StrandTransform::Identity());
    // No direction along +Z: boundary 0.
    generator.RotateStripOrientations(false, 3);
    EXPECT_EQ(generator.orientations, (std::vector<int>{0, 0}));
    generator.Generate(hair, StrandTransform::Identity());
    // Texture +V runs from the bottom.
    generator.RotateStripOrientations(false, 9);
    EXPECT_EQ(generator.orientations, (std::vector<int>{0, 0}));
    generator.Generate(hair, StrandTransform::Identity());

    // An unknown code changes nothing.
    ReportCapture capture;
    EXPECT_THROW(generator.RotateStripOrientations(false, 12), std::logic_error);
    EXPECT_EQ(generator.orientations, (std::vector<int>{0, 0}));
    EXPECT_EQ(generator.GetStrips().size(), 2u);
}

TEST(HairFromMeshStrips, TextureRotationWithoutCoordinatesMakesStripsAutomatic)
{
    Generator generator;
    SetMeshes(generator, {MakeTube(4, 0.1f)});
    TestHair hair;
    generator.Generate(hair, StrandTransform::Identity());
    generator.RotateStripOrientations(false, 10);
    EXPECT_EQ(generator.orientations, std::vector<int>{-1});
}

TEST(HairFromMeshStrips, NoStripsEmptyTheHair)
{
    Generator generator;
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 3)});
    generator.Generate(hair, StrandTransform::Identity());
    EXPECT_EQ(hair.GetStrandCount(), 0);
    EXPECT_EQ(hair.GetVertexCount(), 0);
}

} // namespace

} // namespace HairFromMeshStripsTests
