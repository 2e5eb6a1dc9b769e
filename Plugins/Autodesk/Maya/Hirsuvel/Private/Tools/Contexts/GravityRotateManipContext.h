// GravityRotateManipContext: the gravity direction tool, which turns the direction of the selected gravity nodes.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DirectionPlaneManipContext.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GravityRotateManipContext : public DirectionPlaneManipContext
{
public:
    /// The context command that makes this tool.
    static constexpr const char* CommandName = "HvGravityManipulationTool";

    GravityRotateManipContext()
        : DirectionPlaneManipContext("HvGravityRotateManipulatorContext", "Change Gravity Direction", "GravityNode")
    {
    }
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
