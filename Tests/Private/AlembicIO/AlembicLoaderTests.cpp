// The loader: round trips of exported hair with every kind of data over several samples, frame patterns and frame
// sequences, hierarchies, and archives written by other means (single widths, ids of another type, several
// objects).
#include "Private/AlembicIO/AlembicLoader.h"
#include "Tests/Private/AlembicHairTestSupport.h"
#include "Tests/Private/AlembicWriteSupport.h"

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include <fstream>

namespace AlembicLoaderTests
{

using namespace AlembicHairTest;
using namespace Zantiv::Hirsuvel;
namespace Abc = Alembic::Abc;
namespace AbcGeom = Alembic::AbcGeom;

namespace
{

std::vector<Vector3> ReadAll(const IHair& hair)
{
    std::vector<Vector3> points(static_cast<std::size_t>(hair.GetVertexCount()));
    hair.GetVertices(0, hair.GetVertexCount(), points.data(), CoordinateSpace_Object);
    return points;
}

void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

} // namespace

TEST(AlembicLoader, RoundTripOfEveryKindOfDataOverSamples)
{
    for (const int textureKind : {1, 2})
    {
        SCOPED_TRACE(textureKind);
        ScratchFolder folder;
        HairContent content;
        content.textureKind = textureKind;
        std::vector<TestHair> hairs(3);
        std::vector<TestHair*> pointers;
        for (std::size_t k = 0; k < hairs.size(); ++k)
        {
            FillTestHair(hairs[k], 5, float(k), content);
            pointers.push_back(&hairs[k]);
        }
        AlembicExporter::Options options = AllOptions(folder.WideFile("round.abc"));
        const std::vector<std::int32_t> vertexChannels{0, 1};
        const std::vector<std::int32_t> strandChannels{1};
        options.vertexChannels = &vertexChannels;
        options.strandChannels = &strandChannels;
        ASSERT_TRUE(ExportSamples(options, pointers, {0.5, 1.0, 1.5}));

        AlembicLoader loader;
        ASSERT_TRUE(loader.LoadFramePattern(folder.WideFile("round.abc"), AlembicLoader::LoadOptions(), false));
        const TestHair& hair = hairs[0];
        const int vertexCount = hair.GetVertexCount();
        ASSERT_EQ(loader.GetVertexCount(), vertexCount);
        EXPECT_EQ(loader.sampleCount_, 3);
        EXPECT_EQ(loader.sampleTimes_, (std::vector<float>{0.5f, 1.0f, 1.5f}));
        EXPECT_EQ(loader.strandPointCounts_, (std::vector<std::int32_t>{3, 4, 5, 3, 4}));
        ASSERT_EQ(loader.positions_.size(), std::size_t(3 * vertexCount));
        for (std::size_t k = 0; k < 3; ++k)
        {
            const std::vector<Vector3> expected = ReadAll(hairs[k]);
            for (int v = 0; v < vertexCount; ++v)
            {
                EXPECT_EQ(loader.positions_[k * std::size_t(vertexCount) + std::size_t(v)], expected[std::size_t(v)]);
            }
        }
        std::vector<float> widths(static_cast<std::size_t>(vertexCount));
        hair.GetWidths(0, vertexCount, widths.data());
        EXPECT_EQ(loader.widths_, widths);
        const int textureCount = textureKind == 1 ? vertexCount : 5;
        ASSERT_EQ(loader.textureCoordinates_.size(), std::size_t(textureCount));
        std::vector<Vector3> uvs(static_cast<std::size_t>(textureCount));
        hair.GetTextureCoordinates(0, 0, textureCount, uvs.data(),
                                   textureKind == 1 ? IHair::StrandDataType::PerVertex
                                                    : IHair::StrandDataType::PerStrand);
        for (int i = 0; i < textureCount; ++i)
        {
            EXPECT_EQ(loader.textureCoordinates_[std::size_t(i)],
                      Vector3(uvs[std::size_t(i)][0], uvs[std::size_t(i)][1], 0.0f));
        }
        EXPECT_EQ(loader.strandIds_, (std::vector<std::uint32_t>{1000, 1007, 1014, 1021, 1028}));
        EXPECT_EQ(loader.strandGroups_, (std::vector<std::int32_t>{1, 2, 1, 2, 1}));
        EXPECT_EQ(loader.vertexChannelIndices_, vertexChannels);
        EXPECT_EQ(loader.vertexChannelNames_, (std::vector<std::wstring>{L"vtx0", L"vtx1"}));
        EXPECT_EQ(loader.strandChannelIndices_, strandChannels);
        EXPECT_EQ(loader.strandChannelNames_, (std::vector<std::wstring>{L"str0", L"str1"}));
        ASSERT_EQ(loader.vertexChannelData_.size(), std::size_t(3 * 2 * vertexCount));
        EXPECT_EQ(loader.vertexChannelData_[std::size_t(2 * vertexCount + vertexCount + 4)], 200.0f + 4.0f + 1.0f);
        ASSERT_EQ(loader.strandChannelData_.size(), 3u * 5u);
        EXPECT_EQ(loader.strandChannelData_[2 * 5 + 3], 200.0f + 3.0f + 2.0f);

        // One sample only: the first positions, but every channel-data sample and the full sample count.
        AlembicLoader single;
        ASSERT_TRUE(single.LoadFramePattern(folder.WideFile("round.abc"), AlembicLoader::LoadOptions(), true));
        EXPECT_EQ(single.positions_.size(), std::size_t(vertexCount));
        EXPECT_EQ(single.sampleTimes_, (std::vector<float>{0.5f}));
        EXPECT_EQ(single.sampleCount_, 3);
        EXPECT_EQ(single.vertexChannelData_.size(), loader.vertexChannelData_.size());

        // Switched-off kinds stay empty; ids are always read.
        AlembicLoader::LoadOptions none;
        none.loadPositions = false;
        none.loadWidths = false;
        none.loadTextureCoordinates = false;
        none.loadStrandChannels = false;
        none.loadVertexChannels = false;
        none.loadStrandGroups = false;
        AlembicLoader bare;
        ASSERT_TRUE(bare.LoadFramePattern(folder.WideFile("round.abc"), none, false));
        EXPECT_EQ(bare.GetVertexCount(), vertexCount);
        EXPECT_TRUE(bare.positions_.empty() && bare.sampleTimes_.empty() && bare.widths_.empty() &&
                    bare.textureCoordinates_.empty() && bare.strandGroups_.empty() && bare.vertexChannelData_.empty() &&
                    bare.strandChannelNames_.empty());
        EXPECT_EQ(bare.strandIds_.size(), 5u);
        EXPECT_EQ(bare.strandIds_[1], 1007u);

        // Loading again replaces everything.
        ASSERT_TRUE(loader.LoadFramePattern(folder.WideFile("round.abc"), AlembicLoader::LoadOptions(), false));
        EXPECT_EQ(loader.sampleCount_, 3);
        EXPECT_EQ(loader.positions_.size(), std::size_t(3 * vertexCount));
        EXPECT_EQ(loader.vertexChannelNames_.size(), 2u);
    }
}

TEST(AlembicLoader, ExpandsFramePatterns)
{
    ScratchFolder folder;
    for (const char* name :
         {"hair.1.abc", "hair.010.abc", "hair.2.abc", "hair.abc.bak", "hair..abc", "hair.x1.abc", "h+a.7.abc",
          "hha.7.abc", "ha.7.abc", "(x)[1].3.abc", "x1.3.abc", "hair.99999999999.abc", "two#runs#.abc"})
    {
        Touch(folder.File(name));
    }
    std::filesystem::create_directories(folder.Path() / "hair.5.abc");

    HairTestSupport::ReportCapture capture;
    std::vector<std::int32_t> frames;
    const std::vector<std::wstring> files = AlembicLoader::ExpandFramePattern(folder.WideFile("hair.###.abc"), &frames);
    EXPECT_EQ(files, (std::vector<std::wstring>{folder.WideFile("hair.1.abc"), folder.WideFile("hair.2.abc"),
                                                folder.WideFile("hair.010.abc")}));
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 10}));
    EXPECT_EQ(capture.log.messages.size(), 1u); // the frame number that does not fit in 32 bits

    // Regular-expression characters of the name are literal.
    EXPECT_EQ(AlembicLoader::ExpandFramePattern(folder.WideFile("h+a.#.abc")),
              (std::vector<std::wstring>{folder.WideFile("h+a.7.abc")}));
    EXPECT_EQ(AlembicLoader::ExpandFramePattern(folder.WideFile("(x)[1].#.abc")),
              (std::vector<std::wstring>{folder.WideFile("(x)[1].3.abc")}));
    // Without a run of '#' (or with two), the name is taken as it is.
    EXPECT_EQ(AlembicLoader::ExpandFramePattern(folder.WideFile("two#runs#.abc"), &frames),
              (std::vector<std::wstring>{folder.WideFile("two#runs#.abc")}));
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(AlembicLoader::ExpandFramePattern(folder.WideFile("missing.abc")).empty());
    EXPECT_THROW(AlembicLoader::ExpandFramePattern(folder.WideFile("nowhere/hair.#.abc")), std::exception);

    EXPECT_TRUE(AlembicLoader::IsAlembicFile(L"a.ABC"));
    EXPECT_TRUE(AlembicLoader::IsAlembicFile(L".abc"));
    EXPECT_FALSE(AlembicLoader::IsAlembicFile(L"abc"));
    EXPECT_FALSE(AlembicLoader::IsAlembicFile(L"hair.abc.bak"));

    // A pattern whose folder cannot be listed, or naming no file, changes nothing.
    AlembicLoader loader;
    loader.vertexCount_ = 7;
    EXPECT_FALSE(loader.LoadFramePattern(folder.WideFile("nowhere/hair.#.abc"), AlembicLoader::LoadOptions(), false));
    EXPECT_FALSE(loader.LoadFramePattern(folder.WideFile("hair.abc.bak"), AlembicLoader::LoadOptions(), false));
    EXPECT_FALSE(loader.LoadFramePattern(folder.WideFile("none.#.abc"), AlembicLoader::LoadOptions(), false));
    EXPECT_EQ(loader.vertexCount_, 7);
}

TEST(AlembicLoader, FrameSequenceDefinesStrandsOnce)
{
    ScratchFolder folder;
    const int frameCount = 3;
    std::vector<TestHair> hairs(frameCount);
    for (int f = 0; f < frameCount; ++f)
    {
        FillTestHair(hairs[std::size_t(f)], 4, float(f));
        AlembicExporter::Options options = AllOptions(folder.WideFile("seq." + std::to_string(f + 1) + ".abc"));
        const std::vector<std::int32_t> channels{0, 1};
        options.vertexChannels = &channels;
        options.strandChannels = &channels;
        ASSERT_TRUE(ExportSamples(options, {&hairs[std::size_t(f)]}, {double(f + 1) / 24.0}));
    }
    // A frame whose strands differ is refused, and one placed before the frames already loaded is skipped.
    TestHair other;
    FillTestHair(other, 6, 9.0f);
    ASSERT_TRUE(ExportSamples(AllOptions(folder.WideFile("seq.4.abc")), {&other}, {4.0 / 24.0}));
    ASSERT_TRUE(ExportSamples(AllOptions(folder.WideFile("seq.5.abc")), {&hairs[0]}, {0.0}));

    HairTestSupport::ReportCapture capture;
    AlembicLoader loader;
    ASSERT_TRUE(loader.LoadFramePattern(folder.WideFile("seq.#.abc"), AlembicLoader::LoadOptions(), false));
    const int vertexCount = hairs[0].GetVertexCount();
    EXPECT_EQ(loader.GetVertexCount(), vertexCount);
    EXPECT_EQ(loader.strandPointCounts_.size(), 4u);
    EXPECT_EQ(loader.strandIds_, (std::vector<std::uint32_t>{1000, 1007, 1014, 1021}));
    EXPECT_EQ(loader.strandGroups_.size(), 4u);
    EXPECT_EQ(loader.widths_.size(), std::size_t(vertexCount));
    EXPECT_EQ(loader.textureCoordinates_.size(), std::size_t(vertexCount));
    EXPECT_EQ(loader.vertexChannelNames_.size(), 2u);
    EXPECT_EQ(loader.vertexChannelIndices_.size(), 2u);
    EXPECT_EQ(loader.strandChannelNames_.size(), 2u);
    EXPECT_EQ(loader.sampleCount_, frameCount);
    ASSERT_EQ(loader.sampleTimes_.size(), std::size_t(frameCount));
    EXPECT_FLOAT_EQ(loader.sampleTimes_[2], 3.0f / 24.0f);
    ASSERT_EQ(loader.positions_.size(), std::size_t(frameCount * vertexCount));
    EXPECT_EQ(loader.positions_[std::size_t(2 * vertexCount)], Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(loader.vertexChannelData_.size(), std::size_t(frameCount * 2 * vertexCount));
    EXPECT_EQ(loader.strandChannelData_.size(), std::size_t(frameCount * 2 * 4));
    EXPECT_EQ(capture.Failures(), 0u);
}

TEST(AlembicLoader, WalksHierarchiesAndOtherWriters)
{
    ScratchFolder folder;
    const std::string path = folder.File("tree.abc");
    {
        Abc::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        const std::uint32_t ts = archive.addTimeSampling(Abc::TimeSampling(1.0 / 24.0, 1.0));
        AbcGeom::OXform group(archive.getTop(), "group", ts);
        AbcGeom::XformSample moved;
        moved.setTranslation(Imath::V3d(10, 0, 0));
        group.getSchema().set(moved);
        // Curves under a transform are found (and not moved); a single width serves every vertex; ids of another
        // type are not ids.
        CurvesWriter first(group, "inner", ts);
        first.counts = {2, 3};
        first.widths = {0.5f};
        first.int32Ids = {4, 5};
        first.Write(2);
        // A mesh-like object is walked into; a plain object is not.
        Abc::MetaData meshData;
        meshData.set("schema", "AbcGeom_PolyMesh_v1");
        meshData.set("schemaObjTitle", "AbcGeom_PolyMesh_v1:.geom");
        Abc::OObject mesh(archive.getTop(), "mesh", meshData);
        CurvesWriter second(mesh, "underMesh", ts);
        second.counts = {1};
        second.uvs = {Imath::V2f(0.25f, 0.75f)};
        second.uvScope = AbcGeom::kConstantScope;
        second.ids = {77};
        second.Write(2);
        Abc::OObject plain(archive.getTop(), "plain");
        CurvesWriter hidden(plain, "hidden", ts);
        hidden.counts = {4};
        hidden.Write(2);
    }

    HairTestSupport::ReportCapture capture;
    AlembicLoader loader;
    ASSERT_TRUE(loader.LoadFramePattern(folder.WideFile("tree.abc"), AlembicLoader::LoadOptions(), true));
    EXPECT_EQ(loader.strandPointCounts_, (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(loader.GetVertexCount(), 6);
    EXPECT_EQ(loader.sampleCount_, 4);
    EXPECT_EQ(loader.positions_.size(), 6u);
    EXPECT_EQ(loader.positions_[1], Vector3(1.0f, 0.0f, 0.0f));
    // Widths: 0.5 for the first object, nothing given for the second.
    EXPECT_EQ(loader.widths_, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f}));
    // One constant value per curve of the second object (the first gave none, so it reads zero).
    ASSERT_EQ(loader.textureCoordinates_.size(), 3u);
    EXPECT_EQ(loader.textureCoordinates_[2], Vector3(0.25f, 0.75f, 0.0f));
    EXPECT_EQ(loader.textureCoordinates_[0], Vector3(0.0f, 0.0f, 0.0f));
    // Ids came for some strands only (int32 ids are not read), so the strands are numbered.
    EXPECT_EQ(loader.strandIds_, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(capture.Failures(), 0u);

    // Without singleSample the second object starts before the last loaded time and is skipped.
    AlembicLoader all;
    ASSERT_TRUE(all.LoadFramePattern(folder.WideFile("tree.abc"), AlembicLoader::LoadOptions(), false));
    EXPECT_EQ(all.strandPointCounts_, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(all.sampleCount_, 2);
    EXPECT_EQ(all.positions_.size(), 10u);
    EXPECT_EQ(all.strandIds_, (std::vector<std::uint32_t>{0, 1}));
}

} // namespace AlembicLoaderTests
