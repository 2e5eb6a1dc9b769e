// PlugMapSampler: a texture map connected to a node attribute, sampled once at the texture coordinates of every
// strand (one batch through the host) and then read per strand as a colour or a grey value, optionally inverted.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Maps/MapPlug.h"

#include <vector>

namespace Zantiv
{
namespace Plugins
{

/// A value type; copying copies the plug pointer, the flag, the samples, the tile cache, the points and the
/// coordinate view. Prepare on one thread; GetColor and GetValue only read and may run from parallel loops once
/// the samples are cached.
class PlugMapSampler
{
public:
    /// Not connected, not inverted.
    PlugMapSampler() = default;
    /// The plug is not owned and must outlive the sampler's use; null means not connected.
    PlugMapSampler(const IMapPlug* plug, bool invert);

    void SetPlug(const IMapPlug* plug) { plug_ = plug; }
    void SetInvert(bool invert) { invert_ = invert ? 1 : 0; }
    bool IsInverted() const { return invert_ != 0; }
    bool IsConnected() const { return plug_ != nullptr; }
    const IMapPlug* GetPlug() const { return plug_; }

    /// One texture coordinate (u, v, w) per strand. Nothing without a plug. When the host samples on demand the
    /// view is only kept (it must stay valid while the sampler is read); otherwise the host prepares the map
    /// into the tile cache and the colour at every coordinate is sampled into the samples.
    void PrepareForSurfacePositions(Span<const Vector3> coordinates);

    /// Empties the samples, the tile cache and the points (the coordinate view is kept).
    void Clear();

    /// (0, 0, 0) without a plug. The cached sample at index when samples exist, else the host's colour at (u, v
    /// of the kept coordinate index, w), else (0, 0, 0); each component c becomes 1 - c when inverted. An index
    /// outside the samples or the kept coordinates is reported and raised as std::out_of_range.
    Vector3 GetColor(int index, float w) const;

    /// defaultValue without a plug; otherwise the mean of the components of GetColor. Fails as GetColor.
    float GetValue(int index, float w, float defaultValue) const;

    const std::vector<Vector3>& GetSamples() const { return samples_; }

private:
    const IMapPlug* plug_ = nullptr;
    int invert_ = 0;
    std::vector<Vector3> samples_;
    TextureTileCache tileCache_;
    /// Points for on-demand sampling at host points; nothing fills them yet, Clear empties them.
    std::vector<Vector3> points_;
    Span<const Vector3> positions_;
};

} // namespace Plugins
} // namespace Zantiv
