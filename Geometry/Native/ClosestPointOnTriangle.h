// Point-triangle distance by the region method, and the area of a triangle, shared by the mesh surface queries and
// the nearest-triangle finder.
#pragma once

#include "Geometry/Native/Matrix.h"

namespace Zantiv::Hirsuvel
{

/// Squared distance from point to the triangle v0, v1, v2 (never negative). When s and t are given they receive
/// the parameters of the closest point v0 + s (v1 - v0) + t (v2 - v0), with s, t >= 0 and s + t <= 1.
///
/// The closest point is the minimiser over the triangle's plane parameters when it lies inside the triangle, else
/// the minimum on the edge or vertex of the region that the signs of s, t and 1 - s - t select. Degenerate
/// triangles (collinear or coinciding corners) are answered by the nearest of their three edges. Never fails; a NaN
/// coordinate gives NaN.
float GetClosestPointOnTriangle(const Geometry::Vector3& point, const Geometry::Vector3& v0,
                                const Geometry::Vector3& v1, const Geometry::Vector3& v2, float* s = nullptr,
                                float* t = nullptr);

/// The same closest point as barycentric weights (w0, w1, w2) = (1 - s - t, s, t), returning the squared distance.
/// A closest point on an edge or corner has exactly zero weights for the corners off it (w0 is exactly 0 on the
/// edge v1-v2).
float GetClosestPointOnTriangleWeights(const Geometry::Vector3& point, const Geometry::Vector3& v0,
                                       const Geometry::Vector3& v1, const Geometry::Vector3& v2, float weights[3]);

/// Area of the triangle p, a, b: half the length of cross(a - p, b - p). Never fails.
float GetTriangleArea(const Geometry::Vector3& p, const Geometry::Vector3& a, const Geometry::Vector3& b);

} // namespace Zantiv::Hirsuvel
