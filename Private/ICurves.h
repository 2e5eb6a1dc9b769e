// ICurves: a set of curves the core samples (guide curves, weave paths); the host implements it over its curve
// objects.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

class ICurves
{
public:
    // Number of curves in the set.
    virtual int GetCurveCount() const = 0;
    // The point of a curve at t, with t normalised to [0, 1] over the curve when normalizedParameter is set.
    virtual Vector3 EvaluatePosition(int curveIndex, float t, bool normalizedParameter) const = 0;
    // The tangent of a curve at t (same arguments).
    virtual Vector3 EvaluateTangent(int curveIndex, float t, bool normalizedParameter) const = 0;

protected:
    ~ICurves() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
