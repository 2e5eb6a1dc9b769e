#include "PluginHairTestSupport.h"

#include "Plugins/Hirsuvel/Private/HairPolylineExchange.h"

#include <gtest/gtest.h>

#include <cmath>

namespace HairPolylineExchangeTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::TestHair;
using Zantiv::Geometry::PolylineMesh;
using Zantiv::Plugins::Hirsuvel::HairToPolylineMesh;
using Zantiv::Plugins::Hirsuvel::PolylineMeshToHair;

namespace
{
// Strands of the given point counts; strand s point p at (s, p, 0).
void FillStrands(TestHair& hair, const std::vector<int>& pointCounts)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < int(pointCounts.size()); ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < pointCounts[std::size_t(s)]; ++p)
        {
            points.push_back(Vector3(float(s), float(p), 0.0f));
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands);
}

// Every vertex moved by (0, 0, 10).
PolylineMesh Lifted(const PolylineMesh& mesh)
{
    std::vector<Vector3> vertices = mesh.Vertices();
    for (Vector3& vertex : vertices)
    {
        vertex[2] += 10.0f;
    }
    std::vector<int> offsets = mesh.StripOffsets();
    PolylineMesh lifted;
    lifted.Set(vertices, offsets);
    return lifted;
}
} // namespace

TEST(HairPolylineExchange, RoundTrip)
{
    TestHair hair;
    FillStrands(hair, {3, 4});
    PolylineMesh mesh;
    HairToPolylineMesh(hair, mesh, -1, nullptr, nullptr);
    EXPECT_EQ(mesh.GetVertexCount(), 7u);
    EXPECT_EQ(mesh.StripOffsets(), (std::vector<int>{0, 3}));
    EXPECT_FALSE(mesh.HasStripRootOrientations());
    ExpectNear(mesh.Vertices()[6], Vector3(1, 3, 0));

    const std::vector<Vector3> before = hair.Vertices();
    PolylineMeshToHair(mesh, hair, nullptr, 0.0f, nullptr);
    for (std::size_t v = 0; v < before.size(); ++v)
    {
        ExpectNear(hair.Vertices()[v], before[v]);
    }
    PolylineMeshToHair(Lifted(mesh), hair, "", 0.0f, nullptr);
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[3], Vector3(1, 3, 10));
}

TEST(HairPolylineExchange, LastRealPoint)
{
    TestHair hair;
    FillStrands(hair, {5});
    PolylineMesh mesh;
    HairToPolylineMesh(hair, mesh, 1, nullptr, nullptr);
    ASSERT_EQ(mesh.GetStripVertexCount(0), 5);
    ExpectNear(mesh.Vertices()[0], Vector3(0, 0, 0));
    ExpectNear(mesh.Vertices()[1], Vector3(0, 1, 0));
}

TEST(HairPolylineExchange, GroupsChooseTheStrands)
{
    TestHair hair;
    FillStrands(hair, {2, 3, 2, 4});
    hair.SetHasStrandGroups(true);
    const int groups[4] = {1, 2, 1, 2};
    hair.SetStrandGroups(0, 4, groups);
    PolylineMesh mesh;
    Zantiv::Hirsuvel::StrandGroupApplicationTester tester;
    HairToPolylineMesh(hair, mesh, -1, "2", &tester);
    EXPECT_EQ(mesh.StripOffsets(), (std::vector<int>{0, 3}));
    EXPECT_EQ(mesh.GetVertexCount(), 7u);
    EXPECT_TRUE(tester.IsOperatorApplicableToStrand(1));
    EXPECT_FALSE(tester.IsOperatorApplicableToStrand(0));

    PolylineMeshToHair(Lifted(mesh), hair, "2", 0.0f, nullptr);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object)[1][2], 0.0f);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[2][2], 10.0f);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object)[1][2], 0.0f);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 3, CoordinateSpace_Object)[3][2], 10.0f);
}

TEST(HairPolylineExchange, FixedRootFraction)
{
    TestHair hair;
    FillStrands(hair, {11, 1});
    PolylineMesh mesh;
    HairToPolylineMesh(hair, mesh, -1, nullptr, nullptr);
    PolylineMeshToHair(Lifted(mesh), hair, nullptr, 0.5f, nullptr);
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object);
    for (int p = 0; p < 11; ++p)
    {
        EXPECT_EQ(points[std::size_t(p)][2], p >= 5 ? 10.0f : 0.0f) << p;
    }
    // A one-point strand is kept with a fraction above 0 and written with 0.
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[0][2], 0.0f);
    PolylineMeshToHair(Lifted(mesh), hair, nullptr, 0.0f, nullptr);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[0][2], 10.0f);
}

TEST(HairPolylineExchange, MismatchedMeshes)
{
    TestHair hair;
    FillStrands(hair, {3, 2, 3});
    const std::vector<Vector3> before = hair.Vertices();

    // More strips than strands: nothing happens.
    PolylineMesh tooMany;
    std::vector<Vector3> vertices(8, Vector3(9, 9, 9));
    std::vector<int> offsets = {0, 2, 4, 6};
    tooMany.Set(vertices, offsets);
    PolylineMeshToHair(tooMany, hair, nullptr, 0.0f, nullptr);
    for (std::size_t v = 0; v < before.size(); ++v)
    {
        ExpectNear(hair.Vertices()[v], before[v]);
    }

    // A strip of another point count skips its strand; the next strands still read their own strips.
    PolylineMesh mesh;
    std::vector<Vector3> stripVertices = {Vector3(5, 5, 5), Vector3(5, 5, 5), Vector3(5, 5, 5),
                                          Vector3(5, 5, 5), Vector3(6, 6, 6), Vector3(6, 6, 6),
                                          Vector3(7, 7, 7), Vector3(7, 7, 7), Vector3(7, 7, 7)};
    std::vector<int> stripOffsets = {0, 4, 6};
    mesh.Set(stripVertices, stripOffsets);
    PolylineMeshToHair(mesh, hair, nullptr, 0.0f, nullptr);
    ExpectNear(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Object)[0], before[0]);
    ExpectNear(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Object)[1], Vector3(6, 6, 6));
    ExpectNear(HairTestSupport::ReadStrand(hair, 2, CoordinateSpace_Object)[2], Vector3(7, 7, 7));
}

TEST(HairPolylineExchange, StrandTransforms)
{
    TestHair hair;
    hair.SetHasStrandToObjectTransforms(true);
    FillStrands(hair, {3, 4});
    const float angle = 0.7f;
    StrandTransform turned = StrandTransform::Identity();
    turned(0, 0) = std::cos(angle);
    turned(1, 0) = std::sin(angle);
    turned(0, 1) = -std::sin(angle);
    turned(1, 1) = std::cos(angle);
    turned(0, 3) = 3.0f;
    turned(2, 3) = -1.0f;
    hair.SetStrandToObjectTransforms(1, 1, &turned);
    const std::vector<Vector3> before = HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand);

    PolylineMesh mesh;
    HairToPolylineMesh(hair, mesh, -1, nullptr, nullptr);
    ASSERT_TRUE(mesh.HasStripRootOrientations());
    ExpectNear(mesh.GetStripRootOrientation(1), Vector3(-std::sin(angle), std::cos(angle), 0));
    ExpectNear(mesh.GetStripRootOrientation(0), Vector3(0, 1, 0));
    ExpectNear(mesh.Vertices()[3 + 2], turned.transformPoint(before[2]));

    PolylineMeshToHair(mesh, hair, nullptr, 0.0f, nullptr);
    const std::vector<Vector3> after = HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand);
    for (std::size_t p = 0; p < before.size(); ++p)
    {
        ExpectNear(after[p], before[p], 1e-5f);
    }

    // A singular strand transform cannot be inverted: the strand is left as it is.
    ReportCapture capture;
    StrandTransform flat = StrandTransform::Identity();
    flat(2, 2) = 0.0f;
    flat(0, 0) = 2.0f;
    hair.SetStrandToObjectTransforms(0, 1, &flat);
    const std::vector<Vector3> flatBefore = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand);
    PolylineMeshToHair(Lifted(mesh), hair, nullptr, 0.0f, nullptr);
    const std::vector<Vector3> flatAfter = HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand);
    ExpectNear(flatAfter[2], flatBefore[2]);
}

} // namespace HairPolylineExchangeTests
