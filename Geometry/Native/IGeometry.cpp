// Default surface queries of the geometry interfaces: geometries that do not answer them say so.
#include "Geometry/Native/IGeometry.h"

#include <stdexcept>

namespace Zantiv::Geometry
{

Vector3 IGeometry::GetTextureCoordinate(const Vector3&, IGeometryEvaluationContext*) const
{
    throw std::runtime_error("Not implemented");
}

Vector3 IGeometry::GetPositionAtTextureCoordinate(const Vector2&, IGeometryEvaluationContext*) const
{
    throw std::runtime_error("Not implemented");
}

Vector3 IGeometry::GetClosestPoint(const Vector3&) const
{
    throw std::runtime_error("Not implemented");
}

IGeometryEvaluationContext* IGeometry::CreateEvaluationContext() const
{
    throw std::runtime_error("Not implemented");
}

} // namespace Zantiv::Geometry
