// The entry points of the stand-in adapter library that the simulation library looks up, and one that tests use
// to read an engine's call log.
#include "StandIns/PhysicsAdapter/FlexAdapterDescriptor.h"
#include "StandIns/PhysicsAdapter/ParticleEngine.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Profiler.h"

#define FLEX_ADAPTER_EXPORT extern "C" __attribute__((visibility("default")))

using namespace Zantiv;

/// The adapter's descriptor; never null.
FLEX_ADAPTER_EXPORT Plugins::Prisk::IPhysicsEngineAdapterDescriptor* GetAdapterDescriptor()
{
    return &PhysicsAdapter::FlexAdapterDescriptor::GetInstance();
}

/// Makes the loader's logger, assertion manager and profiler this library's own; null restores this library's
/// default of each.
FLEX_ADAPTER_EXPORT void SetGlobals(Log::ILogger* logger, AssertManager* assertManager, Profile::Profiler* profiler)
{
    // This library's own manager stays reachable while another one is installed.
    static AssertManager* const ownManager = *AssertManager::Instance();
    Log::SetLogger(logger);
    *AssertManager::Instance() = assertManager != nullptr ? assertManager : ownManager;
    Profile::Profiler::SetInstance(profiler);
}

/// The call log of an engine made by this library ("" for null).
FLEX_ADAPTER_EXPORT const char* GetEngineCallLog(const Plugins::Prisk::IPhysicsEngineAdapter* engine)
{
    const auto* particleEngine = dynamic_cast<const PhysicsAdapter::ParticleEngine*>(engine);
    return particleEngine != nullptr ? particleEngine->GetCallLog().c_str() : "";
}
