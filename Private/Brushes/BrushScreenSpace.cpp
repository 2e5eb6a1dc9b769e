#include "Private/Brushes/BrushScreenSpace.h"

#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/Brushes/IView3d.h"
#include "Private/Hair/HairSelectionStatus.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

namespace
{

// Object space straight to clip space: the projection times the object-to-view transform, as one 4x4 matrix.
Matrix4 ObjectToClip(const Matrix4& projection, const StrandTransform& viewToWorld,
                     const StrandTransform& objectToWorld)
{
    const StrandTransform objectToView = InverseTransform(viewToWorld) * objectToWorld;
    Matrix4 affine = Matrix4::Zero();
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            affine(row, column) = objectToView(row, column);
        }
    }
    affine(3, 3) = 1.0f;
    return projection * affine;
}

// The pixel of an object-space point; false for a point at or behind the eye (clip w <= 0).
bool ProjectObjectPoint(const Matrix4& objectToClip, const Vector3& p, float width, float height, Vector2& pixel)
{
    const Matrix4& m = objectToClip;
    const float w = m(3, 0) * p.x() + m(3, 1) * p.y() + m(3, 2) * p.z() + m(3, 3);
    if (!(w > 0.0f))
    {
        return false;
    }
    const float x = m(0, 0) * p.x() + m(0, 1) * p.y() + m(0, 2) * p.z() + m(0, 3);
    const float y = m(1, 0) * p.x() + m(1, 1) * p.y() + m(1, 2) * p.z() + m(1, 3);
    pixel = Vector2((x / w + 1.0f) * 0.5f * width, (y / w + 1.0f) * 0.5f * height);
    return true;
}

// The hidden, frozen and selection filter shared by both collectors.
bool IsStrandTested(const HairSelectionStatus& status, int strand, bool onlySelected)
{
    if (strand >= status.GetStrandCount())
    {
        return false;
    }
    const int id = status.GetStrandId(strand);
    if (status.IsStrandHidden(id) || status.IsStrandFrozen(id))
    {
        return false;
    }
    return !onlySelected || status.IsStrandSelected(id);
}

bool AreaHit(BrushAreaTest test, const Vector2& centre, const Vector2& pixel, float sizeX, float sizeY)
{
    switch (test)
    {
    case BrushAreaTest_Circle:
    {
        const float dx = centre.x() - pixel.x();
        const float dy = centre.y() - pixel.y();
        return sizeX * sizeX >= dx * dx + dy * dy;
    }
    case BrushAreaTest_Rectangle:
        return centre.x() - sizeX / 2.0f <= pixel.x() && pixel.x() <= centre.x() + sizeX / 2.0f &&
               centre.y() - sizeY / 2.0f <= pixel.y() && pixel.y() <= centre.y() + sizeY / 2.0f;
    default:
        return false;
    }
}

bool InUnitRange(float value)
{
    return 0.0f <= value && value <= 1.0f;
}

// Whether the screen segment a..b crosses the stroke s..e (ends included; a parallel segment only when collinear).
bool SegmentCrossesStroke(const Vector2& a, const Vector2& b, const Vector2& s, const Vector2& e)
{
    const Vector2 u = e - s;
    const Vector2 w = b - a;
    const float den = u.y() * w.x() - u.x() * w.y();
    const float tNumerator = u.x() * (a.y() - s.y()) - u.y() * (a.x() - s.x());
    const float rNumerator = (a.y() - s.y()) * w.x() - (a.x() - s.x()) * w.y();
    if (den == 0.0f)
    {
        return tNumerator == 0.0f && rNumerator == 0.0f;
    }
    return InUnitRange(tNumerator / den) && InUnitRange(rNumerator / den);
}

} // namespace

Matrix3 LinearPart(const StrandTransform& transform)
{
    Matrix3 result;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            result(row, column) = transform(row, column);
        }
    }
    return result;
}

Vector2 ProjectViewPointToScreen(const Vector3& viewPoint, const Matrix4& projection, float width, float height)
{
    const Geometry::Matrix<4, 1, float> clip =
        projection * Geometry::Matrix<4, 1, float>(viewPoint.x(), viewPoint.y(), viewPoint.z(), 1.0f);
    return Vector2((clip[0] / clip[3] + 1.0f) * 0.5f * width, (clip[1] / clip[3] + 1.0f) * 0.5f * height);
}

Vector2 ProjectToScreen(const IView3d& view, const Vector3& worldPoint)
{
    const float height = float(view.GetHeight());
    const float width = float(view.GetWidth());
    const Matrix4 projection = view.GetProjectionMatrix();
    const StrandTransform worldToView = InverseTransform(view.GetViewToWorldTransform());
    return ProjectViewPointToScreen(worldToView.transformPoint(worldPoint), projection, width, height);
}

Vector3 GetStrandRootDirection(const IHair& hair, const Matrix3& rotation, int strandIndex)
{
    Vector3 direction = Vector3::Zero();
    if (hair.HasStrandToObjectTransforms())
    {
        StrandTransform transform = StrandTransform::Identity();
        if (!hair.GetStrandToObjectTransforms(strandIndex, 1, &transform))
        {
            transform = StrandTransform::Identity();
        }
        direction = transform.column(2);
    }
    else
    {
        Vector3 points[2] = {Vector3::Zero(), Vector3::Zero()};
        if (hair.GetStrandPoints(strandIndex, 0, 2, points, hair.GetCoordinateSpace()))
        {
            direction = points[1] - points[0];
        }
    }
    return rotation * direction;
}

void GatherStrandsInBrushArea(IHair& hair, const Vector2& centre, float width, float height, const Matrix4& projection,
                              const StrandTransform& viewToWorld, const StrandTransform& objectToWorld,
                              BrushAreaTest test, float sizeX, float sizeY, bool rootsOnlyStart, bool testAllPoints,
                              bool skipBackFacing, bool onlySelected, std::vector<int>& out)
{
    const HairSelectionStatus status(hair, true, true, true);
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    const Matrix4 objectToClip = ObjectToClip(projection, viewToWorld, objectToWorld);
    const Matrix3 rotation = LinearPart(objectToWorld);
    const Vector3 viewAxis = viewToWorld.column(2);
    const StrandPoints strands(hair, CoordinateSpace_Object);
    for (int s = 0; s < strands.GetStrandCount(); ++s)
    {
        if (!IsStrandTested(status, s, onlySelected))
        {
            continue;
        }
        if (skipBackFacing && GetStrandRootDirection(hair, rotation, s).dot(viewAxis) < 0.0f)
        {
            continue;
        }
        const StrandSlice<const Vector3> points = strands[s];
        const int first = rootsOnlyStart ? 0 : 1;
        const int end = testAllPoints ? points.size() : std::min(1, points.size());
        for (int i = first; i < end; ++i)
        {
            Vector2 pixel;
            if (ProjectObjectPoint(objectToClip, points[i], width, height, pixel) &&
                AreaHit(test, centre, pixel, sizeX, sizeY))
            {
                out.push_back(s);
                break;
            }
        }
    }
}

void GatherStrandsCrossingLine(IHair& hair, const Vector2& lineStart, const Vector2& lineEnd, float width, float height,
                               const Matrix4& projection, const StrandTransform& viewToWorld,
                               const StrandTransform& objectToWorld, bool skipBackFacing, bool onlySelected,
                               std::vector<int>& out)
{
    const HairSelectionStatus status(hair, true, true, true);
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    const Matrix4 objectToClip = ObjectToClip(projection, viewToWorld, objectToWorld);
    const Vector3 viewAxis = viewToWorld.column(2);
    const StrandPoints strands(hair, CoordinateSpace_Object);
    for (int s = 0; s < strands.GetStrandCount(); ++s)
    {
        if (!IsStrandTested(status, s, onlySelected))
        {
            continue;
        }
        const StrandSlice<const Vector3> points = strands[s];
        if (points.size() < 2)
        {
            continue;
        }
        if (skipBackFacing &&
            (objectToWorld.transformPoint(points[1]) - objectToWorld.transformPoint(points[0])).dot(viewAxis) < 0.0f)
        {
            continue;
        }
        Vector2 previous;
        bool previousValid = ProjectObjectPoint(objectToClip, points[0], width, height, previous);
        for (int i = 1; i < points.size(); ++i)
        {
            Vector2 current;
            const bool currentValid = ProjectObjectPoint(objectToClip, points[i], width, height, current);
            if (previousValid && currentValid && SegmentCrossesStroke(previous, current, lineStart, lineEnd))
            {
                out.push_back(s);
                break;
            }
            previous = current;
            previousValid = currentValid;
        }
    }
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
