// SinkManipulatorContextCommand (HvSinkManipulationTool): makes sink tools and edits or queries the last one's mode
// (-addsink or -modify) and the mirror type of the sinks it adds (-mirrorSink, 0 to 3); -selectedSink queries the
// sink selected on its manipulator (-1 for none).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementContextCommand.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SinkManipulatorContext;

class SinkManipulatorContextCommand : public ElementContextCommand
{
public:
    static void* Create() { return new SinkManipulatorContextCommand(); }
    SinkManipulatorContextCommand()
        : ElementContextCommand("-addsink")
    {
    }

protected:
    ElementManipulatorContext* MakeContext() override;
    MStatus AppendOwnFlags(MSyntax& syntax) override;
    /// -ms outside 0 to 3 fails (displayed), keeping the setting.
    MStatus EditOwnFlags(const MArgParser& arguments) override;
    /// -ss and -ms answer integers.
    bool QueryOwnFlags(const MArgParser& arguments) override;

private:
    SinkManipulatorContext* GetSinkContext() const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
