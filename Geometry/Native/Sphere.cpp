// Sphere collider shape.
#include "Geometry/Native/Sphere.h"

namespace Zantiv::Geometry
{

UniqueHandle<IGeometry> Sphere::Clone() const
{
    return MakeUniqueHandle<IGeometry, Sphere>(*this);
}

Box<3, float> Sphere::GetBoundingBox() const
{
    return Box<3, float>(Vector3(-radius_, -radius_, -radius_), Vector3(radius_, radius_, radius_));
}

} // namespace Zantiv::Geometry
