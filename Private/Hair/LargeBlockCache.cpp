#include "LargeBlockCache.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

namespace Zantiv
{
namespace Hirsuvel
{
namespace LargeBlockCache
{
namespace
{

struct KeptBlock
{
    void* block = nullptr;
    std::size_t bytes = 0;
    // When the block was kept: the cache's count of kept blocks at the time.
    std::uint64_t keptAt = 0;
};

struct Cache
{
    std::mutex mutex;
    std::array<KeptBlock, MostBlocksKept> blocks;
    std::size_t bytesKept = 0;
    std::uint64_t keeps = 0;
};

Cache& TheCache()
{
    // Never destroyed: arrays of objects destroyed at exit may still hand their blocks back.
    static Cache* cache = new Cache();
    return *cache;
}

// A request the cache cannot serve is memory the process needs anew: the blocks kept longest, which no request has
// wanted since, are handed back for it (at least bytes of them, or all), so that what the cache holds is never more
// than what the process has freed and not needed again. Their addresses go to unused, null where none.
void TakeOutOldest(Cache& cache, std::size_t bytes, std::array<void*, MostBlocksKept>& unused)
{
    std::size_t freed = 0;
    for (void*& block : unused)
    {
        if (freed >= bytes || cache.bytesKept == 0)
        {
            return;
        }
        KeptBlock* oldest = nullptr;
        for (KeptBlock& kept : cache.blocks)
        {
            if (kept.block != nullptr && (oldest == nullptr || kept.keptAt < oldest->keptAt))
            {
                oldest = &kept;
            }
        }
        block = oldest->block;
        freed += oldest->bytes;
        cache.bytesKept -= oldest->bytes;
        *oldest = KeptBlock();
    }
}

} // namespace

void* Take(std::size_t bytes) noexcept
{
    if (bytes < SmallestBlockBytes)
    {
        return nullptr;
    }
    Cache& cache = TheCache();
    std::array<void*, MostBlocksKept> unused{};
    {
        std::lock_guard<std::mutex> guard(cache.mutex);
        for (KeptBlock& kept : cache.blocks)
        {
            if (kept.block != nullptr && kept.bytes == bytes)
            {
                void* block = kept.block;
                kept = KeptBlock();
                cache.bytesKept -= bytes;
                return block;
            }
        }
        TakeOutOldest(cache, bytes, unused);
    }
    for (void* block : unused)
    {
        ::operator delete(block);
    }
    return nullptr;
}

bool Keep(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr || bytes < SmallestBlockBytes || bytes > MostBytesKept)
    {
        return false;
    }
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> guard(cache.mutex);
    if (cache.bytesKept + bytes > MostBytesKept)
    {
        return false;
    }
    for (KeptBlock& kept : cache.blocks)
    {
        if (kept.block == nullptr)
        {
            kept.block = block;
            kept.bytes = bytes;
            kept.keptAt = ++cache.keeps;
            cache.bytesKept += bytes;
            return true;
        }
    }
    return false;
}

std::size_t Release() noexcept
{
    Cache& cache = TheCache();
    std::array<KeptBlock, MostBlocksKept> blocks;
    std::size_t released = 0;
    {
        std::lock_guard<std::mutex> guard(cache.mutex);
        blocks = cache.blocks;
        cache.blocks.fill(KeptBlock());
        released = cache.bytesKept;
        cache.bytesKept = 0;
    }
    for (const KeptBlock& kept : blocks)
    {
        ::operator delete(kept.block);
    }
    return released;
}

} // namespace LargeBlockCache
} // namespace Hirsuvel
} // namespace Zantiv
