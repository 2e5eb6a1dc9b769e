// profileCurveControl: the attribute editor's profile-curve control. It creates a control in the current layout
// bound to a ramp attribute (or to an in-memory curve of a category), rebinds an existing control to another ramp
// ("-e"), or refreshes one from its ramp ("-u"). Not undoable.
#pragma once

#include <maya/MPlug.h>
#include <maya/MPxCommand.h>
#include <maya/MString.h>
#include <maya/MSyntax.h>

class MArgDatabase;

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class ProfileCurveControlCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "profileCurveControl";

    /// Edit mode, the control name, "-a"/"-attribute", "-l"/"-label", "-u"/"-update", "-min"/"-minValue",
    /// "-max"/"-maxValue", "-c"/"-category".
    static MSyntax CreateSyntax();
    /// Fails with a shown error without a name, without a layout to create in, without a ramp to rebind to and
    /// for a value range whose max is not above its min; and (an Error line) when "-u" or "-e" names no control.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
    static MStatus Update(const MString& name);
    MStatus Rebind(const MString& name, const MPlug& plug);
    MStatus Create(const MArgDatabase& argDb, const MString& name, const MPlug& plug);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
