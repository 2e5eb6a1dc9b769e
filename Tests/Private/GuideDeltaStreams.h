// Test support: guide deltas written by hand, as keyed values the way an argument list holds them and as binary
// chunks; edits whose channels carry a given name, and the names every stored form of an edit must carry.
#pragma once

#include "Tests/Private/ValueList.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Private/GuideEditing/GuidesDelta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace HairTestSupport
{

// Keyed values written as an argument list holds them: a name is one more text, a key only by where it stands.
class ArgumentStream
{
public:
    ArgumentStream& Key(const wchar_t* key)
    {
        values.expectKey = true;
        values.Write(key);
        return *this;
    }
    ArgumentStream& Text(const std::wstring& text)
    {
        values.expectKey = false;
        values.Write(text.c_str());
        values.expectKey = true;
        return *this;
    }
    ArgumentStream& Ints(std::initializer_list<int> ints)
    {
        for (int value : ints)
        {
            values.Write(value);
        }
        return *this;
    }

    ValueList values;
};

// The binary form, written by hand chunk by chunk.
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

    bool LoadInto(Zantiv::Hirsuvel::GuidesDelta& delta) const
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

// The units a test name stands for: its wide characters taken as UTF-16 units.
inline std::u16string Units(const std::wstring& name)
{
    return std::u16string(name.begin(), name.end());
}

// Names (UTF-16 units, one a wide character) that every form of an edit must carry as they are: keys (bare and
// as flags), texts like the escaped form of a name, blanks and quotes, characters beyond 16 bits, unpaired
// surrogates, the longest names, the empty name.
inline const std::vector<std::wstring>& TestChannelNames()
{
    static const std::vector<std::wstring> names = {
        L"s",
        L"-s",
        L"h",
        L"dg",
        L"v",
        L"init",
        L"initv",
        L"cv",
        L"eg2",
        L"rcn",
        L"rvc",
        L"lrd",
        L"-dvc",
        L"utf16-units:",
        L"utf16-units:004",
        L"two words",
        L"q\"\\;",
        L"L\u00e4nge",
        L"\u6bdb\u9aea",
        L"\xD83D\xDE00x",
        L"\xD800",
        L"a\xDC00\xD83D",
        L"fifteen-chars-x",
        L"\xD83D\xDE00\xD83D\xDE01\xD83D\xDE02\xD83D\xDE03\xD83D\xDE04\xD83D\xDE05\xD83D\xDE06z",
        L""};
    return names;
}

// Chunk bodies: 32-bit ints, a name as 16 UTF-16 units, a bit set.
class ChunkBody
{
public:
    ChunkBody& Ints(std::initializer_list<std::int32_t> ints)
    {
        for (std::int32_t value : ints)
        {
            Append(&value, 4);
        }
        return *this;
    }
    ChunkBody& Floats(std::initializer_list<float> floats)
    {
        for (float value : floats)
        {
            Append(&value, 4);
        }
        return *this;
    }
    ChunkBody& Name(const std::u16string& units)
    {
        char16_t name[16] = {};
        std::memcpy(name, units.data(), std::min<std::size_t>(units.size(), 15) * 2);
        Append(name, 32);
        return *this;
    }
    ChunkBody& Bits(const std::vector<bool>& bits)
    {
        Ints({std::int32_t(bits.size())});
        std::vector<unsigned char> packed((bits.size() + 7) / 8, 0);
        for (std::size_t j = 0; j < bits.size(); ++j)
        {
            packed[j / 8] |= bits[j] ? (1u << (j % 8)) : 0u;
        }
        Append(packed.data(), packed.size());
        return *this;
    }

    std::vector<unsigned char> bytes;

private:
    void Append(const void* data, std::size_t size)
    {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    }
};

// Channel edits that use a name, as the binary form holds them: with few records (a created channel renamed, no
// channel to start with), or with every kind of channel record (deleted, created and renamed channels of both
// kinds, values of the channels that remain) and sets and groups.
inline Zantiv::Hirsuvel::GuidesDelta NamedEdit(const std::wstring& name, bool rich)
{
    const std::u16string units = Units(name);
    LegacyChunks chunks;
    chunks.Add<std::int32_t>(10313, {10});
    if (!rich)
    {
        chunks.Add<std::int32_t>(10309, {0})
            .AddBytes(10097, ChunkBody().Ints({1}).Name(units).bytes)
            .AddBytes(10333, ChunkBody().Ints({1, 0}).Name(units).bytes);
    }
    else
    {
        chunks.Add<std::int32_t>(10256, {3})
            .Add<std::int32_t>(10272, {12})
            .Add<std::int32_t>(10288, {2})
            .Add<std::int32_t>(10309, {1})
            .AddBytes(10097, ChunkBody().Ints({1}).Name(units).bytes)
            .AddBytes(10085, ChunkBody().Ints({1}).Name(units).bytes)
            .AddBytes(10098, ChunkBody().Bits({true}).bytes)
            .AddBytes(10102, ChunkBody().Bits({true, false}).bytes)
            .AddBytes(10333, ChunkBody().Ints({1, 0}).Name(units).bytes)
            .AddBytes(10334, ChunkBody().Ints({2, 0}).Name(units).Ints({2}).Name(units).bytes)
            .Add<unsigned char>(10316, {1})
            .Add<std::int32_t>(10064, {2, 1, 2})
            .Add<unsigned char>(10317, {1})
            .Add<std::int32_t>(10081, {1, 2})
            .Add<std::int32_t>(10240, {1, 0})
            .Add<std::int32_t>(10332, {1, 1, 3})
            .AddBytes(10310, ChunkBody().Ints({1, 3, 1, 0, 2}).Floats({0.25f, 0.5f}).bytes)
            .AddBytes(10331, ChunkBody().Ints({1, 3, 1, 0}).Floats({0.75f}).bytes);
    }
    Zantiv::Hirsuvel::GuidesDelta delta;
    EXPECT_TRUE(chunks.LoadInto(delta)) << (rich ? "rich, " : "sparse, ") << name.size() << " units";
    return delta;
}

} // namespace HairTestSupport
