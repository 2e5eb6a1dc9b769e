// HvPrintHairInfo: logs the strand count of a node's hair as the renderer bridges read it, through the node's
// interface provider; with "-r" the reads are wrapped in HvSetIsRendering true and false.
#pragma once

#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class PrintHairInfoCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvPrintHairInfo";

    static MSyntax CreateSyntax();
    /// Fails only when the arguments cannot be read or the name is no node (reported); a node that is not hair
    /// logs "Object is not hair" and succeeds.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
