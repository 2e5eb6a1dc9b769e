// LockedPlug: a node's map attribute plug (a colour compound of three floats) together with the mutex that
// serialises Maya's texture evaluation of that map. It is how the core's map samplers reach the map: its sampling
// operations are the host map functions on this plug.
#pragma once

#include "Private/Maps/MapPlug.h"

#include <maya/MPlug.h>

#include <mutex>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Created by whoever binds the map and kept at one address while samplers point at it. Sampling may run from
/// several threads; Maya's evaluation of the plug runs under the mutex.
class LockedPlug final : public IMapPlug
{
public:
    explicit LockedPlug(const MPlug& mapPlug)
        : plug(mapPlug)
    {
    }
    LockedPlug(const LockedPlug&) = delete;
    LockedPlug& operator=(const LockedPlug&) = delete;

    /// False: Maya maps are sampled once per preparation.
    bool SamplesOnDemand() const override;
    /// Loads the tiles of a connected tiled (UDIM) file texture; nothing for other maps.
    void Evaluate(TextureTileCache& tiles) const override;
    void EvaluateBatch(const float* u, const float* v, const float* w, int count, Vector3* colours,
                       const TextureTileCache& tiles) const override;
    Vector3 EvaluateTextureColor(const Vector3& point) const override;

    MPlug plug;
    mutable std::mutex mutex;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
