// Shared copies of geometries.
#include "Plugins/Prisk/Private/SharedClone.h"

#include <stdexcept>

namespace Zantiv::Plugins::Prisk
{

std::shared_ptr<Geometry::IGeometry> CloneShared(const Geometry::IGeometry& geometry)
{
    Geometry::UniqueHandle<Geometry::IGeometry> handle;
    try
    {
        handle = geometry.Clone();
    }
    catch (const std::runtime_error&)
    {
        return nullptr;
    }
    if (!handle)
    {
        return nullptr;
    }
    // The handle frees the copy through its deleter record (or, without one, not at all) when the last holder goes.
    auto holder = std::make_shared<Geometry::UniqueHandle<Geometry::IGeometry>>(std::move(handle));
    return std::shared_ptr<Geometry::IGeometry>(holder, holder->get());
}

} // namespace Zantiv::Plugins::Prisk
