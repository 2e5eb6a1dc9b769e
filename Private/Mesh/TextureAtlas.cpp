// Texture atlas of island groups over the rectangle packer.
#include "Private/Mesh/TextureAtlas.h"

#include "Private/Mesh/RectanglePacker.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Zantiv::Hirsuvel
{

namespace
{

using Box2 = Geometry::Box<2, float>;

struct GroupPlace
{
    TextureIslandGroup* group = nullptr;
    Box2 box = Box2::makeEmpty();
    PackRectangle original;
    PackRectangle rectangle;
};

/// Thousandths of a texture unit, truncated and kept within the int range.
int ToUnits(double textureUnits)
{
    const double units = std::trunc(textureUnits * 1000.0);
    if (!(units < double(INT_MAX / 4)))
    {
        return INT_MAX / 4;
    }
    return units > 0.0 ? static_cast<int>(units) : 0;
}

/// Packs every group rectangle into one bin of at least side (texture units), growing the side when one bin does
/// not hold them. False when a rectangle is larger than the first side.
bool PackIntoOneBin(std::vector<GroupPlace>& places, double side, PackBin& bin)
{
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        std::vector<PackRectangle*> rects;
        for (GroupPlace& place : places)
        {
            place.rectangle = place.original;
            rects.push_back(&place.rectangle);
        }
        std::vector<PackBin> bins;
        if (!PackRectangles(rects, ToUnits(side), bins))
        {
            return false;
        }
        if (bins.size() == 1)
        {
            bin = bins.front();
            return true;
        }
        side *= 1.25;
    }
    return false;
}

} // namespace

std::vector<AtlasCoordinate> GenerateTextureAtlas(TextureIslandGroups& islands, bool sizeFromSums)
{
    std::vector<std::int32_t> keys;
    keys.reserve(islands.size());
    for (const auto& entry : islands)
    {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end());

    float maxW = 0.0f;
    float maxH = 0.0f;
    float sumW = 0.0f;
    float sumH = 0.0f;
    std::vector<GroupPlace> places;
    for (std::int32_t key : keys)
    {
        GroupPlace place;
        place.group = &islands[key];
        for (auto& [islandKey, island] : *place.group)
        {
            island.bounds = Box2::makeEmpty();
            if (island.points.empty())
            {
                continue;
            }
            for (const Geometry::Vector2& point : island.points)
            {
                island.bounds.expand(point);
            }
            island.bounds.grow(0.1f);
            const float width = island.bounds.width();
            const float height = island.bounds.height();
            maxW = std::max(maxW, width);
            maxH = std::max(maxH, height);
            sumW += width;
            sumH += height;
            place.box.expand(island.bounds);
        }
        if (place.box.isEmpty())
        {
            continue;
        }
        place.original.w = ToUnits(place.box.width());
        place.original.h = ToUnits(place.box.height());
        places.push_back(place);
    }
    if (places.empty())
    {
        return {};
    }

    float side = 0.0f;
    if (sizeFromSums)
    {
        side = std::max(sumW, sumH);
    }
    else
    {
        side = std::sqrt(std::max(sumH * maxW, maxH * sumW));
        side = std::max(side, maxH);
        side = std::max(side, maxW);
    }

    PackBin bin;
    if (!PackIntoOneBin(places, side, bin))
    {
        return {};
    }

    const float fx = bin.w != 0 ? 1.0f / static_cast<float>(bin.w) : 1.0f;
    const float fy = bin.h != 0 ? 1.0f / static_cast<float>(bin.h) : 1.0f;
    std::vector<AtlasCoordinate> result;
    for (const GroupPlace& place : places)
    {
        const PackRectangle& r = place.rectangle;
        const float sx = static_cast<float>(r.flipped ? r.h : r.w) / 1000.0f / place.box.width();
        const float sy = static_cast<float>(r.flipped ? r.w : r.h) / 1000.0f / place.box.height();
        for (const auto& [islandKey, island] : *place.group)
        {
            const std::size_t count = std::min(island.points.size(), island.indices.size());
            for (std::size_t k = 0; k < count; ++k)
            {
                const Geometry::Vector2& p = island.points[k];
                float a = (p[0] - place.box.min()[0]) * sx * 1000.0f;
                float b = (p[1] - place.box.min()[1]) * sy * 1000.0f;
                if (r.flipped)
                {
                    std::swap(a, b);
                }
                AtlasCoordinate coordinate;
                coordinate.index = island.indices[k];
                coordinate.u = (static_cast<float>(r.x) + a) * fx;
                coordinate.v = (static_cast<float>(r.y) + b) * fy;
                result.push_back(coordinate);
            }
        }
    }
    return result;
}

} // namespace Zantiv::Hirsuvel
