// Damaged archives fail cleanly: counts and indices that do not fit, files that are not archives, and byte-level
// damage (truncations, changed bytes) of an exported archive. Whatever the damage, the loader's arrays stay
// consistent with each other and nothing is read or written outside them.
#include "Private/AlembicIO/AlembicLoader.h"
#include "Tests/Private/AlembicHairTestSupport.h"
#include "Tests/Private/AlembicWriteSupport.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>

namespace AlembicLoaderDamageTests
{

using namespace AlembicHairTest;
using namespace Zantiv::Hirsuvel;
namespace Abc = Alembic::Abc;
namespace AbcGeom = Alembic::AbcGeom;

namespace
{

// The arrays of a loader agree with each other (positions with the sample times for one object per file).
void ExpectConsistent(const AlembicLoader& loader, bool singleSample = false, bool oneObject = true)
{
    const std::int64_t vertices =
        std::accumulate(loader.strandPointCounts_.begin(), loader.strandPointCounts_.end(), std::int64_t(0));
    EXPECT_EQ(vertices, loader.vertexCount_);
    const std::size_t strands = loader.strandPointCounts_.size();
    EXPECT_EQ(loader.strandIds_.size(), strands);
    EXPECT_TRUE(loader.strandGroups_.empty() || loader.strandGroups_.size() == strands);
    EXPECT_TRUE(loader.widths_.empty() || loader.widths_.size() == std::size_t(loader.vertexCount_));
    EXPECT_TRUE(loader.textureCoordinates_.empty() ||
                loader.textureCoordinates_.size() == std::size_t(loader.vertexCount_) ||
                loader.textureCoordinates_.size() == strands);
    if (oneObject)
    {
        EXPECT_EQ(loader.positions_.size(), loader.sampleTimes_.size() * std::size_t(loader.vertexCount_));
    }
    if (!singleSample)
    {
        EXPECT_EQ(loader.sampleTimes_.size(), std::size_t(loader.sampleCount_));
    }
    if (loader.vertexCount_ > 0)
    {
        EXPECT_EQ(loader.vertexChannelData_.size() % std::size_t(loader.vertexCount_), 0u);
    }
    if (strands > 0)
    {
        EXPECT_EQ(loader.strandChannelData_.size() % strands, 0u);
    }
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace

TEST(AlembicLoaderDamage, CountsAndIndicesThatDoNotFitAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(CurvesWriter& good, CurvesWriter& damaged)> damage;
        // What stays loaded of the damaged object: its vertex count (the good object before it has 3).
        int loadedVertices;
        const char* condition; // an assertion reported, or null
    };
    const Case cases[] = {
        {"negative count",
         [](CurvesWriter&, CurvesWriter& w)
         {
             w.counts = {3, -1, 2};
             w.pointsPerSample = {4, 4};
         },
         0, nullptr},
        {"counts above the points",
         [](CurvesWriter&, CurvesWriter& w) {
             w.pointsPerSample = {3, 3};
         },
         0, nullptr},
        {"later sample of another size",
         [](CurvesWriter&, CurvesWriter& w) {
             w.pointsPerSample = {4, 5};
         },
         0, nullptr},
        {"no curves",
         [](CurvesWriter&, CurvesWriter& w)
         {
             w.counts = {};
             w.pointsPerSample = {2, 2};
         },
         0, nullptr},
        {"counts beyond 32 bits",
         [](CurvesWriter&, CurvesWriter& w)
         {
             w.counts = {0x7FFFFFFF, 0x7FFFFFFF};
             w.pointsPerSample = {4, 4};
         },
         0, nullptr},
        {"ids of another length", [](CurvesWriter&, CurvesWriter& w) { w.ids = {9}; }, 4, nullptr},
        {"groups of another length",
         [](CurvesWriter&, CurvesWriter& w) {
             w.groups = {1, 2, 3};
         },
         4, nullptr},
        {"vertex data of another length",
         [](CurvesWriter&, CurvesWriter& w)
         {
             w.vertexNames = {"a"};
             w.vertexIndices = {0};
             w.vertexData = {1, 2, 3, 4, 5};
         },
         4, nullptr},
        {"too few vertex uvs", [](CurvesWriter&, CurvesWriter& w) { w.uvs.resize(3); }, 4,
         "vertexCount_ == int( uvValuesSize + uvsValues->size() )"},
        {"too many vertex uvs", [](CurvesWriter&, CurvesWriter& w) { w.uvs.resize(9, Imath::V2f(1, 1)); }, 4,
         "vertexCount_ == int( uvValuesSize + uvsValues->size() )"},
        {"curve uvs after vertex uvs", [](CurvesWriter&, CurvesWriter& w) { w.uvScope = AbcGeom::kUniformScope; }, 4,
         nullptr},
        {"too many curve uvs",
         [](CurvesWriter& good, CurvesWriter& w)
         {
             good.uvScope = AbcGeom::kUniformScope;
             good.uvs.resize(1);
             w.uvs.resize(5, Imath::V2f(1, 1));
             w.uvScope = AbcGeom::kUniformScope;
         },
         4, "uvsValues->size() == numVertices->size()"},
        {"widths without values", [](CurvesWriter&, CurvesWriter& w) { w.emptyWidths = true; }, 4, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        {
            Abc::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), folder.File("damaged.abc"));
            const std::uint32_t early = archive.addTimeSampling(Abc::TimeSampling(1.0, 0.0));
            const std::uint32_t late = archive.addTimeSampling(Abc::TimeSampling(1.0, 5.0));
            CurvesWriter good(archive.getTop(), "good", early);
            good.counts = {3};
            good.widths = {0.25f, 0.5f, 0.75f};
            good.ids = {40};
            good.uvs = {Imath::V2f(0, 0), Imath::V2f(0, 1), Imath::V2f(0, 2)};
            CurvesWriter damaged(archive.getTop(), "damaged", late);
            damaged.counts = {2, 2};
            damaged.ids = {50, 51};
            damaged.uvs = {Imath::V2f(1, 0), Imath::V2f(1, 1), Imath::V2f(1, 2), Imath::V2f(1, 3)};
            c.damage(good, damaged);
            good.Write(2);
            damaged.Write(2);
        }
        HairTestSupport::ReportCapture capture;
        AlembicLoader loader;
        ASSERT_TRUE(loader.LoadFramePattern(folder.WideFile("damaged.abc"), AlembicLoader::LoadOptions(), false));
        ExpectConsistent(loader, false, false);
        EXPECT_EQ(loader.vertexCount_, 3 + c.loadedVertices);
        EXPECT_EQ(loader.positions_.size(), std::size_t(2 * 3 + 2 * c.loadedVertices));
        EXPECT_EQ(loader.widths_[1], 0.5f);
        if (c.condition != nullptr)
        {
            EXPECT_EQ(capture.Failures(), 1u);
            EXPECT_EQ(capture.LastCondition(), c.condition);
        }
        else
        {
            EXPECT_EQ(capture.Failures(), 0u);
            EXPECT_EQ(loader.textureCoordinates_[2], Vector3(0.0f, 2.0f, 0.0f));
        }
        if (c.loadedVertices == 0)
        {
            // The damaged object took nothing with it, and the good one's ids survive.
            EXPECT_EQ(loader.strandIds_, (std::vector<std::uint32_t>{40}));
            EXPECT_EQ(loader.sampleCount_, 2);
        }
    }
}

TEST(AlembicLoaderDamage, FilesThatAreNotArchivesContributeNothing)
{
    ScratchFolder folder;
    TestHair hair;
    FillTestHair(hair, 3, 0.0f);
    ASSERT_TRUE(ExportSamples(AllOptions(folder.WideFile("frame.2.abc")), {&hair}, {2.0}));
    const std::vector<char> archive = ReadBytes(folder.File("frame.2.abc"));
    WriteBytes(folder.File("frame.1.abc"), {});
    WriteBytes(folder.File("frame.3.abc"), std::vector<char>{'n', 'o', 't', ' ', 'a', 'b', 'c'});
    std::vector<char> hdf5{'\x89', 'H', 'D', 'F', '\r', '\n', '\x1a', '\n'};
    hdf5.resize(512, '\0');
    WriteBytes(folder.File("frame.4.abc"), hdf5);
    WriteBytes(folder.File("frame.5.abc"), std::vector<char>(archive.begin(), archive.begin() + 16));

    HairTestSupport::ReportCapture capture;
    AlembicLoader loader;
    ASSERT_TRUE(loader.LoadFramePattern(folder.WideFile("frame.#.abc"), AlembicLoader::LoadOptions(), false));
    ExpectConsistent(loader);
    EXPECT_EQ(loader.vertexCount_, hair.GetVertexCount());
    EXPECT_EQ(loader.sampleCount_, 1);
    for (const char* name : {"frame.1.abc", "frame.3.abc", "frame.4.abc", "frame.5.abc"})
    {
        EXPECT_EQ(capture.log.Count(L"Invalid Alembic archive type: " + folder.WideFile(name)), 1) << name;
    }
    bool reasonGiven = false;
    for (const std::wstring& message : capture.log.messages)
    {
        reasonGiven = reasonGiven || message.find(L"HDF5 Alembic archives are not supported") != std::wstring::npos;
    }
    EXPECT_TRUE(reasonGiven);

    AlembicLoader alone;
    EXPECT_TRUE(alone.LoadFramePattern(folder.WideFile("frame.4.abc"), AlembicLoader::LoadOptions(), false));
    EXPECT_EQ(alone.vertexCount_, 0);
    EXPECT_TRUE(alone.strandIds_.empty());
}

TEST(AlembicLoaderDamage, ByteDamageOfAnArchiveFailsCleanly)
{
    ScratchFolder folder;
    std::vector<TestHair> hairs(3);
    std::vector<TestHair*> pointers;
    for (std::size_t k = 0; k < hairs.size(); ++k)
    {
        FillTestHair(hairs[k], 6, float(k));
        pointers.push_back(&hairs[k]);
    }
    AlembicExporter::Options options = AllOptions(folder.WideFile("source.abc"));
    const std::vector<std::int32_t> channels{0, 1};
    options.vertexChannels = &channels;
    options.strandChannels = &channels;
    ASSERT_TRUE(ExportSamples(options, pointers, {0.0, 1.0, 2.0}));
    const std::vector<char> original = ReadBytes(folder.File("source.abc"));
    ASSERT_GT(original.size(), 256u);

    std::vector<std::vector<char>> damaged;
    for (std::size_t length = 0; length < original.size(); length += 1 + original.size() / 61)
    {
        damaged.emplace_back(original.begin(), original.begin() + std::ptrdiff_t(length));
    }
    for (std::size_t offset = 0; offset < original.size(); offset += 1 + original.size() / 211)
    {
        std::vector<char> flipped = original;
        flipped[offset] = char(flipped[offset] ^ 0xFF);
        damaged.push_back(flipped);
        std::vector<char> run = original;
        for (std::size_t i = offset; i < std::min(offset + 8, run.size()); ++i)
        {
            run[i] = char(0xFF);
        }
        damaged.push_back(run);
        std::vector<char> small = original;
        small[offset] = char(small[offset] + 1);
        damaged.push_back(small);
    }

    HairTestSupport::ReportCapture capture;
    int loadedIntact = 0;
    for (std::size_t d = 0; d < damaged.size(); ++d)
    {
        SCOPED_TRACE(d);
        WriteBytes(folder.File("damaged.abc"), damaged[d]);
        for (const bool singleSample : {false, true})
        {
            AlembicLoader loader;
            ASSERT_TRUE(
                loader.LoadFramePattern(folder.WideFile("damaged.abc"), AlembicLoader::LoadOptions(), singleSample));
            ExpectConsistent(loader, singleSample);
            loadedIntact += loader.vertexCount_ == hairs[0].GetVertexCount() ? 1 : 0;
        }
    }
    // Damage to sample values or padding leaves the hair loadable, damage to the structure does not; the checks
    // above ran on every case.
    EXPECT_GT(loadedIntact, 0);
    EXPECT_LT(loadedIntact, int(2 * damaged.size()) - 100);
}

} // namespace AlembicLoaderDamageTests
