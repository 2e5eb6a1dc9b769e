// HvGenerateClusters: makes a hair cluster node regenerate its render clusters now and keep them in its cache.
#pragma once

#include <maya/MArgList.h>
#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class GenerateClustersCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvGenerateClusters";

    /// One string argument: the hair cluster node's name.
    static MSyntax CreateSyntax();
    /// Fails, logging "Unable to get hair cluster node", when the argument names no hair cluster node; succeeds
    /// otherwise, whether or not the node could make clusters. Not undoable.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
