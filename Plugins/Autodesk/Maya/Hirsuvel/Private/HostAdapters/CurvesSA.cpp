// A Maya NURBS curve for the core's generators.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostSceneFunctions.h"

#include <maya/MFnNurbsCurve.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

CurvesSA::CurvesSA(const MObject& curve)
    : curve_(curve)
    , isCurve_(IsNurbsCurve(curve))
{
}

float CurvesSA::Normalized(float t, bool normalizedParameter) const
{
    if (normalizedParameter)
    {
        return t;
    }
    double start = 0.0, end = 0.0;
    MFnNurbsCurve fn(curve_);
    if (!fn.getKnotDomain(start, end) || end <= start)
    {
        return 0.0f;
    }
    return float((double(t) - start) / (end - start));
}

CurvesSA::Vector3 CurvesSA::EvaluatePosition(int curveIndex, float t, bool normalizedParameter) const
{
    if (!isCurve_ || curveIndex != 0)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const MPoint point = EvaluateSpline(curve_, 0, Normalized(t, normalizedParameter));
    return Vector3(float(point.x), float(point.y), float(point.z));
}

CurvesSA::Vector3 CurvesSA::EvaluateTangent(int curveIndex, float t, bool normalizedParameter) const
{
    if (!isCurve_ || curveIndex != 0)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const MPoint tangent = EvaluateSplineTangent(curve_, 0, Normalized(t, normalizedParameter));
    return Vector3(float(tangent.x), float(tangent.y), float(tangent.z));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
