// Run-time loading of the system's own libraries (lib<Name>.so) by full path from a folder, kept loaded while any
// copy of the object lives, with look-up of their exported symbols by name.
#pragma once

#include "NativeTools/SystemTools.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Zantiv
{

/// Loads one library file by its path (dlopen, symbols bound at once, kept local to the library). Returns the
/// handle, or null on failure: with error given, the system's reason goes there and nothing is logged; without
/// it, "Could not load {path}, error: {reason}" is logged at Warning.
ModuleHandle LoadDynamicLibrary(std::wstring_view path, std::string* error = nullptr);

/// A loaded library. Copies share one reference-counted handle; the library is released when the last copy
/// goes. Moving leaves the source not loaded.
class DynamicLibrary
{
public:
    /// Not loaded.
    DynamicLibrary() = default;

    /// Load(name, folder) with a local error text; throws std::runtime_error
    /// "Failed to load dynamic library {name}, error: {reason}" when the library cannot be loaded.
    DynamicLibrary(std::wstring_view name, std::wstring_view folder);

    /// name is the library's name without the "lib" prefix and ".so" extension, and may start with a relative
    /// folder part ("plugins/Sim" or "plugins\\Sim"); folder is the folder to load from. The file loaded is
    /// folder/<folder part>/lib<file part>.so, a relative folder taken from the current folder. When that fails,
    /// or when folder and the folder part are both empty, the same name is tried in the folder of the library
    /// that holds this code (GetOwnFolder); a library is never looked for on a search path.
    /// On failure the result is not loaded, and the reasons of both attempts (once when they are equal, else one
    /// per line, the first attempt's first) go to error, or, when error is null, are logged at Warning as
    /// "Could not load {name}, error: {reasons}". Never throws for a load failure.
    static DynamicLibrary Load(std::wstring_view name, std::wstring_view folder, std::string* error);

    /// The folder of the shared library (or program) that this code is linked into, ending with '/'; empty when
    /// it cannot be found.
    static std::wstring GetOwnFolder();

    bool IsLoaded() const { return handle_ != nullptr; }
    explicit operator bool() const { return IsLoaded(); }
    ModuleHandle GetHandle() const { return handle_.get(); }

    /// The address of the exported symbol; null when the library is not loaded or has no such symbol. The
    /// address is valid while some copy of this object lives.
    void* GetSymbol(const char* symbolName) const;

    /// The exported function of that name as a pointer of type Function. Throws std::runtime_error
    /// "Function not found: {name}" when the library is not loaded or does not export the name.
    template <class Function>
    Function GetFunction(const char* name) const
    {
        void* symbol = GetSymbol(name);
        if (symbol == nullptr)
        {
            throw std::runtime_error(std::string("Function not found: ") + (name != nullptr ? name : ""));
        }
        return reinterpret_cast<Function>(symbol);
    }

private:
    explicit DynamicLibrary(ModuleHandle handle);

    std::shared_ptr<void> handle_;
};

} // namespace Zantiv
