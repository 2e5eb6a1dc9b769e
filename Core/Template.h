// A groom saved as a document: name, title, thumbnail and the stack as operator templates (the first usually the
// base object), read and written as XML in the groom format of a definition library.
#pragma once

#include "Core/IOperatorDefinitionLibrary.h"
#include "Core/OperatorTemplate.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Zantiv
{
namespace Core
{

class Template
{
public:
    /// The name, or null when it is empty.
    const wchar_t* GetName() const { return name.empty() ? nullptr : name.c_str(); }
    void SetName(std::wstring_view value) { name.assign(value); }
    /// The title, or null when it is empty.
    const wchar_t* GetTitle() const { return title.empty() ? nullptr : title.c_str(); }
    void SetTitle(std::wstring_view value) { title.assign(value); }
    /// Base64 text of a PNG picture; a null text empties it.
    void SetThumbnailPngBase64(const char* text) { thumbnailPngBase64 = text != nullptr ? text : ""; }
    const std::string& GetThumbnailPngBase64() const { return thumbnailPngBase64; }

    /// Bottom of the stack first.
    std::vector<OperatorTemplate>& GetOperators() { return operators; }
    const std::vector<OperatorTemplate>& GetOperators() const { return operators; }
    /// Appends a new operator template (invalid id, nothing stored) and returns it.
    OperatorTemplate& AddOperator();
    /// Removes the last operator template; nothing happens when there is none.
    void RemoveLastOperator();

    /// A text starting with '<' is the document itself (UTF-8); any other text is the path of a file, parsed with
    /// encoding detection. Appends the operators and sets name and title (the thumbnail is not read). Returns
    /// false, after logging why, for an empty text, an unreadable file, malformed XML (truncated documents
    /// included) or content that LoadFromXmlDocument refuses; operators read before a content error stay in the
    /// list. Never throws for bad input.
    bool Load(std::wstring_view text, const IOperatorDefinitionLibrary& library);

    /// Writes the document to the path with tab indentation: into a new file beside the target, renamed over it
    /// only when the whole document was written, so a failed save leaves an earlier file intact. An empty path
    /// reports the failed check "!filePath.empty()". Returns whether the file was written. An operator template
    /// without a definition stops the document after a failed check, and the partial document is still written.
    bool Save(std::wstring_view filePath, const IOperatorDefinitionLibrary& library) const;

    /// The document Save writes, as text.
    std::string SaveToString(const IOperatorDefinitionLibrary& library) const;

    /// Reads the root element named by the library's format name. Returns false silently without it; false after
    /// a report for a missing "Stack", an operator the library does not know, a malformed or non-finite number
    /// (the message names it), or mesh data whose counts, offsets or indices do not fit together.
    bool LoadFromXmlDocument(const pugi::xml_document& document, const IOperatorDefinitionLibrary& library);

    /// Appends the template's elements to the document.
    void SaveToXmlDocument(pugi::xml_document& document, const IOperatorDefinitionLibrary& library) const;

    /// The text of the "Thumbnail" child of the root element rootName of a groom file, without loading the
    /// template; empty when the file does not parse, has no such root (a failed check "groomNode") or no
    /// thumbnail.
    static std::string LoadThumbnailPngBase64(std::wstring_view filePath, const char* rootName);

    /// The path unchanged when it already ends with the extension (exact comparison), else with it appended.
    static std::wstring EnsureFileExtension(std::wstring_view path, std::wstring_view extension);

private:
    std::wstring name;
    std::wstring title;
    std::string thumbnailPngBase64;
    std::vector<OperatorTemplate> operators;
};

} // namespace Core
} // namespace Zantiv
