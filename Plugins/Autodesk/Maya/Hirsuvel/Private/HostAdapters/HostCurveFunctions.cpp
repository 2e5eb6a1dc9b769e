// NURBS curves seen as splines at normalised parameters.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostSceneFunctions.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnNurbsCurve.h>

namespace Zantiv::Plugins
{
namespace
{

using Autodesk::Maya::CheckStatus;

/// Attaches the function set and reads the knot domain; false when the object is no curve, the spline is not 0
/// or the domain cannot be read (reported).
bool OpenSpline(const MObject& curve, int spline, MFnNurbsCurve& fn, double& start, double& end)
{
    if (spline != 0 || !fn.setObject(curve))
    {
        return false;
    }
    return static_cast<bool>(CheckStatus(fn.getKnotDomain(start, end), ZANTIV_LOCATION,
                                         "nurbsCurveFn.getKnotDomain( startParam, endParam )"));
}

} // namespace

bool IsNurbsCurve(const MObject& curve)
{
    MStatus status;
    const MFnNurbsCurve fn(curve, &status);
    return static_cast<bool>(status);
}

MMatrix GetSplineStartTransform(const MObject& curve, int spline)
{
    MFnNurbsCurve fn;
    double start = 0.0, end = 0.0;
    MMatrix transform;
    MPoint point;
    if (!OpenSpline(curve, spline, fn, start, end) ||
        !CheckStatus(fn.getPointAtParam(start, point, MSpace::kObject), ZANTIV_LOCATION,
                     "nurbsCurveFn.getPointAtParam( startParam, point )"))
    {
        return transform;
    }
    transform[3][0] = point.x;
    transform[3][1] = point.y;
    transform[3][2] = point.z;
    return transform;
}

MPoint EvaluateSpline(const MObject& curve, int spline, float t)
{
    MFnNurbsCurve fn;
    double start = 0.0, end = 0.0;
    if (!OpenSpline(curve, spline, fn, start, end))
    {
        return MPoint::origin;
    }
    const double evalParam = (1.0 - t) * start + t * end;
    MPoint point;
    if (!CheckStatus(fn.getPointAtParam(evalParam, point, MSpace::kObject), ZANTIV_LOCATION,
                     "nurbsCurveFn.getPointAtParam( evalParam, point )"))
    {
        return MPoint::origin;
    }
    return point;
}

MPoint EvaluateSplineTangent(const MObject& curve, int spline, float t)
{
    MFnNurbsCurve fn;
    double start = 0.0, end = 0.0;
    if (!OpenSpline(curve, spline, fn, start, end))
    {
        return MPoint::origin;
    }
    MStatus status;
    const MVector tangent = fn.tangent(start + t * (end - start), MSpace::kObject, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "nurbsCurveFn.tangent( evalParam )"))
    {
        return MPoint::origin;
    }
    return MPoint(tangent.x, tangent.y, tangent.z, 1.0);
}

} // namespace Zantiv::Plugins
