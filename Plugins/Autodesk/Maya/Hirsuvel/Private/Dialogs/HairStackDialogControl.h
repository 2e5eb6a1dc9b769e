// The docked workspace control that holds the operator-stack dialog: finding it (a control left without its
// dialog is removed), creating it docked to the left of Maya's main pane, showing, hiding and closing it, and the
// dialog it holds.
#pragma once

#include <maya/MFnPlugin.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class HairStackDialog;

/// "HvHairStackDialogContainer".
extern const char* const HairStackDialogControlName;

/// Closes the control when it exists (the plug-in's unload runs it).
void CloseHairStackDialog(MFnPlugin& plugin);
/// Whether the control exists with its dialog; a control without its dialog is deleted and false returned.
bool FindHairStackDialogControl();
/// Builds the dialog over the stack model (replacing an earlier one).
HairStackDialog& CreateHairStackDialogWidget();
/// Creates the control (shown, docked left of "MainPane", label "Hirsuvel Operators Stack", widget script
/// "HvShowHairStackDialog -ui") with the dialog in it; nothing when it exists.
void CreateHairStackDialogWorkspaceControl();
/// The dialog when its control exists, else null.
HairStackDialog* GetHairStackDialog();
void ShowHairStackDialogControl();
void HideHairStackDialogControl();
/// Whether the control exists and is visible.
bool IsHairStackDialogControlVisible();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
