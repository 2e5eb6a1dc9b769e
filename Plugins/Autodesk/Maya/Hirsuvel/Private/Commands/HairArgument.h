// Resolving the hair a query command names (a hair shape node or a plug carrying hair data) and reading its index
// arguments. Every fault is shown as a Maya error and thrown (DisplayedErrors.h).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MArgDatabase.h>
#include <maya/MMatrix.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

struct HairArgument
{
    /// The named shape's inclusive DAG matrix; identity for a plug.
    MMatrix worldMatrix;
    /// Keeps a plug's hair data (and its hair) alive; empty when a node was named.
    SharedData<HairData> hairData;
    /// The hair, not owned.
    Hair* hair = nullptr;
};

/// The hair named by the command argument at index, which is advanced past it. Throws "Expected a node or plug
/// argument at index {}", "Could not find node or plug '{}'", "No hair found in node '{}'", "Could not get HairData
/// from plug '{}'" (std::invalid_argument) and "No hair data" (std::logic_error).
HairArgument GetHairFromArgument(const MArgDatabase& argDb, unsigned& index);

/// The integer command argument at index, which is advanced past it, checked to lie in [0, bound). Throws
/// "Expected an integer argument at index {}" (std::invalid_argument) and "The index {} is outside the range of
/// [0, {})." (std::logic_error).
int ReadIndexArgument(const MArgDatabase& argDb, unsigned& index, int bound);

/// Throws "The index {} is outside the range of [0, {})." unless value lies in [0, bound).
void CheckIndex(int value, int bound);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
