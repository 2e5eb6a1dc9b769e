#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialogControl.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialog.h"

#include <maya/MGlobal.h>
#include <maya/MString.h>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const char* const HairStackDialogControlName = "HvHairStackDialogContainer";

namespace
{

std::unique_ptr<HairStackDialog>& Dialog()
{
    static std::unique_ptr<HairStackDialog> dialog;
    return dialog;
}

bool ControlExists()
{
    int exists = 0;
    MGlobal::executeCommand(MString("workspaceControl -exists ") + HairStackDialogControlName, exists, false, false);
    return exists != 0;
}

void RunOnControl(const char* flags)
{
    MGlobal::executeCommand(MString("workspaceControl ") + flags + " " + HairStackDialogControlName, false, false);
}

} // namespace

void CloseHairStackDialog(MFnPlugin&)
{
    if (ControlExists())
    {
        RunOnControl("-e -close");
    }
    Dialog().reset();
}

bool FindHairStackDialogControl()
{
    if (!ControlExists())
    {
        return false;
    }
    if (Dialog() == nullptr)
    {
        MGlobal::executeCommand(MString("deleteUI ") + HairStackDialogControlName, false, false);
        return false;
    }
    return true;
}

HairStackDialog& CreateHairStackDialogWidget()
{
    Dialog() = std::make_unique<HairStackDialog>(MayaHairStackModel::GetInstance());
    return *Dialog();
}

void CreateHairStackDialogWorkspaceControl()
{
    if (ControlExists())
    {
        return;
    }
    MGlobal::executeCommand(MString("workspaceControl -requiredPlugin \"Hirsuvel\" -dockToControl \"MainPane\" "
                                    "\"left\" -label \"Hirsuvel Operators Stack\" -uiScript "
                                    "\"HvShowHairStackDialog -ui\" ") +
                                HairStackDialogControlName,
                            false, false);
    CreateHairStackDialogWidget();
}

HairStackDialog* GetHairStackDialog()
{
    return ControlExists() ? Dialog().get() : nullptr;
}

void ShowHairStackDialogControl()
{
    if (ControlExists())
    {
        RunOnControl("-e -visible true");
    }
}

void HideHairStackDialogControl()
{
    if (ControlExists())
    {
        RunOnControl("-e -visible false");
    }
}

bool IsHairStackDialogControlVisible()
{
    int visible = 0;
    return ControlExists() &&
           MGlobal::executeCommand(MString("workspaceControl -q -visible ") + HairStackDialogControlName, visible,
                                   false, false) &&
           visible != 0;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
