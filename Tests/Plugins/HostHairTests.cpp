#include "PluginHairTestSupport.h"

#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace HostHairTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::DistributionMeshSlot;
using Zantiv::Plugins::Hirsuvel::HairBase;
using Zantiv::Plugins::Hirsuvel::IHair2__deprecated;
using Zantiv::Plugins::Hirsuvel::IHair__deprecated;
using Zantiv::Plugins::Hirsuvel::SurfaceDependency;
using StrandDataType = IHair::StrandDataType;

namespace
{
// count straight strands of pointCount points, strand i at x = i, with topology.
void FillStrands(TestHair& hair, int count, int pointCount)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < count; ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < pointCount; ++p)
        {
            points.push_back(Vector3(float(s), float(p), 0.0f));
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands);
}
} // namespace

TEST(HostHair, EveryHairOffersAllThreeInterfaces)
{
    TestHair hair;
    IHair& modern = hair;
    IHair__deprecated& older = hair;
    EXPECT_EQ(dynamic_cast<IHair2__deprecated*>(&older), static_cast<IHair2__deprecated*>(&hair));
    EXPECT_EQ(dynamic_cast<IHair*>(&older), &modern);
    EXPECT_EQ(dynamic_cast<IHair__deprecated*>(&modern), &older);
    // Operations that both interfaces have give the same answers.
    FillStrands(hair, 3, 4);
    EXPECT_EQ(older.GetStrandCount(), modern.GetStrandCount());
    EXPECT_EQ(older.GetVertexCount(), 12);
    older.SetUsesStrandTopology(false);
    EXPECT_FALSE(modern.UsesStrandTopology());
    EXPECT_TRUE(older.UsesGlobalPerStrandPointCount());
}

TEST(HostHair, CopyFromSharesTheChosenGroups)
{
    TestHair source;
    PluginHairTestSupport::FillRichHair(source);
    auto mesh = HairTestSupport::MakePlaneMesh(1, 1, 1, 1);
    DistributionMeshSlot slot = &mesh;
    source.SetDistributionMesh(slot);
    auto guides = std::make_shared<TestHair>();
    source.SetGuides(guides);

    TestHair target;
    FillStrands(target, 2, 5);
    const std::vector<Vector3> ownVertices = target.Vertices();
    target.CopyFrom(static_cast<const IHair&>(source), false, false, true, false, false);
    EXPECT_TRUE(target.SelectedHolder().SharesWith(source.SelectedHolder()));
    EXPECT_TRUE(target.HiddenHolder().SharesWith(source.HiddenHolder()));
    EXPECT_TRUE(target.FrozenHolder().SharesWith(source.FrozenHolder()));
    EXPECT_FALSE(target.VertexHolder().SharesWith(source.VertexHolder()));
    EXPECT_FALSE(target.TopologyHolder().SharesWith(source.TopologyHolder()));
    EXPECT_EQ(target.Vertices().size(), ownVertices.size());
    // Mesh and guides travel whatever the flags.
    EXPECT_EQ(target.GetDistributionMesh(), slot);
    EXPECT_EQ(target.GetGuides(), guides);

    TestHair full;
    full.CopyFrom(static_cast<const IHair&>(source), true, true, true, true, true);
    EXPECT_TRUE(full.VertexHolder().SharesWith(source.VertexHolder()));
    EXPECT_TRUE(full.SurfaceHolder().SharesWith(source.SurfaceHolder()));
    EXPECT_EQ(full.TextureChannels().size(), 2u);
    EXPECT_EQ(full.StrandChannels().size(), 2u);

    // The older copy leaves texture coordinates out.
    TestHair older;
    static_cast<IHair__deprecated&>(older).CopyFrom(static_cast<const IHair__deprecated&>(source), true, true, true,
                                                    true);
    EXPECT_TRUE(older.VertexHolder().SharesWith(source.VertexHolder()));
    EXPECT_TRUE(older.TextureChannels().empty());

    // A hair of another class is refused before anything changes.
    HairTestSupport::TestHair foreign;
    EXPECT_THROW(full.CopyFrom(static_cast<const IHair&>(foreign), true, true, true, true, true), std::bad_cast);
    EXPECT_TRUE(full.VertexHolder().SharesWith(source.VertexHolder()));
    EXPECT_EQ(full.GetGuides(), guides);
}

TEST(HostHair, CloneMakesTheSameClassWithTheChosenGroups)
{
    TestHair source;
    PluginHairTestSupport::FillRichHair(source);
    IHair__deprecated* clone = source.Clone(true, true, false, false);
    ASSERT_NE(clone, nullptr);
    std::unique_ptr<HairBaseSA> owner(dynamic_cast<HairBaseSA*>(clone));
    TestHair* copy = dynamic_cast<TestHair*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStrandCount(), 3);
    EXPECT_EQ(copy->GetVertexCount(), 9);
    EXPECT_TRUE(copy->Selected().empty());
    EXPECT_TRUE(copy->StrandData().empty());
    EXPECT_TRUE(copy->TextureChannels().empty());
}

TEST(HostHair, ClearEmptiesTheArraysAndKeepsDescriptions)
{
    TestHair hair;
    PluginHairTestSupport::FillRichHair(hair);
    hair.Clear();
    EXPECT_EQ(hair.GetStrandCount(), 0);
    EXPECT_EQ(hair.GetVertexCount(), 0);
    EXPECT_TRUE(hair.StrandData().empty() && hair.VertexData().empty() && hair.Ids().empty() && hair.Groups().empty() &&
                hair.Widths().empty() && hair.TextureChannels().empty() && hair.Selected().empty() &&
                hair.GuideEntries().empty() && hair.SurfacePositions().empty());
    ASSERT_EQ(hair.StrandChannels().size(), 2u);
    EXPECT_TRUE(hair.StrandChannels()[1].name.Equals(u"Curl"));
    EXPECT_TRUE(hair.HasStrandIds() && hair.UsesStrandTopology());
}

TEST(HostHair, StrandTopologyAccess)
{
    ReportCapture capture;
    TestHair hair;
    FillStrands(hair, 3, 4);
    EXPECT_EQ(hair.GetStrandTopology(2).firstVertexIndex, 8);
    try
    {
        hair.GetStrandTopology(3);
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "strandIndex < strandTopologies_.Read().size()");
    }
    hair.SetStrandTopology(5, StrandTopology{0, 1});
    EXPECT_EQ(capture.LastCondition(), "strandIndex < strandTopologies_.Read().size()");

    // A new topology moves the vertex-to-strand answers with it.
    hair.BuildVertexLookupTable();
    EXPECT_EQ(hair.GetVertexStrandIndex(7), 1u);
    hair.SetStrandTopology(1, StrandTopology{4, 2});
    EXPECT_EQ(hair.GetVertexStrandIndex(7), 0xFFFFFFFFu);
    int strand = 0;
    ASSERT_TRUE(hair.TryGetVertexStrandIndex(5, strand));
    EXPECT_EQ(strand, 1);
    ASSERT_TRUE(hair.TryGetVertexStrandIndex(7, strand));
    EXPECT_EQ(strand, -1);
}

TEST(HostHair, VertexStrandLookUp)
{
    TestHair hair;
    FillStrands(hair, 3, 4);
    hair.SetUsesGlobalPerStrandPointCount(false);
    int strand = -5;
    EXPECT_EQ(hair.GetVertexStrandIndex(5), 0xFFFFFFFFu);
    EXPECT_FALSE(hair.TryGetVertexStrandIndex(5, strand));
    EXPECT_TRUE(hair.BuildVertexLookupTable());
    for (int vertex = 0; vertex < 12; ++vertex)
    {
        EXPECT_EQ(hair.GetVertexStrandIndex(vertex), unsigned(vertex / 4));
        ASSERT_TRUE(hair.TryGetVertexStrandIndex(vertex, strand));
        EXPECT_EQ(strand, vertex / 4);
    }
    EXPECT_EQ(hair.GetFirstVertexIndex(2), 8u);
    // A vertex outside the table is refused instead of read.
    EXPECT_FALSE(hair.TryGetVertexStrandIndex(12, strand));
    EXPECT_FALSE(hair.TryGetVertexStrandIndex(-1, strand));
    EXPECT_EQ(hair.GetVertexStrandIndex(100), 0xFFFFFFFFu);
    // Added strands are found without an explicit rebuild.
    hair.SetStrandCount(4);
    hair.SetVertexCount(14);
    const StrandTopology added{12, 2};
    hair.SetStrandTopologies(3, 1, &added);
    ASSERT_TRUE(hair.TryGetVertexStrandIndex(13, strand));
    EXPECT_EQ(strand, 3);

    // With a global point count: division, and no division by zero.
    TestHair grid;
    HairTestSupport::FillGridHair(grid, 4, 10);
    EXPECT_EQ(grid.GetFirstVertexIndex(3), 30u);
    EXPECT_EQ(grid.GetVertexStrandIndex(35), 3u);
    ASSERT_TRUE(grid.TryGetVertexStrandIndex(39, strand));
    EXPECT_EQ(strand, 3);
    grid.SetGlobalStrandPointCount(0);
    EXPECT_EQ(grid.GetVertexStrandIndex(35), 0xFFFFFFFFu);
    EXPECT_FALSE(grid.TryGetVertexStrandIndex(35, strand));
}

TEST(HostHair, SurfaceDependencyRecords)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 10, 2);
    hair.SetKeepsSurfaceDependency(true);
    hair.SetStrandCount(10);
    std::vector<MeshSurfacePosition> positions;
    for (int s = 0; s < 10; ++s)
    {
        positions.push_back(MeshSurfacePosition{s, Vector3(0.1f * float(s), 0.5f, 0.25f)});
    }
    hair.SetSurfaceDependencies(0, 10, positions.data());

    const SurfaceDependency* record = hair.GetSurfaceDependency__deprecated(3);
    EXPECT_EQ(record->reserved, 0);
    EXPECT_EQ(record->faceIndex, 3);
    EXPECT_DOUBLE_EQ(record->barycentricCoordinate.y, 0.5);
    EXPECT_DOUBLE_EQ(record->barycentricCoordinate.w, 1.0);
    EXPECT_THROW(hair.GetSurfaceDependency__deprecated(10), std::out_of_range);

    // Writing three records from strand 2 changes exactly strands 2 to 4; the rest stays.
    const SurfaceDependency records[3] = {
        {7, 20, {0.2, 0.3, 0.5, 9}}, {7, 21, {0.2, 0.3, 0.5, 9}}, {7, 22, {0.2, 0.3, 0.5, 9}}};
    hair.SetSurfaceDependencies(records, 3, 2);
    ASSERT_EQ(hair.SurfacePositions().size(), 10u);
    for (int s = 0; s < 10; ++s)
    {
        EXPECT_EQ(hair.SurfacePositions()[std::size_t(s)].faceIndex, s >= 2 && s <= 4 ? 18 + s : s) << s;
    }
    EXPECT_EQ(hair.SurfacePositions()[3].barycentricCoordinate[2], 0.5f);

    // Refusals change nothing.
    capture.Clear();
    hair.SetSurfaceDependencies(records, 9, 2);
    EXPECT_EQ(capture.LastCondition(), "destinationStartIndex + count <= surfaceDependencies_.Read().size()");
    hair.SetSurfaceDependencies(nullptr, 1, 0);
    EXPECT_EQ(capture.LastCondition(), "source != nullptr");
    hair.SetSurfaceDependency__deprecated(10, records[0]);
    EXPECT_EQ(capture.LastCondition(), "strandIndex < surfaceDependencies_.Read().size()");
    EXPECT_EQ(capture.Failures(), 3u);
    EXPECT_EQ(hair.SurfacePositions()[9].faceIndex, 9);
    hair.SetKeepsSurfaceDependency(false);
    hair.SetSurfaceDependencies(records, 1, 0);
    EXPECT_EQ(hair.SurfacePositions()[0].faceIndex, 0);

    hair.SetKeepsSurfaceDependency(true);
    hair.SetSurfaceDependency__deprecated(9, records[1]);
    EXPECT_EQ(hair.SurfacePositions()[9].faceIndex, 21);
}

TEST(HostHair, GuideDependencyRecords)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 4, 2);
    hair.SetKeepsGuideDependency(true);
    hair.SetStrandCount(4);
    hair.SetGuideDependency__deprecated(2, GuideDependency{{5, 6, -1}, {0.5f, 0.5f, 0}});
    const GuideDependency* record = hair.GetGuideDependency__deprecated(2);
    EXPECT_EQ(record->guideIndices[0], 5);
    EXPECT_EQ(record->guideIndices[2], -1);
    EXPECT_EQ(record->weights[1], 0.5f);
    EXPECT_THROW(hair.GetGuideDependency__deprecated(4), std::out_of_range);
    hair.SetGuideDependency__deprecated(4, *record);
    EXPECT_EQ(capture.LastCondition(), "strandIndex < guideDependency2Indices_.Read().size()");

    hair.SetStrandsAsOwnGuides();
    for (int s = 0; s < 4; ++s)
    {
        const GuideDependency* own = hair.GetGuideDependency__deprecated(s);
        EXPECT_EQ(own->guideIndices[0], s);
        EXPECT_EQ(own->guideIndices[2], s);
        EXPECT_EQ(own->weights[0], 0.0f);
    }
}

TEST(HostHair, UnsupportedOperations)
{
    ReportCapture capture;
    TestHair hair;
    EXPECT_THROW(hair.UpdateStrandTransformationsFromDistributionMesh__deprecated(), std::logic_error);
    EXPECT_THROW(hair.ValidateStrandTransforms__deprecated(), std::logic_error);
    EXPECT_FALSE(hair.GetTextureCoordinates__deprecated2());
    EXPECT_EQ(hair.GetPointData__deprecated(), 0.0f);
    EXPECT_EQ(capture.Failures(), 4u);
    EXPECT_THROW(hair.GetVertexToObjectTransform(0), std::out_of_range);
}

TEST(HostHair, TextureCoordinateFlags)
{
    TestHair hair;
    EXPECT_FALSE(hair.HasTextureCoordinates());
    hair.SetHasTextureCoordinates(true);
    EXPECT_EQ(hair.GetTextureCoordinateChannelCount(), 1);
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(0), StrandDataType::PerStrand);
    hair.SetHasTextureCoordinates(false);
    EXPECT_FALSE(hair.HasTextureCoordinates());
}

TEST(HostHair, TextureCoordinatesFromTheHairsChannels)
{
    TestHair hair;
    FillStrands(hair, 3, 5);
    hair.SetTextureCoordinateChannelCount(2);
    const Vector3 uvs[3] = {Vector3(0.1f, 0.2f, 0), Vector3(0.3f, 0.4f, 0), Vector3(0.5f, 0.6f, 0)};
    hair.SetTextureCoordinates(0, 0, 3, uvs, StrandDataType::PerStrand);
    std::vector<Vector3> perVertex(15);
    for (int v = 0; v < 15; ++v)
    {
        perVertex[std::size_t(v)] = Vector3(float(v), 0, 0);
    }
    hair.SetTextureCoordinates(1, 0, 15, perVertex.data(), StrandDataType::PerVertex);

    ExpectNear(hair.ComputeTextureCoordinate(1, 0, 0), uvs[1]);
    // Point 3 of 5: the per-strand value with the place along the strand.
    ExpectNear(hair.ComputeTextureCoordinate(1, 3, 0), Vector3(0.3f, 0.4f, 0.75f));
    ExpectNear(hair.ComputeTextureCoordinate(2, 2, 1), Vector3(12, 0, 0));
    // A channel beyond the hair's: channel 0 per vertex at the strand's vertex.
    ExpectNear(hair.ComputeTextureCoordinate(2, 0, 5), Vector3(0.5f, 0.6f, 0.0f));
    ExpectNear(hair.ComputeVertexTextureCoordinate(13, 1), Vector3(13, 0, 0));
    ExpectNear(hair.ComputeVertexTextureCoordinate(14, 7), Vector3(0.5f, 0.6f, 1.0f));
}

TEST(HostHair, TextureCoordinatesFromTheMesh)
{
    ReportCapture capture;
    auto mesh = HairTestSupport::MakePlaneMesh(2, 4, 2, 2);
    TestHair hair;
    FillStrands(hair, 10, 5);
    hair.SetKeepsSurfaceDependency(true);
    hair.SetStrandCount(10);
    DistributionMeshSlot slot = &mesh;
    hair.SetDistributionMesh(slot);

    std::vector<MeshSurfacePosition> positions(10, MeshSurfacePosition{-1, Vector3(0, 0, 0)});
    positions[0] = {3, Vector3(0.2f, 0.3f, 0.5f)};
    positions[1] = {7, Vector3(0.5f, 0.0f, -1.0f)}; // hangs on strand 7
    positions[7] = {5, Vector3(0.6f, 0.2f, 0.2f)};
    positions[2] = {3, Vector3(0.5f, 0.0f, -1.0f)}; // strands 2 and 3 hang on each other
    positions[3] = {2, Vector3(0.5f, 0.0f, -1.0f)};
    hair.SetSurfaceDependencies(0, 10, positions.data());

    // The plane maps x and z linearly onto u and v, so the blend of corner coordinates is the coordinate of the
    // blended corner position.
    auto expected = [&](const MeshSurfacePosition& position, float along)
    {
        int corners[3];
        mesh.GetTriangleVertexIndices(position.faceIndex, 1, corners);
        Vector3 point(0, 0, 0);
        for (int k = 0; k < 3; ++k)
        {
            Vector3 corner;
            mesh.GetVertices(corners[k], 1, &corner);
            point += corner * position.barycentricCoordinate[k];
        }
        return Vector3(point[0] / 2.0f + 0.5f, point[2] / 4.0f + 0.5f, along);
    };
    ExpectNear(hair.ComputeTextureCoordinate(0, 0, 0), expected(positions[0], 0.0f));
    ExpectNear(hair.ComputeTextureCoordinate(0, 4, 0), expected(positions[0], 1.0f));
    ExpectNear(hair.ComputeTextureCoordinate(0, 1, 0), expected(positions[0], 0.25f));
    ExpectNear(hair.ComputeTextureCoordinate(1, 3, 0), expected(positions[7], 0.0f));
    // A strand without a triangle; a channel the mesh does not have goes on to the strand's point.
    ExpectNear(hair.ComputeTextureCoordinate(4, 0, 0), Vector3(0, 0, 0));
    ExpectNear(hair.ComputeTextureCoordinate(6, 1, 1), Vector3(6, 1, 0));
    // A cycle of hanging strands ends with a report instead of recursing without end.
    capture.Clear();
    ExpectNear(hair.ComputeTextureCoordinate(2, 0, 0), Vector3(0, 0, 0));
    EXPECT_GE(capture.Failures(), 1u);
    // A strand hanging on itself as well.
    positions[5] = {5, Vector3(0.5f, 0.0f, -1.0f)};
    hair.SetSurfaceDependencies(0, 10, positions.data());
    ExpectNear(hair.ComputeTextureCoordinate(5, 0, 0), Vector3(0, 0, 0));
    // Per vertex, through the owning strand.
    hair.BuildVertexLookupTable();
    ExpectNear(hair.ComputeVertexTextureCoordinate(2, 0), expected(positions[0], 0.5f));
}

TEST(HostHair, TextureCoordinatesFromGuidesTransformsAndPoints)
{
    ReportCapture capture;
    auto guides = std::make_shared<TestHair>();
    FillStrands(*guides, 3, 2);
    guides->SetTextureCoordinateChannelCount(1);
    const Vector3 guideUvs[3] = {Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)};
    guides->SetTextureCoordinates(0, 0, 3, guideUvs, StrandDataType::PerStrand);
    guides->SetUsesStrandIds(true);
    const unsigned guideIds[3] = {40, 41, 42};
    guides->SetStrandIds(0, 3, guideIds);

    TestHair hair;
    FillStrands(hair, 2, 3);
    // Without a mesh (and without texture channels) there is nothing to read the coordinates from.
    ExpectNear(hair.ComputeTextureCoordinate(1, 2, 0), Vector3(0, 0, 0));
    // With a mesh but no surface dependency, guides or transforms: the point itself.
    auto mesh = HairTestSupport::MakePlaneMesh(1, 1, 1, 1);
    DistributionMeshSlot slot = &mesh;
    hair.SetDistributionMesh(slot);
    ExpectNear(hair.ComputeTextureCoordinate(1, 2, 0), Vector3(1, 2, 0));
    // With strand transforms: the root position.
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(2);
    StrandTransform transform = StrandTransform::Identity();
    transform(0, 3) = 7.0f;
    hair.SetStrandToObjectTransforms(1, 1, &transform);
    ExpectNear(hair.ComputeTextureCoordinate(1, 2, 0), Vector3(7, 0, 0));
    // With guides: the first guide's coordinate, found by id.
    hair.SetGuides(guides);
    hair.SetKeepsGuideDependency(true);
    hair.SetStrandCount(2);
    const GuideDependency dependency{{42, 40, -1}, {0.5f, 0.5f, 0}};
    hair.SetGuideDependencies(1, 1, &dependency);
    ExpectNear(hair.ComputeTextureCoordinate(1, 0, 0), Vector3(3, 0, 0));
    // Guides that lead back to the hair itself end with a report.
    auto circular = std::make_shared<TestHair>();
    FillStrands(*circular, 1, 2);
    circular->SetDistributionMesh(slot);
    circular->SetKeepsGuideDependency(true);
    circular->SetStrandCount(1);
    circular->SetStrandsAsOwnGuides();
    circular->SetGuides(circular);
    capture.Clear();
    ExpectNear(circular->ComputeTextureCoordinate(0, 0, 0), Vector3(0, 0, 0));
    EXPECT_GE(capture.Failures(), 1u);
    circular->SetGuides(nullptr);
}

} // namespace HostHairTests
