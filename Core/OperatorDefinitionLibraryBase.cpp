#include "Core/OperatorDefinitionLibraryBase.h"

#include "Core/NameMatch.h"
#include "NativeTools/Assert.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <stdexcept>

namespace Zantiv
{
namespace Core
{

namespace
{

std::wstring TextOrEmpty(const wchar_t* text)
{
    return text != nullptr ? std::wstring(text) : std::wstring();
}

std::string TextOrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

std::wstring GetDataDirectory(const wchar_t* applicationFolderName, const wchar_t* groomSubfolderName,
                              const char* groomDirectoryVariable)
{
    const std::string value = GetEnvironmentVariable(TextOrEmpty(groomDirectoryVariable));
    if (!value.empty())
    {
        return FromUtf8(value);
    }
    std::wstring folder = CombinePath(std::wstring_view(GetCommonAppDataFolder()), std::wstring_view(L"Zantiv"));
    folder = CombinePath(std::wstring_view(folder), std::wstring_view(TextOrEmpty(applicationFolderName)));
    return CombinePath(std::wstring_view(folder), std::wstring_view(TextOrEmpty(groomSubfolderName)));
}

OperatorDefinitionLibraryBase::OperatorDefinitionLibraryBase(const wchar_t* groomFileExtension_,
                                                             const char* groomFormatName_,
                                                             const wchar_t* applicationFolderName_,
                                                             const wchar_t* groomSubfolderName_,
                                                             const char* groomDirectoryVariable_)
    : groomFileExtension(TextOrEmpty(groomFileExtension_))
    , groomFormatName(TextOrEmpty(groomFormatName_))
    , applicationFolderName(TextOrEmpty(applicationFolderName_))
    , groomSubfolderName(TextOrEmpty(groomSubfolderName_))
    , groomDirectoryVariable(TextOrEmpty(groomDirectoryVariable_))
{
    groomDirectory = GetDefaultGroomDirectory();
}

const OperatorDefinition* OperatorDefinitionLibraryBase::FindDefinition(const char* name) const
{
    for (const OperatorDefinition& definition : definitions)
    {
        if (NamesMatch(definition.name, name))
        {
            return &definition;
        }
    }
    return nullptr;
}

const OperatorDefinition* OperatorDefinitionLibraryBase::GetDefinition(OperatorType type) const
{
    for (const OperatorDefinition& definition : definitions)
    {
        if (definition.type == type)
        {
            return &definition;
        }
    }
    return nullptr;
}

std::wstring OperatorDefinitionLibraryBase::GetDefaultGroomDirectory() const
{
    return GetDataDirectory(applicationFolderName.c_str(), groomSubfolderName.c_str(), groomDirectoryVariable.c_str());
}

void OperatorDefinitionLibraryBase::AddDefinition(const OperatorDefinition& definition)
{
    if (GetDefinition(definition.type) != nullptr)
    {
        RaiseAssertFailure<std::logic_error>("GetDefinition( definition.type ) == nullptr", "", ZANTIV_LOCATION);
    }
    definitions.push_back(definition);
}

} // namespace Core
} // namespace Zantiv
