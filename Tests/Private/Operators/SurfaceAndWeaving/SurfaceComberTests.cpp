#include "Tests/Private/InMemoryCurves.h"
#include "Tests/Private/Operators/SurfaceHairBuilders.h"

#include "Private/ICurves.h"
#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace SurfaceComberTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::InMemoryCurves;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using OperatorTestSupport::ConstantRamp;
using SurfaceHairBuilders::FillRootedHair;

constexpr float Pi = 3.14159265f;

const std::vector<Vector3> Roots{Vector3(2.0f, 0.0f, 1.0f), Vector3(-3.0f, 0.0f, 0.5f), Vector3(1.0f, 0.0f, -4.0f),
                                 Vector3(-1.5f, 0.0f, -2.0f)};

struct CombFixture
{
    CombFixture()
        : mesh(HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4))
    {
        FillRootedHair(hair, mesh, Roots, Vector3(0.0f, 1.0f, 0.0f), 4, 0.5f);
        comber.SetHair(&hair);
        comber.SetDistributionMesh(&mesh);
        comber.SetFloat(SurfaceComber::Parameter_Chaos, 0.0f);
    }

    bool Apply()
    {
        bool rebuilt = false;
        comber.Apply(rebuilt);
        return rebuilt;
    }

    std::vector<Vector3> Strand(int s) const { return HairTestSupport::ReadStrand(hair, s, CoordinateSpace_Object); }

    InMemoryPolygonMeshSA mesh;
    TestHair hair;
    SurfaceComber comber;
};

// The polar angle of a segment against the plane's normal (+Y).
float PolarAngle(const Vector3& segment)
{
    return std::acos(std::max(-1.0f, std::min(1.0f, segment[1] / segment.length())));
}

TEST(SurfaceComber, DefinitionKeepsItsStoredTable)
{
    const Zantiv::Core::OperatorDefinition& definition = SurfaceComber::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "SurfaceComb");
    EXPECT_EQ(definition.type, 14);
    ASSERT_EQ(definition.GetParameterCount(), 14);
    const char* names[] = {"affectWholeStrand",  "chaos",
                           "randomSeed",         "slopeCurve",
                           "strandGroup",        "applyToShape",
                           "applyToDirection",   "sinkOrientationType",
                           "integerSinkData",    "vector3SinkData",
                           "strandGroupPattern", "minimumBendValue",
                           "maximumBendValue",   "useVectorOrientationMap"};
    for (int i = 0; i < 14; ++i)
    {
        EXPECT_STREQ(definition.GetParameterDefinition(std::uint32_t(i)).name, names[i]);
        EXPECT_EQ(definition.GetParameterDefinition(std::uint32_t(i)).kind, Zantiv::Core::ParameterKind_None);
    }
    SurfaceComber comber;
    float chaos = 0.0f;
    int orientation = -1;
    comber.GetFloat(SurfaceComber::Parameter_Chaos, chaos);
    comber.GetInt(SurfaceComber::Parameter_SinkOrientationType, orientation);
    EXPECT_FLOAT_EQ(chaos, 0.1f);
    EXPECT_EQ(orientation, SurfaceComber::Relative);
}

TEST(SurfaceComber, WithoutSinksStrandsAreCombedRadiallyIntoTheSurface)
{
    CombFixture f;
    EXPECT_TRUE(f.Apply());
    for (int s = 0; s < 4; ++s)
    {
        const std::vector<Vector3> points = f.Strand(s);
        ASSERT_EQ(points.size(), 4u);
        ExpectNear(points[0], Roots[std::size_t(s)], 1e-5f);
        const Vector3 outward = Vector3(Roots[std::size_t(s)][0], 0.0f, Roots[std::size_t(s)][2]).Normalized();
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            const Vector3 segment = points[i] - points[i - 1];
            EXPECT_NEAR(segment.length(), 0.5f, 1e-5f) << "strand " << s;
            ExpectNear(segment / 0.5f, outward, 1e-4f);
        }
    }
    // Nothing changed: the field is kept.
    EXPECT_FALSE(f.Apply());
}

TEST(SurfaceComber, SlopeBlendsThePolarAngleTowardTheMaximumBend)
{
    const struct
    {
        float slope; // < 0: no ramp at all
        float applyToShape;
        float expectedAngle;
    } cases[] = {{-1.0f, true, 0.5f * Pi},
                 {1.0f, true, 0.5f * Pi},
                 {0.5f, true, 0.25f * Pi},
                 {0.0f, true, 0.0f},
                 {1.0f, false, 0.0f}};
    for (const auto& c : cases)
    {
        CombFixture f;
        ConstantRamp ramp(c.slope);
        f.comber.SetSlopeFunction(c.slope < 0.0f ? nullptr : &ramp);
        f.comber.SetBool(SurfaceComber::Parameter_ApplyToShape, c.applyToShape);
        f.Apply();
        const std::vector<Vector3> points = f.Strand(0);
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            EXPECT_NEAR(PolarAngle(points[i] - points[i - 1]), c.expectedAngle, 1e-3f) << "slope " << c.slope;
            EXPECT_NEAR((points[i] - points[i - 1]).length(), 0.5f, 1e-5f);
        }
    }
}

// f(t) = t along the strand.
class RisingRamp final : public Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    float Evaluate(float t) const override { return t; }
};

TEST(SurfaceComber, ARampAlongTheStrandBendsEachSegmentByItsOwnPlace)
{
    // Strands of different point counts side by side: each segment j of n points takes the ramp at j / (n - 1).
    const int pointCounts[] = {4, 6, 3, 5};
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
    std::vector<std::vector<Vector3>> strands;
    for (std::size_t s = 0; s < Roots.size(); ++s)
    {
        strands.emplace_back();
        for (int p = 0; p < pointCounts[s]; ++p)
        {
            strands.back().push_back(Roots[s] + Vector3(0.0f, 0.5f * float(p), 0.0f));
        }
    }
    TestHair hair;
    FillRootedHair(hair, mesh, strands);
    SurfaceComber comber;
    comber.SetHair(&hair);
    comber.SetDistributionMesh(&mesh);
    comber.SetFloat(SurfaceComber::Parameter_Chaos, 0.0f);
    const RisingRamp ramp;
    comber.SetSlopeFunction(&ramp);
    bool rebuilt = false;
    comber.Apply(rebuilt);
    for (std::size_t s = 0; s < Roots.size(); ++s)
    {
        const std::vector<Vector3> points = HairTestSupport::ReadStrand(hair, int(s), CoordinateSpace_Object);
        ASSERT_EQ(points.size(), std::size_t(pointCounts[s]));
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            const float t = float(i) / float(points.size() - 1);
            EXPECT_NEAR(PolarAngle(points[i] - points[i - 1]), t * 0.5f * Pi, 1e-3f)
                << "strand " << s << " point " << i;
            EXPECT_NEAR((points[i] - points[i - 1]).length(), 0.5f, 1e-5f);
        }
    }
}

TEST(SurfaceComber, SinkTypesSteerStrandsAndLengthsScaleThem)
{
    const Vector3 sinkPoint(0.5f, 0.0f, 0.5f);
    for (int type : {SurfaceComber::Repel, SurfaceComber::Attract, SurfaceComber::Direct})
    {
        CombFixture f;
        const int sink = f.comber.AddSink();
        std::vector<MeshSurfacePosition> surface;
        f.mesh.GetSurfaceDependenciesFromPositions({sinkPoint}, surface, nullptr);
        f.comber.SetSinkSurfacePosition(sink, surface[0].faceIndex, surface[0].barycentricCoordinate);
        f.comber.SetSinkType(sink, type);
        f.comber.UpdateSinkFrames(SurfaceComber::SinkKind_Regular);
        // The direction (0, 0, 1) in object space, stored in the frame of the sink's triangle.
        f.comber.SetSinkDirection(sink, Vector3(0.0f, 0.0f, 1.0f));
        f.comber.SetSinkDirection(sink, f.comber.GetSinkFaceDirection(sink, true));
        f.comber.SetSinkLength(sink, 2.0f);
        EXPECT_TRUE(f.Apply());
        ExpectNear(f.comber.GetSinkPosition(sink), sinkPoint, 1e-5f);
        for (int s = 0; s < 4; ++s)
        {
            const std::vector<Vector3> points = f.Strand(s);
            const Vector3 away = (Roots[std::size_t(s)] - sinkPoint).Normalized();
            const Vector3 expected = type == SurfaceComber::Repel     ? away
                                     : type == SurfaceComber::Attract ? away * -1.0f
                                                                      : Vector3(0.0f, 0.0f, 1.0f);
            const Vector3 segment = points[1] - points[0];
            EXPECT_NEAR(segment.length(), 1.0f, 1e-5f) << "type " << type;
            ExpectNear(segment, expected, 1e-4f);
        }
    }
}

// The node's case: the combed hair shares its points with its input until the comb writes them. Strands of group 2
// are left out by the pattern: they are only brought to strand space.
TEST(SurfaceComber, SerialAndParallelRunsAgreeBitForBit)
{
    constexpr int StrandCount = 700;
    struct Result
    {
        std::vector<std::vector<Vector3>> combed;
        std::vector<std::vector<Vector3>> input;
        std::vector<std::vector<Vector3>> inputBefore;
    };
    // threads 0: the loops run serially.
    auto run = [](std::size_t threads)
    {
        const InMemoryPolygonMeshSA mesh = HairTestSupport::MakeSphereMesh(1.0f, 12, 16);
        std::vector<std::vector<Vector3>> strands;
        std::vector<unsigned> ids;
        std::vector<int> groups;
        for (int i = 0; i < StrandCount; ++i)
        {
            const float a = float(i) * 0.37f;
            const float b = float(i % 300) * 0.01f - 1.5f;
            const Vector3 root(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            const Vector3 lean = Vector3(0.1f * std::sin(a), 1.0f, 0.2f).Normalized();
            strands.push_back(OperatorTestSupport::StraightStrand(root, lean, 3 + i % 5, 0.1f));
            ids.push_back(1000u + unsigned(i) * 7u);
            groups.push_back(i % 9 == 0 ? 2 : 1);
        }
        TestHair input;
        FillRootedHair(input, mesh, strands);
        OperatorTestSupport::SetIds(input, ids);
        OperatorTestSupport::SetGroups(input, groups);
        Result result;
        result.inputBefore = OperatorTestSupport::ReadAll(input, CoordinateSpace_Object);
        TestHair hair;
        hair.CopyFrom(input, true, true, true, true, true);
        EXPECT_EQ(&hair.VertexHolder().Read(), &input.VertexHolder().Read());
        SurfaceComber comber;
        comber.SetHair(&hair);
        comber.SetDistributionMesh(&mesh);
        comber.SetFloat(SurfaceComber::Parameter_Chaos, 0.3f);
        comber.SetString(SurfaceComber::Parameter_StrandGroupPattern, L"1");
        ConstantRamp ramp(0.7f);
        comber.SetSlopeFunction(&ramp);
        std::unique_ptr<OperatorTestSupport::SerialLoops> off;
        std::unique_ptr<tbb::global_control> limit;
        if (threads == 0)
        {
            off = std::make_unique<OperatorTestSupport::SerialLoops>();
        }
        else
        {
            limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, threads);
        }
        bool rebuilt = false;
        comber.Apply(rebuilt);
        EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
        result.combed = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
        result.input = OperatorTestSupport::ReadAll(input, CoordinateSpace_Object);
        return result;
    };
    const Result serial = run(0);
    EXPECT_TRUE(OperatorTestSupport::AllFinite(serial.combed));
    OperatorTestSupport::ExpectSameStrands(serial.input, serial.inputBefore);
    for (int s = 0; s < StrandCount; ++s)
    {
        SCOPED_TRACE(s);
        const auto& combed = serial.combed[std::size_t(s)];
        const auto& before = serial.inputBefore[std::size_t(s)];
        ASSERT_EQ(combed.size(), before.size());
        if (s % 9 == 0)
        {
            for (std::size_t i = 0; i < combed.size(); ++i)
            {
                ExpectNear(combed[i], before[i], 1e-5f);
            }
        }
        else
        {
            EXPECT_GT((combed.back() - before.back()).length(), 1e-3f);
        }
    }
    for (const std::size_t threads : {1u, 2u, 8u})
    {
        SCOPED_TRACE(threads);
        const Result parallel = run(threads);
        OperatorTestSupport::ExpectSameStrands(serial.combed, parallel.combed);
        OperatorTestSupport::ExpectSameStrands(serial.inputBefore, parallel.input);
    }
}

TEST(SurfaceComber, ChaosDependsOnTheStrandIdAndSeedOnly)
{
    auto tipOfStrand = [](unsigned id, int seed, int strandCountBefore)
    {
        const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
        std::vector<Vector3> roots(std::size_t(strandCountBefore), Vector3(-2.0f, 0.0f, -2.0f));
        roots.push_back(Vector3(2.0f, 0.0f, 1.0f));
        TestHair hair;
        FillRootedHair(hair, mesh, roots, Vector3(0.0f, 1.0f, 0.0f), 3, 0.5f);
        std::vector<unsigned> ids;
        for (int i = 0; i < strandCountBefore; ++i)
        {
            ids.push_back(unsigned(50 + i));
        }
        ids.push_back(id);
        OperatorTestSupport::SetIds(hair, ids);
        SurfaceComber comber;
        comber.SetHair(&hair);
        comber.SetDistributionMesh(&mesh);
        comber.SetFloat(SurfaceComber::Parameter_Chaos, 0.5f);
        comber.SetInt(SurfaceComber::Parameter_RandomSeed, seed);
        bool rebuilt = false;
        comber.Apply(rebuilt);
        return HairTestSupport::ReadStrand(hair, strandCountBefore, CoordinateSpace_Object).back();
    };
    EXPECT_EQ(tipOfStrand(7, 1, 0), tipOfStrand(7, 1, 3));
    EXPECT_NE(tipOfStrand(7, 1, 0), tipOfStrand(8, 1, 0));
    EXPECT_NE(tipOfStrand(7, 1, 0), tipOfStrand(7, 2, 0));
}

TEST(SurfaceComber, CachesFollowTopologyAndRestoredCachesAreChecked)
{
    CombFixture f;
    EXPECT_TRUE(f.Apply());
    EXPECT_FALSE(f.Apply());
    f.comber.ClearCache();
    EXPECT_TRUE(f.Apply());

    // Same vertices, other triangles: the field is rebuilt.
    InMemoryPolygonMeshSA flipped = f.mesh;
    std::vector<int> counts(std::size_t(flipped.GetPolygonCount()), 4);
    std::vector<int> corners = flipped.GetFaceVertexIndices();
    std::rotate(corners.begin(), corners.begin() + 1, corners.end());
    const std::vector<Vector3> vertices = flipped.GetVertexArray();
    ASSERT_TRUE(flipped.Set(vertices, counts, corners));
    f.comber.SetDistributionMesh(&flipped);
    EXPECT_TRUE(f.Apply());
    f.comber.SetDistributionMesh(&f.mesh);
    EXPECT_TRUE(f.Apply());

    // Restored caches naming triangles the mesh lacks, and curve sink lists of different lengths, are not read.
    SurfaceComber restored;
    restored.SetHair(&f.hair);
    restored.SetDistributionMesh(&f.mesh);
    restored.SetVertexSinkDirections(f.comber.GetVertexSinkDirections());
    std::vector<int> associations(f.comber.GetVertexFaceAssociations().size(), 9999);
    restored.SetVertexFaceAssociations(associations);
    restored.SetCurvedSinkPositions({Vector3(1.0f, 0.0f, 1.0f)});
    restored.SetCurvedSinkAssociations({-5});
    ReportCapture capture;
    bool rebuilt = false;
    restored.Apply(rebuilt);
    EXPECT_TRUE(rebuilt);
    for (int triangle : restored.GetVertexFaceAssociations())
    {
        EXPECT_LT(triangle, f.mesh.GetTriangleCount());
    }
    EXPECT_TRUE(restored.GetCurvedSinkPositions().empty());
    EXPECT_TRUE(OperatorTestSupport::AllFinite(OperatorTestSupport::ReadAll(f.hair, CoordinateSpace_Object)));
}

TEST(SurfaceComber, StrandsWithoutUsableCombValuesKeepTheirPoints)
{
    CombFixture f;
    TestHair& hair = f.hair;
    // Strand 1 has one point: reported and kept.
    std::vector<std::vector<Vector3>> strands = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
    strands[1].resize(1);
    FillRootedHair(hair, f.mesh, strands);
    const auto before = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
    const float nan = std::nanf("");
    ConstantRamp notANumber(nan);
    f.comber.SetSlopeFunction(&notANumber);
    ReportCapture capture;
    f.Apply();
    EXPECT_EQ(capture.LastCondition(), "strandPointCount >= 2");
    const auto after = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
    for (std::size_t s = 0; s < after.size(); ++s)
    {
        ASSERT_EQ(after[s].size(), before[s].size());
        for (std::size_t i = 0; i < after[s].size(); ++i)
        {
            ExpectNear(after[s][i], before[s][i], 1e-5f);
        }
    }
    EXPECT_GE(capture.log.messages.size(), 3u);
}

class ThrowingRamp final : public Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    float Evaluate(float) const override { throw std::runtime_error("ramp unavailable"); }
};

// A ramp that throws stops the combing of its range of strands; every strand still reaches strand space where it
// stood, on one thread (one range of several blocks of strands) or many.
TEST(SurfaceComber, AThrowingRampLeavesEveryStrandInPlace)
{
    for (const bool serial : {true, false})
    {
        SCOPED_TRACE(serial);
        const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
        std::vector<Vector3> roots;
        for (int i = 0; i < 900; ++i)
        {
            roots.push_back(Vector3(float(i % 30) * 0.3f - 4.5f, 0.0f, float(i / 30) * 0.3f - 4.5f));
        }
        TestHair hair;
        FillRootedHair(hair, mesh, roots, Vector3(0.3f, 1.0f, 0.1f).Normalized(), 4, 0.5f);
        const auto before = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
        SurfaceComber comber;
        comber.SetHair(&hair);
        comber.SetDistributionMesh(&mesh);
        ThrowingRamp ramp;
        comber.SetSlopeFunction(&ramp);
        ReportCapture capture;
        std::unique_ptr<OperatorTestSupport::SerialLoops> off;
        if (serial)
        {
            off = std::make_unique<OperatorTestSupport::SerialLoops>();
        }
        bool rebuilt = false;
        comber.Apply(rebuilt);
        EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
        const auto after = OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t s = 0; s < after.size(); ++s)
        {
            ASSERT_EQ(after[s].size(), before[s].size());
            for (std::size_t i = 0; i < after[s].size(); ++i)
            {
                ExpectNear(after[s][i], before[s][i], 1e-5f);
            }
        }
        EXPECT_FALSE(capture.log.messages.empty());
    }
}

TEST(SurfaceComber, MirroredSinksFollowTheirSource)
{
    const InMemoryPolygonMeshSA mesh = SurfaceHairBuilders::MakeLiftedPlane(8.0f, 4, 2.0f);
    SurfaceComber comber;
    comber.SetDistributionMesh(&mesh);
    const int source = comber.AddSink();
    std::vector<MeshSurfacePosition> surface;
    mesh.GetSurfaceDependenciesFromPositions({Vector3(1.0f, 2.0f, 3.0f)}, surface, nullptr);
    comber.SetSinkSurfacePosition(source, surface[0].faceIndex, surface[0].barycentricCoordinate);
    comber.SetSinkType(source, SurfaceComber::Direct);
    comber.UpdateSinkFrames(SurfaceComber::SinkKind_Regular);
    comber.SetSinkDirection(source, Vector3(1.0f, 0.0f, 2.0f));
    comber.SetSinkDirection(source, comber.GetSinkFaceDirection(source, true));
    comber.SetSinkLength(source, 3.0f);
    const int copy = comber.AddMirroredSink(SurfaceComber::X, source);
    EXPECT_EQ(comber.GetSinkType(copy), SurfaceComber::Direct);
    EXPECT_EQ(comber.GetSinkMirroring(source), SurfaceComber::X);
    EXPECT_EQ(comber.GetMirroredSinkIndex(source), copy);

    comber.ValidateMirroredSinks();
    EXPECT_TRUE(comber.AreMirroredSinksValid());
    ExpectNear(comber.GetSinkPosition(source), Vector3(1.0f, 2.0f, 3.0f), 1e-5f);
    ExpectNear(comber.GetSinkPosition(copy), Vector3(-1.0f, 2.0f, 3.0f), 1e-5f);
    ExpectNear(comber.GetSinkFaceDirection(copy, false), Vector3(-1.0f, 0.0f, 2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(comber.GetSinkLength(copy), 3.0f);

    // Retyping the source retypes the copy and makes it stale; a copy cannot be retyped or mirrored.
    comber.SetSinkType(source, SurfaceComber::Attract);
    EXPECT_EQ(comber.GetSinkType(copy), SurfaceComber::Attract);
    EXPECT_FALSE(comber.AreMirroredSinksValid());
    ReportCapture capture;
    EXPECT_THROW(comber.SetSinkType(copy, SurfaceComber::Repel), std::logic_error);
    EXPECT_THROW(comber.AddMirroredSink(SurfaceComber::Y, copy), std::logic_error);
    EXPECT_THROW(comber.SetSinkMirrorType(copy, SurfaceComber::None), std::logic_error);
    EXPECT_THROW(comber.SetSinkMirrorType(source, SurfaceComber::Y), std::logic_error);
    EXPECT_THROW(comber.GetSinkPosition(5), std::out_of_range);
    EXPECT_EQ(comber.GetSinkCount(), 2);

    // Without a mesh the copies stay stale.
    comber.SetDistributionMesh(nullptr);
    comber.ValidateMirroredSinks();
    EXPECT_FALSE(comber.AreMirroredSinksValid());
    ASSERT_FALSE(capture.log.messages.empty());
    EXPECT_EQ(capture.log.messages.back(), L"Cannot update mirrored sinks, there is no distribution mesh");
}

TEST(SurfaceComber, DeletingSinksKeepsMirrorListsInStep)
{
    SurfaceComber comber;
    const int a = comber.AddSink();
    const int b = comber.AddSink();
    const int bCopy = comber.AddMirroredSink(SurfaceComber::Z, b);
    const int aCopy = comber.AddMirroredSink(SurfaceComber::Y, a);
    ASSERT_EQ(comber.GetSinkCount(), 4);
    EXPECT_EQ(comber.GetSinkMirrorSourceIndices(), (std::vector<int>{-1, -1, b, a}));

    // Deleting a source deletes its copy and renumbers later sources.
    comber.DeleteSink(a);
    EXPECT_EQ(comber.GetSinkCount(), 2);
    EXPECT_EQ(comber.GetSinkMirrorTypes(), (std::vector<int>{SurfaceComber::None, SurfaceComber::Z}));
    EXPECT_EQ(comber.GetSinkMirrorSourceIndices(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(comber.GetSinkLengths().size(), 2u);
    (void)bCopy;
    (void)aCopy;

    // Deleting a copy leaves its source alone; the source then has no mirroring.
    comber.DeleteSink(1);
    EXPECT_EQ(comber.GetSinkCount(), 1);
    EXPECT_EQ(comber.GetSinkMirroring(0), SurfaceComber::None);

    ReportCapture capture;
    comber.DeleteSink(3);
    EXPECT_EQ(capture.LastCondition(), "sinkIndex < GetSinkCount()");
    EXPECT_EQ(comber.GetSinkCount(), 1);

    // A host that writes the sink array directly: the lists are made once, then follow the count.
    SurfaceComber host;
    host.SetIntArray(SurfaceComber::Parameter_IntegerSinkData, Zantiv::MakeSpan(std::vector<std::int32_t>{0, 0, 1, 0}));
    EXPECT_EQ(host.GetSinkMirrorTypes().size(), 2u);
    host.SetSinkMirrorData({SurfaceComber::None, SurfaceComber::X}, {-1, 0});
    host.SetIntArray(SurfaceComber::Parameter_IntegerSinkData, Zantiv::MakeSpan(std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(host.GetSinkMirrorTypes(), std::vector<int>{SurfaceComber::None});
    EXPECT_FALSE(host.IsMirroredSink(0));
    host.SetSinkMirrorData({SurfaceComber::X, SurfaceComber::X, SurfaceComber::X}, {0, 7, 0});
    EXPECT_EQ(host.GetSinkMirrorTypes(), std::vector<int>{SurfaceComber::None});

    // Lengths: filled with 1 before the first set; outside the sinks is refused.
    SurfaceComber lengths;
    lengths.AddSink();
    lengths.SetSinkLengths({});
    lengths.SetSinkLength(0, 2.0f);
    EXPECT_EQ(lengths.GetSinkLengths(), std::vector<float>{2.0f});
    EXPECT_THROW(lengths.SetSinkLength(1, 2.0f), std::invalid_argument);
    EXPECT_EQ(lengths.GetSinkFaceDirection(0, false), Vector3(0.0f, 0.0f, 0.0f));
}

TEST(SurfaceComber, CurveSinksAreSampledOnceAndDirectStrands)
{
    CombFixture f;
    InMemoryCurves curves({{Vector3(-4.0f, 0.0f, -4.0f), Vector3(-4.0f, 0.0f, 4.0f)},
                           {Vector3(4.0f, 0.0f, -4.0f), Vector3(4.0f, 0.0f, 4.0f)}});
    ICurves* sets[] = {&curves};
    f.comber.SetSinkCurves(Zantiv::Span<ICurves* const>(sets, 1));
    f.comber.SetSinkCurvesSampleCount(3);
    EXPECT_TRUE(f.Apply());
    EXPECT_EQ(f.comber.GetCurvedSinkPositions().size(), 6u);
    ExpectNear(f.comber.GetCurvedSinkPositions()[1], Vector3(-4.0f, 0.0f, 0.0f), 1e-5f);
    for (int s = 0; s < 4; ++s)
    {
        const std::vector<Vector3> points = f.Strand(s);
        ExpectNear((points[1] - points[0]) / 0.5f, Vector3(0.0f, 0.0f, 1.0f), 1e-4f);
    }
    EXPECT_FALSE(f.Apply());

    // A translated mesh moves the curves into mesh space without turning their tangents.
    StrandTransform moved = StrandTransform::Identity();
    moved.setColumn(3, Vector3(0.0f, 0.0f, 1.0f));
    f.comber.SetSinkCurves(Zantiv::Span<ICurves* const>(sets, 1));
    f.comber.SetSinkCurvesTransform(moved);
    f.comber.SetSinkCurvesSampleCount(1);
    EXPECT_TRUE(f.Apply());
    ASSERT_EQ(f.comber.GetCurvedSinkPositions().size(), 2u);
    ExpectNear(f.comber.GetCurvedSinkPositions()[0], Vector3(-4.0f, 0.0f, -5.0f), 1e-4f);
    ExpectNear((f.Strand(0)[1] - f.Strand(0)[0]) / 0.5f, Vector3(0.0f, 0.0f, 1.0f), 1e-4f);

    // Sample count 0: the curves are consumed and nothing is sampled.
    f.comber.SetSinkCurves(Zantiv::Span<ICurves* const>(sets, 1));
    f.comber.SetSinkCurvesSampleCount(0);
    EXPECT_TRUE(f.Apply());
    EXPECT_TRUE(f.comber.GetCurvedSinkPositions().empty());
    EXPECT_FALSE(f.Apply());
}

} // namespace SurfaceComberTests
