// Closest points of two segments, robust for parallel and degenerate segments (no division by the determinant of
// the two directions); the same computation as the capsule kernel of the GPU collision program.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{

struct SegmentDistanceResult
{
    PBD::Vector3 closest0 = PBD::Vector3::Zero();
    PBD::Vector3 closest1 = PBD::Vector3::Zero();
    float parameter0 = 0.0f;
    float parameter1 = 0.0f;
    float distance = 0.0f;
};

/// Segment 0 is p0 + s (p1 - p0), segment 1 is q0 + t (q1 - q0), s and t in [0, 1].
SegmentDistanceResult SegmentSegmentDistance(const PBD::Vector3& p0, const PBD::Vector3& p1, const PBD::Vector3& q0,
                                             const PBD::Vector3& q1);

} // namespace Zuvo
} // namespace Zantiv
