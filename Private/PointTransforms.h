// Maps runs of points by one affine frame, several points at a time: each point gets exactly what
// StrandTransform::transformPoint gives it (the same products summed in the same order, lane by lane).
#pragma once

#include "Private/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// Replaces points[0 .. count) by transform.transformPoint of each. Nothing happens for count <= 0; never fails.
void TransformPoints(const StrandTransform& transform, Vector3* points, int count);

} // namespace Hirsuvel
} // namespace Zantiv
