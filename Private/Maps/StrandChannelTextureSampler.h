// StrandChannelTextureSampler: strand data looked up by texture coordinate, the inverse of sampling a map per
// strand: the strand whose per-strand texture coordinate is nearest a (u, v) point gives its channel value there.
// The strand-channel texture node turns strand data into a texture through it.
#pragma once

#include "Private/Maps/MeshValueSource.h"

#include <memory>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{
class HairBaseSA;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

/// Prepare on one thread; GetValue only reads and may run from several threads at once.
class StrandChannelTextureSampler
{
public:
    StrandChannelTextureSampler();
    ~StrandChannelTextureSampler();
    StrandChannelTextureSampler(const StrandChannelTextureSampler&) = delete;
    StrandChannelTextureSampler& operator=(const StrandChannelTextureSampler&) = delete;

    /// Remembers the hair (not owned) and indexes the (u, v) of its per-strand texture coordinates of the channel,
    /// replacing what was indexed before. A channel the hair does not have, or a failed read, leaves nothing
    /// indexed; GetValue then answers 0.
    void Prepare(const Zantiv::Hirsuvel::HairBaseSA& hair, int textureChannel);

    /// The value of the strand nearest (u, v): for data type source.type and channel source.index at point
    /// trunc((n - 1) w) of its n points, w clamped to [0, 1] (the hair's point data: a per-strand channel, a
    /// per-vertex channel or the mesh's vertex colours). 0 when nothing is indexed, for a source type outside 0..2,
    /// and where the hair cannot give the value (reported by the hair).
    float GetValue(const MeshValueSource& source, float u, float v, float w,
                   const Zantiv::Hirsuvel::IPolygonMeshSA* mesh) const;

private:
    struct Cloud;
    struct Tree;

    const Zantiv::Hirsuvel::HairBaseSA* hair_ = nullptr;
    std::unique_ptr<Cloud> cloud_;
    std::unique_ptr<Tree> tree_;
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
