// Profile curves: a value as a function of a position, given as keys with step, linear, smooth or spline
// interpolation, evaluated at a position or tessellated into a polyline for drawing.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstddef>
#include <vector>

namespace Zantiv::Geometry
{

/// How a profile curve runs from a key to the next (the numbering of host ramp interpolations).
enum ProfileCurveInterpolation
{
    ProfileCurveInterpolation_Step = 0,
    ProfileCurveInterpolation_Linear = 1,
    ProfileCurveInterpolation_Smooth = 2,
    ProfileCurveInterpolation_Spline = 3,
};

/// One key of a profile curve. entry is carried for the host (its ramp entry index) and ignored here; any
/// interpolation other than the four above makes the segment evaluate to 0.
struct ProfileCurveKey
{
    float position;
    float value;
    int entry;
    int interpolation;
};

/// (1 - t)·a + t·b.
inline float InterpolateLinear(float a, float b, float t)
{
    return (1.0f - t) * a + t * b;
}

/// InterpolateLinear with t replaced by (3 - 2t)·t².
inline float InterpolateSmooth(float a, float b, float t)
{
    return InterpolateLinear(a, b, (3.0f - 2.0f * t) * t * t);
}

/// The point at t of the cubic Hermite segment from p1 to p2 (points are (position, value)) with Catmull-Rom
/// tangents from the neighbours p0 and p3, each tangent shortened so that its horizontal extent does not exceed the
/// segment's width. A tangent of zero horizontal extent is reported ("!Zantiv::NearEqual( pt1.x(), 0.0f )", or
/// pt2 for the second) and replaced by (0, 0).
Vector2 ClampedCubic(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3, float t);

/// Value of the curve at x. Keys must be sorted by position; the left key of a segment chooses its
/// interpolation. No keys give 0, one key its value; x outside the keys gives the first or last value. An x that
/// lies in no segment (not a number) reports "index < points.size()" and gives 0.
float EvaluateAsProfileCurve(const ProfileCurveKey* keys, std::size_t count, float x);
float EvaluateAsProfileCurve(const std::vector<ProfileCurveKey>& keys, float x);

/// Replaces xs and ys with a polyline drawing the curve given by parallel arrays (unchanged when there are no
/// positions; a flat line over [0, 1] for one). Steps add a horizontal run and a vertical jump, smooth and spline
/// segments 21 points each; consecutive segments repeat their shared point. Throws std::out_of_range when
/// interpolations is shorter than the segments need.
void SampleProfileCurve(const std::vector<float>& positions, const std::vector<float>& values,
                        const std::vector<int>& interpolations, std::vector<float>& xs, std::vector<float>& ys);

} // namespace Zantiv::Geometry
