/*
 * Tests that a hair object written as a stream of chunks loads back unchanged, and that streams
 * which are old, short or damaged are refused or repaired without harm to the hair. A chunk is a
 * 16-bit id, a 32-bit payload size and the payload, so offsets are counted as 6 bytes plus the
 * payload. Most tests either take bytes from SaveHair or put them together with MakeChunkBytes,
 * feed them to LoadHair and then look at the TestHair through its arrays and getters. Loading
 * works on the hair's existing state, so several tests set something first to see whether it
 * survives. Tests that provoke failures mostly hold a ReportCapture while loading.
 */
#include "PluginHairTestSupport.h"

#include "NativeTools/Random.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace HairPersistenceTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;
using PluginHairTestSupport::Bytes;
using PluginHairTestSupport::CountedArray;
using PluginHairTestSupport::LoadHair;
using PluginHairTestSupport::MakeChunkBytes;
using PluginHairTestSupport::RawChunk;
using PluginHairTestSupport::SaveHair;
using PluginHairTestSupport::SplitChunkBytes;
using PluginHairTestSupport::TestHair;
using Zantiv::Plugins::Hirsuvel::CommonHair;
using Zantiv::Plugins::Hirsuvel::HairBase;
using Zantiv::Plugins::Hirsuvel::SurfaceDependency;
using StrandDataType = IHair::StrandDataType;

namespace
{
// The comparison is of bits, not values: 0.0f and -0.0f differ, equal NaN patterns match, and
// padding inside a record counts too. T must be a plain record without pointers to owned data, or
// equal contents would compare as different.
template <class T, class A>
std::vector<char> RawBytes(const std::vector<T, A>& values)
{
    const char* begin = reinterpret_cast<const char*>(values.data());
    return std::vector<char>(begin, begin + values.size() * sizeof(T));
}

// Compares two element arrays byte for byte (records without comparison operators).
#define EXPECT_SAME_ARRAY(a, b) EXPECT_EQ(RawBytes(a), RawBytes(b)) << #a

// Builds the one-byte payload of a flag chunk. The count-and-character constructor matters for
// false: a string made from a "\x00" literal would stop at the zero and give an empty payload,
// which the loader treats differently.
std::string Flag(bool value)
{
    return std::string(1, value ? '\x01' : '\x00');
}

// A small hair whose chunks the hand-made streams below add to.
void FillTwoStrands(TestHair& hair)
{
    // Two strands of three points give six vertices. Later tests depend on these numbers, for
    // instance when they supply six widths or expect six vertices after a failed load.
    HairTestSupport::FillGridHair(hair, 2, 3);
}
} // namespace

// Saves a hair with its optional features in use and checks the loaded one three ways: field by
// field, through the interface that interprets the arrays, and by saving it again.
TEST(HairPersistence, RoundTripKeepsEveryField)
{
    TestHair original;
    PluginHairTestSupport::FillRichHair(original);
    const std::string data = SaveHair(original);

    TestHair loaded;
    ASSERT_TRUE(LoadHair(loaded, data));

    // Flags and settings.
    EXPECT_TRUE(loaded.UsesStrandTopology());
    EXPECT_FALSE(loaded.UsesGlobalPerStrandPointCount());
    EXPECT_TRUE(loaded.UsesVertexLookupTable());
    EXPECT_TRUE(loaded.HasStrandToObjectTransforms());
    EXPECT_TRUE(loaded.HasSurfaceDependency());
    EXPECT_TRUE(loaded.HasGuideDependency());
    EXPECT_TRUE(loaded.UsesTopologyOrientation());
    EXPECT_TRUE(loaded.IsUsingPerStrandRotationAngles());
    EXPECT_TRUE(loaded.HasStrandIds());
    EXPECT_TRUE(loaded.HasStrandGroups());
    EXPECT_TRUE(loaded.HasWidths());
    EXPECT_EQ(static_cast<const IHair&>(loaded).GetGlobalStrandPointCount(), 4);
    EXPECT_EQ(loaded.rootOffsetChannel_, 3u);
    EXPECT_TRUE(loaded.rootOffsetInvert_);
    EXPECT_EQ(loaded.rootOffsetScale_, 0.25f);
    EXPECT_EQ(loaded.GetCoordinateSpace(), CoordinateSpace_Object);

    // Arrays, field by field.
    EXPECT_SAME_ARRAY(loaded.Vertices(), original.Vertices());
    EXPECT_SAME_ARRAY(loaded.Topologies(), original.Topologies());
    EXPECT_SAME_ARRAY(loaded.Transforms(), original.Transforms());
    EXPECT_SAME_ARRAY(loaded.SurfacePositions(), original.SurfacePositions());
    EXPECT_EQ(loaded.GuideIndices(), original.GuideIndices());
    EXPECT_SAME_ARRAY(loaded.GuideEntries(), original.GuideEntries());
    EXPECT_EQ(loaded.Angles(), original.Angles());
    // Literal values pin the order as well as the contents: strand 0 has id 100, strand 1 id 7 and
    // strand 2 id 55. The lookup of id 55 further down expects index 2 for that reason.
    EXPECT_EQ(loaded.Ids(), (std::vector<unsigned>{100, 7, 55}));
    EXPECT_EQ(loaded.IdMap(), original.IdMap());
    EXPECT_SAME_ARRAY(loaded.StrandChannels(), original.StrandChannels());
    EXPECT_EQ(loaded.StrandChannels()[1].tag, 7u);
    EXPECT_SAME_ARRAY(loaded.VertexChannels(), original.VertexChannels());
    EXPECT_EQ(loaded.StrandData(), original.StrandData());
    EXPECT_EQ(loaded.VertexData(), original.VertexData());
    EXPECT_EQ(loaded.Selected(), (std::vector<unsigned>{100}));
    EXPECT_EQ(loaded.Hidden(), (std::vector<unsigned>{7}));
    EXPECT_EQ(loaded.Frozen(), (std::vector<unsigned>{55, 7}));
    EXPECT_EQ(loaded.Groups(), (Zantiv::Hirsuvel::UnsetVector<int>{1, 2, 3}));
    EXPECT_EQ(loaded.Widths(), original.Widths());
    ASSERT_EQ(loaded.TextureChannels().size(), 2u);
    for (std::size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ(loaded.TextureChannels()[c].dataType, original.TextureChannels()[c].dataType);
        EXPECT_SAME_ARRAY(loaded.TextureChannels()[c].data, original.TextureChannels()[c].data);
    }

    // What the arrays mean reads back the same through the hair interface.
    GuideDependency guides[3];
    ASSERT_TRUE(loaded.GetGuideDependencies(0, 3, guides));
    EXPECT_EQ(guides[0].guideIndices[1], 1);
    EXPECT_EQ(guides[0].weights[0], 0.75f);
    // -1 marks a guide slot that is not in use: strand 1 has fewer guides than strand 0, whose
    // second slot names guide 1.
    EXPECT_EQ(guides[1].guideIndices[1], -1);
    int index = -1;
    const unsigned id = 55;
    ASSERT_TRUE(loaded.GetStrandIndices(&id, 1, &index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(loaded.ComputeTopologyHash(), original.ComputeTopologyHash());

    // Saving the loaded hair gives the same bytes.
    EXPECT_EQ(SaveHair(loaded), data);
}

// Pins the written format: the sequence of ids and the payload sizes of the scalar chunks. A
// change to either shows up here even if saving and loading still agree with each other.
TEST(HairPersistence, ChunksAreWrittenInTheirOrderWithTheirSizes)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    const std::vector<RawChunk> chunks = SplitChunkBytes(SaveHair(hair));
    std::vector<int> ids;
    for (const RawChunk& chunk : chunks)
    {
        ids.push_back(chunk.id);
    }
    // The later checks by position rely on this list: index 14 is chunk 110 with the vertices and
    // index 16 is chunk 103 with the topologies. Ids such as 9, 16, 105, 106, 112 and 114 are
    // missing because this save does not write them, although other tests load them.
    EXPECT_EQ(ids, (std::vector<int>{1,   2,   3,   4,   5,   6,   7,   8,   10,  11,  12,  13,  14,  15,  110, 111,
                                     103, 119, 124, 125, 108, 109, 121, 113, 122, 115, 116, 117, 118, 120, 123, 102}));
    for (const RawChunk& chunk : chunks)
    {
        // Flags take one byte and the other scalars four. Ids outside both groups are arrays,
        // whose size depends on the hair.
        if ((chunk.id >= 2 && chunk.id <= 8) || chunk.id == 11 || chunk.id == 13)
        {
            EXPECT_EQ(chunk.payload.size(), 1u) << chunk.id;
        }
        else if (chunk.id == 1 || chunk.id == 10 || chunk.id == 12 || chunk.id == 14 || chunk.id == 15)
        {
            EXPECT_EQ(chunk.payload.size(), 4u) << chunk.id;
        }
    }
    EXPECT_EQ(chunks[0].payload, Bytes(std::uint32_t(1)));
    // A hair without topology still writes its (empty) topology array as a bare count.
    EXPECT_EQ(chunks[16].id, 103);
    EXPECT_EQ(chunks[16].payload, Bytes(std::uint32_t(0)));
    // A 4-byte count, then 3 strands of 2 points at 12 bytes a vertex: 4 + 72 = 76 bytes.
    EXPECT_EQ(chunks[14].payload.size(), 4u + 6u * 12u);

    TestHair loaded;
    ASSERT_TRUE(LoadHair(loaded, SaveHair(hair)));
    EXPECT_FALSE(loaded.UsesStrandTopology());
    EXPECT_TRUE(loaded.Topologies().empty());
    EXPECT_EQ(loaded.GetStrandCount(), 3);
}

// Loading does not reset the hair first. Orientation and widths are switched on beforehand, no
// chunk speaks of them, and both must still be on afterwards. The empty chunk 15 is accepted too.
TEST(HairPersistence, LoadingKeepsWhatNoChunkMentions)
{
    TestHair hair;
    hair.SetUsesTopologyOrientation(true);
    hair.SetHasWidths(true);
    // Chunk 2 carries the topology flag only: the global-count flag is chunk 8's.
    const std::string data = MakeChunkBytes({{1, Bytes(std::uint32_t(1))}, {2, Flag(true)}, {15, ""}});
    ASSERT_TRUE(LoadHair(hair, data));
    EXPECT_TRUE(hair.UsesTopologyOrientation());
    EXPECT_TRUE(hair.HasWidths());
    EXPECT_TRUE(hair.UsesStrandTopology());
    EXPECT_TRUE(hair.UsesGlobalPerStrandPointCount());
    EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
}

// Covers the small fixed-size chunks: which payload sizes and values are accepted, and which ids
// may appear at all.
TEST(HairPersistence, ScalarChunks)
{
    struct Case
    {
        const char* name;
        std::vector<RawChunk> chunks;
        bool loads;
    };
    // An empty flag chunk is accepted, but a version of the wrong size is not. Ids 16 and 102 may
    // carry arbitrary bytes, whereas an id the loader does not know makes the whole load fail.
    const std::vector<Case> cases = {
        {"version of two bytes", {{1, std::string(2, '\x01')}}, false},
        {"empty flag chunk", {{4, ""}, {5, Flag(true)}}, true},
        {"legacy 16 and 102 are skipped", {{16, "anything"}, {102, "legacy bytes"}, {6, Flag(true)}}, true},
        {"unknown id", {{104, Bytes(std::uint32_t(0))}}, false},
        {"coordinate space out of range", {{15, Bytes(std::uint32_t(7))}}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // One capture per case keeps these reports, including the one for the unknown id 104, out
        // of the count taken at the end of the test.
        ReportCapture capture;
        TestHair hair;
        EXPECT_EQ(LoadHair(hair, MakeChunkBytes(test.chunks)), test.loads);
    }

    ReportCapture capture;
    TestHair hair;
    hair.SetHasStrandToObjectTransforms(true);
    // Chunk 4 is empty, so the transforms flag set just above must stay on. Chunk 9 holds a single
    // flag, which turns into a texture coordinate channel count of 1.
    ASSERT_TRUE(LoadHair(hair, MakeChunkBytes({{4, ""}, {5, Flag(true)}, {9, Flag(true)}, {10, Bytes(5)}})));
    EXPECT_TRUE(hair.HasStrandToObjectTransforms());
    EXPECT_TRUE(hair.HasSurfaceDependency());
    EXPECT_EQ(hair.GetTextureCoordinateChannelCount(), 1);
    EXPECT_EQ(static_cast<const IHair&>(hair).GetGlobalStrandPointCount(), 5);

    TestHair unknown;
    EXPECT_FALSE(LoadHair(unknown, MakeChunkBytes({{104, ""}})));
    EXPECT_EQ(capture.log.Count(L"Unknown chunk id 104"), 1);
}

// Chunks 112 and 114 describe channels in one of two record layouts, and nothing in the payload
// names the layout. The loader has to tell them apart by size: for three records, 108 bytes mean
// 36 each and 204 bytes mean 68 each.
TEST(HairPersistence, LegacyChannelDescriptions)
{
    // Three records of each layout.
    std::string shortRecords;
    for (const char16_t* name : {u"Density", u"Curl", u"Length"})
    {
        StrandChannelInformation record{StrandChannelName::FromText(name), 3u};
        shortRecords += Bytes(record);
    }
    std::string longRecords;
    for (int r = 0; r < 3; ++r)
    {
        // The long layout stores a name as sixteen 32-bit codes and then a 4-byte tag, 68 bytes in
        // all. Codes past the end of the name stay zero and so terminate it; the second record has
        // only zeros and gives an empty name.
        std::uint32_t codes[16] = {};
        const std::u16string name = r == 0 ? u"Wide" : (r == 1 ? u"" : u"ABCDEFGHIJKLMNOP");
        for (std::size_t k = 0; k < name.size() && k < 16; ++k)
        {
            // For 'W', 0x57, this stores 0x10057, which must read back as 0x57.
            codes[k] = 0x10000u + name[k]; // only the low 16 bits are kept
        }
        longRecords.append(reinterpret_cast<const char*>(codes), sizeof(codes));
        longRecords += Bytes(std::int32_t(10 + r));
    }
    ASSERT_EQ(shortRecords.size(), 108u);
    ASSERT_EQ(longRecords.size(), 204u);

    for (std::uint16_t id : {std::uint16_t(112), std::uint16_t(114)})
    {
        // Both ids share the record layouts; the id only decides whether the descriptions land in
        // the per-strand or the per-vertex list.
        const StrandDataType type = id == 112 ? StrandDataType::PerStrand : StrandDataType::PerVertex;
        TestHair shortLayout;
        ASSERT_TRUE(LoadHair(shortLayout, MakeChunkBytes({{id, Bytes(std::uint32_t(3)) + shortRecords}})));
        const auto& shortDescriptions =
            type == StrandDataType::PerStrand ? shortLayout.StrandChannels() : shortLayout.VertexChannels();
        ASSERT_EQ(shortDescriptions.size(), 3u);
        EXPECT_TRUE(shortDescriptions[2].name.Equals(u"Length"));
        EXPECT_EQ(shortDescriptions[2].tag, 3u);

        TestHair longLayout;
        ASSERT_TRUE(LoadHair(longLayout, MakeChunkBytes({{id, Bytes(std::uint32_t(3)) + longRecords}})));
        const auto& longDescriptions =
            type == StrandDataType::PerStrand ? longLayout.StrandChannels() : longLayout.VertexChannels();
        ASSERT_EQ(longDescriptions.size(), 3u);
        EXPECT_TRUE(longDescriptions[0].name.Equals(u"Wide"));
        EXPECT_TRUE(longDescriptions[1].name.Equals(u""));
        EXPECT_TRUE(longDescriptions[2].name.Equals(u"ABCDEFGHIJKLMNO")); // no zero among 16 codes: 15 kept
        // Tags run 10, 11, 12. Reading 12 in the last record shows that the tag is taken from
        // behind all sixteen codes, even when the name fills them.
        EXPECT_EQ(longDescriptions[2].tag, 12u);

        TestHair neither;
        // 100 bytes for three records match neither 108 nor 204, so the load fails and both lists
        // must stay empty.
        EXPECT_FALSE(LoadHair(neither, MakeChunkBytes({{id, Bytes(std::uint32_t(3)) + std::string(100, 'x')}})));
        EXPECT_TRUE(neither.StrandChannels().empty() && neither.VertexChannels().empty());
        // A count the chunk cannot hold is refused before any room is made for it.
        EXPECT_FALSE(LoadHair(neither, MakeChunkBytes({{id, Bytes(std::uint32_t(0x7FFFFFFF)) + shortRecords}})));
    }
}

// Groups and widths have no flag chunk in these streams; a filled array alone turns the feature
// on, and an empty one leaves it off.
TEST(HairPersistence, StrandGroupsAndWidthsSwitchOnWhenPresent)
{
    TestHair hair;
    FillTwoStrands(hair);
    ASSERT_TRUE(LoadHair(hair, MakeChunkBytes({{120, CountedArray(std::vector<int>{})}})));
    EXPECT_FALSE(hair.HasStrandGroups());
    // The arrays have to match the hair: one group for each of the 2 strands and one width for
    // each of the 6 vertices.
    ASSERT_TRUE(LoadHair(hair, MakeChunkBytes({{120, CountedArray(std::vector<int>{4, 5})},
                                               {123, CountedArray(std::vector<float>(6, 0.5f))}})));
    EXPECT_TRUE(hair.HasStrandGroups());
    EXPECT_TRUE(hair.HasWidths());
    int groups[2];
    ASSERT_TRUE(hair.GetStrandGroups(0, 2, groups));
    EXPECT_EQ(groups[1], 5);
    float width = 0.0f;
    // Index 5 is the last of the six vertices, so this also shows that the whole width array
    // arrived.
    ASSERT_TRUE(hair.GetWidths(5, 1, &width));
    EXPECT_EQ(width, 0.5f);
}

// Checks how chunk 109 changes the ids and the map from id to strand index, which must stay in
// step with each other.
TEST(HairPersistence, StrandIds)
{
    ReportCapture capture;
    TestHair hair;
    FillTwoStrands(hair);
    hair.SetUsesStrandIds(true);
    const unsigned ids[2] = {8, 9};
    hair.SetStrandIds(0, 2, ids);

    // An empty id list leaves the ids.
    ASSERT_TRUE(LoadHair(hair, MakeChunkBytes({{109, CountedArray(std::vector<unsigned>{})}})));
    EXPECT_EQ(hair.Ids(), (std::vector<unsigned>{8, 9}));

    // Loaded ids replace the old ones; the map follows, duplicates are made unique.
    ASSERT_TRUE(LoadHair(hair, MakeChunkBytes({{109, CountedArray(std::vector<unsigned>{9, 9})}})));
    // The first strand with a repeated id keeps it. From {9, 9}, strand 0 stays 9 and strand 1
    // gets some other id; which one is left open, so the test only asks that it differs and that
    // the map leads from it to strand 1.
    ASSERT_EQ(hair.Ids().size(), 2u);
    EXPECT_EQ(hair.Ids()[0], 9u);
    EXPECT_NE(hair.Ids()[1], 9u);
    EXPECT_EQ(hair.IdMap().size(), 2u);
    EXPECT_EQ(hair.IdMap().at(9u), 0);
    EXPECT_EQ(hair.IdMap().at(hair.Ids()[1]), 1);

    // A hair without ids gets them from the chunk.
    TestHair plain;
    FillTwoStrands(plain);
    ASSERT_TRUE(LoadHair(plain, MakeChunkBytes({{109, CountedArray(std::vector<unsigned>{20, 21})}})));
    EXPECT_TRUE(plain.HasStrandIds());
    EXPECT_EQ(plain.Ids(), (std::vector<unsigned>{20, 21}));

    // More ids than strands: a clean failure, the ids unchanged.
    capture.Clear();
    EXPECT_FALSE(LoadHair(plain, MakeChunkBytes({{109, CountedArray(std::vector<unsigned>{1, 2, 3})}})));
    EXPECT_EQ(plain.Ids(), (std::vector<unsigned>{20, 21}));
    // The capture was cleared just before the load, so this counts only the failure caused by the
    // surplus id.
    EXPECT_EQ(capture.Failures(), 1u);
}

// The older dependency chunks, 105 for surfaces and 106 for guides, hold fixed-size records that
// loading converts into the arrays the hair uses now.
TEST(HairPersistence, LegacyDependencies)
{
    TestHair hair;
    FillTwoStrands(hair);
    hair.SetHasGuideDependency(true);
    hair.SetStrandCount(2);
    // The second number of a surface record becomes the face index and the doubles narrow to
    // float; 0.5 is exact in both, so a direct comparison works. A face index of -1 is carried
    // over as it is.
    const std::vector<SurfaceDependency> surface = {{99, 3, {0.25, 0.5, 0.25, 7.0}}, {0, -1, {0, 0, 0, 1}}};
    const std::vector<GuideDependency> guides = {{{1, -1, -1}, {1, 0, 0}}, {{0, 1, -1}, {0.5f, 0.5f, 0}}};
    ASSERT_TRUE(LoadHair(hair, MakeChunkBytes({{105, CountedArray(surface)}, {106, CountedArray(guides)}})));
    ASSERT_EQ(hair.SurfacePositions().size(), 2u);
    EXPECT_EQ(hair.SurfacePositions()[0].faceIndex, 3);
    EXPECT_EQ(hair.SurfacePositions()[0].barycentricCoordinate[1], 0.5f);
    EXPECT_EQ(hair.SurfacePositions()[1].faceIndex, -1);
    GuideDependency read[2];
    ASSERT_TRUE(hair.GetGuideDependencies(0, 2, read));
    EXPECT_EQ(read[1].guideIndices[1], 1);
    EXPECT_EQ(read[1].weights[1], 0.5f);
    // Slots holding -1 are dropped in the conversion: the first strand has one guide and the
    // second has two, so three entries are stored instead of six slots.
    EXPECT_EQ(hair.GuideEntries().size(), 3u);

    // Short records are refused.
    EXPECT_FALSE(LoadHair(hair, MakeChunkBytes({{105, Bytes(std::uint32_t(1)) + std::string(39, '\0')}})));
}

// Chunk 102 has two uses: a payload that starts with the 8-byte signature holds texture
// coordinates, and other contents are skipped without an error.
TEST(HairPersistence, TextureCoordinatesTravelInTheLegacySlot)
{
    TestHair hair;
    PluginHairTestSupport::FillRichHair(hair);
    const std::vector<RawChunk> chunks = SplitChunkBytes(SaveHair(hair));
    const RawChunk& last = chunks.back();
    ASSERT_EQ(last.id, CommonHair::ChunkId_TextureCoordinates);
    // The explicit length of 8 compares exactly the signature bytes, whatever their values,
    // instead of relying on a terminator.
    EXPECT_EQ(last.payload.substr(0, 8), std::string(CommonHair::TextureCoordinatesSignature, 8));

    // A reader that predates the texture chunk skips id 102 whatever it holds; this reader skips old payloads.
    TestHair old;
    // The channel count is set to 1 first, so that a skipped or refused payload which still
    // changed the channels would be noticed.
    old.SetTextureCoordinateChannelCount(1);
    ASSERT_TRUE(LoadHair(old, MakeChunkBytes({{102, std::string("HvTxCrd") + '\x02' + "more"}})));
    EXPECT_EQ(old.GetTextureCoordinateChannelCount(), 1);

    // Bad texture chunks are refused with the channels unchanged.
    const std::string header(CommonHair::TextureCoordinatesSignature, 8);
    // In turn: a signature with nothing behind it, a channel whose first field is 2, a count of
    // 1000 followed by only four bytes, and a channel whose second field is 2 with just 12 bytes
    // behind it. Since the signature matches, these are errors and not old payloads to skip.
    for (const std::string& payload :
         {header, header + Bytes(std::uint32_t(1)) + Bytes(std::int32_t(2)) + Bytes(std::uint32_t(0)),
          header + Bytes(std::uint32_t(1000)) + Bytes(std::int32_t(0)),
          header + Bytes(std::uint32_t(1)) + Bytes(std::int32_t(1)) + Bytes(std::uint32_t(2)) + std::string(12, 'x')})
    {
        EXPECT_FALSE(LoadHair(old, MakeChunkBytes({{102, payload}})));
        EXPECT_EQ(old.GetTextureCoordinateChannelCount(), 1);
    }
}

// Runs the same oversized count through the array chunks, both current and older ones. Chunks 112
// and 114 have their own check in LegacyChannelDescriptions.
TEST(HairPersistence, CountsAreCheckedBeforeAllocation)
{
    ReportCapture capture;
    for (std::uint16_t id :
         {103, 108, 109, 110, 111, 113, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 105, 106})
    {
        SCOPED_TRACE(id);
        TestHair hair;
        FillTwoStrands(hair);
        const std::vector<Vector3> before = hair.Vertices();
        // About 4 billion elements announced, a few bytes given.
        EXPECT_FALSE(LoadHair(hair, MakeChunkBytes({{id, Bytes(std::uint32_t(0xFFFFFFF0u)) + std::string(24, 'x')}})));
        // This includes chunk 110 itself: a refused vertex array must leave the old vertices in
        // place.
        EXPECT_EQ(hair.Vertices().size(), before.size());
    }
}

TEST(HairPersistence, ACutHeaderIsAReadError)
{
    ReportCapture capture;
    TestHair original;
    FillTwoStrands(original);
    const std::string data = SaveHair(original);
    std::size_t verticesStart = 0;
    // Adds up the chunks in front of the vertex chunk, 6 header bytes plus payload each, which
    // gives the offset of its header.
    for (const RawChunk& chunk : SplitChunkBytes(data))
    {
        if (chunk.id == CommonHair::ChunkId_Vertices)
        {
            break;
        }
        verticesStart += 6 + chunk.payload.size();
    }
    // Without a vertex chunk the loop would add up the whole stream, and the cut below would
    // remove nothing.
    ASSERT_LT(verticesStart, data.size());
    // Cut 3 bytes into the header of the vertex chunk: not an empty hair, a failed load.
    TestHair hair;
    // Three of the six header bytes remain: the id and one byte of the size.
    EXPECT_FALSE(LoadHair(hair, data.substr(0, verticesStart + 3)));
}

TEST(HairPersistence, CountsAreCheckedAgainstTheDataWithoutALength)
{
    // 14 bytes announcing almost 2 GiB of vertices, read by a chunk stream that was given no length.
    const std::uint32_t size = 0x7FFFFFF0u;
    // The count agrees with the announced chunk size: (0x7FFFFFF0 - 4) / 12 is 178956969 without a
    // remainder. A check of the count against the chunk size therefore passes, and only the bytes
    // really present can expose it.
    const std::string data = Bytes(std::uint16_t(CommonHair::ChunkId_Vertices)) + Bytes(size) +
                             Bytes(std::uint32_t((size - 4) / sizeof(Vector3))) + std::string(4, 'x');
    ASSERT_EQ(data.size(), 14u);

    ReportCapture capture;
    TestHair hair;
    FillTwoStrands(hair);
    Zantiv::MemoryInputStream bytes(data);
    const std::shared_ptr<Zantiv::IChunkInputStream> stream = Zantiv::CreateChunkInputStream(bytes, 0);
    // Requests are limited to 64 MiB until the end of the test. The guard starts after the setup,
    // so it watches only the load and the checks.
    const Zantiv::Testing::LargeAllocationGuard guard(64 << 20);
    // Starts as true so that a load that throws cannot pass for one that returned false.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = hair.Load(*stream));
    // A refused request counts even if the loader caught the resulting exception, so a zero here
    // means that no huge buffer was asked for at all.
    EXPECT_EQ(guard.RefusedCount(), 0u) << guard.LargestRefused() << " bytes asked for";
    EXPECT_FALSE(loaded);
    EXPECT_EQ(hair.Vertices().size(), 6u);
}

// Each array here can be read by itself, but they contradict each other. The load then returns
// false, yet leaves a hair whose arrays have been made to agree.
TEST(HairPersistence, ArraysThatDoNotFitTogetherAreRepairedAndReported)
{
    ReportCapture capture;
    // Three strands over four vertices: the last topology reaches past them, the transforms are switched on
    // without an array, the guide offsets run backwards, one per-strand channel has one value.
    const std::vector<StrandTopology> topologies = {{0, 2}, {2, 2}, {3, 5}};
    // Each number is where a strand's guide entries begin, and they end where the next strand's
    // begin. Strand 2 starting at 1, before strand 1 at 2, is impossible; the repair raises it to
    // 2.
    const std::vector<unsigned> offsets = {0, 2, 1};
    const std::vector<GuideDependency2> entries = {{0, 1.0f}, {1, 0.5f}, {2, 0.5f}};
    const std::string data =
        MakeChunkBytes({{2, Flag(true)},
                        {4, Flag(true)},
                        {6, Flag(true)},
                        {110, CountedArray(std::vector<Vector3>(4, Vector3(1, 2, 3)))},
                        {103, CountedArray(topologies)},
                        {124, CountedArray(offsets)},
                        {125, CountedArray(entries)},
                        {121, Bytes(std::uint32_t(1)) + Bytes(StrandChannelInformation::MakeDefault())},
                        {113, CountedArray(std::vector<float>{4.0f})}});
    TestHair hair;
    EXPECT_FALSE(LoadHair(hair, data));
    // One report names all four repairs, in this order, instead of one report for each.
    EXPECT_EQ(capture.log.Count(L"Loaded hair data do not fit together; repaired: strand topologies, strand "
                                L"transforms, guide entry offsets, per-strand channel values"),
              1);
    ASSERT_EQ(hair.GetStrandCount(), 3);
    EXPECT_EQ(hair.Topologies()[2].pointCount, 0);
    EXPECT_EQ(hair.Transforms().size(), 3u);
    // With {0, 2, 2}, strand 0 owns entries 0 and 1, strand 1 owns none and strand 2 owns entry 2.
    // That is why the reads below give -1 for strand 1 and guide 2 for strand 2.
    EXPECT_EQ(hair.GuideIndices(), (Zantiv::Hirsuvel::UnsetVector<unsigned>{0, 2, 2}));
    EXPECT_EQ(hair.StrandData().size(), 3u);
    // The repaired hair can be used and saved; what is saved loads without repairs.
    GuideDependency guides[3];
    ASSERT_TRUE(hair.GetGuideDependencies(0, 3, guides));
    EXPECT_EQ(guides[1].guideIndices[0], -1);
    EXPECT_EQ(guides[2].guideIndices[0], 2);
    TestHair reloaded;
    EXPECT_TRUE(LoadHair(reloaded, SaveHair(hair)));
}

// Copies share their vertex storage until one of them changes. Loading into a copy must give it
// storage of its own, or the original would change with it.
TEST(HairPersistence, LoadingSharesNothingWithCopies)
{
    TestHair original;
    PluginHairTestSupport::FillRichHair(original);
    TestHair copy;
    copy.CopyFrom(static_cast<const IHair&>(original), true, true, true, true, true);
    // Makes sure the storage is shared to begin with; otherwise the checks after the load would
    // prove nothing.
    ASSERT_TRUE(copy.VertexHolder().SharesWith(original.VertexHolder()));
    const std::vector<Vector3> before = original.Vertices();
    TestHair moved;
    PluginHairTestSupport::FillRichHair(moved);
    const std::vector<Vector3> elsewhere(9, Vector3(5, 5, 5));
    // Moves the nine vertices to a recognisable place, so that loaded data cannot be mistaken for
    // the data the copy had before.
    moved.SetVertices(0, 9, elsewhere.data(), CoordinateSpace_Object);
    ASSERT_TRUE(LoadHair(copy, SaveHair(moved)));
    EXPECT_FALSE(copy.VertexHolder().SharesWith(original.VertexHolder()));
    EXPECT_EQ(RawBytes(copy.Vertices()), RawBytes(elsewhere));
    EXPECT_EQ(RawBytes(original.Vertices()), RawBytes(before));
}

namespace
{
// An output stream that fails once a number of bytes has been written.
class FailingOutputStream final : public Zantiv::IOutputStream
{
public:
    // The limit applies to the position a write would reach, not to the sum of bytes written:
    // going back and overwriting earlier bytes uses up nothing.
    explicit FailingOutputStream(int limit)
        : limit_(limit)
    {
    }
    bool IsGood() const override { return good_; }
    bool IsEndOfStream() const override { return false; }
    std::int32_t GetPosition() const override { return good_ ? position_ : -1; }
    void SetPosition(std::int32_t position) override { position_ = position; }
    // A write is counted whole or not at all. With limit 10 and position 8, four more bytes would
    // reach 12, so the stream turns bad and the position does not move. Nothing sets good_ back to
    // true, so an error stays visible to whoever asks later. The bytes themselves are not kept.
    void Write(const char*, int count) override
    {
        if (position_ + count > limit_)
        {
            good_ = false;
            return;
        }
        position_ += count;
        size_ = std::max(size_, position_);
    }

private:
    int limit_;
    std::int32_t position_ = 0;
    std::int32_t size_ = 0;
    bool good_ = true;
};
} // namespace

// Lets the output fail at many points between the first byte and the last; Save must return false
// wherever that happens.
TEST(HairPersistence, WriteErrorsAreReported)
{
    TestHair hair;
    PluginHairTestSupport::FillRichHair(hair);
    const int size = int(SaveHair(hair).size());
    // Every limit here is below the full size, so at least one write must fail. Steps of 7 spread
    // the failures over headers and payloads without trying each byte.
    for (int limit = 0; limit < size; limit += 7)
    {
        FailingOutputStream bytes(limit);
        const std::shared_ptr<Zantiv::IChunkOutputStream> stream = Zantiv::CreateChunkOutputStream(bytes);
        EXPECT_FALSE(hair.Save(*stream)) << "limit " << limit;
    }
    // A limit equal to the size is just enough, because a write that ends exactly at the limit is
    // accepted. This shows that the failures above came from the limit alone.
    FailingOutputStream enough(size);
    const std::shared_ptr<Zantiv::IChunkOutputStream> stream = Zantiv::CreateChunkOutputStream(enough);
    EXPECT_TRUE(hair.Save(*stream));
}

namespace
{
// Everything a loaded hair offers, read once: none of it may crash or throw.
void ExerciseHair(TestHair& hair)
{
    // The counts come from whatever the load left behind, so the loops below visit at most 64
    // strands and 64 vertices to keep thousands of calls affordable.
    const int strandCount = hair.GetStrandCount();
    const int vertexCount = hair.GetVertexCount();
    for (int strand = 0; strand < std::min(strandCount, 64); ++strand)
    {
        int pointCount = 0;
        hair.GetStrandPointCounts(strand, 1, &pointCount);
        // A damaged point count may be negative or enormous. Clamping to 0..65536 comes before the
        // conversion to size_t, where -1 would become a huge size.
        std::vector<Vector3> points(std::size_t(std::clamp(pointCount, 0, 1 << 16)));
        hair.GetStrandPoints(strand, 0, int(points.size()), points.data(), CoordinateSpace_Object);
        hair.GetStrandPoints(strand, 0, int(points.size()), points.data(), CoordinateSpace_Strand);
        for (int channel = 0; channel < 3; ++channel)
        {
            hair.ComputeTextureCoordinate(strand, 0, channel);
            // Point 1 is asked for even if the strand has fewer than two points, and channels up
            // to 2 even if the hair has none, so reads out of range are exercised as well.
            hair.ComputeTextureCoordinate(strand, 1, channel);
        }
        GuideDependency guide;
        hair.GetGuideDependencies(strand, 1, &guide);
        float value = 0.0f;
        hair.GetStrandChannelData(StrandDataType::PerStrand, 0, strand, 1, &value);
        hair.GetPointData3(1, 0, strand, 0);
    }
    for (int vertex = 0; vertex < std::min(vertexCount, 64); ++vertex)
    {
        int strand = -1;
        hair.TryGetVertexStrandIndex(vertex, strand);
        hair.GetVertexStrandIndex(vertex);
        hair.ComputeVertexTextureCoordinate(vertex, 0);
    }
    hair.GetBoundingBox();
    hair.ComputeTopologyHash();
    // Edits go to a copy that starts out sharing with the loaded hair. Growing by one strand and
    // one vertex and then deleting strand 0 runs the resizing code, also for a hair that loaded
    // empty.
    TestHair copy;
    copy.CopyFrom(static_cast<const IHair&>(hair), true, true, true, true, true);
    copy.SetStrandCount(strandCount + 1);
    copy.SetVertexCount(vertexCount + 1);
    const unsigned doomed = 0;
    copy.DeleteStrands(&doomed, 1);
    // A negative strand count is raised to 0 before the conversion to size_t; the list then names
    // up to the first 64 strands for extraction.
    std::vector<int> all(std::size_t(std::min(std::max(hair.GetStrandCount(), 0), 64)));
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        all[i] = int(i);
    }
    TestHair extracted;
    hair.ExtractStrands(extracted, all.data(), int(all.size()), nullptr);
    TestHair appended;
    // The target has the optional features in use while the loaded hair may lack some of them, so
    // appending has to join two different sets of arrays.
    PluginHairTestSupport::FillRichHair(appended);
    appended.AppendHair(hair, 3);
    SaveHair(hair);
}
} // namespace

// Loads every proper prefix of a full stream and then thousands of randomly damaged versions.
// Besides not throwing, each attempt must leave a hair that ExerciseHair can use, whether the load
// succeeded or not.
TEST(HairPersistence, TruncatedAndCorruptedStreamsFailCleanly)
{
    ReportCapture capture;
    TestHair original;
    PluginHairTestSupport::FillRichHair(original);
    const std::string data = SaveHair(original);

    // Every truncation fails cleanly. Only a cut at a chunk boundary can load, and only when the chunks before the
    // cut describe a hair whose arrays fit together: a header cut short is a read error.
    std::vector<std::size_t> chunkStarts;
    std::size_t start = 0;
    for (const RawChunk& chunk : SplitChunkBytes(data))
    {
        chunkStarts.push_back(start);
        start += 6 + chunk.payload.size();
    }
    for (std::size_t length = 0; length < data.size(); ++length)
    {
        TestHair hair;
        bool loaded = false;
        EXPECT_NO_THROW(loaded = LoadHair(hair, data.substr(0, length))) << length;
        // Finds the last chunk start that is not beyond the cut. With starts 0, 10 and 17, a cut
        // at 12 gives 10, which differs from 12, so that load must fail; a cut at 10 may load. The
        // first start is 0, so there is always an element to step back to.
        const std::size_t lastStart = *(std::upper_bound(chunkStarts.begin(), chunkStarts.end(), length) - 1);
        EXPECT_TRUE(!loaded || length == lastStart) << length;
        EXPECT_NO_THROW(ExerciseHair(hair)) << length;
    }

    // Changed bytes, reproducibly.
    Zantiv::RandomEngine engine(1234);
    int failures = 0;
    for (int round = 0; round < 3000; ++round)
    {
        std::string damaged = data;
        // One to four bytes change per round. Positions may repeat and a new byte may equal the
        // old one, so a round can even leave the data as they were.
        const int changes = 1 + int(engine.NextUInt32() % 4);
        for (int k = 0; k < changes; ++k)
        {
            const std::size_t position = engine.NextUInt32() % damaged.size();
            damaged[position] = char(engine.NextUInt32() & 0xFFu);
        }
        TestHair hair;
        // Starts as true, unlike in the loop above, so that a load that throws is not added to the
        // failures.
        bool loaded = true;
        EXPECT_NO_THROW(loaded = LoadHair(hair, damaged)) << round;
        failures += loaded ? 0 : 1;
        EXPECT_NO_THROW(ExerciseHair(hair)) << round;
    }
    // A round may load successfully, for example when only a coordinate changed, so no exact
    // number is expected. A total of zero would mean that damage goes unnoticed.
    EXPECT_GT(failures, 0);
}

} // namespace HairPersistenceTests
