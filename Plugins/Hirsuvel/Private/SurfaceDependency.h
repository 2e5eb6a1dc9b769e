// The surface-dependency record of the older hair interfaces and of stored hair written before the compact form:
// a face index and a barycentric coordinate held in a host point (four doubles). Its 40-byte layout is fixed (it
// crosses library boundaries and is read from files), and it converts to and from MeshSurfacePosition.
#pragma once

#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Hair/HairRecords.h"

#include <maya/MPoint.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

struct SurfaceDependency
{
    std::int32_t reserved;        // ignored when read, 0 when produced
    std::int32_t faceIndex;       // -1 = none
    MPoint barycentricCoordinate; // x, y, z; w = 1 when produced
};

static_assert(sizeof(MPoint) == 32 && alignof(MPoint) == 8, "the host point is four doubles");
static_assert(sizeof(SurfaceDependency) == 40 && offsetof(SurfaceDependency, barycentricCoordinate) == 8,
              "the surface-dependency record is 40 bytes");
static_assert(std::is_trivially_copyable_v<SurfaceDependency>, "the record is copied as bytes");

// The face index and the barycentric coordinate narrowed to floats; the reserved field and w are dropped.
inline Zantiv::Hirsuvel::MeshSurfacePosition ToMeshSurfacePosition(const SurfaceDependency& record)
{
    return Zantiv::Hirsuvel::MeshSurfacePosition{record.faceIndex,
                                                 Autodesk::Maya::ToVector3(record.barycentricCoordinate)};
}

// The record of a surface position: reserved 0, w 1.
inline SurfaceDependency ToSurfaceDependency(const Zantiv::Hirsuvel::MeshSurfacePosition& position)
{
    return SurfaceDependency{0, position.faceIndex, Autodesk::Maya::ToMPoint(position.barycentricCoordinate)};
}

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
