#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/SplineMesh.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace PolylineMeshTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;

namespace
{

PolylineMesh ThreeStrips()
{
    std::vector<Vector3> vertices;
    for (int k = 0; k < 10; ++k)
    {
        vertices.emplace_back(static_cast<float>(k), -static_cast<float>(k), 0.5f);
    }
    std::vector<int> offsets = {0, 3, 7};
    PolylineMesh mesh;
    mesh.Set(vertices, offsets);
    return mesh;
}

} // namespace

TEST(PolylineMesh, StripsFromOffsets)
{
    const PolylineMesh mesh = ThreeStrips();
    EXPECT_EQ(mesh.GetType(), GeometryType_PolylineMesh);
    EXPECT_EQ(mesh.GetStripCount(), 3u);
    EXPECT_EQ(mesh.GetVertexCount(), 10u);
    EXPECT_EQ(mesh.GetStripVertexCount(0), 3);
    EXPECT_EQ(mesh.GetStripVertexCount(1), 4);
    EXPECT_EQ(mesh.GetStripVertexCount(2), 3);
    EXPECT_EQ(mesh.GetStripOffset(2), 7);
    EXPECT_EQ(mesh.GetVertices()[9], Vector3(9, -9, 0.5f));
    const Box<3, float> box = mesh.GetBoundingBox();
    EXPECT_EQ(box.min(), Vector3(0, -9, 0.5f));
    EXPECT_EQ(box.max(), Vector3(9, 0, 0.5f));
}

TEST(PolylineMesh, SetTakesOverTheVectors)
{
    std::vector<Vector3> vertices(4, Vector3(1, 2, 3));
    std::vector<int> offsets = {0, 2};
    PolylineMesh mesh;
    mesh.Set(vertices, offsets);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(mesh.GetVertexCount(), 4u);

    const int newOffsets[] = {0, 1, 2};
    mesh.SetStripOffsets(newOffsets, 3);
    EXPECT_EQ(mesh.GetStripCount(), 3u);
    EXPECT_EQ(mesh.GetStripVertexCount(2), 2);
    const Vector3 newVertices[] = {Vector3(0, 0, 0), Vector3(1, 1, 1)};
    mesh.SetVertices(newVertices, 2);
    EXPECT_EQ(mesh.GetVertexCount(), 2u);
    EXPECT_EQ(mesh.GetStripCount(), 3u);
}

TEST(PolylineMesh, RootOrientations)
{
    CheckRecorder checks;
    PolylineMesh mesh = ThreeStrips();
    EXPECT_FALSE(mesh.HasStripRootOrientations());
    EXPECT_EQ(mesh.GetStripRootOrientation(1), Vector3(0, 0, 0));
    mesh.SetStripRootOrientation(1, Vector3(1, 0, 0));
    EXPECT_EQ(checks.LastCondition(), "HasStripRootOrientations()");
    EXPECT_FALSE(mesh.HasStripRootOrientations());

    mesh.SetHasStripRootOrientations(true);
    EXPECT_TRUE(mesh.HasStripRootOrientations());
    EXPECT_EQ(mesh.StripRootOrientations().size(), 3u);
    mesh.SetStripRootOrientation(2, Vector3(0, 1, 0));
    EXPECT_EQ(mesh.GetStripRootOrientation(2), Vector3(0, 1, 0));
    mesh.SetHasStripRootOrientations(false);
    EXPECT_FALSE(mesh.HasStripRootOrientations());
    EXPECT_EQ(checks.Count(), 1u);
}

TEST(PolylineMesh, CloneAndEmpty)
{
    PolylineMesh mesh = ThreeStrips();
    UniqueHandle<IGeometry> copy = mesh.Clone();
    mesh.SetVertex(0, Vector3(5, 5, 5));
    EXPECT_EQ(static_cast<PolylineMesh*>(copy.get())->GetVertex(0), Vector3(0, 0, 0.5f));
    EXPECT_TRUE(PolylineMesh().GetBoundingBox().isEmpty());
    EXPECT_THROW(mesh.GetClosestPoint(Vector3(0, 0, 0)), std::runtime_error);
    EXPECT_THROW(mesh.CreateEvaluationContext(), std::runtime_error);
}

TEST(SplineMesh, KnotsAndBounds)
{
    SplineMesh mesh;
    EXPECT_EQ(mesh.GetType(), GeometryType_SplineMesh);
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
    EXPECT_EQ(mesh.GetVertex(12), Vector3(0, 0, 0));
    EXPECT_TRUE(mesh.GetBoundingBox().isEmpty());

    mesh.SetSplineCount(1);
    mesh.SetKnotCount(0, 4);
    EXPECT_EQ(mesh.GetKnotCount(0), 4u);
    Vector3 in, position, out;
    mesh.GetKnot(0, 3, in, position, out);
    EXPECT_EQ(in, Vector3(0, 0, 0));
    EXPECT_EQ(position, Vector3(0, 0, 0));
    EXPECT_EQ(out, Vector3(0, 0, 0));

    mesh.SetSplineCount(2);
    mesh.SetKnotCount(1, 2);
    mesh.SetKnot(0, 1, Vector3(-100, 0, 0), Vector3(1, 2, 3), Vector3(100, 0, 0));
    mesh.SetKnot(1, 1, Vector3(0, 0, 0), Vector3(-1, 5, 0.5f), Vector3(0, 0, 0));
    const Box<3, float> box = mesh.GetBoundingBox();
    EXPECT_EQ(box.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(box.max(), Vector3(1, 5, 3));

    UniqueHandle<IGeometry> copy = mesh.Clone();
    mesh.SetSplineCount(0);
    EXPECT_EQ(static_cast<SplineMesh*>(copy.get())->GetSplineCount(), 2u);
    EXPECT_THROW(mesh.GetTextureCoordinate(Vector3(0, 0, 0), nullptr), std::runtime_error);
}

} // namespace PolylineMeshTests
