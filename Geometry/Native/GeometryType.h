// Kinds of geometry behind the geometry interfaces.
#pragma once

#include <cstdint>

namespace Zantiv::Geometry
{

/// What IGeometry::GetType answers. Boxes, spheres, particles and hair handles exist only in the simulation
/// library; the rest of the system makes the other kinds. Stored as a 32-bit integer, so that any value a caller or
/// a file hands over is a value of the type (IsGeometryType tells the kinds below from the rest).
enum GeometryType : std::int32_t
{
    GeometryType_PolygonMesh = 1,
    GeometryType_SplineMesh = 2,
    GeometryType_Box3 = 3,
    GeometryType_Sphere = 4,
    GeometryType_Particles = 6,
    GeometryType_PolylineMesh = 7,
    GeometryType_HairGeometry = 8,
};

/// Whether value names one of the kinds above.
constexpr bool IsGeometryType(std::int32_t value)
{
    return (value >= GeometryType_PolygonMesh && value <= GeometryType_Sphere) ||
           (value >= GeometryType_Particles && value <= GeometryType_HairGeometry);
}

} // namespace Zantiv::Geometry
