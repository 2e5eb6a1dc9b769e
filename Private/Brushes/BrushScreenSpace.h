// The brushes' screen-space functions: projecting points into the view and gathering the strands under a brush
// outline (circle or rectangle around the pointer) or crossed by the line of a Line-shaped stroke. They hold no
// state. Strand ids decide the hidden, frozen and selected state; the output lists are strand indices in
// increasing order, appended to.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;
class IView3d;

namespace Brushes
{

using Vector2 = Geometry::Matrix<2, 1, float>;
using Matrix3 = Geometry::Matrix<3, 3, float>;
using Matrix4 = Geometry::Matrix<4, 4, float>;

enum BrushAreaTest
{
    BrushAreaTest_None = 0, // no point ever hits
    BrushAreaTest_Circle = 1,
    BrushAreaTest_Rectangle = 2,
};

// The 3x3 part of a transform.
Matrix3 LinearPart(const StrandTransform& transform);

// clip = projection (viewPoint, 1); pixel = ((clip.x / clip.w + 1) 0.5 width, (clip.y / clip.w + 1) 0.5 height).
// No flip of y and no guard against clip.w = 0.
Vector2 ProjectViewPointToScreen(const Vector3& viewPoint, const Matrix4& projection, float width, float height);

// The pixel of a world point in the view (through the inverse of its view-to-world transform).
Vector2 ProjectToScreen(const IView3d& view, const Vector3& worldPoint);

// The strand's root direction turned by rotation: the third axis of its strand-to-object transform when the hair
// has them (the identity's when the read fails), else point 1 minus point 0. Not normalised.
Vector3 GetStrandRootDirection(const IHair& hair, const Matrix3& rotation, int strandIndex);

// Appends every strand that is neither hidden nor frozen (and selected when onlySelected), whose root direction
// faces the viewer when skipBackFacing (a dot product of exactly 0 is kept), and of which a tested point projects
// into the area around centre: the tested points run from point 0 (rootsOnlyStart) or 1 up to the point count
// (testAllPoints) or 1. Circle: within sizeX of centre; rectangle: within sizeX / 2 horizontally and sizeY / 2
// vertically; boundaries count. Points at or behind the eye (clip w <= 0) never hit. The hair is switched to object
// coordinates and stays there.
void GatherStrandsInBrushArea(IHair& hair, const Vector2& centre, float width, float height, const Matrix4& projection,
                              const StrandTransform& viewToWorld, const StrandTransform& objectToWorld,
                              BrushAreaTest test, float sizeX, float sizeY, bool rootsOnlyStart, bool testAllPoints,
                              bool skipBackFacing, bool onlySelected, std::vector<int>& out);

// Appends every strand passing the same hidden, frozen, selection and back-facing tests (the back-facing test on
// its first segment in world space) of which some projected segment crosses the screen segment from lineStart to
// lineEnd (ends included; a parallel segment only when collinear). Strands of fewer than two points are never
// gathered; segments with an end at or behind the eye are skipped.
void GatherStrandsCrossingLine(IHair& hair, const Vector2& lineStart, const Vector2& lineEnd, float width, float height,
                               const Matrix4& projection, const StrandTransform& viewToWorld,
                               const StrandTransform& objectToWorld, bool skipBackFacing, bool onlySelected,
                               std::vector<int>& out);

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
