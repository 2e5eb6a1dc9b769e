// Hair handle geometry: only the handle is kept.
#include "Geometry/Native/HairGeometry.h"

#include <stdexcept>

namespace Zantiv::Geometry
{

UniqueHandle<IGeometry> HairGeometry::Clone() const
{
    throw std::runtime_error("Not implemented");
}

Box<3, float> HairGeometry::GetBoundingBox() const
{
    throw std::runtime_error("Not implemented");
}

} // namespace Zantiv::Geometry
