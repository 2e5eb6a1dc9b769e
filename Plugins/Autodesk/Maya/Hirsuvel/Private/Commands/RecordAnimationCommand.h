// HvRecordAnimation: records the input strands of an animation cache node over a time range (Maya's animation range
// by default), clears its cache, or stops a recording, and shows the record buttons the resulting state.
#pragma once

#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class RecordAnimationCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvRecordAnimation";

    /// The node name argument, then "-c"/"-clear", "-a"/"-abort", "-st"/"-startTime", "-et"/"-endTime",
    /// "-cr"/"-clearOrRecord"; a refused step is reported and the syntax built so far returned.
    static MSyntax CreateSyntax();
    /// Fails when the node is no animation cache node ("Unable to get animation cache node" at Error) and with the
    /// status of a recording; clear (looked for first), clear-or-record and abort otherwise succeed.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
