// Hair generated from guides, exported to Alembic and loaded back into a plug-in hair: strands whose guide is
// missing keep their points, so the file describes all its vertices.
#include "PluginHairTestSupport.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Tests/Private/AlembicHairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <vector>

namespace HairFromGuidesExportTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;

std::vector<Vector3> Line(int count, const Vector3& step)
{
    std::vector<Vector3> points;
    for (int k = 0; k < count; ++k)
    {
        points.push_back(float(k) * step);
    }
    return points;
}

std::vector<int> PointCounts(const IHair& hair)
{
    std::vector<int> counts(static_cast<std::size_t>(hair.GetStrandCount()));
    EXPECT_TRUE(hair.GetStrandPointCounts(0, int(counts.size()), counts.data()));
    return counts;
}

TEST(HairFromGuidesExport, StrandWithAMissingGuideKeepsItsPointsThroughExportAndLoad)
{
    ReportCapture capture;
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 1, 1);
    auto at = [&mesh](float x, float z)
    {
        std::vector<MeshSurfacePosition> out;
        mesh.GetSurfaceDependenciesFromPositions({Vector3(x, 0.0f, z)}, out, nullptr);
        return out[0];
    };

    // Guides of 10 and 6 points; root 1 depends on guide 9, which does not exist.
    HairTestSupport::TestHair guides;
    HairTestSupport::FillHair(guides, {Line(10, Vector3(0, 1, 0)), Line(6, Vector3(0, 0.5f, 0))});
    guides.SetHasSurfaceDependency(true);
    const MeshSurfacePosition guidePositions[2] = {at(-2, 0), at(2, 0)};
    guides.SetSurfaceDependencies(0, 2, guidePositions);

    HairTestSupport::TestHair roots;
    roots.SetHasSurfaceDependency(true);
    roots.SetHasGuideDependency(true);
    roots.SetStrandCount(3);
    const MeshSurfacePosition rootPositions[3] = {at(1, 1), at(0, 0), at(-1, 1)};
    roots.SetSurfaceDependencies(0, 3, rootPositions);
    const GuideDependency dependencies[3] = {
        {{1, 0, 0}, {1.0f, 0.0f, 0.0f}}, {{9, 0, 0}, {1.0f, 0.0f, 0.0f}}, {{0, 1, 1}, {1.0f, 0.0f, 0.0f}}};
    roots.SetGuideDependencies(0, 3, dependencies);

    HairTestSupport::TestHair output;
    output.SetUsesStrandTopology(true);
    HairFromGuidesGenerator generator;
    generator.SetDistributionMesh(&mesh);
    generator.SetHairObjects(&guides, &output, &roots);
    generator.SetInt(HairFromGuidesGenerator::Parameter_TextureGenerationMethod, 0);
    generator.SetInt(HairFromGuidesGenerator::Parameter_GuideArea, HairFromGuidesGenerator::GuideArea_NClosestGuides);
    generator.SetInt(HairFromGuidesGenerator::Parameter_InterpolationGuideCount, 1);
    generator.UpdateState();

    // The strand without its guide has the point count of guide 0, every point at the origin of its frame.
    EXPECT_EQ(PointCounts(output), (std::vector<int>{6, 10, 10}));
    EXPECT_EQ(output.GetVertexCount(), 26);
    EXPECT_EQ(capture.log.Count(L"Cannot generate strand 1 because it has a non-existing guide dependency"), 1);
    for (const Vector3& point : HairTestSupport::ReadStrand(output, 1, CoordinateSpace_Strand))
    {
        EXPECT_EQ(point, Vector3(0.0f, 0.0f, 0.0f));
    }

    AlembicHairTest::ScratchFolder folder;
    ASSERT_TRUE(AlembicHairTest::ExportSamples(AlembicHairTest::AllOptions(folder.WideFile("generated.abc")), {&output},
                                               {1.0}));
    PluginHairTestSupport::TestHair loaded;
    ASSERT_TRUE(loaded.LoadFromFile(folder.WideFile("generated.abc"), {}));
    EXPECT_EQ(PointCounts(loaded), (std::vector<int>{6, 10, 10}));
    EXPECT_EQ(loaded.GetVertexCount(), 26);
}

} // namespace HairFromGuidesExportTests
