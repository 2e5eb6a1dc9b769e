// The Maya side of the Alembic hair export: gathers the hair and guides shapes of the scene (or of the named nodes),
// moves Maya's current time to every sample time so that each shape is evaluated there, and hands the shapes' hair
// to the Alembic exporter. The Alembic file translator and the Alembic export command both go through
// ExportAlembic. Everything here runs on Maya's main thread.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/AlembicIO/AlembicExport.h"

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// What a node state handed to the exporter keeps alive: the render settings reaching the shape.
struct AlembicNodeState_OwnedData
{
    SharedData<RenderSettingsData> renderSettings;
};

/// The sample times in seconds of a range given in frames of unitSeconds seconds: k * step * unitSeconds for the
/// whole numbers k from the first with k * step >= from to the last with k * step <= to, in increasing order (the
/// rounding error of a float step does not lose the ends). Empty when to is below from. Throws
/// std::invalid_argument when step is not a number above 0, a bound or unitSeconds is not finite, or the range holds
/// more samples than an archive can index (2^31).
std::vector<double> GetSampleTimes(double from, double to, double step, double unitSeconds);

/// The exporter's node callback. nodeHandle points at the node's name (a std::wstring); Maya's current time moves to
/// time (seconds), which evaluates the scene there. A name that gives no hair shape is reported as the failed check
/// "hairShape != nullptr" and gives a state without hair (nothing is written for that time). Outside batch mode the
/// progress window shows the fraction done, and its cancel button sets cancel.
::Zantiv::Hirsuvel::AlembicNodeState Evaluator(void* nodeHandle, double time, float progress, bool& cancel);

/// Exports the hair and guides shapes (never an edit-guides shape) among the named nodes, or of the whole scene when
/// names is null, at the sample times from fromTime to toTime (raised to fromTime when before it) every step
/// frames, into the archive at path. options are the exporter's options as the caller chose them; the file path,
/// version, description, node callback and frame duration are set here. With renderVersion the hair is evaluated
/// in its rendering form. The current time, the render state and the progress window are restored on every path.
/// Fails, with the error shown, when step is not a number above 0 or a time is not finite ("The frame step must be
/// a number above 0", "The export times must be finite", before anything is evaluated), when no node gives a
/// shape ("No hair objects provided"), when the progress window cannot be reserved outside batch mode ("Cannot
/// reserve progress window") and when the exporter fails or throws ("Alembic export failed", after the
/// exception's text).
MStatus ExportAlembic(const MString& path, const MTime& fromTime, const MTime& toTime, float step, bool renderVersion,
                      const ::Zantiv::Hirsuvel::AlembicExporter::Options& options, const MStringArray* names);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
