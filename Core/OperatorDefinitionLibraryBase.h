// The definition library that a host's library derives: it owns copies of the registered definitions, answers
// lookups by walking them in registration order, and finds the groom folder.
#pragma once

#include "Core/IOperatorDefinitionLibrary.h"

#include <string>
#include <vector>

namespace Zantiv
{
namespace Core
{

/// The folder rule: the environment variable's value (decoded as UTF-8) when it is set and not empty; otherwise
/// the common application-data folder joined with "Zantiv", the application folder and the sub-folder. The
/// folder is not created. Never fails.
std::wstring GetDataDirectory(const wchar_t* applicationFolderName, const wchar_t* groomSubfolderName,
                              const char* groomDirectoryVariable);

class OperatorDefinitionLibraryBase : public IOperatorDefinitionLibrary
{
public:
    /// Copies the five texts, starts without definitions and sets the current groom folder by the folder rule.
    OperatorDefinitionLibraryBase(const wchar_t* groomFileExtension, const char* groomFormatName,
                                  const wchar_t* applicationFolderName, const wchar_t* groomSubfolderName,
                                  const char* groomDirectoryVariable);
    ~OperatorDefinitionLibraryBase() override = default;

    const OperatorDefinition* FindDefinition(const char* name) const override;
    const OperatorDefinition* GetDefinition(OperatorType type) const override;
    const wchar_t* GetGroomFileExtension() const override { return groomFileExtension.c_str(); }
    const char* GetGroomFormatName() const override { return groomFormatName.c_str(); }
    std::wstring GetDefaultGroomDirectory() const override;
    std::wstring GetGroomDirectory() const override { return groomDirectory; }
    void SetGroomDirectory(std::wstring directory) override { groomDirectory = std::move(directory); }

    /// Appends a copy of the definition. An id that is already registered reports the failed check
    /// "GetDefinition( definition.type ) == nullptr" and throws std::logic_error with that text; nothing is
    /// added.
    void AddDefinition(const OperatorDefinition& definition);

protected:
    std::wstring groomFileExtension;
    std::string groomFormatName;
    std::wstring groomDirectory;
    std::wstring applicationFolderName;
    std::wstring groomSubfolderName;
    std::string groomDirectoryVariable;
    /// Owned copies in registration order; lookups walk it from the front.
    std::vector<OperatorDefinition> definitions;
};

} // namespace Core
} // namespace Zantiv
