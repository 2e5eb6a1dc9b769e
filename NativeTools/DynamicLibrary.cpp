// Dynamic libraries over dlopen.
#include "NativeTools/DynamicLibrary.h"

#include "NativeTools/Log.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"

#include <algorithm>
#include <dlfcn.h>
#include <fmt/format.h>
#include <utility>

namespace Zantiv
{

namespace
{

std::string LastLoadError()
{
    const char* text = ::dlerror();
    return text != nullptr ? std::string(text) : std::string("unknown error");
}

/// An address inside this library, for dladdr.
void OwnAddressMarker() {}

} // namespace

ModuleHandle LoadDynamicLibrary(std::wstring_view path, std::string* error)
{
    const std::string narrow = ToNarrowString(path);
    ::dlerror();
    ModuleHandle handle = ::dlopen(narrow.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr)
    {
        return handle;
    }
    const std::string reason = LastLoadError();
    if (error != nullptr)
    {
        *error = reason;
    }
    else
    {
        ZANTIV_LOG_WARNING(L"Could not load {}, error: {}", path, ToWideString(reason));
    }
    return nullptr;
}

DynamicLibrary::DynamicLibrary(ModuleHandle handle)
{
    if (handle != nullptr)
    {
        handle_ = std::shared_ptr<void>(handle, [](void* module) { ::dlclose(module); });
    }
}

DynamicLibrary::DynamicLibrary(std::wstring_view name, std::wstring_view folder)
{
    std::string error;
    *this = Load(name, folder, &error);
    if (!IsLoaded())
    {
        throw std::runtime_error(
            fmt::format("Failed to load dynamic library {}, error: {}", ToNarrowString(name), error));
    }
}

std::wstring DynamicLibrary::GetOwnFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&OwnAddressMarker), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] == '/')
    {
        const std::string_view path(info.dli_fname);
        return ToWideString(path.substr(0, path.find_last_of('/') + 1));
    }
    // The main program is reported by the name it was started with; ask the system for its real path.
    return GetModuleFolder(nullptr);
}

DynamicLibrary DynamicLibrary::Load(std::wstring_view name, std::wstring_view folder, std::string* error)
{
    std::wstring folderPart = GetDirectoryName(name);
    std::replace(folderPart.begin(), folderPart.end(), L'\\', L'/');
    const std::wstring fileName = L"lib" + GetFileName(name) + L".so";

    std::wstring loadFolder = CombinePath(folder, folderPart);
    if (!loadFolder.empty() && !IsRootedPath(loadFolder))
    {
        loadFolder = GetAbsolutePath(loadFolder);
    }
    const std::wstring ownFolder = GetOwnFolder();
    const std::wstring ownPath =
        ownFolder.empty() ? std::wstring() : CombinePath(CombinePath(ownFolder, folderPart), fileName);

    std::string firstError, secondError;
    ModuleHandle handle = nullptr;
    if (!loadFolder.empty())
    {
        const std::wstring path = CombinePath(loadFolder, fileName);
        handle = LoadDynamicLibrary(path, &firstError);
        if (handle == nullptr && !ownPath.empty() && ownPath != path)
        {
            handle = LoadDynamicLibrary(ownPath, &secondError);
        }
    }
    else if (!ownPath.empty())
    {
        handle = LoadDynamicLibrary(ownPath, &firstError);
    }
    else
    {
        firstError = "the folder of the loading library is unknown";
    }

    if (handle == nullptr)
    {
        std::string text = firstError;
        if (!secondError.empty() && secondError != firstError)
        {
            text += '\n';
            text += secondError;
        }
        if (error != nullptr)
        {
            *error = text;
        }
        else
        {
            ZANTIV_LOG_WARNING(L"Could not load {}, error: {}", name, ToWideString(text));
        }
    }
    return DynamicLibrary(handle);
}

void* DynamicLibrary::GetSymbol(const char* symbolName) const
{
    if (handle_ == nullptr || symbolName == nullptr)
    {
        return nullptr;
    }
    return ::dlsym(handle_.get(), symbolName);
}

} // namespace Zantiv
