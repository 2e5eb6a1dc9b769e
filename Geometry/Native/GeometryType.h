// Kinds of geometry behind the geometry interfaces.
#pragma once

namespace Zantiv::Geometry
{

/// What IGeometry::GetType answers. Boxes, spheres, particles and hair handles exist only in the simulation
/// library; the rest of the system makes the other kinds.
enum GeometryType
{
    GeometryType_PolygonMesh = 1,
    GeometryType_SplineMesh = 2,
    GeometryType_Box3 = 3,
    GeometryType_Sphere = 4,
    GeometryType_Particles = 6,
    GeometryType_PolylineMesh = 7,
    GeometryType_HairGeometry = 8,
};

} // namespace Zantiv::Geometry
