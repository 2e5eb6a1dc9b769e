// The plug-in's process-wide values and its settings file.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"

#include "NativeTools/PathTools.h"
#include "NativeTools/SystemTools.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

std::wstring PluginLoadPath;
ViewportHairDisplayMode ActiveViewportHairDisplayMode = ViewportHairDisplayMode::Gpu;
bool UseLegacyHairDrawing = false;
bool FloatingPointExceptionsEnabledAtLoad = false;

SettingsFile& GetConfigFile()
{
    static SettingsFile file(GetLocalAppDataFolder() + L"/HirsuvelMaya.ini");
    return file;
}

std::string ToLowerSettingValue(std::string value)
{
    for (char& c : value)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return value;
}

std::wstring GetTemporaryFilePath(const wchar_t* name)
{
    std::wstring folder = GetTempDirectory();
    if (folder.find_first_not_of(L" \t\r\n") == std::wstring::npos)
    {
        folder = L"/tmp";
    }
    return CombinePath(folder, name);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
