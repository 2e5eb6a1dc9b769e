#include "Tests/Private/Operators/OperatorTestSupport.h"

#include "NativeTools/Random.h"
#include "Private/CurveDiagramData.h"
#include "Private/Mesh/InternalHairGrounder.h"
#include "Private/NoiseGenerator.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/GeneratorTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace FrizzerTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using namespace OperatorTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

std::vector<float> Channel(const IHair& hair, int channel)
{
    std::vector<float> values(std::size_t(hair.GetStrandCount()), -1.0f);
    EXPECT_TRUE(
        hair.GetStrandChannelData(IHair::StrandDataType::PerStrand, channel, 0, hair.GetStrandCount(), values.data()));
    return values;
}

std::u16string ChannelName(const IHair& hair, int channel)
{
    StrandChannelName name = StrandChannelName::Empty();
    hair.GetStrandChannelNames(IHair::StrandDataType::PerStrand, channel, 1, &name);
    return name.ToText();
}

// count straight strands along +Y at x = 0, 2, 4, ... of pointCount points.
void FillStraight(TestHair& hair, int count, int pointCount, float step = 1.0f)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < count; ++s)
    {
        strands.push_back(StraightStrand(Vector3(2.0f * float(s), 0, 0), Vector3(0, 1, 0), pointCount, step));
    }
    HairTestSupport::FillHair(hair, strands);
}

// Each of the first count strands of kept grounded on the same face at the same coordinates as in fresh, with the
// same points.
void ExpectSameGrounding(const TestHair& kept, const TestHair& fresh, int count)
{
    std::vector<MeshSurfacePosition> keptPositions(static_cast<std::size_t>(count));
    std::vector<MeshSurfacePosition> freshPositions(static_cast<std::size_t>(count));
    ASSERT_TRUE(kept.GetSurfaceDependencies(0, count, keptPositions.data()));
    ASSERT_TRUE(fresh.GetSurfaceDependencies(0, count, freshPositions.data()));
    for (int s = 0; s < count; ++s)
    {
        EXPECT_EQ(keptPositions[std::size_t(s)].faceIndex, freshPositions[std::size_t(s)].faceIndex) << s;
        EXPECT_EQ(keptPositions[std::size_t(s)].barycentricCoordinate,
                  freshPositions[std::size_t(s)].barycentricCoordinate)
            << s;
        EXPECT_EQ(HairTestSupport::ReadStrand(kept, s, CoordinateSpace_Object),
                  HairTestSupport::ReadStrand(fresh, s, CoordinateSpace_Object))
            << s;
    }
}

} // namespace

/// The identity on [0, 1].
class FrizzRisingCurve : public IFunction<float, float>
{
public:
    float Evaluate(float x) const override { return x; }
};

TEST(Frizzer, Definition)
{
    const Zantiv::Core::OperatorDefinition& definition = Frizzer::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Frizz");
    EXPECT_EQ(definition.type, 3);
    ASSERT_EQ(definition.GetParameterCount(), 10);
    EXPECT_EQ(definition.GetParameterDefinition(0).defaultValue.GetFloat(), 20.0f);
    EXPECT_EQ(definition.GetParameterDefinition(3).defaultValue.GetFloat(), 0.1f);
    EXPECT_EQ(definition.GetParameterDefinition(5).kind, Zantiv::Core::ParameterKind_RandomSeed);
    EXPECT_STREQ(definition.GetParameterDefinition(9).name, "addOutlierChannel");
}

TEST(Frizzer, DisplacesAcrossTheStrandByTwoNoiseSignals)
{
    // One straight strand of six points frizzed by amount 2 at scale 3, without outliers.
    const auto frizzStraightStrand = [](int seed)
    {
        TestHair hair;
        FillStraight(hair, 1, 6);
        Frizzer frizzer(hair, nullptr);
        frizzer.SetFloat(Frizzer::Parameter_Amount, 2.0f);
        frizzer.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
        frizzer.SetFloat(Frizzer::Parameter_Scale, 3.0f);
        frizzer.SetInt(Frizzer::Parameter_RandomSeed, seed);
        frizzer.Apply(nullptr);
        return HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand);
    };

    // The point frames of a strand along +Y without transforms: X = (-1, 0, 0), Y = (0, 0, 1). Each point moves
    // across the strand only, by amount times a noise value in [-1, 1] on each axis; the two axes follow two
    // noise signals of their own.
    const auto after = frizzStraightStrand(7);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(after[std::size_t(i)][1], float(i));
        EXPECT_LE(std::abs(after[std::size_t(i)][0]), 2.0f);
        EXPECT_LE(std::abs(after[std::size_t(i)][2]), 2.0f);
    }
    EXPECT_NE(std::abs(after[2][0]), std::abs(after[2][2]));
    // The signals' phases are the strand's own draws: at its position (here its index) in the frizz stream of the
    // seed, the first word decides whether it is an outlier, the next two are the phases over the noise's period.
    Zantiv::RandomEngine engine(Zantiv::RandomSeed(3, Frizzer::OperatorId, 1, 7), 0);
    Zantiv::UniformFloatDistribution phases(engine, 0.0f, float(noiseGeneratorPeriod));
    engine.NextUInt32();
    const double phaseA = double(phases());
    const double phaseB = double(phases());
    const NoiseGenerator<double>& noise = NoiseGenerator<double>::GetInstance();
    for (int i = 0; i < 6; ++i)
    {
        const double offset = double(3.0f * (float(i) / 5.0f));
        EXPECT_NEAR(after[std::size_t(i)][0], -2.0f * float(noise.GetValue(offset + phaseA)), 1e-6f) << i;
        EXPECT_NEAR(after[std::size_t(i)][2], 2.0f * float(noise.GetValue(offset + phaseB)), 1e-6f) << i;
    }
    // The same seed gives the same points bit for bit, another seed other points.
    for (const int seed : {7, 8})
    {
        const auto points = frizzStraightStrand(seed);
        EXPECT_EQ(points[3] == after[3], seed == 7) << "seed " << seed;
        EXPECT_EQ(points[5] == after[5], seed == 7) << "seed " << seed;
    }
    EXPECT_NE(after[3][0], 0.0f);
}

TEST(Frizzer, OutliersAreMarkedInTheirChannel)
{
    TestHair hair;
    FillStraight(hair, 200, 4);
    SetPerStrandChannel(hair, {}, u"FrizzOutliers");
    Frizzer frizzer(hair, nullptr);
    frizzer.SetBool(Frizzer::Parameter_AddOutlierChannel, true);
    frizzer.SetFloat(Frizzer::Parameter_OutlierPercent, 0.25f);
    frizzer.SetFloat(Frizzer::Parameter_Amount, 0.0f);
    frizzer.SetFloat(Frizzer::Parameter_OutlierAmount, 3.0f);
    const auto before = ReadAll(hair, CoordinateSpace_Strand);
    frizzer.Apply(nullptr);
    ASSERT_EQ(hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 2);
    EXPECT_EQ(ChannelName(hair, 1), u"FrizzOutliers1");
    const std::vector<float> outliers = Channel(hair, 1);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    int count = 0;
    for (int s = 0; s < 200; ++s)
    {
        // Only outliers move: ordinary strands have amount 0.
        const bool moved = after[std::size_t(s)] != before[std::size_t(s)];
        EXPECT_EQ(moved, outliers[std::size_t(s)] == 1.0f) << s;
        count += outliers[std::size_t(s)] == 1.0f ? 1 : 0;
    }
    EXPECT_GT(count, 30);
    EXPECT_LT(count, 70);

    // Every processed strand, or none.
    for (float percent : {0.0f, 1.0f})
    {
        TestHair small;
        HairTestSupport::FillHair(small, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 3),
                                          {Vector3(1, 1, 1)},
                                          StraightStrand(Vector3(2, 0, 0), Vector3(0, 1, 0), 3)});
        Frizzer marked(small, nullptr);
        marked.SetBool(Frizzer::Parameter_AddOutlierChannel, true);
        marked.SetFloat(Frizzer::Parameter_OutlierPercent, percent);
        marked.Apply(nullptr);
        EXPECT_EQ(ChannelName(small, 0), u"FrizzOutliers");
        EXPECT_EQ(Channel(small, 0), (std::vector<float>{percent, 0.0f, percent}));
        EXPECT_EQ(HairTestSupport::ReadStrand(small, 1, CoordinateSpace_Strand)[0], Vector3(1, 1, 1));
    }
}

TEST(Frizzer, SameSeedAndIdGiveTheSameFrizzWhateverTheOrder)
{
    const auto run = [](bool reversed, bool serial, int seed)
    {
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        std::vector<unsigned> ids;
        for (int s = 0; s < 25; ++s)
        {
            const int k = reversed ? 24 - s : s;
            strands.push_back(StraightStrand(Vector3(2.0f * float(k), 0, 0), Vector3(0, 1, 0), 6));
            ids.push_back(unsigned(100 + 11 * k));
        }
        HairTestSupport::FillHair(hair, strands);
        SetIds(hair, ids);
        Frizzer frizzer(hair, nullptr);
        frizzer.SetInt(Frizzer::Parameter_RandomSeed, seed);
        if (serial)
        {
            SerialLoops loops;
            frizzer.Apply(nullptr);
        }
        else
        {
            frizzer.Apply(nullptr);
        }
        std::vector<std::vector<Vector3>> byId(25);
        const auto after = ReadAll(hair, CoordinateSpace_Strand);
        for (int s = 0; s < 25; ++s)
        {
            byId[std::size_t(reversed ? 24 - s : s)] = after[std::size_t(s)];
        }
        return byId;
    };
    const auto frizzed = run(false, false, 1);
    ExpectSameStrands(frizzed, run(false, true, 1));
    ExpectSameStrands(frizzed, run(true, false, 1));
    EXPECT_NE(frizzed[4], run(false, false, 2)[4]);
}

TEST(Frizzer, GroupChannelGivesEqualPhasesToEqualValues)
{
    TestHair hair;
    FillStraight(hair, 3, 5);
    SetPerStrandChannel(hair, {3.0f, 5.0f, 3.0f});
    Frizzer frizzer(hair, nullptr);
    frizzer.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    frizzer.SetGroupChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
    frizzer.Apply(nullptr);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    for (int i = 0; i < 5; ++i)
    {
        ExpectNear(after[0][std::size_t(i)] + Vector3(4, 0, 0), after[2][std::size_t(i)], 1e-5f);
    }
    EXPECT_NE(after[0][2] + Vector3(2, 0, 0), after[1][2]);
}

TEST(Frizzer, AmplitudeFromCurveMapChannelAndLength)
{
    CurveDiagramData zero;
    zero.SetConstant(0.0f);
    TestHair hair;
    FillStraight(hair, 3, 5);
    const auto before = ReadAll(hair, CoordinateSpace_Strand);

    // A zero curve, and amounts below 0.00001, leave every point where it was.
    Frizzer flat(hair, &zero);
    flat.Apply(nullptr);
    ExpectSameStrands(ReadAll(hair, CoordinateSpace_Strand), before);
    Frizzer none(hair, nullptr);
    none.SetFloat(Frizzer::Parameter_Amount, -1.0f);
    none.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    none.Apply(nullptr);
    ExpectSameStrands(ReadAll(hair, CoordinateSpace_Strand), before);

    // The map and the per-vertex channel scale the displacement; compare with a plain run.
    SetStrandU(hair, {1.0f, 0.5f, 0.0f});
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    std::vector<float> amounts(15, 2.0f);
    hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 15, amounts.data());
    TestHair plain;
    plain.CopyFrom(hair, true, true, true, true, true);
    Frizzer reference(plain, nullptr);
    reference.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    reference.Apply(nullptr);

    HairTestSupport::RampMap map(1.0f, 0.0f);
    StrandMapMultiplier multiplier;
    multiplier.sampler = StrandMapSampler(&map, false);
    Frizzer scaled(hair, nullptr);
    scaled.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    scaled.SetAmountMap(multiplier);
    scaled.SetAmountChannel(StrandChannelSelector{StrandChannelSelector::Type_PerVertex, 0});
    scaled.Apply(nullptr);
    const auto expected = ReadAll(plain, CoordinateSpace_Strand);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    for (int s = 0; s < 3; ++s)
    {
        const float factor = 2.0f * (1.0f - 0.5f * float(s));
        for (int i = 0; i < 5; ++i)
        {
            const Vector3 base = before[std::size_t(s)][std::size_t(i)];
            ExpectNear(after[std::size_t(s)][std::size_t(i)] - base,
                       (expected[std::size_t(s)][std::size_t(i)] - base) * factor, 1e-4f);
        }
    }

    // Length dependence: a strand of length 100 sees noise positions up to 2 x scale, twice the index positions.
    TestHair longHair;
    FillStraight(longHair, 1, 11, 10.0f);
    TestHair indexHair;
    indexHair.CopyFrom(longHair, true, true, true, true, true);
    Frizzer byLength(longHair, nullptr);
    byLength.SetBool(Frizzer::Parameter_IsLengthDependent, true);
    byLength.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    byLength.Apply(nullptr);
    Frizzer byIndex(indexHair, nullptr);
    byIndex.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    byIndex.SetFloat(Frizzer::Parameter_Scale, 2.0f);
    byIndex.Apply(nullptr);
    const auto lengthPoints = HairTestSupport::ReadStrand(longHair, 0, CoordinateSpace_Strand);
    const auto indexPoints = HairTestSupport::ReadStrand(indexHair, 0, CoordinateSpace_Strand);
    for (int i = 0; i < 11; ++i)
    {
        ExpectNear(lengthPoints[std::size_t(i)], indexPoints[std::size_t(i)], 1e-4f);
    }
    EXPECT_NE(lengthPoints[5], Vector3(0, 50, 0));
}

TEST(Frizzer, EachStrandReadsTheCurveAtItsOwnPointFractions)
{
    // A rising curve scales each point's displacement by its fraction along its own strand, whatever the point
    // counts of its neighbours.
    const FrizzRisingCurve rising;
    TestHair hair;
    HairTestSupport::FillHair(hair, {StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 3),
                                     StraightStrand(Vector3(2, 0, 0), Vector3(0, 1, 0), 5),
                                     StraightStrand(Vector3(4, 0, 0), Vector3(0, 1, 0), 3),
                                     StraightStrand(Vector3(6, 0, 0), Vector3(0, 1, 0), 4)});
    const auto before = ReadAll(hair, CoordinateSpace_Strand);
    TestHair plain;
    plain.CopyFrom(hair, true, true, true, true, true);
    Frizzer reference(plain, nullptr);
    reference.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    reference.Apply(nullptr);
    Frizzer curved(hair, &rising);
    curved.SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    curved.Apply(nullptr);
    const auto expected = ReadAll(plain, CoordinateSpace_Strand);
    const auto after = ReadAll(hair, CoordinateSpace_Strand);
    ASSERT_EQ(after.size(), 4u);
    for (std::size_t s = 0; s < after.size(); ++s)
    {
        const std::size_t count = after[s].size();
        for (std::size_t i = 0; i < count; ++i)
        {
            const float fraction = float(i) / float(count - 1);
            ExpectNear(after[s][i] - before[s][i], (expected[s][i] - before[s][i]) * fraction, 1e-4f);
        }
    }
}

TEST(Frizzer, AmountChannelOfOnesChangesNoBit)
{
    // Without a channel, map or length dependence the points are frizzed from per-count tables; a per-vertex amount
    // channel of ones takes the point-by-point rule and must give the same bits, with and without a curve, for
    // outliers and other strands of several point counts, in short runs of one count and in a run longer than a
    // batch of strands.
    const FrizzRisingCurve rising;
    for (const IFunction<float, float>* curve :
         {static_cast<const IFunction<float, float>*>(nullptr), static_cast<const IFunction<float, float>*>(&rising)})
    {
        SCOPED_TRACE(curve != nullptr ? "rising curve" : "no curve");
        TestHair hair;
        std::vector<std::vector<Vector3>> strands;
        std::vector<int> counts = {3, 5, 17, 17, 4, 17, 2, 17, 17, 5, 17, 17, 17};
        counts.insert(counts.end(), 19, 9);
        int vertexCount = 0;
        for (int s = 0; s < int(counts.size()); ++s)
        {
            strands.push_back(StraightStrand(Vector3(2.0f * float(s), 0, 0), Vector3(0.1f * float(s % 3), 1, 0),
                                             counts[std::size_t(s)], 0.3f));
            vertexCount += counts[std::size_t(s)];
        }
        HairTestSupport::FillHair(hair, strands);
        TestHair channelled;
        channelled.CopyFrom(hair, true, true, true, true, true);
        channelled.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
        const std::vector<float> ones(std::size_t(vertexCount), 1.0f);
        channelled.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, vertexCount, ones.data());

        const auto frizz = [&](TestHair& target, bool byChannel)
        {
            Frizzer frizzer(target, curve);
            frizzer.SetFloat(Frizzer::Parameter_Amount, 0.7f);
            frizzer.SetFloat(Frizzer::Parameter_Scale, 1.3f);
            frizzer.SetFloat(Frizzer::Parameter_OutlierPercent, 0.5f);
            frizzer.SetFloat(Frizzer::Parameter_OutlierAmount, 2.5f);
            if (byChannel)
            {
                frizzer.SetAmountChannel(StrandChannelSelector{StrandChannelSelector::Type_PerVertex, 0});
            }
            frizzer.Apply(nullptr);
        };
        const auto before = ReadAll(hair, CoordinateSpace_Strand);
        frizz(hair, false);
        frizz(channelled, true);
        const auto after = ReadAll(hair, CoordinateSpace_Strand);
        ExpectSameStrands(after, ReadAll(channelled, CoordinateSpace_Strand));
        EXPECT_NE(after[2][8], before[2][8]);
    }
}

TEST(Frizzer, MovedRootsAreRegrounded)
{
    // In parallel each strand may be a range of its own; serially one range reads both strands' transforms.
    for (const bool parallel : {true, false})
    {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        Zantiv::ParallelLoopsEnabled = parallel;
        const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
        TestHair hair;
        hair.SetHasSurfaceDependency(true);
        hair.SetHasStrandToObjectTransforms(true);
        HairTestSupport::FillHair(hair,
                                  {StraightStrand(Vector3(-1, 0, -1), Vector3(0, 1, 0), 5),
                                   StraightStrand(Vector3(2, 0, 1), Vector3(0, 1, 0), 5)},
                                  CoordinateSpace_Object);
        InternalHairGrounder::Parameters parameters;
        parameters.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, parameters);
        MeshSurfacePosition before[2];
        hair.GetSurfaceDependencies(0, 2, before);
        // The same frizz without a mesh to ground on shows where the roots went in object space.
        TestHair displaced;
        displaced.CopyFrom(hair, true, true, true, true, true);

        const auto frizz = [](TestHair& target, const IPolygonMeshSA* on)
        {
            Frizzer frizzer(target, nullptr);
            frizzer.SetFloat(Frizzer::Parameter_Amount, 5.0f);
            frizzer.SetFloat(Frizzer::Parameter_Scale, 0.3f);
            frizzer.Apply(on);
        };
        frizz(hair, &mesh);
        frizz(displaced, nullptr);
        EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
        MeshSurfacePosition after[2];
        hair.GetSurfaceDependencies(0, 2, after);
        for (int s = 0; s < 2; ++s)
        {
            // The root is back at its strand's origin, on the surface found for the displaced root: on the plane
            // y = 0, straight below or above it.
            ExpectNear(HairTestSupport::ReadStrand(hair, s, CoordinateSpace_Strand)[0], Vector3(0, 0, 0), 1e-5f);
            EXPECT_NE(after[s].barycentricCoordinate, before[s].barycentricCoordinate) << s;
            const Vector3 moved = HairTestSupport::ReadStrand(displaced, s, CoordinateSpace_Object)[0];
            ExpectNear(HairTestSupport::ReadStrand(hair, s, CoordinateSpace_Object)[0], Vector3(moved[0], 0, moved[2]),
                       1e-4f);
            const Vector3 planted = s == 0 ? Vector3(-1, 0, -1) : Vector3(2, 0, 1);
            EXPECT_GT(std::abs(moved[0] - planted[0]) + std::abs(moved[2] - planted[2]), 0.01f) << s;
        }
    }
    Zantiv::ParallelLoopsEnabled = true;
}

// A frizzer applied again grounds its moved roots as a new one would, whether the mesh stayed as it was, its
// vertices moved or its polygons were rebuilt with other triangles.
TEST(Frizzer, AppliedAgainGroundsOnTheMeshAsItIsNow)
{
    const auto rebuiltCorners = [](bool rotated)
    {
        std::vector<int> corners;
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                const int quad[4] = {i * 5 + j, i * 5 + j + 1, (i + 1) * 5 + j + 1, (i + 1) * 5 + j};
                for (int k = 0; k < 4; ++k)
                {
                    corners.push_back(quad[(k + (rotated ? 1 : 0)) % 4]);
                }
            }
        }
        return corners;
    };
    const auto keep = [](InMemoryPolygonMeshSA&) {};
    const auto move = [](InMemoryPolygonMeshSA& mesh)
    {
        std::vector<Vector3> vertices(std::size_t(mesh.GetVertexCount()));
        mesh.GetVertices(0, mesh.GetVertexCount(), vertices.data());
        for (Vector3& vertex : vertices)
        {
            vertex += Vector3(1.3f, 0.2f, -0.7f);
        }
        mesh.SetVertices(0, mesh.GetVertexCount(), vertices.data());
    };
    const auto retriangulate = [&](InMemoryPolygonMeshSA& mesh)
    {
        std::vector<Vector3> vertices(std::size_t(mesh.GetVertexCount()));
        mesh.GetVertices(0, mesh.GetVertexCount(), vertices.data());
        ASSERT_TRUE(mesh.Set(vertices, std::vector<int>(16, 4), rebuiltCorners(true)));
    };
    const struct
    {
        const char* name;
        std::function<void(InMemoryPolygonMeshSA&)> change;
    } cases[] = {{"same mesh", keep}, {"moved vertices", move}, {"other triangles", retriangulate}};
    const auto makeHair = [](TestHair& hair, const InMemoryPolygonMeshSA& mesh)
    {
        hair.SetHasSurfaceDependency(true);
        hair.SetHasStrandToObjectTransforms(true);
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 12; ++s)
        {
            strands.push_back(
                StraightStrand(Vector3(-4.0f + 0.7f * float(s), 0, 3.5f - 0.6f * float(s)), Vector3(0, 1, 0), 5));
        }
        HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
        InternalHairGrounder::Parameters parameters;
        parameters.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, parameters);
    };
    const auto configure = [](Frizzer& frizzer)
    {
        frizzer.SetFloat(Frizzer::Parameter_Amount, 2.0f);
        frizzer.SetFloat(Frizzer::Parameter_Scale, 0.3f);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        InMemoryPolygonMeshSA keptMesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
        InMemoryPolygonMeshSA freshMesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
        TestHair kept;
        TestHair fresh;
        makeHair(kept, keptMesh);
        makeHair(fresh, freshMesh);
        Frizzer keptFrizzer(kept, nullptr);
        configure(keptFrizzer);
        ASSERT_TRUE(keptFrizzer.Apply(&keptMesh));
        {
            Frizzer first(fresh, nullptr);
            configure(first);
            ASSERT_TRUE(first.Apply(&freshMesh));
        }
        c.change(keptMesh);
        c.change(freshMesh);
        ASSERT_TRUE(keptFrizzer.Apply(&keptMesh));
        Frizzer second(fresh, nullptr);
        configure(second);
        ASSERT_TRUE(second.Apply(&freshMesh));

        ASSERT_NO_FATAL_FAILURE(ExpectSameGrounding(kept, fresh, 12));
    }
}

// A frizzer applied again to strands grown and grounded anew keeps nothing of its last pass's roots: where only
// the outliers' roots move, every other strand stays where the new grounding put it, as with a new frizzer.
TEST(Frizzer, AppliedAgainForgetsTheLastPassRoots)
{
    const auto grow = [](TestHair& hair, const IPolygonMeshSA& mesh, float shift)
    {
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 24; ++s)
        {
            strands.push_back(StraightStrand(Vector3(-4.0f + 0.35f * float(s) + shift, 0, 3.5f - 0.3f * float(s)),
                                             Vector3(0, 1, 0), 5));
        }
        HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
        InternalHairGrounder::Parameters parameters;
        parameters.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, parameters);
    };
    const auto outliersOnly = [](Frizzer& frizzer)
    {
        frizzer.SetFloat(Frizzer::Parameter_Amount, 0.0f);
        frizzer.SetFloat(Frizzer::Parameter_OutlierPercent, 0.5f);
        frizzer.SetFloat(Frizzer::Parameter_OutlierAmount, 2.0f);
        frizzer.SetFloat(Frizzer::Parameter_Scale, 0.3f);
    };
    for (const bool parallel : {true, false})
    {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        Zantiv::ParallelLoopsEnabled = parallel;
        const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
        TestHair kept;
        TestHair fresh;
        for (TestHair* hair : {&kept, &fresh})
        {
            hair->SetHasSurfaceDependency(true);
            hair->SetHasStrandToObjectTransforms(true);
        }
        grow(kept, mesh, 0.0f);
        Frizzer keptFrizzer(kept, nullptr);
        keptFrizzer.SetFloat(Frizzer::Parameter_Amount, 2.0f);
        keptFrizzer.SetFloat(Frizzer::Parameter_Scale, 0.3f);
        ASSERT_TRUE(keptFrizzer.Apply(&mesh));
        grow(kept, mesh, 1.1f);
        grow(fresh, mesh, 1.1f);
        outliersOnly(keptFrizzer);
        ASSERT_TRUE(keptFrizzer.Apply(&mesh));
        Frizzer freshFrizzer(fresh, nullptr);
        outliersOnly(freshFrizzer);
        ASSERT_TRUE(freshFrizzer.Apply(&mesh));

        ASSERT_NO_FATAL_FAILURE(ExpectSameGrounding(kept, fresh, 24));
    }
    Zantiv::ParallelLoopsEnabled = true;
}

// As a host re-evaluates: strands grown and grounded anew before every application, frizzed by one frizzer kept
// through amount edits that move the roots a little, then over the same mesh with its quads split the other way,
// ground exactly as with a new frizzer each time (what the kept frizzer found for the roots before serves only
// while it holds).
TEST(Frizzer, KeptThroughEditsGroundsAsANewFrizzer)
{
    const auto corners = [](bool rotated)
    {
        std::vector<int> quads;
        for (int i = 0; i < 4; ++i)
        {
            for (int j = 0; j < 4; ++j)
            {
                const int quad[4] = {i * 5 + j, i * 5 + j + 1, (i + 1) * 5 + j + 1, (i + 1) * 5 + j};
                for (int k = 0; k < 4; ++k)
                {
                    quads.push_back(quad[(k + (rotated ? 1 : 0)) % 4]);
                }
            }
        }
        return quads;
    };
    const auto grow = [](TestHair& hair, const IPolygonMeshSA& mesh)
    {
        hair.SetHasSurfaceDependency(true);
        hair.SetHasStrandToObjectTransforms(true);
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 40; ++s)
        {
            strands.push_back(
                StraightStrand(Vector3(-4.5f + 0.23f * float(s), 0, 4.4f - 0.21f * float(s)), Vector3(0, 1, 0), 5));
        }
        HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
        InternalHairGrounder::Parameters parameters;
        parameters.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, parameters);
    };
    const auto configure = [](Frizzer& frizzer, float amount)
    {
        frizzer.SetFloat(Frizzer::Parameter_Amount, amount);
        frizzer.SetFloat(Frizzer::Parameter_Scale, 0.3f);
    };
    for (const bool parallel : {true, false})
    {
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        Zantiv::ParallelLoopsEnabled = parallel;
        InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(10.0f, 10.0f, 4, 4);
        TestHair kept;
        Frizzer keptFrizzer(kept, nullptr);
        const struct
        {
            float amount;
            bool split;
        } passes[] = {{0.8f, false},    {0.8001f, false}, {0.8002f, false},
                      {0.8001f, false}, {0.8001f, true},  {0.8002f, true}};
        for (const auto& pass : passes)
        {
            SCOPED_TRACE(testing::Message() << pass.amount << (pass.split ? " split the other way" : ""));
            if (pass.split)
            {
                std::vector<Vector3> vertices(std::size_t(mesh.GetVertexCount()));
                mesh.GetVertices(0, mesh.GetVertexCount(), vertices.data());
                ASSERT_TRUE(mesh.Set(vertices, std::vector<int>(16, 4), corners(true)));
            }
            grow(kept, mesh);
            configure(keptFrizzer, pass.amount);
            ASSERT_TRUE(keptFrizzer.Apply(&mesh));
            TestHair fresh;
            grow(fresh, mesh);
            Frizzer freshFrizzer(fresh, nullptr);
            configure(freshFrizzer, pass.amount);
            ASSERT_TRUE(freshFrizzer.Apply(&mesh));
            ASSERT_NO_FATAL_FAILURE(ExpectSameGrounding(kept, fresh, 40));
        }
    }
    Zantiv::ParallelLoopsEnabled = true;
}

// One frizzer applied again and again to the same strands, as a host evaluates the stack again after an edit
// upstream: through edits of the points and of what each strand's noise follows (the seed, the scale, the ids, a
// group channel and its values, the strands' point counts) and of what it does not (the outlier share), every
// application gives the bits of a new frizzer on the same input, serially and on any number of threads. Strands of
// two point counts come in runs, so that batches are cut short.
TEST(Frizzer, AppliedAgainToTheSameStrandsAsANewFrizzer)
{
    struct Input
    {
        std::vector<std::vector<Vector3>> points;
        int seed = 1;
        float scale = 1.0f;
        float outlierPercent = 0.1f;
        std::vector<unsigned> ids;
        std::vector<float> groups;
    };
    Input start;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
    for (int s = 0; s < 150; ++s)
    {
        std::vector<Vector3> strand;
        for (int i = 0; i < ((s / 7) % 2 == 0 ? 5 : 6); ++i)
        {
            strand.push_back(Vector3(0.3f * float(s) + jitter(random), 0.2f * float(i), jitter(random)));
        }
        start.points.push_back(strand);
    }
    const std::pair<const char*, std::function<void(Input&)>> edits[] = {
        {"first", [](Input&) {}},
        {"again", [](Input&) {}},
        {"kept", [](Input&) {}},
        {"points moved",
         [](Input& input)
         {
             for (std::vector<Vector3>& strand : input.points)
             {
                 strand.back() += Vector3(0.01f, 0.0f, 0.02f);
             }
         }},
        {"a point from the first strand to the second",
         [](Input& input)
         {
             input.points[0].pop_back();
             input.points[1].push_back(input.points[1].back() + Vector3(0.0f, 0.2f, 0.0f));
         }},
        {"seed", [](Input& input) { input.seed = 5; }},
        {"scale", [](Input& input) { input.scale = 0.4f; }},
        {"scale kept", [](Input&) {}},
        {"outlier share", [](Input& input) { input.outlierPercent = 0.6f; }},
        {"ids",
         [](Input& input)
         {
             for (int s = 0; s < 150; ++s)
             {
                 input.ids.push_back(unsigned(1000 - 3 * s));
             }
         }},
        {"some ids", [](Input& input) { input.ids[17] = 5u, input.ids[90] = 7u; }},
        {"group channel", [](Input& input) { input.groups.assign(150, 2.0f); }},
        {"group values", [](Input& input) { input.groups[3] = 4.0f, input.groups[149] = -1.0f; }},
        {"group values kept", [](Input&) {}},
    };
    // The input's settings and channels on a hair and its frizzer.
    const auto set = [](const Input& input, TestHair& hair, Frizzer& frizzer)
    {
        frizzer.SetInt(Frizzer::Parameter_RandomSeed, input.seed);
        frizzer.SetFloat(Frizzer::Parameter_Scale, input.scale);
        frizzer.SetFloat(Frizzer::Parameter_OutlierPercent, input.outlierPercent);
        frizzer.SetFloat(Frizzer::Parameter_Amount, 0.05f);
        frizzer.SetFloat(Frizzer::Parameter_OutlierAmount, 0.2f);
        if (!input.ids.empty())
        {
            SetIds(hair, input.ids);
        }
        if (!input.groups.empty())
        {
            if (hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand) == 0)
            {
                SetPerStrandChannel(hair, input.groups);
            }
            hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 150, input.groups.data());
            frizzer.SetGroupChannel(StrandChannelSelector{StrandChannelSelector::Type_PerStrand, 0});
        }
    };
    const auto bits = [](const TestHair& hair)
    {
        std::vector<unsigned char> result;
        for (const std::vector<Vector3>& strand : ReadAll(hair, CoordinateSpace_Strand))
        {
            const auto* first = reinterpret_cast<const unsigned char*>(strand.data());
            result.insert(result.end(), first, first + strand.size() * sizeof(Vector3));
        }
        return result;
    };
    // Serially (no threads), then on 1, 2 and 8 threads.
    for (const int threads : {0, 1, 2, 8})
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        HairTestSupport::ParallelSwitch loops(threads > 0);
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                        std::size_t(std::max(threads, 1)));
        Input input = start;
        TestHair kept;
        HairTestSupport::FillHair(kept, input.points);
        Frizzer keptFrizzer(kept, nullptr);
        for (const auto& [name, edit] : edits)
        {
            SCOPED_TRACE(name);
            edit(input);
            // The upstream stages write the points again, in the strands' places while they keep their point
            // counts.
            int first = 0;
            std::vector<int> counts(150);
            ASSERT_TRUE(kept.GetStrandPointCounts(0, 150, counts.data()));
            bool sameCounts = true;
            for (int s = 0; s < 150; ++s)
            {
                sameCounts &= counts[std::size_t(s)] == int(input.points[std::size_t(s)].size());
            }
            for (const std::vector<Vector3>& strand : input.points)
            {
                if (sameCounts)
                {
                    kept.SetVertices(first, int(strand.size()), strand.data(), CoordinateSpace_Strand);
                }
                first += int(strand.size());
            }
            if (!sameCounts)
            {
                HairTestSupport::FillHair(kept, input.points);
            }
            set(input, kept, keptFrizzer);
            ASSERT_TRUE(keptFrizzer.Apply(nullptr));
            TestHair fresh;
            HairTestSupport::FillHair(fresh, input.points);
            Frizzer freshFrizzer(fresh, nullptr);
            set(input, fresh, freshFrizzer);
            ASSERT_TRUE(freshFrizzer.Apply(nullptr));
            EXPECT_TRUE(bits(kept) == bits(fresh));
            EXPECT_NE(ReadAll(fresh, CoordinateSpace_Strand), input.points);
        }
    }
}

// Many strands on a sphere, frizzed by one frizzer through small edits of its amount (its roots move a little from
// one application to the next and are grounded from what it kept) and by a new frizzer each time: serially and on
// 1, 2 and 8 threads every point and surface position is the same bit for bit. Strands whose amount follows from
// their point index move along their frames in the frame batch; length-dependent ones are placed point by point on
// stored frames.
TEST(Frizzer, KeptAndNewFrizzersGiveTheSameBitsOnAnyThreadCount)
{
    const InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 16, 32);
    const auto grow = [&](TestHair& hair)
    {
        hair.SetHasSurfaceDependency(true);
        hair.SetHasStrandToObjectTransforms(true);
        std::mt19937 random(5);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < 1200; ++s)
        {
            Vector3 direction(normal(random), normal(random), normal(random));
            direction = direction / direction.length();
            strands.push_back(StraightStrand(direction, direction, 6 + s % 2, 0.06f));
        }
        HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
        InternalHairGrounder::Parameters parameters;
        parameters.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, &sphere, parameters);
    };
    const auto bytes = [](const TestHair& hair)
    {
        const std::vector<std::vector<Vector3>> points = ReadAll(hair, CoordinateSpace_Object);
        std::vector<MeshSurfacePosition> positions(std::size_t(hair.GetStrandCount()));
        EXPECT_TRUE(hair.GetSurfaceDependencies(0, hair.GetStrandCount(), positions.data()));
        std::vector<unsigned char> result(positions.size() * sizeof(MeshSurfacePosition));
        std::memcpy(result.data(), positions.data(), result.size());
        for (const std::vector<Vector3>& strand : points)
        {
            const auto* first = reinterpret_cast<const unsigned char*>(strand.data());
            result.insert(result.end(), first, first + strand.size() * sizeof(Vector3));
        }
        return result;
    };
    const float amounts[] = {0.02f, 0.0201f, 0.0202f, 0.0201f};
    // The bytes after each edit, kept frizzer then new frizzer.
    const auto evaluate = [&](bool lengthDependent)
    {
        std::vector<std::vector<unsigned char>> results;
        TestHair kept;
        Frizzer keptFrizzer(kept, nullptr);
        for (const float amount : amounts)
        {
            TestHair fresh;
            Frizzer freshFrizzer(fresh, nullptr);
            for (auto [hair, frizzer] : {std::pair<TestHair*, Frizzer*>{&kept, &keptFrizzer}, {&fresh, &freshFrizzer}})
            {
                grow(*hair);
                frizzer->SetFloat(Frizzer::Parameter_Amount, amount);
                frizzer->SetFloat(Frizzer::Parameter_OutlierPercent, 0.1f);
                frizzer->SetFloat(Frizzer::Parameter_OutlierAmount, 0.05f);
                frizzer->SetBool(Frizzer::Parameter_IsLengthDependent, lengthDependent);
                EXPECT_TRUE(frizzer->Apply(&sphere));
                results.push_back(bytes(*hair));
            }
        }
        return results;
    };
    for (const bool lengthDependent : {false, true})
    {
        SCOPED_TRACE(lengthDependent ? "length dependent" : "by point index");
        std::vector<std::vector<unsigned char>> serial;
        {
            HairTestSupport::ParallelSwitch off(false);
            serial = evaluate(lengthDependent);
        }
        for (std::size_t k = 0; k < serial.size(); k += 2)
        {
            EXPECT_TRUE(serial[k] == serial[k + 1]) << "edit " << k / 2;
        }
        for (const int threads : {1, 2, 8})
        {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            EXPECT_TRUE(evaluate(lengthDependent) == serial);
        }
    }
}

// Frizzers made one after another, each over strands grown anew (as a first evaluation makes them), over a sphere
// and the same sphere with its triangles in the other order: a frizzer whose per-strand arrays take the blocks the
// one before it freed (arrays of this many strands go through the large-block cache) keeps nothing of what that
// one found, and grounds bit for bit as the first frizzer over the same mesh did.
TEST(Frizzer, NewFrizzersOnFreedArraysGroundAsTheFirstOne)
{
    constexpr int count = 70000; // 16-byte records of this many strands take more than 1 MB
    const InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 8, 16);
    std::vector<Vector3> vertices(std::size_t(sphere.GetVertexCount()));
    sphere.GetVertices(0, sphere.GetVertexCount(), vertices.data());
    std::vector<int> corners(std::size_t(3 * sphere.GetTriangleCount()));
    sphere.GetTriangleVertexIndices(0, sphere.GetTriangleCount(), corners.data());
    std::vector<int> reversedCorners;
    for (std::size_t t = corners.size(); t > 0; t -= 3)
    {
        reversedCorners.insert(reversedCorners.end(), corners.begin() + std::ptrdiff_t(t - 3),
                               corners.begin() + std::ptrdiff_t(t));
    }
    InMemoryPolygonMeshSA reversed;
    ASSERT_TRUE(reversed.Set(vertices, std::vector<int>(corners.size() / 3, 3), reversedCorners));
    const auto frizz = [&](const IPolygonMeshSA& mesh)
    {
        TestHair hair;
        hair.SetHasSurfaceDependency(true);
        hair.SetHasStrandToObjectTransforms(true);
        std::mt19937 random(11);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        std::vector<std::vector<Vector3>> strands;
        for (int s = 0; s < count; ++s)
        {
            Vector3 direction(normal(random), normal(random), normal(random));
            direction = direction / direction.length();
            strands.push_back(StraightStrand(direction, direction, 2, 0.05f));
        }
        HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
        InternalHairGrounder::Parameters parameters;
        parameters.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, parameters);
        Frizzer frizzer(hair, nullptr);
        frizzer.SetFloat(Frizzer::Parameter_Amount, 0.05f);
        EXPECT_TRUE(frizzer.Apply(&mesh));
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(count));
        EXPECT_TRUE(hair.GetSurfaceDependencies(0, count, positions.data()));
        std::vector<Vector3> points(std::size_t(hair.GetVertexCount()));
        EXPECT_TRUE(hair.GetVertices(0, hair.GetVertexCount(), points.data(), CoordinateSpace_Object));
        std::vector<unsigned char> bytes(positions.size() * sizeof(MeshSurfacePosition) +
                                         points.size() * sizeof(Vector3));
        std::memcpy(bytes.data(), positions.data(), positions.size() * sizeof(MeshSurfacePosition));
        std::memcpy(bytes.data() + positions.size() * sizeof(MeshSurfacePosition), points.data(),
                    points.size() * sizeof(Vector3));
        return bytes;
    };
    const std::vector<unsigned char> first = frizz(reversed);
    const std::vector<unsigned char> onSphere = frizz(sphere);
    EXPECT_FALSE(onSphere == first); // the same roots lie on other triangle indices
    EXPECT_TRUE(frizz(reversed) == first);
    EXPECT_TRUE(frizz(sphere) == onSphere);
}

} // namespace FrizzerTests
