// Where a profile curve's presets live and how a preset name becomes a file: the global folder and the curve's
// own folder of its preset library, the preset files of a folder, and the path of one preset name.
#pragma once

#include "Plugins/Hirsuvel/Private/IProfileCurve.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace Zantiv::Plugins::Hirsuvel
{

/// The preset library's folder for "Global" (created when missing).
QDir GlobalPresetFolder(const IProfileCurve& curve);
/// The preset library's folder for the curve's preset key (created when missing).
QDir CurvePresetFolder(const IProfileCurve& curve);
/// The base names (up to the first dot) of the folder's preset files, sorted by file name. Reads names only.
QStringList ListPresetNames(const QDir& folder, const IProfileCurve& curve);
/// Whether the name, without surrounding white space, is one plain file name: not empty, no path separator,
/// neither "." nor "..".
bool IsPlainPresetName(const QString& name);
/// The folder joined with the name (white space trimmed) and the preset extension; empty for a name that is not
/// plain.
QString PresetFilePath(const QDir& folder, const QString& name, const IProfileCurve& curve);

} // namespace Zantiv::Plugins::Hirsuvel
