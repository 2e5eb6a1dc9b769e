#include "Tests/Private/GuideDeltaStreams.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"
#include "Tests/Private/ValueList.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Private/GuideEditing/GuidesDelta.h"
#include "Private/GuideEditing/GuidesDeltaHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace GuidesDeltaFormatTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ArgumentStream;
using HairTestSupport::LegacyChunks;
using HairTestSupport::NamedEdit;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestChannelNames;
using HairTestSupport::Units;
using HairTestSupport::ValueList;

// A stream holding every key a delta writes, version 10.
ValueList EveryRecordKind()
{
    ValueList v;
    auto key = [&v](const wchar_t* k) { v.Write(k); };
    key(L"v");
    v.Write(10);
    key(L"init");
    v.Write(10);
    v.Write(2);
    key(L"cg");
    v.Write(2);
    for (int r = 0; r < 2; ++r)
    {
        v.Write(3 + r);
        v.Write(2 * r);
        v.Write(2);
        v.Write(Vector3(0.25f, 0.5f, 0.25f));
    }
    key(L"dg");
    v.Write(3);
    for (int id : {7, 8, 9})
    {
        v.Write(id);
    }
    key(L"cv");
    v.Write(4);
    for (int i = 0; i < 4; ++i)
    {
        v.Write(Vector3(0.0f, float(i), 0.0f));
    }
    key(L"drc");
    v.Write(2);
    v.Write(0);
    v.Write(1);
    key(L"crc");
    v.Write(1);
    v.Write(L"Fresh");
    key(L"rcn");
    v.Write(1);
    v.Write(0);
    v.Write(L"Renamed");
    key(L"sd");
    v.Write(1);
    v.Write(5);
    v.Write(1);
    v.Write(0);
    v.Write(0.75);
    key(L"vcd");
    v.Write(1);
    v.Write(5);
    v.Write(1);
    v.Write(0);
    v.Write(3);
    for (double value : {0.0, 0.5, 1.0})
    {
        v.Write(value);
    }
    key(L"eg2");
    v.Write(1);
    v.Write(5);
    v.Write(3);
    v.Write(Vector3(0.5f, 0.25f, 0.25f));
    v.Write(3);
    for (int i = 0; i < 3; ++i)
    {
        v.Write(Vector3(float(i), 0.0f, 0.0f));
    }
    key(L"rm");
    v.Write(1);
    v.Write(5);
    v.Write(1);
    v.Write(3);
    v.Write(1);
    v.Write(Vector3(0.5f, 0.25f, 0.25f));
    v.Write(0.125);
    key(L"sr");
    v.Write(1);
    v.Write(6);
    v.Write(0.5);
    key(L"s");
    v.Write(2);
    v.Write(5);
    v.Write(6);
    key(L"h");
    v.Write(1);
    v.Write(4);
    key(L"sg");
    v.Write(1);
    v.Write(5);
    v.Write(2);
    return v;
}

TEST(GuidesDeltaFormat, EveryRecordKindSurvivesSaveAndLoad)
{
    ValueList stream = EveryRecordKind();
    GuidesDelta delta;
    ASSERT_TRUE(delta.Load(stream));
    EXPECT_EQ(delta.GetInitialStrandCount(), 10);
    EXPECT_EQ(delta.GetOutputGuideCount(), 10 + 2 - 3);
    ASSERT_EQ(delta.GetShapeChanges().size(), 1u);
    EXPECT_EQ(delta.GetShapeChanges()[0].rootPosition.faceIndex, 3);
    ASSERT_EQ(delta.GetRootModifications().size(), 1u);
    EXPECT_FLOAT_EQ(delta.GetRootModifications()[0].rotationChange, 0.125f);
    EXPECT_TRUE(delta.IsSelectionChanged());
    EXPECT_TRUE(delta.IsHiddenChanged());
    EXPECT_FALSE(delta.IsFrozenChanged());
    EXPECT_EQ(delta.GetDeletedStrandChannels(), (GuidesDelta::BitSet{false, true}));
    ASSERT_EQ(delta.GetCreatedStrandChannels().size(), 1u);
    EXPECT_TRUE(delta.GetStrandChannelRenames()[0].isSet);

    ValueList saved;
    delta.Save(saved, GuidesDelta::Part_All);
    // Shape changes of a delta with root modifications travel with their root positions.
    EXPECT_GE(saved.FindFlag(L"eg2"), 0);
    EXPECT_EQ(saved.FindFlag(L"eg"), -1);
    GuidesDelta loaded;
    ASSERT_TRUE(loaded.Load(saved));
    EXPECT_TRUE(loaded.HasSameRecords(delta));
    EXPECT_EQ(loaded.GetVersion(), 10);
    EXPECT_EQ(loaded.GetInitialStrandCount(), 10);

    // Without root modifications the changes travel under "eg".
    GuidesDelta plain;
    const Vector3 offsets[2] = {Vector3(0, 0, 0), Vector3(0, 1, 0)};
    plain.AddShapeChange(4, offsets, 2, nullptr);
    ValueList plainStream;
    plain.Save(plainStream, GuidesDelta::Part_All);
    EXPECT_GE(plainStream.FindFlag(L"eg"), 0);
}

TEST(GuidesDeltaFormat, OlderVersionsReadAsTheyWereWritten)
{
    // Version 7: root modifications carry no rotation.
    ValueList v7;
    v7.Write(L"v");
    v7.Write(7);
    v7.Write(L"rm");
    v7.Write(1);
    for (int value : {5, 1, 3, 1})
    {
        v7.Write(value);
    }
    v7.Write(Vector3(0.5f, 0.25f, 0.25f));
    GuidesDelta old;
    ASSERT_TRUE(old.Load(v7));
    ASSERT_EQ(old.GetRootModifications().size(), 1u);
    EXPECT_EQ(old.GetRootModifications()[0].rotationChange, 0.0f);
    EXPECT_EQ(old.GetRootModifications()[0].faceIndex, 3);

    // Version 6: created guides had ids from the raw coordinate bits; they are renamed everywhere.
    for (int version : {6, 7})
    {
        GuidesDelta::CreatedRoot root;
        root.position = MeshSurfacePosition{3, Vector3(0.25f, 0.5f, 0.25f)};
        root.pointCount = 1;
        std::uint64_t seed = 0;
        std::int32_t bits[2];
        std::memcpy(&bits[0], &root.position.barycentricCoordinate[0], 4);
        std::memcpy(&bits[1], &root.position.barycentricCoordinate[1], 4);
        CombineIdHash(seed, 3);
        CombineIdHash(seed, bits[0]);
        CombineIdHash(seed, bits[1]);
        const int oldId = int(std::uint32_t(seed));
        std::unordered_map<std::uint32_t, int> counts;
        const int newId = int(GuidesDelta::GenerateStrandId(root, counts));
        ValueList stream;
        stream.Write(L"v");
        stream.Write(version);
        stream.Write(L"cg");
        stream.Write(1);
        stream.Write(3);
        stream.Write(0);
        stream.Write(1);
        stream.Write(root.position.barycentricCoordinate);
        stream.Write(L"cv");
        stream.Write(1);
        stream.Write(Vector3(0, 0, 0));
        stream.Write(L"eg");
        stream.Write(1);
        stream.Write(oldId);
        stream.Write(0);
        stream.Write(L"sg");
        stream.Write(1);
        stream.Write(oldId);
        stream.Write(4);
        stream.Write(L"dg");
        stream.Write(1);
        stream.Write(oldId);
        GuidesDelta delta;
        ASSERT_TRUE(delta.Load(stream));
        const int expected = version == 6 ? newId : oldId;
        EXPECT_EQ(delta.GetShapeChanges()[0].strandId, expected) << version;
        EXPECT_EQ(delta.GetStrandGroupChanges().count(expected), 1u) << version;
        EXPECT_EQ(delta.GetDeletedStrandIds().count(expected), 1u) << version;
    }
}

TEST(GuidesDeltaFormat, DamagedStreamsLeaveTheDeltaAsItWas)
{
    const ValueList good = EveryRecordKind();
    const struct
    {
        const char* name;
        std::function<void(ValueList&)> damage;
    } cases[] = {
        {"truncated", [](ValueList& v) { v.entries.resize(v.entries.size() - 3); }},
        {"negative count", [](ValueList& v) { v.entries[std::size_t(v.FindFlag(L"cv"))] = ValueList::Entry(-4); }},
        {"lying count", [](ValueList& v) { v.entries[std::size_t(v.FindFlag(L"dg"))] = ValueList::Entry(100000); }},
        {"bad rename", [](ValueList& v) { v.entries[std::size_t(v.FindFlag(L"rcn")) + 1] = ValueList::Entry(99); }},
        {"created guide past its vertices",
         [](ValueList& v) { v.entries[std::size_t(v.FindFlag(L"cg")) + 3] = ValueList::Entry(50); }},
    };
    for (const auto& c : cases)
    {
        ValueList damaged = good;
        c.damage(damaged);
        GuidesDelta delta;
        const Vector3 offsets[2] = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
        delta.AddShapeChange(42, offsets, 2, nullptr);
        const GuidesDelta before(delta);
        ReportCapture capture;
        EXPECT_FALSE(delta.Load(damaged)) << c.name;
        EXPECT_TRUE(delta.HasSameRecords(before)) << c.name;
        EXPECT_EQ(delta.GetShapeChanges().size(), 1u) << c.name;
    }
}

TEST(GuidesDeltaFormat, ChannelsAndCountsAreRecorded)
{
    GuidesDelta delta;
    delta.SetInitialStrandChannelCount(2);
    delta.CreateStrandChannel(L"Made", false);
    ReportCapture capture;
    delta.CreateStrandChannel(L"ThisNameIsFarTooLong", false);
    EXPECT_EQ(capture.LastCondition(), "wcslen( name ) < StrandChannelName::MaximumNameLength");
    EXPECT_EQ(delta.GetCreatedStrandChannels().size(), 1u);
    // Bit 2 is the created channel: it goes from the created list, the initial bits stay clear.
    delta.DeleteStrandChannels(GuidesDelta::BitSet{false, false, true}, true);
    EXPECT_TRUE(delta.GetCreatedStrandChannels().empty());
    EXPECT_EQ(delta.GetDeletedStrandChannels(), (GuidesDelta::BitSet{false, false}));
    delta.DeleteStrandChannels(GuidesDelta::BitSet{false, false, false, true}, true);
    ASSERT_FALSE(capture.log.messages.empty());
    EXPECT_EQ(capture.log.messages.back(), L"Deleted channel index 1 is too big, only have 0 channels");

    EXPECT_EQ(GuidesDelta().GetOutputGuideCount(), 0);
    ValueList deletions;
    deletions.Write(L"dg");
    deletions.Write(2);
    deletions.Write(1);
    deletions.Write(2);
    GuidesDelta negative;
    ASSERT_TRUE(negative.Load(deletions));
    capture.Clear();
    EXPECT_EQ(negative.GetOutputGuideCount(), 0);
    EXPECT_EQ(capture.LastCondition(), "result >= 0");
}

std::vector<unsigned char> RootModificationRecord(std::int32_t id, float rotation)
{
    std::vector<unsigned char> bytes(4 + 32, 0);
    const std::int32_t count = 1;
    const float barycentric[3] = {0.5f, 0.25f, 0.25f};
    const std::int32_t face = 6;
    std::memcpy(&bytes[0], &count, 4);
    std::memcpy(&bytes[4], &id, 4);
    bytes[8] = 1;
    std::memcpy(&bytes[12], barycentric, 12);
    bytes[24] = 1;
    std::memcpy(&bytes[28], &face, 4);
    std::memcpy(&bytes[32], &rotation, 4);
    return bytes;
}

TEST(GuidesDeltaFormat, OlderBinaryFormIsRead)
{
    LegacyChunks chunks;
    chunks.Add<std::int32_t>(10313, {9})
        .Add<std::int32_t>(10256, {4})
        .Add<unsigned char>(10316, {1})
        .Add<std::int32_t>(10064, {2, 2, 3})
        .AddBytes(10312, RootModificationRecord(2, 0.5f))
        .Add<std::int32_t>(10080, {1, 2, 0, 2})
        .Add<float>(20000, {1.0f});
    std::vector<unsigned char> shape(4 * 4 + 4 + 24);
    const std::int32_t header[4] = {1, 2, 0, 2};
    const std::int32_t offsetCount = 2;
    const float offsets[6] = {0, 0, 0, 0, 1, 0};
    std::memcpy(&shape[0], header, 16);
    std::memcpy(&shape[16], &offsetCount, 4);
    std::memcpy(&shape[20], offsets, 24);
    LegacyChunks complete;
    complete.Add<std::int32_t>(10313, {9})
        .Add<std::int32_t>(10256, {4})
        .Add<unsigned char>(10316, {1})
        .Add<std::int32_t>(10064, {2, 2, 3})
        .AddBytes(10312, RootModificationRecord(2, 0.5f))
        .AddBytes(10080, shape)
        .Add<std::int32_t>(20000, {1});
    GuidesDelta delta;
    ASSERT_TRUE(complete.LoadInto(delta));
    EXPECT_EQ(delta.GetVersion(), 9);
    EXPECT_EQ(delta.GetInitialStrandCount(), 4);
    EXPECT_TRUE(delta.IsSelectionChanged());
    EXPECT_EQ(delta.GetSelectedStrandIds(), (GuidesDelta::IdSet{2, 3}));
    ASSERT_EQ(delta.GetRootModifications().size(), 1u);
    EXPECT_EQ(delta.GetRootModifications()[0].faceIndex, 6);
    EXPECT_FLOAT_EQ(delta.GetRootModifications()[0].rotationChange, 0.5f);
    ASSERT_EQ(delta.GetShapeChanges().size(), 1u);
    EXPECT_EQ(delta.GetShapeChanges()[0].offsets[1], Vector3(0, 1, 0));

    // Damaged: the shape chunk says it holds more offsets than it does, and a record count lies.
    ReportCapture capture;
    GuidesDelta untouched = delta;
    EXPECT_FALSE(chunks.LoadInto(untouched));
    EXPECT_TRUE(untouched.HasSameRecords(delta));
    LegacyChunks lying;
    lying.Add<std::int32_t>(10313, {9}).Add<std::int32_t>(10332, {1000000, 1, 2});
    EXPECT_FALSE(lying.LoadInto(untouched));
    EXPECT_TRUE(untouched.HasSameRecords(delta));
}

GuidesDelta ThroughChunks(const GuidesDelta& delta)
{
    Zantiv::MemoryOutputStream bytes;
    {
        const auto chunks = Zantiv::CreateChunkOutputStream(bytes);
        const auto parent = chunks->BeginChunk(1);
        EXPECT_TRUE(delta.SaveChunks(*chunks));
    }
    Zantiv::MemoryInputStream input(bytes.GetData());
    const auto chunks = Zantiv::CreateChunkInputStream(input, 0);
    const auto parent = chunks->BeginChunk();
    GuidesDelta read;
    EXPECT_TRUE(parent != nullptr && read.LoadChunks(*parent, nullptr, nullptr, nullptr));
    return read;
}

GuidesDelta ThroughValues(const GuidesDelta& delta)
{
    ValueList values;
    delta.Save(values, GuidesDelta::Part_All);
    GuidesDelta read;
    EXPECT_TRUE(read.Load(values));
    return read;
}

// Four straight guides whose ids are not their indices.
void FillGuides(HairTestSupport::TestHair& guides)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 4; ++s)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(Vector3(float(s), 0, 0), Vector3(0, 1, 0), 3));
    }
    HairTestSupport::FillHair(guides, strands);
    OperatorTestSupport::SetIds(guides, {100, 101, 102, 103});
}

// The ids of the guides an edit leaves.
std::vector<unsigned> IdsAfter(GuidesDelta& delta)
{
    HairTestSupport::TestHair guides;
    FillGuides(guides);
    delta.Apply(guides, nullptr);
    std::vector<unsigned> ids(std::size_t(guides.GetStrandCount()));
    IHair::GetStrandIds(guides, 0, guides.GetStrandCount(), ids.data());
    return ids;
}

// An edit of version 3 names strands by index (they become ids where it creates guides). Written again (in the
// current form, by either form), before or after it was applied, it still deletes the strand it named.
TEST(GuidesDeltaFormat, AnOlderEditWrittenAgainKeepsTheStrandsItNamed)
{
    ValueList v3;
    v3.Write(L"v");
    v3.Write(3);
    v3.Write(L"cg"); // one created guide of one point
    v3.Write(1);
    v3.Write(0);
    v3.Write(0);
    v3.Write(1);
    v3.Write(Vector3(0.25f, 0.5f, 0.25f));
    v3.Write(L"cv");
    v3.Write(1);
    v3.Write(Vector3(0, 0, 0));
    v3.Write(L"ds"); // a flag for every strand: the third is deleted
    v3.Write(4);
    for (int flag : {0, 0, 1, 0})
    {
        v3.Write(flag);
    }
    GuidesDelta older;
    ASSERT_TRUE(older.Load(v3));
    GuidesDelta applied = older;
    const std::vector<unsigned> expected = IdsAfter(applied);
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(std::vector<unsigned>(expected.begin(), expected.begin() + 3), (std::vector<unsigned>{100, 101, 103}));

    const std::pair<const char*, std::function<GuidesDelta(const GuidesDelta&)>> forms[] = {
        {"keyed values", ThroughValues}, {"chunks", ThroughChunks}};
    for (const auto& [form, through] : forms)
    {
        for (const GuidesDelta* written : {&older, &applied})
        {
            const std::string what = std::string(form) + (written == &older ? ", as read" : ", once applied");
            GuidesDelta again = through(*written);
            EXPECT_EQ(again.GetVersion(), GuidesDelta::CurrentVersion) << what;
            EXPECT_EQ(again.GetEditsVersion(), 3) << what;
            EXPECT_EQ(IdsAfter(again), expected) << what;
            // And again: the edit keeps its meaning however often it is written.
            GuidesDelta twice = through(through(again));
            EXPECT_EQ(IdsAfter(twice), expected) << what << ", written twice more";
        }
    }
    // A current edit carries no edits version of its own.
    ValueList current;
    GuidesDelta().Save(current, GuidesDelta::Part_All);
    EXPECT_EQ(current.FindFlag(L"ev"), -1);
}

void ExpectSameEdit(const GuidesDelta& read, const GuidesDelta& expected, const std::string& what)
{
    EXPECT_TRUE(read.HasSameRecords(expected)) << what;
    EXPECT_EQ(read.GetInitialStrandCount(), expected.GetInitialStrandCount()) << what;
    EXPECT_EQ(read.GetInitialVertexCount(), expected.GetInitialVertexCount()) << what;
}

TEST(GuidesDeltaFormat, ChannelNamesReadBackWhateverTheyHold)
{
    const std::vector<std::wstring>& names = TestChannelNames();
    for (std::size_t k = 0; k < names.size(); ++k)
    {
        const std::wstring& name = names[k];
        for (bool rich : {false, true})
        {
            const std::string what = std::string(rich ? "rich, name " : "sparse, name ") + std::to_string(k);
            const GuidesDelta edit = NamedEdit(name, rich);
            ASSERT_EQ(edit.GetCreatedStrandChannels().size(), 1u) << what;
            EXPECT_EQ(edit.GetCreatedStrandChannels()[0].name.ToText(), Units(name)) << what;
            const std::vector<GuidesDelta::ChannelRename>& renames = edit.GetStrandChannelRenames();
            ASSERT_FALSE(renames.empty()) << what;
            EXPECT_TRUE(renames[0].isSet) << what;
            EXPECT_EQ(renames[0].name.ToText(), Units(name)) << what;
            if (rich)
            {
                EXPECT_EQ(edit.GetInitialVertexChannelCount(), 2) << what;
                EXPECT_EQ(edit.GetDeletedVertexChannels(), (GuidesDelta::BitSet{true, false})) << what;
                ASSERT_EQ(edit.GetVertexChannelRenames().size(), 3u) << what;
                EXPECT_TRUE(edit.GetVertexChannelRenames()[0].isSet && edit.GetVertexChannelRenames()[2].isSet) << what;
                EXPECT_EQ(edit.GetSelectedStrandIds(), (GuidesDelta::IdSet{1, 2})) << what;
                ASSERT_EQ(edit.GetVertexDataChanges().size(), 1u) << what;
                EXPECT_EQ(edit.GetVertexDataChanges()[0].channels.count(0), 1u) << what;
            }

            ExpectSameEdit(ThroughValues(edit), edit, what + ", keyed values");
            ExpectSameEdit(ThroughChunks(edit), edit, what + ", chunks");
            ExpectSameEdit(ThroughValues(ThroughChunks(edit)), edit, what + ", chunks then keyed values");
            ExpectSameEdit(ThroughChunks(ThroughValues(edit)), edit, what + ", keyed values then chunks");
        }
    }
}

// Binary chunks of a delta with channels created and renamed, of one kind.
LegacyChunks RenameChunks(bool perVertex, int initial, const std::vector<std::u16string>& created,
                          std::int32_t renameIndex)
{
    auto name = [](const std::u16string& text)
    {
        std::vector<unsigned char> bytes(32, 0);
        std::memcpy(bytes.data(), text.data(), text.size() * 2);
        return bytes;
    };
    std::vector<unsigned char> channels(4);
    const std::int32_t count = std::int32_t(created.size());
    std::memcpy(channels.data(), &count, 4);
    for (const std::u16string& text : created)
    {
        const std::vector<unsigned char> record = name(text);
        channels.insert(channels.end(), record.begin(), record.end());
    }
    std::vector<unsigned char> renames(8);
    const std::int32_t one = 1;
    std::memcpy(renames.data(), &one, 4);
    std::memcpy(renames.data() + 4, &renameIndex, 4);
    const std::vector<unsigned char> renamed = name(u"R");
    renames.insert(renames.end(), renamed.begin(), renamed.end());
    LegacyChunks chunks;
    chunks.Add<std::int32_t>(10313, {10})
        .Add<std::int32_t>(perVertex ? 10288 : 10309, {initial})
        .AddBytes(perVertex ? 10085 : 10097, channels)
        .AddBytes(perVertex ? 10334 : 10333, renames);
    return chunks;
}

TEST(GuidesDeltaFormat, BothFormsAcceptTheSameRenames)
{
    const struct
    {
        int initial;
        int created;
        int renameIndex;
        bool accepted;
    } cases[] = {{0, 1, 0, true},  {0, 1, 1, false}, {2, 1, 2, true},
                 {2, 1, 3, false}, {2, 0, 1, true},  {2, 0, -1, false}};
    for (bool perVertex : {false, true})
    {
        for (const auto& c : cases)
        {
            const std::string what = std::string(perVertex ? "per vertex " : "per strand ") +
                                     std::to_string(c.initial) + " " + std::to_string(c.created) + " " +
                                     std::to_string(c.renameIndex);
            const std::vector<std::u16string> created(std::size_t(c.created), u"C");
            GuidesDelta fromChunks;
            ReportCapture capture;
            EXPECT_EQ(RenameChunks(perVertex, c.initial, created, c.renameIndex).LoadInto(fromChunks), c.accepted)
                << what;

            ArgumentStream text;
            text.Key(L"v").Ints({10});
            if (perVertex)
            {
                text.Key(L"initv").Ints({0, c.initial});
            }
            else
            {
                text.Key(L"init").Ints({0, c.initial});
            }
            text.Key(perVertex ? L"cvc" : L"crc").Ints({c.created});
            for (int k = 0; k < c.created; ++k)
            {
                text.Text(L"C");
            }
            text.Key(perVertex ? L"rvc" : L"rcn").Ints({1, c.renameIndex}).Text(L"R");
            GuidesDelta fromText;
            EXPECT_EQ(fromText.Load(text.values), c.accepted) << what;
            if (c.accepted)
            {
                EXPECT_TRUE(fromText.HasSameRecords(fromChunks)) << what;
            }
        }
    }
}

// Values that are not keys each followed by its values (words of a caller, keys in an order of their own) are
// searched for their keys, as stored edits always were.
TEST(GuidesDeltaFormat, OtherSequencesAreSearchedForTheirKeys)
{
    ArgumentStream leading;
    leading.Text(L"caller").Key(L"v").Ints({10}).Key(L"s").Ints({1, 5});
    GuidesDelta selected;
    ASSERT_TRUE(selected.Load(leading.values));
    EXPECT_EQ(selected.GetVersion(), 10);
    EXPECT_EQ(selected.GetSelectedStrandIds(), (GuidesDelta::IdSet{5}));

    // The version after the root changes that its value shapes.
    ArgumentStream late;
    late.Key(L"rm").Ints({1, 5, 1, 3, 1});
    late.values.Write(Vector3(0.5f, 0.25f, 0.25f));
    late.values.Write(0.5);
    late.Key(L"v").Ints({8});
    GuidesDelta rotated;
    ASSERT_TRUE(rotated.Load(late.values));
    ASSERT_EQ(rotated.GetRootModifications().size(), 1u);
    EXPECT_FLOAT_EQ(rotated.GetRootModifications()[0].rotationChange, 0.5f);
}

// Vertex data before version 6: records of (strand id, unused, points, channels), then the values interleaved.
TEST(GuidesDeltaFormat, OlderInterleavedVertexDataIsBoundByItsChunk)
{
    auto body = [](std::vector<std::int32_t> records, std::vector<float> values)
    {
        std::vector<unsigned char> bytes(4 + records.size() * 4 + 4 + values.size() * 4);
        const std::int32_t n = std::int32_t(records.size() / 4);
        const std::int32_t m = std::int32_t(values.size());
        std::memcpy(bytes.data(), &n, 4);
        std::memcpy(bytes.data() + 4, records.data(), records.size() * 4);
        std::memcpy(bytes.data() + 4 + records.size() * 4, &m, 4);
        if (!values.empty())
        {
            std::memcpy(bytes.data() + 8 + records.size() * 4, values.data(), values.size() * 4);
        }
        return bytes;
    };
    const std::int32_t many = 1 << 20;
    const struct
    {
        const char* name;
        std::vector<unsigned char> body;
        bool loads;
        std::size_t channels;
    } cases[] = {
        {"two channels of three points", body({4, 0, 3, 2}, {1, 10, 2, 20, 3, 30}), true, 2},
        {"no points, many channels", body({4, 0, 0, many, 5, 0, 0, many}, {}), true, 0},
        {"no points, every channel an int holds", body({4, 0, 0, 0x7fffffff}, {}), true, 0},
        {"more channels than values", body({4, 0, 2, many}, {1, 2, 3, 4}), false, 0},
        {"negative channels", body({4, 0, 2, -1}, {}), false, 0},
    };
    for (const auto& c : cases)
    {
        LegacyChunks chunks;
        chunks.Add<std::int32_t>(10313, {5}).AddBytes(10310, c.body);
        GuidesDelta delta;
        ReportCapture capture;
        ASSERT_EQ(chunks.LoadInto(delta), c.loads) << c.name;
        std::size_t channels = 0;
        for (const GuidesDelta::VertexDataChange& change : delta.GetVertexDataChanges())
        {
            channels += change.channels.size();
        }
        EXPECT_EQ(channels, c.channels) << c.name;
    }
    LegacyChunks good;
    good.Add<std::int32_t>(10313, {5}).AddBytes(10310, cases[0].body);
    GuidesDelta delta;
    ASSERT_TRUE(good.LoadInto(delta));
    EXPECT_EQ(delta.GetVertexDataChanges()[0].channels.at(0), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(delta.GetVertexDataChanges()[0].channels.at(1), (std::vector<float>{10, 20, 30}));
}

// Records the binary form holds that the keyed form must carry too: each reads back the same through both.
TEST(GuidesDeltaFormat, WhatTheChunksHoldTheKeyedValuesCarry)
{
    using HairTestSupport::ChunkBody;
    const struct
    {
        const char* name;
        std::uint16_t id;
        std::vector<unsigned char> body;
    } cases[] = {
        {"a vertex data change without channels", 10310, ChunkBody().Ints({1, 4, 0}).bytes},
        {"values of a channel the guides cannot have", 10310, ChunkBody().Ints({1, 4, 1, -1, 1}).Floats({0.5f}).bytes},
        {"a negative initial vertex count", 10272, ChunkBody().Ints({-5}).bytes},
        {"per-strand values of older data", 10311, ChunkBody().Ints({2}).Floats({0.5f, -1.0f}).bytes},
    };
    for (const auto& c : cases)
    {
        LegacyChunks chunks;
        chunks.Add<std::int32_t>(10313, {10}).AddBytes(c.id, c.body);
        GuidesDelta delta;
        ASSERT_TRUE(chunks.LoadInto(delta)) << c.name;
        EXPECT_FALSE(delta.HasSameRecords(GuidesDelta()) && delta.GetInitialVertexCount() == 0) << c.name;
        ExpectSameEdit(ThroughValues(delta), delta, c.name);
        ExpectSameEdit(ThroughChunks(ThroughValues(delta)), delta, c.name);
    }

    // Root positions of shape changes without root changes (as a float-array parameter gives them back).
    LegacyChunks positioned;
    positioned.Add<std::int32_t>(10313, {10})
        .AddBytes(10080, ChunkBody().Ints({1, 4, 0, 2, 2}).Floats({0, 0, 0, 0, 1, 0}).bytes)
        .AddBytes(10315, ChunkBody().Ints({1, 7}).Floats({0.5f, 0.25f, 0.25f}).bytes);
    GuidesDelta delta;
    ASSERT_TRUE(positioned.LoadInto(delta));
    ASSERT_EQ(delta.GetShapeChanges().size(), 1u);
    EXPECT_EQ(delta.GetShapeChanges()[0].rootPosition.faceIndex, 7);
    ExpectSameEdit(ThroughValues(delta), delta, "root positions");
}

} // namespace GuidesDeltaFormatTests
