// Blends guides of one point count into a strand and maps it into the strand's own frame in one sweep, four points
// at a time (eight where the processor has AVX2) from guides stored coordinate by coordinate: each point gets
// exactly what blending point by point, mapping by transformPoint and moving the first point to the origin give it
// (the same products summed in the same order, lane by lane).
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// One guide's points in object space, coordinate by coordinate in three rows that follow one another: x[k] is the
// x of point k, x[L + k] its y and x[2 L + k] its z, with L = GuideRowLength(pointCount). Each row's floats past the
// points are readable (zeros, say).
struct GuideRows
{
    const float* x = nullptr;
};

// The length of a row of pointCount points: rounded up to whole groups of eight.
inline int GuideRowLength(int pointCount)
{
    return (pointCount + 7) / 8 * 8;
}

// Which registers the blend works in: four points to a 128-bit register, or eight to a 256-bit one where the
// processor has AVX2 (asking for it elsewhere gives the four-point groups). Both give the same bits.
enum class GuideBlendWidth
{
    Narrow,
    Wide,
};

// points[k] = p(k) - p(0) for k in [0, pointCount), where p(k) = inverse.transformPoint(b(k)) and b(k) is
// 0 + weights[0] guide 0's point k + weights[1] guide 1's point k + ..., added guide by guide in order. Each of the
// count guides has pointCount points in rows. Works in the widest registers the processor has. Nothing happens for
// pointCount <= 0; never fails.
void BlendGuidesIntoFrame(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount);
// The same in the given width.
void BlendGuidesIntoFrame(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount, GuideBlendWidth width);

} // namespace Hirsuvel
} // namespace Zantiv
