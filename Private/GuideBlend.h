// Blends guides of one point count into a strand and maps it into the strand's own frame in one sweep, several
// points at a time in the lanes of vector registers, from guides stored coordinate by coordinate: each point gets
// exactly what blending point by point, mapping by transformPoint and moving the first point to the origin give it
// (the same products summed in the same order, lane by lane).
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Lanes/LaneSet.h"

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

// The points a row's length is a whole number of.
constexpr int guideRowGroup = 8;

// The length of a row of pointCount points: rounded up to whole groups.
inline int GuideRowLength(int pointCount)
{
    return (pointCount + guideRowGroup - 1) / guideRowGroup * guideRowGroup;
}

// The lane sets BlendGuidesIntoFrame has.
constexpr unsigned guideBlendLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

// points[k] = p(k) - p(0) for k in [0, pointCount), where p(k) = inverse.transformPoint(b(k)) and b(k) is
// 0 + weights[0] guide 0's point k + weights[1] guide 1's point k + ..., added guide by guide in order. Each of the
// count guides has pointCount points in rows. Works in the lanes of the given set (or the widest below it that runs
// here; by default the widest); every set gives the same bits. Nothing happens for pointCount <= 0; never fails.
void BlendGuidesIntoFrame(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount, LaneSet lanes = widestLaneSet);

} // namespace Hirsuvel
} // namespace Zantiv
