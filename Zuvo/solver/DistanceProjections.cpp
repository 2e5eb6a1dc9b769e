#include "Zuvo/solver/DistanceProjections.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// The unit direction and length of v (the zero vector keeps its zero direction).
float DirectionAndLength(const Vector3& v, Vector3& direction)
{
    const float length = v.norm();
    direction = v.squaredNorm() > 0.0f ? Vector3(v / length) : v;
    return length;
}

float Stiffness(float C, float compressionStiffness, float stretchStiffness)
{
    return C < 0.0f ? compressionStiffness : stretchStiffness;
}

// The parameter of the point of segment a-b closest to p, clamped; 1/2 for a degenerate segment.
float SegmentParameter(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 d = b - a;
    const float length2 = d.dot(d);
    const float t = length2 == 0.0f ? 0.5f : (p - a).dot(d) / length2;
    return std::clamp(t, 0.0f, 1.0f);
}

Vector3 TriangleWeights(const Vector3& p, const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    const Vector3 d1 = p1 - p0;
    const Vector3 d2 = p2 - p0;
    const Vector3 r = p - p0;
    const float a = d1.dot(d1);
    const float b = d1.dot(d2);
    const float c = r.dot(d1);
    const float e = d2.dot(d2);
    const float f = r.dot(d2);
    const float det = a * e - b * b;
    if (det == 0.0f)
    {
        return Vector3::Constant(1.0f / 3.0f);
    }
    const float s = (c * e - b * f) / det;
    const float t = (a * f - c * b) / det;
    Vector3 weights(1.0f - s - t, s, t);
    if (weights[0] < 0.0f)
    {
        const float tau = SegmentParameter(p, p1, p2);
        weights = Vector3(0.0f, 1.0f - tau, tau);
    }
    else if (weights[1] < 0.0f)
    {
        const float tau = SegmentParameter(p, p2, p0);
        weights = Vector3(tau, 0.0f, 1.0f - tau);
    }
    else if (weights[2] < 0.0f)
    {
        const float tau = SegmentParameter(p, p0, p1);
        weights = Vector3(1.0f - tau, tau, 0.0f);
    }
    return weights;
}

// Closest-point parameters of two parallel edges from their projections on the first edge's direction.
void ParallelEdgeParameters(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float& s,
                            float& t)
{
    const Vector3 d0 = p1 - p0;
    float s0 = p0.dot(d0);
    float s1 = p1.dot(d0);
    float t0 = p2.dot(d0);
    float t1 = p3.dot(d0);
    const bool firstFlipped = s0 > s1;
    const bool secondFlipped = t0 > t1;
    if (firstFlipped)
    {
        std::swap(s0, s1);
    }
    if (secondFlipped)
    {
        std::swap(t0, t1);
    }
    if (s0 >= t1)
    {
        s = firstFlipped ? 1.0f : 0.0f;
        t = secondFlipped ? 0.0f : 1.0f;
        return;
    }
    if (t0 >= s1)
    {
        s = firstFlipped ? 0.0f : 1.0f;
        t = secondFlipped ? 1.0f : 0.0f;
        return;
    }
    const float middle = s0 > t0 ? 0.5f * (s0 + t1) : 0.5f * (t0 + s1);
    s = s0 == s1 ? 0.5f : (middle - s0) / (s1 - s0);
    t = t0 == t1 ? 0.5f : (middle - t0) / (t1 - t0);
    if (firstFlipped)
    {
        s = 1.0f - s;
    }
    if (secondFlipped)
    {
        t = 1.0f - t;
    }
}

} // namespace

bool ProjectDistance(const Vector3& p0, float w0, const Vector3& p1, float w1, float restLength,
                     float compressionStiffness, float stretchStiffness, Vector3& corr0, Vector3& corr1)
{
    const float W = w0 + w1;
    if (W == 0.0f)
    {
        return false;
    }
    Vector3 n;
    const float L = DirectionAndLength(p1 - p0, n);
    const float k = restLength > L ? compressionStiffness : stretchStiffness;
    const Vector3 delta = k * n * (L - restLength) / W;
    corr0 = w0 * delta;
    corr1 = -w1 * delta;
    return true;
}

bool ProjectPointEdgeDistance(const Vector3& p, float w, const Vector3& e0, float w0, const Vector3& e1, float w1,
                              float restDistance, float compressionStiffness, float stretchStiffness, Vector3& corr,
                              Vector3& corr0, Vector3& corr1)
{
    const Vector3 q = e0 + 0.5f * (e1 - e0);
    Vector3 n;
    const float distance = DirectionAndLength(p - q, n);
    const float S = w + 0.25f * w0 + 0.25f * w1;
    const float C = distance - restDistance;
    if (S == 0.0f)
    {
        return false;
    }
    const float lambda = Stiffness(C, compressionStiffness, stretchStiffness) * C / S;
    if (lambda == 0.0f)
    {
        return false;
    }
    corr = -lambda * w * n;
    corr0 = 0.5f * lambda * w0 * n;
    corr1 = 0.5f * lambda * w1 * n;
    return true;
}

bool ProjectPointTriangleDistance(const Vector3& p, float w, const Vector3& p0, float w0, const Vector3& p1, float w1,
                                  const Vector3& p2, float w2, float restDistance, float compressionStiffness,
                                  float stretchStiffness, Vector3& corr, Vector3& corr0, Vector3& corr1, Vector3& corr2)
{
    const Vector3 b = TriangleWeights(p, p0, p1, p2);
    const Vector3 q = b[0] * p0 + b[1] * p1 + b[2] * p2;
    Vector3 n;
    const float C = DirectionAndLength(p - q, n) - restDistance;
    const float S = w + w0 * b[0] * b[0] + w1 * b[1] * b[1] + w2 * b[2] * b[2];
    if (S == 0.0f)
    {
        return false;
    }
    const float lambda = Stiffness(C, compressionStiffness, stretchStiffness) * C / S;
    if (lambda == 0.0f)
    {
        return false;
    }
    corr = -lambda * w * n;
    corr0 = lambda * w0 * b[0] * n;
    corr1 = lambda * w1 * b[1] * n;
    corr2 = lambda * w2 * b[2] * n;
    return true;
}

bool ProjectEdgeEdgeDistance(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                             const Vector3& p3, float w3, float restDistance, float compressionStiffness,
                             float stretchStiffness, Vector3& corr0, Vector3& corr1, Vector3& corr2, Vector3& corr3)
{
    const Vector3 d0 = p1 - p0;
    const Vector3 d1 = p3 - p2;
    const float a = d0.dot(d0);
    const float b = -d0.dot(d1);
    const float c = d0.dot(d1);
    const float d = -d1.dot(d1);
    const float e = (p2 - p0).dot(d0);
    const float f = (p2 - p0).dot(d1);
    const float det = a * d - b * c;
    float s;
    float t;
    if (det != 0.0f)
    {
        const float inverse = 1.0f / det;
        s = (e * d - b * f) * inverse;
        t = (a * f - e * c) * inverse;
    }
    else
    {
        ParallelEdgeParameters(p0, p1, p2, p3, s, t);
    }
    s = std::clamp(s, 0.0f, 1.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    const float b0 = 1.0f - s;
    const float b1 = s;
    const float b2 = 1.0f - t;
    const float b3 = t;
    Vector3 n;
    const float C = DirectionAndLength((b0 * p0 + b1 * p1) - (b2 * p2 + b3 * p3), n) - restDistance;
    const float S = w0 * b0 * b0 + w1 * b1 * b1 + w2 * b2 * b2 + w3 * b3 * b3;
    if (S == 0.0f)
    {
        return false;
    }
    const float lambda = Stiffness(C, compressionStiffness, stretchStiffness) * C / S;
    if (lambda == 0.0f)
    {
        return false;
    }
    corr0 = -lambda * w0 * b0 * n;
    corr1 = -lambda * w1 * b1 * n;
    corr2 = lambda * w2 * b2 * n;
    corr3 = lambda * w3 * b3 * n;
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
