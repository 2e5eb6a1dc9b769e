// HvRecordDynamics: starts, clears or aborts the recording of a dynamics node's simulation, telling the record
// buttons of the user interface the resulting state first.
#pragma once

#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class RecordDynamicsCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvRecordDynamics";

    /// The node name argument, then "-c"/"-clear", "-a"/"-abort", "-cr"/"-clearOrRecord"; a refused step is
    /// reported and the syntax built so far returned.
    static MSyntax CreateSyntax();
    /// Fails when the node is no dynamics node ("Unable to get dynamics node" at Error) or has no simulator.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
