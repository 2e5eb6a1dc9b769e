// SymmetryRotateManipContext: the symmetry plane tool, which turns the plane of the selected symmetry nodes.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DirectionPlaneManipContext.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SymmetryRotateManipContext : public DirectionPlaneManipContext
{
public:
    /// The context command that makes this tool.
    static constexpr const char* CommandName = "HvSymmetryManipulationTool";

    SymmetryRotateManipContext()
        : DirectionPlaneManipContext("HvSymmetryManipulatorContext", "Edit Symmetry Plane", "SymmetryNode")
    {
    }
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
