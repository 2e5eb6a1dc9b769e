#include "LargeBlockCache.h"

#include <array>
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
};

struct Cache
{
    std::mutex mutex;
    std::array<KeptBlock, MostBlocksKept> blocks;
    std::size_t bytesKept = 0;
};

Cache& TheCache()
{
    // Never destroyed: arrays of objects destroyed at exit may still hand their blocks back.
    static Cache* cache = new Cache();
    return *cache;
}

} // namespace

void* Take(std::size_t bytes) noexcept
{
    if (bytes < SmallestBlockBytes)
    {
        return nullptr;
    }
    Cache& cache = TheCache();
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
