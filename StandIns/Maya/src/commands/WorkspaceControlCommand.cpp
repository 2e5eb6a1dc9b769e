// workspaceControl: creates a docked control (its label, widget script, required plug-in and docking recorded; with
// a user interface its widget, filled by running the widget script), answers -exists, edits -visible and -close,
// and queries -visible, -label and -uiScript. hostGrabControl saves a picture of a named control.
#include <maya/MArgDatabase.h>
#include <maya/MGlobal.h>
#include <maya/MQtUtil.h>

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QSaveFile>
#include <QWidget>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/WorkspaceControls.h"

namespace MayaHost
{
namespace
{
class WorkspaceControlCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.enableQuery();
        s.enableEdit();
        s.addFlag("ex", "exists");
        s.addFlag("l", "label", MSyntax::kString);
        s.addFlag("rp", "requiredPlugin", MSyntax::kString);
        s.addFlag("dtc", "dockToControl", MSyntax::kString, MSyntax::kString);
        s.addFlag("ui", "uiScript", MSyntax::kString);
        s.addFlag("vis", "visible", MSyntax::kBoolean);
        s.addFlag("cl", "close");
        s.setObjectType(MSyntax::kStringObjects, 1, 1);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        const std::string name = ObjectNames(db)[0].asChar();
        WorkspaceControls& controls = WorkspaceControls::Get();
        WorkspaceControl* control = controls.find(name);
        if (db.isFlagSet("exists"))
        {
            setResult(control != nullptr);
            return MS::kSuccess;
        }
        if (!db.isQuery() && !db.isEdit())
            return create(db, name);
        if (control == nullptr)
            return MStatus(MS::kInvalidParameter, "workspaceControl: object '" + name + "' not found");
        return db.isQuery() ? query(db, *control) : edit(db, name, *control);
    }

private:
    MStatus create(const MArgDatabase& db, const std::string& name)
    {
        WorkspaceControl control;
        control.label = FlagString(db, "label", name);
        control.uiScript = FlagString(db, "uiScript");
        control.requiredPlugin = FlagString(db, "requiredPlugin");
        control.visible = FlagBool(db, "visible", true);
        const std::string script = control.uiScript;
        if (!WorkspaceControls::Get().create(name, control))
            return MStatus(MS::kInvalidParameter, "workspaceControl: the name '" + name + "' is taken");
        // Maya fills a new control by running its widget script, with the control as the current parent.
        if (!script.empty() && MQtUtil::mainWindow() != nullptr)
            MGlobal::executeCommand(MString(script.c_str()), false, false);
        setResult(MString(name.c_str()));
        return MS::kSuccess;
    }

    MStatus query(const MArgDatabase& db, const WorkspaceControl& control)
    {
        if (db.isFlagSet("visible"))
            setResult(control.visible);
        else if (db.isFlagSet("label"))
            setResult(MString(control.label.c_str()));
        else if (db.isFlagSet("uiScript"))
            setResult(MString(control.uiScript.c_str()));
        return MS::kSuccess;
    }

    MStatus edit(const MArgDatabase& db, const std::string& name, WorkspaceControl& control)
    {
        if (db.isFlagSet("close"))
        {
            WorkspaceControls::Get().remove(name);
            return MS::kSuccess;
        }
        control.visible = FlagBool(db, "visible", control.visible);
        if (control.widget)
            control.widget->setVisible(control.visible);
        control.label = FlagString(db, "label", control.label);
        control.uiScript = FlagString(db, "uiScript", control.uiScript);
        return MS::kSuccess;
    }
};
/// hostGrabControl <control> <file.png>: saves QWidget::grab of the named control (laid out first) as a PNG,
/// replacing the file only once the picture is written whole.
class GrabControlCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.setObjectType(MSyntax::kStringObjects, 2, 2);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        const MStringArray words = ObjectNames(db);
        QWidget* control = MQtUtil::findControl(words[0]);
        if (control == nullptr)
            return MStatus(MS::kNotFound, std::string("hostGrabControl: no control named '") + words[0].asChar() + "'");
        // Widgets put into a shown layout are shown by a posted event: Maya's event loop would have run it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        control->ensurePolished();
        if (QLayout* layout = control->layout())
            layout->activate();
        const QImage image = control->grab().toImage();
        QSaveFile file(QString::fromUtf8(words[1].asChar()));
        if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
            return MStatus(MS::kFailure, std::string("hostGrabControl: cannot write '") + words[1].asChar() + "'");
        return MS::kSuccess;
    }
};
} // namespace

void RegisterWorkspaceControlCommand(Session& session)
{
    AddBuiltinCommand(session, "workspaceControl", CreateCommand<WorkspaceControlCommand>,
                      WorkspaceControlCommand::Syntax);
    AddBuiltinCommand(session, "hostGrabControl", CreateCommand<GrabControlCommand>, GrabControlCommand::Syntax);
}

} // namespace MayaHost
