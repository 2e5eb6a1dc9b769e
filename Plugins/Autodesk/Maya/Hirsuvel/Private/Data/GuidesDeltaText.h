// A guide edit as the arguments of a command: its text form (keyed values, strings quoted, numbers exact) and its
// reading back from an argument list.
#pragma once

#include "Private/GuideEditing/GuidesDelta.h"

#include <maya/MArgList.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The edit's parts selected by partFlags (GuidesDelta::Part_All for all) as text: "v 10 " and then each part's
/// key and values, every value followed by one blank. Never fails.
MString GuidesDeltaToString(const Zantiv::Hirsuvel::GuidesDelta& delta, unsigned partFlags);

/// The same parts as the arguments of a MEL command: the delta's keys as bare words (as a user types them), names
/// and other texts quoted, so that no name can change what the command does. Never fails.
MString GuidesDeltaToCommandArguments(const Zantiv::Hirsuvel::GuidesDelta& delta, unsigned partFlags);

/// Reads an edit from the arguments from *position (0 when position is null); then *position is one past the
/// last argument read. Fails, leaving delta as it was, when a value of the arguments cannot be used.
MStatus GuidesDeltaFromArgList(const MArgList& arguments, Zantiv::Hirsuvel::GuidesDelta& delta,
                               unsigned* position = nullptr);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
