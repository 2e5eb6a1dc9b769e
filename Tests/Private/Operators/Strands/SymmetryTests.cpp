#include "Private/Hair/StrandIdUtilities.h"
#include "Private/Operators/Strands/Symmetry.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace SymmetryTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::HashInt;
using Zantiv::Hirsuvel::Symmetry;
using StrandDataType = IHair::StrandDataType;
namespace Space = Zantiv::Hirsuvel;

// The plane x = 0: a frame whose Z axis is +X.
StrandTransform PlaneFacingX(float offset = 0.0f)
{
    StrandTransform frame;
    frame.setColumn(0, Vector3(0.0f, 0.0f, -1.0f));
    frame.setColumn(1, Vector3(0.0f, 1.0f, 0.0f));
    frame.setColumn(2, Vector3(1.0f, 0.0f, 0.0f));
    frame.setColumn(3, Vector3(offset, 0.0f, 0.0f));
    return frame;
}

// Three strands of 2, 3 and 2 points at x = 1, 2 and 3, with ids, groups 1, 2, 1, widths, a per-strand and a
// per-vertex channel, a per-strand and a per-vertex texture channel and surface positions on faces 10, 11, 12.
void FillSample(TestHair& hair)
{
    FillHair(hair, {Line(Vector3(1, 0, 0), Vector3(0, 1, 0), 2), Line(Vector3(2, 0, 1), Vector3(0.5f, 1, 0), 3),
                    Line(Vector3(3, 0, 2), Vector3(0, 1, 1), 2)});
    SetIds(hair, {100, 200, 300});
    SetGroups(hair, {1, 2, 1});
    SetWidths(hair, {1, 2, 3, 4, 5, 6, 7});
    AddChannel(hair, StrandDataType::PerStrand, u"s", {10, 20, 30});
    AddChannel(hair, StrandDataType::PerVertex, u"v", {1, 2, 3, 4, 5, 6, 7});
    AddTextureChannel(hair, StrandDataType::PerStrand, {Vector3(0.1f, 0, 0), Vector3(0.2f, 0, 0), Vector3(0.3f, 0, 0)});
    AddTextureChannel(hair, StrandDataType::PerVertex,
                      {Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(4, 0, 0), Vector3(5, 0, 0),
                       Vector3(6, 0, 0), Vector3(7, 0, 0)});
    EnableSurfaceDependency(hair);
    const std::vector<MeshSurfacePosition> positions{
        {10, Vector3(0.2f, 0.3f, 0.5f)}, {11, Vector3(0.1f, 0.1f, 0.8f)}, {12, Vector3(1, 0, 0)}};
    hair.SetSurfaceDependencies(0, 3, positions.data());
}

Vector3 MirrorX(const Vector3& p)
{
    return Vector3(-p[0], p[1], p[2]);
}

TEST(Symmetry, DefinitionAndPlaneRotations)
{
    const auto& definition = Symmetry::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Symmetry");
    EXPECT_EQ(definition.type, 18);
    ASSERT_EQ(definition.GetParameterCount(), 3);
    EXPECT_STREQ(definition.parameters[1].name, "ignoreDistance");
    EXPECT_EQ(definition.parameters[1].kind, Zantiv::Core::ParameterKind_Distance);

    EXPECT_EQ(Symmetry::GetSymmetryPlaneRotation(0), Vector3(0.0f, -1.5707964f, 0.0f));
    EXPECT_EQ(Symmetry::GetSymmetryPlaneRotation(1), Vector3(1.5707964f, 3.1415927f, 0.0f));
    EXPECT_EQ(Symmetry::GetSymmetryPlaneRotation(2), Vector3(0.0f, 0.0f, 0.0f));
    ReportCapture capture;
    EXPECT_THROW(Symmetry::GetSymmetryPlaneRotation(3), std::logic_error);
    EXPECT_EQ(capture.Failures(), 1u);
}

TEST(Symmetry, MirrorsEveryStrandByDefault)
{
    TestHair input;
    FillSample(input);
    TestHair output;
    output.CopyFrom(input, true, true, true, true, true);

    Symmetry symmetry;
    symmetry.symmetryDirection = PlaneFacingX();
    symmetry.Apply(input, output, nullptr, true);

    ASSERT_EQ(output.GetStrandCount(), 6);
    ASSERT_EQ(output.GetVertexCount(), 14);
    EXPECT_EQ(ReadPointCounts(output), (std::vector<int>{2, 3, 2, 2, 3, 2}));
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<Vector3> source = ReadStrand(input, i, Space::CoordinateSpace_Object);
        const std::vector<Vector3> kept = ReadStrand(output, i, Space::CoordinateSpace_Object);
        const std::vector<Vector3> copy = ReadStrand(output, 3 + i, Space::CoordinateSpace_Object);
        ASSERT_EQ(copy.size(), source.size());
        for (std::size_t k = 0; k < source.size(); ++k)
        {
            ExpectNear(kept[k], source[k]);
            ExpectNear(copy[k], MirrorX(source[k]));
        }
    }
    const std::vector<unsigned> ids = ReadIds(output);
    EXPECT_EQ(ids[3], unsigned(HashInt(100)));
    EXPECT_EQ(ids[5], unsigned(HashInt(300)));
    EXPECT_EQ(ReadGroups(output), (std::vector<int>{1, 2, 1, 1, 2, 1}));
    EXPECT_EQ(ReadWidths(output), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerStrand, 0), (std::vector<float>{10, 20, 30, 10, 20, 30}));
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerVertex, 0)[9], 3.0f);
    EXPECT_FLOAT_EQ(ReadTexture(output, 0, StrandDataType::PerStrand)[4][0], 0.2f);
    EXPECT_FLOAT_EQ(ReadTexture(output, 1, StrandDataType::PerVertex)[13][0], 7.0f);
    // In the all-strands mode the copies are not on the mesh.
    const std::vector<MeshSurfacePosition> surface = ReadSurface(output);
    EXPECT_EQ(surface[1].faceIndex, 11);
    for (int i = 3; i < 6; ++i)
    {
        EXPECT_EQ(surface[std::size_t(i)].faceIndex, -1);
    }
}

TEST(Symmetry, DistanceTestKeepsStrandsAtTheDistanceOrNearer)
{
    TestHair input;
    FillSample(input);
    TestHair output;
    output.CopyFrom(input, true, true, true, true, true);

    Symmetry symmetry;
    symmetry.symmetryDirection = PlaneFacingX(0.5f);
    symmetry.useIgnoreDistance = true;
    symmetry.ignoreDistance = 1.5f; // roots at 0.5, 1.5 and 2.5 from the plane x = 0.5
    symmetry.Apply(input, output, nullptr, true);

    ASSERT_EQ(output.GetStrandCount(), 4);
    ASSERT_EQ(output.GetVertexCount(), 9);
    // Strand 3 mirrors strand 2 across x = 0.5: x' = 1 - x.
    const std::vector<Vector3> copy = ReadStrand(output, 3, Space::CoordinateSpace_Object);
    ExpectNear(copy[0], Vector3(-2.0f, 0.0f, 2.0f));
    ExpectNear(copy[1], Vector3(-2.0f, 1.0f, 3.0f));
    // Per-strand mode: the copy keeps its source's surface position and per-vertex data.
    EXPECT_EQ(ReadSurface(output)[3].faceIndex, 12);
    EXPECT_EQ(ReadWidths(output)[7], 6.0f);
    EXPECT_EQ(ReadWidths(output)[8], 7.0f);
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerVertex, 0)[8], 7.0f);
    EXPECT_FLOAT_EQ(ReadTexture(output, 1, StrandDataType::PerVertex)[7][0], 6.0f);
    EXPECT_FLOAT_EQ(ReadTexture(output, 0, StrandDataType::PerStrand)[3][0], 0.3f);

    // A distance of 0 turns the test off: every strand is mirrored.
    TestHair again;
    again.CopyFrom(input, true, true, true, true, true);
    symmetry.ignoreDistance = 0.0f;
    symmetry.Apply(input, again, nullptr, true);
    EXPECT_EQ(again.GetStrandCount(), 6);
}

TEST(Symmetry, PatternSelectsGroupsAndNothingSelectedLeavesTheOutput)
{
    TestHair input;
    FillSample(input);
    TestHair output;
    output.CopyFrom(input, true, true, true, true, true);

    Symmetry symmetry;
    symmetry.symmetryDirection = PlaneFacingX();
    symmetry.strandGroupPattern = "2";
    symmetry.Apply(input, output, nullptr, true);
    ASSERT_EQ(output.GetStrandCount(), 4);
    EXPECT_EQ(ReadGroups(output)[3], 2);
    EXPECT_EQ(ReadIds(output)[3], unsigned(HashInt(200)));
    EXPECT_EQ(ReadChannel(output, StrandDataType::PerStrand, 0)[3], 20.0f);
    EXPECT_EQ(ReadSurface(output)[3].faceIndex, 11);

    TestHair untouched;
    untouched.CopyFrom(input, true, true, true, true, true);
    symmetry.strandGroupPattern = "7";
    symmetry.Apply(input, untouched, nullptr, true);
    EXPECT_EQ(untouched.GetStrandCount(), 3);
    EXPECT_EQ(untouched.GetVertexCount(), 7);
}

TEST(Symmetry, StrandTransformsAreMirroredInsteadOfPoints)
{
    TestHair input;
    FillHair(input, {Line(Vector3(0, 0, 0), Vector3(0, 1, 0), 3)});
    EnableStrandTransforms(input);
    StrandTransform placed = StrandTransform::Identity();
    placed.setColumn(3, Vector3(2.0f, 0.0f, 1.0f));
    input.SetStrandToObjectTransforms(0, 1, &placed);
    TestHair output;
    output.CopyFrom(input, true, true, true, true, true);

    Symmetry symmetry;
    symmetry.symmetryDirection = PlaneFacingX();
    symmetry.Apply(input, output, nullptr, true);

    ASSERT_EQ(output.GetStrandCount(), 2);
    const std::vector<Vector3> strandSpace = ReadStrand(output, 1, Space::CoordinateSpace_Strand);
    ExpectNear(strandSpace[2], Vector3(0.0f, 2.0f, 0.0f));
    StrandTransform mirrored;
    ASSERT_TRUE(output.GetStrandToObjectTransforms(1, 1, &mirrored));
    ExpectNear(mirrored.transformPoint(strandSpace[2]), Vector3(-2.0f, 2.0f, 1.0f));
}

} // namespace

namespace
{

TEST(Symmetry, GroundedCopiesFindTheirRootsOnTheMesh)
{
    using namespace HairTestSupport;
    using namespace OperatorHairBuilders;
    const InMemoryPolygonMeshSA plane = MakePlaneMesh(8.0f, 8.0f, 2, 2);
    TestHair input;
    FillHair(input, {Line(Vector3(1.5f, 0, 2.5f), Vector3(0, 1, 0), 3)});
    EnableSurfaceDependency(input);
    const MeshSurfacePosition unknown{-1, Vector3(0, 0, 0)};
    input.SetSurfaceDependencies(0, 1, &unknown);
    TestHair output;
    output.CopyFrom(input, true, true, true, true, true);

    Symmetry symmetry;
    symmetry.symmetryDirection = PlaneFacingX();
    symmetry.groundMirroredStrands = true;
    symmetry.Apply(input, output, &plane, true);
    ASSERT_EQ(output.GetStrandCount(), 2);
    const MeshSurfacePosition copy = ReadSurface(output)[1];
    ASSERT_GE(copy.faceIndex, 0);
    int corners[3];
    plane.GetTriangleVertexIndices(copy.faceIndex, 1, corners);
    Vector3 point(0, 0, 0);
    for (int k = 0; k < 3; ++k)
    {
        Vector3 corner;
        plane.GetVertices(corners[k], 1, &corner);
        point += corner * copy.barycentricCoordinate[k];
    }
    ExpectNear(point, Vector3(-1.5f, 0.0f, 2.5f), 1e-4f);
    // The input strand is not grounded again.
    EXPECT_EQ(ReadSurface(output)[0].faceIndex, -1);
}

} // namespace

} // namespace SymmetryTests
