#include <cfloat>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include "TestFiles.h"

namespace CurvesRoundTripTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace
{
// Animated curves: two strands (3 and 4 points) moving along x by one unit per sample; the topology changes to
// one strand of 5 points at sample 3.
struct CurvesFrame
{
    std::vector<V3f> points;
    std::vector<int32_t> counts;
    std::vector<V3f> velocities;
};

CurvesFrame MakeFrame(std::size_t sample)
{
    CurvesFrame f;
    f.counts = sample < 3 ? std::vector<int32_t>{3, 4} : std::vector<int32_t>{5};
    for (int i = 0; i < 7 - (sample < 3 ? 0 : 2); ++i)
    {
        f.points.emplace_back(float(sample) + 0.5f * i, float(i), -float(i));
        f.velocities.emplace_back(1.0f, 0.0f, float(sample));
    }
    return f;
}

struct SamplingCase
{
    const char* name;
    TimeSampling sampling;
    std::vector<double> times;
};

std::vector<SamplingCase> SamplingCases()
{
    return {
        {"uniform", TimeSampling(1.0 / 24.0, 1.0 / 24.0), {1.0 / 24, 2.0 / 24, 3.0 / 24, 4.0 / 24, 5.0 / 24}},
        {"cyclic", TimeSampling(TimeSamplingType(2, 1.0), {0.0, 0.25}), {0.0, 0.25, 1.0, 1.25, 2.0}},
        {"acyclic",
         TimeSampling(TimeSamplingType(TimeSamplingType::kAcyclic), {0.0, 0.1, 0.5, 2.0, 7.5}),
         {0.0, 0.1, 0.5, 2.0, 7.5}},
    };
}
} // namespace

TEST(AlembicCurvesRoundTrip, EveryMemberOverSamplesForEachTimeSamplingKind)
{
    const std::size_t numSamples = 5;
    for (const SamplingCase& c : SamplingCases())
    {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.File("curves.abc");
        {
            OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
            const uint32_t ts = archive.addTimeSampling(c.sampling);
            EXPECT_EQ(ts, 1u);
            OCurves curves(archive.getTop(), "hair", ts);
            OCurvesSchema& schema = curves.getSchema();
            for (std::size_t s = 0; s < numSamples; ++s)
            {
                const CurvesFrame f = MakeFrame(s);
                std::vector<float> widths(f.points.size());
                for (std::size_t i = 0; i < widths.size(); ++i)
                {
                    widths[i] = 0.01f * float(i + 1);
                }
                std::vector<V2f> uvs(f.counts.size());
                for (std::size_t i = 0; i < uvs.size(); ++i)
                {
                    uvs[i] = V2f(0.25f * float(i), 0.5f);
                }
                std::vector<V3f> normals(1, V3f(0, 0, 1));
                const std::vector<uint32_t> normalIndices(f.points.size(), 0);
                OCurvesSchema::Sample sample(f.points, f.counts, kLinear, kNonPeriodic);
                sample.setBasis(kBsplineBasis);
                sample.setVelocities(f.velocities);
                if (s == 0)
                {
                    // Widths and normals are written with the first sample only and repeated afterwards.
                    sample.setWidths(OFloatGeomParam::Sample(widths, kVertexScope));
                    sample.setNormals(ON3fGeomParam::Sample(normals, normalIndices, kVertexScope));
                }
                sample.setUVs(OV2fGeomParam::Sample(uvs, kUniformScope));
                if (s == 4)
                {
                    sample.setSelfBounds(Box3d(V3d(-10, -10, -10), V3d(10, 10, 10)));
                }
                schema.set(sample);
            }
            EXPECT_EQ(schema.getNumSamples(), numSamples);
        }

        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
        ASSERT_TRUE(archive.valid());
        EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(1), index_t(numSamples));
        double start = 0, end = 0;
        GetArchiveStartAndEndTime(archive, start, end);
        EXPECT_DOUBLE_EQ(start, c.times.front());
        EXPECT_DOUBLE_EQ(end, c.times.back());

        ICurves curves(archive.getTop(), "hair");
        ASSERT_TRUE(curves.valid());
        ICurvesSchema& schema = curves.getSchema();
        ASSERT_EQ(schema.getNumSamples(), numSamples);
        ASSERT_TRUE(schema.getTimeSampling());
        for (std::size_t s = 0; s < numSamples; ++s)
        {
            SCOPED_TRACE(s);
            EXPECT_NEAR(schema.getTimeSampling()->getSampleTime(index_t(s)), c.times[s], 1e-12);
            const CurvesFrame f = MakeFrame(s);
            // Read by index and by time; both select the same sample.
            ICurvesSchema::Sample byIndex = schema.getValue(ISampleSelector(index_t(s)));
            ICurvesSchema::Sample byTime = schema.getValue(ISampleSelector(c.times[s]));
            for (const ICurvesSchema::Sample* sample : {&byIndex, &byTime})
            {
                ASSERT_TRUE(sample->valid());
                ASSERT_EQ(sample->getPositions()->size(), f.points.size());
                for (std::size_t i = 0; i < f.points.size(); ++i)
                {
                    EXPECT_EQ((*sample->getPositions())[i], f.points[i]);
                }
                ASSERT_EQ(sample->getNumCurves(), f.counts.size());
                EXPECT_EQ((*sample->getCurvesNumVertices())[0], f.counts[0]);
                EXPECT_EQ(sample->getType(), kLinear);
                EXPECT_EQ(sample->getWrap(), kNonPeriodic);
                EXPECT_EQ(sample->getBasis(), kBsplineBasis);
                ASSERT_TRUE(sample->getVelocities());
                EXPECT_EQ((*sample->getVelocities())[0], V3f(1, 0, float(s)));
            }
            if (s < 4)
            {
                EXPECT_EQ(byIndex.getSelfBounds().min, V3d(double(s), 0, -(f.points.size() - 1.0)));
                EXPECT_EQ(byIndex.getSelfBounds().max,
                          V3d(double(s) + 0.5 * (f.points.size() - 1.0), f.points.size() - 1.0, 0));
            }
            else
            {
                EXPECT_EQ(byIndex.getSelfBounds(), Box3d(V3d(-10, -10, -10), V3d(10, 10, 10)));
            }

            IFloatGeomParam::Sample widths = schema.getWidthsParam().getExpandedValue(ISampleSelector(index_t(s)));
            ASSERT_TRUE(widths.valid());
            EXPECT_EQ(widths.getScope(), kVertexScope);
            ASSERT_EQ(widths.getVals()->size(), 7u);
            EXPECT_FLOAT_EQ((*widths.getVals())[6], 0.07f);

            IV2fGeomParam::Sample uvs = schema.getUVsParam().getExpandedValue(ISampleSelector(index_t(s)));
            EXPECT_EQ(uvs.getScope(), kUniformScope);
            ASSERT_EQ(uvs.getVals()->size(), f.counts.size());
            EXPECT_EQ((*uvs.getVals())[0], V2f(0, 0.5f));

            IN3fGeomParam normals = schema.getNormalsParam();
            ASSERT_TRUE(normals.isIndexed());
            IN3fGeomParam::Sample indexed = normals.getIndexedValue(ISampleSelector(index_t(s)));
            EXPECT_EQ(indexed.getVals()->size(), 1u);
            EXPECT_EQ(indexed.getIndices()->size(), 7u);
            IN3fGeomParam::Sample expanded = normals.getExpandedValue(ISampleSelector(index_t(s)));
            ASSERT_EQ(expanded.getVals()->size(), 7u);
            EXPECT_EQ((*expanded.getVals())[6], V3f(0, 0, 1));
        }
        // Between samples, floor and ceil pick the neighbours.
        const double mid = 0.5 * (c.times[1] + c.times[2]);
        EXPECT_EQ((*schema.getValue(ISampleSelector(mid, ISampleSelector::kFloorIndex)).getPositions())[0].x, 1.0f);
        EXPECT_EQ((*schema.getValue(ISampleSelector(mid, ISampleSelector::kCeilIndex)).getPositions())[0].x, 2.0f);
        EXPECT_EQ((*schema.getValue(ISampleSelector(-100.0)).getPositions())[0].x, 0.0f);
        EXPECT_EQ((*schema.getValue(ISampleSelector(1e6)).getPositions())[0].x, 4.0f);
        // Topology changed once, so it is not constant; the widths never changed.
        EXPECT_FALSE(schema.getNumVerticesProperty().isConstant());
        EXPECT_TRUE(schema.getWidthsParam().isConstant());
    }
}

TEST(AlembicCurvesRoundTrip, FirstSampleNeedsPositionsAndCounts)
{
    ScratchFolder folder;
    OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), folder.File("bad.abc"));
    OCurves curves(archive.getTop(), "c");
    OCurvesSchema::Sample empty;
    EXPECT_THROW(curves.getSchema().set(empty), Alembic::Util::Exception);

    OCurves quiet(archive.getTop(), "quiet", ErrorHandler::kQuietNoopPolicy);
    quiet.getSchema().set(empty);
    EXPECT_FALSE(quiet.getSchema().valid());
    EXPECT_NE(quiet.getSchema().getErrorHandler().getErrorLog().find("Sample 0"), std::string::npos);
}

TEST(AlembicCurvesRoundTrip, CurvesWithoutSamplesAndEmptyCurves)
{
    ScratchFolder folder;
    const std::string path = folder.File("empty.abc");
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OCurves never(archive.getTop(), "never");
        OCurves empty(archive.getTop(), "empty");
        empty.getSchema().set(OCurvesSchema::Sample(P3fArraySample::emptySample(), Int32ArraySample::emptySample()));
    }
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ICurves never(archive.getTop(), "never");
    ASSERT_TRUE(never.valid());
    EXPECT_EQ(never.getSchema().getNumSamples(), 0u);
    ICurves empty(archive.getTop(), "empty", ErrorHandler::kQuietNoopPolicy);
    ICurvesSchema::Sample sample = empty.getSchema().getValue();
    ASSERT_TRUE(sample.valid());
    EXPECT_EQ(sample.getPositions()->size(), 0u);
    EXPECT_EQ(sample.getNumCurves(), 0u);
    EXPECT_TRUE(sample.getSelfBounds().isEmpty());
    // Reading a sample that does not exist is an error under the policy.
    never.getSchema().getErrorHandler().setPolicy(ErrorHandler::kQuietNoopPolicy);
    EXPECT_FALSE(never.getSchema().getValue().valid());
}

} // namespace CurvesRoundTripTest
