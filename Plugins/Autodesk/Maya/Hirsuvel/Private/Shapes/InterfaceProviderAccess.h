// Reading a hair shape's hair without linking against its class: the shape publishes the address of its interface
// provider in its hidden "interfaceProvider" attribute, and these readers ask that provider for "outputHair"
// (0x100103, IHair). They depend on nothing but the Maya API and the interface headers, so renderer bridges built
// apart compile their own copies of them. None of them logs or throws.
#pragma once

#include "NativeTools/IInterfaceProvider.h"

#include <maya/MObject.h>

#include <memory>

namespace Zantiv::Hirsuvel
{
class IHair;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The provider a node of the plug-in publishes, or null. Only the plug-in's own attribute is read: a node outside
/// the plug-in's type-id block, or an "interfaceProvider" attribute a user added, gives null.
IInterfaceProvider* GetInterfaceProvider(const MObject& node);

/// The node's output hair; empty when the node serves none. The interface is released once, when the last owner
/// lets go.
std::shared_ptr<::Zantiv::Hirsuvel::IHair> GetHairInterface(const MObject& node);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
