// ProfileCurvePresetLibrary: the folders of profile-curve presets. The presets live in a folder of the common
// application-data folder (Zantiv/<application>/<sub-folder>) unless an environment variable names another; each
// preset is a folder of its own in there.
#pragma once

#include "Core/IPresetLibrary.h"

#include <string>

namespace Zantiv::Plugins
{

class ProfileCurvePresetLibrary final : public Core::IPresetLibrary
{
public:
    /// Stores the settings, makes the default folder the preset folder and creates it when missing (a failure is
    /// not reported: the caller's file operations fail later).
    ProfileCurvePresetLibrary(std::wstring fileExtension, std::string typeName, std::wstring applicationFolder,
                              std::wstring presetFolder, std::string environmentVariable);

    const std::wstring& GetFileExtension() const override { return fileExtension_; }
    const std::string& GetTypeName() const override { return typeName_; }
    /// The environment variable's value (UTF-8) when set and not empty, read on every call; else the common
    /// application-data folder / "Zantiv" / application folder / preset sub-folder.
    std::wstring GetDefaultDirectory() const override;
    /// An empty name gives the preset folder. A name must be one folder name: a name with a path separator, "." or
    /// "..", or an absolute path, is refused with a warning and gives an empty path (nothing is created).
    std::wstring GetPresetPath(std::wstring name) const override;
    /// The new folder is not created.
    void SetDirectory(std::wstring folder) override { directory_ = std::move(folder); }

private:
    std::wstring fileExtension_;
    std::string typeName_;
    std::wstring directory_;
    std::wstring applicationFolder_;
    std::wstring presetFolder_;
    std::string environmentVariable_;
};

} // namespace Zantiv::Plugins
