#include "Private/PolygonMeshWrapper.h"

#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"
#include "Tests/Support/BuiltSolverLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace PolygonMeshWrapperTests
{

using namespace Zantiv::Hirsuvel;
namespace Geometry = Zantiv::Geometry;
using HairTestSupport::ExpectNear;
using HairTestSupport::MakeBoxGeometry;

namespace
{
StrandTransform Moved(float x, float y, float z)
{
    StrandTransform transform = StrandTransform::Identity();
    transform.setColumn(3, Vector3(x, y, z));
    return transform;
}

StrandTransform Scaled(float x, float y, float z)
{
    StrandTransform transform = StrandTransform::Identity();
    transform(0, 0) = x;
    transform(1, 1) = y;
    transform(2, 2) = z;
    return transform;
}

AnimatedPolygonMesh MakeMesh(const Geometry::PolygonMesh& geometry, const StrandTransform& transform,
                             MeshAnimationType type)
{
    AnimatedPolygonMesh mesh;
    mesh.mesh = geometry;
    mesh.transform = transform;
    mesh.animationType = type;
    return mesh;
}

/// The vertices the solver mesh holds.
std::vector<Vector3> SolverVertices(const PolygonMeshWrapper& wrapper)
{
    std::vector<Vector3> vertices;
    for (const auto& v : wrapper.handle.GetVertices())
    {
        vertices.emplace_back(v[0], v[1], v[2]);
    }
    return vertices;
}

Vector3 Position(const PolygonMeshWrapper& wrapper)
{
    return Vector3(wrapper.position[0], wrapper.position[1], wrapper.position[2]);
}

class PolygonMeshWrapperTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Zantiv::Testing::BindBuiltSolverLibrary()); }

    const Geometry::PolygonMesh unitBox = MakeBoxGeometry(Vector3(0, 0, 0), Vector3(1, 1, 1));
};
} // namespace

TEST_F(PolygonMeshWrapperTest, SubstepsRunFromThePreviousToTheCurrentState)
{
    PolygonMeshWrapper wrapper;
    wrapper.Reset(MakeMesh(unitBox, Moved(0, 0, 0), MeshAnimationType::Deformed));
    // The box moves by 4 along x and its vertices are pushed 4 along y.
    Geometry::PolygonMesh pushed = unitBox;
    for (unsigned i = 0; i < pushed.GetVertexCount(); ++i)
    {
        pushed.GetVertex(i) += Vector3(0, 4, 0);
    }
    wrapper.Update(MakeMesh(pushed, Moved(4, 0, 0.3f), MeshAnimationType::Deformed));
    wrapper.SetSubstepCount(4);
    ASSERT_EQ(wrapper.GetSubstepCount(), 4);
    for (int j = 0; j < 4; ++j)
    {
        const float fraction = float(j + 1) / 4.0f;
        ExpectNear(wrapper.GetSubstepTransforms()[std::size_t(j)].column(3), Vector3(4 * fraction, 0, 0.3f * fraction));
        ExpectNear(wrapper.GetSubstepVertices()[std::size_t(j)][6], Vector3(1, 1 + 4 * fraction, 1));
    }
    // The last substep is the current state exactly.
    EXPECT_EQ(wrapper.GetSubstepTransforms()[3], wrapper.GetTransform());
    EXPECT_EQ(wrapper.GetSubstepVertices()[3], wrapper.GetVertices());

    wrapper.SelectSubstep(1);
    ExpectNear(Position(wrapper), Vector3(2, 0, 0.15f));
    EXPECT_EQ(SolverVertices(wrapper), wrapper.GetSubstepVertices()[1]);
    for (const int index : {4, -1})
    {
        try
        {
            wrapper.SelectSubstep(index);
            FAIL() << index;
        }
        catch (const std::out_of_range& error)
        {
            EXPECT_EQ(std::string(error.what()), "index out of range: " + std::to_string(index));
        }
    }

    for (const int count : {0, -3})
    {
        wrapper.SetSubstepCount(count);
        EXPECT_EQ(wrapper.GetSubstepCount(), 0);
        EXPECT_TRUE(wrapper.GetSubstepTransforms().empty() && wrapper.GetSubstepVertices().empty());
        EXPECT_THROW(wrapper.SelectSubstep(0), std::out_of_range);
    }
}

TEST_F(PolygonMeshWrapperTest, MeshesFollowTheirAnimationType)
{
    Geometry::PolygonMesh flattened = unitBox;
    flattened.GetVertex(6) = Vector3(1, 0.5f, 1);
    const struct
    {
        MeshAnimationType type;
        bool moves;
        bool reshapes;
    } cases[] = {{MeshAnimationType::Static, false, false},
                 {MeshAnimationType::Animated, true, false},
                 {MeshAnimationType::Deformed, true, true}};
    for (const auto& c : cases)
    {
        PolygonMeshWrapper wrapper;
        wrapper.Reset(MakeMesh(unitBox, Moved(1, 2, 3), c.type));
        wrapper.Update(MakeMesh(flattened, Moved(5, 0, 0), c.type));
        ExpectNear(Position(wrapper), c.moves ? Vector3(5, 0, 0) : Vector3(1, 2, 3));
        EXPECT_EQ(SolverVertices(wrapper)[6], c.reshapes ? Vector3(1, 0.5f, 1) : Vector3(1, 1, 1)) << int(c.type);
    }
}

TEST_F(PolygonMeshWrapperTest, TrianglesGoUpOnlyWhenTheVertexCountChanges)
{
    PolygonMeshWrapper wrapper;
    wrapper.Reset(MakeMesh(unitBox, Moved(0, 0, 0), MeshAnimationType::Deformed));
    EXPECT_EQ(wrapper.handle.GetFaceCount(), 12);

    // The same vertex count with other faces: the solver keeps the triangles it has.
    Geometry::PolygonMesh halfBox;
    const std::vector<int> counts(3, 4);
    const std::vector<int> corners{0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4};
    ASSERT_TRUE(halfBox.Set(&unitBox.GetVertex(0), 8, counts.data(), 3, corners.data(), nullptr, 0, nullptr));
    wrapper.Update(MakeMesh(halfBox, Moved(0, 0, 0), MeshAnimationType::Deformed));
    EXPECT_EQ(wrapper.handle.GetFaceCount(), 12);

    // A new vertex count brings new triangles, and the new shape starts without motion.
    Geometry::PolygonMesh triangle;
    const Vector3 corners3[] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const int one[] = {3};
    const int fan[] = {0, 1, 2};
    ASSERT_TRUE(triangle.Set(corners3, 3, one, 1, fan, nullptr, 0, nullptr));
    wrapper.Update(MakeMesh(triangle, Moved(0, 0, 0), MeshAnimationType::Deformed));
    EXPECT_EQ(wrapper.handle.GetFaceCount(), 1);
    EXPECT_EQ(wrapper.GetPreviousVertices(), wrapper.GetVertices());
    wrapper.SetSubstepCount(2);
    EXPECT_EQ(wrapper.GetSubstepVertices()[0], wrapper.GetVertices());
}

TEST_F(PolygonMeshWrapperTest, ScaleLivesInTheVertices)
{
    PolygonMeshWrapper wrapper;
    wrapper.Reset(MakeMesh(unitBox, Scaled(2, 1, 1), MeshAnimationType::Animated));
    EXPECT_EQ(SolverVertices(wrapper)[6], Vector3(2, 1, 1));
    EXPECT_EQ(wrapper.scale, Vector3(2, 1, 1));
    EXPECT_EQ(wrapper.rotationQReal, 1.0f);

    // The scale grows from 2 to 4 over two substeps; selecting a substep again gives the same mesh.
    wrapper.Update(MakeMesh(unitBox, Scaled(4, 1, 1), MeshAnimationType::Animated));
    wrapper.SetSubstepCount(2);
    wrapper.SelectSubstep(0);
    const std::vector<Vector3> first = SolverVertices(wrapper);
    EXPECT_EQ(first[6], Vector3(3, 1, 1));
    wrapper.SelectSubstep(1);
    EXPECT_EQ(SolverVertices(wrapper)[6], Vector3(4, 1, 1));
    wrapper.SelectSubstep(0);
    EXPECT_EQ(SolverVertices(wrapper), first);
    wrapper.SelectSubstep(0);
    EXPECT_EQ(SolverVertices(wrapper), first);

    // A flattened axis gives no NaN anywhere.
    wrapper.Update(MakeMesh(unitBox, Scaled(0, 1, 1), MeshAnimationType::Animated));
    wrapper.SetSubstepCount(1);
    wrapper.SelectSubstep(0);
    wrapper.Update(MakeMesh(unitBox, Scaled(3, 1, 1), MeshAnimationType::Deformed));
    wrapper.SetSubstepCount(2);
    for (int j = 0; j < 2; ++j)
    {
        wrapper.SelectSubstep(j);
        for (const Vector3& v : SolverVertices(wrapper))
        {
            EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]));
        }
        EXPECT_TRUE(std::isfinite(wrapper.rotationQReal) && std::isfinite(wrapper.rotationQImag[0]));
    }
}

TEST_F(PolygonMeshWrapperTest, CopiesShareTheSolverMesh)
{
    PolygonMeshWrapper wrapper;
    const PolygonMeshWrapper copy = wrapper;
    EXPECT_EQ(copy.handle.Get(), wrapper.handle.Get());
    EXPECT_NE(PolygonMeshWrapper().handle.Get(), wrapper.handle.Get());
}

} // namespace PolygonMeshWrapperTests
