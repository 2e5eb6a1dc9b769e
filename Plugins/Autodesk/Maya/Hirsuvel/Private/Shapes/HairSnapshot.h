// The hair a hair shape hands to renderer bridges and exporters: a copy taken at the request that owns what it
// points to, so that it stays valid after the shape, its stack and the nodes that made the hair are gone.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PolygonMeshMaya;

/// A copy of a hair (arrays shared copy-on-write, a new instance number) together with a reference on its
/// distribution mesh's access and a mesh view of its own, which the copy points at instead of the source's.
class HairSnapshot
{
public:
    /// Throws std::bad_alloc.
    explicit HairSnapshot(const Hair& source);
    ~HairSnapshot();
    HairSnapshot(const HairSnapshot&) = delete;
    HairSnapshot& operator=(const HairSnapshot&) = delete;

    Hair& GetHair() { return hair_; }

    /// A snapshot of source under shared ownership, handed out as its hair.
    static std::shared_ptr<Hair> Take(const Hair& source);

private:
    // Declared before the hair so that the hair, which points at the mesh view, goes first.
    std::shared_ptr<void> meshAccess_;
    std::unique_ptr<PolygonMeshMaya> mesh_;
    Hair hair_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
