#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "NativeTools/Random.h"
#include "Private/Operators/Strands/GuideDataGenerator.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace GuideDataGeneratorTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using G = GuideDataGenerator;

constexpr float HalfPi = 1.5707964f;

// Three strands stored in strand space, each moved to (2 s, 0, 0) in object space:
//   0: straight, (0,0,0) (0,1,0) (0,3,0)    length 3, curviness 0
//   1: one right angle, (0,0,0) (0,1,0) (1,1,0)    length 2, curviness pi/2
//   2: two points, (0,0,0) (0,2,0)    length 2, curviness 0
// with per-strand texture coordinates u = 0.1, 0.2, 0.3 in channel 0.
void FillSampleHair(TestHair& hair)
{
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 3, 0)},
                                     {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)},
                                     {Vector3(0, 0, 0), Vector3(0, 2, 0)}});
    hair.SetHasStrandToObjectTransforms(true);
    for (int s = 0; s < 3; ++s)
    {
        StrandTransform transform = StrandTransform::Identity();
        transform.setColumn(3, Vector3(2.0f * float(s), 0.0f, 0.0f));
        ASSERT_TRUE(hair.SetStrandToObjectTransforms(s, 1, &transform));
    }
    hair.SetTextureCoordinateChannelCount(1);
    const Vector3 uvs[3] = {Vector3(0.1f, 0.0f, 0.0f), Vector3(0.2f, 0.0f, 0.0f), Vector3(0.3f, 0.0f, 0.0f)};
    ASSERT_TRUE(hair.SetTextureCoordinates(0, 0, 3, uvs, IHair::StrandDataType::PerStrand));
}

std::vector<float> Channel(const IHair& hair, IHair::StrandDataType type, int channel)
{
    const int count = type == IHair::StrandDataType::PerStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    std::vector<float> values(static_cast<std::size_t>(count));
    EXPECT_TRUE(hair.GetStrandChannelData(type, channel, 0, count, values.data()));
    return values;
}

std::wstring ChannelName(const IHair& hair, IHair::StrandDataType type, int channel)
{
    StrandChannelName name = StrandChannelName::Empty();
    EXPECT_TRUE(hair.GetStrandChannelNames(type, channel, 1, &name));
    return name.ToWide();
}

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what,
                  float tolerance = 1e-5f)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " value " << i;
    }
}

// A generator writing raw values into a new per-strand channel.
void RawValues(G& generator)
{
    generator.SetBool(G::Parameter_UseTargetValueRange, false);
}

float RandomAt(int seed, int position, int draw)
{
    Zantiv::RandomEngine engine(Zantiv::RandomSeed(3, 27, 0, std::uint32_t(seed)));
    engine.Seek(std::uint64_t(position));
    float value = 0.0f;
    for (int i = 0; i <= draw; ++i)
    {
        value = engine.NextFloat();
    }
    return value;
}

// The cases of EachGenerationMethod: the mesh cases place the cube, the texture-map cases sample the ramp.
struct GenerationCase
{
    const char* name;
    int method;
    int newChannelType; // 0 per strand, 1 per vertex
    int spp;
    std::function<void(G&, std::vector<G::WorldSpacePolygonMesh>&, StrandTransform&)> setUp;
    std::vector<float> expected; // the channel values, component after component
};

std::vector<GenerationCase> GenerationCases(const Zantiv::Geometry::PolygonMesh& cube, HairTestSupport::RampMap& map)
{
    const Zantiv::Geometry::PolygonMesh* const mesh = &cube;
    HairTestSupport::RampMap* const ramp = &map;
    const auto none = [](G&, std::vector<G::WorldSpacePolygonMesh>&, StrandTransform&) {};
    const auto oneMesh = [mesh](const Vector3& vertexOrTranslation)
    {
        return [mesh, vertexOrTranslation](G&, std::vector<G::WorldSpacePolygonMesh>& meshes, StrandTransform&)
        {
            G::WorldSpacePolygonMesh entry;
            entry.mesh = *mesh;
            entry.transform = StrandTransform::Identity();
            entry.transform.setColumn(3, vertexOrTranslation);
            meshes.push_back(entry);
        };
    };
    return {
        {"Constant",
         G::GenerationMethod_Constant,
         0,
         1,
         [](G& g, auto&, auto&) { g.SetFloat(G::Parameter_MinimumTargetValue, 0.75f); },
         {0.75f, 0.75f, 0.75f}},
        {"Random",
         G::GenerationMethod_Random,
         0,
         1,
         [](G& g, auto&, auto&) { g.SetInt(G::Parameter_RandomSeed, 7); },
         {RandomAt(7, 0, 0), RandomAt(7, 1, 0), RandomAt(7, 2, 0)}},
        {"Random, two per strand",
         G::GenerationMethod_Random,
         0,
         2,
         none,
         {RandomAt(1, 0, 0), RandomAt(1, 1, 0), RandomAt(1, 2, 0), RandomAt(1, 0, 1), RandomAt(1, 1, 1),
          RandomAt(1, 2, 1)}},
        {"Random per vertex",
         G::GenerationMethod_Random,
         1,
         1,
         none,
         {RandomAt(1, 0, 0), RandomAt(1, 0, 1), RandomAt(1, 0, 2), RandomAt(1, 1, 0), RandomAt(1, 1, 1),
          RandomAt(1, 1, 2), RandomAt(1, 2, 0), RandomAt(1, 2, 1)}},
        {"Index", G::GenerationMethod_Index, 0, 1, none, {0, 1, 2}},
        {"Index, two per strand", G::GenerationMethod_Index, 0, 2, none, {0, 2, 4, 0, 0, 0}},
        {"Index per vertex", G::GenerationMethod_Index, 1, 1, none, {0, 0, 0, 3, 3, 3, 6, 6}},
        {"StrandLength", G::GenerationMethod_StrandLength, 0, 1, none, {3, 2, 2}},
        {"StrandLength per vertex", G::GenerationMethod_StrandLength, 1, 1, none, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"StrandCurviness", G::GenerationMethod_StrandCurviness, 0, 1, none, {0, HalfPi, 0}},
        {"ObjectSpacePosition, x only", G::GenerationMethod_ObjectSpacePosition, 0, 1, none, {0, 2, 4}},
        {"ObjectSpacePosition, x y z z", G::GenerationMethod_ObjectSpacePosition, 1, 4, none, {0, 0, 0, 2, 2, 3, 4, 4,
                                                                                               0, 1, 3, 0, 1, 1, 0, 2,
                                                                                               0, 0, 0, 0, 0, 0, 0, 0,
                                                                                               0, 0, 0, 0, 0, 0, 0, 0}},
        {"WorldSpacePosition",
         G::GenerationMethod_WorldSpacePosition,
         0,
         3,
         [](G&, auto&, StrandTransform& toWorld) { toWorld.setColumn(3, Vector3(0, 10, 0)); },
         {0, 2, 4, 10, 10, 10, 0, 0, 0}},
        {"StrandDistanceToObject, no mesh", G::GenerationMethod_StrandDistanceToObject, 0, 1, none, {0, 0, 0}},
        // The cube's first vertex (-1, -1, -1) moved by (1, 1, 1) is the origin.
        {"StrandDistanceToObject",
         G::GenerationMethod_StrandDistanceToObject,
         0,
         1,
         oneMesh(Vector3(1, 1, 1)),
         {0, 2, 4}},
        {"IsInsideObject, no mesh", G::GenerationMethod_IsInsideObject, 0, 1, none, {0, 0, 0}},
        // A cube of edge 2 around (4.2, 0.5, 0) holds the root of strand 2 and, per vertex, its first points.
        {"IsInsideObject", G::GenerationMethod_IsInsideObject, 0, 1, oneMesh(Vector3(4.2f, 0.5f, 0)), {0, 0, 1}},
        {"IsInsideObject per vertex",
         G::GenerationMethod_IsInsideObject,
         1,
         1,
         oneMesh(Vector3(4.2f, 0.5f, 0)),
         {0, 0, 0, 0, 0, 0, 1, 0}},
        {"SeExpr",
         G::GenerationMethod_SeExpr,
         0,
         1,
         [](G& g, auto&, auto&) { g.SetString(G::Parameter_SeExprValue, L"index * 10 + P[0] + frame"); },
         {0.5f, 12.5f, 24.5f}},
        {"SeExpr per vertex",
         G::GenerationMethod_SeExpr,
         1,
         1,
         [](G& g, auto&, auto&) { g.SetString(G::Parameter_SeExprValue, L"strandIndex * 10 + point"); },
         {0, 1, 2, 10, 11, 12, 20, 21}},
        {"SeExpr, empty text is 0", G::GenerationMethod_SeExpr, 0, 1, none, {0, 0, 0}},
        {"SeExpr, invalid text gives 1",
         G::GenerationMethod_SeExpr,
         0,
         1,
         [](G& g, auto&, auto&) { g.SetString(G::Parameter_SeExprValue, L"index +"); },
         {1, 1, 1}},
        {"TextureMap",
         G::GenerationMethod_TextureMap,
         0,
         1,
         [ramp](G& g, auto&, auto&) { g.GetTextureMapSampler() = StrandMapSampler(ramp, false); },
         {0.1f, 0.2f, 0.3f}},
        {"TextureMap inverted, two values",
         G::GenerationMethod_TextureMap,
         0,
         2,
         [ramp](G& g, auto&, auto&) { g.GetTextureMapSampler() = StrandMapSampler(ramp, true); },
         {0.9f, 0.8f, 0.7f, 0.9f, 0.8f, 0.7f}},
        {"TextureMap without a map", G::GenerationMethod_TextureMap, 0, 1, none, {0, 0, 0}},
    };
}

// Every generation method in one table: each writes raw values (no range) into a new channel of the sample hair.
TEST(GuideDataGenerator, EachGenerationMethod)
{
    const Zantiv::Geometry::PolygonMesh cube = []
    {
        Zantiv::Geometry::PolygonMesh mesh;
        EXPECT_TRUE(HairTestSupport::MakeCubeMesh(2.0f).ToPolygonMesh(mesh));
        return mesh;
    }();
    HairTestSupport::RampMap map(1.0f, 0.0f);

    const std::vector<GenerationCase> cases = GenerationCases(cube, map);

    ReportCapture capture;
    for (const GenerationCase& c : cases)
    {
        TestHair hair;
        FillSampleHair(hair);
        G generator;
        RawValues(generator);
        generator.SetInt(G::Parameter_GenerationMethod, c.method);
        generator.SetInt(G::Parameter_NewChannelType, c.newChannelType);
        generator.SetInt(G::Parameter_SampleValueCount, c.spp);
        std::vector<G::WorldSpacePolygonMesh> meshes;
        StrandTransform toWorld = StrandTransform::Identity();
        c.setUp(generator, meshes, toWorld);
        generator.SetWorldSpaceMeshes(meshes.data(), int(meshes.size()));
        bool changed = true;
        generator.DoEvaluate(hair, changed, toWorld, 0.5f);
        EXPECT_FALSE(changed) << c.name;

        const IHair::StrandDataType type =
            c.newChannelType == 0 ? IHair::StrandDataType::PerStrand : IHair::StrandDataType::PerVertex;
        ASSERT_EQ(hair.GetStrandChannelCount(type), c.spp) << c.name;
        std::vector<float> values;
        for (int i = 0; i < c.spp; ++i)
        {
            const std::vector<float> channel = Channel(hair, type, i);
            values.insert(values.end(), channel.begin(), channel.end());
        }
        ExpectValues(values, c.expected, c.name);
    }
    // The invalid expression was reported with KSeExpr's message and position.
    bool reported = false;
    for (const std::wstring& message : capture.log.messages)
    {
        reported = reported ||
                   message.find(L"Invalid expression \"index +\": Unexpected end of expression") != std::wstring::npos;
    }
    EXPECT_TRUE(reported);
}

TEST(GuideDataGenerator, Definition)
{
    const auto& definition = G::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "GenerateStrandData");
    EXPECT_EQ(definition.type, 27);
    ASSERT_EQ(definition.GetParameterCount(), 22);
    const std::vector<const char*> names{"strandGroup",
                                         "randomSeed",
                                         "generationMethod",
                                         "newChannelName",
                                         "useTargetValueRange",
                                         "minimumTargetValue",
                                         "maximumTargetValue",
                                         "useSourceValueRange",
                                         "minimumSourceValue",
                                         "maximumSourceValue",
                                         "newChannelType",
                                         "previousValueMultiplier",
                                         "currentValueMultiplier",
                                         "strandGroupPattern",
                                         "isStoringValues",
                                         "storedValues",
                                         "sampleValueCount",
                                         "seExprValue",
                                         "targetData",
                                         "storedValueStrandIds",
                                         "storedValueFirstVertexIndices",
                                         "targetChannelIndex"};
    for (int i = 0; i < 22; ++i)
    {
        EXPECT_STREQ(definition.GetParameterDefinition(std::uint32_t(i)).name, names[std::size_t(i)]);
    }
    EXPECT_EQ(definition.GetParameterDefinition(2).valueEnumerationEntries.size(), 11u);
    EXPECT_EQ(definition.GetParameterDefinition(2).valueEnumerationEntries[9], L"SeExpr");
    EXPECT_EQ(definition.GetParameterDefinition(18).valueEnumerationEntries.size(), 7u);
    EXPECT_EQ(definition.GetParameterDefinition(18).defaultValue.GetInt(), 1);
}

TEST(GuideDataGenerator, TargetRange)
{
    struct Case
    {
        const char* name;
        int method;
        const wchar_t* expression;
        int strands;
        std::vector<float> expected;
    };
    const std::vector<Case> cases{
        // The data range of the index is 0 to the largest index.
        {"Index", G::GenerationMethod_Index, L"", 3, {0, 0.5f, 1}},
        // A single strand: no spread, every value at the minimum of the target.
        {"Index, one strand", G::GenerationMethod_Index, L"", 1, {0}},
        // Positive samples are measured from 0.
        {"positive", G::GenerationMethod_SeExpr, L"index + 1", 3, {1.0f / 3.0f, 2.0f / 3.0f, 1}},
        // Only negative samples keep their spread: from the smallest to the largest sample.
        {"negative", G::GenerationMethod_SeExpr, L"-1 - index", 3, {1, 0.5f, 0}},
        {"both signs", G::GenerationMethod_SeExpr, L"index - 1", 3, {0, 0.5f, 1}},
    };
    for (const Case& c : cases)
    {
        TestHair hair;
        HairTestSupport::FillGridHair(hair, c.strands, 2);
        G generator;
        generator.SetInt(G::Parameter_GenerationMethod, c.method);
        generator.SetString(G::Parameter_SeExprValue, c.expression);
        bool changed = false;
        generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
        ExpectValues(Channel(hair, IHair::StrandDataType::PerStrand, 0), c.expected, c.name);
    }

    // Into a target range of 10 to 20, and from a source range of 1 to 2 (clamped).
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 4, 2);
    G generator;
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_Index);
    generator.SetFloat(G::Parameter_MinimumTargetValue, 10.0f);
    generator.SetFloat(G::Parameter_MaximumTargetValue, 20.0f);
    bool changed = false;
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    ExpectValues(Channel(hair, IHair::StrandDataType::PerStrand, 0), {10, 10 + 10.0f / 3.0f, 10 + 20.0f / 3.0f, 20},
                 "target range");
    generator.SetBool(G::Parameter_UseSourceValueRange, true);
    generator.SetFloat(G::Parameter_MinimumSourceValue, 1.0f);
    generator.SetFloat(G::Parameter_MaximumSourceValue, 3.0f);
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    ExpectValues(Channel(hair, IHair::StrandDataType::PerStrand, 1), {10, 10, 15, 20}, "source range");
}

TEST(GuideDataGenerator, NewChannelNames)
{
    struct Case
    {
        const wchar_t* name;
        int spp;
        std::vector<std::wstring> existing;
        std::vector<std::wstring> expected;
    };
    const std::vector<Case> cases{
        {L"My Channel", 1, {}, {L"My Channel"}},
        {L"My Channel", 3, {}, {L"My Channel1", L"My Channel2", L"My Channel3"}},
        {L"My Channel", 2, {L"My Channel1"}, {L"My Channel11", L"My Channel2"}},
        {L"My Channel", 1, {L"My Channel", L"My Channel1"}, {L"My Channel2"}},
        {L"", 1, {}, {L"NewChannel"}},
        {L"A name that is far too long", 1, {}, {L"A name that is "}},
        {L"A name that is far too long", 1, {L"A name that is "}, {L"A name that is1"}},
    };
    for (const Case& c : cases)
    {
        TestHair hair;
        HairTestSupport::FillGridHair(hair, 2, 2);
        hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, int(c.existing.size()));
        for (std::size_t k = 0; k < c.existing.size(); ++k)
        {
            const StrandChannelName name = StrandChannelName::FromWide(c.existing[k]);
            hair.SetStrandChannelNames(IHair::StrandDataType::PerStrand, int(k), 1, &name);
        }
        G generator;
        generator.SetString(G::Parameter_NewChannelName, c.name);
        generator.SetInt(G::Parameter_SampleValueCount, c.spp);
        bool changed = false;
        generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
        ASSERT_EQ(hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand), int(c.existing.size()) + c.spp);
        EXPECT_EQ(generator.targetChannel_.type, StrandChannelType_PerStrand);
        EXPECT_EQ(generator.targetChannel_.index, int(c.existing.size()));
        for (int i = 0; i < c.spp; ++i)
        {
            EXPECT_EQ(ChannelName(hair, IHair::StrandDataType::PerStrand, int(c.existing.size()) + i),
                      c.expected[std::size_t(i)]);
        }
    }
}

TEST(GuideDataGenerator, ExistingChannels)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 2);
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);

    G generator;
    generator.SetInt(G::Parameter_TargetData, G::TargetDataType_ExistingStrandDataChannel);
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_Index);
    bool changed = false;

    // No channel chosen: a new one is made.
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    EXPECT_EQ(hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 3);

    // Channel 1, then the per-vertex channel 0.
    generator.targetChannel_ = {StrandChannelType_PerStrand, 1};
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    ExpectValues(Channel(hair, IHair::StrandDataType::PerStrand, 1), {0, 0.5f, 1}, "existing per strand");
    generator.targetChannel_ = {StrandChannelType_PerVertex, 0};
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    ExpectValues(Channel(hair, IHair::StrandDataType::PerVertex, 0), {0, 0, 0.5f, 0.5f, 1, 1}, "existing per vertex");

    // Channels beyond the hair's: reported, nothing changes.
    const std::vector<float> before = Channel(hair, IHair::StrandDataType::PerStrand, 1);
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_Constant);
    generator.SetFloat(G::Parameter_MinimumTargetValue, 9.0f);
    generator.SetInt(G::Parameter_SampleValueCount, 3);
    generator.targetChannel_ = {StrandChannelType_PerStrand, 1};
    capture.Clear();
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    EXPECT_EQ(capture.Failures(), 1u);
    EXPECT_NE(capture.LastCondition().find("targetChannel_.index + sampleValueCount - 1"), std::string::npos);
    EXPECT_EQ(Channel(hair, IHair::StrandDataType::PerStrand, 1), before);
    EXPECT_EQ(hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 3);
}

TEST(GuideDataGenerator, RefusedSettings)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);

    // A sample count below 1 is refused before anything changes.
    for (int count : {0, -2})
    {
        G generator;
        generator.SetInt(G::Parameter_SampleValueCount, count);
        bool changed = true;
        generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
        EXPECT_TRUE(changed);
        EXPECT_EQ(hair.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 0);
    }
    EXPECT_EQ(capture.log.Count(L"The sample value count must be 1 or more, 0 given"), 1);
    std::vector<float> values{5.0f};
    std::vector<int> offsets{3};
    G sampler;
    sampler.GenerateSamples(hair, {}, values, offsets, 0, StrandTransform::Identity(), 0.0f);
    EXPECT_TRUE(values.empty() && offsets.empty());

    // An unknown destination.
    G generator;
    generator.SetInt(G::Parameter_TargetData, 7);
    bool changed = false;
    EXPECT_THROW(generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f), std::logic_error);
    EXPECT_THROW(generator.GetTargetDataType(), std::logic_error);

    // A channel type that is neither per strand nor per vertex.
    G other;
    other.SetInt(G::Parameter_NewChannelType, 2);
    EXPECT_THROW(other.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f), std::logic_error);

    // A hair without strands is left alone and the flag keeps the caller's value.
    TestHair empty;
    G idle;
    changed = true;
    idle.DoEvaluate(empty, changed, StrandTransform::Identity(), 0.0f);
    EXPECT_TRUE(changed);
    EXPECT_EQ(empty.GetStrandChannelCount(IHair::StrandDataType::PerStrand), 0);
}

TEST(GuideDataGenerator, GroupPattern)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 4, 2);
    hair.SetHasStrandGroups(true);
    const int groups[4] = {1, 2, 1, 3};
    ASSERT_TRUE(hair.SetStrandGroups(0, 4, groups));
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    const float initial[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 4, initial));

    G generator;
    generator.SetInt(G::Parameter_TargetData, G::TargetDataType_ExistingStrandDataChannel);
    generator.targetChannel_ = {StrandChannelType_PerStrand, 0};
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_Random);
    RawValues(generator);
    generator.SetString(G::Parameter_StrandGroupPattern, L"1");
    bool changed = false;
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    // Random numbers depend on the seed and the strand only, whatever the filter.
    ExpectValues(Channel(hair, IHair::StrandDataType::PerStrand, 0), {RandomAt(1, 0, 0), -1, RandomAt(1, 2, 0), -1},
                 "group 1");

    generator.SetString(G::Parameter_StrandGroupPattern, L"7");
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_Constant);
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    ExpectValues(Channel(hair, IHair::StrandDataType::PerStrand, 0), {RandomAt(1, 0, 0), -1, RandomAt(1, 2, 0), -1},
                 "no group");
}

TEST(GuideDataGenerator, OtherDestinations)
{
    TestHair hair;
    FillSampleHair(hair);

    G generator;
    RawValues(generator);
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_SeExpr);
    bool changed = false;
    const auto run = [&](int target, int newChannelType, const wchar_t* expression)
    {
        generator.SetInt(G::Parameter_TargetData, target);
        generator.SetInt(G::Parameter_NewChannelType, newChannelType);
        generator.SetString(G::Parameter_SeExprValue, expression);
        generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    };

    run(G::TargetDataType_StrandGroups, 0, L"index * 2 + 0.7");
    int groups[3];
    ASSERT_TRUE(hair.GetStrandGroups(0, 3, groups));
    EXPECT_EQ(std::vector<int>(groups, groups + 3), (std::vector<int>{0, 2, 4}));
    // Values beyond the integers are limited to them.
    run(G::TargetDataType_StrandGroups, 0, L"1e20 * (index - 1)");
    ASSERT_TRUE(hair.GetStrandGroups(0, 3, groups));
    EXPECT_EQ(std::vector<int>(groups, groups + 3),
              (std::vector<int>{std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()}));
    // Per vertex, a strand keeps the value of its last point.
    run(G::TargetDataType_StrandGroups, 1, L"strandIndex * 10 + point");
    ASSERT_TRUE(hair.GetStrandGroups(0, 3, groups));
    EXPECT_EQ(std::vector<int>(groups, groups + 3), (std::vector<int>{2, 12, 21}));

    run(G::TargetDataType_StrandIds, 0, L"100 + index");
    unsigned ids[3];
    ASSERT_TRUE(hair.GetStrandIds(0, 3, ids));
    EXPECT_EQ(std::vector<unsigned>(ids, ids + 3), (std::vector<unsigned>{100, 101, 102}));

    run(G::TargetDataType_Widths, 0, L"index / 10");
    float widths[8];
    ASSERT_TRUE(hair.GetWidths(0, 8, widths));
    ExpectValues(std::vector<float>(widths, widths + 8), {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, "widths");

    run(G::TargetDataType_StrandRotations, 0, L"index + 0.5");
    float angles[3];
    ASSERT_TRUE(hair.GetPerStrandRotationAngles(0, 3, angles));
    ExpectValues(std::vector<float>(angles, angles + 3), {0.5f, 1.5f, 2.5f}, "rotations");

    // Texture coordinates in a new channel 1, per strand, then per vertex in channel 2.
    generator.SetInt(G::Parameter_TargetChannelIndex, 1);
    run(G::TargetDataType_TextureCoordinates, 0, L"[index, 1 - index, 7]");
    ASSERT_EQ(hair.GetTextureCoordinateChannelCount(), 2);
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(1), IHair::StrandDataType::PerStrand);
    Vector3 perStrand[3];
    ASSERT_TRUE(hair.GetTextureCoordinates(1, 0, 3, perStrand, IHair::StrandDataType::PerStrand));
    HairTestSupport::ExpectNear(perStrand[2], Vector3(2, -1, 7));
    generator.SetInt(G::Parameter_TargetChannelIndex, 2);
    run(G::TargetDataType_TextureCoordinates, 1, L"[point, strandIndex, 0]");
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(2), IHair::StrandDataType::PerVertex);
    Vector3 perVertex[8];
    ASSERT_TRUE(hair.GetTextureCoordinates(2, 0, 8, perVertex, IHair::StrandDataType::PerVertex));
    HairTestSupport::ExpectNear(perVertex[4], Vector3(1, 1, 0));
    HairTestSupport::ExpectNear(perVertex[7], Vector3(1, 2, 0));
}

// Frozen values follow their strands by id, are rewritten when switched off, and never spill over points.
TEST(GuideDataGenerator, StoredValues)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    hair.SetUsesStrandIds(true);
    const unsigned ids[3] = {10, 20, 30};
    ASSERT_TRUE(hair.SetStrandIds(0, 3, ids));

    G generator;
    RawValues(generator);
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_Index);
    generator.SetBool(G::Parameter_IsStoringValues, true);
    bool changed = false;
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    EXPECT_TRUE(changed);
    std::vector<float> stored;
    std::vector<int> storedIds;
    generator.GetFloatArray(G::Parameter_StoredValues, stored);
    generator.GetIntArray(G::Parameter_StoredValueStrandIds, storedIds);
    EXPECT_EQ(stored, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(storedIds, (std::vector<int>{10, 20, 30}));

    // The same strands in another order keep their values.
    TestHair reordered;
    HairTestSupport::FillGridHair(reordered, 3, 2);
    reordered.SetUsesStrandIds(true);
    const unsigned otherOrder[3] = {30, 10, 20};
    ASSERT_TRUE(reordered.SetStrandIds(0, 3, otherOrder));
    generator.targetChannel_ = {StrandChannelType_None, 0};
    generator.DoEvaluate(reordered, changed, StrandTransform::Identity(), 0.0f);
    EXPECT_FALSE(changed);
    ExpectValues(Channel(reordered, IHair::StrandDataType::PerStrand, 0), {2, 0, 1}, "by id");

    // A stored strand that is gone: nothing is written.
    const unsigned gone = 20;
    ASSERT_TRUE(reordered.DeleteStrands(&gone, 1));
    const std::vector<float> before = Channel(reordered, IHair::StrandDataType::PerStrand, 0);
    generator.SetInt(G::Parameter_TargetData, G::TargetDataType_ExistingStrandDataChannel);
    generator.targetChannel_ = {StrandChannelType_PerStrand, 0};
    const float zeros[2] = {0, 0};
    ASSERT_TRUE(reordered.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, zeros));
    generator.DoEvaluate(reordered, changed, StrandTransform::Identity(), 0.0f);
    ExpectValues(Channel(reordered, IHair::StrandDataType::PerStrand, 0), {0, 0}, "deleted strand");

    // Switched off: generated again and the parameters are emptied.
    generator.SetBool(G::Parameter_IsStoringValues, false);
    generator.DoEvaluate(reordered, changed, StrandTransform::Identity(), 0.0f);
    EXPECT_TRUE(changed);
    generator.GetFloatArray(G::Parameter_StoredValues, stored);
    EXPECT_TRUE(stored.empty());
    ExpectValues(Channel(reordered, IHair::StrandDataType::PerStrand, 0), {0, 1}, "regenerated");
}

TEST(GuideDataGenerator, StoredPerVertexValuesOfChangedStrands)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    G generator;
    RawValues(generator);
    generator.SetInt(G::Parameter_NewChannelType, 1);
    generator.SetInt(G::Parameter_GenerationMethod, G::GenerationMethod_Index);
    generator.SetBool(G::Parameter_IsStoringValues, true);
    bool changed = false;
    generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 0.0f);
    std::vector<int> offsets;
    generator.GetIntArray(G::Parameter_StoredValueFirstVertexIndices, offsets);
    EXPECT_EQ(offsets, (std::vector<int>{0, 3}));
    ExpectValues(Channel(hair, IHair::StrandDataType::PerVertex, 0), {0, 0, 0, 3, 3, 3}, "stored per vertex");

    // The strands now have 2 and 4 points: the stored samples reach only as far as both counts allow, and points
    // without a sample keep their value.
    TestHair longer;
    HairTestSupport::FillHair(longer, {std::vector<Vector3>(2), std::vector<Vector3>(4)});
    longer.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    const float initial[6] = {-1, -1, -1, -1, -1, -1};
    ASSERT_TRUE(longer.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 6, initial));
    generator.SetInt(G::Parameter_TargetData, G::TargetDataType_ExistingStrandDataChannel);
    generator.targetChannel_ = {StrandChannelType_PerVertex, 0};
    generator.DoEvaluate(longer, changed, StrandTransform::Identity(), 0.0f);
    ExpectValues(Channel(longer, IHair::StrandDataType::PerVertex, 0), {0, 0, 3, 3, 3, -1}, "changed strands");
}

TEST(GuideDataGenerator, SerialAndParallelAgree)
{
    const auto generate = [](int method, int target, const wchar_t* expression)
    {
        TestHair hair;
        HairTestSupport::FillGridHair(hair, 300, 5);
        G generator;
        generator.SetInt(G::Parameter_GenerationMethod, method);
        generator.SetInt(G::Parameter_TargetData, target);
        generator.SetInt(G::Parameter_NewChannelType, 1);
        generator.SetInt(G::Parameter_SampleValueCount, 2);
        generator.SetString(G::Parameter_SeExprValue, expression);
        bool changed = false;
        generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 3.0f);
        std::vector<float> result;
        if (target == G::TargetDataType_Widths)
        {
            result.resize(static_cast<std::size_t>(hair.GetVertexCount()));
            hair.GetWidths(0, hair.GetVertexCount(), result.data());
        }
        else
        {
            for (int i = 0; i < 2; ++i)
            {
                const std::vector<float> channel = Channel(hair, IHair::StrandDataType::PerVertex, i);
                result.insert(result.end(), channel.begin(), channel.end());
            }
        }
        return result;
    };
    struct Case
    {
        int method;
        int target;
        const wchar_t* expression;
    };
    for (const Case& c :
         {Case{G::GenerationMethod_Random, G::TargetDataType_NewStrandDataChannel, L""},
          Case{G::GenerationMethod_SeExpr, G::TargetDataType_NewStrandDataChannel, L"[noise(P * 0.1), frame * point]"},
          Case{G::GenerationMethod_ObjectSpacePosition, G::TargetDataType_Widths, L""}})
    {
        const std::vector<float> parallel = generate(c.method, c.target, c.expression);
        ParallelLoopsEnabled = false;
        const std::vector<float> serial = generate(c.method, c.target, c.expression);
        ParallelLoopsEnabled = true;
        EXPECT_EQ(parallel, serial) << c.method;
    }
}

} // namespace

} // namespace GuideDataGeneratorTests
