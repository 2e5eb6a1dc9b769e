#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/ValueList.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Private/GuidesDelta.h"
#include "Private/GuidesDeltaHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace GuidesDeltaFormatTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;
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

// The older binary form, written by hand chunk by chunk.
class LegacyChunks
{
public:
    template <typename T>
    LegacyChunks& Add(std::uint16_t id, const std::vector<T>& values)
    {
        bodies_.emplace_back(id, std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(values.data()),
                                                            reinterpret_cast<const unsigned char*>(values.data()) +
                                                                values.size() * sizeof(T)));
        return *this;
    }
    LegacyChunks& AddBytes(std::uint16_t id, std::vector<unsigned char> bytes)
    {
        bodies_.emplace_back(id, std::move(bytes));
        return *this;
    }

    bool LoadInto(GuidesDelta& delta) const
    {
        Zantiv::MemoryOutputStream bytes;
        {
            const auto chunks = Zantiv::CreateChunkOutputStream(bytes);
            const auto parent = chunks->BeginChunk(1);
            for (const auto& [id, body] : bodies_)
            {
                const auto chunk = chunks->BeginChunk(id);
                chunk->Write(body.data(), int(body.size()));
            }
        }
        Zantiv::MemoryInputStream input(bytes.GetData());
        const auto chunks = Zantiv::CreateChunkInputStream(input, 0);
        const auto parent = chunks->BeginChunk();
        return parent != nullptr && delta.LoadChunks(*parent, nullptr, nullptr, nullptr);
    }

private:
    std::vector<std::pair<std::uint16_t, std::vector<unsigned char>>> bodies_;
};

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

} // namespace GuidesDeltaFormatTests
