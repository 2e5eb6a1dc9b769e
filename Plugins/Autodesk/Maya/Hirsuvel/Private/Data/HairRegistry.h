// The process-wide registry of live hair objects behind the profiling command's hair counts: off at start; while
// on, every hair constructed joins it and every hair destroyed leaves it. Disabling it forgets every member.
#pragma once

#include <cstdint>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;

/// Switches the registry on or off; a change from on to off forgets the registered hairs. Never fails.
void EnableHairRegistry(bool enable);
bool IsHairRegistryEnabled();
/// Adds the hair when the registry is on; true when it was added. Never fails.
bool RegisterHair(const Hair* hair);
/// Removes the hair whether or not the registry is on (needed only for hairs RegisterHair added). Never fails.
void UnregisterHair(const Hair* hair);

/// The number of registered hairs.
std::int32_t GetHairObjectCount();
/// " 0x<address>" for every registered hair, in address order.
std::string GetHairObjectsText();
/// The strands of all registered hairs.
std::int32_t GetHairStrandCount();
/// The memory of the registered hairs' arrays in KiB, an array shared by several hairs counted once (guides are
/// not followed).
std::int32_t GetHairMemoryUsage();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
