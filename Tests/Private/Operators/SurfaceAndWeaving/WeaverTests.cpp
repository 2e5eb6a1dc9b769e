#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/InMemoryCurves.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"
#include "Private/Operators/SurfaceAndWeaving/Weaver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace WeaverTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::InMemoryCurves;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using Zantiv::Geometry::PolygonMesh;
using Zantiv::Geometry::Vector2;

// A mesh from positions, texture coordinates (one per vertex, same indices) and faces; vertex normals +Z.
PolygonMesh MakeMesh(const std::vector<Vector3>& positions, const std::vector<Vector3>& uvs,
                     const std::vector<std::vector<int>>& faces)
{
    std::vector<int> counts;
    std::vector<int> corners;
    for (const auto& face : faces)
    {
        counts.push_back(int(face.size()));
        corners.insert(corners.end(), face.begin(), face.end());
    }
    PolygonMesh mesh;
    mesh.Set(positions.data(), unsigned(positions.size()), counts.data(), unsigned(counts.size()), corners.data(),
             uvs.data(), unsigned(uvs.size()), corners.data());
    mesh.GetVertexNormals().assign(positions.size(), Vector3(0.0f, 0.0f, 1.0f));
    return mesh;
}

// One quad over UV [0, 1]², its positions the UVs stretched by (sx, sy).
PolygonMesh UnitQuad(float sx = 1.0f, float sy = 1.0f)
{
    const std::vector<Vector3> uvs{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    std::vector<Vector3> positions;
    for (const Vector3& uv : uvs)
    {
        positions.push_back(Vector3(uv[0] * sx, uv[1] * sy, 0.0f));
    }
    return MakeMesh(positions, uvs, {{0, 1, 2, 3}});
}

// n × n quads over UV [0, 1]², positions = UVs.
PolygonMesh GridMesh(int n)
{
    std::vector<Vector3> points;
    for (int j = 0; j <= n; ++j)
    {
        for (int i = 0; i <= n; ++i)
        {
            points.push_back(Vector3(float(i) / float(n), float(j) / float(n), 0.0f));
        }
    }
    std::vector<std::vector<int>> faces;
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            const int a = j * (n + 1) + i;
            faces.push_back({a, a + 1, a + n + 2, a + n + 1});
        }
    }
    return MakeMesh(points, points, faces);
}

// A pattern of one curve of pointCount points across the cell (the pattern's x = 0.5 from y = 0 to y = 1, which
// the cell's corner order lays from the cell's left side to its right side), bent upward by bend in its middle.
struct Pattern
{
    explicit Pattern(int pointCount = 5, float bend = 0.0f)
    {
        std::vector<Vector3> points;
        for (int i = 0; i < pointCount; ++i)
        {
            const float t = float(i) / float(pointCount - 1);
            points.push_back(Vector3(bend * std::sin(3.14159265f * t), t - 0.5f, 0.0f));
        }
        InMemoryCurves curves({points});
        pattern.SetCurves({&curves}, {StrandTransform::Identity()}, pointCount, 1.0f, 1.0f);
    }
    WeavePattern pattern;
};

TEST(Weaver, DefinitionKeepsItsStoredTable)
{
    using namespace Zantiv::Core;
    const OperatorDefinition& definition = Weaver::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Weaver");
    EXPECT_EQ(definition.type, 34);
    ASSERT_EQ(definition.GetParameterCount(), 15);
    const char* names[] = {"curveSampleCount",
                           "uvSpaceScale",
                           "putIntoTargetSpace",
                           "usePatternSmoothing",
                           "connectNearbyBoundaryEdges",
                           "boundaryEdgesSampleCount",
                           "boundaryEdgesDistanceThreshold",
                           "perFaceDataFaceIndices",
                           "perFaceDataBoundaryRotations",
                           "perFaceDataPatternIndicesOffsets",
                           "perFaceDataPatternIndices",
                           "perEdgeDataVertexIndices",
                           "perEdgeDataDivisionMethods",
                           "perEdgeDataDivisionLengths",
                           "perEdgeDataDivisionCounts"};
    for (int i = 0; i < 15; ++i)
    {
        const ParameterDefinition& parameter = definition.GetParameterDefinition(std::uint32_t(i));
        EXPECT_STREQ(parameter.name, names[i]);
        EXPECT_EQ(parameter.kind, i == 6 ? ParameterKind_Distance : ParameterKind_None) << names[i];
    }
    Weaver weaver;
    const Weaver::EdgeData* defaults = weaver.GetEdgeData(Weaver::EdgeKey(-1, -1), false);
    EXPECT_EQ(defaults->divisionMethod, Weaver::Automatic);
    EXPECT_EQ(weaver.GetEdgeData(Weaver::EdgeKey(3, 7), true)->divisionMethod, Weaver::Inherit);
    EXPECT_EQ(weaver.GetFaceData(5, false), nullptr);

    ReportCapture capture;
    weaver.SetInt(Weaver::Parameter_BoundaryEdgesSampleCount, 1);
    std::int32_t samples = 0;
    weaver.GetInt(Weaver::Parameter_BoundaryEdgesSampleCount, samples);
    EXPECT_EQ(samples, 10);
}

TEST(Weaver, RecordsTravelThroughTheArraysDefaultFirst)
{
    Weaver weaver;
    weaver.GetFaceData(4, true)->boundaryRotation = 2;
    weaver.GetFaceData(4, true)->patternIndices = {1, 3};
    weaver.GetFaceData(-1, true)->boundaryRotation = 1;
    *weaver.GetEdgeData(Weaver::EdgeKey(2, 5), true) = Weaver::EdgeData{Weaver::Length, 4.5f, 7};
    weaver.SetPerFaceAndEdgeDataToParameters();
    std::vector<int> faces;
    std::vector<int> edgeVertices;
    weaver.GetIntArray(Weaver::Parameter_PerFaceDataFaceIndices, faces);
    weaver.GetIntArray(Weaver::Parameter_PerEdgeDataVertexIndices, edgeVertices);
    EXPECT_EQ(faces, (std::vector<int>{-1, 4}));
    EXPECT_EQ(edgeVertices, (std::vector<int>{-1, -1, 2, 5}));

    Weaver restored;
    for (int index = Weaver::Parameter_PerFaceDataFaceIndices; index <= Weaver::Parameter_PerEdgeDataDivisionCounts;
         ++index)
    {
        Zantiv::Core::ParameterContainer::CopyParameter(weaver, restored,
                                                        Weaver::GetDefinition().parameters[std::size_t(index)].name,
                                                        Weaver::GetDefinition().parameters[std::size_t(index)].type);
    }
    restored.GetPerFaceDataFromParameters();
    EXPECT_EQ(restored.FindFaceData(-1)->boundaryRotation, 1);
    EXPECT_EQ(restored.FindFaceData(4)->boundaryRotation, 2);
    EXPECT_EQ(restored.FindFaceData(4)->patternIndices, (std::vector<int>{1, 3}));
    const Weaver::EdgeData* edge = restored.FindEdgeData(Weaver::EdgeKey(2, 5));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->divisionMethod, Weaver::Length);
    EXPECT_FLOAT_EQ(edge->divisionLength, 4.5f);
    EXPECT_EQ(edge->divisionCount, 7);
    for (int index = Weaver::Parameter_PerFaceDataFaceIndices; index <= Weaver::Parameter_PerEdgeDataDivisionCounts;
         ++index)
    {
        std::vector<int> ints;
        std::vector<float> floats;
        restored.GetIntArray(index, ints);
        restored.GetFloatArray(index, floats);
        EXPECT_TRUE(ints.empty() && floats.empty()) << index;
    }
}

TEST(Weaver, FaceArraysAreReadAsFarAsTheyAgree)
{
    const struct
    {
        const char* name;
        std::vector<int> faces, rotations, offsets, indices;
        std::vector<int> expectedFace4;
        bool face7Read;
    } cases[] = {
        {"lists", {-1, 4}, {0, 2}, {0, 0}, {1, 3}, {1, 3}, false},
        {"short rotations", {-1, 4, 7}, {0, 2}, {0, 0, 2}, {1, 3}, {1, 3}, false},
        {"offset past the end", {4, 7}, {2, 1}, {0, 5}, {1, 3}, {}, true},
        {"offsets backwards", {4, 7}, {2, 1}, {1, 0}, {1, 3}, {}, true},
    };
    for (const auto& c : cases)
    {
        Weaver weaver;
        weaver.SetIntArray(Weaver::Parameter_PerFaceDataFaceIndices, Zantiv::MakeSpan(c.faces));
        weaver.SetIntArray(Weaver::Parameter_PerFaceDataBoundaryRotations, Zantiv::MakeSpan(c.rotations));
        weaver.SetIntArray(Weaver::Parameter_PerFaceDataPatternIndicesOffsets, Zantiv::MakeSpan(c.offsets));
        weaver.SetIntArray(Weaver::Parameter_PerFaceDataPatternIndices, Zantiv::MakeSpan(c.indices));
        ReportCapture capture;
        weaver.GetPerFaceDataFromParameters();
        ASSERT_NE(weaver.FindFaceData(4), nullptr) << c.name;
        EXPECT_EQ(weaver.FindFaceData(4)->boundaryRotation, 2) << c.name;
        EXPECT_EQ(weaver.FindFaceData(4)->patternIndices, c.expectedFace4) << c.name;
        EXPECT_EQ(weaver.FindFaceData(7) != nullptr, c.face7Read) << c.name;
        EXPECT_TRUE(weaver.FindFaceData(-1)->patternIndices.empty()) << c.name;
    }
    // An edge record without its vertex pair ends the reading.
    Weaver weaver;
    const std::vector<int> vertices{2, 5};
    const std::vector<int> methods{Weaver::Constant, Weaver::Constant};
    const std::vector<float> lengths{1.0f, 1.0f};
    const std::vector<int> counts{3, 4};
    weaver.SetIntArray(Weaver::Parameter_PerEdgeDataVertexIndices, Zantiv::MakeSpan(vertices));
    weaver.SetIntArray(Weaver::Parameter_PerEdgeDataDivisionMethods, Zantiv::MakeSpan(methods));
    weaver.SetFloatArray(Weaver::Parameter_PerEdgeDataDivisionLengths, Zantiv::MakeSpan(lengths));
    weaver.SetIntArray(Weaver::Parameter_PerEdgeDataDivisionCounts, Zantiv::MakeSpan(counts));
    ReportCapture capture;
    EXPECT_NO_THROW(weaver.GetPerFaceDataFromParameters());
    EXPECT_EQ(weaver.FindEdgeData(Weaver::EdgeKey(2, 5))->divisionCount, 3);
}

TEST(Weaver, UnitQuadMapsUvPointsOntoTheSurface)
{
    Weaver weaver;
    weaver.SetValue(Weaver::Value_TargetMesh, UnitQuad());
    weaver.PrepareMeshes();
    int triangle = -1;
    Vector3 barycentric;
    ASSERT_TRUE(weaver.GetWorldSpacePoint(Vector2(0.25f, 0.25f), triangle, barycentric));
    EXPECT_EQ(triangle, 0);
    const float width = 1.0002f; // the bounds grown by 0.0001 on both sides
    const struct
    {
        const char* name;
        Vector3 uvh;
        bool wrap;
        bool mapped;
        Vector3 expected;
    } cases[] = {
        {"inside", Vector3(0.25f, 0.75f, 0.0f), true, true, Vector3(0.25f, 0.75f, 0.0f)},
        {"lifted", Vector3(0.5f, 0.5f, 0.3f), true, true, Vector3(0.5f, 0.5f, 0.3f)},
        {"corner", Vector3(1.0f, 1.0f, 0.0f), true, true, Vector3(1.0f, 1.0f, 0.0f)},
        {"clamped", Vector3(1.5f, 0.5f, 0.0f), false, true, Vector3(1.0001f - 0.00001f, 0.5f, 0.0f)},
        {"wrapped", Vector3(1.0001f + 0.25f * width, 0.5f, 0.0f), true, true,
         Vector3(-0.0001f + 0.25f * width, 0.5f, 0.0f)},
        {"not a number", Vector3(std::nanf(""), 0.5f, 0.0f), false, false, Vector3()},
    };
    for (const auto& c : cases)
    {
        Vector3 out(-7.0f, -7.0f, -7.0f);
        EXPECT_EQ(weaver.MapPointToWorld(c.uvh, out, c.wrap, true), c.mapped) << c.name;
        if (c.mapped)
        {
            SCOPED_TRACE(c.name);
            ExpectNear(out, c.expected, 2e-5f);
        }
    }
    // uvSpaceScale 2: (1, 1, 0.2) is looked up at (0.5, 0.5) with height 0.1.
    weaver.SetFloat(Weaver::Parameter_UvSpaceScale, 2.0f);
    weaver.PrepareMeshes();
    Vector3 out;
    ASSERT_TRUE(weaver.MapPointToWorld(Vector3(1.0f, 1.0f, 0.2f), out, true, true));
    ExpectNear(out, Vector3(0.5f, 0.5f, 0.1f), 1e-5f);

    // A surface stretched twice as much as its layout lifts twice as far.
    Weaver stretched;
    stretched.SetValue(Weaver::Value_TargetMesh, UnitQuad(2.0f, 2.0f));
    stretched.PrepareMeshes();
    ASSERT_TRUE(stretched.MapPointToWorld(Vector3(0.5f, 0.5f, 0.1f), out, true, true));
    ExpectNear(out, Vector3(1.0f, 1.0f, 0.2f), 1e-5f);
}

TEST(Weaver, GapsDegenerateTrianglesAndUpperBounds)
{
    // Two islands with a gap between u = 0.4 and 0.6; the second island's second quad has no UV area.
    const std::vector<Vector3> uvs{Vector3(0, 0, 0),    Vector3(0.4f, 0, 0), Vector3(0.4f, 1, 0), Vector3(0, 1, 0),
                                   Vector3(0.6f, 0, 0), Vector3(1, 0, 0),    Vector3(1, 1, 0),    Vector3(0.6f, 1, 0),
                                   Vector3(0.8f, 0, 0), Vector3(0.8f, 0, 0), Vector3(0.8f, 0, 0), Vector3(0.8f, 0, 0)};
    std::vector<Vector3> positions = uvs;
    positions[8] = Vector3(2, 0, 0);
    positions[9] = Vector3(3, 0, 0);
    positions[10] = Vector3(3, 1, 0);
    positions[11] = Vector3(2, 1, 0);
    Weaver weaver;
    weaver.SetValue(Weaver::Value_TargetMesh, MakeMesh(positions, uvs, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}}));
    weaver.PrepareMeshes();
    Vector3 out;
    EXPECT_TRUE(weaver.MapPointToWorld(Vector3(0.2f, 0.5f, 0.0f), out, false, true));
    EXPECT_FALSE(weaver.MapPointToWorld(Vector3(0.5f, 0.5f, 0.0f), out, false, true));
    EXPECT_TRUE(weaver.MapPointToWorld(Vector3(0.8f, 0.5f, 0.2f), out, false, true));
    EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]));
    ExpectNear(out, Vector3(0.8f, 0.5f, 0.2f), 1e-5f);

    // On a subdivided grid, points on the upper bounds map into the last cells.
    Weaver grid;
    grid.SetValue(Weaver::Value_TargetMesh, GridMesh(4));
    grid.PrepareMeshes();
    int triangle = -1;
    Vector3 barycentric;
    ReportCapture capture;
    EXPECT_TRUE(grid.GetWorldSpacePoint(Vector2(1.0001f, 1.0001f), triangle, barycentric));
    EXPECT_TRUE(grid.GetWorldSpacePoint(Vector2(1.0001f, 0.5f), triangle, barycentric));
    EXPECT_EQ(capture.Failures(), 0u);
}

TEST(Weaver, ResultCurvesFillUnmappedPointsFromTheirNeighbours)
{
    const std::vector<Vector3> uvs{Vector3(0, 0, 0),    Vector3(0.4f, 0, 0), Vector3(0.4f, 1, 0), Vector3(0, 1, 0),
                                   Vector3(0.6f, 0, 0), Vector3(1, 0, 0),    Vector3(1, 1, 0),    Vector3(0.6f, 1, 0)};
    Weaver weaver;
    weaver.SetValue(Weaver::Value_TargetMesh, MakeMesh(uvs, uvs, {{0, 1, 2, 3}, {4, 5, 6, 7}}));
    weaver.PrepareMeshes();
    Zantiv::Geometry::PolylineMesh curves;
    std::vector<Vector3> points{Vector3(0.5f, 0.1f, 0), Vector3(0.2f, 0.2f, 0), Vector3(0.3f, 0.3f, 0),
                                Vector3(0.5f, 0.4f, 0)};
    std::vector<int> offsets{0};
    curves.Set(points, offsets);
    weaver.SetUVCurves(curves);
    const Zantiv::Geometry::PolylineMesh& result = weaver.GetResultCurves();
    ASSERT_EQ(result.GetVertexCount(), 4u);
    ExpectNear(result.Vertices()[0], Vector3(0.2f, 0.2f, 0.0f), 1e-5f);
    ExpectNear(result.Vertices()[3], Vector3(0.3f, 0.3f, 0.0f), 1e-5f);

    std::vector<Vector3> gap{Vector3(0.5f, 0.1f, 0), Vector3(0.5f, 0.9f, 0)};
    curves.Set(gap, offsets);
    weaver.SetUVCurves(curves);
    ReportCapture capture;
    const Zantiv::Geometry::PolylineMesh& unmapped = weaver.GetResultCurves();
    EXPECT_EQ(unmapped.Vertices()[1], Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(capture.log.messages.size(), 1u);
    EXPECT_EQ(capture.log.messages[0], L"Unable to map any vertices from UV to world space");
}

TEST(Weaver, EdgeCountsFromTheEdgeRecords)
{
    const struct
    {
        const char* name;
        Weaver::EdgeData defaults;
        float width;
        std::vector<int> expected; // sorted
    } cases[] = {
        {"constant 3", {Weaver::Constant, 10.0f, 3}, 1.0f, {3, 3, 3, 3}},
        {"constant 0 counts as 1", {Weaver::Constant, 10.0f, 0}, 1.0f, {1, 1, 1, 1}},
        {"length 10 over 35 and 5", {Weaver::Length, 10.0f, 1}, 35.0f, {1, 1, 3, 3}},
        {"length 0", {Weaver::Length, 0.0f, 1}, 35.0f, {1, 1, 1, 1}},
        {"automatic", {Weaver::Automatic, 10.0f, 1}, 1.0f, {1, 1, 1, 1}},
    };
    for (const auto& c : cases)
    {
        Weaver weaver;
        const PolygonMesh target = UnitQuad(c.width, 5.0f);
        weaver.SetValue(Weaver::Value_TargetMesh, target);
        weaver.SetFaceMesh(target, false);
        weaver.PrepareMeshes();
        *weaver.GetEdgeData(Weaver::EdgeKey(-1, -1), true) = c.defaults;
        weaver.ValidatePerEdgePatternCounts();
        std::vector<int> counts = weaver.GetEdgePatternCounts();
        std::sort(counts.begin(), counts.end());
        EXPECT_EQ(counts, c.expected) << c.name;
    }
}

TEST(Weaver, ConstantThreeFillsAQuadWithNineLinkedCells)
{
    Pattern pattern;
    Weaver weaver;
    const PolygonMesh target = UnitQuad();
    weaver.SetValue(Weaver::Value_TargetMesh, target);
    weaver.SetFaceMesh(target, false);
    weaver.PrepareMeshes();
    weaver.SetBool(Weaver::Parameter_ConnectNearbyBoundaryEdges, false);
    weaver.SetPatterns({&pattern.pattern});
    *weaver.GetEdgeData(Weaver::EdgeKey(-1, -1), true) = Weaver::EdgeData{Weaver::Constant, 10.0f, 3};
    weaver.GeneratePatternInstances();
    const auto& cells = weaver.GetPatternInstances();
    ASSERT_EQ(cells.size(), 9u);
    const bool expectedSlots[4] = {false, true, true, false};
    for (int s = 0; s < 4; ++s)
    {
        EXPECT_EQ(cells[0].neighborPatternInstances[std::size_t(s)].instance != nullptr, expectedSlots[s]) << s;
    }
    EXPECT_EQ(cells[0].neighborPatternInstances[1].instance, &cells[1]);
    EXPECT_EQ(cells[0].neighborPatternInstances[1].side, 3);
    EXPECT_EQ(cells[4].neighborPatternInstances[2].instance, &cells[7]);
    for (const auto& cell : cells)
    {
        EXPECT_EQ(cell.pattern, &pattern.pattern);
        EXPECT_EQ(cell.faceIndex, 0);
        for (const auto& corner : cell.cornerMappings)
        {
            EXPECT_GE(corner.triangle, 0);
        }
        for (float scale : cell.cornerScales)
        {
            EXPECT_NEAR(scale, 1.0f / 3.0f, 1e-5f);
        }
    }
}

TEST(Weaver, CurvesOfNeighbouringCellsChainIntoOnePath)
{
    Pattern pattern(5);
    for (bool smoothing : {false, true})
    {
        Weaver weaver;
        const PolygonMesh target = UnitQuad(2.0f, 1.0f);
        weaver.SetValue(Weaver::Value_TargetMesh, target);
        weaver.SetFaceMesh(target, false);
        weaver.PrepareMeshes();
        weaver.SetBool(Weaver::Parameter_UsePatternSmoothing, smoothing);
        weaver.SetBool(Weaver::Parameter_ConnectNearbyBoundaryEdges, false);
        weaver.SetPatterns({&pattern.pattern});
        // Two cells side by side.
        *weaver.GetEdgeData(Weaver::EdgeKey(-1, -1), true) = Weaver::EdgeData{Weaver::Constant, 10.0f, 1};
        const auto& edges = weaver.GetEdges();
        for (int e = 0; e < edges.GetEdgeCount(); ++e)
        {
            const auto ends = edges.GetEdgeVertices(e);
            const bool horizontal = (ends.first <= 1) == (ends.second <= 1);
            *weaver.GetEdgeData(ends, true) = Weaver::EdgeData{Weaver::Constant, 10.0f, horizontal ? 2 : 1};
        }
        TestHair guides;
        weaver.GenerateCurves({}, {}, guides, true);
        ASSERT_EQ(weaver.GetTracingPaths().size(), 1u);
        EXPECT_EQ(weaver.GetTracingPaths()[0].size(), 2u);
        ASSERT_EQ(guides.GetStrandCount(), 1);
        const std::vector<Vector3> points = HairTestSupport::ReadStrand(guides, 0, guides.GetCoordinateSpace());
        ASSERT_EQ(points.size(), 9u);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            ExpectNear(points[i], Vector3(float(i) / 8.0f, 0.5f, 0.0f), 1e-5f);
        }
    }
}

TEST(Weaver, JoinsAreEasedOntoTheTangentOfThePreviousPiece)
{
    Pattern pattern(9, 0.1f);
    auto weave = [&](bool smoothing)
    {
        Weaver weaver;
        const PolygonMesh target = UnitQuad(2.0f, 1.0f);
        weaver.SetValue(Weaver::Value_TargetMesh, target);
        weaver.SetFaceMesh(target, false);
        weaver.PrepareMeshes();
        weaver.SetBool(Weaver::Parameter_UsePatternSmoothing, smoothing);
        weaver.SetBool(Weaver::Parameter_ConnectNearbyBoundaryEdges, false);
        weaver.SetPatterns({&pattern.pattern});
        for (int e = 0; e < weaver.GetEdges().GetEdgeCount(); ++e)
        {
            const auto ends = weaver.GetEdges().GetEdgeVertices(e);
            const bool horizontal = (ends.first <= 1) == (ends.second <= 1);
            *weaver.GetEdgeData(ends, true) = Weaver::EdgeData{Weaver::Constant, 10.0f, horizontal ? 2 : 1};
        }
        TestHair guides;
        weaver.GenerateCurves({}, {}, guides, true);
        return HairTestSupport::ReadStrand(guides, 0, guides.GetCoordinateSpace());
    };
    const std::vector<Vector3> plain = weave(false);
    const std::vector<Vector3> smooth = weave(true);
    ASSERT_EQ(plain.size(), 17u);
    ASSERT_EQ(smooth.size(), 17u);
    // The second piece starts at point 9 with 8 points: points 9 .. 12 move onto the line through points 7 and 8
    // with weights 1, 2/3, 1/3 and 0, at the distances walked along the unmoved points.
    const Vector3 anchor = plain[8];
    const Vector3 direction = (plain[8] - plain[7]).Normalized();
    const float weights[4] = {1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f};
    float walked = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        walked += (plain[std::size_t(9 + j)] - plain[std::size_t(8 + j)]).length();
        const Vector3 eased =
            plain[std::size_t(9 + j)] * (1.0f - weights[j]) + (anchor + direction * walked) * weights[j];
        ExpectNear(smooth[std::size_t(9 + j)], eased, 1e-5f);
    }
    for (std::size_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(smooth[i], plain[i]);
    }
    EXPECT_EQ(smooth.back(), plain.back());
}

// A strip of three unit quads over UV [0, 3] x [0, 1]; the UV of its corner (0, 0) can be moved.
PolygonMesh Strip(const Vector3& originUv)
{
    const std::vector<Vector3> positions{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0),
                                         Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(2, 1, 0), Vector3(3, 1, 0)};
    std::vector<Vector3> uvs = positions;
    uvs[0] = originUv;
    return MakeMesh(positions, uvs, {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}});
}

// The strip's layout closed into a ring: a fourth quad runs from the last column back to the first.
PolygonMesh Ring()
{
    PolygonMesh strip = Strip(Vector3(0, 0, 0));
    const std::vector<Vector3> positions(strip.GetVertices(), strip.GetVertices() + strip.GetVertexCount());
    return MakeMesh(positions, positions, {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

TEST(Weaver, ClosedLoopsJoinTheirEndsUnlessTheJoinedPieceIsEmpty)
{
    Pattern pattern(3);
    const PolygonMesh layout = Ring();
    for (bool holed : {false, true})
    {
        Weaver weaver;
        // The holed target leaves the layout's corner (0, 0) outside its UVs: the first and last cells, which share
        // it, give no points.
        weaver.SetValue(Weaver::Value_TargetMesh, Strip(holed ? Vector3(0.2f, 0.2f, 0) : Vector3(0, 0, 0)));
        weaver.SetFaceMesh(layout, true);
        weaver.PrepareMeshes();
        weaver.SetBool(Weaver::Parameter_UsePatternSmoothing, false);
        weaver.SetBool(Weaver::Parameter_ConnectNearbyBoundaryEdges, false);
        weaver.SetPatterns({&pattern.pattern});
        TestHair guides;
        weaver.GenerateCurves({}, {}, guides, true);
        ASSERT_EQ(weaver.GetTracingPaths().size(), 1u);
        const auto& path = weaver.GetTracingPaths()[0];
        ASSERT_EQ(path.size(), 4u);
        EXPECT_EQ(path.back().join, std::make_pair(0, 0));
        ASSERT_EQ(guides.GetStrandCount(), 1);
        const std::vector<Vector3> points = HairTestSupport::ReadStrand(guides, 0, guides.GetCoordinateSpace());
        if (!holed)
        {
            ASSERT_EQ(points.size(), 9u);
            EXPECT_EQ(points.front(), points.back());
        }
        else
        {
            // Only the two middle pieces give points; the join into the empty first piece writes nothing.
            ASSERT_EQ(points.size(), 4u);
            EXPECT_NE(points.front(), points.back());
        }
    }
}

TEST(Weaver, NearbyBoundaryEdgesLinkSeparateFaces)
{
    // Two separate quads, the second 0.05 above the first, over a target covering both.
    const std::vector<Vector3> layoutPoints{Vector3(0, 0, 0),     Vector3(1, 0, 0),     Vector3(1, 1, 0),
                                            Vector3(0, 1, 0),     Vector3(0, 1.05f, 0), Vector3(1, 1.05f, 0),
                                            Vector3(1, 2.05f, 0), Vector3(0, 2.05f, 0)};
    const PolygonMesh layout = MakeMesh(layoutPoints, layoutPoints, {{0, 1, 2, 3}, {4, 5, 6, 7}});
    const std::vector<Vector3> targetPoints{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 2.05f, 0),
                                            Vector3(0, 2.05f, 0)};
    Pattern pattern;
    Weaver weaver;
    weaver.SetValue(Weaver::Value_TargetMesh, MakeMesh(targetPoints, targetPoints, {{0, 1, 2, 3}}));
    weaver.SetFaceMesh(layout, true);
    weaver.PrepareMeshes();
    weaver.SetFloat(Weaver::Parameter_BoundaryEdgesDistanceThreshold, 0.2f);
    weaver.SetPatterns({&pattern.pattern});
    *weaver.GetEdgeData(Weaver::EdgeKey(-1, -1), true) = Weaver::EdgeData{Weaver::Constant, 10.0f, 2};
    weaver.GeneratePatternInstances();
    // One master edge lists the other edge over its whole length.
    ASSERT_EQ(weaver.GetNearbyBoundaryEdges().size(), 1u);
    const auto& nearby = weaver.GetNearbyBoundaryEdges().begin()->second;
    ASSERT_EQ(nearby.size(), 1u);
    EXPECT_NEAR(std::fabs(nearby[0].t1 - nearby[0].t0), 1.0f, 1e-4f);
    const auto& cells = weaver.GetPatternInstances();
    ASSERT_EQ(cells.size(), 8u);
    for (int column = 0; column < 2; ++column)
    {
        const auto& upper = cells[std::size_t(2 + column)].neighborPatternInstances[2];
        EXPECT_EQ(upper.instance, &cells[std::size_t(4 + column)]) << column;
        EXPECT_EQ(upper.side, 0);
        EXPECT_EQ(cells[std::size_t(4 + column)].neighborPatternInstances[0].instance, &cells[std::size_t(2 + column)]);
    }
    EXPECT_EQ(cells[0].neighborPatternInstances[0].instance, nullptr);
}

TEST(Weaver, InvalidPatternChoicesAreNotUsed)
{
    Pattern first;
    Pattern second;
    Weaver weaver;
    const PolygonMesh target = UnitQuad();
    weaver.SetValue(Weaver::Value_TargetMesh, target);
    weaver.SetFaceMesh(target, false);
    weaver.PrepareMeshes();
    weaver.SetPatterns({&first.pattern, &second.pattern});
    *weaver.GetEdgeData(Weaver::EdgeKey(-1, -1), true) = Weaver::EdgeData{Weaver::Constant, 10.0f, 2};
    weaver.GetFaceData(0, true)->patternIndices = {7, 1, -3};
    ReportCapture capture;
    weaver.GeneratePatternInstances();
    for (const auto& cell : weaver.GetPatternInstances())
    {
        EXPECT_EQ(cell.pattern, &second.pattern);
    }
    weaver.ResetPatternInstances();
    weaver.GetFaceData(0, true)->patternIndices = {5};
    weaver.GeneratePatternInstances();
    for (const auto& cell : weaver.GetPatternInstances())
    {
        EXPECT_EQ(cell.pattern, nullptr);
    }
    TestHair guides;
    EXPECT_NO_THROW(weaver.GenerateWovenCurves(guides, true));
    EXPECT_EQ(guides.GetStrandCount(), 0);
}

} // namespace WeaverTests
