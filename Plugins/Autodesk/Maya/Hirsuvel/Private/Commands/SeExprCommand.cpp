#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SeExprCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaExpressionProvider.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/UI/HvSeExprEditor.h"
#include "Plugins/Hirsuvel/UI/HvSeExprWidgetControl.h"

#include <maya/MArgDatabase.h>
#include <maya/MQtUtil.h>

#include <QLayout>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

using ::Zantiv::Plugins::Hirsuvel::HvSeExprEditor;
using ::Zantiv::Plugins::Hirsuvel::HvSeExprWidgetControl;

void* SeExprCommand::Create()
{
    auto* command = new SeExprCommand();
    command->setCommandString(TypeName);
    return command;
}

MSyntax SeExprCommand::CreateSyntax()
{
    MSyntax syntax;
    syntax.addFlag("-ap", "-attributePath", MSyntax::kString);
    syntax.addFlag("-bc", "-buildControl", MSyntax::kBoolean);
    syntax.addFlag("-e", "-enable", MSyntax::kBoolean);
    return syntax;
}

MStatus SeExprCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus SeExprCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        throw std::logic_error("Bad MStatus");
    }
    if (argDb.isFlagSet("-ap"))
    {
        argDb.getFlagArgument("-ap", 0, attributePath_);
    }
    if (argDb.isFlagSet("-bc"))
    {
        argDb.getFlagArgument("-bc", 0, buildControl_);
    }
    if (argDb.isFlagSet("-e"))
    {
        argDb.getFlagArgument("-e", 0, enable_);
    }
    return buildControl_ ? BuildControl() : OpenDialog();
}

MStatus SeExprCommand::BuildControl()
{
    QWidget* parent = MQtUtil::getCurrentParent();
    QLayout* layout = parent != nullptr ? parent->layout() : nullptr;
    if (layout == nullptr)
    {
        displayError("There is no current layout to hold the expression control");
        return MS::kFailure;
    }
    bool found = false;
    for (int i = 0; i < layout->count(); ++i)
    {
        if (auto* control = qobject_cast<HvSeExprWidgetControl*>(layout->itemAt(i)->widget()))
        {
            control->SetExpressionProvider(std::make_unique<MayaExpressionProvider>(attributePath_));
            found = true;
        }
    }
    if (!found)
    {
        auto* control = new HvSeExprWidgetControl(parent);
        control->SetExpressionProvider(std::make_unique<MayaExpressionProvider>(attributePath_));
        layout->addWidget(control);
    }
    return MS::kSuccess;
}

MStatus SeExprCommand::OpenDialog()
{
    QWidget* mainWindow = MQtUtil::mainWindow();
    if (mainWindow == nullptr)
    {
        displayError("The expression editor needs Maya's main window");
        return MS::kFailure;
    }
    auto* editor = new HvSeExprEditor(mainWindow);
    editor->SetExpressionProvider(std::make_unique<MayaExpressionProvider>(attributePath_));
    editor->show();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
