// Box collider shape.
#include "Geometry/Native/Box3Geometry.h"

namespace Zantiv::Geometry
{

UniqueHandle<IGeometry> Box3Geometry::Clone() const
{
    return MakeUniqueHandle<IGeometry, Box3Geometry>(*this);
}

} // namespace Zantiv::Geometry
