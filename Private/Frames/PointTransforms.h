// Maps runs of points by one affine frame, or by two in turn, several points at a time: each point gets exactly what
// StrandTransform::transformPoint gives it (the same products summed in the same order, lane by lane).
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Lanes/LaneSet.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The lane sets TransformPoints and TransformPointsTwice have.
constexpr unsigned pointTransformLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

// Replaces points[0 .. count) by transform.transformPoint of each: whole groups of points in the lanes of the given
// set (or the widest below it that runs here; by default the widest), the rest in narrower ones; every set gives the
// same bits. Nothing outside the run is read or written. Nothing happens for count <= 0; never fails.
void TransformPoints(const StrandTransform& transform, Vector3* points, int count, LaneSet lanes = widestLaneSet);

// Replaces points[0 .. count) by second.transformPoint(first.transformPoint(p)) of each: what TransformPoints by
// first and then by second gives, in one pass over the points (each point's coordinates are mapped by both frames
// while they are in registers, with the same products and sums). Nothing outside the run is read or written.
// Nothing happens for count <= 0; never fails.
void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count,
                          LaneSet lanes = widestLaneSet);

} // namespace Hirsuvel
} // namespace Zantiv
