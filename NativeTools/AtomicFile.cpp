// Whole-file replacement through the shared atomic save.
#include "NativeTools/AtomicFile.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"

#include <cerrno>

namespace Zantiv
{

bool WriteFileAtomically(std::wstring_view path, std::string_view content, std::string* error)
{
    int code = 0;
    if (ReplaceFileContent(ToNarrowString(path), content, nullptr, &code))
    {
        return true;
    }
    errno = code;
    if (error != nullptr)
    {
        *error = GetLastErrorText();
    }
    return false;
}

} // namespace Zantiv
