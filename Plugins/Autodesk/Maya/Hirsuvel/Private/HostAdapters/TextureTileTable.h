// TextureTileTable: the complete tiles of a texture tile cache by tile id, so that a look-up finds the texel of a
// texture coordinate with an index instead of a search of the cache. Tiles of the first rows of ids (all that UDIM
// textures use in practice) are in a plain table; tiles beyond are found in the cache.
#pragma once

#include "Private/Maps/MapPlug.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace Zantiv::Plugins
{

/// The tile of a texture coordinate: floor(u) + 10 floor(v). None for a negative or non-finite component, for
/// u >= 10 (which would alias the next row of tiles) and for v beyond the tiles an int can number.
inline std::optional<std::int32_t> TextureTileId(double u, double v)
{
    if (!(u >= 0.0 && u < 10.0 && v >= 0.0 && v < 2.0e8))
    {
        return std::nullopt;
    }
    // Both are at least 0 here: truncation is the floor.
    return std::int32_t(u) + 10 * std::int32_t(v);
}

/// Reads only; the cache must outlive the table and stay as it was when the table was made. Look-ups may run on
/// many threads at once.
class TextureTileTable
{
public:
    /// A table of the cache's complete tiles; a null cache gives a table that finds nothing.
    explicit TextureTileTable(const TextureTileCache* tiles);

    /// The complete tile of the id, or null.
    const TextureTileImage* Find(std::int32_t id) const
    {
        if (id >= 0 && std::size_t(id) < byId_.size())
        {
            return byId_[std::size_t(id)];
        }
        return id >= 0 && id < MaxTableId ? nullptr : FindInCache(tiles_, id);
    }

    /// The texel at (u, v), four bytes; null when the coordinate has no tile id or its tile is not complete.
    const std::uint8_t* FindTexel(double u, double v) const
    {
        const std::optional<std::int32_t> id = TextureTileId(u, v);
        return id ? Texel(Find(*id), u, v) : nullptr;
    }

    /// The colours of n points whose (u, v) are the first two of every stride values from uv, into out.
    template <class T>
    void GetColours(const T* uv, int n, int stride, Vector3* out) const
    {
        // Scattered samples of large tiles wait on memory: the texels of a block are located (and asked of
        // memory) first, so that their reads overlap, then read.
        constexpr int Block = 32;
        const std::uint8_t* texels[Block];
        for (int first = 0; first < n; first += Block)
        {
            const int count = std::min(Block, n - first);
            for (int k = 0; k < count; ++k, uv += stride)
            {
                texels[k] = FindTexel(double(uv[0]), double(uv[1]));
                if (texels[k] != nullptr)
                {
                    __builtin_prefetch(texels[k]);
                }
            }
            for (int k = 0; k < count; ++k)
            {
                out[first + k] = Colour(texels[k]);
            }
        }
    }

    /// The texel of the tile at (u, v); null without a tile. A tile is only found for coordinates that have a
    /// tile id, so u and v are then at least 0 and below 2e8, where truncation is the floor.
    static const std::uint8_t* Texel(const TextureTileImage* tile, double u, double v)
    {
        if (tile == nullptr)
        {
            return nullptr;
        }
        const int row = std::min(int((v - double(std::int32_t(v))) * tile->height), tile->height - 1);
        const int column = std::min(int((u - double(std::int32_t(u))) * tile->width), tile->width - 1);
        return tile->pixels.data() + (std::size_t(row) * std::size_t(tile->width) + std::size_t(column)) * 4;
    }

    /// The 8-bit channels of a texel divided by 256; white without a texel.
    static Vector3 Colour(const std::uint8_t* texel)
    {
        return texel != nullptr ? Vector3(texel[0] / 256.0f, texel[1] / 256.0f, texel[2] / 256.0f)
                                : Vector3(1.0f, 1.0f, 1.0f);
    }

    /// Whether the tile holds the pixels its size says.
    static bool IsComplete(const TextureTileImage& tile);
    /// The complete tile of the id searched in the cache (null for a null cache), without a table.
    static const TextureTileImage* FindInCache(const TextureTileCache* tiles, std::int32_t id);

    /// The cache the table was made of (may be null).
    const TextureTileCache* GetTiles() const { return tiles_; }

private:
    static constexpr std::int32_t MaxTableId = 1000;

    const TextureTileCache* tiles_;
    std::vector<const TextureTileImage*> byId_;
};

} // namespace Zantiv::Plugins
