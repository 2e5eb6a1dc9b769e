// The values the plug-in's load chooses and the rest of the plug-in reads: where the plug-in was loaded from, the
// viewport hair display mode, whether legacy drawing is used and whether the load unmasked floating-point
// exceptions; and the one settings file, HirsuvelMaya.ini in the user's local application-data folder.
#pragma once

#include "NativeTools/SettingsFile.h"

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

enum class ViewportHairDisplayMode : int
{
    Legacy = 0,
    Optimized = 1,
    Gpu = 2,
};

/// The folder the plug-in library was loaded from (empty before the load).
extern std::wstring PluginLoadPath;
/// Gpu until the load chooses; the hair shape's display-mode attribute takes it as its default.
extern ViewportHairDisplayMode ActiveViewportHairDisplayMode;
/// True exactly when the chosen mode is Legacy.
extern bool UseLegacyHairDrawing;
extern bool FloatingPointExceptionsEnabledAtLoad;

/// The settings file, made on the first call (thread-safe) and kept until the library unloads; every read opens
/// the file again.
SettingsFile& GetConfigFile();

/// A settings value in lower case (ASCII letters), as the load compares values.
std::string ToLowerSettingValue(std::string value);

/// The temporary folder joined with the file name; "/tmp" stands in for a temporary folder that is set to blanks,
/// so the path is never relative.
std::wstring GetTemporaryFilePath(const wchar_t* name);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
