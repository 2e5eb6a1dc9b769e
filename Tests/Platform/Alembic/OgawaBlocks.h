// Lists the blocks of an Ogawa file in file order straight from its bytes, with group children given as block
// numbers, so that two files can be compared block by block even where block offsets differ.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace AlembicTest
{

struct OgawaBlock
{
    // Block numbers of a group's children; the sentinels are kEmptyGroupChild and kEmptyDataChild.
    static constexpr std::int64_t kEmptyGroupChild = -1;
    static constexpr std::int64_t kEmptyDataChild = -2;

    std::uint64_t offset = 0;
    bool isGroup = false;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int64_t> children;
};

struct OgawaLayout
{
    std::vector<OgawaBlock> blocks;
    // Block number of the archive metadata (child 3 of the root group), -1 without one.
    std::int64_t archiveMetaData = -1;
    std::string error;
};

// Reads the blocks reachable from the root of the Ogawa file at path. On damaged data, error says what.
inline OgawaLayout ReadOgawaLayout(const std::string& path)
{
    OgawaLayout layout;
    const std::vector<std::uint8_t> file = ReadBytes(path);
    const auto u64 = [&](std::uint64_t at)
    {
        std::uint64_t v = 0;
        if (at + 8 <= file.size())
        {
            std::memcpy(&v, file.data() + at, 8);
        }
        return v;
    };
    if (file.size() < 16 || std::memcmp(file.data(), "Ogawa", 5) != 0)
    {
        layout.error = "not an Ogawa file";
        return layout;
    }
    const std::uint64_t dataBit = 0x8000000000000000ULL;
    // Offsets of every block (data blocks with the data bit), in the order met.
    std::map<std::uint64_t, bool> found;
    std::vector<std::uint64_t> pending = {u64(8)};
    while (!pending.empty() && layout.error.empty())
    {
        const std::uint64_t ref = pending.back();
        pending.pop_back();
        const std::uint64_t at = ref & ~dataBit;
        if (at == 0 || found.count(at))
        {
            continue;
        }
        const bool isGroup = !(ref & dataBit);
        found[at] = isGroup;
        if (isGroup)
        {
            const std::uint64_t count = u64(at);
            if (count > file.size() / 8)
            {
                layout.error = "group count out of range";
            }
            for (std::uint64_t i = 0; i < count && layout.error.empty(); ++i)
            {
                pending.push_back(u64(at + 8 + 8 * i));
            }
        }
    }
    std::map<std::uint64_t, std::int64_t> numbers;
    for (const auto& entry : found)
    {
        numbers[entry.first] = std::int64_t(numbers.size());
    }
    for (const auto& entry : found)
    {
        OgawaBlock block;
        block.offset = entry.first;
        block.isGroup = entry.second;
        const std::uint64_t count = u64(entry.first);
        if (block.isGroup)
        {
            for (std::uint64_t i = 0; i < count; ++i)
            {
                const std::uint64_t ref = u64(entry.first + 8 + 8 * i);
                const std::uint64_t at = ref & ~dataBit;
                block.children.push_back(at != 0                ? numbers[at]
                                         : (ref & dataBit) != 0 ? OgawaBlock::kEmptyDataChild
                                                                : OgawaBlock::kEmptyGroupChild);
            }
        }
        else if (entry.first + 8 + count <= file.size())
        {
            block.bytes.assign(file.begin() + std::ptrdiff_t(entry.first + 8),
                               file.begin() + std::ptrdiff_t(entry.first + 8 + count));
        }
        else
        {
            layout.error = "data block past the end";
        }
        layout.blocks.push_back(std::move(block));
    }
    const std::uint64_t rootAt = u64(8);
    if (layout.error.empty() && numbers.count(rootAt))
    {
        const OgawaBlock& root = layout.blocks[std::size_t(numbers[rootAt])];
        if (root.children.size() > 3)
        {
            layout.archiveMetaData = root.children[3];
        }
    }
    return layout;
}

// The archive metadata text without the pairs whose keys are listed.
inline std::string WithoutKeys(const std::vector<std::uint8_t>& metaData, const std::vector<std::string>& keys)
{
    std::string out;
    std::istringstream in(std::string(metaData.begin(), metaData.end()));
    std::string pair;
    while (std::getline(in, pair, ';'))
    {
        bool skip = false;
        for (const std::string& key : keys)
        {
            skip = skip || pair.compare(0, key.size() + 1, key + "=") == 0;
        }
        if (!skip)
        {
            out += (out.empty() ? "" : ";") + pair;
        }
    }
    return out;
}

// Empty when both files hold the same blocks in the same order with the same bytes and children, apart from the
// archive metadata pairs named by ignoredKeys; else a description of the first difference.
inline std::string CompareOgawaBlocks(const std::string& written, const std::string& reference,
                                      const std::vector<std::string>& ignoredKeys)
{
    const OgawaLayout a = ReadOgawaLayout(written);
    const OgawaLayout b = ReadOgawaLayout(reference);
    if (!a.error.empty() || !b.error.empty())
    {
        return "unreadable: " + a.error + " / " + b.error;
    }
    std::ostringstream out;
    const std::size_t n = std::min(a.blocks.size(), b.blocks.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const OgawaBlock& x = a.blocks[i];
        const OgawaBlock& y = b.blocks[i];
        out << "block " << i << " (written at 0x" << std::hex << x.offset << ", reference at 0x" << y.offset << std::dec
            << "): ";
        if (x.isGroup != y.isGroup)
        {
            return out.str() + "a group and a data block";
        }
        if (x.children != y.children)
        {
            return out.str() + "groups with other children";
        }
        if (std::int64_t(i) == a.archiveMetaData && std::int64_t(i) == b.archiveMetaData)
        {
            if (WithoutKeys(x.bytes, ignoredKeys) != WithoutKeys(y.bytes, ignoredKeys))
            {
                return out.str() + "archive metadata " + std::string(x.bytes.begin(), x.bytes.end()) + " / " +
                       std::string(y.bytes.begin(), y.bytes.end());
            }
        }
        else if (x.bytes != y.bytes)
        {
            return out.str() + "data of other bytes (" + std::to_string(x.bytes.size()) + " / " +
                   std::to_string(y.bytes.size()) + " bytes)";
        }
        out.str("");
    }
    if (a.blocks.size() != b.blocks.size())
    {
        return std::to_string(a.blocks.size()) + " blocks written, " + std::to_string(b.blocks.size()) +
               " in the reference";
    }
    return "";
}

} // namespace AlembicTest
