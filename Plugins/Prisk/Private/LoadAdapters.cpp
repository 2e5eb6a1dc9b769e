// Adapter libraries: loading by kind, the descriptor and the globals hand-over.
#include "Plugins/Prisk/Private/LoadAdapters.h"

#include "Plugins/Prisk/Public/IPhysicsEngineAdapter.h"

#include "NativeTools/Assert.h"
#include "NativeTools/AssertManager.h"
#include "NativeTools/DynamicLibrary.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/Profiler.h"
#include "NativeTools/SystemTools.h"

#include <stdexcept>

namespace Zantiv::Plugins::Prisk
{
namespace
{

const wchar_t* GetAdapterLibraryName(int adapterKind)
{
    switch (adapterKind)
    {
    case AdapterKind_Cuda:
        return L"Zantiv.Plugins.Prisk.FlexAdapterCuda";
    case AdapterKind_D3D:
        return L"Zantiv.Plugins.Prisk.FlexAdapterD3D";
    default:
        ZANTIV_RAISE(std::logic_error, "Assert failed");
    }
}

} // namespace

std::vector<IPhysicsEngineAdapterDescriptor*> LoadAdapters(int adapterKind, const std::wstring& folder)
{
    const std::wstring fileName = std::wstring(L"lib") + GetAdapterLibraryName(adapterKind) + L".so";
    const std::wstring path = CombinePath(folder.empty() ? DynamicLibrary::GetOwnFolder() : folder, fileName);
    // By full path only, and never released: engines and descriptors it made may be used until the process ends.
    const ModuleHandle library = LoadDynamicLibrary(path);
    if (library == nullptr)
    {
        return {};
    }

    std::vector<IPhysicsEngineAdapterDescriptor*> descriptors;
    const auto getDescriptor =
        reinterpret_cast<GetAdapterDescriptorFunction>(GetLibraryFunction(library, "GetAdapterDescriptor"));
    if (getDescriptor == nullptr)
    {
        return descriptors;
    }
    IPhysicsEngineAdapterDescriptor* descriptor = getDescriptor();
    if (descriptor == nullptr)
    {
        return descriptors;
    }
    descriptors.push_back(descriptor);

    const auto setGlobals = reinterpret_cast<SetGlobalsFunction>(GetLibraryFunction(library, "SetGlobals"));
    if (setGlobals != nullptr)
    {
        setGlobals(Log::GetLogger(), *AssertManager::Instance(), &Profile::GetProfilerInstance());
    }
    return descriptors;
}

} // namespace Zantiv::Plugins::Prisk
