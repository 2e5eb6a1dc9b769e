// The time range of an archive: samplings with several samples decide it, single-sample samplings only when there
// is none, and the default sampling only when no other has samples.
#include <cfloat>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

#include "TestFiles.h"

using namespace Alembic::Abc;
using namespace AlembicTest;

namespace ArchiveTimeRangeTest
{

// A property on a sampling with a number of samples.
struct SampledProperty
{
    double start;
    int count;
};

struct RangeCase
{
    const char* what;
    // Samples on the default sampling, then properties on uniform samplings of 1/24 s.
    int defaultSamples;
    std::vector<SampledProperty> properties;
    double start;
    double end;
};

TEST(AlembicArchiveTimeRange, SamplingsWithSeveralSamplesComeFirst)
{
    const RangeCase cases[] = {
        {"animated sampling beside a single sample later", 0, {{1.0 / 24, 3}, {2.0, 1}}, 1.0 / 24, 3.0 / 24},
        {"two animated samplings merge", 0, {{1.0, 2}, {0.5, 3}}, 0.5, 1.0 + 1.0 / 24},
        {"single samples only", 0, {{2.0, 1}, {0.5, 1}}, 0.5, 2.0},
        {"the default sampling yields to any other", 5, {{2.0, 1}}, 2.0, 2.0},
        {"the default sampling alone", 3, {}, 0.0, 2.0},
        {"nothing sampled", 0, {}, DBL_MAX, -DBL_MAX},
    };
    for (const RangeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string path = folder.File("range.abc");
        {
            OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
            OCompoundProperty props = archive.getTop().getProperties();
            OInt32Property onDefault(props, "default");
            for (int s = 0; s < c.defaultSamples; ++s)
            {
                onDefault.set(s);
            }
            for (std::size_t p = 0; p < c.properties.size(); ++p)
            {
                const uint32_t ts = archive.addTimeSampling(TimeSampling(1.0 / 24, c.properties[p].start));
                OInt32Property property(props, "p" + std::to_string(p), ts);
                for (int s = 0; s < c.properties[p].count; ++s)
                {
                    property.set(s);
                }
            }
        }
        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
        ASSERT_TRUE(archive.valid());
        double start = 0, end = 0;
        GetArchiveStartAndEndTime(archive, start, end);
        EXPECT_DOUBLE_EQ(start, c.start);
        EXPECT_DOUBLE_EQ(end, c.end);
    }
}

TEST(AlembicArchiveTimeRange, ReferenceFiles)
{
    const struct
    {
        const char* file;
        double start;
        double end;
    } files[] = {
        {"full.abc", 1.0 / 24, 3.0 / 24},
        {"instance.abc", 0.0, 0.0},
        {"acyclic.abc", 0.0, 2.0},
        {"worked_example.abc", 0.0, 0.0},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.file);
        IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), DataFile(f.file));
        ASSERT_TRUE(archive.valid());
        double start = 0, end = 0;
        GetArchiveStartAndEndTime(archive, start, end);
        EXPECT_DOUBLE_EQ(start, f.start);
        EXPECT_DOUBLE_EQ(end, f.end);
    }
}

} // namespace ArchiveTimeRangeTest
