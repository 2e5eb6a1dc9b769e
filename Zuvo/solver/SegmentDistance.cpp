#include "Zuvo/solver/SegmentDistance.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

using Parameters = Eigen::Vector2f;

// The root of h0 + slope z clamped to [0, 1]; 0.5 replaces a root above 1 that only rounding can produce.
float ClampedRoot(float slope, float h0, float h1)
{
    if (h0 < 0.0f)
    {
        if (h1 > 0.0f)
        {
            const float root = -h0 / slope;
            return root > 1.0f ? 0.5f : root;
        }
        return 1.0f;
    }
    return 0.0f;
}

int Classify(float s)
{
    return s <= 0.0f ? -1 : (s >= 1.0f ? 1 : 0);
}

float CheckedT(float numerator, float b)
{
    const float t = numerator / b;
    return (t < 0.0f || t > 1.0f) ? 0.5f : t;
}

// The derivative values at the unit square's corners.
struct Derivatives
{
    float a, b, c, e;
    float f00, f10, f01, f11;
    float g00, g10, g01, g11;
};

Parameters MinimumOnEdge(int edge, const Parameters& end, const Derivatives& d)
{
    if (edge == 0)
    {
        return Parameters(0.0f, ClampedRoot(d.c, d.g00, d.g01));
    }
    if (edge == 1)
    {
        return Parameters(1.0f, ClampedRoot(d.c, d.g10, d.g11));
    }
    return end;
}

// The minimum along the line of zero s-derivative inside the unit square, when it crosses it.
Parameters MinimumAlongLine(float s0, float s1, int class0, int class1, const Derivatives& d)
{
    int edge0;
    Parameters end0;
    if (class0 < 0)
    {
        edge0 = 0;
        end0 = Parameters(0.0f, CheckedT(d.f00, d.b));
    }
    else if (class0 == 0)
    {
        edge0 = 2;
        end0 = Parameters(s0, 0.0f);
    }
    else
    {
        edge0 = 1;
        end0 = Parameters(1.0f, CheckedT(d.f10, d.b));
    }
    int edge1;
    Parameters end1;
    if (class1 == 0)
    {
        edge1 = 3;
        end1 = Parameters(s1, 1.0f);
    }
    else if (edge0 == 0 || (edge0 == 2 && class1 > 0))
    {
        edge1 = 1;
        end1 = Parameters(1.0f, CheckedT(d.f10, d.b));
    }
    else
    {
        edge1 = 0;
        end1 = Parameters(0.0f, CheckedT(d.f00, d.b));
    }
    const float delta = end1.y() - end0.y();
    const float h0 = delta * (-d.b * end0.x() + d.c * end0.y() - d.e);
    if (h0 >= 0.0f)
    {
        return MinimumOnEdge(edge0, end0, d);
    }
    const float h1 = delta * (-d.b * end1.x() + d.c * end1.y() - d.e);
    if (h1 <= 0.0f)
    {
        return MinimumOnEdge(edge1, end1, d);
    }
    const float z = std::clamp(h0 / (h0 - h1), 0.0f, 1.0f);
    return (1.0f - z) * end0 + z * end1;
}

} // namespace

SegmentDistanceResult SegmentSegmentDistance(const PBD::Vector3& p0, const PBD::Vector3& p1, const PBD::Vector3& q0,
                                             const PBD::Vector3& q1)
{
    const PBD::Vector3 u = p1 - p0;
    const PBD::Vector3 v = q1 - q0;
    const PBD::Vector3 w = p0 - q0;
    Derivatives d;
    d.a = u.dot(u);
    d.b = u.dot(v);
    d.c = v.dot(v);
    const float dd = u.dot(w);
    d.e = v.dot(w);
    d.f00 = dd;
    d.f10 = dd + d.a;
    d.f01 = dd - d.b;
    d.f11 = d.f10 - d.b;
    d.g00 = -d.e;
    d.g10 = -d.e - d.b;
    d.g01 = -d.e + d.c;
    d.g11 = d.g10 + d.c;

    Parameters parameters(0.0f, 0.0f);
    if (d.a > 0.0f && d.c > 0.0f)
    {
        const float s0 = ClampedRoot(d.a, d.f00, d.f10);
        const float s1 = ClampedRoot(d.a, d.f01, d.f11);
        const int class0 = Classify(s0);
        const int class1 = Classify(s1);
        if (class0 == -1 && class1 == -1)
        {
            parameters = Parameters(0.0f, ClampedRoot(d.c, d.g00, d.g01));
        }
        else if (class0 == 1 && class1 == 1)
        {
            parameters = Parameters(1.0f, ClampedRoot(d.c, d.g10, d.g11));
        }
        else
        {
            parameters = MinimumAlongLine(s0, s1, class0, class1, d);
        }
    }
    else if (d.a > 0.0f)
    {
        parameters = Parameters(ClampedRoot(d.a, d.f00, d.f10), 0.0f);
    }
    else if (d.c > 0.0f)
    {
        parameters = Parameters(0.0f, ClampedRoot(d.c, d.g00, d.g01));
    }

    SegmentDistanceResult result;
    result.parameter0 = parameters.x();
    result.parameter1 = parameters.y();
    result.closest0 = (1.0f - parameters.x()) * p0 + parameters.x() * p1;
    result.closest1 = (1.0f - parameters.y()) * q0 + parameters.y() * q1;
    result.distance = (result.closest0 - result.closest1).norm();
    return result;
}

} // namespace Zuvo
} // namespace Zantiv
