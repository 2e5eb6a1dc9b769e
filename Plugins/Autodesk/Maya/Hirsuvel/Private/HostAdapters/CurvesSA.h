// CurvesSA: one Maya NURBS curve (a curve shape or curve data object) seen through the core's curve interface, so
// that host-independent operators and generators can sample scene curves.
#pragma once

#include "Private/ICurves.h"

#include <maya/MObject.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// A set of one curve (curve 0) when the object is a NURBS curve, else an empty set. The object is held by
/// reference count; the adapter is a small value.
class CurvesSA final : public ::Zantiv::Hirsuvel::ICurves
{
public:
    using Vector3 = ::Zantiv::Hirsuvel::Vector3;

    explicit CurvesSA(const MObject& curve);

    int GetCurveCount() const override { return isCurve_ ? 1 : 0; }
    /// The point at t of the knot domain (t in [0, 1] when normalizedParameter, else a curve parameter); the
    /// origin for a curve index other than 0, an empty set or a failed read (reported).
    Vector3 EvaluatePosition(int curveIndex, float t, bool normalizedParameter) const override;
    /// The tangent at the same parameter; the zero vector on the same failures.
    Vector3 EvaluateTangent(int curveIndex, float t, bool normalizedParameter) const override;

private:
    /// t as a fraction of the knot domain.
    float Normalized(float t, bool normalizedParameter) const;

    MObject curve_;
    bool isCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
