// The plug-in's hold on the simulation library: one library object and one model with the "FlexAdapter" physics
// engine, made through the library that the first host loads for the whole process.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Zantiv::Plugins::Prisk
{

class ILibrary;
class IModel;
struct DynamicLibrary;

/// A host is either complete (library object and model) or empty, and never changes after construction. The
/// library is loaded by the first host whose load succeeds and kept until the process ends; after a failed load
/// every later host is empty and nothing more is logged.
class Host
{
public:
    /// Loads the library from the folder when no host has (kind 0: the CUDA engine adapter), hands it the
    /// process's logger and assertion manager, and makes the library object and the model. Never throws: a module
    /// that cannot be loaded or lacks an entry point is logged as the Error "Could not load Prisk library: " and
    /// the reason; a library object or model the library does not make as "Prisk library creation failed" or
    /// "Prisk model creation failed". The host then stays empty.
    Host(int libraryKind, std::wstring_view folder);
    /// Releases the model before the library object it was made on.
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    virtual bool GetIsSimulated() const { return isSimulated_; }
    virtual void SetIsSimulated(bool isSimulated) { isSimulated_ = isSimulated; }

    /// The library object and the model; null in an empty host.
    ILibrary* GetLibrary() const { return library_.get(); }
    IModel* GetModel() const { return model_.get(); }

    /// The library loaded for the process (null before a successful load, or after a failed one) and the reason
    /// the load failed (empty while none did).
    static const std::shared_ptr<DynamicLibrary>& GetLoadedLibrary() { return LoadedLibrary; }
    static const std::string& GetLoadError() { return LoadError; }

private:
    /// Loads the library for the process; false (after logging) when this host stays empty.
    static bool EnsureLibraryLoaded(std::wstring_view folder);
    void CreateLibraryAndModel(int libraryKind);

    static std::shared_ptr<DynamicLibrary> LoadedLibrary;
    static std::string LoadError;

    std::shared_ptr<ILibrary> library_;
    std::shared_ptr<IModel> model_;
    bool isSimulated_ = false;
};

} // namespace Zantiv::Plugins::Prisk
