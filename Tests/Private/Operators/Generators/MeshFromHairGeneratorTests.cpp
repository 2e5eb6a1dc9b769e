#include "Private/CurveDiagramData.h"
#include "Private/Hair/HairRenderingProperties.h"
#include "Private/Operators/Generators/MeshFromHairGenerator.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MeshFromHairGeneratorTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::MeshFromHairGenerator;
using Zantiv::Hirsuvel::StrandChannelSelector;
using StrandDataType = IHair::StrandDataType;
namespace Space = Zantiv::Hirsuvel;
using Generator = MeshFromHairGenerator;

constexpr float TwoPi = 6.2831855f;

// Straight strands along +Z of the given point counts, strand i at x = 10 i, one unit between points.
void FillUpright(TestHair& hair, const std::vector<int>& counts)
{
    std::vector<std::vector<Vector3>> strands;
    for (std::size_t i = 0; i < counts.size(); ++i)
    {
        strands.push_back(Line(Vector3(10.0f * float(i), 0, 0), Vector3(0, 0, 1), counts[i]));
    }
    FillHair(hair, strands);
}

std::vector<int> PolygonCorners(const InMemoryPolygonMeshSA& mesh, int polygon)
{
    std::vector<int> corners(static_cast<std::size_t>(mesh.GetPolygonVertexCount(polygon)));
    mesh.GetPolygonVertexIndices(polygon, 0, int(corners.size()), corners.data());
    return corners;
}

std::vector<int> TextureCorners(const InMemoryPolygonMeshSA& mesh, int channel, int polygon)
{
    std::vector<int> corners(static_cast<std::size_t>(mesh.GetPolygonVertexCount(polygon)));
    mesh.GetPolygonTextureCoordinateIndices(channel, polygon, 0, int(corners.size()), corners.data());
    return corners;
}

// A quad proxy mesh in z from zMin to zMax: vertices at (+-w, 0, zMin) and (+-w, 0, zMax).
InMemoryPolygonMeshSA MakeProxy(float w, float zMin, float zMax)
{
    InMemoryPolygonMeshSA mesh;
    mesh.Set({Vector3(-w, 0, zMin), Vector3(w, 0, zMin), Vector3(w, 0, zMax), Vector3(-w, 0, zMax)}, {4}, {0, 1, 2, 3});
    return mesh;
}

TEST(MeshFromHairGenerator, Definition)
{
    const auto& definition = Generator::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "MeshFromStrands");
    EXPECT_EQ(definition.type, 11);
    ASSERT_EQ(definition.GetParameterCount(), 5);
    EXPECT_EQ(definition.parameters[0].valueEnumerationEntries.size(), 3u);
    EXPECT_EQ(definition.parameters[0].defaultValue.GetInt(), 1);
}

TEST(MeshFromHairGenerator, TriangularTubes)
{
    TestHair hair;
    FillUpright(hair, {4, 3});
    Generator generator;
    generator.SetMeshType(Generator::Cylindrical);
    generator.SetCrossSection(2, true); // what the node makes of "sideCount" 1, 2 or 3
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA mesh;
    generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);

    EXPECT_EQ(generator.GetVerticesPerRing(), 3);
    ASSERT_EQ(mesh.GetVertexCount(), 3 * 7);
    ASSERT_EQ(mesh.GetPolygonCount(), (3 + 2) * 3);
    // Ring 0 of strand 0: the cross-section (sin a, cos a) at half the width 1, in the root frame.
    for (int j = 0; j < 3; ++j)
    {
        const float a = (1.0f - float(j) / 3.0f) * TwoPi;
        Vector3 v;
        mesh.GetVertices(j, 1, &v);
        ExpectNear(v, Vector3(0.5f * std::sin(a), 0.5f * std::cos(a), 0.0f));
    }
    // The closing column joins the last ring vertex to the first.
    EXPECT_EQ(PolygonCorners(mesh, 0), (std::vector<int>{4, 3, 0, 1}));
    EXPECT_EQ(PolygonCorners(mesh, 2), (std::vector<int>{3, 5, 2, 0}));
    // Strand 1 starts after the 12 vertices and 9 quads of strand 0; no caps.
    EXPECT_EQ(PolygonCorners(mesh, 9), (std::vector<int>{16, 15, 12, 13}));
    // The last ring follows the last segment.
    Vector3 tip;
    mesh.GetVertices(9, 1, &tip);
    ExpectNear(tip, Vector3(0.5f * std::sin(TwoPi), 0.5f * std::cos(TwoPi), 3.0f));
}

TEST(MeshFromHairGenerator, RibbonsWithTextureMappings)
{
    TestHair hair;
    FillUpright(hair, {3, 2});
    SetWidths(hair, {2, 2, 2, 4, 4});
    AddTextureChannel(hair, StrandDataType::PerStrand, {Vector3(0.25f, 0.5f, 0), Vector3(0.75f, 0.125f, 0)});
    AddTextureChannel(hair, StrandDataType::PerVertex,
                      {Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0), Vector3(5, 0, 0)});
    Generator generator;
    generator.SetCrossSection(1, false);
    generator.MapChannelTypes({0, 1, 3, 5});
    generator.textureChannels[0].perStrandMapping = true;
    generator.textureChannels[1].perStrandMapping = true;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA mesh;
    generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);

    ASSERT_EQ(mesh.GetVertexCount(), 10);
    ASSERT_EQ(mesh.GetPolygonCount(), 3);
    // Two vertices per ring across the strand's width: half width 1 for strand 0.
    Vector3 v[2];
    mesh.GetVertices(0, 2, v);
    ExpectNear(v[0], Vector3(std::sin(TwoPi), 1.0f, 0.0f));
    ExpectNear(v[1], Vector3(0.0f, -1.0f, 0.0f), 1e-6f);
    EXPECT_EQ(PolygonCorners(mesh, 0), (std::vector<int>{3, 2, 0, 1}));

    ASSERT_EQ(mesh.GetTextureCoordinateChannelCount(), 4);
    // Type 0: (s, t) per mesh vertex.
    const auto& type0 = mesh.GetTextureChannel(0);
    ASSERT_EQ(type0.coordinates.size(), 10u);
    ExpectNear(type0.coordinates[3], Vector3(1.0f, 0.5f, 0.0f));
    ExpectNear(type0.coordinates[9], Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(TextureCorners(mesh, 0, 2), PolygonCorners(mesh, 2));
    // Type 1: (0, t) per hair vertex.
    const auto& type1 = mesh.GetTextureChannel(1);
    ASSERT_EQ(type1.coordinates.size(), 5u);
    ExpectNear(type1.coordinates[1], Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(TextureCorners(mesh, 1, 1), (std::vector<int>{2, 2, 1, 1}));
    // Type 3: the root coordinate of the base channel (0) per strand.
    const auto& type3 = mesh.GetTextureChannel(2);
    ASSERT_EQ(type3.coordinates.size(), 2u);
    ExpectNear(type3.coordinates[1], Vector3(0.75f, 0.125f, 0.0f));
    EXPECT_EQ(TextureCorners(mesh, 2, 2), (std::vector<int>{1, 1, 1, 1}));
    // Type 5: hair channel 3 does not exist: no coordinates.
    EXPECT_TRUE(mesh.GetTextureChannel(3).coordinates.empty());
}

TEST(MeshFromHairGenerator, HairChannelMappingAndInvalidTypes)
{
    TestHair hair;
    FillUpright(hair, {3});
    AddTextureChannel(hair, StrandDataType::PerVertex, {Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)});
    Generator generator;
    ReportCapture capture;
    generator.MapChannelTypes({5, 7});
    EXPECT_EQ(generator.textureChannels[1].mappingType, 0);
    EXPECT_EQ(capture.log.Count(L"Mapping channel 1 did not have a valid value (7). Changing it to per-vertex."), 1);
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA mesh;
    generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
    const auto& type5 = mesh.GetTextureChannel(0);
    ASSERT_EQ(type5.coordinates.size(), 3u);
    EXPECT_EQ(type5.coordinates[2][0], 3.0f);
    EXPECT_EQ(TextureCorners(mesh, 0, 1), (std::vector<int>{2, 2, 1, 1}));
}

TEST(MeshFromHairGenerator, SurfaceNormalAndTangentNormals)
{
    InMemoryPolygonMeshSA plane = MakePlaneMesh(4.0f, 4.0f, 1, 1);
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(1, 1, 0), 3)});
    EnableSurfaceDependency(hair);
    const MeshSurfacePosition onFace{0, Vector3(0.3f, 0.3f, 0.4f)};
    hair.SetSurfaceDependencies(0, 1, &onFace);

    Generator generator;
    generator.SetConformToSurface(Generator::SurfaceNormal);
    generator.useTangentsForNormals = true;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA mesh;
    generator.GenerateStrandMeshes(mesh, &plane, nullptr, nullptr);
    ASSERT_EQ(mesh.GetVertexCount(), 6);
    // The root ring lies across the face normal (+Y); the next rings across the strand.
    Vector3 ring0[2];
    mesh.GetVertices(0, 2, ring0);
    EXPECT_NEAR(ring0[0][1], 0.0f, 1e-6f);
    EXPECT_NEAR(ring0[1][1], 0.0f, 1e-6f);
    Vector3 ring1[2];
    mesh.GetVertices(2, 2, ring1);
    const Vector3 along = Vector3(1, 1, 0).Normalized();
    EXPECT_NEAR((ring1[0] - Vector3(1, 1, 0)).dot(along), 0.0f, 1e-5f);

    std::vector<Vector3> normals(6);
    mesh.GetVertexNormals(0, 6, normals.data());
    ExpectNear(normals[0], along);
    ExpectNear(normals[3], along);
}

TEST(MeshFromHairGenerator, GuideMeshSelectsRootsAndHiddenStrandsAreLeftOut)
{
    TestHair hair;
    FillUpright(hair, {3, 3, 3});
    SetIds(hair, {5, 6, 7});
    const unsigned hidden = 6;
    hair.SetHiddenStrandIds(&hidden, 1);

    Generator generator;
    generator.isGuideMesh = true;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    ASSERT_EQ(generator.textureChannels.size(), 1u);
    EXPECT_EQ(generator.textureChannels[0].mappingType, 4);
    InMemoryPolygonMeshSA mesh;
    generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
    ASSERT_EQ(mesh.GetVertexCount(), 18);
    const auto& bits = mesh.GetVertexSelectionBits();
    ASSERT_FALSE(bits.empty());
    EXPECT_EQ(bits[0], 0x3u | (0x3u << 6) | (0x3u << 12));

    generator.ignoreHiddenStrands = true;
    InMemoryPolygonMeshSA withoutHidden;
    generator.GenerateStrandMeshes(withoutHidden, nullptr, nullptr, nullptr);
    EXPECT_EQ(withoutHidden.GetVertexCount(), 12);
    EXPECT_EQ(withoutHidden.GetPolygonCount(), 4);
    // Strand 2 (id 7) now follows strand 0 directly.
    Vector3 root;
    withoutHidden.GetVertices(6, 1, &root);
    EXPECT_NEAR(root[0], 20.0f, 1e-5f);

    const Generator::StrandIdSet excluded{5, 7};
    InMemoryPolygonMeshSA onlyMiddle;
    generator.GenerateStrandMeshes(onlyMiddle, nullptr, nullptr, &excluded);
    EXPECT_EQ(onlyMiddle.GetVertexCount(), 6);
}

TEST(MeshFromHairGenerator, MaterialIdsAndSinglePointStrands)
{
    TestHair hair;
    FillUpright(hair, {3, 1, 2, 2});
    SetGroups(hair, {4, 5, 6, 7});
    Generator generator;
    generator.materialIdsToMesh = false;
    generator.useStrandGroupsForMaterialIds = true;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA mesh;
    generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
    // The one-point strand owns one ring (at its point) and no quad.
    ASSERT_EQ(mesh.GetVertexCount(), 2 * 8);
    Vector3 lone[2];
    mesh.GetVertices(6, 2, lone);
    EXPECT_EQ(lone[0], Vector3(10, 0, 0));
    EXPECT_EQ(lone[1], Vector3(10, 0, 0));
    EXPECT_EQ(generator.GetMaterialIds(), (std::vector<std::uint16_t>{4, 4, 6, 7}));

    generator.useStrandGroupsForMaterialIds = false;
    generator.randomMaterialIds = true;
    generator.materialCount = 3;
    generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
    for (std::uint16_t id : generator.GetMaterialIds())
    {
        EXPECT_LT(id, 3);
    }
    EXPECT_EQ(generator.GetMaterialIds()[0], generator.GetMaterialIds()[1]);
}

TEST(MeshFromHairGenerator, AtlasAndBuffersAndParallelRuns)
{
    TestHair hair;
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 40; ++s)
    {
        strands.push_back(Line(Vector3(float(s), 0, 0), Vector3(0.1f, 0.2f, 1.0f), 6 + s % 3));
    }
    FillHair(hair, strands);
    auto generate = [&](bool parallel)
    {
        Zantiv::Hirsuvel::ParallelLoopsEnabled = parallel;
        Generator generator;
        generator.textureChannels[0].perStrandMapping = true;
        generator.textureChannels[0].createTextureAtlas = true;
        generator.SetInput(&hair, nullptr);
        generator.Prepare();
        InMemoryPolygonMeshSA mesh;
        generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
        std::vector<Vector3> buffer;
        std::vector<Vector3> textures;
        generator.GenerateBuffers(buffer, textures, nullptr, nullptr, nullptr);
        EXPECT_EQ(buffer, mesh.GetVertexArray());
        EXPECT_EQ(textures.size(), mesh.GetTextureChannel(0).coordinates.size());
        return mesh;
    };
    const InMemoryPolygonMeshSA serial = generate(false);
    const InMemoryPolygonMeshSA parallel = generate(true);
    EXPECT_EQ(serial.GetVertexArray(), parallel.GetVertexArray());
    EXPECT_EQ(serial.GetFaceVertexIndices(), parallel.GetFaceVertexIndices());
    for (const Vector3& uv : serial.GetTextureChannel(0).coordinates)
    {
        EXPECT_GE(uv[0], 0.0f);
        EXPECT_LE(uv[0], 1.0f);
        EXPECT_GE(uv[1], 0.0f);
        EXPECT_LE(uv[1], 1.0f);
    }
}

TEST(MeshFromHairGenerator, ViewPointTurnsRibbons)
{
    TestHair hair;
    FillUpright(hair, {2});
    Generator generator;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    std::vector<Vector3> buffer;
    std::vector<Vector3> textures;
    const Vector3 eye(0.0f, -10.0f, 0.5f);
    generator.GenerateBuffers(buffer, textures, nullptr, &eye, nullptr);
    ASSERT_EQ(buffer.size(), 4u);
    // The ribbon faces the viewer: its width runs across the line of sight.
    const Vector3 across = buffer[0] - buffer[1];
    EXPECT_NEAR(across.dot(Vector3(0, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(across.length(), 1.0f, 1e-5f);
}

TEST(MeshFromHairGenerator, ProxyReproducedOnAStraightStrand)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(2, 3, 4), Vector3(0, 0, 0.5f), 3)});
    const InMemoryPolygonMeshSA proxy = MakeProxy(0.25f, 0.0f, 1.0f);
    Generator generator;
    generator.proxyMeshes = {&proxy};
    generator.inheritShape = true;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA output;
    generator.GenerateProxyMesh(hair, output, nullptr, nullptr);
    ASSERT_EQ(output.GetVertexCount(), 4);
    ASSERT_EQ(output.GetPolygonCount(), 1);
    for (int x = 0; x < 4; ++x)
    {
        Vector3 expected;
        proxy.GetVertices(x, 1, &expected);
        Vector3 placed;
        output.GetVertices(x, 1, &placed);
        ExpectNear(placed, expected + Vector3(2, 3, 4));
    }
}

TEST(MeshFromHairGenerator, ProxyChoiceScaleAndWidths)
{
    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(0, 0, 1), 5), Line(Vector3(5, 0, 0), Vector3(0, 0, 1), 5),
                    Line(Vector3(9, 0, 0), Vector3(0, 0, 1), 5)});
    AddChannel(hair, StrandDataType::PerStrand, u"proxy", {0.5f, 7.0f, 2.2f});
    const InMemoryPolygonMeshSA small = MakeProxy(0.5f, 0.0f, 2.0f);
    InMemoryPolygonMeshSA large;
    large.Set({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 1)}, {3, 3},
              {0, 1, 2, 0, 3, 4});

    Generator generator;
    generator.proxyMeshes = {&small, &large};
    generator.proxyScatterChannel = StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0};
    generator.inheritShape = true;
    generator.isUniformScale = true;
    generator.materialIdsToMesh = false;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA output;
    generator.GenerateProxyMesh(hair, output, nullptr, nullptr);
    // Channel values 0.5 and 7 pick the first and the last proxy; 2.2 the second.
    ASSERT_EQ(output.GetVertexCount(), 4 + 5 + 5);
    ASSERT_EQ(output.GetPolygonCount(), 1 + 2 + 2);
    EXPECT_EQ(PolygonCorners(output, 1), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(generator.GetMaterialIds().size(), 5u);
    // Height 2 on a strand of length 4, no render settings (radius 2): the width scales by 2 x 2.
    Vector3 corner;
    output.GetVertices(1, 1, &corner);
    ExpectNear(corner, Vector3(0.5f * 4.0f, 0.0f, 0.0f));

    // Render settings whose properties are disabled keep the radius 2; a radius of 0 becomes 1e-5.
    Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer settings;
    settings.GetOrAddProperties("").SetEnabled(false);
    generator.SetInput(&hair, &settings);
    generator.GenerateProxyMesh(hair, output, nullptr, nullptr);
    output.GetVertices(1, 1, &corner);
    ExpectNear(corner, Vector3(2.0f, 0.0f, 0.0f));
    settings.GetEntry(0).SetEnabled(true);
    settings.GetEntry(0).SetRadius(0.0f);
    generator.GenerateProxyMesh(hair, output, nullptr, nullptr);
    output.GetVertices(1, 1, &corner);
    ExpectNear(corner, Vector3(0.5f * 1e-5f * 2.0f, 0.0f, 0.0f), 1e-7f);
}

TEST(MeshFromHairGenerator, ProxyWithoutChannelDependsOnTheSeed)
{
    TestHair hair;
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 50; ++s)
    {
        strands.push_back(Line(Vector3(float(s), 0, 0), Vector3(0, 0, 1), 2));
    }
    FillHair(hair, strands);
    const InMemoryPolygonMeshSA a = MakeProxy(0.5f, 0.0f, 1.0f);
    InMemoryPolygonMeshSA b;
    b.Set({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)}, {3}, {0, 1, 2});
    auto count = [&](int seed)
    {
        Generator generator;
        generator.proxyMeshes = {&a, &b};
        generator.randomSeed = seed;
        generator.SetInput(&hair, nullptr);
        generator.Prepare();
        InMemoryPolygonMeshSA output;
        generator.GenerateProxyMesh(hair, output, nullptr, nullptr);
        return output.GetVertexCount();
    };
    const int first = count(1);
    EXPECT_EQ(count(1), first);
    EXPECT_GT(first, 50 * 3);
    EXPECT_LT(first, 50 * 4);
}

} // namespace

namespace
{

TEST(MeshFromHairGenerator, CrossSectionCurveBendsTheRibbon)
{
    using namespace HairTestSupport;
    using namespace OperatorHairBuilders;
    Zantiv::Hirsuvel::CurveDiagramData curve;
    curve.SetConstant(0.1f);
    TestHair hair;
    FillUpright(hair, {2});
    Generator generator;
    generator.SetCrossSection(2, false);
    generator.crossSectionCurve = &curve;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    const std::vector<Vector3>& section = generator.GetCrossSection();
    ASSERT_EQ(section.size(), 3u);
    ExpectNear(section[0], Vector3(0.2f, 1.0f, 0.0f));
    ExpectNear(section[1], Vector3(0.2f, 0.0f, 0.0f));
    ExpectNear(section[2], Vector3(0.2f, -1.0f, 0.0f));
    InMemoryPolygonMeshSA mesh;
    generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
    EXPECT_EQ(mesh.GetVertexCount(), 6);
    EXPECT_EQ(mesh.GetPolygonCount(), 2);
}

} // namespace

namespace
{

TEST(MeshFromHairGenerator, ProxyBentAlongACurvedStrand)
{
    using namespace HairTestSupport;
    using namespace OperatorHairBuilders;
    TestHair hair;
    FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 1)}});
    // A proxy of height 1 whose axis points (x = y = 0) follow the strand, and one point off the axis.
    InMemoryPolygonMeshSA proxy;
    proxy.Set({Vector3(0, 0, 0), Vector3(0, 0, 0.5f), Vector3(0, 0, 1), Vector3(0.1f, 0, 0.25f)}, {4}, {0, 1, 2, 3});
    Generator generator;
    generator.proxyMeshes = {&proxy};
    generator.inheritShape = true;
    generator.SetInput(&hair, nullptr);
    ASSERT_TRUE(generator.Prepare());
    InMemoryPolygonMeshSA output;
    generator.GenerateProxyMesh(hair, output, nullptr, nullptr);
    ASSERT_EQ(output.GetVertexCount(), 4);
    std::vector<Vector3> placed(4);
    output.GetVertices(0, 4, placed.data());
    ExpectNear(placed[0], Vector3(0, 0, 0));
    ExpectNear(placed[1], Vector3(0, 0, 1));
    ExpectNear(placed[2], Vector3(1, 0, 1));
    // A quarter of the way up, on the first segment, the off-axis point keeps its offset across the strand.
    ExpectNear(placed[3], Vector3(0.1f, 0, 0.5f));
}

} // namespace

} // namespace MeshFromHairGeneratorTests
