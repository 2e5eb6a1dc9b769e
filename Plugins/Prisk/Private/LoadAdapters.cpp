// Adapter libraries: loading by kind, the descriptor and the globals hand-over.
#include "Plugins/Prisk/Private/LoadAdapters.h"

#include "Plugins/Prisk/Private/IPhysicsEngineAdapter.h"

#include "NativeTools/Assert.h"
#include "NativeTools/AssertManager.h"
#include "NativeTools/DynamicLibrary.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Profiler.h"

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

/// Adapter libraries are never released: engines and descriptors they made may be used until the process ends.
void KeepLoaded(const DynamicLibrary& library)
{
    static auto* loaded = new std::vector<DynamicLibrary>();
    loaded->push_back(library);
}

} // namespace

std::vector<IPhysicsEngineAdapterDescriptor*> LoadAdapters(int adapterKind, const std::wstring& folder)
{
    const wchar_t* name = GetAdapterLibraryName(adapterKind);
    const DynamicLibrary library = DynamicLibrary::Load(name, folder, nullptr);
    if (!library)
    {
        return {};
    }
    KeepLoaded(library);

    std::vector<IPhysicsEngineAdapterDescriptor*> descriptors;
    const auto getDescriptor =
        reinterpret_cast<GetAdapterDescriptorFunction>(library.GetSymbol("GetAdapterDescriptor"));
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

    const auto setGlobals = reinterpret_cast<SetGlobalsFunction>(library.GetSymbol("SetGlobals"));
    if (setGlobals != nullptr)
    {
        setGlobals(Log::GetLogger(), *AssertManager::Instance(), &Profile::GetProfilerInstance());
    }
    return descriptors;
}

} // namespace Zantiv::Plugins::Prisk
