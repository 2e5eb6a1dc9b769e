#include "Private/Operators/Strands/HairShells.h"

#include "Core/ShellsOperatorDefinition.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Mesh/InMemoryPolygonMeshSA.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <random>

namespace Zantiv::Plugins::Hirsuvel
{
namespace HairShellsTests
{

namespace
{

using Zantiv::Hirsuvel::CommonHairSA;
using Zantiv::Hirsuvel::HairBaseSA;
using Zantiv::Hirsuvel::InMemoryPolygonMeshSA;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::Vector3;
using Transform = HairShells::Transform;

class TestHair : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new TestHair(); }
};

/// The unit square in the plane z = height as two triangles (0 1 2) and (0 2 3), with the given vertex normal.
std::shared_ptr<InMemoryPolygonMeshSA> Square(float height, const Vector3& normal, int triangles = 2)
{
    auto mesh = std::make_shared<InMemoryPolygonMeshSA>();
    const std::vector<Vector3> vertices{Vector3(0.0f, 0.0f, height), Vector3(1.0f, 0.0f, height),
                                        Vector3(1.0f, 1.0f, height), Vector3(0.0f, 1.0f, height)};
    const bool set =
        triangles == 2 ? mesh->Set(vertices, {3, 3}, {0, 1, 2, 0, 2, 3}) : mesh->Set(vertices, {3}, {0, 1, 2});
    EXPECT_TRUE(set);
    EXPECT_TRUE(mesh->SetVertexNormals(std::vector<Vector3>(4, normal)));
    return mesh;
}

const MeshSurfacePosition OnFace0{0, Vector3(0.5f, 0.25f, 0.25f)}; // the point (0.5, 0.25)
const MeshSurfacePosition OnFace1{1, Vector3(0.5f, 0.25f, 0.25f)}; // the point (0.25, 0.5)

/// Hair with one strand per surface position, each of two points: its root on the plane z = 0 and a tip above.
void MakeHair(TestHair& hair, const std::vector<MeshSurfacePosition>& positions, bool topology,
              const std::vector<Vector3>& roots)
{
    const int strandCount = static_cast<int>(positions.size());
    hair.SetHasSurfaceDependency(true);
    hair.SetUsesStrandTopology(topology);
    hair.SetGlobalStrandPointCount(2);
    hair.SetStrandCount(strandCount);
    hair.SetVertexCount(2 * strandCount);
    if (topology)
    {
        std::vector<StrandTopology> topologies;
        for (int i = 0; i < strandCount; ++i)
        {
            topologies.push_back({2 * i, 2});
        }
        ASSERT_TRUE(hair.SetStrandTopologies(0, strandCount, topologies.data()));
    }
    ASSERT_TRUE(hair.SetSurfaceDependencies(0, strandCount, positions.data()));
    std::vector<Vector3> vertices;
    for (const Vector3& root : roots)
    {
        vertices.push_back(root);
        vertices.push_back(root + Vector3(0.0f, 0.0f, 5.0f));
    }
    ASSERT_TRUE(hair.SetVertices(0, 2 * strandCount, vertices.data(), 0));
}

std::vector<Vector3> Points(const TestHair& hair, int strand)
{
    int count = 0;
    hair.GetStrandPointCounts(strand, 1, &count);
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    EXPECT_TRUE(hair.GetStrandPoints(strand, 0, count, points.data(), 0));
    return points;
}

void ExpectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(actual[i][c], expected[i][c], 1e-5f) << "point " << i << " component " << c;
        }
    }
}

const Vector3 Up(0.0f, 0.0f, 1.0f);
const Vector3 Down(0.0f, 0.0f, -1.0f);

TEST(HairShells, DefinitionIsNotAGroomOperator)
{
    const Core::OperatorDefinition& definition = GetShellsOperatorDefinition();
    EXPECT_STREQ(definition.GetName(), "Shells");
    EXPECT_EQ(definition.type, 17);
    ASSERT_EQ(definition.GetParameterDefinitions().size(), 1u);
    EXPECT_STREQ(definition.GetParameterDefinition(0).name, "cutPenetratingStrands");
    EXPECT_EQ(definition.GetParameterDefinition(0).GetType(), Core::ParameterType_Bool);
    EXPECT_FALSE(definition.GetParameterDefinition(0).defaultValue.GetBool());
}

TEST(HairShells, StrandsPassThroughEveryShell)
{
    for (const bool topology : {false, true})
    {
        SCOPED_TRACE(topology);
        TestHair input;
        MakeHair(input, {OnFace0, OnFace1}, topology, {Vector3(0.5f, 0.25f, 0.0f), Vector3(0.5f, 0.75f, 0.0f)});
        TestHair output;
        output.CopyFrom(input, true, true, true, true, true);

        HairShells shells(input, output);
        shells.AddShell(Square(1.0f, Up), Transform::Identity());
        shells.AddShell(Square(2.0f, Up), Transform::Identity());
        ASSERT_TRUE(shells.Apply());
        EXPECT_EQ(output.GetStrandCount(), 2);
        EXPECT_EQ(output.GetVertexCount(), 6);
        ExpectPoints(Points(output, 0),
                     {Vector3(0.5f, 0.25f, 0.0f), Vector3(0.5f, 0.25f, 1.0f), Vector3(0.5f, 0.25f, 2.0f)});
        // Face 1 is (0 2 3): 0.5 (0, 0) + 0.25 (1, 1) + 0.25 (0, 1) = (0.25, 0.5).
        ExpectPoints(Points(output, 1),
                     {Vector3(0.5f, 0.75f, 0.0f), Vector3(0.25f, 0.5f, 1.0f), Vector3(0.25f, 0.5f, 2.0f)});
        // The input keeps its strands.
        EXPECT_EQ(input.GetVertexCount(), 4);
    }
}

TEST(HairShells, OneShellGivesTwoPointsAndTheHairMayBeItsOwnInput)
{
    TestHair hair;
    MakeHair(hair, {OnFace0}, false, {Vector3(0.5f, 0.25f, 0.0f)});
    HairShells shells(hair, hair);
    shells.AddShell(Square(3.0f, Up), Transform::Identity());
    ASSERT_TRUE(shells.Apply());
    ExpectPoints(Points(hair, 0), {Vector3(0.5f, 0.25f, 0.0f), Vector3(0.5f, 0.25f, 3.0f)});
}

TEST(HairShells, CuttingStopsAtAShellThatFacesAway)
{
    for (const bool cut : {false, true})
    {
        TestHair hair;
        MakeHair(hair, {OnFace0}, false, {Vector3(0.5f, 0.25f, 0.0f)});
        HairShells shells(hair, hair);
        shells.SetCutPenetratingStrands(cut);
        shells.AddShell(Square(1.0f, Up), Transform::Identity());
        shells.AddShell(Square(2.0f, Down), Transform::Identity());
        shells.AddShell(Square(3.0f, Up), Transform::Identity());
        ASSERT_TRUE(shells.Apply());
        const Vector3 first(0.5f, 0.25f, 1.0f);
        if (cut)
        {
            ExpectPoints(Points(hair, 0), {Vector3(0.5f, 0.25f, 0.0f), first, first, first});
        }
        else
        {
            ExpectPoints(Points(hair, 0),
                         {Vector3(0.5f, 0.25f, 0.0f), first, Vector3(0.5f, 0.25f, 2.0f), Vector3(0.5f, 0.25f, 3.0f)});
        }
    }
}

TEST(HairShells, PointsAreInStrandSpaceOfTheHairAndTheStrand)
{
    TestHair hair;
    MakeHair(hair, {OnFace0}, false, {Vector3(0.0f, 0.0f, 0.0f)});
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(1);
    Transform strandToObject = Transform::Identity();
    strandToObject.setColumn(3, Vector3(0.5f, 0.25f, 0.0f));
    ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, 1, &strandToObject));

    HairShells shells(hair, hair);
    Transform hairToWorld = Transform::Identity();
    hairToWorld.setColumn(3, Vector3(0.0f, 0.0f, 10.0f));
    shells.SetHairTransform(hairToWorld);
    // The shell's object space is scaled by 2 in z and lifted to 10 in the world.
    Transform shellToWorld = Transform::Identity();
    shellToWorld(2, 2) = 2.0f;
    shellToWorld.setColumn(3, Vector3(0.0f, 0.0f, 10.0f));
    shells.AddShell(Square(1.5f, Up), shellToWorld);
    ASSERT_TRUE(shells.Apply());
    // World (0.5, 0.25, 13) is object (0.5, 0.25, 3) and strand (0, 0, 3).
    ExpectPoints(Points(hair, 0), {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 3.0f)});
}

TEST(HairShells, MissingTrianglesRepeatThePreviousPoint)
{
    TestHair hair;
    const MeshSurfacePosition none{-1, Vector3(0.0f, 0.0f, 0.0f)};
    const MeshSurfacePosition onStrand{0, Vector3(0.5f, 0.0f, -1.0f)}; // hangs on strand 0
    MakeHair(hair, {OnFace1, none, onStrand}, false,
             {Vector3(0.5f, 0.75f, 0.0f), Vector3(2.0f, 2.0f, 0.0f), Vector3(3.0f, 3.0f, 0.0f)});
    HairShells shells(hair, hair);
    shells.AddShell(Square(1.0f, Up, 1), Transform::Identity()); // lacks triangle 1
    shells.AddShell(Square(2.0f, Up), Transform::Identity());
    ASSERT_TRUE(shells.Apply());
    const Vector3 root(0.5f, 0.75f, 0.0f);
    ExpectPoints(Points(hair, 0), {root, root, Vector3(0.25f, 0.5f, 2.0f)});
    ExpectPoints(Points(hair, 1), std::vector<Vector3>(3, Vector3(2.0f, 2.0f, 0.0f)));
    ExpectPoints(Points(hair, 2), std::vector<Vector3>(3, Vector3(3.0f, 3.0f, 0.0f)));
}

TEST(HairShells, NothingToDoOrNothingPossibleLeavesTheHairAlone)
{
    TestHair hair;
    MakeHair(hair, {OnFace0}, false, {Vector3(0.5f, 0.25f, 0.0f)});
    {
        HairShells noShells(hair, hair);
        EXPECT_TRUE(noShells.Apply());
        EXPECT_EQ(hair.GetVertexCount(), 2);
    }
    {
        HairShells singular(hair, hair);
        Transform flat = Transform::Identity();
        flat(2, 2) = 0.0f;
        singular.SetHairTransform(flat);
        singular.AddShell(Square(1.0f, Up), Transform::Identity());
        EXPECT_FALSE(singular.Apply());
        ExpectPoints(Points(hair, 0), {Vector3(0.5f, 0.25f, 0.0f), Vector3(0.5f, 0.25f, 5.0f)});
    }
    {
        TestHair empty;
        HairShells fewerStrands(empty, hair);
        fewerStrands.AddShell(Square(1.0f, Up), Transform::Identity());
        EXPECT_FALSE(fewerStrands.Apply());
        EXPECT_EQ(hair.GetVertexCount(), 2);
    }
    hair.SetHasSurfaceDependency(false);
    HairShells withoutSurface(hair, hair);
    withoutSurface.AddShell(Square(1.0f, Up), Transform::Identity());
    EXPECT_TRUE(withoutSurface.Apply());
    EXPECT_EQ(hair.GetVertexCount(), 2);
}

TEST(HairShells, SerialAndParallelRunsAgree)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<MeshSurfacePosition> positions;
    std::vector<Vector3> roots;
    for (int i = 0; i < 2000; ++i)
    {
        const float a = unit(random), b = unit(random) * (1.0f - a);
        positions.push_back({i % 2, Vector3(a, b, 1.0f - a - b)});
        roots.push_back(Vector3(unit(random), unit(random), 0.0f));
    }
    std::vector<Vector3> results[2];
    for (const bool parallel : {false, true})
    {
        Zantiv::Hirsuvel::ParallelLoopsEnabled = parallel;
        TestHair hair;
        MakeHair(hair, positions, true, roots);
        HairShells shells(hair, hair);
        shells.SetCutPenetratingStrands(true);
        for (int k = 1; k <= 4; ++k)
        {
            shells.AddShell(Square(static_cast<float>(k), k == 3 ? Down : Up), Transform::Identity());
        }
        ASSERT_TRUE(shells.Apply());
        std::vector<Vector3>& vertices = results[parallel ? 1 : 0];
        vertices.resize(static_cast<std::size_t>(hair.GetVertexCount()));
        ASSERT_TRUE(hair.GetVertices(0, hair.GetVertexCount(), vertices.data(), 0));
    }
    Zantiv::Hirsuvel::ParallelLoopsEnabled = true;
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0].size(), 2000u * 5u);
}

} // namespace

} // namespace HairShellsTests
} // namespace Zantiv::Plugins::Hirsuvel
