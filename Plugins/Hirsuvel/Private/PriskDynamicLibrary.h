// The simulation library as the plug-in binds it at run time: the loaded module with its six life-cycle entry
// points, loaded once per process from a folder and shared by every simulator that uses it.
#pragma once

#include "NativeTools/DynamicLibrary.h"

#include <memory>
#include <string>
#include <string_view>

namespace Zantiv
{
class AssertManager;
namespace Log
{
class ILogger;
}
} // namespace Zantiv

namespace Zantiv::Plugins::Prisk
{

class ILibrary;
class IModel;

/// Always held by a shared pointer: the objects it creates keep it (and with it the module) alive until the last
/// of them is released.
struct DynamicLibrary : std::enable_shared_from_this<DynamicLibrary>
{
    using CreateLibraryFunction = ILibrary* (*)(int kind);
    using DeleteLibraryFunction = void (*)(ILibrary* library);
    using CreateModelFunction = IModel* (*)(ILibrary* library);
    using DeleteModelFunction = void (*)(IModel* model);
    using SetLoggerFunction = void (*)(Log::ILogger* logger);
    using AssertManagerInstanceFunction = AssertManager** (*)();

    /// Binds the six entry points of the loaded module, in the order CreateLibrary, DeleteLibrary, CreateModel,
    /// DeleteModel, SetLogger, AssertManagerInstance. Throws std::runtime_error "Library not loaded" for a module
    /// that is not loaded, and "Function <name> not found" at the first name the module does not export (the later
    /// names are not looked up).
    explicit DynamicLibrary(Zantiv::DynamicLibrary loadedModule);

    /// A new library object of the kind (0: the CUDA engine adapter), released through DeleteLibrary; empty when
    /// the library made none.
    std::shared_ptr<ILibrary> CreateSharedLibrary(int kind) const;
    /// A new model on the library object with the "FlexAdapter" engine asked for (whether the library has it is not
    /// checked), released through DeleteModel; empty when the library made none.
    std::shared_ptr<IModel> CreateSharedModel(ILibrary* library) const;

    Zantiv::DynamicLibrary module;
    CreateLibraryFunction CreateLibrary = nullptr;
    DeleteLibraryFunction DeleteLibrary = nullptr;
    CreateModelFunction CreateModel = nullptr;
    DeleteModelFunction DeleteModel = nullptr;
    SetLoggerFunction SetLogger = nullptr;
    AssertManagerInstanceFunction AssertManagerInstance = nullptr;
};

/// The library loaded last, while some holder keeps it.
std::weak_ptr<DynamicLibrary>& GetLibraryCache();

/// The cached library when one is alive; otherwise loads "Zantiv.Plugins.Prisk" from the folder and binds it.
/// Returns null when the module cannot be loaded, with the system's reason appended to errorText (nothing is
/// logged). Throws std::runtime_error as the binding does when the module lacks an entry point.
std::shared_ptr<DynamicLibrary> AcquireDynamicLibrary(std::wstring_view folder, std::string& errorText);

} // namespace Zantiv::Plugins::Prisk
