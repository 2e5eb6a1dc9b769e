// The closest point of a line segment to a point, as the clumping and surface operators measure positions along
// stems and strands.
#pragma once

#include "Geometry/Native/Matrix.h"

namespace Zantiv
{
namespace Geometry
{

// The squared distance from point to the segment [start, end]; t receives the parameter of the closest point,
// clamped to [0, 1] (0 for a zero-length segment, whose closest point is its start). Never fails.
inline float GetClosestPointOnSegment(const Matrix<3, 1, float>& point, const Matrix<3, 1, float>& start,
                                      const Matrix<3, 1, float>& end, float& t)
{
    const Matrix<3, 1, float> direction = end - start;
    const float lengthSquared = direction.lengthSquared();
    t = 0.0f;
    if (lengthSquared > 0.0f)
    {
        t = (point - start).dot(direction) / lengthSquared;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    const Matrix<3, 1, float> closest = start + direction * t;
    return (point - closest).lengthSquared();
}

} // namespace Geometry
} // namespace Zantiv
