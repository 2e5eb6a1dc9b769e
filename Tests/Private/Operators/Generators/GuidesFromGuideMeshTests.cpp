#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Private/Operators/Generators/GuidesFromGuideMeshGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace GuidesFromGuideMeshTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::GuideShape;
using HairTestSupport::MakeGuideMesh;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::GuidesFromGuideMeshGenerator;

const std::vector<GuideShape> TwoGuides{
    {{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 2), Vector3(1, 2, 2)}, 0, 0.2f, 0.3f},
    {{Vector3(5, 0, 0), Vector3(5, 1, 0), Vector3(6, 2, 1)}, 1, 0.5f, 0.25f},
};

TEST(GuidesFromGuideMesh, DetectsCrossSections)
{
    // The tube's triangles start (0, 1, 7), (0, 7, 6), ...; the first one from index 2 that touches vertex 0 is
    // (5, 0, 6), followed by (5, 6, 11).
    const InMemoryPolygonMeshSA tube = MakeGuideMesh(TwoGuides, 6);
    int triangle[3];
    tube.GetTriangleVertexIndices(0, 1, triangle);
    EXPECT_EQ(std::vector<int>(triangle, triangle + 3), (std::vector<int>{0, 1, 7}));
    EXPECT_EQ(GuidesFromGuideMeshGenerator::DetectCrossSectionVertexCount(tube), 6);
    EXPECT_EQ(GuidesFromGuideMeshGenerator::DetectCrossSectionVertexCount(MakeGuideMesh(TwoGuides, 4)), 4);
    EXPECT_EQ(GuidesFromGuideMeshGenerator::DetectCrossSectionVertexCount(MakeGuideMesh(TwoGuides, 9)), 9);

    // Strips: the first triangle uses three of the vertices 0 to 3.
    for (const std::vector<int>& first : {std::vector<int>{0, 1, 2}, std::vector<int>{1, 3, 2}})
    {
        InMemoryPolygonMeshSA strip;
        ASSERT_TRUE(strip.Set({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)}, {3, 3},
                              {first[0], first[1], first[2], 1, 2, 3}));
        EXPECT_EQ(GuidesFromGuideMeshGenerator::DetectCrossSectionVertexCount(strip), 2);
    }

    // Too few triangles, and a mesh whose only later triangle with vertex 0 is its last.
    InMemoryPolygonMeshSA small;
    ASSERT_TRUE(small.Set(
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(2, 2, 0), Vector3(3, 3, 0)},
        {3, 3, 3}, {0, 4, 5, 1, 2, 3, 0, 5, 1}));
    EXPECT_EQ(GuidesFromGuideMeshGenerator::DetectCrossSectionVertexCount(small), -1);
    EXPECT_EQ(GuidesFromGuideMeshGenerator::DetectCrossSectionVertexCount(InMemoryPolygonMeshSA()), -1);
}

// Without a distribution mesh each guide's frame stands at its first cross section and looks towards its second;
// the guide points are the cross-section centres.
TEST(GuidesFromGuideMesh, TubeMeshWithoutDistributionMesh)
{
    const InMemoryPolygonMeshSA tube = MakeGuideMesh(TwoGuides, 6);
    TestHair guides;
    GuidesFromGuideMeshGenerator generator;
    ASSERT_TRUE(generator.Apply(tube, nullptr, guides));
    EXPECT_EQ(generator.GetCrossSectionVertexCount(), 6);

    ASSERT_EQ(guides.GetStrandCount(), 2);
    EXPECT_EQ(guides.GetVertexCount(), 7);
    StrandTopology topologies[2];
    ASSERT_TRUE(guides.GetStrandTopologies(0, 2, topologies));
    EXPECT_EQ(topologies[0].firstVertexIndex, 0);
    EXPECT_EQ(topologies[0].pointCount, 4);
    EXPECT_EQ(topologies[1].firstVertexIndex, 4);
    EXPECT_EQ(topologies[1].pointCount, 3);
    MeshSurfacePosition positions[2];
    ASSERT_TRUE(guides.GetSurfaceDependencies(0, 2, positions));
    EXPECT_EQ(positions[0].faceIndex, 0);
    ExpectNear(positions[0].barycentricCoordinate, Vector3(0.2f, 0.3f, 0.5f));
    EXPECT_EQ(positions[1].faceIndex, 1);
    ExpectNear(positions[1].barycentricCoordinate, Vector3(0.5f, 0.25f, 0.25f));

    // Guide 0 runs from (0, 0, 0) towards (0, 0, 1): its frame is the identity and its root the strand origin.
    ExpectNear(guides.GetStrandToObjectTransform(0), StrandTransform::Identity());
    const std::vector<Vector3> strand0 = HairTestSupport::ReadStrand(guides, 0, CoordinateSpace_Strand);
    ExpectNear(strand0[0], Vector3(0, 0, 0));
    // Guide 1 looks along +y from (5, 0, 0).
    const StrandTransform frame1 = guides.GetStrandToObjectTransform(1);
    ExpectNear(frame1.column(3), Vector3(5, 0, 0));
    ExpectNear(frame1.column(2), Vector3(0, 1, 0));
    ExpectNear(HairTestSupport::ReadStrand(guides, 1, CoordinateSpace_Strand)[0], Vector3(0, 0, 0));

    for (int g = 0; g < 2; ++g)
    {
        const std::vector<Vector3> object = HairTestSupport::ReadStrand(guides, g, CoordinateSpace_Object);
        ASSERT_EQ(object.size(), TwoGuides[std::size_t(g)].points.size());
        for (std::size_t k = 0; k < object.size(); ++k)
        {
            ExpectNear(object[k], TwoGuides[std::size_t(g)].points[k], 1e-5f);
        }
    }
}

// With a distribution mesh the frames are the mesh frames at the roots, and the points still reproduce the guide
// path in object space.
TEST(GuidesFromGuideMesh, FramesFromTheDistributionMesh)
{
    const InMemoryPolygonMeshSA plane = HairTestSupport::MakePlaneMesh(4.0f, 4.0f, 2, 2);
    const InMemoryPolygonMeshSA tube = MakeGuideMesh(TwoGuides, 5);
    TestHair guides;
    GuidesFromGuideMeshGenerator generator;
    ASSERT_TRUE(generator.Apply(tube, &plane, guides));
    for (int g = 0; g < 2; ++g)
    {
        MeshSurfacePosition position;
        ASSERT_TRUE(guides.GetSurfaceDependencies(g, 1, &position));
        ExpectNear(guides.GetStrandToObjectTransform(g), guides.GetSurfaceTransform(plane, position, 0.0f), 1e-5f);
        const std::vector<Vector3> object = HairTestSupport::ReadStrand(guides, g, CoordinateSpace_Object);
        for (std::size_t k = 0; k < object.size(); ++k)
        {
            ExpectNear(object[k], TwoGuides[std::size_t(g)].points[k], 1e-4f);
        }
    }
}

TEST(GuidesFromGuideMesh, InvalidMeshesLeaveTheGuides)
{
    ReportCapture capture;
    TestHair guides;
    HairTestSupport::FillGridHair(guides, 3, 2);
    const std::vector<Vector3> before = HairTestSupport::ReadStrand(guides, 2, CoordinateSpace_Object);

    const std::wstring notGuideMesh = L"The provided mesh is not a valid guide mesh";
    const std::wstring noCrossSections = L"Invalid guide mesh provided. It does not have valid cross-sections.";
    const std::wstring noGuideData =
        L"Invalid guide mesh provided. Please make sure guide data export is enabled in MeshFromHair operator.";

    // No texture channel.
    InMemoryPolygonMeshSA bare;
    ASSERT_TRUE(bare.Set({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {3}, {0, 1, 2}));
    // A few triangles that are not a strip.
    InMemoryPolygonMeshSA small;
    ASSERT_TRUE(small.Set(
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(2, 2, 0), Vector3(3, 3, 0)},
        {3, 3, 3}, {0, 4, 5, 1, 2, 3, 0, 5, 1}));
    small.AddTextureChannel(std::vector<Vector3>(2, Vector3(0, 0, 0)), std::vector<int>(9, 0));

    struct Case
    {
        const InMemoryPolygonMeshSA mesh;
        std::wstring message;
    };
    const std::vector<Case> cases{
        {bare, notGuideMesh},
        {small, noCrossSections},
        {MakeGuideMesh(TwoGuides, 6, 3), noGuideData}, // counts add up to 6, not 7
        {MakeGuideMesh({TwoGuides[0], {{Vector3(0, 0, 0)}, 0, 0, 0}, TwoGuides[1]}, 6), noGuideData}, // one point
        {MakeGuideMesh(TwoGuides, 6, 1), noGuideData},
        {MakeGuideMesh(TwoGuides, 6, -7), noGuideData},
    };
    for (const Case& c : cases)
    {
        GuidesFromGuideMeshGenerator generator;
        const int before = capture.log.Count(c.message);
        EXPECT_FALSE(generator.Apply(c.mesh, nullptr, guides));
        EXPECT_EQ(capture.log.Count(c.message), before + 1) << std::string(c.message.begin(), c.message.end());
    }
    EXPECT_EQ(guides.GetStrandCount(), 3);
    EXPECT_EQ(guides.GetVertexCount(), 6);
    EXPECT_EQ(HairTestSupport::ReadStrand(guides, 2, CoordinateSpace_Object), before);
}

// A detected count is reused until reset.
TEST(GuidesFromGuideMesh, DetectionIsKeptUntilReset)
{
    ReportCapture capture;
    GuidesFromGuideMeshGenerator generator;
    TestHair guides;
    ASSERT_TRUE(generator.Apply(MakeGuideMesh(TwoGuides, 6), nullptr, guides));
    // A mesh of another layout is read with the kept count of 6 (8 coordinates give one guide of 4 points)...
    ASSERT_TRUE(generator.Apply(MakeGuideMesh(TwoGuides, 4), nullptr, guides));
    EXPECT_EQ(guides.GetStrandCount(), 1);
    // ... and read again after a reset.
    generator.ResetCrossSectionVertexCount();
    ASSERT_TRUE(generator.Apply(MakeGuideMesh(TwoGuides, 4), nullptr, guides));
    EXPECT_EQ(generator.GetCrossSectionVertexCount(), 4);
    EXPECT_EQ(guides.GetVertexCount(), 7);
}

} // namespace

} // namespace GuidesFromGuideMeshTests
