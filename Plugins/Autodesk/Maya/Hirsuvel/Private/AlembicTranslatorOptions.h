// The option strings of the Alembic file translators: "key=value" items separated by ";", as Maya's options panels
// produce them, read into the export's settings or the import's choice. Option strings are outside text: they are
// only ever split and converted to numbers here, never run.
#pragma once

#include "Private/AlembicIO/AlembicExport.h"

#include <maya/MString.h>

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The items of an option string by key. An item that does not hold exactly one "=" with text on both sides is
/// skipped; keys are compared as written (case included); a repeated key keeps its last value. Never fails.
std::map<std::string, MString> ParseOptionString(const MString& options);

/// The export options the Alembic export starts from: world coordinates, texture coordinates, widths, strand data,
/// ids and groups on; velocities off over an interval of 0.5 frames centred on the sample; Ogawa; no up rotation;
/// no channels chosen (so no channel data is written); no path, version, description or callback.
::Zantiv::Hirsuvel::AlembicExporter::Options GetDefaultAlembicExportOptions();

/// What the export options of the file translator ask for.
struct AlembicExportRequest
{
    /// The range, in Maya's current time unit.
    double fromTime = 0.0;
    double toTime = 0.0;
    /// Frames between samples.
    float step = 1.0f;
    /// Evaluate the hair in its rendering form.
    bool renderVersion = true;
    ::Zantiv::Hirsuvel::AlembicExporter::Options options = GetDefaultAlembicExportOptions();
};

/// Reads the export keys ("fromTime", "toTime", "renderVersion", "format", "step", "useWorldCoordinates",
/// "upDirection", "exportVelocities", "exportTextureCoordinates", "exportWidths", "exportStrandData",
/// "exportStrandIds", "exportStrandGroups", "velocityIntervalCenter", "velocityIntervalLength") over the defaults;
/// other keys are ignored, and text that is no number reads as 0. "toTime" is raised to "fromTime" when smaller.
/// Throws std::logic_error "Assert failed" (after reporting it) for an "upDirection" outside 0 to 2.
AlembicExportRequest ReadAlembicExportOptions(const MString& options);

/// The "importAs" value of the import options: 0 (also when absent) imports hair, anything else guides.
int ReadAlembicImportAs(const MString& options);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
