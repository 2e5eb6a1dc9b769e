// StrandMapSampler: an optional texture map with an invert flag through which operators and generators weight
// their effect per strand. Before a per-strand loop it is prepared with the strands' texture coordinates: the
// colours under all strands are fetched in one batch (or, for maps that evaluate surface positions, the
// coordinates are kept for direct look-ups), so that the loop only reads an array.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Maps/ITextureMapSA.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// A small value type: copying copies the map pointer, the flag, the colour cache, the context (sharing the
// map's prepared data) and the coordinate view. Preparation and Reset run on one thread; the look-ups only read
// and may run from parallel loops once the sampler is prepared.
class StrandMapSampler
{
public:
    // No map: every value is the caller's default and every colour zero.
    StrandMapSampler() = default;
    // The map is not owned and must outlive every use of the sampler; null means no map.
    StrandMapSampler(const ITextureMapSA* map, bool invert);

    bool HasMap() const { return map_ != nullptr; }
    const ITextureMapSA* GetMap() const { return map_; }
    bool IsInverted() const { return invert_; }
    void SetInverted(bool invert) { invert_ = invert; }

    // Prepares per-strand look-ups from one texture coordinate per strand. Nothing without a map. A map that
    // evaluates surface positions keeps only the view (it must stay alive until Reset); any other map is prepared
    // and fills the colour cache with one batched GetColors call.
    void SetStrandCoordinates(Span<const Vector3> coordinates);

    // SetStrandCoordinates in two steps, for colours fetched block by block while strands already fetched are
    // looked up: prepares the map and sizes the colour cache (or, for a map that evaluates surface positions, keeps
    // the view); true when colours are to be fetched, false without a map, for such a map or no strands.
    bool PrepareStrandColors(Span<const Vector3> coordinates);
    // Fills the colours of the strands [first, last) of the prepared coordinates with one batched GetColors call.
    // Look-ups of other strands may run meanwhile; only one fetch may run at a time.
    void FetchStrandColors(int first, int last);

    // Prepares the map's evaluation context (for Sample and SampleColor without strand coordinates). Nothing
    // without a map.
    void PrepareContext();

    // The colour under a strand, each component c replaced by 1 - c when the flag is set: from the cache when it
    // is filled, else from the map at (u, v, w) of the strand's kept coordinate. (0, 0, 0) without a map and when
    // the sampler is not prepared. A strand outside the prepared strands is reported and raised as
    // std::out_of_range.
    Vector3 GetColor(int strand, float w) const;

    // defaultValue without a map; otherwise the mean of the strand's uninverted colour (0 when the sampler is not
    // prepared), and 1 - mean when the flag is set. Fails as GetColor.
    float GetValue(int strand, float w, float defaultValue) const;

    // The map's grey value at a texture-space point: through the prepared context when there is one, else at the
    // point or surface position (may be null); 1 - value when the flag is set. Without a map the failure is
    // reported and raised as std::logic_error. A prepared context holds only what the map could cache (a host
    // map: the tiles of a tiled file texture, white elsewhere), and a host evaluates other textures on its scene
    // thread only: where the points are known before a loop, sample them with SetStrandCoordinates instead.
    float Sample(const Vector3& point, const MeshSurfacePosition* surfacePosition) const;
    // The same for the colour, component by component.
    Vector3 SampleColor(const Vector3& point, const MeshSurfacePosition* surfacePosition) const;

    // Drops the colour cache (keeping its capacity), the coordinate view and the context (releasing the map's
    // prepared data); map and flag stay.
    void Reset();

    bool IsContextPrepared() const { return contextPrepared_; }

private:
    Vector3 GetUninvertedColor(int strand, float w) const;

    const ITextureMapSA* map_ = nullptr;
    bool invert_ = false;
    std::vector<Vector3> colors_;
    TextureMapContext context_;
    bool contextPrepared_ = false;
    Span<const Vector3> coordinates_;
    // The coordinates whose colours are being fetched (between PrepareStrandColors and Reset).
    Span<const Vector3> fetching_;
};

// An operator's map input: the sampler, the texture-coordinate channel through which strands are located on the
// map, and two words that hosts carry along and the operators do not read.
struct StrandMapMultiplier
{
    StrandMapSampler sampler;
    int textureChannel = 0;
    int reserved[2] = {0, 0};
};

} // namespace Hirsuvel
} // namespace Zantiv
