// PartingManipulatorContextCommand (HvPartingManipulationTool): makes parting tools and edits or queries the last
// one's mode: -addparting (add) or -modify.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementContextCommand.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PartingManipulatorContextCommand : public ElementContextCommand
{
public:
    static void* Create() { return new PartingManipulatorContextCommand(); }
    PartingManipulatorContextCommand()
        : ElementContextCommand("-addparting")
    {
    }

protected:
    ElementManipulatorContext* MakeContext() override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
