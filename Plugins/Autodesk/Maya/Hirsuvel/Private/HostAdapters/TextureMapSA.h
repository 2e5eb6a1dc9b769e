// TextureMapSA: the core's texture-map interface over whatever is connected to one Maya map plug. Look-ups at
// texture coordinates go through a tile cache that Prepare loads from a tiled (UDIM) file texture; look-ups at
// surface positions, and batches without tiles, evaluate the connected shading network under the plug's lock.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureTileTable.h"

#include "Private/Maps/ITextureMapSA.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/Maps/UniformTextureMap.h"

#include <memory>

namespace Zantiv::Plugins
{

/// What Prepare leaves in a context for a tiled texture: the loaded tiles and the table the look-ups find them
/// in. Never changed once made.
struct PreparedTextureTiles
{
    explicit PreparedTextureTiles(std::shared_ptr<const TextureTileCache> loaded)
        : tiles(std::move(loaded))
        , table(tiles.get())
    {
    }

    std::shared_ptr<const TextureTileCache> tiles;
    TextureTileTable table;
};

/// Stateless apart from the plug, which is not owned and must outlive the map. The context of the look-ups is
/// what Prepare left in it: shared PreparedTextureTiles, or nothing. The tile look-ups only read and may run on
/// many threads at once; Prepare runs once before them.
class TextureMapSA final : public ::Zantiv::Hirsuvel::ITextureMapSA
{
public:
    using Context = ::Zantiv::Hirsuvel::TextureMapContext;
    using SurfacePosition = ::Zantiv::Hirsuvel::MeshSurfacePosition;

    explicit TextureMapSA(const Autodesk::Maya::Hirsuvel::LockedPlug* plug)
        : plug_(plug)
    {
    }

    /// The mean of GetColor at the same point.
    float GetValue(const Context& context, const Vector3& point) const override;
    /// Loads the tiles of a UDIM file texture into a new cache and puts it in the context; when no tile was loaded
    /// (any other map, or none connected) the context is left as it was.
    void Prepare(Context& context) const override;
    /// The mean of the connected network's colour at the point; the surface position is not used.
    float GetSurfaceValue(const Vector3& point, const SurfacePosition* surfacePosition) const override;
    /// The colour of the context's tile pixel at (u, v): bytes divided by 256; white where no tile is cached.
    void GetColor(Vector3& out, const Context& context, const Vector3& point) const override;
    /// The connected network's colour at the point (the plug's own colour when nothing is connected).
    void GetSurfaceColor(Vector3& out, const Vector3& point, const SurfacePosition* surfacePosition) const override;
    /// The colours of count points (u, v, w): from the context's tiles when Prepare loaded some (a UDIM file
    /// texture), else through the network.
    void GetColors(const Vector3* points, int count, Vector3* outColors, const Context& context) const override;
    bool EvaluatesSurfacePositions() const override { return false; }
    bool IsAnimated() const override { return false; }

    const Autodesk::Maya::Hirsuvel::LockedPlug* GetPlug() const { return plug_; }

    /// The tile cache held by a context; null when it holds none.
    static const TextureTileCache* GetTiles(const Context& context);
    /// A context holding the tiles as Prepare leaves it; an empty context for null tiles. Throws std::bad_alloc.
    static Context MakeTileContext(std::shared_ptr<const TextureTileCache> tiles);

private:
    /// The prepared tiles a context holds, or null.
    static const PreparedTextureTiles* GetPrepared(const Context& context);

    const Autodesk::Maya::Hirsuvel::LockedPlug* plug_;
};

/// The map of one colour attribute of a node: the texture connected to it, read through a locked copy of its plug,
/// or, with nothing connected, the attribute's own colour read once when the binding is made (so that samplers on
/// worker threads never evaluate the plug). A compute keeps it alive while an operator samples it.
struct PlugTextureMap
{
    PlugTextureMap(const MObject& node, const MObject& attribute);
    PlugTextureMap(const PlugTextureMap&) = delete;
    PlugTextureMap& operator=(const PlugTextureMap&) = delete;

    /// The map to sample: the texture, or the uniform colour.
    const ::Zantiv::Hirsuvel::ITextureMapSA* Get() const;
    /// Whether the map can change a value: something is connected, or the attribute's own colour is not white.
    bool IsInEffect() const;
    /// An uninverted sampler of the map, or one without a map when the map is not in effect: where a missing map
    /// counts as a factor of 1, a white one scales by exactly 1 too, so nothing need sample it.
    ::Zantiv::Hirsuvel::StrandMapSampler SamplerInEffect() const;

    Autodesk::Maya::Hirsuvel::LockedPlug plug;
    TextureMapSA map;
    bool connected;
    ::Zantiv::Hirsuvel::UniformTextureMap uniform;
};

/// Shared ownership of a new map (null stays null). When the shared control block cannot be allocated the map is
/// deleted and std::bad_alloc propagates.
std::shared_ptr<::Zantiv::Hirsuvel::ITextureMapSA> MakeSharedTextureMap(TextureMapSA* map);
/// The same for a tile cache.
std::shared_ptr<TextureTileCache> MakeSharedTileCache(TextureTileCache* tiles);

} // namespace Zantiv::Plugins
