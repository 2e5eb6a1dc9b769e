// HvSeExpr: opens the per-strand expression editor on a node's expression attribute ("-ap"), as a dialog over
// Maya's main window or, with "-bc" true, as a control in the current attribute editor layout. Both need Maya's
// user interface: in batch mode the command fails with an error.
#pragma once

#include <maya/MPxCommand.h>
#include <maya/MString.h>
#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class SeExprCommand : public MPxCommand
{
public:
    static constexpr const char* TypeName = "HvSeExpr";

    static void* Create();
    static MSyntax CreateSyntax();
    /// Throws std::logic_error "Bad MStatus" (reported) when the arguments cannot be parsed. Fails with a shown
    /// error when there is no main window (dialog) or no current layout (control).
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
    MStatus BuildControl();
    MStatus OpenDialog();

    MString attributePath_;
    bool buildControl_ = false;
    bool enable_ = true;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
