// Copies of scene NURBS curves with their control points moved, as the weaving nodes take them: into a pattern
// cell's local space, or into the weaver's axis order.
#pragma once

#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>

#include <functional>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Into result, a new curve data object holding a copy of curve whose control points p (read in object space)
/// are replaced by map(p) with w = 1. The first failed Maya step is reported ("status" and Maya's error text) and
/// its status returned; result is then null.
MStatus CopyCurveMovingPoints(const MObject& curve, const std::function<MPoint(const MPoint&)>& map, MObject& result);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
