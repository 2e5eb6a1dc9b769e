// Conversions between the host's value types (points and 4x4 matrices in doubles, row-vector convention) and the
// hair's own (three-float vectors and 3x4 affine frames with the translation in the fourth column).
#pragma once

#include "Geometry/Native/Box.h"
#include "Geometry/Native/Matrix.h"

#include <maya/MBoundingBox.h>

#include <maya/MMatrix.h>
#include <maya/MPoint.h>

namespace Zantiv
{
namespace Plugins
{
namespace Autodesk
{
namespace Maya
{

// x, y and z narrowed to floats; w is dropped (the point is not divided by it). Never fails.
Geometry::Matrix<3, 1, float> ToVector3(const MPoint& point);

// The point (x, y, z) with w = 1. Never fails.
MPoint ToMPoint(const Geometry::Matrix<3, 1, float>& vector);

// The affine part of a host matrix: the first three columns of rows 0 to 3, so that row k of the host matrix
// (an axis for k < 3, the translation for k = 3) becomes column k of the frame. The fourth column of the host
// matrix is ignored. Never fails.
Geometry::Matrix<3, 4, float> ToXform3(const MMatrix& matrix);

// The host matrix of a frame: column k of the frame becomes row k, the fourth column is 0, 0, 0, 1. Never fails.
MMatrix ToMMatrix(const Geometry::Matrix<3, 4, float>& transform);

// The host box of a box, grown by 1e-5 on every side so that points on its faces lie inside. Never fails.
MBoundingBox ToMBoundingBox(const Geometry::Box<3, float>& box);

// The corners of a host box narrowed to floats. Never fails.
Geometry::Box<3, float> ToBox3(const MBoundingBox& box);

} // namespace Maya
} // namespace Autodesk
} // namespace Plugins
} // namespace Zantiv
