// workspace: the session's project: its root folder (-rootDirectory, -fullName, -shortName), opening another
// (-openWorkspace), its file rules (-fileRule, -fileRuleEntry, -fileRuleList, -removeFileRuleEntry), expanding
// names relative to the root (-expandName), the current folder of file dialogs (-directory) and making folders
// (-create).
#include <filesystem>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"

namespace MayaHost
{
namespace
{
class WorkspaceCommand : public ParsedCommand<>
{
public:
    static MSyntax Syntax()
    {
        MSyntax s;
        s.addFlag("rd", "rootDirectory");
        s.addFlag("fn", "fullName");
        s.addFlag("sn", "shortName");
        s.addFlag("o", "openWorkspace");
        s.addFlag("fr", "fileRule", MSyntax::kString, MSyntax::kString);
        s.addFlag("fre", "fileRuleEntry", MSyntax::kString);
        s.makeFlagQueryWithFullArgs("fre", false);
        s.addFlag("frl", "fileRuleList");
        s.addFlag("rfr", "removeFileRuleEntry", MSyntax::kString);
        s.addFlag("en", "expandName", MSyntax::kString);
        s.makeFlagQueryWithFullArgs("en", false);
        s.addFlag("dir", "directory", MSyntax::kString);
        s.addFlag("cr", "create", MSyntax::kString);
        s.setObjectType(MSyntax::kStringObjects, 0, 1);
        s.enableQuery(true);
        return s;
    }

    MStatus run(const MArgDatabase& db) override
    {
        Workspace& workspace = Session::Get().workspace;
        if (db.isFlagSet("o"))
        {
            MStringArray names = ObjectNames(db);
            if (names.length() != 1)
                return MStatus(MS::kInvalidParameter, "workspace: -openWorkspace needs the folder of the workspace");
            MStatus status = workspace.open(names[0].asChar());
            if (status)
                setResult(MString(workspace.root().c_str()));
            return status;
        }
        if (db.isFlagSet("fre"))
        {
            setResult(MString(workspace.rule(FlagString(db, "fre")).c_str()));
            return MS::kSuccess;
        }
        if (db.isFlagSet("en"))
        {
            setResult(MString(workspace.expand(FlagString(db, "en")).c_str()));
            return MS::kSuccess;
        }
        return db.isQuery() ? query(db, workspace) : edit(db, workspace);
    }

private:
    MStatus query(const MArgDatabase& db, Workspace& workspace)
    {
        const std::string root = workspace.root();
        const std::string full = root.size() > 1 ? root.substr(0, root.size() - 1) : root;
        if (db.isFlagSet("rd"))
            setResult(MString(root.c_str()));
        else if (db.isFlagSet("fn"))
            setResult(MString(full.c_str()));
        else if (db.isFlagSet("sn"))
            setResult(MString(std::filesystem::path(full).filename().generic_string().c_str()));
        else if (db.isFlagSet("dir"))
            setResult(MString(workspace.directory.empty() ? root.c_str() : workspace.directory.c_str()));
        else if (db.isFlagSet("fr") || db.isFlagSet("frl"))
        {
            MStringArray out;
            for (const auto& rule : workspace.rules())
            {
                out.append(MString(rule.first.c_str()));
                if (db.isFlagSet("fr"))
                    out.append(MString(rule.second.c_str()));
            }
            setResult(out);
        }
        else
            return MStatus(MS::kInvalidParameter, "workspace: the flag to query is missing");
        return MS::kSuccess;
    }

    MStatus edit(const MArgDatabase& db, Workspace& workspace)
    {
        if (db.isFlagSet("fr"))
        {
            const MArgList use = FlagUses(db, "fr").front();
            workspace.setRule(use.asString(0).asChar(), use.asString(1).asChar());
        }
        else if (db.isFlagSet("rfr"))
        {
            if (!workspace.removeRule(FlagString(db, "rfr")))
                return MStatus(MS::kInvalidParameter,
                               "workspace: there is no file rule '" + FlagString(db, "rfr") + "'");
        }
        else if (db.isFlagSet("dir"))
            workspace.directory = workspace.expand(FlagString(db, "dir"));
        else if (db.isFlagSet("cr"))
        {
            std::error_code error;
            const std::string folder = workspace.expand(FlagString(db, "cr"));
            std::filesystem::create_directories(folder, error);
            if (error)
                return MStatus(MS::kFailure,
                               "workspace: the folder '" + folder + "' cannot be made: " + error.message());
        }
        else if (db.isFlagSet("rd"))
            setResult(MString(workspace.root().c_str()));
        else
            return MStatus(MS::kInvalidParameter, "workspace: a flag naming what to do is needed");
        return MS::kSuccess;
    }
};
} // namespace

void RegisterWorkspaceCommand(Session& session)
{
    AddBuiltinCommand(session, "workspace", CreateCommand<WorkspaceCommand>, WorkspaceCommand::Syntax);
}

} // namespace MayaHost
