// The hair loader under mutated archives: every input made from the Alembic files of the test data loads, alone
// and as the second frame of a sequence, with one sample or all, into arrays that agree with each other; none
// crashes, throws or asks for memory its bytes cannot justify. The suite makes a short run; longer ones are asked
// for through the environment (Tests/Support/FuzzInputs.h).
#include "Private/AlembicIO/AlembicLoader.h"
#include "Tests/Private/AlembicHairTestSupport.h"
#include "Tests/Support/FuzzInputs.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <fstream>
#include <iostream>
#include <numeric>

namespace AlembicLoaderFuzzTests
{

using namespace AlembicHairTest;
using Zantiv::Hirsuvel::AlembicLoader;
using Zantiv::Testing::FuzzRun;

namespace
{

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// What of the loaded arrays disagrees, or empty. In a sequence every loaded object holds the strands of the first.
std::string Disagreement(const AlembicLoader& loader, bool sequence)
{
    const std::int64_t vertices =
        std::accumulate(loader.strandPointCounts_.begin(), loader.strandPointCounts_.end(), std::int64_t(0));
    const std::size_t strands = loader.strandPointCounts_.size();
    const std::size_t vertexCount = std::size_t(std::max(0, loader.vertexCount_));
    if (vertices != loader.vertexCount_ || loader.vertexCount_ < 0)
    {
        return "point counts and vertex count";
    }
    if (loader.strandIds_.size() != strands ||
        !(loader.strandGroups_.empty() || loader.strandGroups_.size() == strands))
    {
        return "strand ids or groups";
    }
    if (!(loader.widths_.empty() || loader.widths_.size() == vertexCount) ||
        !(loader.textureCoordinates_.empty() || loader.textureCoordinates_.size() == vertexCount ||
          loader.textureCoordinates_.size() == strands))
    {
        return "widths or texture coordinates";
    }
    if (!std::is_sorted(loader.sampleTimes_.begin(), loader.sampleTimes_.end()))
    {
        return "sample times";
    }
    if (sequence && (loader.positions_.size() != loader.sampleTimes_.size() * vertexCount ||
                     (vertexCount > 0 && loader.vertexChannelData_.size() % vertexCount != 0) ||
                     (strands > 0 && loader.strandChannelData_.size() % strands != 0)))
    {
        return "positions or channel data of the frames";
    }
    return std::string();
}

} // namespace

TEST(AlembicLoaderFuzz, MutatedArchivesLoadConsistentArrays)
{
    const std::vector<std::vector<std::uint8_t>> seeds =
        Zantiv::Testing::ReadSeedFiles(std::string(HV_TEST_DATA_DIR) + "/Alembic", ".abc");
    ASSERT_GE(seeds.size(), 5u);
    const FuzzRun run = FuzzRun::FromEnvironment(400);
    const ScratchFolder memory(std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path(),
                               "alembic-loader-fuzz");
    HairTestSupport::ReportCapture capture;
    std::uint64_t loaded = 0;
    // No input of a few kilobytes needs this much at once.
    Zantiv::Testing::LargeAllocationGuard guard(std::size_t(256) << 20);
    for (std::uint64_t i = run.first; i < run.first + run.count; ++i)
    {
        // Even inputs alone, odd ones as the second frame after an intact seed; one sample or all, in turn.
        const bool sequence = i % 2 == 1;
        const bool singleSample = i % 4 >= 2;
        WriteBytes(memory.File("seq.1.abc"), seeds[std::size_t(i / 4 % seeds.size())]);
        WriteBytes(memory.File("seq.2.abc"), Zantiv::Testing::MakeFuzzInput(seeds, run.seed, i));
        AlembicLoader loader;
        try
        {
            const std::wstring pattern = memory.WideFile(sequence ? "seq.#.abc" : "seq.2.abc");
            if (!loader.LoadFramePattern(pattern, AlembicLoader::LoadOptions(), singleSample))
            {
                ADD_FAILURE() << "input " << i << " of seed " << run.seed << " was not taken for an archive";
            }
        }
        catch (const std::exception& error)
        {
            ADD_FAILURE() << "input " << i << " of seed " << run.seed << " threw: " << error.what();
        }
        const std::string disagreement = Disagreement(loader, sequence);
        if (!disagreement.empty())
        {
            ADD_FAILURE() << "input " << i << " of seed " << run.seed << ": " << disagreement << " disagree";
        }
        if (guard.RefusedCount() > 0)
        {
            ADD_FAILURE() << "input " << i << " of seed " << run.seed << " asked for " << guard.LargestRefused()
                          << " bytes at once";
            break;
        }
        loaded += loader.vertexCount_ > 0 ? 1 : 0;
        capture.log.messages.clear();
        capture.log.levels.clear();
    }
    std::cout << run.count << " inputs from seed " << run.seed << ": " << loaded << " gave hair\n";
    if (run.count >= 100)
    {
        EXPECT_GT(loaded, 0u);
    }
}

} // namespace AlembicLoaderFuzzTests
