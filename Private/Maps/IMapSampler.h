// IMapSampler: a texture map sampled once at a fixed list of texture points, read back by point index as a grey
// value or a colour. The host builds it over a connected map plug; the core only reads it.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Plugins
{
class IMapPlug;
} // namespace Plugins

namespace Hirsuvel
{

/// Reads only; may be called from several threads at once. An index must be below the sampler's point count.
class IMapSampler
{
public:
    /// The mean of the colour at point index.
    virtual float GetValue(int index) const = 0;
    /// The colour (red, green, blue) at point index.
    virtual Vector3 GetColor(int index) const = 0;
    /// The map plug the samples came from (not owned).
    virtual const Plugins::IMapPlug* GetTextureMap() const = 0;

    virtual ~IMapSampler() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
