// ITextureMapSA: the core's read access to a texture map (density, length, radius, offset maps and the like).
// The host implements it over whatever is connected to a map attribute; the core samples grey values and colours
// at texture coordinates or at surface positions.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <memory>

namespace Zantiv
{
namespace Hirsuvel
{

// Evaluation context made by ITextureMapSA::Prepare: shared ownership of the map's prepared data (for example
// loaded texture tiles). Empty when the map was not prepared.
struct TextureMapContext
{
    std::shared_ptr<void> data;
};

static_assert(sizeof(TextureMapContext) == 16, "a pointer plus a shared-ownership handle");

// Points are three floats, (u, v, w) in texture space; values are grey levels (the mean of the colour). The read
// operations may be called concurrently once a context is prepared.
class ITextureMapSA
{
public:
    // Slot 0: grey value at a texture-space point, through a prepared context.
    virtual float GetValue(const TextureMapContext& context, const Vector3& point) const = 0;
    // Slot 1: prepares the map for the coming samples.
    virtual void Prepare(TextureMapContext& context) const = 0;
    // Slot 2: grey value at a texture-space point, or at a surface position when one is given (may be null).
    virtual float GetSurfaceValue(const Vector3& point, const MeshSurfacePosition* surfacePosition) const = 0;
    // Slot 3: colour at a texture-space point, through a prepared context.
    virtual void GetColor(Vector3& out, const TextureMapContext& context, const Vector3& point) const = 0;
    // Slot 4: colour at a texture-space point or at a surface position (may be null).
    virtual void GetSurfaceColor(Vector3& out, const Vector3& point,
                                 const MeshSurfacePosition* surfacePosition) const = 0;
    // Slot 5: colours at many points in one batch.
    virtual void GetColors(const Vector3* points, int count, Vector3* outColors,
                           const TextureMapContext& context) const = 0;
    // Slot 6: whether the map is sampled at surface positions rather than texture coordinates.
    virtual bool EvaluatesSurfacePositions() const = 0;
    // Slot 7: whether the map changes over time.
    virtual bool IsAnimated() const = 0;

    virtual ~ITextureMapSA() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
