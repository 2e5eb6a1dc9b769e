// DragBrushCommand (HvDragBrush): one straight stroke of the current grooming brush without the mouse, from a start
// to an end position of the view in equal steps. The stroke's edit is recorded, undone and redone by the brush's
// own tool command; this command is not undoable itself.
#pragma once

#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class DragBrushCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvDragBrush";

    /// Start x, start y, end x, end y (view pixels, origin at the bottom left) and the step count.
    static MSyntax CreateSyntax();

    /// Fails without a brush tool set up, or with arguments that cannot be read; no stroke is started then.
    MStatus doIt(const MArgList& args) override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
