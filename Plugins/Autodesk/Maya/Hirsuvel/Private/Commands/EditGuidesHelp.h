// The help text of HvEditGuides: the command's syntax and every flag with its values, as a MEL print statement.
#pragma once

#include <maya/MString.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

/// The help text, lines ended by newlines.
const MString& GetEditGuidesHelpText();

/// The help text as a MEL print statement (quotes and newlines escaped).
MString GetEditGuidesHelpStatement();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
