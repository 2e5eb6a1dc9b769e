// The docked workspace control "HvHairStackDialogContainer" that shows the operator stack view: a container with the
// stack dialog over the Maya stack model and a "Save Groom" button; creating, finding (a control left without its
// content is deleted), showing, hiding and closing it. All MEL runs with echo and undo off.
#pragma once

#include <maya/MFnPlugin.h>

class QWidget;

namespace Zantiv::Plugins::Hirsuvel
{
class HairStackDialog;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// "HvHairStackDialogContainer".
extern const char* const HairStackDialogControlName;

/// The control's widget when it holds its content (exactly two child objects); a control in another state is
/// deleted ("deleteUI") and null returned; null when there is none.
QWidget* FindHairStackDialogControl();
/// The dialog of the last container made, while its control holds it; null otherwise (the dialog is then
/// forgotten).
Plugins::Hirsuvel::HairStackDialog* GetHairStackDialog();
/// Creates the control docked left of "MainPane" when there is none, fills it when Maya gives a current parent and
/// sets its ui script "HvShowHairStackDialog -ui".
void CreateHairStackDialogWorkspaceControl();
/// A container (minimum 250 by 250) with a new dialog over the stack model and the "Save Groom" button, under the
/// parent (may be null). The dialog becomes the process's dialog.
QWidget* CreateHairStackDialogWidget(QWidget* parent);
/// Closes the control when it exists, then lets go of the stack view (the last container, the model, the table
/// filter): the unload of the show command runs it.
void CloseHairStackDialog(MFnPlugin& plugin);
void HideHairStackDialogControl();
void ShowHairStackDialogControl();
/// Whether the control exists and Maya reports it visible.
bool IsHairStackDialogControlVisible();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
