// The commands that drive the operator-stack dialog: HvShowHairStackDialog shows, hides, toggles or builds the
// docked dialog; HvUpdateHairStackDialog refreshes the stack model or suspends and resumes its refresh;
// HvGetHairStackDialogNodes reads the rows; HvShowEndResult switches the end result of the stack. None is
// undoable, and each fails with a shown error rather than throwing out of doIt.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HvBaseCommand.h"

#include <maya/MSyntax.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

inline constexpr char ShowHairStackDialogName[] = "ShowHairStackDialog";
inline constexpr char UpdateHairStackDialogName[] = "UpdateHairStackDialog";
inline constexpr char GetHairStackDialogNodesName[] = "GetHairStackDialogNodes";
inline constexpr char ShowEndResultName[] = "ShowEndResult";

class ShowHairStackDialog : public HvBaseCommand<ShowHairStackDialog, ShowHairStackDialogName>
{
public:
    /// "-sh"/"-show", "-hd"/"-hide", "-ui"/"-createUI"; query mode: whether the dialog is shown.
    static MSyntax CreateSyntax();
    /// Without flags toggles the dialog (creating it shown when there is none); "-show" wins over "-hide".
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

class UpdateHairStackDialog : public HvBaseCommand<UpdateHairStackDialog, UpdateHairStackDialogName>
{
public:
    /// "-d"/"-disable" suspends the model's refresh once more, "-e"/"-enable" resumes once (not below 0) and
    /// refreshes; without flags it refreshes (unless suspended).
    static MSyntax CreateSyntax();
    MStatus doIt(const MArgList& arguments) override;
};

class GetHairStackDialogNodes : public HvBaseCommand<GetHairStackDialogNodes, GetHairStackDialogNodesName>
{
public:
    /// "-s"/"-selection", "-it"/"-itemTypes", "-hsi"/"-hasStateIcon", "-i"/"-index" (long).
    static MSyntax CreateSyntax();
    /// The rows' node names, or their item types, selection or state icons; one row's with "-i" (an index out of
    /// range fails with "-i argument out of range").
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

class ShowEndResult : public HvBaseCommand<ShowEndResult, ShowEndResultName>
{
public:
    /// One bool argument; query mode: the current state.
    static MSyntax CreateSyntax();
    /// Fails with "Stack dialog not found" before the stack model exists.
    MStatus doIt(const MArgList& arguments) override;

private:
    MStatus Run(const MArgList& arguments);
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
