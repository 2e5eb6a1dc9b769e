// IView3d: the 3D view a brush stroke happens in, as the brushes see it: its size, its camera, its projection, the
// view-space point under a pixel at a depth, and the ray query of a mesh under a pixel. The brush host implements it
// over its active view.
#pragma once

#include "Geometry/Native/Matrix.h"

namespace Zantiv
{
namespace Hirsuvel
{

class IPolygonMeshSA;

class IView3d
{
public:
    virtual ~IView3d() = default;

    // Viewport size in pixels.
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    // Vertical opening angle of the view, radians.
    virtual float GetFieldOfView() const = 0;
    virtual bool IsOrthographic() const = 0;
    // Camera to world: its translation is the eye, the view looks along the negative of its third axis.
    virtual Geometry::Matrix<3, 4, float> GetViewToWorldTransform() const = 0;
    // Column-major, applied to (x, y, z, 1) of a view-space point.
    virtual Geometry::Matrix<4, 4, float> GetProjectionMatrix() const = 0;
    // Whether depths along the view run the other way; the brushes then negate them.
    virtual bool IsDepthNegated() const { return false; }
    // The view-space point under a pixel (origin at the bottom left) at a depth along the view ray.
    virtual Geometry::Matrix<3, 1, float> GetViewCoordinate(const Geometry::Matrix<2, 1, float>& pixel,
                                                            float depth) const = 0;
    // The closest hit of the ray under a pixel with the mesh placed by its object-to-world transform: the
    // triangle index and its barycentric weights (summing to 1). False when the ray misses.
    virtual bool IntersectMesh(const IPolygonMeshSA& mesh, const Geometry::Matrix<3, 4, float>& objectTransform,
                               const Geometry::Matrix<2, 1, float>& pixel, int& triangle,
                               Geometry::Matrix<3, 1, float>& barycentric) const = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
