// The set of operator definitions that grooms may contain, looked up by name and id, with the groom-file
// settings of one host: file extension, format name and groom folder.
#pragma once

#include "Core/OperatorDefinition.h"

#include <string>

namespace Zantiv
{
namespace Core
{

class IOperatorDefinitionLibrary
{
public:
    /// The registered definition with that name (NamesMatch), or null.
    virtual const OperatorDefinition* FindDefinition(const char* name) const = 0;
    /// The registered definition with that operator id, or null.
    virtual const OperatorDefinition* GetDefinition(OperatorType type) const = 0;
    /// Extension of saved groom files, dot included.
    virtual const wchar_t* GetGroomFileExtension() const = 0;
    /// Format name: the name of the root element of groom template documents.
    virtual const char* GetGroomFormatName() const = 0;
    /// The default groom folder, computed afresh at every call.
    virtual std::wstring GetDefaultGroomDirectory() const = 0;
    /// The current groom folder.
    virtual std::wstring GetGroomDirectory() const = 0;
    virtual void SetGroomDirectory(std::wstring directory) = 0;
    virtual ~IOperatorDefinitionLibrary() = default;
};

} // namespace Core
} // namespace Zantiv
