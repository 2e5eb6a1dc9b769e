#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/RenderSettingsAccess.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/Hair/HairRenderingProperties.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
constexpr std::uint32_t OlderHairId = 0x100101;
constexpr std::uint32_t RenderSettingsId = 0x100201;
} // namespace

bool GetRenderSettingsInterface(const MObject& node, std::shared_ptr<Plugins::Hirsuvel::IHair2__deprecated>& hair,
                                std::shared_ptr<::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer>& renderSettings)
{
    IInterfaceProvider* const provider = GetInterfaceProvider(node);
    if (provider == nullptr)
    {
        return false;
    }
    hair = ShareInterface<Plugins::Hirsuvel::IHair2__deprecated>(provider->GetInterface("outputHair", OlderHairId));
    if (!hair)
    {
        return false;
    }
    renderSettings = ShareInterface<::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer>(
        provider->GetInterface("outputRenderSettings", RenderSettingsId));
    if (!renderSettings)
    {
        auto defaults = std::make_shared<Plugins::Hirsuvel::HairRenderingPropertiesContainer>();
        defaults->GetOrAddProperties("");
        renderSettings = std::move(defaults);
    }
    return true;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
