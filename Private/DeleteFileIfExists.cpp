#include "Private/DeleteFileIfExists.h"

#include "NativeTools/SystemTools.h"

namespace Zantiv
{

void DeleteFileIfExists(const std::wstring& path)
{
    if (FileExists(path))
    {
        DeleteFile(path);
    }
}

} // namespace Zantiv
