// IMapPlug: how the core's map samplers reach the host's shading evaluation. The host wraps whatever is connected
// to a map attribute of a node (in Maya, a plug with its lock) in an object of this interface; the core never sees
// the host's own types. TextureTileCache holds the images of a tiled file texture that the host loads once per
// preparation.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Zantiv
{
namespace Plugins
{

using Vector3 = ::Zantiv::Hirsuvel::Vector3;

/// One loaded texture tile: width x height pixels of 8-bit red, green, blue and alpha, row after row.
struct TextureTileImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// Tile id floor(u) + 10 floor(v) to the tile's image; owned by the sampler that prepared it.
using TextureTileCache = std::map<std::int32_t, TextureTileImage>;

/// The host side of one connected map. Evaluate runs on one thread before sampling; EvaluateBatch and
/// EvaluateTextureColor may be called from several threads once the map is prepared (the host serialises its own
/// shading evaluation). Implementations report their own failures and answer black.
class IMapPlug
{
public:
    virtual ~IMapPlug() = default;

    /// Whether the host samples the map on demand at every look-up instead of once per preparation (Maya: no).
    virtual bool SamplesOnDemand() const = 0;
    /// Prepares the map for sampling; a tiled file texture loads its tile images into the cache.
    virtual void Evaluate(TextureTileCache& tiles) const = 0;
    /// The colour at every coordinate (u[i], v[i], w[i]), i < count, into colours: from the tile cache when it
    /// holds tiles, else through the host's shading evaluation.
    virtual void EvaluateBatch(const float* u, const float* v, const float* w, int count, Vector3* colours,
                               const TextureTileCache& tiles) const = 0;
    /// The colour (red, green, blue) at one texture-space point (u, v, w).
    virtual Vector3 EvaluateTextureColor(const Vector3& point) const = 0;
};

} // namespace Plugins
} // namespace Zantiv
