// Laying out groups of texture-coordinate islands side by side in one unit square, so that no two groups share
// texture space: each group is measured, one rectangle per group is packed into a square bin, and every island
// point is mapped into its group's place.
#pragma once

#include "Geometry/Native/Box.h"
#include "Geometry/Native/Matrix.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// One island: texture coordinates (u, v) and, per point, the caller's output element (a vertex or strand
/// index). bounds is recomputed by GenerateTextureAtlas.
struct TextureIsland
{
    std::vector<Geometry::Vector2> points;
    std::vector<int> indices;
    Geometry::Box<2, float> bounds = Geometry::Box<2, float>::makeEmpty();
};

/// The islands of one group by island key; a group travels as one rectangle.
using TextureIslandGroup = std::map<std::int32_t, TextureIsland>;

/// The groups by group key.
using TextureIslandGroups = std::unordered_map<std::int32_t, TextureIslandGroup>;

/// One mapped point: the island point's index and its place (u, v) in the unit square; w is always 0.
struct AtlasCoordinate
{
    std::int32_t index = 0;
    float u = 0.0f;
    float v = 0.0f;
    float w = 0.0f;
};

static_assert(sizeof(AtlasCoordinate) == 16, "atlas coordinates are four 32-bit values");

/// Measures every island (its points' box grown by 0.1 texture units, written to its bounds; an island without
/// points gets the empty box and takes no space), packs one rectangle per group (the union of its islands' bounds,
/// in thousandths of a texture unit), and maps the points of each island into the unit square, the islands of a
/// group keeping their places inside the group's box. Groups are laid out in ascending key order, islands in key
/// order; points and indices are taken pairwise until either runs out. sizeFromSums chooses the first bin side as
/// the larger of the summed island widths and heights (scatter) instead of the root of the summed areas (mesh from
/// strands). When the groups do not fit one bin of that side the side is grown until they do, so groups never
/// overlap.
///
/// Returns the mapped points, group after group; empty when there is nothing to map or when a group rectangle is
/// larger than the bin side (the caller reports that).
std::vector<AtlasCoordinate> GenerateTextureAtlas(TextureIslandGroups& islands, bool sizeFromSums);

} // namespace Zantiv::Hirsuvel
