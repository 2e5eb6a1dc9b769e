// workspaceControl: creates a docked control (its label, widget script, required plug-in and docking recorded),
// answers -exists, edits -visible and -close, and queries -visible, -label and -uiScript.
#include <maya/MArgDatabase.h>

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
        if (!WorkspaceControls::Get().create(name, control))
            return MStatus(MS::kInvalidParameter, "workspaceControl: the name '" + name + "' is taken");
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
        control.label = FlagString(db, "label", control.label);
        control.uiScript = FlagString(db, "uiScript", control.uiScript);
        return MS::kSuccess;
    }
};
} // namespace

void RegisterWorkspaceControlCommand(Session& session)
{
    AddBuiltinCommand(session, "workspaceControl", CreateCommand<WorkspaceControlCommand>,
                      WorkspaceControlCommand::Syntax);
}

} // namespace MayaHost
