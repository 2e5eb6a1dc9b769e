// IPresetLibrary: where the preset files of one kind live and what they are called. The widgets and data objects
// that save and load presets ask it for the folder of a preset and write the files themselves.
#pragma once

#include <string>

namespace Zantiv
{
namespace Core
{

class IPresetLibrary
{
public:
    /// The extension of the preset files, with its dot.
    virtual const std::wstring& GetFileExtension() const = 0;
    virtual const std::string& GetTypeName() const = 0;
    /// The folder presets live in unless another is set.
    virtual std::wstring GetDefaultDirectory() const = 0;
    /// The folder of the named preset (created when missing); the preset folder itself for an empty name.
    virtual std::wstring GetPresetPath(std::wstring name) const = 0;
    virtual void SetDirectory(std::wstring folder) = 0;

protected:
    ~IPresetLibrary() = default;
};

} // namespace Core
} // namespace Zantiv
