// Reading a hair shape's hair and render settings without linking against its class: the shape publishes the
// address of its interface provider in its hidden "interfaceProvider" attribute, and these readers ask that
// provider for interfaces by name and id ("outputHair" 0x100103 IHair, "outputHair" 0x100101 the older
// interface, "outputRenderSettings" 0x100201 the render settings). None of them logs or throws.
#pragma once

#include "NativeTools/IInterfaceProvider.h"

#include <maya/MObject.h>

#include <memory>

namespace Zantiv::Hirsuvel
{
class IHair;
class IHairRenderingPropertiesContainer;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Hirsuvel
{
class IHair2__deprecated;
} // namespace Zantiv::Plugins::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The provider a node of the plug-in publishes, or null. Only the plug-in's own attribute is read: a node outside
/// the plug-in's type-id block, or an "interfaceProvider" attribute a user added, gives null.
IInterfaceProvider* GetInterfaceProvider(const MObject& node);

/// The node's output hair; empty when the node serves none. The interface is released once, when the last owner
/// lets go.
std::shared_ptr<::Zantiv::Hirsuvel::IHair> GetHairInterface(const MObject& node);

/// Fills hair with the older view of the node's output hair and renderSettings with its render settings (a
/// default container of one entry, radius 0.5, when the node serves none); true when the node served hair. Without
/// a provider both stay as they were; without hair, hair becomes empty and renderSettings stays as it was.
bool GetRenderSettingsInterface(const MObject& node, std::shared_ptr<Plugins::Hirsuvel::IHair2__deprecated>& hair,
                                std::shared_ptr<::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer>& renderSettings);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
