#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Private/Maps/StrandChannelAccessor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace StrandChannelAccessorTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;

/// Three strands of 2, 3 and 2 points with one per-strand and one per-vertex channel.
void FillChannels(TestHair& hair)
{
    HairTestSupport::FillHair(hair, {std::vector<Vector3>(2), std::vector<Vector3>(3), std::vector<Vector3>(2)});
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const float perStrand[3] = {0.25f, 0.5f, 0.75f};
    const float perVertex[7] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 3, perStrand));
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 7, perVertex));
}

StrandChannelSelector Selector(int type, int index)
{
    StrandChannelSelector selector;
    selector.type = type;
    selector.index = index;
    return selector;
}

TEST(StrandChannelAccessor, UnsetAccessorGivesOne)
{
    TestHair hair;
    FillChannels(hair);
    StrandChannelAccessor accessor;
    EXPECT_EQ(accessor.GetValue(0, 0), 1.0f);
    EXPECT_EQ(accessor.GetValue(99, 5), 1.0f);
    EXPECT_FALSE(accessor.Initialize(hair, nullptr, Selector(-1, 0)));
    EXPECT_EQ(accessor.GetType(), -1);
    EXPECT_EQ(accessor.GetHair(), nullptr);
}

TEST(StrandChannelAccessor, HairChannels)
{
    TestHair hair;
    FillChannels(hair);
    StrandChannelAccessor perStrand;
    ASSERT_TRUE(perStrand.Initialize(hair, nullptr, Selector(0, 0)));
    EXPECT_EQ(perStrand.GetValue(1, 0), 0.5f);
    EXPECT_EQ(perStrand.GetValue(2, 1), 0.75f);

    StrandChannelAccessor perVertex;
    ASSERT_TRUE(perVertex.Initialize(hair, nullptr, Selector(1, 0)));
    EXPECT_EQ(perVertex.GetValue(1, 0), 3.0f);
    EXPECT_EQ(perVertex.GetValue(1, 2), 5.0f);
    EXPECT_EQ(perVertex.GetValue(2, 1), 7.0f);

    // A channel the hair does not have gives 0.
    ReportCapture capture;
    StrandChannelAccessor missing;
    ASSERT_TRUE(missing.Initialize(hair, nullptr, Selector(0, 4)));
    EXPECT_EQ(missing.GetValue(0, 0), 0.0f);
}

TEST(StrandChannelAccessor, FailuresRaiseLogicErrors)
{
    TestHair hair;
    FillChannels(hair);
    ReportCapture capture;
    const auto expectError = [&](const StrandChannelAccessor& accessor, int strand, const std::string& text)
    {
        try
        {
            accessor.GetValue(strand, 0);
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const std::logic_error& error)
        {
            EXPECT_EQ(std::string(error.what()), text);
        }
    };
    StrandChannelAccessor perStrand;
    perStrand.Initialize(hair, nullptr, Selector(0, 0));
    expectError(perStrand, 3, "strandIndex < hair_->GetStrandCount()");

    // A colour set on a hair without surface positions is a channel the user chose that is absent: 0, no error.
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    StrandChannelAccessor colors;
    colors.Initialize(hair, &mesh, Selector(2, 0));
    EXPECT_EQ(colors.GetValue(0, 0), 0.0f);

    StrandChannelAccessor unknown;
    unknown.Initialize(hair, nullptr, Selector(5, 0));
    expectError(unknown, 0, "Assert failed");
    EXPECT_EQ(capture.Failures(), 2u);
}

TEST(StrandChannelAccessor, VertexColorSets)
{
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    TestHair hair;
    hair.SetHasSurfaceDependency(true);
    HairTestSupport::FillHair(hair, std::vector<std::vector<Vector3>>(4, std::vector<Vector3>(2)));
    ReportCapture capture;

    // No colour set yet: a warning and 0.
    StrandChannelAccessor accessor;
    ASSERT_TRUE(accessor.Initialize(hair, &mesh, Selector(2, 0)));
    EXPECT_EQ(accessor.GetValue(0, 0), 0.0f);
    EXPECT_EQ(capture.log.Count(L"Invalid vertex color set index: 0 / 0"), 1);

    std::vector<Vector3> colors(static_cast<std::size_t>(mesh.GetVertexCount()));
    for (std::size_t v = 0; v < colors.size(); ++v)
    {
        colors[v] = Vector3(0.1f * float(v), 0.2f, 0.3f * float(v));
    }
    ASSERT_EQ(mesh.AddVertexColorSet(colors), 0);
    int corners[3] = {0, 0, 0};
    mesh.GetTriangleVertexIndices(1, 1, corners);

    const MeshSurfacePosition positions[4] = {{1, Vector3(1, 0, 0)},            // on the first corner of triangle 1
                                              {1, Vector3(0.2f, 0.3f, 0.5f)},   // inside triangle 1
                                              {-1, Vector3(1, 0, 0)},           // never grounded
                                              {0, Vector3(0.5f, 0.0f, -1.0f)}}; // hangs on strand 0
    ASSERT_TRUE(hair.SetSurfaceDependencies(0, 4, positions));
    ASSERT_TRUE(accessor.Initialize(hair, &mesh, Selector(2, 0)));

    const Vector3& first = colors[static_cast<std::size_t>(corners[0])];
    EXPECT_FLOAT_EQ(accessor.GetValue(0, 0), (first[0] + first[1] + first[2]) / 3.0f);
    Vector3 mixed(0, 0, 0);
    for (int k = 0; k < 3; ++k)
    {
        mixed += colors[static_cast<std::size_t>(corners[k])] * positions[1].barycentricCoordinate[k];
    }
    EXPECT_NEAR(accessor.GetValue(1, 0), (mixed[0] + mixed[1] + mixed[2]) / 3.0f, 1e-6f);
    EXPECT_EQ(accessor.GetValue(2, 0), 0.0f);
    EXPECT_EQ(accessor.GetValue(3, 0), 0.0f);

    // A colour set beyond the mesh's, and no mesh at all.
    StrandChannelAccessor beyond;
    beyond.Initialize(hair, &mesh, Selector(2, 3));
    EXPECT_EQ(beyond.GetValue(0, 0), 0.0f);
    EXPECT_EQ(capture.log.Count(L"Invalid vertex color set index: 3 / 1"), 1);
    StrandChannelAccessor noMesh;
    noMesh.Initialize(hair, nullptr, Selector(2, 0));
    EXPECT_EQ(noMesh.GetValue(0, 0), 0.0f);
}

} // namespace

} // namespace StrandChannelAccessorTests
