// Reading a hair shape's older hair interface and its render settings through its interface provider
// ("outputHair" 0x100101, "outputRenderSettings" 0x100201), for the plug-in's own exporters and commands. Never
// logs or throws.
#pragma once

#include <maya/MObject.h>

#include <memory>

namespace Zantiv::Hirsuvel
{
class IHairRenderingPropertiesContainer;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Hirsuvel
{
class IHair2__deprecated;
} // namespace Zantiv::Plugins::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Fills hair with the older view of the node's output hair and renderSettings with its render settings (a
/// default container of one entry, radius 0.5, when the node serves none); true when the node served hair. Without
/// a provider both stay as they were; without hair, hair becomes empty and renderSettings stays as it was.
bool GetRenderSettingsInterface(const MObject& node, std::shared_ptr<Plugins::Hirsuvel::IHair2__deprecated>& hair,
                                std::shared_ptr<::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer>& renderSettings);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
