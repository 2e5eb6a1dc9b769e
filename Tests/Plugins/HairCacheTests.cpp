#include "PluginHairTestSupport.h"

#include "Plugins/Hirsuvel/Private/CacheOperatorDefinition.h"
#include "Plugins/Hirsuvel/Private/FloatArrayValueReader.h"
#include "Plugins/Hirsuvel/Private/FloatArrayValueWriter.h"
#include "Plugins/Hirsuvel/Private/HairCache.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace HairCacheTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::FloatArrayValueReader;
using Zantiv::Plugins::Hirsuvel::FloatArrayValueWriter;
using Zantiv::Plugins::Hirsuvel::HairCache;

TEST(CacheOperator, Definition)
{
    using namespace Zantiv::Core;
    const OperatorDefinition& definition = Zantiv::Plugins::Hirsuvel::GetCacheOperatorDefinition();
    EXPECT_EQ(&definition, &Zantiv::Plugins::Hirsuvel::GetCacheOperatorDefinition());
    EXPECT_STREQ(definition.GetName(), "Cache");
    EXPECT_EQ(definition.type, 23);
    ASSERT_EQ(definition.GetParameterCount(), 3);
    EXPECT_STREQ(definition.GetParameterDefinition(0).name, "strandCount");
    EXPECT_EQ(definition.GetParameterDefinition(0).GetType(), ParameterType_Int);
    EXPECT_EQ(definition.GetParameterDefinition(0).defaultValue.GetInt(), -1);
    EXPECT_STREQ(definition.GetParameterDefinition(1).name, "pointsPerStrandCounts");
    EXPECT_EQ(definition.GetParameterDefinition(1).GetType(), ParameterType_IntArray);
    EXPECT_STREQ(definition.GetParameterDefinition(2).name, "vertices");
    EXPECT_EQ(definition.GetParameterDefinition(2).GetType(), ParameterType_FloatArray);
    for (int p = 0; p < 3; ++p)
    {
        EXPECT_EQ(definition.GetParameterDefinition(std::uint32_t(p)).kind, ParameterKind_None);
    }
}

TEST(HairCache, StoreAndApplyWithAGlobalPointCount)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 100, 5);
    HairCache cache;
    cache.Store(hair);
    EXPECT_EQ(cache.GetStrandCount(), 100u);
    EXPECT_EQ(cache.GetPointsPerStrandCounts(), std::vector<int>{5});
    ASSERT_EQ(cache.GetVertices().size(), 1500u);
    EXPECT_EQ(cache.GetVertices()[3 * 499], 99.0f);
    EXPECT_EQ(cache.GetVertices()[3 * 499 + 1], 4.0f);

    TestHair restored;
    ASSERT_TRUE(cache.Apply(restored));
    EXPECT_FALSE(restored.UsesStrandTopology());
    EXPECT_EQ(restored.GetStrandCount(), 100);
    EXPECT_EQ(restored.GetVertexCount(), 500);
    ExpectNear(HairTestSupport::ReadStrand(restored, 42, CoordinateSpace_Object)[3], Vector3(42, 3, 0));
}

TEST(HairCache, StoreAndApplyWithTopology)
{
    TestHair first;
    HairTestSupport::FillHair(first, {{Vector3(0, 0, 0)},
                                      {Vector3(1, 0, 0), Vector3(1, 1, 0)},
                                      {Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(2, 2, 0)}});
    TestHair second;
    HairTestSupport::FillHair(second, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0)}});
    HairCache cache;
    cache.Store(first);
    cache.Store(second);
    EXPECT_EQ(cache.GetPointsPerStrandCounts(), (std::vector<int>{2, 1}));
    EXPECT_EQ(cache.GetVertices().size(), 9u);

    HairCache record;
    record.SetStrandCount(2);
    record.GetPointsPerStrandCounts() = {2, 3};
    record.GetVertices() = std::vector<float>(15, 1.0f);
    TestHair target;
    // Transforms and dependencies are switched off.
    target.SetHasStrandToObjectTransforms(true);
    target.SetHasSurfaceDependency(true);
    ASSERT_TRUE(record.Apply(target));
    EXPECT_FALSE(target.HasStrandToObjectTransforms() || target.HasSurfaceDependency() || target.HasGuideDependency());
    ASSERT_EQ(target.Topologies().size(), 2u);
    EXPECT_EQ(target.Topologies()[0].firstVertexIndex, 0);
    EXPECT_EQ(target.Topologies()[0].pointCount, 2);
    EXPECT_EQ(target.Topologies()[1].firstVertexIndex, 2);
    EXPECT_EQ(target.Topologies()[1].pointCount, 3);
    EXPECT_EQ(target.GetVertexCount(), 5);
}

TEST(HairCache, PointCountsThatCannotDescribeStrandsAreRefused)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    for (const std::vector<int>& counts : {std::vector<int>{0}, std::vector<int>{-1, 2}, std::vector<int>{-4}})
    {
        HairCache record;
        record.SetStrandCount(2);
        record.GetPointsPerStrandCounts() = counts;
        record.GetVertices() = std::vector<float>(6, 0.0f);
        EXPECT_FALSE(record.Apply(hair));
        EXPECT_EQ(hair.GetStrandCount(), 2);
        EXPECT_EQ(hair.GetVertexCount(), 6);
    }
    EXPECT_EQ(capture.Failures(), 3u);
}

TEST(HairCache, Update)
{
    HairCache cache;
    TestHair empty;
    bool stored = true;
    cache.Update(empty, stored);
    EXPECT_TRUE(stored);
    EXPECT_FALSE(cache.HasData());

    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    cache.Update(hair, stored);
    EXPECT_TRUE(stored);
    EXPECT_TRUE(cache.HasData());

    cache.Update(empty, stored);
    EXPECT_FALSE(stored);
    EXPECT_EQ(empty.GetStrandCount(), 3);
}

TEST(FloatArrayValueStreams, WriterRecordsAfterTheKey)
{
    std::vector<float> values;
    FloatArrayValueWriter writer(&values);
    IValueWriter& sink = writer;
    sink.Write(4);
    sink.Write(L"cg");
    EXPECT_TRUE(values.empty());
    sink.Write(L"eg");
    sink.Write(0.5);
    sink.Write(Vector3(1, 2, 3));
    sink.Write(L"other");
    sink.Write(7);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1, 2, 3, 7}));
}

TEST(FloatArrayValueStreams, ReaderReadsThroughCheckedAccess)
{
    ReportCapture capture;
    const std::vector<float> values = {2.9f, -2.9f, 1, 2, 3, 3e10f};
    FloatArrayValueReader reader(Zantiv::Span<const float>(values.data(), 2));
    IValueReader& source = reader;
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_EQ(source.FindFlag(L"eg"), 0);
    EXPECT_EQ(source.FindFlag(L"cg"), -1);
    EXPECT_EQ(source.ReadString(), L"");
    EXPECT_EQ(source.ReadInt(), 2);
    EXPECT_EQ(source.ReadInt(), -2);
    EXPECT_THROW(source.ReadInt(), std::out_of_range);

    FloatArrayValueReader longer(Zantiv::MakeSpan(values));
    EXPECT_EQ(longer.SetPosition(2), 0);
    ExpectNear(longer.ReadVector3(), Vector3(1, 2, 3));
    EXPECT_EQ(longer.ReadInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(longer.SetPosition(0), 6);
    EXPECT_DOUBLE_EQ(longer.ReadDouble(), double(2.9f));
}

} // namespace HairCacheTests
