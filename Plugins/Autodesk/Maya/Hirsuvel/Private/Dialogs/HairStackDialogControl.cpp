#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialogControl.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaHairStackModel.h"
#include "Plugins/Hirsuvel/UI/HairStackDialog.h"
#include "Plugins/Hirsuvel/UI/TableViewEventFilter.h"

#include <maya/MGlobal.h>
#include <maya/MQtUtil.h>
#include <maya/MString.h>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const char* const HairStackDialogControlName = "HvHairStackDialogContainer";

namespace
{

QPointer<Plugins::Hirsuvel::HairStackDialog>& ProcessDialog()
{
    static QPointer<Plugins::Hirsuvel::HairStackDialog> dialog;
    return dialog;
}

void RunOnControl(const char* command)
{
    MGlobal::executeCommand(MString(command) + HairStackDialogControlName, false, false);
}

bool ControlExists()
{
    int exists = 0;
    MGlobal::executeCommand(MString("workspaceControl -exists ") + HairStackDialogControlName, exists, false, false);
    return exists != 0;
}

/// The control's widget when it holds its content; a broken one is deleted.
QWidget* LookUpControl()
{
    QWidget* control = MQtUtil::findControl(HairStackDialogControlName);
    if (control == nullptr)
    {
        return nullptr;
    }
    if (control->children().size() == 2)
    {
        return control;
    }
    RunOnControl("deleteUI ");
    return nullptr;
}

} // namespace

QWidget* FindHairStackDialogControl()
{
    return LookUpControl();
}

Plugins::Hirsuvel::HairStackDialog* GetHairStackDialog()
{
    if (ProcessDialog().isNull())
    {
        return nullptr;
    }
    if (LookUpControl() == nullptr)
    {
        ProcessDialog().clear();
        return nullptr;
    }
    return ProcessDialog().data();
}

void CreateHairStackDialogWorkspaceControl()
{
    if (!ControlExists())
    {
        RunOnControl("workspaceControl -requiredPlugin \"Hirsuvel\" -dockToControl \"MainPane\" \"left\" "
                     "-label \"Hirsuvel Operators Stack\" -ui \"\" ");
    }
    QWidget* parent = MQtUtil::getCurrentParent();
    if (parent == nullptr)
    {
        return;
    }
    QWidget* container = CreateHairStackDialogWidget(nullptr);
    MQtUtil::addWidgetToMayaLayout(container, parent);
    RunOnControl("workspaceControl -e -uiScript \"HvShowHairStackDialog -ui\" ");
}

QWidget* CreateHairStackDialogWidget(QWidget* parent)
{
    auto* container = new QWidget(parent);
    container->setMinimumSize(250, 250);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(2, 2, 2, 2);
    const std::shared_ptr<MayaHairStackModel> model = MayaHairStackModel::GetInstance();
    auto* dialog = new Plugins::Hirsuvel::HairStackDialog(model, container);
    ProcessDialog() = dialog;
    layout->addWidget(dialog);
    auto* save = new QPushButton(QObject::tr("Save Groom"), container);
    layout->addWidget(save);
    QObject::connect(model.get(), SIGNAL(UpdateSelection(std::vector<QModelIndex>)), dialog,
                     SLOT(OnUpdateSelection(std::vector<QModelIndex>)));
    QObject::connect(save, SIGNAL(released()), model.get(), SLOT(OnSaveGroom()));
    return container;
}

void CloseHairStackDialog(MFnPlugin&)
{
    if (ControlExists())
    {
        RunOnControl("workspaceControl -e -close ");
    }
    // The plug-in is going: nothing of its user interface may outlive it (a container built into another layout,
    // the model's Maya callbacks, the table filter).
    if (!ProcessDialog().isNull())
    {
        delete ProcessDialog()->parentWidget();
    }
    MayaHairStackModel::ReleaseInstance();
    Plugins::Hirsuvel::TableViewEventFilter::DestroyInstance();
}

void HideHairStackDialogControl()
{
    if (ControlExists())
    {
        RunOnControl("workspaceControl -e -visible false ");
    }
}

void ShowHairStackDialogControl()
{
    if (ControlExists())
    {
        RunOnControl("workspaceControl -e -visible true ");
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
