// Objects the plug-in builds while the library loads, before Maya calls initializePlugin: the operator definition
// library (the groom dialogs, templates and commands use it) and the expression function "texture".
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Private/HvSeExpr.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
const Plugins::Hirsuvel::OperatorDefinitionLibrary& ModuleDefinitionLibrary =
    Plugins::Hirsuvel::GetOperatorDefinitionLibrary();

const bool TextureFunctionRegistered = (Zantiv::Hirsuvel::RegisterTextureFunction(), true);
} // namespace
} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
