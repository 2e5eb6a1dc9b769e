// The hair a hair shape hands to renderer bridges and exporters: a copy taken at the request that owns what it
// points to, so that it stays valid after the shape, its stack and the nodes that made the hair are gone.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// A copy of a hair (arrays shared copy-on-write, a new instance number). The copy keeps its own view of the
/// distribution mesh with a reference on the mesh's access, as every hair does.
class HairSnapshot
{
public:
    /// Throws std::bad_alloc.
    explicit HairSnapshot(const Hair& source);
    HairSnapshot(const HairSnapshot&) = delete;
    HairSnapshot& operator=(const HairSnapshot&) = delete;

    Hair& GetHair() { return hair_; }

    /// A snapshot of source under shared ownership, handed out as its hair.
    static std::shared_ptr<Hair> Take(const Hair& source);

private:
    Hair hair_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
