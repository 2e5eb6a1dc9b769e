// The archive as a whole that the exporter writes: the time range readers compute for it, and a file that cannot be
// finished (a write or the final move failing) reported as a failure with the target left as it was.
#include "Private/Operators/Strands/HairAnimationCache.h"
#include "Tests/Private/AlembicHairTestSupport.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

using namespace AlembicHairTest;
using namespace Zantiv::Hirsuvel;

namespace AlembicExportArchiveTests
{

// For its life, writes that would make a file of the process larger than a few hundred bytes fail (EFBIG), as on a
// full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Exports a small hair of three samples to path.
bool ExportHair(const std::wstring& path)
{
    TestHair hair;
    FillTestHair(hair, 4, 0.0f);
    return ExportSamples(AllOptions(path), {&hair, &hair, &hair}, {0.0, 1.0 / 24, 2.0 / 24});
}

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

TEST(AlembicExportArchive, AFileThatCannotBeFinishedIsAFailure)
{
    ScratchFolder folder;
    HairTestSupport::ReportCapture capture;
    const std::string target = folder.File("hair.abc");
    std::ofstream(target) << "the previous file";
    {
        const FileSizeLimit limit(256);
        EXPECT_FALSE(ExportHair(folder.WideFile("hair.abc")));
    }
    EXPECT_EQ(ReadText(target), "the previous file");
    EXPECT_EQ(folder.EntryCount(), 1u);
    ASSERT_FALSE(capture.log.messages.empty());
    EXPECT_NE(
        capture.log.messages.back().find(L"The Alembic file " + folder.WideFile("hair.abc") + L" could not be written"),
        std::wstring::npos);
    EXPECT_NE(capture.log.messages.back().find(L"File too large"), std::wstring::npos);

    // The same export without the limit replaces the file.
    EXPECT_TRUE(ExportHair(folder.WideFile("hair.abc")));
    EXPECT_EQ(ReadText(target).compare(0, 5, "Ogawa"), 0);
}

TEST(AlembicExportArchive, AFinishedFileThatCannotBeMovedIntoPlaceIsAFailure)
{
    // A folder of files stands where the archive should go.
    ScratchFolder folder;
    HairTestSupport::ReportCapture capture;
    std::filesystem::create_directory(folder.File("hair.abc"));
    std::ofstream(folder.File("hair.abc/inside")) << "kept";
    EXPECT_FALSE(ExportHair(folder.WideFile("hair.abc")));
    EXPECT_EQ(ReadText(folder.File("hair.abc/inside")), "kept");
    // Only the folder itself: nothing was left beside it.
    EXPECT_EQ(folder.EntryCount(), 1u);
    EXPECT_EQ(capture.log.levels.back(), Zantiv::Log::Level::Error);
}

TEST(AlembicExportArchive, TheAnimationCacheReportsASaveThatCannotBeFinished)
{
    ScratchFolder folder;
    HairTestSupport::ReportCapture capture;
    HairAnimationCache cache;
    // Setting the path empties the cache, so it comes first.
    cache.SetString(HairAnimationCache::Parameter_FilePath, folder.WideFile("cache.abc").c_str());
    for (int f = 0; f < 2; ++f)
    {
        TestHair hair;
        FillTestHair(hair, 3, float(f));
        ASSERT_TRUE(cache.AddSample(float(f), hair));
    }
    TestHair target;
    {
        const FileSizeLimit limit(256);
        EXPECT_FALSE(cache.Save(target));
    }
    EXPECT_EQ(capture.log.Count(L"There was an error exporting Alembic file"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("cache.abc")));
    EXPECT_EQ(cache.GetSampleCount(), 2);
    EXPECT_TRUE(cache.Save(target));
}

} // namespace AlembicExportArchiveTests
