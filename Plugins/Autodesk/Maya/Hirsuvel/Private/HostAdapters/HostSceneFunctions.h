// The host functions through which the common plug-in layer reads curves and small facts of the Maya scene: points
// and tangents of NURBS curves at normalised parameters, the scene's length unit, the Qt application and main
// window, a debug dump of a DAG hierarchy, a shading group's surface shader, and the host's start, stop and
// render-callback hooks.
//
// Failed Maya calls are reported through the assertion manager with the call's text and answered with a neutral
// value (the origin, the identity); nothing throws.
#pragma once

#include "NativeTools/StringTools.h"

#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MString.h>

#include <string>

class QCoreApplication;
class QString;
class QWidget;

namespace Zantiv::Plugins
{
namespace Hirsuvel
{
class RenderNotifier;
} // namespace Hirsuvel

// Curves: a curve object holds one spline, index 0. -----------------------------------------------------------------

bool IsNurbsCurve(const MObject& curve);
/// A translation to the object-space start point of the curve; the identity when the object is no NURBS curve, the
/// spline index is not 0 or the curve cannot be read.
MMatrix GetSplineStartTransform(const MObject& curve, int spline);
/// The object-space point at parameter (1 - t) start + t end of the knot domain; the origin when the object is no
/// curve, the spline index is not 0 or a step fails.
MPoint EvaluateSpline(const MObject& curve, int spline, float t);
/// The object-space tangent at the same parameter, as a point; the origin on the same failures.
MPoint EvaluateSplineTangent(const MObject& curve, int spline, float t);

// User interface and scene -----------------------------------------------------------------------------------------

QCoreApplication* GetApplicationInstance();
/// Maya's main window; null without one (batch mode).
QWidget* GetMainWindow();
using ::Zantiv::ToWideString;
/// The text through UTF-8.
std::wstring ToWideString(const QString& text);
/// Centimetres per scene (user interface) length unit.
float GetSceneUnitInCentimeters();
/// Logs "debug_MObject <label> <depth plus signs> [<API type>] (+<children>)" at Info for the DAG node and each of
/// its descendants, one level deeper each; an object that is no DAG node is reported.
void MayaDebugObject(const MString& label, const MObject& object, int depth);
/// The node feeding the shading group's "surfaceShader", or "none".
MString GetSurfaceShaderName(const MObject& shadingGroup);

// Hooks ------------------------------------------------------------------------------------------------------------

/// Called at plug-in load; Maya needs nothing.
void InitializeHost(Hirsuvel::RenderNotifier* notifier);
/// Called at plug-in unload; Maya needs nothing.
void UninitializeHost(Hirsuvel::RenderNotifier* notifier);
/// Queues the installation of the render callbacks.
void InstallRenderCallbacks();

} // namespace Zantiv::Plugins
