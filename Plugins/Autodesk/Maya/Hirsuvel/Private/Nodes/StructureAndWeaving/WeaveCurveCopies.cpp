// Curve copies with moved control points.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaveCurveCopies.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MPointArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MStatus CopyCurveMovingPoints(const MObject& curve, const std::function<MPoint(const MPoint&)>& map, MObject& result)
{
    result = MObject();
    MStatus status;
    MFnNurbsCurveData dataFn;
    MObject data = dataFn.create(&status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MFnNurbsCurve curveFn;
    curveFn.copy(curve, data, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MPointArray points;
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(curveFn.getCVs(points, MSpace::kObject));
    for (unsigned i = 0; i < points.length(); ++i)
    {
        MPoint moved = map(points[i]);
        moved.w = 1.0;
        points[i] = moved;
    }
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(curveFn.setCVs(points, MSpace::kObject));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(curveFn.updateCurve());
    result = data;
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
