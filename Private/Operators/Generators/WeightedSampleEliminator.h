// WeightedSampleEliminator: Poisson-disk sample elimination with weight limiting. From many candidate points it
// removes, one at a time, the point whose neighbourhood is most crowded until the requested number remains; each
// point may carry its own neighbourhood scale, so points with a small scale end up closer together.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

/// A plain settings record; Eliminate keeps nothing between calls.
class WeightedSampleEliminator
{
public:
    /// Per-point neighbourhood scales (empty: every point uses uniformRadiusScale).
    std::vector<float> radiusScales;
    float uniformRadiusScale = 1.0f;
    Vector3 boundsMin = Vector3(0.0f, 0.0f, 0.0f);
    Vector3 boundsMax = Vector3(1.0f, 1.0f, 1.0f);
    float alpha = 8.0f;
    float beta = 0.65f;
    float gamma = 1.5f;
    bool weightLimiting = true;
    bool tiling = false;

    /// Fills selected[0 .. outputCount - 1] with the indices of the points that survive. dMax is the
    /// neighbourhood radius of scale 1; dMin the distance below which neighbours count as if at dMin. The
    /// initial weights run as a parallel loop (results do not depend on it); the elimination is serial.
    /// radiusScales, when not empty, must hold inputCount entries (otherwise the check is reported and the
    /// uniform scale is used). An outputCount of 0 or less writes nothing; one at or above inputCount keeps every
    /// point, writing 0 .. inputCount - 1. False, writing nothing, when a range of the initial weights threw
    /// (reported); true otherwise.
    bool Eliminate(const Vector3* positions, int inputCount, int* selected, int outputCount, float dMax,
                   float dMin) const;

    /// The weight-limit distance for an elimination from inputCount down to outputCount:
    /// dMax (1 - (outputCount / inputCount)^gamma) beta.
    float GetWeightLimitDistance(int inputCount, int outputCount, float dMax) const;
};

} // namespace Hirsuvel
} // namespace Zantiv
