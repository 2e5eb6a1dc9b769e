// Kinds of geometry behind the geometry interfaces.
#pragma once

namespace Zantiv::Geometry
{

/// What IGeometry::GetType answers. No other value is produced by this library.
enum GeometryType
{
    GeometryType_PolygonMesh = 1,
    GeometryType_SplineMesh = 2,
    GeometryType_PolylineMesh = 7,
};

} // namespace Zantiv::Geometry
