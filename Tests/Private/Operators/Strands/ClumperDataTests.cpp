#include "Tests/Private/Operators/ClumpTestSupport.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace ClumperDataTests
{

namespace
{

using namespace ClumpTestSupport;
using HairTestSupport::ReportCapture;
using Knot = CurveDiagramData::Knot;
using Zantiv::MakeSpan;
using Zantiv::Span;

// A clumper with three clumps, four roots and records for clumps 0 and 2 (the latter with an amount curve).
void FillClumpData(Clumper& clumper)
{
    const std::vector<int> clumpFaces{4, 7, 9};
    const std::vector<Vector3> clumpCoordinates{Vector3(0.2f, 0.3f, 0.5f), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const std::vector<int> rootFaces{4, 4, 7, 9};
    const std::vector<Vector3> rootCoordinates(4, Vector3(0.25f, 0.25f, 0.5f));
    const std::vector<int> rootClumps{0, 0, 1, 2};
    clumper.SetIntArray(Clumper::Parameter_ClumpFaceIndices, MakeSpan(clumpFaces));
    clumper.SetVector3Array(Clumper::Parameter_ClumpBarycentricCoordinates, MakeSpan(clumpCoordinates));
    clumper.SetIntArray(Clumper::Parameter_RootFaceIndices, MakeSpan(rootFaces));
    clumper.SetVector3Array(Clumper::Parameter_RootBarycentricCoordinates, MakeSpan(rootCoordinates));
    clumper.SetIntArray(Clumper::Parameter_RootClosestClumpIndices, MakeSpan(rootClumps));
    clumper.SetIntArray(Clumper::Parameter_PerClumpIndices, MakeSpan(std::vector<int>{0, 2}));
    clumper.SetFloatArray(Clumper::Parameter_PerClumpAmounts, MakeSpan(std::vector<float>{0.5f, 0.75f}));
    clumper.SetFloatArray(Clumper::Parameter_PerClumpTwists, MakeSpan(std::vector<float>{0.1f, 0.2f}));
    clumper.SetIntArray(Clumper::Parameter_PerClumpPatternIndices, MakeSpan(std::vector<int>{0, 2, 1, 3}));
    clumper.SetIntArray(Clumper::ClumpAmountCurveKnotCounts, MakeSpan(std::vector<int>{0, 2}));
    clumper.SetFloatArray(Clumper::Parameter_ClumpAmountCurvesPositions, MakeSpan(std::vector<float>{0.0f, 1.0f}));
    clumper.SetFloatArray(Clumper::Parameter_ClumpAmountCurvesValues, MakeSpan(std::vector<float>{1.0f, 0.25f}));
    clumper.SetIntArray(Clumper::Parameter_ClumpAmountCurvesInterpolations, MakeSpan(std::vector<int>{1, 1}));
    clumper.SetIntArray(Clumper::ClumpTwistCurveKnotCounts, MakeSpan(std::vector<int>{0, 0}));
    clumper.SetIntArray(Clumper::Parameter_ClumpRegionIds, MakeSpan(std::vector<int>{-1, 3000005, -1}));
}

} // namespace

TEST(ClumperData, Definition)
{
    const Zantiv::Core::OperatorDefinition& definition = Clumper::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "Clump");
    EXPECT_EQ(definition.type, 26);
    ASSERT_EQ(definition.GetParameterCount(), 41);
    EXPECT_STREQ(definition.GetParameterDefinition(10).name, Clumper::ClumpAmountCurvesKnotCountsParameterName);
    EXPECT_STREQ(definition.GetParameterDefinition(11).name, "clumpValueCurvesPositions");
    EXPECT_STREQ(definition.GetParameterDefinition(17).name, "clumpTwistCurvesInterpolations");
    EXPECT_STREQ(definition.GetParameterDefinition(39).name, "respectHairParts");
    EXPECT_STREQ(definition.GetParameterDefinition(40).name, "clumpRegionIds");
    EXPECT_EQ(definition.GetParameterDefinition(4).type, Zantiv::Core::ParameterType_Vector3Array);
    EXPECT_EQ(definition.GetParameterDefinition(22).defaultValue.GetFloat(), 0.05f);
    EXPECT_TRUE(definition.GetParameterDefinition(34).defaultValue.GetBool());
    EXPECT_EQ(Clumper::GetClumpDataParameterIds(),
              (std::set<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 29, 40}));
}

TEST(ClumperData, LoadAndStoreRoundTrip)
{
    Clumper clumper;
    FillClumpData(clumper);
    // A third face index without coordinates, a root array one longer: the shortest array wins.
    clumper.SetIntArray(Clumper::Parameter_ClumpFaceIndices, MakeSpan(std::vector<int>{4, 7, 9, 11}));
    clumper.LoadClumpsFromParameters();
    EXPECT_EQ(clumper.GetClumpCount(), 3);
    EXPECT_EQ(clumper.GetRootSurfacePositions().size(), 4u);
    EXPECT_EQ(clumper.GetRootClosestClumpIndices(), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(clumper.GetClumpRegionIds(), (std::vector<unsigned>{Clumper::NoRegion, 3000005u, Clumper::NoRegion}));
    ASSERT_EQ(clumper.GetPerClumpDataMap().size(), 2u);
    const Clumper::PerClumpData* record = clumper.FindPerClumpData(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->amount, 0.75f);
    EXPECT_EQ(record->patternIndices, (std::vector<int>{1, 3}));
    ASSERT_EQ(record->amountCurveKnots.size(), 2u);
    EXPECT_EQ(record->amountCurveKnots[1].value, 0.25f);
    EXPECT_EQ(record->amountCurveKnots[1].id, 1);
    EXPECT_EQ(clumper.FindPerClumpData(0)->patternIndices.empty(), true);
    for (int id : {4, 5, 6, 7, 8, 9, 18, 19, 21, 40})
    {
        std::vector<int> ints;
        std::vector<float> floats;
        std::vector<Vector3> vectors;
        clumper.GetIntArray(id, ints);
        clumper.GetFloatArray(id, floats);
        clumper.GetVector3Array(id, vectors);
        EXPECT_TRUE(ints.empty() && floats.empty() && vectors.empty()) << id;
    }

    clumper.StoreClumpsToParameters();
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_ClumpFaceIndices), (std::vector<int>{4, 7, 9}));
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_PerClumpIndices), (std::vector<int>{0, 2}));
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_PerClumpPatternIndices), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(IntArray(clumper, Clumper::ClumpAmountCurveKnotCounts), (std::vector<int>{0, 2}));
    EXPECT_EQ(IntArray(clumper, Clumper::ClumpTwistCurveKnotCounts), (std::vector<int>{0, 0}));
    EXPECT_EQ(FloatArray(clumper, Clumper::Parameter_ClumpAmountCurvesValues), (std::vector<float>{1.0f, 0.25f}));
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_ClumpRegionIds), (std::vector<int>{-1, 3000005, -1}));

    // Through a chunk stream into a fresh operator: the same clump data.
    Zantiv::MemoryOutputStream bytes;
    {
        const auto chunks = Zantiv::CreateChunkOutputStream(bytes);
        const auto top = chunks->BeginChunk(1);
        ASSERT_TRUE(Zantiv::Core::ParameterContainer::Save(clumper, Clumper::GetDefinition(), *chunks,
                                                           &Clumper::GetClumpDataParameterIds(), nullptr));
    }
    Clumper restored;
    Zantiv::MemoryInputStream input(bytes.GetData());
    const auto chunks = Zantiv::CreateChunkInputStream(input, 0);
    const auto top = chunks->BeginChunk();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(Zantiv::Core::ParameterContainer::Load(restored, Clumper::GetDefinition(), *chunks,
                                                       &Clumper::GetClumpDataParameterIds(), nullptr));
    restored.LoadClumpsFromParameters();
    restored.StoreClumpsToParameters();
    for (int id : Clumper::GetClumpDataParameterIds())
    {
        std::vector<int> a;
        std::vector<int> b;
        clumper.GetIntArray(id, a);
        restored.GetIntArray(id, b);
        EXPECT_EQ(a, b) << id;
        std::vector<float> fa;
        std::vector<float> fb;
        clumper.GetFloatArray(id, fa);
        restored.GetFloatArray(id, fb);
        EXPECT_EQ(fa, fb) << id;
        std::vector<Vector3> va;
        std::vector<Vector3> vb;
        clumper.GetVector3Array(id, va);
        restored.GetVector3Array(id, vb);
        EXPECT_EQ(va, vb) << id;
    }
    EXPECT_EQ(restored.GetClumpRegionIds(), clumper.GetClumpRegionIds());
}

TEST(ClumperData, RecordsCreatedByCurvesAndBrokenKnotCounts)
{
    Clumper clumper;
    FillClumpData(clumper);
    // Clump 2 listed for curves only (amounts and twists shorter): a record with amount 0 and twist 0.
    clumper.SetFloatArray(Clumper::Parameter_PerClumpAmounts, MakeSpan(std::vector<float>{0.5f}));
    clumper.SetFloatArray(Clumper::Parameter_PerClumpTwists, MakeSpan(std::vector<float>{0.1f}));
    clumper.LoadClumpsFromParameters();
    const Clumper::PerClumpData* record = clumper.FindPerClumpData(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->amount, 0.0f);
    EXPECT_EQ(record->twist, 0.0f);
    EXPECT_EQ(record->amountCurveKnots.size(), 2u);

    // Knot counts past the knot arrays: reported and raised before anything changes.
    ReportCapture capture;
    Clumper broken;
    FillClumpData(broken);
    broken.SetIntArray(Clumper::ClumpAmountCurveKnotCounts, MakeSpan(std::vector<int>{0, 3}));
    EXPECT_THROW(broken.LoadClumpsFromParameters(), std::out_of_range);
    EXPECT_EQ(broken.GetClumpCount(), 0);
    EXPECT_EQ(IntArray(broken, Clumper::Parameter_ClumpFaceIndices).size(), 3u);
    EXPECT_EQ(capture.LastCondition(), "0 <= index && index < size()");
    broken.SetIntArray(Clumper::ClumpAmountCurveKnotCounts, MakeSpan(std::vector<int>{-1, 2}));
    EXPECT_THROW(broken.LoadClumpsFromParameters(), std::out_of_range);
}

TEST(ClumperData, PerClumpRecords)
{
    Clumper clumper;
    EXPECT_EQ(clumper.GetPerClumpData(7, false), nullptr);
    EXPECT_TRUE(clumper.GetPerClumpDataMap().empty());
    clumper.SetFloat(Clumper::Parameter_Amount, 0.6f);
    clumper.SetFloat(Clumper::Parameter_Twist, 1.5f);
    clumper.SetIntArray(Clumper::Parameter_ClumpPatternIndices, MakeSpan(std::vector<int>{2, 1}));
    Clumper::PerClumpData* record = clumper.GetPerClumpData(7, true);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->amount, 0.6f);
    EXPECT_EQ(record->twist, 1.5f);
    EXPECT_EQ(record->patternIndices, (std::vector<int>{2, 1}));
    EXPECT_EQ(clumper.GetPerClumpData(7, false), record);

    Clumper::GetKnotsVector(Clumper::ClumpTwistCurveKnotCounts, *record).push_back(Knot{0.5f, 1.0f, 0, 3});
    EXPECT_EQ(record->twistCurveKnots.size(), 1u);
    ReportCapture capture;
    EXPECT_THROW(Clumper::GetKnotsVector(12, *record), std::logic_error);
    EXPECT_EQ(capture.Failures(), 1u);

    // A record without curves stores knot count 0 and nothing in the knot arrays.
    clumper.GetPerClumpData(3, true);
    clumper.StoreClumpsToParameters();
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_PerClumpIndices), (std::vector<int>{3, 7}));
    EXPECT_EQ(IntArray(clumper, Clumper::ClumpAmountCurveKnotCounts), (std::vector<int>{0, 0}));
    EXPECT_EQ(IntArray(clumper, Clumper::ClumpTwistCurveKnotCounts), (std::vector<int>{0, 1}));
    EXPECT_EQ(FloatArray(clumper, Clumper::Parameter_ClumpTwistCurvesPositions), (std::vector<float>{0.5f}));
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_PerClumpPatternIndices), (std::vector<int>{2, 2, 1, 2, 2, 1}));

    EXPECT_TRUE(clumper.ResetClump(7));
    EXPECT_FALSE(clumper.ResetClump(7));
    EXPECT_EQ(clumper.GetPerClumpDataMap().size(), 1u);
}

} // namespace ClumperDataTests
