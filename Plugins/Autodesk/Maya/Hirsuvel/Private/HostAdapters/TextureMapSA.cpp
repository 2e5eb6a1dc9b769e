// Texture look-ups on a Maya map plug for the core.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMapFunctions.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/ParallelFor.h"

#include <maya/MPoint.h>

namespace Zantiv::Plugins
{

namespace
{

/// Batches of tile look-ups up to this size run on the calling thread.
constexpr int ParallelTileSamples = 16384;

} // namespace

const PreparedTextureTiles* TextureMapSA::GetPrepared(const Context& context)
{
    return static_cast<const PreparedTextureTiles*>(context.data.get());
}

const TextureTileCache* TextureMapSA::GetTiles(const Context& context)
{
    const PreparedTextureTiles* prepared = GetPrepared(context);
    return prepared != nullptr ? prepared->tiles.get() : nullptr;
}

TextureMapSA::Context TextureMapSA::MakeTileContext(std::shared_ptr<const TextureTileCache> tiles)
{
    Context context;
    if (tiles != nullptr)
    {
        context.data = std::make_shared<PreparedTextureTiles>(std::move(tiles));
    }
    return context;
}

float TextureMapSA::GetValue(const Context& context, const Vector3& point) const
{
    const PreparedTextureTiles* prepared = GetPrepared(context);
    const Vector3 colour =
        TextureTileTable::Colour(prepared != nullptr ? prepared->table.FindTexel(point[0], point[1]) : nullptr);
    return (colour[0] + colour[1] + colour[2]) / 3.0f;
}

void TextureMapSA::Prepare(Context& context) const
{
    std::shared_ptr<TextureTileCache> tiles = MakeSharedTileCache(new TextureTileCache());
    Evaluate(plug_, tiles.get());
    if (!tiles->empty())
    {
        context = MakeTileContext(std::move(tiles));
    }
}

float TextureMapSA::GetSurfaceValue(const Vector3& point, const SurfacePosition*) const
{
    return EvaluateTextureValue(plug_, Autodesk::Maya::ToMPoint(point));
}

void TextureMapSA::GetColor(Vector3& out, const Context& context, const Vector3& point) const
{
    const PreparedTextureTiles* prepared = GetPrepared(context);
    out = TextureTileTable::Colour(prepared != nullptr ? prepared->table.FindTexel(point[0], point[1]) : nullptr);
}

void TextureMapSA::GetSurfaceColor(Vector3& out, const Vector3& point, const SurfacePosition*) const
{
    out = EvaluateTextureColor(plug_, Autodesk::Maya::ToMPoint(point));
}

void TextureMapSA::GetColors(const Vector3* points, int count, Vector3* outColors, const Context& context) const
{
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are read as (u, v, w) triples");
    // Tiles are only ever prepared for a tiled file texture: read them without asking the plug again.
    if (const PreparedTextureTiles* prepared = GetPrepared(context))
    {
        // The look-ups only read: a large batch is shared out among the workers.
        const bool done = ParallelFor(
            0, count,
            [&](int first, int last)
            { prepared->table.GetColours(points[first].data(), last - first, 3, outColors + first); },
            ParallelTileSamples);
        static_cast<void>(done);
        return;
    }
    EvaluateBatch(plug_, count > 0 ? points[0].data() : nullptr, count, outColors, nullptr);
}

std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA> MakeSharedTextureMap(TextureMapSA* map)
{
    return std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA>(map);
}

std::shared_ptr<TextureTileCache> MakeSharedTileCache(TextureTileCache* tiles)
{
    return std::shared_ptr<TextureTileCache>(tiles,
                                             [](TextureTileCache* cache)
                                             {
                                                 cache->clear();
                                                 delete cache;
                                             });
}

PlugTextureMap::PlugTextureMap(const MObject& node, const MObject& attribute)
    : plug(MPlug(node, attribute))
    , map(&plug)
    , connected(plug.plug.isConnected())
{
    if (connected)
    {
        return;
    }
    Vector3 colour(1.0f, 1.0f, 1.0f);
    for (unsigned int i = 0; i < plug.plug.numChildren() && i < 3; ++i)
    {
        float value = 1.0f;
        if (plug.plug.child(i).getValue(value))
        {
            colour[int(i)] = value;
        }
    }
    uniform.SetColour(colour);
}

const ::Zantiv::Hirsuvel::ITextureMapSA* PlugTextureMap::Get() const
{
    return connected ? static_cast<const ::Zantiv::Hirsuvel::ITextureMapSA*>(&map) : &uniform;
}

bool PlugTextureMap::IsInEffect() const
{
    ::Zantiv::Hirsuvel::Vector3 white(1.0f, 1.0f, 1.0f);
    ::Zantiv::Hirsuvel::Vector3 colour;
    uniform.GetSurfaceColor(colour, white, nullptr);
    return connected || colour != white;
}

::Zantiv::Hirsuvel::StrandMapSampler PlugTextureMap::SamplerInEffect() const
{
    return IsInEffect() ? ::Zantiv::Hirsuvel::StrandMapSampler(Get(), false) : ::Zantiv::Hirsuvel::StrandMapSampler();
}

} // namespace Zantiv::Plugins
