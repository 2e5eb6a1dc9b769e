// The stand-in adapter's descriptor.
#include "StandIns/PhysicsAdapter/FlexAdapterDescriptor.h"

#include "StandIns/PhysicsAdapter/ParticleEngine.h"

#include "Plugins/Prisk/Public/IStringRegistry.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"

namespace Zantiv::PhysicsAdapter
{

FlexAdapterDescriptor& FlexAdapterDescriptor::GetInstance()
{
    static FlexAdapterDescriptor descriptor;
    return descriptor;
}

const char* FlexAdapterDescriptor::GetName() const
{
    return "FlexAdapter";
}

Plugins::Prisk::IPhysicsEngineAdapter*
FlexAdapterDescriptor::CreatePhysicsEngine(Plugins::Prisk::IModel* model, const Core::OperatorDefinition* settings)
{
    if (!ZANTIV_CHECK(settings != nullptr))
    {
        return nullptr;
    }
    return new ParticleEngine(model, *settings, messageIds_);
}

void FlexAdapterDescriptor::RegisterStrings(Plugins::Prisk::IStringRegistry* registry)
{
    if (!ZANTIV_CHECK(registry != nullptr))
    {
        return;
    }
    messageIds_.unsupportedGeometry = registry->RegisterString(L"FlexAdapter: unsupported geometry type");
    messageIds_.unknownGeometry = registry->RegisterString(L"FlexAdapter: the geometry is not simulated");
    messageIds_.unknownState = registry->RegisterString(L"FlexAdapter: unknown geometry state");
    ZANTIV_LOG_VERBOSE("FlexAdapter: registered its messages from id {}", messageIds_.unsupportedGeometry);
}

} // namespace Zantiv::PhysicsAdapter
