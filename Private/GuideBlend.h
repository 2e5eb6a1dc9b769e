// Blends guides of one point count into a strand and maps it into the strand's own frame in one sweep, several
// points at a time: each point gets exactly what blending point by point, mapping by transformPoint and moving the
// first point to the origin give it (the same products summed in the same order, lane by lane).
#pragma once

#include "Private/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// points[k] = p(k) - p(0) for k in [0, pointCount), where p(k) = inverse.transformPoint(b(k)) and b(k) is
// 0 + weights[0] guides[0][k] + weights[1] guides[1][k] + ..., added guide by guide in order. Each of the count
// guides holds pointCount points; points must not overlap them. Nothing happens for pointCount <= 0; never fails.
void BlendGuidesIntoFrame(const Vector3* const* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount);

} // namespace Hirsuvel
} // namespace Zantiv
