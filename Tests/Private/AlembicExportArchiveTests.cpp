// The archive as a whole that the exporter writes: the time range readers compute for it.
#include "AlembicHairTestSupport.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

using namespace AlembicHairTest;
using namespace Zantiv::Hirsuvel;

namespace AlembicExportArchiveTests
{

TEST(AlembicExportArchive, TimeRangeIsThatOfTheAnimatedNodes)
{
    // Node 0 at frames 1 to 3 of 24 fps with channel data (one sample per frame on the default sampling), node 1 at
    // the single time 2 s.
    ScratchFolder folder;
    TestHair hair;
    AlembicExporter::Options options = AllOptions(folder.WideFile("range.abc"));
    const std::vector<std::int32_t> channels{0};
    options.vertexChannels = &channels;
    options.nodeCallback = [&](void*, double time, float, bool&)
    {
        FillTestHair(hair, 4, float(time));
        AlembicNodeState state;
        state.hair = &hair;
        return state;
    };
    std::vector<AlembicExporter::NodeEntry> nodes(2);
    nodes[0].name = L"animated";
    nodes[0].timeIndices = {0, 1, 2};
    nodes[1].name = L"still";
    nodes[1].timeIndices = {3};
    AlembicExporter exporter;
    ASSERT_TRUE(exporter.Export(options, nodes, {1.0 / 24, 2.0 / 24, 3.0 / 24, 2.0}));

    Alembic::Abc::IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), folder.File("range.abc"));
    ASSERT_TRUE(archive.valid());
    ASSERT_EQ(archive.getNumTimeSamplings(), 3u);
    EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(0), 3);
    EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(1), 3);
    EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(2), 1);
    double start = 0.0;
    double end = 0.0;
    Alembic::Abc::GetArchiveStartAndEndTime(archive, start, end);
    EXPECT_DOUBLE_EQ(start, 1.0 / 24);
    EXPECT_DOUBLE_EQ(end, 3.0 / 24);
}

} // namespace AlembicExportArchiveTests
