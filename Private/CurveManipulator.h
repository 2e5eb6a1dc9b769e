// CurveManipulator and the strand routines built on it: keep an edited strand well formed by giving it back the
// segment lengths or the total length of its reference, relaxing kinks, spreading its points evenly, or moving it
// by a weighted displacement. Brushes, guide editing, the multiplier and clumping use them, one strand at a time.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// Works in place on a caller's polyline of points (point 0 the root, never moved). Every access is range-checked:
// an index outside the points, the reference or the weights is reported as "0 <= index && index < size()" and
// raised as std::out_of_range (points written before stay written). Coincident points never produce non-finite
// results: a zero-length segment keeps its point where it is.
class CurveManipulator
{
public:
    // The points are not owned and must outlive the manipulator.
    CurveManipulator(Vector3* points, int count);

    int GetPointCount() const { return count_; }

    // Re-places the points along the total length of the reference polyline, walking the curve's own path as it
    // was on entry (beyond its end along the last segment). With stretchLastSegment the last point is then moved
    // along the last segment so that the total length equals the reference's. A reference of another point count
    // is reported as "originalPoints.size() == curvePoints_.size()" and raised as std::logic_error, leaving the
    // curve unchanged.
    void PreserveTotalLength(Span<const Vector3> originalPoints, bool stretchLastSegment);

    // Follow-the-leader: each point in turn is placed at its reference segment length from the point before it,
    // on the path the curve had on entry (on the line through the path segment that holds the accumulated
    // reference length; past the path's end along its last segment, or along any segment with extendEverySegment).
    // Stops at the shorter of reference and curve.
    void FollowPath(Span<const Vector3> reference, bool extendEverySegment);

    // Every segment keeps its direction and takes its reference length, from the root on. A reference shorter
    // than the curve raises std::out_of_range.
    void RestoreLengthsFromRoot(Span<const Vector3> reference);

    // The segments before the pivot (clamped to 1 .. n - 1) are restored from the pivot towards the root, then all
    // from the root. A reference shorter than the curve raises std::out_of_range.
    void RestoreLengthsFromPivot(Span<const Vector3> reference, int pivot);

    // For each window of window + 1 consecutive points, moves the inner points whose weight is above 1e-5 towards
    // the chord by min(1, distance / chord length) * blend. Nothing when window < 2 or there are not more points
    // than window. weights[j] belongs to point j + 1; a weight missing for a point raises std::out_of_range.
    void Relax(float blend, float distance, Span<const float> weights, int window);

    // Spreads the points evenly along the curve's path (fewer than three points: unchanged).
    void ResampleUniformly();

    // FollowPath of a manipulator over the curve: gives an edited strand back the segment lengths of its
    // reference along its new path.
    static void ApplyToCurve(Span<const Vector3> reference, std::vector<Vector3>& curve, bool extendEverySegment);

private:
    Vector3& At(int index);

    Vector3* points_;
    int count_;
};

// The point at distance r from centre on the line through a and b, preferring the solution ahead along a -> b
// (see CurveManipulator::FollowPath). A segment shorter than 1e-5 gives a.
Vector3 FindPointAtDistance(const Vector3& a, const Vector3& b, const Vector3& centre, float r, bool extend);

// Moves points 1 .. by displacement / iterations times their weight and strength (weights[j] for point j + 1,
// stopping at the end of the weights). With keepLengths the step is applied in each of the iterations passes, each
// followed by a length restoration (total length only, from the pivot of the largest weight when optimizing, else
// from the root); without it the step is applied once and, with optimize, the strand is relaxed. An iteration
// count below 1 counts as 1.
void MoveStrandPoints(std::vector<Vector3>& points, Span<const float> weights, const Vector3& displacement,
                      bool optimize, bool keepLengths, int iterations, float strength, bool totalLengthOnly);

// The relaxation pass of smoothing: Relax with blend min(amount / 10, 1), distance dragLength * amount and window
// 2; with keepLengths the strand then follows its former path with its former segment lengths.
void OptimizeStrandShape(std::vector<Vector3>& points, Span<const float> weights, float dragLength, bool keepLengths,
                         float amount);

// Spreads the strand's points evenly along its path.
void ResampleStrandPoints(std::vector<Vector3>& points);

// Gives the curve back the total length of the reference (CurveManipulator::PreserveTotalLength); fails as it.
void PreserveStrandLength(Span<const Vector3> reference, std::vector<Vector3>& curve, bool stretchLastSegment);

} // namespace Hirsuvel
} // namespace Zantiv
