// Copies of geometries held in shared ownership: the copy is freed through the deleter of the library that made
// it.
#pragma once

#include "Geometry/Native/IGeometry.h"

#include <memory>

namespace Zantiv::Plugins::Prisk
{

/// A shared copy of geometry through its Clone; null when the geometry cannot be copied (its Clone throws or
/// gives nothing). A handle without a deleter record is never freed by the holder.
std::shared_ptr<Geometry::IGeometry> CloneShared(const Geometry::IGeometry& geometry);

} // namespace Zantiv::Plugins::Prisk
