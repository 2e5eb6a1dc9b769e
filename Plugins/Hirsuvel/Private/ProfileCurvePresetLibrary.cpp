#include "Plugins/Hirsuvel/Private/ProfileCurvePresetLibrary.h"

#include "NativeTools/Log.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <filesystem>
#include <system_error>

namespace Zantiv::Plugins
{
namespace
{

void CreateFolders(const std::wstring& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder), error);
}

bool IsOneFolderName(const std::wstring& name)
{
    return name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos &&
           !std::filesystem::path(name).is_absolute();
}

} // namespace

ProfileCurvePresetLibrary::ProfileCurvePresetLibrary(std::wstring fileExtension, std::string typeName,
                                                     std::wstring applicationFolder, std::wstring presetFolder,
                                                     std::string environmentVariable)
    : fileExtension_(std::move(fileExtension))
    , typeName_(std::move(typeName))
    , applicationFolder_(std::move(applicationFolder))
    , presetFolder_(std::move(presetFolder))
    , environmentVariable_(std::move(environmentVariable))
{
    directory_ = GetDefaultDirectory();
    CreateFolders(directory_);
}

std::wstring ProfileCurvePresetLibrary::GetDefaultDirectory() const
{
    const std::string overridden = GetEnvironmentVariable(environmentVariable_);
    if (!overridden.empty())
    {
        return FromUtf8(overridden);
    }
    return CombinePath(CombinePath(CombinePath(GetCommonAppDataFolder(), L"Zantiv"), applicationFolder_),
                       presetFolder_);
}

std::wstring ProfileCurvePresetLibrary::GetPresetPath(std::wstring name) const
{
    if (name.empty())
    {
        return directory_;
    }
    if (!IsOneFolderName(name))
    {
        ZANTIV_LOG_WARNING("Preset name '{}' is not a folder name", ToNarrowString(std::wstring_view(name)));
        return std::wstring();
    }
    std::wstring path = CombinePath(directory_, name);
    CreateFolders(path);
    return path;
}

} // namespace Zantiv::Plugins
