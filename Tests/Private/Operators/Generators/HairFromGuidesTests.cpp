#include "Tests/Private/GeneratorTestSupport.h"

#include "Core/TransformHelpers.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

namespace HairFromGuidesTests
{

namespace
{

using namespace HairTestSupport;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::CoordinateSpace_Strand;
using Zantiv::Hirsuvel::GuideDependency;
using Zantiv::Hirsuvel::GuideDependency2;
using Zantiv::Hirsuvel::GuideDependencyEntriesInput;
using Zantiv::Hirsuvel::GuideDependencyEntriesOutput;
using Zantiv::Hirsuvel::HairFromGuidesGenerator;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::RootGenerator;
using Zantiv::Hirsuvel::StrandTransform;
using Generator = HairFromGuidesGenerator;

// Every guide entry of a hair, strand by strand.
std::vector<std::vector<GuideDependency2>> ReadEntries(const IHair& hair)
{
    const int count = hair.GetStrandCount();
    std::vector<std::vector<GuideDependency2>> result(static_cast<std::size_t>(count));
    if (count == 0)
    {
        return result;
    }
    int total = 0;
    EXPECT_TRUE(hair.GetStrandData(IHair::StrandDataKind_GuideEntryCount, 0, count, &total));
    std::vector<int> offsets(static_cast<std::size_t>(count));
    std::vector<GuideDependency2> pairs(static_cast<std::size_t>(total));
    GuideDependencyEntriesOutput record{offsets.data(), unsigned(total), pairs.data()};
    EXPECT_TRUE(hair.GetStrandData(IHair::StrandDataKind_GuideEntries, 0, count, &record));
    for (int s = 0; s < count; ++s)
    {
        const int end = s + 1 < count ? offsets[std::size_t(s) + 1] : total;
        result[std::size_t(s)].assign(pairs.begin() + offsets[std::size_t(s)], pairs.begin() + end);
    }
    return result;
}

// A distribution mesh with guides, roots and an output hair, wired to a generator.
struct Scene
{
    explicit Scene(InMemoryPolygonMeshSA distributionMesh)
        : mesh(std::move(distributionMesh))
    {
        generator.SetDistributionMesh(&mesh);
        generator.SetHairObjects(&guides, &output, &roots);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Guides with points in strand space (identity transforms) and their surface positions.
    void SetGuides(const std::vector<std::vector<Vector3>>& strands, const std::vector<MeshSurfacePosition>& positions)
    {
        FillHair(guides, strands);
        guides.SetHasSurfaceDependency(true);
        guides.SetStrandCount(int(strands.size()));
        guides.SetSurfaceDependencies(0, int(positions.size()), positions.data());
    }

    // Guides grown by the root generator on the mesh (see GrowGuides).
    void GrowGuides(RootGenerator::RootGenerationMethod method, unsigned count, int pointCount, float length,
                    float lengthRandomness = 0.0f)
    {
        HairTestSupport::GrowGuides(guides, mesh, method, count, pointCount, length, lengthRandomness);
    }

    // Roots at surface positions; they use strand ids but have none set.
    void PlaceRoots(const std::vector<MeshSurfacePosition>& positions)
    {
        roots.SetHasSurfaceDependency(true);
        roots.SetHasGuideDependency(true);
        roots.SetUsesStrandIds(true);
        roots.SetStrandCount(int(positions.size()));
        roots.SetSurfaceDependencies(0, int(positions.size()), positions.data());
    }

    // Roots at surface positions, ids 100, 101, ...
    void PlaceNumberedRoots(const std::vector<MeshSurfacePosition>& positions)
    {
        PlaceRoots(positions);
        std::vector<unsigned> ids;
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            ids.push_back(unsigned(100 + i));
        }
        roots.SetStrandIds(0, int(ids.size()), ids.data());
    }

    // The surface position of a point of the plane (y = 0): its triangle and weights.
    MeshSurfacePosition At(float x, float z) const
    {
        std::vector<MeshSurfacePosition> out;
        mesh.GetSurfaceDependenciesFromPositions({Vector3(x, 0.0f, z)}, out, nullptr);
        return out[0];
    }

    // The object-space root of the guide with the id.
    Vector3 GuideRoot(unsigned id) const
    {
        const unsigned ids[1] = {id};
        int index = -1;
        guides.GetStrandIndices(ids, 1, &index);
        return ReadStrand(guides, index, CoordinateSpace_Object)[0];
    }

    InMemoryPolygonMeshSA mesh;
    TestHair guides;
    TestHair roots;
    TestHair output;
    Generator generator;
};

// Guides and roots placed by hand on a 10 x 10 plane of one quad; no strand texture coordinates are made.
struct PlaneScene : Scene
{
    PlaneScene()
        : Scene(MakePlaneMesh(10.0f, 10.0f, 1, 1))
    {
        generator.SetInt(Generator::Parameter_TextureGenerationMethod, 0);
    }
};

// Guide searches over a grid of guides on the vertices of a 10 x 10 plane of 4 x 4 quads.
struct GridScene : Scene
{
    GridScene()
        : Scene(MakePlaneMesh(10.0f, 10.0f, 4, 4))
    {
        GrowGuides(RootGenerator::Vertex, 0, 5, 2.0f);
        generator.SetInt(Generator::Parameter_TextureGenerationMethod, 0);
        generator.SetAutoPart(false);
    }
};

std::vector<Vector3> Line(int count, const Vector3& start, const Vector3& step)
{
    std::vector<Vector3> points;
    for (int k = 0; k < count; ++k)
    {
        points.push_back(start + float(k) * step);
    }
    return points;
}

TEST(HairFromGuides, DefinitionAndOlderInterpolationSetting)
{
    const auto& definition = Generator::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "HairFromGuides");
    EXPECT_EQ(definition.type, 8);
    ASSERT_EQ(definition.GetParameterCount(), 20);
    EXPECT_STREQ(definition.GetParameterDefinition(0).name, "distribution");
    EXPECT_EQ(definition.GetParameterDefinition(0).defaultValue.GetInt(), 7);
    EXPECT_EQ(definition.GetParameterDefinition(0).valueEnumerationEntries[5], L"CopyInput");
    EXPECT_EQ(definition.GetParameterDefinition(3).defaultValue.GetInt(), 2);
    EXPECT_EQ(definition.GetParameterDefinition(6).defaultValue.GetFloat(), 5.0f);
    EXPECT_STREQ(definition.GetParameterDefinition(19).name, "textureGenerationMethod");
    EXPECT_EQ(definition.GetParameterDefinition(19).defaultValue.GetInt(), 1);

    struct Case
    {
        int method;
        int interpolation;
        int area;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 1, 1}, Case{3, 2, 0}})
    {
        Generator generator;
        generator.SetOldInterpolationMethod(c.method);
        EXPECT_EQ(generator.GetIntValue(Generator::Parameter_Interpolation2), c.interpolation);
        EXPECT_EQ(generator.GetIntValue(Generator::Parameter_GuideArea), c.area);
    }
    ReportCapture capture;
    Generator generator;
    EXPECT_THROW(generator.SetOldInterpolationMethod(4), std::logic_error);
    EXPECT_EQ(generator.GetIntValue(Generator::Parameter_Interpolation2), 1);
    EXPECT_EQ(generator.GetIntValue(Generator::Parameter_GuideArea), 2);
}

// Small exact cases of the strand interpolation, each over guides read through the hair.
TEST(HairFromGuides, InterpolationCases)
{
    TestHair guides;
    // 0, 1: two straight guides of ten points; 2: five points along y; 3: a curve; 4: one point; 5, 6: segments of 2.
    std::vector<Vector3> curve;
    for (int k = 0; k < 10; ++k)
    {
        curve.push_back(Vector3(3.0f * std::sin(0.3f * float(k)), float(k), std::cos(0.5f * float(k))));
    }
    FillHair(guides, {Line(10, Vector3(0, 0, 0), Vector3(0, 1, 0)),
                      Line(10, Vector3(2, 0, 0), Vector3(0, 2, 1)),
                      Line(5, Vector3(0, 0, 0), Vector3(0, 1, 0)),
                      curve,
                      {Vector3(1, 1, 1)},
                      Line(10, Vector3(0, 0, 0), Vector3(0, 2, 0)),
                      Line(10, Vector3(0, 0, 0), Vector3(2, 0, 0))});
    const StrandTransform identity = StrandTransform::Identity();
    std::vector<Vector3> points(10);
    Generator generator;

    // The mean of two guides, moved to the origin.
    {
        const int indices[2] = {0, 1};
        const float weights[2] = {0.5f, 0.5f};
        ASSERT_TRUE(generator.InterpolateStrand(guides, 2, indices, weights, identity, points.data(), 10));
        for (int k = 0; k < 10; ++k)
        {
            ExpectNear(points[std::size_t(k)], Vector3(0.0f, 1.5f * float(k), 0.5f * float(k)));
        }
    }
    // A guide of five points for ten: samples 0, 1, 1, 2, 2, 3, 3, 4, 4, 4.
    {
        const int index = 2;
        const float weight = 1.0f;
        ASSERT_TRUE(generator.InterpolateStrand(guides, 1, &index, &weight, identity, points.data(), 10));
        const float expected[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
        for (int k = 0; k < 10; ++k)
        {
            EXPECT_EQ(points[std::size_t(k)][1], expected[k]) << k;
        }
    }
    // Segment interpolation of one guide gives the guide back.
    {
        generator.SetInt(Generator::Parameter_Interpolation2, Generator::Interpolation_Segment);
        const int index = 3;
        const float weight = 1.0f;
        ASSERT_TRUE(generator.InterpolateStrand(guides, 1, &index, &weight, identity, points.data(), 10));
        for (int k = 0; k < 10; ++k)
        {
            ExpectNear(points[std::size_t(k)], curve[std::size_t(k)] - curve[0], 1e-4f);
        }
        generator.SetInt(Generator::Parameter_Interpolation2, Generator::Interpolation_Affine);
    }
    // Interpolated segment lengths: every point 2 away from the previous point as blended.
    {
        generator.SetInterpolateStrandLength(true);
        const int indices[2] = {5, 6};
        const float weights[2] = {0.5f, 0.5f};
        ASSERT_TRUE(generator.InterpolateStrand(guides, 2, indices, weights, identity, points.data(), 10));
        for (int k = 1; k < 10; ++k)
        {
            const Vector3 previousBlended(float(k - 1), float(k - 1), 0.0f);
            EXPECT_NEAR((points[std::size_t(k)] - previousBlended).length(), 2.0f, 1e-5f);
        }
        generator.SetInterpolateStrandLength(false);
    }
    // A missing guide or a one-point guide gives nothing; a missing last guide is left out.
    {
        const int missing[2] = {0, 9};
        const float weights[2] = {1.0f, 0.0f};
        EXPECT_TRUE(generator.InterpolateStrand(guides, 2, missing, weights, identity, points.data(), 10));
        ExpectNear(points[9], Vector3(0.0f, 9.0f, 0.0f));
        const int first[2] = {9, 0};
        EXPECT_FALSE(generator.InterpolateStrand(guides, 2, first, weights, identity, points.data(), 10));
        const int single = 4;
        EXPECT_FALSE(generator.InterpolateStrand(guides, 1, &single, weights, identity, points.data(), 10));
    }
}

// Polar interpolation turns a guide's frame onto the new strand's before blending.
TEST(HairFromGuides, PolarFollowsTheNewFrame)
{
    const std::vector<Vector3> strand = Line(5, Vector3(0, 0, 0), Vector3(0, 0, 1));
    Generator::GuideShape guide;
    guide.points = strand.data();
    guide.pointCount = 5;
    // Z along world X, standing at (5, 0, 0).
    guide.transform.setColumn(0, Vector3(0, 1, 0));
    guide.transform.setColumn(1, Vector3(0, 0, 1));
    guide.transform.setColumn(2, Vector3(1, 0, 0));
    guide.transform.setColumn(3, Vector3(5, 0, 0));
    const float weight = 1.0f;
    std::vector<Vector3> points(5);
    Generator generator;
    generator.SetInt(Generator::Parameter_Interpolation2, Generator::Interpolation_Polar);
    generator.InterpolateStrand(&guide, 1, &weight, StrandTransform::Identity(), points.data(), 5);
    for (int k = 0; k < 5; ++k)
    {
        ExpectNear(points[std::size_t(k)], Vector3(0.0f, 0.0f, float(k)));
    }
    generator.SetInt(Generator::Parameter_Interpolation2, Generator::Interpolation_Affine);
    generator.InterpolateStrand(&guide, 1, &weight, StrandTransform::Identity(), points.data(), 5);
    ExpectNear(points[4], Vector3(4.0f, 0.0f, 0.0f));

    // The rotation turns counter-clockwise about its axis.
    const auto rotation = Generator::MakeAxisAngleRotation(Vector3(0, 0, 1), 0.5f * 3.14159265f);
    ExpectNear(rotation * Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_NEAR(Generator::GetPointSegmentDistance(Vector3(1, 1, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)), 1.0f, 1e-6f);
    EXPECT_NEAR(Generator::GetPointSegmentDistance(Vector3(3, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)), 1.0f, 1e-6f);
    EXPECT_NEAR(Generator::GetPointSegmentDistance(Vector3(-1, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)), 1.0f, 1e-6f);
}

// The strand pass over hand-made dependencies: the mean of two guides, and a strand whose guide is gone.
TEST(HairFromGuides, StrandsFromDependencies)
{
    ReportCapture capture;
    PlaneScene scene;
    scene.SetGuides({Line(10, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(10, Vector3(2, 0, 0), Vector3(0, 2, 0))},
                    {scene.At(-2, 0), scene.At(2, 0)});
    scene.guides.SetUsesStrandIds(true);
    const unsigned guideIds[2] = {7, 8};
    scene.guides.SetStrandIds(0, 2, guideIds);
    scene.PlaceNumberedRoots({scene.At(0, 0), scene.At(1, 1), scene.At(3, 3)});
    const GuideDependency dependencies[3] = {
        {{7, 8, 8}, {0.5f, 0.5f, 0.0f}}, {{8, 7, 7}, {0.9f, 0.1f, 0.0f}}, {{9, 7, 7}, {1.0f, 0.0f, 0.0f}}};
    scene.roots.SetGuideDependencies(0, 3, dependencies);
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 2);
    scene.generator.UpdateState();

    IHair& output = scene.output;
    ASSERT_EQ(output.GetStrandCount(), 3);
    EXPECT_EQ(AllIds(output), (std::vector<unsigned>{100, 101, 102}));
    const std::vector<Vector3> mean = ReadStrand(output, 0, CoordinateSpace_Strand);
    ASSERT_EQ(mean.size(), 10u);
    for (int k = 0; k < 10; ++k)
    {
        ExpectNear(mean[std::size_t(k)], Vector3(0.0f, 1.5f * float(k), 0.0f));
    }
    // Guide 9 does not exist: the strand is put at the origin and named.
    for (const Vector3& point : ReadStrand(output, 2, CoordinateSpace_Strand))
    {
        ExpectNear(point, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    }
    EXPECT_EQ(capture.log.Count(L"Cannot generate strand 2 because it has a non-existing guide dependency"), 1);
    EXPECT_GT(ReadStrand(output, 1, CoordinateSpace_Strand)[9][1], 17.0f);

    // Roots without any guide entry are skipped the same way, never read beyond their entries.
    scene.roots.SetStrandCount(4);
    const MeshSurfacePosition extra = scene.At(0, 1);
    scene.roots.SetSurfaceDependencies(3, 1, &extra);
    scene.generator.UpdateState();
    EXPECT_EQ(capture.log.Count(L"Cannot generate strand 3 because it has a non-existing guide dependency"), 1);

    // A guide of one point cannot shape a strand either.
    scene.SetGuides({Line(10, Vector3(0, 0, 0), Vector3(0, 1, 0)), {Vector3(2, 0, 0)}},
                    {scene.At(-2, 0), scene.At(2, 0)});
    scene.guides.SetUsesStrandIds(true);
    scene.guides.SetStrandIds(0, 2, guideIds);
    scene.generator.UpdateState();
    EXPECT_EQ(capture.log.Count(L"Cannot generate strand 0 because it has a non-existing guide dependency"), 1);
    EXPECT_EQ(capture.log.Count(L"Cannot generate strand 1 because it has a non-existing guide dependency"), 1);

    // Too few guides.
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_Circle);
    scene.guides.SetStrandCount(1);
    scene.generator.UpdateState();
    EXPECT_EQ(capture.log.Count(L"I need at least 2 sparse roots to work with."), 1);
    EXPECT_EQ(output.GetStrandCount(), 0);
}

// The strand pass reads the guides once and interpolates from its own copies: the strands are the same as those
// interpolated straight from the guides, for every method.
TEST(HairFromGuides, StrandPassMatchesInterpolationFromTheGuides)
{
    PlaneScene scene;
    std::vector<Vector3> curve;
    for (int k = 0; k < 7; ++k)
    {
        curve.push_back(Vector3(std::sin(0.4f * float(k)), float(k), 0.3f * float(k * k) / 7.0f));
    }
    scene.SetGuides(
        {Line(9, Vector3(0, 0, 0), Vector3(0.1f, 1, 0)), curve, Line(2, Vector3(0, 0, 0), Vector3(0, 1, 1))},
        {scene.At(-2, 0), scene.At(2, 0), scene.At(0, 2)});
    scene.PlaceNumberedRoots({scene.At(0, 0), scene.At(1, 1), scene.At(-1, 1)});
    const GuideDependency dependencies[3] = {
        {{0, 1, 2}, {0.5f, 0.3f, 0.2f}}, {{1, 0, 2}, {0.6f, 0.3f, 0.1f}}, {{2, 1, 0}, {0.4f, 0.4f, 0.2f}}};
    scene.roots.SetGuideDependencies(0, 3, dependencies);
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    for (int method : {0, 1, 2})
    {
        for (bool length : {false, true})
        {
            scene.generator.SetInt(Generator::Parameter_Interpolation2, method);
            scene.generator.SetInterpolateStrandLength(length);
            scene.generator.UpdateState();
            ASSERT_EQ(scene.output.GetStrandCount(), 3);
            for (int s = 0; s < 3; ++s)
            {
                const std::vector<Vector3> made = ReadStrand(scene.output, s, CoordinateSpace_Strand);
                std::vector<Vector3> expected(made.size());
                ASSERT_TRUE(scene.generator.InterpolateStrand(scene.guides, 3, dependencies[s].guideIndices,
                                                              dependencies[s].weights, StrandTransform::Identity(),
                                                              expected.data(), int(expected.size())));
                EXPECT_EQ(made, expected) << method << " " << length << " " << s;
            }
        }
    }
}

// Guides of the strands' own point count blended in their frames (the output has strand transforms from the
// mesh), every point bit for bit as interpolating one strand from the guides gives it, for every method.
TEST(HairFromGuides, GuidesOfOnePointCountMatchInterpolationInTheStrandFrame)
{
    // On a sphere every strand frame is tilted, so that every product of the mapping counts.
    Scene scene(MakeSphereMesh(1.0f, 8, 16));
    scene.generator.SetInt(Generator::Parameter_TextureGenerationMethod, 0);
    for (int pointCount : {3, 9, 17})
    {
        std::vector<Vector3> curve;
        std::vector<Vector3> tilted;
        for (int k = 0; k < pointCount; ++k)
        {
            curve.push_back(Vector3(std::sin(0.4f * float(k)), float(k), 0.3f * float(k * k) / 7.0f));
            tilted.push_back(Vector3(-0.0f, 0.7f * float(k), -0.2f * float(k)));
        }
        scene.SetGuides({Line(pointCount, Vector3(0.5f, 0, -0.25f), Vector3(0.1f, 1, 0)), curve, tilted},
                        {scene.At(-2, 0), scene.At(2, 0), scene.At(0, 2)});
        scene.guides.SetHasStrandToObjectTransforms(true);
        scene.PlaceNumberedRoots({scene.At(0.5f, 0.25f), scene.At(1, 1), scene.At(-1, 3)});
        const GuideDependency dependencies[3] = {
            {{0, 1, 2}, {0.5f, 0.3f, 0.2f}}, {{1, 0, 2}, {0.6f, -0.0f, 0.4f}}, {{2, 1, 0}, {1.0f, 0.0f, 0.0f}}};
        scene.roots.SetGuideDependencies(0, 3, dependencies);
        scene.output.SetHasStrandToObjectTransforms(true);
        scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
        for (int method : {0, 1, 2})
        {
            for (bool length : {false, true})
            {
                SCOPED_TRACE(testing::Message() << pointCount << " points, method " << method << ", length " << length);
                scene.generator.SetInt(Generator::Parameter_Interpolation2, method);
                scene.generator.SetInterpolateStrandLength(length);
                scene.generator.UpdateState();
                ASSERT_EQ(scene.output.GetStrandCount(), 3);
                for (int s = 0; s < 3; ++s)
                {
                    StrandTransform transform;
                    ASSERT_TRUE(scene.output.GetStrandToObjectTransforms(s, 1, &transform));
                    ASSERT_FALSE(transform == StrandTransform::Identity());
                    const std::vector<Vector3> made = ReadStrand(scene.output, s, CoordinateSpace_Strand);
                    ASSERT_EQ(made.size(), std::size_t(pointCount));
                    std::vector<Vector3> expected(made.size());
                    ASSERT_TRUE(scene.generator.InterpolateStrand(scene.guides, 3, dependencies[s].guideIndices,
                                                                  dependencies[s].weights, transform, expected.data(),
                                                                  pointCount));
                    EXPECT_EQ(std::memcmp(made.data(), expected.data(), made.size() * sizeof(Vector3)), 0)
                        << "strand " << s;
                    if (method == Generator::Interpolation_Affine && !length)
                    {
                        // By hand: the blend in object space, then the inverse frame, then the root to the origin.
                        StrandTransform inverse;
                        ASSERT_TRUE(Zantiv::Plugins::InvertTransform(inverse, transform, true));
                        const std::vector<Vector3> guidePoints[3] = {
                            ReadStrand(scene.guides, 0, CoordinateSpace_Object),
                            ReadStrand(scene.guides, 1, CoordinateSpace_Object),
                            ReadStrand(scene.guides, 2, CoordinateSpace_Object)};
                        std::vector<Vector3> byHand(made.size());
                        for (int k = 0; k < pointCount; ++k)
                        {
                            Vector3 blended(0.0f, 0.0f, 0.0f);
                            for (int i = 0; i < 3; ++i)
                            {
                                blended += dependencies[s].weights[i] *
                                           guidePoints[dependencies[s].guideIndices[i]][std::size_t(k)];
                            }
                            byHand[std::size_t(k)] = inverse.transformPoint(blended);
                        }
                        const Vector3 root = byHand[0];
                        for (Vector3& point : byHand)
                        {
                            point -= root;
                        }
                        EXPECT_EQ(std::memcmp(made.data(), byHand.data(), made.size() * sizeof(Vector3)), 0)
                            << "strand " << s << " by hand";
                    }
                }
            }
        }
    }
}

// Entries name their guides by id; however the guides are numbered (small ids, ids beyond any table, ids given in
// reverse) the strands are those of entries that name the same guides by index, missing guides included.
TEST(HairFromGuides, EntriesFindTheirGuidesByIdHoweverTheGuidesAreNumbered)
{
    struct Numbering
    {
        unsigned ids[3];
    };
    const Numbering numberings[] = {{{7, 8, 9}}, {{2, 1, 0}}, {{7, 4000000000u, 9}}, {{0, 1, 40000}}};
    // Entries as guide numbers 0-2 (the guide's id is taken) and missing guides: 3 an absent small id, 4 an absent
    // large id, 5 the largest id.
    const int entries[5][3] = {{0, 1, 1}, {2, 0, 0}, {0, 3, 3}, {4, 0, 0}, {5, 1, 1}};
    const float weights[5][3] = {
        {0.5f, 0.5f, 0.0f}, {0.9f, 0.1f, 0.0f}, {0.7f, 0.3f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.6f, 0.4f, 0.0f}};
    for (const Numbering& numbering : numberings)
    {
        SCOPED_TRACE(testing::Message() << numbering.ids[0] << " " << numbering.ids[1] << " " << numbering.ids[2]);
        ReportCapture capture;
        PlaneScene byId;
        PlaneScene byIndex;
        for (PlaneScene* scene : {&byId, &byIndex})
        {
            scene->SetGuides({Line(5, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(5, Vector3(2, 0, 0), Vector3(0, 2, 1)),
                              Line(5, Vector3(0, 0, 2), Vector3(1, 1, 0))},
                             {scene->At(-2, 0), scene->At(2, 0), scene->At(0, 2)});
            scene->PlaceNumberedRoots(
                {scene->At(0, 0), scene->At(1, 1), scene->At(-1, 1), scene->At(1, -1), scene->At(-1, -1)});
            scene->generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
            scene->generator.SetInt(Generator::Parameter_InterpolationGuideCount, 2);
        }
        byId.guides.SetUsesStrandIds(true);
        ASSERT_TRUE(byId.guides.SetStrandIds(0, 3, numbering.ids));
        unsigned absentSmall = 3;
        while (absentSmall == numbering.ids[0] || absentSmall == numbering.ids[1] || absentSmall == numbering.ids[2])
        {
            ++absentSmall;
        }
        const unsigned missing[3] = {absentSmall, 4000000001u, 0xFFFFFFFFu};
        GuideDependency named[5];
        GuideDependency indexed[5];
        for (int r = 0; r < 5; ++r)
        {
            for (int i = 0; i < 3; ++i)
            {
                const int guide = entries[r][i];
                named[r].guideIndices[i] = int(guide < 3 ? numbering.ids[guide] : missing[guide - 3]);
                indexed[r].guideIndices[i] = guide < 3 ? guide : 99;
                named[r].weights[i] = indexed[r].weights[i] = weights[r][i];
            }
        }
        byId.roots.SetGuideDependencies(0, 5, named);
        byIndex.roots.SetGuideDependencies(0, 5, indexed);
        byId.generator.UpdateState();
        byIndex.generator.UpdateState();
        ASSERT_EQ(byId.output.GetStrandCount(), 5);
        ASSERT_EQ(byIndex.output.GetStrandCount(), 5);
        for (int s = 0; s < 5; ++s)
        {
            const std::vector<Vector3> made = ReadStrand(byId.output, s, CoordinateSpace_Strand);
            const std::vector<Vector3> expected = ReadStrand(byIndex.output, s, CoordinateSpace_Strand);
            ASSERT_EQ(made.size(), expected.size());
            EXPECT_EQ(std::memcmp(made.data(), expected.data(), made.size() * sizeof(Vector3)), 0) << "strand " << s;
        }
        // The strands whose first guide is missing, named once by each scene.
        EXPECT_EQ(capture.log.Count(L"Cannot generate strand 3 because it has a non-existing guide dependency"), 2);
        EXPECT_EQ(capture.log.Count(L"Cannot generate strand 4 because it has a non-existing guide dependency"), 2);
        EXPECT_EQ(capture.log.Count(L"Cannot generate strand 2 because it has a non-existing guide dependency"), 0);
    }
}

// A generator evaluated again keeps the guides its roots' entries found while the entries, the guide count and the
// guides' ids are unchanged; after a change of each it gives the strands a fresh generator gives.
TEST(HairFromGuides, KeptEntryGuidesFollowEveryChangeOfEntriesAndGuides)
{
    struct Inputs
    {
        int guideCount = 3;
        bool guideIds = true;
        std::vector<unsigned> ids = {7000, 8000, 9000};
        std::vector<GuideDependency> dependencies = {{{7000, 8000, 8000}, {0.5f, 0.5f, 0.0f}},
                                                     {{9000, 7000, 7000}, {0.9f, 0.1f, 0.0f}},
                                                     {{8000, 9000, 9000}, {0.7f, 0.3f, 0.0f}},
                                                     {{9000, 8000, 8000}, {0.6f, 0.4f, 0.0f}}};
    };
    const auto feed = [](PlaneScene& scene, const Inputs& inputs)
    {
        const std::vector<std::vector<Vector3>> lines = {Line(5, Vector3(0, 0, 0), Vector3(0, 1, 0)),
                                                         Line(5, Vector3(2, 0, 0), Vector3(0, 2, 1)),
                                                         Line(5, Vector3(0, 0, 2), Vector3(1, 1, 0))};
        const std::vector<MeshSurfacePosition> places = {scene.At(-2, 0), scene.At(2, 0), scene.At(0, 2)};
        scene.SetGuides(std::vector<std::vector<Vector3>>(lines.begin(), lines.begin() + inputs.guideCount),
                        std::vector<MeshSurfacePosition>(places.begin(), places.begin() + inputs.guideCount));
        scene.guides.SetUsesStrandIds(inputs.guideIds);
        if (inputs.guideIds)
        {
            ASSERT_TRUE(scene.guides.SetStrandIds(0, inputs.guideCount, inputs.ids.data()));
        }
        scene.PlaceNumberedRoots({scene.At(0, 0), scene.At(1, 1), scene.At(-1, 1), scene.At(1, -1)});
        scene.roots.SetGuideDependencies(0, 4, inputs.dependencies.data());
        scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
        scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 2);
    };
    const auto strands = [](const IHair& hair)
    {
        std::vector<std::vector<Vector3>> all;
        for (int s = 0; s < hair.GetStrandCount(); ++s)
        {
            all.push_back(ReadStrand(hair, s, CoordinateSpace_Strand));
        }
        return all;
    };
    ReportCapture capture;
    PlaneScene kept;
    Inputs inputs;
    std::vector<std::pair<const char*, std::function<void(Inputs&)>>> changes = {
        {"nothing", [](Inputs&) {}},
        {"a root's first guide", [](Inputs& in) { in.dependencies[1].guideIndices[0] = 8000; }},
        {"guides renumbered", [](Inputs& in) { std::swap(in.ids[0], in.ids[2]); }},
        {"a root's weights", [](Inputs& in) { in.dependencies[0].weights[0] = 0.25f; }},
        {"guide ids into indices",
         [](Inputs& in) {
             in.ids = {1, 2, 0};
         }},
        {"guides without ids", [](Inputs& in) { in.guideIds = false; }},
        {"fewer guides", [](Inputs& in) { in.guideCount = 2; }},
        {"ids again", [](Inputs& in) { in.guideIds = true; }}};
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.first);
        change.second(inputs);
        feed(kept, inputs);
        kept.generator.UpdateState();
        PlaneScene fresh;
        feed(fresh, inputs);
        fresh.generator.UpdateState();
        const std::vector<std::vector<Vector3>> made = strands(kept.output);
        const std::vector<std::vector<Vector3>> expected = strands(fresh.output);
        ASSERT_EQ(made.size(), expected.size());
        for (std::size_t s = 0; s < made.size(); ++s)
        {
            ASSERT_EQ(made[s].size(), expected[s].size());
            EXPECT_EQ(std::memcmp(made[s].data(), expected[s].data(), made[s].size() * sizeof(Vector3)), 0)
                << "strand " << s;
        }
    }
}

TEST(HairFromGuides, ChannelsGroupsAndWeightFactors)
{
    PlaneScene scene;
    scene.SetGuides({Line(4, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(4, Vector3(0, 0, 0), Vector3(0, 3, 0))},
                    {scene.At(-2, 0), scene.At(2, 0)});
    scene.guides.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 2);
    const float perStrand[2] = {1.0f, 5.0f};
    scene.guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, perStrand);
    const float weightFactors[2] = {3.0f, 1.0f};
    scene.guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 1, 0, 2, weightFactors);
    scene.guides.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const float perVertex[8] = {0, 1, 2, 3, 10, 11, 12, 13};
    scene.guides.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 8, perVertex);
    scene.guides.SetHasStrandGroups(true);
    const int groups[2] = {4, 6};
    scene.guides.SetStrandGroups(0, 2, groups);
    scene.PlaceNumberedRoots({scene.At(0, 0), scene.At(1, 0)});
    const GuideDependency dependencies[2] = {{{1, 0, 0}, {0.5f, 0.5f, 0.0f}}, {{0, 1, 1}, {0.75f, 0.25f, 0.0f}}};
    scene.roots.SetGuideDependencies(0, 2, dependencies);
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 2);
    scene.generator.SetBool(Generator::Parameter_GeneratePerVertexData, true);
    scene.generator.UpdateState();

    IHair& output = scene.output;
    ASSERT_EQ(output.GetStrandCount(), 2);
    float values[2];
    ASSERT_TRUE(output.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, values));
    EXPECT_EQ(values[0], 5.0f); // the first guide's value
    EXPECT_EQ(values[1], 1.0f);
    int outputGroups[2];
    ASSERT_TRUE(output.GetStrandGroups(0, 2, outputGroups));
    EXPECT_EQ(outputGroups[0], 6);
    EXPECT_EQ(outputGroups[1], 4);
    float vertexValues[4];
    ASSERT_TRUE(output.GetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 4, 4, vertexValues));
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(vertexValues[k], 0.75f * float(k) + 0.25f * float(10 + k), 1e-5f);
    }

    // Guide weight factors 3 and 1 turn the even split of strand 0 into 1/4 and 3/4.
    scene.generator.SetGuideWeightsChannel(Zantiv::Plugins::MeshValueSource(0, 1));
    scene.generator.UpdateState();
    const std::vector<Vector3> weighted = ReadStrand(output, 0, CoordinateSpace_Strand);
    EXPECT_NEAR(weighted[3][1], 0.25f * 9.0f + 0.75f * 3.0f, 1e-5f);
}

// Guides with 3 and 6 points; thinning by a channel keeps roots whose first guide has value 1. The kept strands
// take the point count of their own first guide and keep their ids.
TEST(HairFromGuides, ThinningKeepsTheTopologyAndIdsOfTheKeptRoots)
{
    PlaneScene scene;
    scene.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(6, Vector3(0, 0, 0), Vector3(0, 1, 0))},
                    {scene.At(-2, 0), scene.At(2, 0)});
    scene.guides.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    const float density[2] = {0.0f, 1.0f};
    scene.guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, density);
    std::vector<MeshSurfacePosition> positions;
    std::vector<GuideDependency> dependencies;
    for (int i = 0; i < 20; ++i)
    {
        positions.push_back(scene.At(-4.0f + 0.4f * float(i), 1.0f));
        const int first = i % 2;
        dependencies.push_back({{first, 1 - first, 1 - first}, {1.0f, 0.0f, 0.0f}});
    }
    scene.PlaceNumberedRoots(positions);
    scene.roots.SetGuideDependencies(0, 20, dependencies.data());
    scene.output.SetUsesStrandTopology(true);
    scene.output.SetHasSurfaceDependency(true);
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 1);
    scene.generator.SetDistributionChannel(Zantiv::Plugins::MeshValueSource(0, 0));
    scene.generator.UpdateState();

    IHair& output = scene.output;
    ASSERT_EQ(output.GetStrandCount(), 10);
    const std::vector<unsigned> ids = AllIds(output);
    std::vector<int> counts(10);
    ASSERT_TRUE(output.GetStrandPointCounts(0, 10, counts.data()));
    std::vector<MeshSurfacePosition> kept(10);
    ASSERT_TRUE(output.GetSurfaceDependencies(0, 10, kept.data()));
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(ids[std::size_t(i)], unsigned(101 + 2 * i));
        EXPECT_EQ(counts[std::size_t(i)], 6);
        EXPECT_EQ(kept[std::size_t(i)].barycentricCoordinate, positions[std::size_t(2 * i + 1)].barycentricCoordinate);
        EXPECT_EQ(ReadEntries(output)[std::size_t(i)][0].guideIndex, 1);
    }
    EXPECT_EQ(output.GetVertexCount(), 60);
}

TEST(HairFromGuides, ClosestGuidesWeighByInverseDistance)
{
    GridScene scene;
    // Root 0 exactly on vertex 6; root 1 inside triangle 3.
    int triangle[3];
    scene.mesh.GetTriangleVertexIndices(3, 1, triangle);
    scene.PlaceRoots({MeshSurfacePosition{0, Vector3(0, 0, 0)}, MeshSurfacePosition{3, Vector3(0.6f, 0.3f, 0.1f)}});
    std::vector<MeshSurfacePosition> first;
    scene.mesh.GetSurfaceDependenciesFromPositions({scene.GuideRoot(6)}, first, nullptr);
    scene.roots.SetSurfaceDependencies(0, 1, first.data());
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
    const auto entries = ReadEntries(scene.roots);
    ASSERT_EQ(entries[0].size(), 3u);
    EXPECT_EQ(entries[0][0].guideIndex, 6);
    EXPECT_GT(entries[0][0].weight, 0.999999f);
    // Nearest first, weights 1 / distance normalised.
    const Vector3 root = Zantiv::Hirsuvel::GetSurfacePoint(scene.mesh, 3, Vector3(0.6f, 0.3f, 0.1f));
    float sum = 0.0f;
    for (const auto& entry : entries[1])
    {
        sum += 1.0f / (scene.GuideRoot(unsigned(entry.guideIndex)) - root).length();
    }
    for (const auto& entry : entries[1])
    {
        EXPECT_NEAR(entry.weight, 1.0f / (scene.GuideRoot(unsigned(entry.guideIndex)) - root).length() / sum, 1e-5f);
    }
    EXPECT_EQ(entries[1][0].guideIndex, triangle[0]);
}

// Barycentric over the distribution mesh: the guides of the triangle's vertices with the root's own weights,
// heaviest first; guides on the vertices keep the mesh even when a guide triangulation is asked for.
TEST(HairFromGuides, BarycentricOverTheMeshAndOverAGuideTriangulation)
{
    for (int type : {0, 1, 2})
    {
        GridScene scene;
        scene.PlaceRoots(
            {MeshSurfacePosition{5, Vector3(0.2f, 0.5f, 0.3f)}, MeshSurfacePosition{-1, Vector3(1, 0, 0)}});
        scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_Barycentric);
        scene.generator.SetInt(Generator::Parameter_GuideAreaBarycentricTriangulationType, type);
        ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
        int triangle[3];
        scene.mesh.GetTriangleVertexIndices(5, 1, triangle);
        GuideDependency dependency[2];
        ASSERT_TRUE(scene.roots.GetGuideDependencies(0, 2, dependency));
        EXPECT_EQ(dependency[0].guideIndices[0], triangle[1]);
        EXPECT_EQ(dependency[0].guideIndices[1], triangle[2]);
        EXPECT_EQ(dependency[0].guideIndices[2], triangle[0]);
        EXPECT_EQ(dependency[0].weights[0], 0.5f);
        EXPECT_EQ(dependency[0].weights[2], 0.2f);
        // Off the mesh: guide 0 three times with weight 0.
        EXPECT_EQ(dependency[1].guideIndices[0], 0);
        EXPECT_EQ(dependency[1].weights[0], 0.0f);
    }

    // Guides that do not stand on the vertices are triangulated: the three corners around the root.
    Scene scene(MakePlaneMesh(10.0f, 10.0f, 6, 6));
    scene.GrowGuides(RootGenerator::RandomArea, 40, 4, 1.0f);
    scene.roots.SetHasSurfaceDependency(true);
    scene.roots.SetStrandCount(30);
    std::vector<MeshSurfacePosition> positions;
    for (int i = 0; i < 30; ++i)
    {
        positions.push_back(MeshSurfacePosition{i, Vector3(0.3f, 0.3f, 0.4f)});
    }
    scene.roots.SetSurfaceDependencies(0, 30, positions.data());
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_Barycentric);
    scene.generator.SetInt(Generator::Parameter_GuideAreaBarycentricTriangulationType,
                           Generator::Triangulation_NearestNeighbour);
    scene.generator.SetAutoPart(false);
    ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
    std::vector<GuideDependency> dependencies(30);
    ASSERT_TRUE(scene.roots.GetGuideDependencies(0, 30, dependencies.data()));
    const std::vector<unsigned> ids = AllIds(scene.guides);
    for (const GuideDependency& dependency : dependencies)
    {
        EXPECT_NEAR(dependency.weights[0] + dependency.weights[1] + dependency.weights[2], 1.0f, 1e-5f);
        EXPECT_GE(dependency.weights[0], dependency.weights[1]);
        EXPECT_GE(dependency.weights[1], dependency.weights[2]);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NE(std::find(ids.begin(), ids.end(), unsigned(dependency.guideIndices[k])), ids.end());
        }
    }
}

// Circles of radius 5: a root 6 away from every guide is dropped, and the kept roots keep their own ids, surface
// positions and dependencies.
TEST(HairFromGuides, CirclesDropRootsOutsideEveryCircle)
{
    PlaneScene scene;
    scene.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))},
                    {scene.At(-4, -4), scene.At(-4, 4)});
    scene.PlaceNumberedRoots({scene.At(-4, -2), scene.At(2, 4), scene.At(-4, 0), scene.At(2, -4)});
    scene.generator.SetBool(Generator::Parameter_GuideAreaCircleThroughNearest, false);
    scene.generator.SetFloat(Generator::Parameter_GuideAreaCircleRadius, 5.0f);
    ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
    ASSERT_EQ(scene.roots.GetStrandCount(), 2);
    EXPECT_EQ(AllIds(scene.roots), (std::vector<unsigned>{100, 102}));
    std::vector<MeshSurfacePosition> kept(2);
    scene.roots.GetSurfaceDependencies(0, 2, kept.data());
    ExpectNear(Zantiv::Hirsuvel::GetSurfacePoint(scene.mesh, kept[1].faceIndex, kept[1].barycentricCoordinate),
               Vector3(-4, 0, 0), 1e-4f);
    const auto entries = ReadEntries(scene.roots);
    // Root at (-4, -2): depths 3 and -1 (outside): only guide 0.
    ASSERT_EQ(entries[0].size(), 1u);
    EXPECT_EQ(entries[0][0].guideIndex, 0);
    EXPECT_FLOAT_EQ(entries[0][0].weight, 1.0f);
    // Root at (-4, 0): both at depth 1, normalised.
    ASSERT_EQ(entries[1].size(), 2u);
    EXPECT_FLOAT_EQ(entries[1][0].weight, 0.5f);
    EXPECT_EQ(entries[1][0].guideIndex, 0);

    // Circles through the nearest guide: two guides alone have the distance between them as radius.
    scene.PlaceNumberedRoots({scene.At(-4, 3.5f), scene.At(4, 0)});
    scene.generator.SetBool(Generator::Parameter_GuideAreaCircleThroughNearest, true);
    ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
    ASSERT_EQ(scene.roots.GetStrandCount(), 1);
    const auto near = ReadEntries(scene.roots);
    ASSERT_EQ(near[0].size(), 2u);
    EXPECT_EQ(near[0][0].guideIndex, 1);
    EXPECT_NEAR(near[0][0].weight, (8.0f - 0.5f) / (8.0f - 0.5f + 8.0f - 7.5f), 1e-5f);
}

// The circle search over a k-d tree finds exactly what a scan of every guide finds.
TEST(HairFromGuides, CircleSearchMatchesAScanOfEveryGuide)
{
    Scene scene(MakePlaneMesh(20.0f, 20.0f, 8, 8));
    scene.GrowGuides(RootGenerator::RandomArea, 60, 3, 1.0f);
    scene.generator.SetRootCount(500);
    scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
    scene.generator.SetAutoPart(false);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    const int guideCount = scene.guides.GetStrandCount();
    std::vector<Vector3> guideRoots;
    for (int g = 0; g < guideCount; ++g)
    {
        guideRoots.push_back(ReadStrand(scene.guides, g, CoordinateSpace_Object)[0]);
    }
    std::vector<float> radii(static_cast<std::size_t>(guideCount), 1e30f);
    for (int g = 0; g < guideCount; ++g)
    {
        for (int h = 0; h < guideCount; ++h)
        {
            if (g != h)
            {
                radii[std::size_t(g)] =
                    std::min(radii[std::size_t(g)], (guideRoots[std::size_t(g)] - guideRoots[std::size_t(h)]).length());
            }
        }
    }
    const std::vector<unsigned> ids = AllIds(scene.guides);
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(scene.roots.GetStrandCount()));
    scene.roots.GetSurfaceDependencies(0, scene.roots.GetStrandCount(), positions.data());
    const auto entries = ReadEntries(scene.roots);
    ASSERT_GT(scene.roots.GetStrandCount(), 0);
    for (std::size_t r = 0; r < positions.size(); ++r)
    {
        const Vector3 root =
            Zantiv::Hirsuvel::GetSurfacePoint(scene.mesh, positions[r].faceIndex, positions[r].barycentricCoordinate);
        std::map<unsigned, float> expected;
        float sum = 0.0f;
        for (int g = 0; g < guideCount; ++g)
        {
            const float distance = (root - guideRoots[std::size_t(g)]).length();
            if (distance < radii[std::size_t(g)])
            {
                expected[ids[std::size_t(g)]] = radii[std::size_t(g)] - distance;
                sum += radii[std::size_t(g)] - distance;
            }
        }
        ASSERT_EQ(entries[r].size(), expected.size()) << r;
        for (std::size_t e = 0; e < entries[r].size(); ++e)
        {
            const auto& entry = entries[r][e];
            ASSERT_EQ(expected.count(unsigned(entry.guideIndex)), 1u);
            EXPECT_NEAR(entry.weight, expected[unsigned(entry.guideIndex)] / sum, 1e-4f);
            if (e > 0)
            {
                EXPECT_GE(entries[r][e - 1].weight, entry.weight);
            }
        }
    }
}

// On a square plane whose texture coordinates scale it evenly, circles searched in texture space find the guides
// the circles on the mesh find, with the same weights up to rounding; the roots' texture coordinates and the grid
// over them come after the roots are placed.
TEST(HairFromGuides, TextureSpaceCirclesFindWhatMeshCirclesFind)
{
    std::map<unsigned, std::map<int, float>> weights[2];
    for (const bool textureSpace : {false, true})
    {
        Scene scene(MakePlaneMesh(20.0f, 20.0f, 8, 8));
        scene.GrowGuides(RootGenerator::RandomArea, 60, 3, 1.0f);
        scene.generator.SetRootCount(3000);
        scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
        scene.generator.SetAutoPart(false);
        scene.generator.SetBool(Generator::Parameter_InterpolateGuidesInUvSpace, textureSpace);
        ASSERT_TRUE(scene.generator.GenRoots(false));
        const std::vector<unsigned> ids = AllIds(scene.roots);
        const auto entries = ReadEntries(scene.roots);
        ASSERT_EQ(entries.size(), ids.size());
        for (std::size_t r = 0; r < ids.size(); ++r)
        {
            for (const GuideDependency2& entry : entries[r])
            {
                weights[textureSpace][ids[r]][entry.guideIndex] = entry.weight;
            }
        }
    }
    ASSERT_GT(weights[0].size(), 2000u);
    std::size_t common = 0;
    for (const auto& [id, meshWeights] : weights[0])
    {
        const auto found = weights[1].find(id);
        if (found == weights[1].end())
        {
            continue;
        }
        ++common;
        ASSERT_EQ(found->second.size(), meshWeights.size()) << id;
        for (const auto& [guide, weight] : meshWeights)
        {
            ASSERT_EQ(found->second.count(guide), 1u) << id;
            EXPECT_NEAR(found->second.at(guide), weight, 1e-4f) << id;
        }
    }
    // Roots on a circle's very edge may be kept in one space only.
    EXPECT_GT(common, weights[0].size() - weights[0].size() / 100);
    EXPECT_GT(common, weights[1].size() - weights[1].size() / 100);
}

// A parting plane between two guides cuts the far guide from the roots on the near side.
TEST(HairFromGuides, PartingsCutTheFarGuide)
{
    for (int area : {0, 2})
    {
        PlaneScene scene;
        scene.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))},
                        {scene.At(-2, 0), scene.At(2, 0)});
        scene.PlaceNumberedRoots({scene.At(-1, 0), scene.At(1.5f, 0.5f), scene.At(-1, 4.9f)});
        scene.generator.SetInt(Generator::Parameter_GuideArea, area);
        scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 2);
        scene.generator.SetBool(Generator::Parameter_GuideAreaCircleThroughNearest, false);
        scene.generator.SetFloat(Generator::Parameter_GuideAreaCircleRadius, 20.0f);
        // The plane x = 0, its parting line along z from -1 to 1, threshold 2.
        scene.generator.SetPartings({{Vector3(0, 0, -1), Vector3(0, 0, 1), Vector3(1, 0, 0), 2.0f}});
        ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
        ASSERT_EQ(scene.roots.GetStrandCount(), 3);
        const auto entries = ReadEntries(scene.roots);
        SCOPED_TRACE(area);
        if (area == 2)
        {
            ASSERT_EQ(entries[0].size(), 1u);
            EXPECT_EQ(entries[0][0].guideIndex, 0);
            ASSERT_EQ(entries[1].size(), 1u);
            EXPECT_EQ(entries[1][0].guideIndex, 1);
            // Far from the parting line the plane does not separate.
            EXPECT_EQ(entries[2].size(), 2u);
        }
        else
        {
            GuideDependency dependencies[3];
            ASSERT_TRUE(scene.roots.GetGuideDependencies(0, 3, dependencies));
            EXPECT_EQ(dependencies[0].guideIndices[0], 0);
            EXPECT_EQ(dependencies[0].guideIndices[1], 0); // the far guide's weight goes to the near one
            EXPECT_GT(dependencies[0].weights[1], 0.0f);
            EXPECT_EQ(dependencies[1].guideIndices[0], 1);
            EXPECT_EQ(dependencies[1].guideIndices[1], 1);
            EXPECT_NE(dependencies[2].guideIndices[0], dependencies[2].guideIndices[1]);
        }
    }
}

TEST(HairFromGuides, AutoPartAndProximity)
{
    PlaneScene scene;
    scene.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(3, Vector3(0, 0, 0), Vector3(0, -1, 0)),
                     Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))},
                    {scene.At(-1, 0), scene.At(1, 0), scene.At(0, 3)});
    scene.PlaceNumberedRoots({scene.At(-0.5f, 0), scene.At(4.5f, -4.5f)});
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    scene.generator.SetAutoPart(true);
    ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
    GuideDependency dependencies[2];
    ASSERT_TRUE(scene.roots.GetGuideDependencies(0, 2, dependencies));
    // Guide 1 points the other way: replaced by the first guide.
    EXPECT_EQ(dependencies[0].guideIndices[0], 0);
    EXPECT_EQ(dependencies[0].guideIndices[1], 0);
    EXPECT_EQ(dependencies[0].guideIndices[2], 2);

    // Proximity: the far root goes.
    scene.PlaceNumberedRoots({scene.At(-0.5f, 0), scene.At(4.5f, -4.5f)});
    scene.generator.SetBool(Generator::Parameter_UseGuideProximity, true);
    scene.generator.SetFloat(Generator::Parameter_GuideProximityDistance, 3.0f);
    ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
    EXPECT_EQ(AllIds(scene.roots), (std::vector<unsigned>{100}));
}

// Automatic partings part two guides whose tips are farther apart than the distance threshold, by the length as
// Vector3::length rounds it: thresholds a rounding step or two from that length, and from its square's neighbours.
TEST(HairFromGuides, AutoPartDistanceFollowsTheRoundedLength)
{
    for (const float offset : {0.3f, 1.7f, 1000.0f})
    {
        const Vector3 tipA(0.0f, 2.0f, 0.0f);
        const Vector3 tipB(offset, 2.0f, 0.125f);
        const float length = (tipA - tipB).length();
        std::vector<float> thresholds;
        for (const double squareShare : {1.0, 1.0 - 1e-6, 1.0 + 1e-6, 1.0 - 2e-6, 1.0 + 2e-6})
        {
            float threshold = float(double(length) / std::sqrt(squareShare));
            threshold = std::nextafter(std::nextafter(threshold, 0.0f), 0.0f);
            for (int step = 0; step < 5; ++step)
            {
                thresholds.push_back(threshold);
                threshold = std::nextafter(threshold, 1e30f);
            }
        }
        for (const float threshold : thresholds)
        {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " threshold " << threshold);
            PlaneScene scene;
            scene.SetGuides({{Vector3(0, 0, 0), Vector3(0, 1, 0), tipA}, {Vector3(0, 0, 0), Vector3(0, 1, 0), tipB}},
                            {scene.At(-1, 0), scene.At(1, 0)});
            scene.PlaceNumberedRoots({scene.At(-0.5f, 0)});
            scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
            scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 2);
            scene.generator.SetAutoPart(true);
            scene.generator.SetAutoPartThresholds(-1.0f, threshold);
            ASSERT_TRUE(scene.generator.GenerateHairGuideDependencies());
            GuideDependency dependency;
            ASSERT_TRUE(scene.roots.GetGuideDependencies(0, 1, &dependency));
            EXPECT_EQ(dependency.guideIndices[0], 0);
            // A parted guide is replaced by the first.
            EXPECT_EQ(dependency.guideIndices[1], length > threshold ? 0 : 1);
        }
    }
}

// The generator tells a generation its candidates' one value exactly when no density map or colour set reads them,
// and that value decides each threshold as GetDistributionValue does.
TEST(HairFromGuides, PlainDistributionValueDecidesAsTheDistributionValue)
{
    PlaneScene scene;
    const MeshSurfacePosition position = scene.At(1, 1);
    for (const float fraction : {1.0f, 0.5f, 1e-5f, 0.0f})
    {
        scene.generator.SetCountFraction(fraction);
        const std::optional<float> plain = scene.generator.GetPlainDistributionValue();
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, fraction);
        for (const float threshold : {0.0f, 0.25f, 0.5f - 1e-5f, std::nextafter(0.5f - 1e-5f, 1.0f), 0.5f, 1.0f})
        {
            float value = -1.0f;
            const bool accepted = scene.generator.GetDistributionValue(Vector3(0, 0, 0), position, value, threshold);
            EXPECT_EQ(accepted, !(*plain < threshold + 1e-5f)) << fraction << " " << threshold;
            EXPECT_EQ(value, *plain);
        }
    }
    scene.mesh.AddVertexColorSet(std::vector<Vector3>(scene.mesh.GetVertexArray().size(), Vector3(1, 1, 1)));
    scene.generator.SetDistributionChannel(Zantiv::Plugins::MeshValueSource(2, 0));
    EXPECT_FALSE(scene.generator.GetPlainDistributionValue().has_value());
    scene.generator.SetDistributionChannel(Zantiv::Plugins::MeshValueSource());
    EXPECT_TRUE(scene.generator.GetPlainDistributionValue().has_value());
    const RampMap map(1.0f, 0.0f);
    scene.generator.SetDistributionMap(Zantiv::Hirsuvel::StrandMapSampler(&map, false), 0);
    EXPECT_FALSE(scene.generator.GetPlainDistributionValue().has_value());
}

// The guides are prepared while the roots are placed: roots that cannot be placed leave the roots hair as it was,
// with only the placement's warning, and guides too few for the roots leave it empty.
TEST(HairFromGuides, RootPassFailuresLeaveOrEmptyTheRoots)
{
    for (const int area : {Generator::GuideArea_Circle, Generator::GuideArea_NClosestGuides})
    {
        SCOPED_TRACE(area);
        ReportCapture capture;
        Scene tiny(MakePlaneMesh(1e-3f, 1e-3f, 1, 1));
        tiny.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)),
                        Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))},
                       {tiny.At(0, 0), tiny.At(1e-4f, 0), tiny.At(0, 1e-4f)});
        tiny.PlaceNumberedRoots({tiny.At(0, 0), tiny.At(1e-4f, 1e-4f), tiny.At(-1e-4f, 0)});
        tiny.generator.SetInt(Generator::Parameter_GuideArea, area);
        tiny.generator.SetGenerationMethod(RootGenerator::RandomArea);
        tiny.generator.SetRootCount(100);
        EXPECT_FALSE(tiny.generator.GenRoots(false));
        EXPECT_EQ(AllIds(tiny.roots), (std::vector<unsigned>{100, 101, 102}));
        EXPECT_EQ(capture.log.Count(L"Surface area is too small. Not generating..."), 1);

        PlaneScene plane;
        plane.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))}, {plane.At(0, 0)});
        plane.PlaceNumberedRoots({plane.At(1, 1)});
        plane.generator.SetInt(Generator::Parameter_GuideArea, area);
        plane.generator.SetGenerationMethod(RootGenerator::RandomArea);
        plane.generator.SetRootCount(100);
        EXPECT_FALSE(plane.generator.GenRoots(false));
        EXPECT_EQ(plane.roots.GetStrandCount(), 0);
    }
}

TEST(HairFromGuides, TooFewGuidesAndMissingTextureCoordinates)
{
    ReportCapture capture;
    PlaneScene scene;
    scene.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))}, {scene.At(0, 0)});
    scene.PlaceNumberedRoots({scene.At(1, 1)});
    EXPECT_FALSE(scene.generator.GenerateHairGuideDependencies());
    EXPECT_EQ(scene.roots.GetStrandCount(), 0);

    InMemoryPolygonMeshSA cube = MakeCubeMesh(2.0f);
    scene.generator.SetDistributionMesh(&cube);
    scene.SetGuides({Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))},
                    {MeshSurfacePosition{0, Vector3(1, 0, 0)}, MeshSurfacePosition{1, Vector3(1, 0, 0)}});
    scene.PlaceNumberedRoots({MeshSurfacePosition{2, Vector3(1, 0, 0)}});
    scene.generator.SetBool(Generator::Parameter_InterpolateGuidesInUvSpace, true);
    EXPECT_FALSE(scene.generator.GenerateHairGuideDependencies());
    EXPECT_EQ(scene.roots.GetStrandCount(), 0);
    EXPECT_EQ(capture.log.Count(L"Cannot interpolate in UV space because mesh does not contain texture coordinates. "
                                L"Turn \"Use UV Coords\" option off to fix."),
              1);
}

TEST(HairFromGuides, RootPassChecksAndGuideFaces)
{
    ReportCapture capture;
    Scene scene(MakePlaneMesh(10.0f, 10.0f, 10, 10));
    scene.guides.SetHasSurfaceDependency(true);
    scene.guides.SetStrandCount(2);
    FillHair(scene.guides, {Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0)), Line(3, Vector3(0, 0, 0), Vector3(0, 1, 0))});
    const MeshSurfacePosition guidePositions[2] = {{0, Vector3(0.3f, 0.3f, 0.4f)}, {99, Vector3(0.3f, 0.3f, 0.4f)}};
    scene.guides.SetSurfaceDependencies(0, 2, guidePositions);
    scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
    scene.generator.SetRootCount(20000);

    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_Barycentric);
    scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 4);
    EXPECT_FALSE(scene.generator.GenRoots(false));
    EXPECT_EQ(capture.LastCondition(), "guideCount >= 1 && guideCount <= 3");
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_Circle);
    scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 7);
    scene.generator.SetBool(Generator::Parameter_GuideAreaCircleThroughNearest, false);
    scene.generator.SetFloat(Generator::Parameter_GuideAreaCircleRadius, 100.0f);

    for (int iterations : {0, 1, 2})
    {
        scene.generator.SetBool(Generator::Parameter_UseGuideFaces, true);
        scene.generator.SetInt(Generator::Parameter_GuideFacesIterationCount, iterations);
        ASSERT_TRUE(scene.generator.GenRoots(false));
        std::set<int> faces;
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(scene.roots.GetStrandCount()));
        scene.roots.GetSurfaceDependencies(0, scene.roots.GetStrandCount(), positions.data());
        for (const auto& position : positions)
        {
            faces.insert(position.faceIndex);
        }
        if (iterations <= 1)
        {
            EXPECT_EQ(faces, (std::set<int>{0, 99}));
        }
        else
        {
            // Two rings of edge neighbours around triangles 0 and 99.
            EXPECT_GT(faces.size(), 6u);
            EXPECT_LT(faces.size(), 30u);
            EXPECT_EQ(faces.count(0) + faces.count(99), 2u);
        }
    }
    scene.generator.SetBool(Generator::Parameter_UseGuideFaces, false);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    EXPECT_GT(scene.roots.GetStrandCount(), 19000);

    // A quarter of the candidates.
    scene.generator.SetCountFraction(0.25f);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    EXPECT_NEAR(double(scene.roots.GetStrandCount()), 5000.0, 300.0);
    scene.generator.SetCountFraction(1.0f);

    // A colour set black on the left half.
    std::vector<Vector3> colours;
    for (const Vector3& vertex : scene.mesh.GetVertexArray())
    {
        colours.push_back(vertex[0] < 0.0f ? Vector3(0, 0, 0) : Vector3(1, 1, 1));
    }
    scene.mesh.AddVertexColorSet(colours);
    scene.generator.SetDistributionChannel(Zantiv::Plugins::MeshValueSource(2, 0));
    ASSERT_TRUE(scene.generator.GenRoots(false));
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(scene.roots.GetStrandCount()));
    scene.roots.GetSurfaceDependencies(0, scene.roots.GetStrandCount(), positions.data());
    for (const auto& position : positions)
    {
        EXPECT_GT(Zantiv::Hirsuvel::GetSurfacePoint(scene.mesh, position.faceIndex, position.barycentricCoordinate)[0],
                  -1.0f - 1e-4f);
    }

    // A method that needs texture coordinates on a mesh without them does nothing.
    InMemoryPolygonMeshSA cube = MakeCubeMesh(1.0f);
    scene.generator.SetDistributionMesh(&cube);
    scene.generator.SetGenerationMethod(RootGenerator::RandomUV);
    const int before = scene.roots.GetStrandCount();
    EXPECT_TRUE(scene.generator.GenRoots(false));
    EXPECT_EQ(scene.roots.GetStrandCount(), before);
}

// The whole road on a sphere: guides, roots, dependencies and strands with each guide search and interpolation,
// the same on any number of threads.
TEST(HairFromGuides, WholeRoadIsTheSameOnAnyNumberOfThreads)
{
    InMemoryPolygonMeshSA sphere = MakeSphereMesh(10.0f, 10, 12);
    TestHair guides;
    GrowGuides(guides, sphere, RootGenerator::Vertex, 0, 8, 3.0f, 0.3f);
    struct Case
    {
        int area;
        int triangulation;
        int interpolation;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{0, 0, 1}, Case{0, 0, 2}, Case{1, 0, 1}, Case{1, 1, 1}, Case{2, 0, 1}, Case{2, 0, 2}})
    {
        SCOPED_TRACE(testing::Message() << c.area << " " << c.triangulation << " " << c.interpolation);
        TestHair outputs[2];
        TestHair roots[2];
        for (int run = 0; run < 2; ++run)
        {
            ParallelSwitch parallel(run == 0);
            outputs[run].SetHasStrandToObjectTransforms(true);
            outputs[run].SetHasSurfaceDependency(true);
            outputs[run].SetUsesStrandTopology(true);
            Generator generator;
            generator.SetDistributionMesh(&sphere);
            generator.SetHairObjects(&guides, &outputs[run], &roots[run]);
            generator.SetGenerationMethod(RootGenerator::Even);
            generator.SetRootCount(400);
            generator.SetInt(Generator::Parameter_GuideArea, c.area);
            generator.SetInt(Generator::Parameter_GuideAreaBarycentricTriangulationType, c.triangulation);
            generator.SetInt(Generator::Parameter_Interpolation2, c.interpolation);
            ASSERT_TRUE(generator.GenRoots(false));
            generator.UpdateState();
        }
        ASSERT_GT(outputs[0].GetStrandCount(), 300);
        EXPECT_EQ(AllIds(outputs[0]), AllIds(outputs[1]));
        EXPECT_EQ(AllPoints(outputs[0], CoordinateSpace_Object), AllPoints(outputs[1], CoordinateSpace_Object));
        // Strands stand on their roots and follow the guides outwards.
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(outputs[0].GetStrandCount()));
        outputs[0].GetSurfaceDependencies(0, outputs[0].GetStrandCount(), positions.data());
        for (int s = 0; s < outputs[0].GetStrandCount(); s += 17)
        {
            const std::vector<Vector3> points = ReadStrand(outputs[0], s, CoordinateSpace_Object);
            const Vector3 root = Zantiv::Hirsuvel::GetSurfacePoint(sphere, positions[std::size_t(s)].faceIndex,
                                                                   positions[std::size_t(s)].barycentricCoordinate);
            ExpectNear(points[0], root, 1e-3f);
            EXPECT_GT((points.back() - points[0]).Normalized().dot(root.Normalized()), 0.8f);
        }
    }
}

// The root pass weighs the roots it places before they reach the roots hair, which then receives the kept roots
// alone: the roots hair ends as when the placed roots are written to it and weighed from there, roots dropped by
// the guide circles or by guide proximity included.
TEST(HairFromGuides, PlacedRootsEndAsRootsWeighedFromTheHair)
{
    InMemoryPolygonMeshSA sphere = MakeSphereMesh(1.0f, 16, 32);
    TestHair guides;
    GrowGuides(guides, sphere, RootGenerator::Even, 200, 5, 0.5f);
    struct Case
    {
        const char* name;
        int area;
        bool proximity;
    };
    const auto bytesOf = [](const auto* values, std::size_t count)
    {
        const auto* first = reinterpret_cast<const unsigned char*>(values);
        return std::vector<unsigned char>(first, first + count * sizeof(values[0]));
    };
    // Ids, surface positions, guide entries and the fixed guide records of a roots hair, byte for byte.
    const auto contents = [&](const TestHair& roots)
    {
        const int count = roots.GetStrandCount();
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(count));
        std::vector<GuideDependency> dependencies(static_cast<std::size_t>(count));
        EXPECT_TRUE(count == 0 || roots.GetSurfaceDependencies(0, count, positions.data()));
        EXPECT_TRUE(count == 0 || roots.GetGuideDependencies(0, count, dependencies.data()));
        std::vector<unsigned char> bytes = bytesOf(positions.data(), positions.size());
        const std::vector<unsigned char> records = bytesOf(dependencies.data(), dependencies.size());
        bytes.insert(bytes.end(), records.begin(), records.end());
        for (const std::vector<GuideDependency2>& entries : ReadEntries(roots))
        {
            const std::vector<unsigned char> entryBytes = bytesOf(entries.data(), entries.size());
            bytes.push_back(static_cast<unsigned char>(entries.size()));
            bytes.insert(bytes.end(), entryBytes.begin(), entryBytes.end());
        }
        return std::make_pair(AllIds(roots), bytes);
    };
    for (const Case& c : {Case{"circles", Generator::GuideArea_Circle, false},
                          Case{"circles and proximity", Generator::GuideArea_Circle, true},
                          Case{"closest guides and proximity", Generator::GuideArea_NClosestGuides, true},
                          Case{"mesh triangles and proximity", Generator::GuideArea_Barycentric, true}})
    {
        SCOPED_TRACE(c.name);
        TestHair roots[2];
        TestHair outputs[2];
        Generator generators[2];
        for (int k = 0; k < 2; ++k)
        {
            generators[k].SetDistributionMesh(&sphere);
            generators[k].SetHairObjects(&guides, &outputs[k], &roots[k]);
            generators[k].SetGenerationMethod(RootGenerator::RandomArea);
            generators[k].SetRootCount(5000);
            generators[k].SetRandomSeed(5);
            generators[k].SetInt(Generator::Parameter_GuideArea, c.area);
            generators[k].SetBool(Generator::Parameter_UseGuideProximity, c.proximity);
            generators[k].SetFloat(Generator::Parameter_GuideProximityDistance, 0.08f);
        }
        ASSERT_TRUE(generators[0].GenRoots(false));

        RootGenerator::RootList placed;
        ASSERT_TRUE(generators[1].GenerateRoots(RootGenerator::RandomArea, placed));
        roots[1].SetHasSurfaceDependency(true);
        roots[1].SetHasGuideDependency(true);
        roots[1].SetUsesStrandIds(true);
        roots[1].SetStrandCount(int(placed.size()));
        RootGenerator::WriteRootsToHair(placed, roots[1]);
        ASSERT_TRUE(generators[1].GenRoots(true));

        EXPECT_GT(roots[0].GetStrandCount(), 1000);
        EXPECT_LT(roots[0].GetStrandCount(), int(placed.size()));
        EXPECT_TRUE(contents(roots[0]) == contents(roots[1]));
    }
}

// Valid roots skip the root pass: the same roots get fresh dependencies.
TEST(HairFromGuides, ValidRootsOnlyGetNewDependencies)
{
    Scene scene(MakePlaneMesh(10.0f, 10.0f, 4, 4));
    scene.GrowGuides(RootGenerator::Vertex, 0, 4, 1.0f);
    scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
    scene.generator.SetRootCount(100);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    const std::vector<unsigned> ids = AllIds(scene.roots);
    scene.generator.SetRandomSeed(5);
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    ASSERT_TRUE(scene.generator.GenRoots(true));
    EXPECT_EQ(AllIds(scene.roots), ids);
    for (const auto& entries : ReadEntries(scene.roots))
    {
        EXPECT_EQ(entries.size(), 3u);
    }
    // The copy-input method always makes its roots again (none).
    scene.generator.SetGenerationMethod(RootGenerator::GuidesAsHair);
    scene.generator.GenRoots(true);
    EXPECT_EQ(scene.roots.GetStrandCount(), 0);
}

// An output hair used again for new roots stands its strands on the new roots.
TEST(HairFromGuides, ReusedOutputFollowsNewRoots)
{
    Scene scene(MakeSphereMesh(10.0f, 8, 10));
    scene.GrowGuides(RootGenerator::Vertex, 0, 5, 3.0f);
    scene.output.SetHasStrandToObjectTransforms(true);
    scene.output.SetHasSurfaceDependency(true);
    scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
    scene.generator.SetRootCount(200);
    for (int seed : {1, 2})
    {
        scene.generator.SetRandomSeed(seed);
        ASSERT_TRUE(scene.generator.GenRoots(false));
        scene.generator.UpdateState();
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(scene.output.GetStrandCount()));
        scene.output.GetSurfaceDependencies(0, scene.output.GetStrandCount(), positions.data());
        for (int s = 0; s < scene.output.GetStrandCount(); ++s)
        {
            ExpectNear(ReadStrand(scene.output, s, CoordinateSpace_Object)[0],
                       Zantiv::Hirsuvel::GetSurfacePoint(scene.mesh, positions[std::size_t(s)].faceIndex,
                                                         positions[std::size_t(s)].barycentricCoordinate),
                       1e-3f);
        }
    }
}

// The output, with strand transforms and surface positions, interpolated once for 200 roots at random by area
// under guides grown from the mesh's vertices.
void InterpolateRandomRoots(Scene& scene)
{
    scene.GrowGuides(RootGenerator::Vertex, 0, 5, 3.0f);
    scene.output.SetHasStrandToObjectTransforms(true);
    scene.output.SetHasSurfaceDependency(true);
    scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
    scene.generator.SetRootCount(200);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    scene.generator.UpdateState();
}

// The output takes the roots' surface positions as its own: changing the output's afterwards leaves the roots' as
// they were, changing the roots' leaves the output's until the next pass, which then follows the roots' new ones.
TEST(HairFromGuides, OutputSurfacePositionsStayApartFromTheRoots)
{
    Scene scene(MakeSphereMesh(10.0f, 8, 10));
    ASSERT_NO_FATAL_FAILURE(InterpolateRandomRoots(scene));
    const int count = scene.roots.GetStrandCount();
    ASSERT_GT(count, 100);
    ASSERT_EQ(scene.output.GetStrandCount(), count);
    const auto read = [count](const IHair& hair)
    {
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(count));
        EXPECT_TRUE(hair.GetSurfaceDependencies(0, count, positions.data()));
        return positions;
    };
    const auto same = [](const std::vector<MeshSurfacePosition>& a, const std::vector<MeshSurfacePosition>& b)
    { return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MeshSurfacePosition)) == 0; };
    const auto atCorner = [](std::vector<MeshSurfacePosition> positions, int corner)
    {
        for (MeshSurfacePosition& position : positions)
        {
            position.barycentricCoordinate = Vector3(0.0f, 0.0f, 0.0f);
            position.barycentricCoordinate[corner] = 1.0f;
        }
        return positions;
    };
    const std::vector<MeshSurfacePosition> roots = read(scene.roots);
    EXPECT_TRUE(same(read(scene.output), roots));

    const std::vector<MeshSurfacePosition> outputMoved = atCorner(roots, 0);
    ASSERT_TRUE(scene.output.SetSurfaceDependencies(0, count, outputMoved.data()));
    EXPECT_TRUE(same(read(scene.roots), roots));
    const std::vector<MeshSurfacePosition> rootsMoved = atCorner(roots, 1);
    ASSERT_TRUE(scene.roots.SetSurfaceDependencies(0, count, rootsMoved.data()));
    EXPECT_TRUE(same(read(scene.output), outputMoved));

    scene.generator.UpdateState();
    EXPECT_TRUE(same(read(scene.output), rootsMoved));
    for (int s = 0; s < count; ++s)
    {
        const MeshSurfacePosition& position = rootsMoved[std::size_t(s)];
        ExpectNear(ReadStrand(scene.output, s, CoordinateSpace_Object)[0],
                   Zantiv::Hirsuvel::GetSurfacePoint(scene.mesh, position.faceIndex, position.barycentricCoordinate),
                   1e-3f);
    }
}

// The output takes the roots' ids as its own: changing the roots' ids leaves the output's until the next pass, which
// then follows them.
TEST(HairFromGuides, OutputIdsStayApartFromTheRoots)
{
    Scene scene(MakeSphereMesh(10.0f, 8, 10));
    ASSERT_NO_FATAL_FAILURE(InterpolateRandomRoots(scene));
    const int count = scene.roots.GetStrandCount();
    ASSERT_GT(count, 100);
    ASSERT_TRUE(scene.roots.HasStrandIds());
    const auto read = [count](const IHair& hair)
    {
        std::vector<unsigned> ids(static_cast<std::size_t>(count));
        EXPECT_TRUE(hair.GetStrandIds(0, count, ids.data()));
        return ids;
    };
    const std::vector<unsigned> roots = read(scene.roots);
    EXPECT_EQ(read(scene.output), roots);
    std::vector<unsigned> renumbered(roots.rbegin(), roots.rend());
    for (unsigned& id : renumbered)
    {
        id += 5000u;
    }
    ASSERT_TRUE(scene.roots.SetStrandIds(0, count, renumbered.data()));
    EXPECT_EQ(read(scene.output), roots);
    scene.generator.UpdateState();
    EXPECT_EQ(read(scene.output), renumbered);
    EXPECT_EQ(read(scene.roots), renumbered);
}

// The output takes the roots' guide entries as its own: changing the roots' entries (the same count, other weights)
// leaves the output's until the next pass, which then follows them as an output made fresh from those roots does.
TEST(HairFromGuides, OutputGuideEntriesStayApartFromTheRoots)
{
    Scene scene(MakeSphereMesh(10.0f, 8, 10));
    ASSERT_NO_FATAL_FAILURE(InterpolateRandomRoots(scene));
    const int count = scene.roots.GetStrandCount();
    ASSERT_GT(count, 100);
    const auto same =
        [](const std::vector<std::vector<GuideDependency2>>& a, const std::vector<std::vector<GuideDependency2>>& b)
    {
        if (a.size() != b.size())
        {
            return false;
        }
        for (std::size_t s = 0; s < a.size(); ++s)
        {
            if (a[s].size() != b[s].size() ||
                (!a[s].empty() && std::memcmp(a[s].data(), b[s].data(), a[s].size() * sizeof(GuideDependency2)) != 0))
            {
                return false;
            }
        }
        return true;
    };
    const auto readAll = [](const IHair& hair)
    {
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < hair.GetStrandCount(); ++s)
        {
            strands.push_back(ReadStrand(hair, s, CoordinateSpace_Object));
        }
        return strands;
    };
    const auto roots = ReadEntries(scene.roots);
    EXPECT_TRUE(same(ReadEntries(scene.output), roots));
    const auto before = readAll(scene.output);

    // Every root's whole weight on its first entry.
    auto changed = roots;
    std::vector<unsigned> offsets;
    std::vector<GuideDependency2> pairs;
    bool weightsMoved = false;
    for (auto& entries : changed)
    {
        offsets.push_back(unsigned(pairs.size()));
        for (std::size_t e = 0; e < entries.size(); ++e)
        {
            const float weight = e == 0 ? 1.0f : 0.0f;
            weightsMoved |= entries[e].weight != weight;
            entries[e].weight = weight;
            pairs.push_back(entries[e]);
        }
    }
    ASSERT_TRUE(weightsMoved);
    const GuideDependencyEntriesInput input{offsets.data(), int(pairs.size()), pairs.data()};
    ASSERT_TRUE(scene.roots.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, count, &input));
    EXPECT_TRUE(same(ReadEntries(scene.output), roots));

    scene.generator.UpdateState();
    EXPECT_TRUE(same(ReadEntries(scene.output), changed));
    const auto after = readAll(scene.output);
    ASSERT_EQ(after.size(), before.size());
    bool anyMoved = false;
    for (std::size_t s = 0; s < after.size(); ++s)
    {
        anyMoved |= after[s].size() != before[s].size() ||
                    std::memcmp(after[s].data(), before[s].data(), after[s].size() * sizeof(Vector3)) != 0;
    }
    EXPECT_TRUE(anyMoved) << "the strands ignored the roots' new weights";
    TestHair fresh;
    fresh.SetHasStrandToObjectTransforms(true);
    fresh.SetHasSurfaceDependency(true);
    scene.generator.SetHairObjects(&scene.guides, &fresh, &scene.roots);
    scene.generator.UpdateState();
    const auto made = readAll(fresh);
    ASSERT_EQ(made.size(), after.size());
    for (std::size_t s = 0; s < made.size(); ++s)
    {
        ASSERT_EQ(made[s].size(), after[s].size()) << "strand " << s;
        EXPECT_EQ(std::memcmp(made[s].data(), after[s].data(), made[s].size() * sizeof(Vector3)), 0) << "strand " << s;
    }
}

// A fresh output hair and one that stood strands on the same roots before get the same strands and strand frames
// (with per-strand rotation angles, which a frame must be turned by once only).
TEST(HairFromGuides, FreshAndReusedOutputsGetTheSameStrands)
{
    Scene scene(MakeSphereMesh(10.0f, 8, 10));
    scene.GrowGuides(RootGenerator::Vertex, 0, 5, 3.0f);
    scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
    scene.generator.SetRootCount(200);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    auto configure = [](TestHair& hair)
    {
        hair.SetHasStrandToObjectTransforms(true);
        hair.SetHasSurfaceDependency(true);
        hair.SetUsingPerStrandRotationAngles(true);
    };
    configure(scene.output);
    scene.generator.UpdateState();
    scene.generator.UpdateState();
    TestHair fresh;
    configure(fresh);
    scene.generator.SetHairObjects(&scene.guides, &fresh, &scene.roots);
    scene.generator.UpdateState();

    const int strands = scene.output.GetStrandCount();
    ASSERT_GT(strands, 100);
    ASSERT_EQ(fresh.GetStrandCount(), strands);
    std::vector<StrandTransform> reusedFrames(static_cast<std::size_t>(strands));
    std::vector<StrandTransform> freshFrames(static_cast<std::size_t>(strands));
    ASSERT_TRUE(scene.output.GetStrandToObjectTransforms(0, strands, reusedFrames.data()));
    ASSERT_TRUE(fresh.GetStrandToObjectTransforms(0, strands, freshFrames.data()));
    for (int s = 0; s < strands; ++s)
    {
        SCOPED_TRACE(s);
        ExpectNear(freshFrames[std::size_t(s)], reusedFrames[std::size_t(s)], 1e-6f);
        const std::vector<Vector3> reused = ReadStrand(scene.output, s, CoordinateSpace_Object);
        const std::vector<Vector3> made = ReadStrand(fresh, s, CoordinateSpace_Object);
        ASSERT_EQ(made.size(), reused.size());
        for (std::size_t p = 0; p < made.size(); ++p)
        {
            ExpectNear(made[p], reused[p], 1e-5f);
        }
    }
}

// Many strands in several blocks: a layout that changes only in a late block, with the same total, is set again in
// full, and the points follow it.
TEST(HairFromGuides, ReusedOutputFollowsALateLayoutChange)
{
    PlaneScene scene;
    const int count = 3 * 4096 + 100;
    const int late = count - 50;
    scene.PlaceNumberedRoots(std::vector<MeshSurfacePosition>(std::size_t(count), scene.At(0, 0)));
    std::vector<GuideDependency> dependencies(std::size_t(count), GuideDependency{{0, 0, 0}, {1.0f, 0.0f, 0.0f}});
    dependencies[std::size_t(late)].guideIndices[0] = 1;
    dependencies[std::size_t(late) + 1].guideIndices[0] = 2;
    scene.roots.SetGuideDependencies(0, count, dependencies.data());
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 1);
    scene.output.SetUsesStrandTopology(true);
    const std::vector<MeshSurfacePosition> guideRoots = {scene.At(-2, 0), scene.At(2, 0), scene.At(0, 2)};
    // Point counts of the three guides, pass by pass: the same again, the late two swapped, the same again.
    const int pointCounts[][3] = {{4, 7, 3}, {4, 7, 3}, {4, 3, 7}, {4, 3, 7}};
    for (const auto& counts : pointCounts)
    {
        SCOPED_TRACE(testing::Message() << counts[0] << " " << counts[1] << " " << counts[2]);
        scene.SetGuides({Line(counts[0], Vector3(0, 0, 0), Vector3(0, 1, 0)),
                         Line(counts[1], Vector3(0, 0, 0), Vector3(0, 2, 1)),
                         Line(counts[2], Vector3(0, 0, 0), Vector3(1, 1, 0))},
                        guideRoots);
        scene.generator.UpdateState();
        ASSERT_EQ(scene.output.GetStrandCount(), count);
        ASSERT_EQ(scene.output.GetVertexCount(), (count - 2) * counts[0] + counts[1] + counts[2]);
        const int lateFirst = late * counts[0];
        for (int k = 0; k < 2; ++k)
        {
            const int s = late + k;
            int pointCount = 0;
            int first = -1;
            ASSERT_TRUE(scene.output.GetStrandPointCounts(s, 1, &pointCount));
            ASSERT_TRUE(scene.output.GetStrandFirstVertexIndices(s, 1, &first));
            EXPECT_EQ(pointCount, counts[1 + k]);
            EXPECT_EQ(first, lateFirst + (k == 1 ? counts[1] : 0));
            std::vector<int> owners(static_cast<std::size_t>(pointCount), -1);
            ASSERT_TRUE(scene.output.GetVertexStrandIndices(first, pointCount, owners.data()));
            EXPECT_EQ(owners, std::vector<int>(static_cast<std::size_t>(pointCount), s)) << "strand " << s;
            const std::vector<Vector3> points = ReadStrand(scene.output, s, CoordinateSpace_Strand);
            ASSERT_EQ(int(points.size()), pointCount);
            EXPECT_EQ(points.back(),
                      Vector3(0, 0, 0) + float(pointCount - 1) * (k == 0 ? Vector3(0, 2, 1) : Vector3(1, 1, 0)))
                << "strand " << s;
        }
    }
}

// An output evaluated again keeps its vertex-to-strand table while its strands keep their point counts, and has it
// made again when they change, also when the total number of points stays the same.
TEST(HairFromGuides, ReusedOutputsVertexTableFollowsItsStrands)
{
    PlaneScene scene;
    scene.PlaceNumberedRoots({scene.At(-2, 0), scene.At(2, 0), scene.At(0, 2)});
    const GuideDependency dependencies[3] = {
        {{0, 1, 1}, {0.5f, 0.5f, 0.0f}}, {{1, 0, 0}, {0.9f, 0.1f, 0.0f}}, {{2, 1, 1}, {0.7f, 0.3f, 0.0f}}};
    scene.roots.SetGuideDependencies(0, 3, dependencies);
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    scene.generator.SetInt(Generator::Parameter_InterpolationGuideCount, 2);
    scene.output.SetUsesStrandTopology(true);
    // Point counts of the three guides, pass by pass: the same again, others, the same total in another order.
    const int pointCounts[][3] = {{5, 5, 5}, {5, 5, 5}, {7, 5, 3}, {5, 7, 3}, {5, 7, 3}, {2, 9, 3}};
    for (const auto& counts : pointCounts)
    {
        SCOPED_TRACE(testing::Message() << counts[0] << " " << counts[1] << " " << counts[2]);
        scene.SetGuides({Line(counts[0], Vector3(0, 0, 0), Vector3(0, 1, 0)),
                         Line(counts[1], Vector3(2, 0, 0), Vector3(0, 2, 1)),
                         Line(counts[2], Vector3(0, 0, 2), Vector3(1, 1, 0))},
                        {scene.At(-2, 0), scene.At(2, 0), scene.At(0, 2)});
        scene.generator.UpdateState();
        ASSERT_EQ(scene.output.GetStrandCount(), 3);
        int expectedFirst = 0;
        for (int s = 0; s < 3; ++s)
        {
            int pointCount = 0;
            int first = -1;
            ASSERT_TRUE(scene.output.GetStrandPointCounts(s, 1, &pointCount));
            ASSERT_TRUE(scene.output.GetStrandFirstVertexIndices(s, 1, &first));
            EXPECT_EQ(pointCount, counts[dependencies[s].guideIndices[0]]);
            EXPECT_EQ(first, expectedFirst);
            std::vector<int> owners(static_cast<std::size_t>(pointCount), -1);
            ASSERT_TRUE(scene.output.GetVertexStrandIndices(first, pointCount, owners.data()));
            EXPECT_EQ(owners, std::vector<int>(static_cast<std::size_t>(pointCount), s)) << "strand " << s;
            expectedFirst += pointCount;
        }
        EXPECT_EQ(scene.output.GetVertexCount(), expectedFirst);
    }
}

// The flat map: a grid of E rows and F columns over the sorted ids.
TEST(HairFromGuides, FlatMapTextureCoordinates)
{
    Scene scene(MakePlaneMesh(10.0f, 10.0f, 2, 5));
    scene.GrowGuides(RootGenerator::Vertex, 0, 5, 1.0f);
    scene.generator.SetGenerationMethod(RootGenerator::FaceCenter); // 10 polygons, ids 0 .. 9
    scene.generator.SetInt(Generator::Parameter_GuideArea, Generator::GuideArea_NClosestGuides);
    scene.generator.SetInt(Generator::Parameter_TextureGenerationMethod, Generator::TextureGeneration_FlatMap);
    scene.generator.ResetRandomGenerator(2048);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    scene.generator.UpdateState();
    ASSERT_EQ(scene.output.GetStrandCount(), 10);
    EXPECT_FLOAT_EQ(scene.generator.GetFlatMapStrandLength(), 1.0f / 3.0f);
    const auto& layout = scene.generator.GetFlatMapCoordinates();
    ASSERT_EQ(layout.size(), 10u);
    EXPECT_FLOAT_EQ(layout.at(1).first, 0.25f);
    EXPECT_FLOAT_EQ(layout.at(3).first, 0.75f);
    EXPECT_FLOAT_EQ(layout.at(3).second, 0.0f);
    EXPECT_FLOAT_EQ(layout.at(8).second, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(layout.at(9).first, 0.25f);

    // Strand 9 (id 9) has five points: v rises from 2/3 by 1/12.
    ASSERT_EQ(scene.output.GetTextureCoordinateChannelCount(), 1);
    const std::vector<unsigned> ids = AllIds(scene.output);
    const int strand = int(std::find(ids.begin(), ids.end(), 9u) - ids.begin());
    int first = 0;
    scene.output.GetStrandFirstVertexIndices(strand, 1, &first);
    Vector3 coordinates[5];
    ASSERT_TRUE(scene.output.GetTextureCoordinates(0, first, 5, coordinates, IHair::StrandDataType::PerVertex));
    for (int j = 0; j < 5; ++j)
    {
        ExpectNear(coordinates[j], Vector3(0.25f, 2.0f / 3.0f + float(j) / 12.0f, 0.0f));
    }

    // A viewport fraction shows fewer strands; each keeps its cell.
    scene.generator.SetCountFraction(0.5f);
    scene.generator.SetGenerationMethod(RootGenerator::RandomArea);
    scene.generator.SetRootCount(200);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    const auto fullLayout = scene.generator.GetFlatMapCoordinates();
    scene.generator.SetCountFraction(1.0f);
    ASSERT_TRUE(scene.generator.GenRoots(false));
    EXPECT_EQ(fullLayout, scene.generator.GetFlatMapCoordinates());

    // Inherited from the mesh: one per-strand channel per mesh channel.
    scene.generator.SetInt(Generator::Parameter_TextureGenerationMethod, Generator::TextureGeneration_InheritFromBase);
    scene.output.SetHasSurfaceDependency(true);
    scene.generator.UpdateState();
    ASSERT_EQ(scene.output.GetTextureCoordinateChannelCount(), 1);
    EXPECT_EQ(scene.output.GetTextureCoordinateChannelDataType(0), IHair::StrandDataType::PerStrand);
}

// A first evaluation large enough for every pass to run in parallel blocks (roots written, the guides' circle
// candidates joined, the output's arrays sized and its ids taken in bulk, its vertex-to-strand table written with
// the points): the same bits with parallel loops off and on one, two and eight threads, every output id found at
// its strand and every vertex at its strand.
TEST(HairFromGuides, LargeFirstEvaluationIsTheSameOnAnyNumberOfThreads)
{
    InMemoryPolygonMeshSA sphere = MakeSphereMesh(1.0f, 32, 64);
    TestHair guides;
    GrowGuides(guides, sphere, RootGenerator::Even, 300, 9, 0.5f);
    struct Evaluation
    {
        std::vector<unsigned> ids;
        std::vector<unsigned char> rootBytes;
        std::vector<unsigned char> pointBytes;
        std::vector<int> vertexStrands;
    };
    const auto bytesOf = [](const auto& values)
    {
        const auto* first = reinterpret_cast<const unsigned char*>(values.data());
        return std::vector<unsigned char>(first, first + values.size() * sizeof(values[0]));
    };
    const auto evaluate = [&]
    {
        TestHair output;
        TestHair roots;
        output.SetHasStrandToObjectTransforms(true);
        output.SetHasSurfaceDependency(true);
        output.SetUsesStrandTopology(true);
        Generator generator;
        generator.SetDistributionMesh(&sphere);
        generator.SetHairObjects(&guides, &output, &roots);
        generator.SetGenerationMethod(RootGenerator::RandomArea);
        generator.SetRootCount(40000);
        generator.SetRandomSeed(3);
        EXPECT_TRUE(generator.GenRoots(false));
        generator.UpdateState();
        const int strandCount = roots.GetStrandCount();
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
        std::vector<GuideDependency> dependencies(static_cast<std::size_t>(strandCount));
        EXPECT_TRUE(roots.GetSurfaceDependencies(0, strandCount, positions.data()));
        EXPECT_TRUE(roots.GetGuideDependencies(0, strandCount, dependencies.data()));
        Evaluation result{AllIds(output), bytesOf(positions), bytesOf(AllPoints(output, CoordinateSpace_Object)), {}};
        const std::vector<unsigned char> dependencyBytes = bytesOf(dependencies);
        result.rootBytes.insert(result.rootBytes.end(), dependencyBytes.begin(), dependencyBytes.end());
        // The vertex-to-strand table, which the strand pass writes with the points: each vertex its strand's.
        result.vertexStrands.assign(std::size_t(output.GetVertexCount()), -2);
        EXPECT_TRUE(output.GetVertexStrandIndices(0, output.GetVertexCount(), result.vertexStrands.data()));
        std::vector<int> expected;
        for (int s = 0; s < output.GetStrandCount(); ++s)
        {
            int pointCount = 0;
            EXPECT_TRUE(output.GetStrandPointCounts(s, 1, &pointCount));
            expected.insert(expected.end(), std::size_t(pointCount), s);
        }
        EXPECT_TRUE(result.vertexStrands == expected);
        std::vector<int> indices(result.ids.size(), -1);
        EXPECT_TRUE(output.GetStrandIndices(result.ids.data(), int(result.ids.size()), indices.data()));
        for (std::size_t s = 0; s < indices.size(); ++s)
        {
            EXPECT_EQ(indices[s], int(s));
        }
        return result;
    };
    Evaluation serial;
    {
        ParallelSwitch off(false);
        serial = evaluate();
    }
    ASSERT_GT(serial.ids.size(), 30000u);
    for (const int threads : {1, 2, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        const Evaluation parallel = evaluate();
        EXPECT_EQ(parallel.ids, serial.ids);
        EXPECT_TRUE(parallel.rootBytes == serial.rootBytes);
        EXPECT_TRUE(parallel.pointBytes == serial.pointBytes);
        EXPECT_TRUE(parallel.vertexStrands == serial.vertexStrands);
    }
}

} // namespace

} // namespace HairFromGuidesTests
