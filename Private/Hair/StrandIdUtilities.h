// Integer hashes that derive the ids of created strands from the ids of the strands they come from, and the two
// edits that keep a hair's strand-id array and its id-to-index map consistent when strands are resized or erased.
// The hashes are part of the stored data: every constant, shift and width is fixed.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// Robert Jenkins' 32-bit integer hash, in wrapping unsigned arithmetic. Never fails.
inline int HashInt(std::uint32_t x)
{
    x = (x + 0x7ED55D16u) + (x << 12);
    x = (x ^ 0xC761C23Cu) ^ (x >> 19);
    x = (x + 0x165667B1u) + (x << 5);
    x = (x + 0xD3A2646Cu) ^ (x << 9);
    x = (x + 0xFD7046C5u) + (x << 3);
    x = (x ^ 0xB55A4F09u) ^ (x >> 16);
    return static_cast<int>(x);
}

namespace StrandIdDetail
{
// Thomas Wang's 64-bit to 32-bit hash.
inline int Mix64To32(std::uint64_t key)
{
    key = (~key) + (key << 18);
    key = key ^ (key >> 31);
    key = key * 21u;
    key = key ^ (key >> 11);
    key = key * 65u;
    key = key ^ (key >> 22);
    return static_cast<int>(static_cast<std::uint32_t>(key));
}
} // namespace StrandIdDetail

// Hash of an ordered pair: (a, b) and (b, a) differ. Never fails.
inline int HashIntPair(int a, int b)
{
    const std::uint64_t key = (std::uint64_t(std::uint32_t(a)) << 32) + std::uint64_t(std::uint32_t(b));
    return StrandIdDetail::Mix64To32(key);
}

// Hash of an ordered triple; b's product with 31 is taken in 32 bits and zero-extended, c is sign-extended.
inline int HashIntTriple(int a, int b, int c)
{
    const std::uint32_t b31 = std::uint32_t(b) * 31u;
    const std::uint64_t key =
        (std::uint64_t(std::uint32_t(a)) << 32) + std::uint64_t(b31) + std::uint64_t(std::int64_t(c));
    return StrandIdDetail::Mix64To32(key);
}

// Resizes the id list to newCount. Ids dropped by shrinking leave the map (a new count of 0 clears it); entries
// added by growing are -1 (no id) and are not entered in the map. A negative count is taken as 0.
template <typename Id, typename Allocator>
void ResizeStrandIds(std::vector<Id, Allocator>& strandIds, std::unordered_map<Id, int>& idToIndex, int newCount)
{
    if (newCount < 0)
    {
        newCount = 0;
    }
    if (newCount < int(strandIds.size()))
    {
        if (newCount == 0)
        {
            idToIndex.clear();
        }
        else
        {
            for (int index = int(strandIds.size()) - 1; index >= newCount; --index)
            {
                auto found = idToIndex.find(strandIds[index]);
                if (found != idToIndex.end() && found->second == index)
                {
                    idToIndex.erase(found);
                }
            }
        }
    }
    strandIds.resize(std::size_t(newCount), Id(-1));
}

// Removes the id at index from the list and the map, and moves the mapped index of every later id down by one
// (ids that are not in the map, such as -1, stay out of it). An index outside the list changes nothing. Costs time
// proportional to the ids after the index: deleting many strands goes through the hair's own deletion, which compacts
// the list once.
template <typename Id>
void EraseStrandId(std::vector<Id>& strandIds, std::unordered_map<Id, int>& idToIndex, int index)
{
    if (index < 0 || index >= int(strandIds.size()))
    {
        return;
    }
    const Id id = strandIds[std::size_t(index)];
    strandIds.erase(strandIds.begin() + index);
    auto found = idToIndex.find(id);
    if (found != idToIndex.end() && found->second == index)
    {
        idToIndex.erase(found);
    }
    for (std::size_t i = std::size_t(index); i < strandIds.size(); ++i)
    {
        auto later = idToIndex.find(strandIds[i]);
        if (later != idToIndex.end())
        {
            later->second -= 1;
        }
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
