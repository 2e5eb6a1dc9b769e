// Maps runs of points by one affine frame, or by two in turn, several points at a time: each point gets exactly what
// StrandTransform::transformPoint gives it (the same products summed in the same order, lane by lane).
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// Which registers TransformPoints works in: four points to a 128-bit group, or eight to a 256-bit one where the
// processor has AVX2 (asking for it elsewhere gives the four-point groups). Both give the same bits.
enum class PointTransformWidth
{
    Narrow,
    Wide,
};

// Whether this processor can run the eight-point groups (found out once).
bool SupportsWidePointTransforms();

// Replaces points[0 .. count) by transform.transformPoint of each, in the widest groups the processor has; nothing
// outside the run is read or written. Nothing happens for count <= 0; never fails.
void TransformPoints(const StrandTransform& transform, Vector3* points, int count);
// The same in the given width.
void TransformPoints(const StrandTransform& transform, Vector3* points, int count, PointTransformWidth width);

// Replaces points[0 .. count) by second.transformPoint(first.transformPoint(p)) of each: what TransformPoints by
// first and then by second gives, in one pass over the points (each point's coordinates are mapped by both frames
// while they are in registers, with the same products and sums). Nothing outside the run is read or written.
// Nothing happens for count <= 0; never fails.
void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count);
// The same in the given width.
void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count,
                          PointTransformWidth width);

} // namespace Hirsuvel
} // namespace Zantiv
