#include "Tests/Private/GeneratorTestSupport.h"

#include "Private/Operators/Generators/GuidesFromHairGenerator.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace GuidesGeneratorTests
{

namespace
{

using namespace HairTestSupport;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::GuideDependency;
using Zantiv::Hirsuvel::GuidesFromMeshGenerator;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::RootGenerator;
using Zantiv::Plugins::Hirsuvel::GuidesFromHairGenerator;

float StrandLength(const std::vector<Vector3>& points)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        length += (points[i] - points[i - 1]).length();
    }
    return length;
}

// Guides from a sphere and a plane with every distribution method: straight guides standing on their roots along
// the surface normal, between 80 % and 100 % of the length, the same on any number of threads.
TEST(GuidesFromMesh, EveryMethodOnASphereAndAPlane)
{
    InMemoryPolygonMeshSA sphere = MakeSphereMesh(10.0f, 10, 14);
    InMemoryPolygonMeshSA plane = MakePlaneMesh(20.0f, 20.0f, 5, 5);
    for (InMemoryPolygonMeshSA* mesh : {&sphere, &plane})
    {
        for (auto method :
             {RootGenerator::Uniform, RootGenerator::RandomUV, RootGenerator::RandomArea, RootGenerator::RandomFace,
              RootGenerator::Vertex, RootGenerator::FaceCenter, RootGenerator::Even})
        {
            SCOPED_TRACE(testing::Message() << "method " << int(method) << (mesh == &sphere ? " sphere" : " plane"));
            TestHair parallel;
            TestHair serial;
            {
                ParallelSwitch on(true);
                GrowGuides(parallel, *mesh, method, 150, 10, 5.0f, 0.2f);
            }
            {
                ParallelSwitch off(false);
                GrowGuides(serial, *mesh, method, 150, 10, 5.0f, 0.2f);
            }
            ASSERT_GT(parallel.GetStrandCount(), 0);
            EXPECT_EQ(AllIds(parallel), AllIds(serial));
            EXPECT_EQ(AllPoints(parallel, CoordinateSpace_Object), AllPoints(serial, CoordinateSpace_Object));
            EXPECT_EQ(parallel.GetVertexCount(), parallel.GetStrandCount() * 10);
            EXPECT_EQ(parallel.GetTextureCoordinateChannelCount(), 1);

            std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(parallel.GetStrandCount()));
            ASSERT_TRUE(parallel.GetSurfaceDependencies(0, parallel.GetStrandCount(), positions.data()));
            for (int s = 0; s < parallel.GetStrandCount(); ++s)
            {
                const std::vector<Vector3> points = ReadStrand(parallel, s, CoordinateSpace_Object);
                ASSERT_EQ(points.size(), 10u);
                const MeshSurfacePosition& position = positions[std::size_t(s)];
                ExpectNear(points[0],
                           Zantiv::Hirsuvel::GetSurfacePoint(*mesh, position.faceIndex, position.barycentricCoordinate),
                           1e-4f);
                const float length = StrandLength(points);
                EXPECT_GE(length, 4.0f - 1e-4f);
                EXPECT_LE(length, 5.0f + 1e-4f);
                // Straight, standing away from the surface.
                const Vector3 direction = (points[9] - points[0]).Normalized();
                EXPECT_NEAR((points[5] - points[0]).Normalized().dot(direction), 1.0f, 1e-4f);
                if (mesh == &sphere)
                {
                    EXPECT_GT(direction.dot(points[0].Normalized()), 0.9f);
                }
                else
                {
                    EXPECT_NEAR(direction[1], 1.0f, 1e-4f);
                }
            }
        }
    }
}

TEST(GuidesFromMesh, TemplateAndLengthPerId)
{
    InMemoryPolygonMeshSA plane = MakePlaneMesh(20.0f, 20.0f, 4, 4);
    TestHair guides;
    GrowGuides(guides, plane, RootGenerator::Vertex, 0, 10, 50.0f, 0.0f);
    ASSERT_EQ(guides.GetStrandCount(), plane.GetVertexCount());
    const std::vector<Vector3> strand = ReadStrand(guides, 3, CoordinateSpace_Strand);
    for (int i = 0; i < 10; ++i)
    {
        ExpectNear(strand[std::size_t(i)], Vector3(0.0f, 0.0f, float(i) * (1.0f / 9.0f) * 50.0f), 0.0f);
    }

    // With randomness each id keeps its length when other guides are deleted.
    GuidesFromMeshGenerator generator(&guides);
    generator.SetDistributionMesh(&plane);
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    generator.SetRootCount(100);
    generator.SetFloat(GuidesFromMeshGenerator::Parameter_LengthRandomness, 0.2f);
    ASSERT_TRUE(generator.GenRoots());
    ASSERT_TRUE(generator.UpdateState());
    std::map<unsigned, float> lengths;
    const std::vector<unsigned> ids = AllIds(guides);
    for (int s = 0; s < guides.GetStrandCount(); ++s)
    {
        lengths[ids[std::size_t(s)]] = StrandLength(ReadStrand(guides, s, CoordinateSpace_Strand));
        EXPECT_GE(lengths[ids[std::size_t(s)]], 40.0f - 1e-3f);
        EXPECT_LE(lengths[ids[std::size_t(s)]], 50.0f + 1e-3f);
    }
    const unsigned removed[2] = {ids[0], ids[5]};
    ASSERT_TRUE(guides.DeleteStrands(removed, 2));
    ASSERT_TRUE(generator.UpdateState());
    const std::vector<unsigned> remaining = AllIds(guides);
    ASSERT_EQ(remaining.size(), ids.size() - 2);
    for (int s = 0; s < guides.GetStrandCount(); ++s)
    {
        EXPECT_FLOAT_EQ(StrandLength(ReadStrand(guides, s, CoordinateSpace_Strand)),
                        lengths[remaining[std::size_t(s)]]);
    }
}

TEST(GuidesFromMesh, MeshesWithoutWhatTheMethodNeeds)
{
    ReportCapture capture;
    InMemoryPolygonMeshSA cube = MakeCubeMesh(4.0f); // no texture coordinates
    TestHair guides;
    GrowGuides(guides, cube, RootGenerator::RandomArea, 50, 5, 1.0f);
    const int made = guides.GetStrandCount();
    EXPECT_GT(made, 0);
    EXPECT_EQ(guides.GetTextureCoordinateChannelCount(), 0);
    EXPECT_TRUE(capture.log.messages.empty());

    GuidesFromMeshGenerator generator(&guides);
    generator.SetDistributionMesh(&cube);
    generator.SetGenerationMethod(RootGenerator::RandomUV);
    EXPECT_TRUE(generator.GenRoots());
    EXPECT_EQ(capture.log.Count(L"Mesh doesn't have UV coordinates.\n Please switch to a non-UV dependent method and "
                                L"try again"),
              1);
    EXPECT_EQ(guides.GetStrandCount(), made);

    generator.SetGenerationMethod(RootGenerator::GuidesAsHair);
    EXPECT_TRUE(generator.GenRoots());
    EXPECT_EQ(guides.GetStrandCount(), 0);

    InMemoryPolygonMeshSA tiny = MakePlaneMesh(0.001f, 0.001f, 1, 1);
    generator.SetDistributionMesh(&tiny);
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    EXPECT_FALSE(generator.GenRoots());
    EXPECT_EQ(guides.GetStrandCount(), 0);

    EXPECT_THROW(GuidesFromMeshGenerator(nullptr), std::invalid_argument);
    EXPECT_EQ(capture.LastCondition(), "guides_ != nullptr");
}

TEST(GuidesFromMesh, VertexColoursAndMapsThinTheRoots)
{
    InMemoryPolygonMeshSA plane = MakePlaneMesh(10.0f, 10.0f, 10, 10);
    std::vector<Vector3> colours;
    for (const Vector3& vertex : plane.GetVertexArray())
    {
        colours.push_back(vertex[0] < 0.0f ? Vector3(0.0f, 0.0f, 0.0f) : Vector3(1.0f, 1.0f, 1.0f));
    }
    plane.AddVertexColorSet(colours);
    TestHair guides;
    GuidesFromMeshGenerator generator(&guides);
    generator.SetDistributionMesh(&plane);
    generator.SetGenerationMethod(RootGenerator::RandomArea);
    generator.SetRootCount(400);
    generator.SetDistributionChannel(Zantiv::Plugins::MeshValueSource(2, 0));
    ASSERT_TRUE(generator.GenRoots());
    ASSERT_TRUE(generator.UpdateState());
    ASSERT_GT(guides.GetStrandCount(), 100);
    for (int s = 0; s < guides.GetStrandCount(); ++s)
    {
        // Roots on the black half are never accepted (a threshold of exactly 0 aside); the border column of
        // triangles mixes both colours.
        EXPECT_GT(ReadStrand(guides, s, CoordinateSpace_Object)[0][0], -1.0f - 1e-4f);
    }

    // A map whose grey value is u: the left part of the plane gets fewer roots.
    RampMap map(1.0f, 0.0f);
    generator.SetDistributionChannel(Zantiv::Plugins::MeshValueSource());
    generator.SetDistributionMap(Zantiv::Hirsuvel::StrandMapSampler(&map, false));
    ASSERT_TRUE(generator.GenRoots());
    ASSERT_TRUE(generator.UpdateState());
    int left = 0;
    for (int s = 0; s < guides.GetStrandCount(); ++s)
    {
        left += ReadStrand(guides, s, CoordinateSpace_Object)[0][0] < 0.0f ? 1 : 0;
    }
    EXPECT_LT(2 * left, guides.GetStrandCount() - left); // mean values 0.25 against 0.75
}

// A dense hair on a plane, bound to guides half as many.
TEST(GuidesFromHair, PlacesHalfAsManyGuidesAndBindsTheHair)
{
    InMemoryPolygonMeshSA plane = MakePlaneMesh(10.0f, 10.0f, 4, 4);
    TestHair hair;
    GrowGuides(hair, plane, RootGenerator::RandomArea, 1000, 3, 1.0f);
    ASSERT_GE(hair.GetStrandCount(), 999);
    TestHair guides;
    GuidesFromHairGenerator generator;
    generator.SetDistributionMesh(&plane);
    generator.SetInput(&guides, &hair);
    guides.SetUsesStrandIds(true);
    ASSERT_TRUE(generator.GenRoots());
    EXPECT_EQ(int(generator.GetRootCount()), hair.GetStrandCount() / 2);
    EXPECT_NEAR(guides.GetStrandCount(), int(generator.GetRootCount()), 1);

    // Every strand depends on the guides nearest its triangle's corners, by guide id, with its own weights.
    std::vector<GuideDependency> dependencies(static_cast<std::size_t>(hair.GetStrandCount()));
    ASSERT_TRUE(hair.GetGuideDependencies(0, hair.GetStrandCount(), dependencies.data()));
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(hair.GetStrandCount()));
    ASSERT_TRUE(hair.GetSurfaceDependencies(0, hair.GetStrandCount(), positions.data()));
    const std::vector<unsigned> guideIds = AllIds(guides);
    const std::set<unsigned> idSet(guideIds.begin(), guideIds.end());
    for (std::size_t s = 0; s < dependencies.size(); ++s)
    {
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(idSet.count(unsigned(dependencies[s].guideIndices[k])), 1u);
            EXPECT_EQ(dependencies[s].weights[k], positions[s].barycentricCoordinate[k]);
        }
    }

    // Seven strands give three guides.
    TestHair few;
    GrowGuides(few, plane, RootGenerator::RandomFace, 7, 2, 1.0f);
    GuidesFromHairGenerator small;
    small.SetDistributionMesh(&plane);
    TestHair smallGuides;
    small.SetInput(&smallGuides, &few);
    ASSERT_TRUE(small.GenRoots());
    EXPECT_EQ(small.GetRootCount(), 3u);

    // No mesh: nothing changes.
    GuidesFromHairGenerator none;
    none.SetInput(&smallGuides, &few);
    EXPECT_TRUE(none.GenRoots());
}

TEST(GuidesFromHair, CornersOnOneGuideAndGuidesOffTheMesh)
{
    ReportCapture capture;
    InMemoryPolygonMeshSA plane = MakePlaneMesh(2.0f, 2.0f, 1, 1);
    // One guide at the centre and one hanging on another strand (negative third weight): every corner finds the
    // first.
    TestHair guides;
    guides.SetHasSurfaceDependency(true);
    guides.SetStrandCount(2);
    const MeshSurfacePosition guidePositions[2] = {{0, Vector3(0.5f, 0.25f, 0.25f)}, {0, Vector3(0.0f, 0.0f, -1.0f)}};
    guides.SetSurfaceDependencies(0, 2, guidePositions);
    TestHair hair;
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(1);
    const MeshSurfacePosition strand{1, Vector3(0.2f, 0.3f, 0.5f)};
    hair.SetSurfaceDependencies(0, 1, &strand);
    GuidesFromHairGenerator generator;
    generator.SetInput(&guides, &hair);
    ASSERT_TRUE(generator.GenerateHairGuideDependencies(&plane));
    GuideDependency dependency;
    ASSERT_TRUE(hair.GetGuideDependencies(0, 1, &dependency));
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(dependency.guideIndices[k], 0);
        EXPECT_EQ(dependency.weights[k], strand.barycentricCoordinate[k]);
    }

    // A mesh without texture coordinates writes nothing.
    InMemoryPolygonMeshSA cube = MakeCubeMesh(1.0f);
    EXPECT_FALSE(generator.GenerateHairGuideDependencies(&cube));
    EXPECT_EQ(capture.log.Count(L"Cannot interpolate in UV space because mesh does not contain texture coordinates. "
                                L"Turn \"Use UV Coords\" option off to fix."),
              1);
}

TEST(GuidesFromHair, CopyHairToGuides)
{
    TestHair hair;
    FillGridHair(hair, 3, 4);
    TestHair guides;
    ASSERT_TRUE(Zantiv::Plugins::Hirsuvel::CopyHairToGuides(hair, guides));
    EXPECT_TRUE(guides.UsesStrandTopology());
    EXPECT_FALSE(guides.UsesGlobalStrandPointCount());
    EXPECT_EQ(guides.GetStrandCount(), 3);
    EXPECT_EQ(guides.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 1);
    EXPECT_EQ(guides.GetStrandChannelCount(IHair::StrandDataType::PerVertex), 1);
    EXPECT_EQ(AllPoints(guides, CoordinateSpace_Object), AllPoints(hair, CoordinateSpace_Object));
    int counts[3];
    ASSERT_TRUE(guides.GetStrandPointCounts(0, 3, counts));
    EXPECT_EQ(counts[2], 4);
}

} // namespace

} // namespace GuidesGeneratorTests
