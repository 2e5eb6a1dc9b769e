#include "Plugins/Hirsuvel/Private/PriskHost.h"

#include "Plugins/Hirsuvel/Private/PriskDynamicLibrary.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Log.h"

#include <exception>

namespace Zantiv::Plugins::Prisk
{

std::shared_ptr<DynamicLibrary> Host::LoadedLibrary;
std::string Host::LoadError;

Host::Host(int libraryKind, std::wstring_view folder)
{
    if (!EnsureLibraryLoaded(folder))
    {
        return;
    }
    try
    {
        LoadedLibrary->SetLogger(Log::GetLogger());
        if (AssertManager** slot = LoadedLibrary->AssertManagerInstance())
        {
            *slot = *AssertManager::Instance();
        }
        CreateLibraryAndModel(libraryKind);
    }
    catch (const std::exception& error)
    {
        model_.reset();
        library_.reset();
        ZANTIV_LOG_ERROR("Prisk library set-up failed: {}", error.what());
    }
}

Host::~Host()
{
    model_.reset();
    library_.reset();
}

bool Host::EnsureLibraryLoaded(std::wstring_view folder)
{
    if (LoadedLibrary != nullptr)
    {
        return true;
    }
    // A failed load is final for the process, and was reported when it happened.
    if (!LoadError.empty())
    {
        return false;
    }
    try
    {
        LoadedLibrary = AcquireDynamicLibrary(folder, LoadError);
    }
    catch (const std::exception& error)
    {
        LoadError = error.what();
    }
    if (LoadedLibrary == nullptr)
    {
        if (LoadError.empty())
        {
            LoadError = "unknown error";
        }
        ZANTIV_LOG_ERROR("Could not load Prisk library: {}", LoadError);
        return false;
    }
    return true;
}

void Host::CreateLibraryAndModel(int libraryKind)
{
    library_ = LoadedLibrary->CreateSharedLibrary(libraryKind);
    if (library_ == nullptr)
    {
        ZANTIV_LOG_ERROR("Prisk library creation failed");
        return;
    }
    model_ = LoadedLibrary->CreateSharedModel(library_.get());
    if (model_ == nullptr)
    {
        ZANTIV_LOG_ERROR("Prisk model creation failed");
    }
}

} // namespace Zantiv::Plugins::Prisk
