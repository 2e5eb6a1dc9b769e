// The normal of the polygon under each triangle of a mesh: callers that know a surface position by its triangle
// read the normal of the host polygon it belongs to, as the host reports it.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IPolygonMeshSA;

// One entry per triangle of the mesh: the normal GetPolygonNormal gives for the polygon that lists the triangle.
// Triangles no polygon lists (and indices a polygon lists outside the triangles) are left (0, 0, 0). Reads every
// polygon once; never fails.
std::vector<Vector3> GetTrianglePolygonNormals(const IPolygonMeshSA& mesh);

} // namespace Hirsuvel
} // namespace Zantiv
