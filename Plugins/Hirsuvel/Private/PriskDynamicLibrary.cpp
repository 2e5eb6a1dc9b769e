#include "Plugins/Hirsuvel/Private/PriskDynamicLibrary.h"

#include "Plugins/Prisk/Public/IModel.h"

#include <stdexcept>

namespace Zantiv::Plugins::Prisk
{

namespace
{

template <class Function>
Function BindEntryPoint(const Zantiv::DynamicLibrary& module, const char* name)
{
    void* symbol = module.GetSymbol(name);
    if (symbol == nullptr)
    {
        throw std::runtime_error(std::string("Function ") + name + " not found");
    }
    return reinterpret_cast<Function>(symbol);
}

} // namespace

DynamicLibrary::DynamicLibrary(Zantiv::DynamicLibrary loadedModule)
    : module(std::move(loadedModule))
{
    if (!module.IsLoaded())
    {
        throw std::runtime_error("Library not loaded");
    }
    CreateLibrary = BindEntryPoint<CreateLibraryFunction>(module, "CreateLibrary");
    DeleteLibrary = BindEntryPoint<DeleteLibraryFunction>(module, "DeleteLibrary");
    CreateModel = BindEntryPoint<CreateModelFunction>(module, "CreateModel");
    DeleteModel = BindEntryPoint<DeleteModelFunction>(module, "DeleteModel");
    SetLogger = BindEntryPoint<SetLoggerFunction>(module, "SetLogger");
    AssertManagerInstance = BindEntryPoint<AssertManagerInstanceFunction>(module, "AssertManagerInstance");
}

std::shared_ptr<ILibrary> DynamicLibrary::CreateSharedLibrary(int kind) const
{
    ILibrary* library = CreateLibrary(kind);
    if (library == nullptr)
    {
        return {};
    }
    // The deleter holds the binding, so the module stays loaded while the object lives.
    return std::shared_ptr<ILibrary>(
        library, [owner = weak_from_this().lock(), remove = DeleteLibrary](ILibrary* object) { remove(object); });
}

std::shared_ptr<IModel> DynamicLibrary::CreateSharedModel(ILibrary* library) const
{
    IModel* model = CreateModel(library);
    if (model == nullptr)
    {
        return {};
    }
    std::shared_ptr<IModel> shared(model, [owner = weak_from_this().lock(), remove = DeleteModel](IModel* object)
                                   { remove(object); });
    shared->EnablePhysics("FlexAdapter", true);
    return shared;
}

std::weak_ptr<DynamicLibrary>& GetLibraryCache()
{
    static std::weak_ptr<DynamicLibrary> cache;
    return cache;
}

std::shared_ptr<DynamicLibrary> AcquireDynamicLibrary(std::wstring_view folder, std::string& errorText)
{
    std::weak_ptr<DynamicLibrary>& cache = GetLibraryCache();
    if (std::shared_ptr<DynamicLibrary> cached = cache.lock())
    {
        return cached;
    }
    std::string reason;
    Zantiv::DynamicLibrary module = Zantiv::DynamicLibrary::Load(L"Zantiv.Plugins.Prisk", folder, &reason);
    if (!module.IsLoaded())
    {
        errorText += reason;
        return {};
    }
    auto library = std::make_shared<DynamicLibrary>(std::move(module));
    cache = library;
    return library;
}

} // namespace Zantiv::Plugins::Prisk
