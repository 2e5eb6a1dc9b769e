// The tile table of a texture tile cache.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureTileTable.h"

namespace Zantiv::Plugins
{

TextureTileTable::TextureTileTable(const TextureTileCache* tiles)
    : tiles_(tiles)
{
    if (tiles_ == nullptr)
    {
        return;
    }
    for (const auto& [id, tile] : *tiles_)
    {
        if (id >= 0 && id < MaxTableId && IsComplete(tile))
        {
            byId_.resize(std::max(byId_.size(), std::size_t(id) + 1), nullptr);
            byId_[std::size_t(id)] = &tile;
        }
    }
}

bool TextureTileTable::IsComplete(const TextureTileImage& tile)
{
    return tile.width > 0 && tile.height > 0 &&
           tile.pixels.size() >= std::size_t(tile.width) * std::size_t(tile.height) * 4;
}

const TextureTileImage* TextureTileTable::FindInCache(const TextureTileCache* tiles, std::int32_t id)
{
    if (tiles == nullptr)
    {
        return nullptr;
    }
    const auto found = tiles->find(id);
    return found != tiles->end() && IsComplete(found->second) ? &found->second : nullptr;
}

} // namespace Zantiv::Plugins
