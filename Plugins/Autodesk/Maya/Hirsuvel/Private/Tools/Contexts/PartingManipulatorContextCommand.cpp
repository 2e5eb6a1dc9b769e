#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PartingManipulatorContextCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PartingManipulatorContext.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ElementManipulatorContext* PartingManipulatorContextCommand::MakeContext()
{
    return new PartingManipulatorContext();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
