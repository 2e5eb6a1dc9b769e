// The loader on files of the Alembic library and on what only other writers produce: instanced curves load like
// any other, curves whose counts change between samples load the samples of their first topology whole and name
// the others, frames of a sequence with other strands are left out naming their file, and instances that cannot be
// resolved fail the file with the reason.
#include "NativeTools/StringTools.h"
#include "Private/AlembicIO/AlembicLoader.h"
#include "Tests/Private/AlembicHairTestSupport.h"
#include "Tests/Private/AlembicWriteSupport.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

using namespace AlembicHairTest;
using namespace Zantiv::Hirsuvel;
namespace Abc = Alembic::Abc;
namespace AbcGeom = Alembic::AbcGeom;

namespace AlembicLoaderTopologyTests
{

std::wstring DataFile(const std::string& name)
{
    return Zantiv::FromUtf8(std::string(HV_TEST_DATA_DIR) + "/Alembic/" + name);
}

bool Contains(const std::vector<std::wstring>& messages, const std::wstring& part)
{
    for (const std::wstring& message : messages)
    {
        if (message.find(part) != std::wstring::npos)
        {
            return true;
        }
    }
    return false;
}

TEST(AlembicLoaderTopology, InstancedCurvesLoadLikeAnyOther)
{
    AlembicLoader loader;
    ASSERT_TRUE(loader.LoadFramePattern(DataFile("instance.abc"), AlembicLoader::LoadOptions(), false));
    EXPECT_EQ(loader.strandPointCounts_, (std::vector<std::int32_t>{3, 2, 3, 2}));
    EXPECT_EQ(loader.vertexCount_, 10);
    EXPECT_EQ(loader.sampleCount_, 2);
    ASSERT_EQ(loader.positions_.size(), 10u);
    // Transforms are not applied: the instance holds its source's points.
    for (std::size_t v = 0; v < 5; ++v)
    {
        EXPECT_EQ(loader.positions_[v], loader.positions_[v + 5]);
    }
    EXPECT_EQ(loader.strandIds_, (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

TEST(AlembicLoaderTopology, SamplesOfAnotherTopologyAreNamedAndLeftOut)
{
    // acyclic.abc: counts [4, 4] at samples 0 and 1, [4, 7] at 2, [7, 4] at 3; times 0, 0.5, 0.7, 2.
    HairTestSupport::ReportCapture capture;
    AlembicLoader loader;
    ASSERT_TRUE(loader.LoadFramePattern(DataFile("acyclic.abc"), AlembicLoader::LoadOptions(), false));
    EXPECT_EQ(loader.strandPointCounts_, (std::vector<std::int32_t>{4, 4}));
    EXPECT_EQ(loader.sampleTimes_, (std::vector<float>{0.0f, 0.5f}));
    EXPECT_EQ(loader.sampleCount_, 2);
    ASSERT_EQ(loader.positions_.size(), 16u);
    // Whole samples: sample 1 is sample 0 moved by half a unit along x.
    for (std::size_t v = 0; v < 8; ++v)
    {
        EXPECT_FLOAT_EQ(loader.positions_[8 + v][0], loader.positions_[v][0] + 0.5f);
    }
    EXPECT_EQ(loader.widths_.size(), 8u);
    EXPECT_EQ(capture.log.Count(L"Samples 2 and 3 of /hair in " + DataFile("acyclic.abc") +
                                L" have other curve counts than sample 0; they are not loaded"),
              1);

    // One sample loads without a word about the others; the sample count stays the object's.
    capture.log.messages.clear();
    ASSERT_TRUE(loader.LoadFramePattern(DataFile("acyclic.abc"), AlembicLoader::LoadOptions(), true));
    EXPECT_EQ(loader.positions_.size(), 8u);
    EXPECT_EQ(loader.sampleCount_, 4);
    EXPECT_FALSE(Contains(capture.log.messages, L"other curve counts"));
}

TEST(AlembicLoaderTopology, ChannelDataFollowTheLoadedSamples)
{
    // Sample 2 has three points more; its channel data are sized by its own vertices.
    ScratchFolder folder;
    const std::string path = folder.File("changing.abc");
    {
        Abc::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        const std::uint32_t ts = archive.addTimeSampling(Abc::TimeSampling(1.0, 0.0));
        AbcGeom::OCurves curves(archive.getTop(), "hair", ts);
        Abc::OFloatArrayProperty data(curves.getSchema().getUserProperties(), "VertexData");
        for (int s = 0; s < 4; ++s)
        {
            const std::vector<std::int32_t> counts =
                s == 2 ? std::vector<std::int32_t>{5, 2} : std::vector<std::int32_t>{2, 2};
            const int vertices = counts[0] + counts[1];
            std::vector<Imath::V3f> points;
            for (int v = 0; v < vertices; ++v)
            {
                points.emplace_back(float(v), float(s), 0.0f);
            }
            curves.getSchema().set(AbcGeom::OCurvesSchema::Sample(points, counts, AbcGeom::kLinear));
            data.set(std::vector<float>(std::size_t(vertices), float(s)));
        }
    }
    HairTestSupport::ReportCapture capture;
    AlembicLoader loader;
    ASSERT_TRUE(loader.LoadFramePattern(Zantiv::FromUtf8(path), AlembicLoader::LoadOptions(), false));
    EXPECT_EQ(loader.sampleTimes_, (std::vector<float>{0.0f, 1.0f, 3.0f}));
    EXPECT_EQ(loader.vertexChannelData_, (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1, 3, 3, 3, 3}));
    ASSERT_EQ(loader.positions_.size(), 12u);
    EXPECT_FLOAT_EQ(loader.positions_[8][1], 3.0f);
    const std::wstring otherTopology =
        L"Sample 2 of /hair in " + Zantiv::FromUtf8(path) + L" has other curve counts than sample 0; it is not loaded";
    EXPECT_EQ(capture.log.Count(otherTopology), 1);

    // With one sample, the channel data of the other topology are still left out, and said so.
    capture.log.messages.clear();
    ASSERT_TRUE(loader.LoadFramePattern(Zantiv::FromUtf8(path), AlembicLoader::LoadOptions(), true));
    EXPECT_EQ(loader.vertexChannelData_.size(), 12u);
    EXPECT_EQ(capture.log.Count(otherTopology), 1);
}

TEST(AlembicLoaderTopology, FramesOfOtherStrandsAreLeftOutNamingTheirFile)
{
    // Every frame holds six points at its own time; the strands of frame 1 define the sequence.
    const struct
    {
        std::vector<std::int32_t> counts;
        double time;
        // What the message about the frame says (empty: it loads).
        const wchar_t* dropped;
    } frames[] = {
        {{3, 3}, 1.0, L""},
        {{2, 4}, 2.0, L"splits its 6 vertices into 2 curves other than the 2 strands of the first frame"},
        {{3, 1, 2}, 3.0, L"splits its 6 vertices into 3 curves other than the 2 strands of the first frame"},
        {{3, 3}, 4.0, L""},
        {{3, 3}, 0.5, L"starts at 0.5 s, before the 4 s already loaded"},
        {{4, 4}, 5.0, L"has 8 vertices where the first frame has 6"},
    };
    ScratchFolder folder;
    for (std::size_t f = 0; f < std::size(frames); ++f)
    {
        Abc::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(),
                              folder.File("seq." + std::to_string(f + 1) + ".abc"));
        CurvesWriter writer(archive.getTop(), "hair", archive.addTimeSampling(Abc::TimeSampling(1.0, frames[f].time)));
        writer.counts = frames[f].counts;
        writer.Write(1);
    }
    HairTestSupport::ReportCapture capture;
    AlembicLoader loader;
    ASSERT_TRUE(loader.LoadFramePattern(folder.WideFile("seq.#.abc"), AlembicLoader::LoadOptions(), false));
    EXPECT_EQ(loader.strandPointCounts_, (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(loader.sampleTimes_, (std::vector<float>{1.0f, 4.0f}));
    EXPECT_EQ(loader.positions_.size(), 12u);
    for (std::size_t f = 0; f < std::size(frames); ++f)
    {
        SCOPED_TRACE(f);
        const std::wstring where = L"/hair in " + folder.WideFile("seq." + std::to_string(f + 1) + ".abc") + L" ";
        bool named = false;
        for (const std::wstring& message : capture.log.messages)
        {
            named = named || message.find(where) != std::wstring::npos;
        }
        if (*frames[f].dropped == 0)
        {
            EXPECT_FALSE(named);
            continue;
        }
        EXPECT_EQ(capture.log.Count(where + frames[f].dropped + L"; it is not loaded"), 1);
    }
}

TEST(AlembicLoaderTopology, UnresolvedInstancesFailTheFileWithTheReason)
{
    ScratchFolder folder;
    const std::string path = folder.File("dangling.abc");
    {
        Abc::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        Abc::MetaData md;
        md.set("isInstance", "1");
        Abc::OObject stub(archive.getTop(), "ref", md);
        Abc::OStringProperty(stub.getProperties(), ".instanceSource").set(std::string("/gone"));
    }
    HairTestSupport::ReportCapture capture;
    AlembicLoader loader;
    EXPECT_FALSE(loader.AppendFromFile(Zantiv::FromUtf8(path), AlembicLoader::LoadOptions(), false, nullptr));
    EXPECT_EQ(loader.vertexCount_, 0);
    EXPECT_TRUE(Contains(capture.log.messages, L"Instance \"/ref\""));
    EXPECT_TRUE(Contains(capture.log.messages, L"refers to \"/gone\", which is no object of the archive"));
}

} // namespace AlembicLoaderTopologyTests
