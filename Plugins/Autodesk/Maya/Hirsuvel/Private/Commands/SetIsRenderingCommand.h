// HvSetIsRendering: tells every render-aware object of the plug-in that rendering starts (true) or ends (false),
// so that their nodes switch between viewport and render settings.
#pragma once

#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class SetIsRenderingCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvSetIsRendering";

    static MSyntax CreateSyntax();
    /// Without a boolean argument: shows "Expected boolean value" and fails, notifying nothing.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
