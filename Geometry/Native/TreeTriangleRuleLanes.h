// The closest points of many points on triangles of their own by the triangle tree's rule
// (AabbTree::ClosestPointOnTriangle), eight at a time where the processor has 256-bit registers.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <array>
#include <cstddef>

namespace Zantiv::Geometry
{

/// closest[k] = AabbTree::ClosestPointOnTriangle(points[k], corners[k][0], corners[k][1], corners[k][2]) for every k
/// below count, bit for bit (a triangle with a zero normal gives a non-finite point as there). Cannot fail; the
/// arrays may not overlap closest.
void ClosestPointsOnTreeTriangles(const Vector3* points, const std::array<Vector3, 3>* corners, std::size_t count,
                                  Vector3* closest);

} // namespace Zantiv::Geometry
