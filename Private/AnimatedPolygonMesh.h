// AnimatedPolygonMesh: one mesh as a host hands it to a hair simulator (the base mesh the hair grows on, or a
// collision mesh): its geometry in object space, its object-to-world transform and how it moves over time.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Geometry/Native/PolygonMesh.h"

#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{

/// How a mesh moves over time. Hosts refresh the transform of an Animated mesh every step, and of a Deformed mesh
/// its geometry too; a Static mesh is read once.
enum class MeshAnimationType : std::int32_t
{
    Static = 0,
    Animated = 1,
    Deformed = 2,
};

/// Always held by shared pointer: a simulator and the host that fills it share the record.
struct AnimatedPolygonMesh
{
    /// Vertices and triangles only, in the mesh's object space.
    Geometry::PolygonMesh mesh;
    Geometry::Matrix<3, 4, float> transform = Geometry::Matrix<3, 4, float>::Identity();
    MeshAnimationType animationType = MeshAnimationType::Static;
};

} // namespace Hirsuvel
} // namespace Zantiv
