// The descriptor of the stand-in physics-engine adapter "FlexAdapter": its name, its engines and its message
// texts, registered with the string registry of the library that loads it.
#pragma once

#include "Plugins/Prisk/Public/IPhysicsEngineAdapter.h"

#include <cstdint>

namespace Zantiv::PhysicsAdapter
{

/// The ids of the adapter's message texts in the registry that registered them last (-1 before).
struct MessageIds
{
    std::int32_t unsupportedGeometry = -1;
    std::int32_t unknownGeometry = -1;
    std::int32_t unknownState = -1;
};

class FlexAdapterDescriptor : public Plugins::Prisk::IPhysicsEngineAdapterDescriptor
{
public:
    /// The process-wide descriptor that GetAdapterDescriptor hands out.
    static FlexAdapterDescriptor& GetInstance();

    /// "FlexAdapter".
    const char* GetName() const override;
    /// A new engine with the settings of the definition at their defaults; owned by the caller.
    Plugins::Prisk::IPhysicsEngineAdapter* CreatePhysicsEngine(Plugins::Prisk::IModel* model,
                                                               const Core::OperatorDefinition* settings) override;
    /// Registers the message texts and keeps their ids; a null registry is reported and ignored.
    void RegisterStrings(Plugins::Prisk::IStringRegistry* registry) override;

    const MessageIds& GetMessageIds() const { return messageIds_; }

private:
    MessageIds messageIds_;
};

} // namespace Zantiv::PhysicsAdapter
