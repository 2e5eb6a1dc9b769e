// MayaMapSampler: a map plug sampled once, at construction, at a list of texture points (through the tile cache
// of a UDIM file texture when the map is one), then read by point index as a colour or a grey value, optionally
// inverted.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"

#include "Private/Maps/IMapSampler.h"

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MayaMapSampler final : public ::Zantiv::Hirsuvel::IMapSampler
{
public:
    /// A sampler over the plug when it is connected, else empty; the points are consumed either way. The plug
    /// must outlive the sampler.
    static std::shared_ptr<MayaMapSampler> Create(const LockedPlug* plug, std::vector<Vector3>&& points, bool invert);

    /// Samples every point (u, v, w) of the plug at once.
    MayaMapSampler(const LockedPlug* plug, const std::vector<Vector3>& points, bool invert);

    /// The mean of GetColor(index). The index must be below the point count.
    float GetValue(int index) const override;
    /// Sample index, each component c as 1 - c when inverted. The index must be below the point count.
    Vector3 GetColor(int index) const override;
    const IMapPlug* GetTextureMap() const override { return plug_; }

private:
    const LockedPlug* plug_;
    bool invert_;
    std::vector<Vector3> samples_;
    TextureTileCache tiles_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
