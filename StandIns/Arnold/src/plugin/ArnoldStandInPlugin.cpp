// The headless host's plug-in of the Arnold stand-in: the "arnoldStandIn" command loads translator extensions and
// procedurals by path, exports the scene's translated shapes or expands a procedural, and writes the recorded
// renderer scene as text (ai/AiHost.h). Every run of -export or -procedural starts a new renderer scene.
#include "ai/AiHost.h"
#include "mtoa/MtoaHost.h"

#include <ai.h>

#include <maya/MArgDatabase.h>
#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>

#include <string>
#include <vector>

namespace
{

const char* SeverityText(ArnoldHost::Severity severity)
{
    switch (severity)
    {
    case ArnoldHost::Severity::Info:
        return "INFO";
    case ArnoldHost::Severity::Warning:
        return "WARNING";
    default:
        return "ERROR";
    }
}

/// arnoldStandIn -extension <library>: loads a translator extension.
/// arnoldStandIn -export <file> [-motionSteps K]: exports every translated shape at K motion steps (1 by default),
/// writes the text and returns the number of shapes exported.
/// arnoldStandIn -procedural <library> -data <text> [-mode <text>] [-basis <text>] -export <file>: makes a node of
/// the library's first procedural type with "data" (and "aiMode", "aiBasis" when given) set, expands it, writes
/// the text and returns the number of nodes the procedural gave.
/// arnoldStandIn -messages: the messages of the last run, each as "<INFO|WARNING|ERROR>: <text>".
class StandInCommand : public MPxCommand
{
public:
    static void* Create() { return new StandInCommand(); }
    static MSyntax Syntax()
    {
        MSyntax syntax;
        syntax.addFlag("-ext", "-extension", MSyntax::kString);
        syntax.addFlag("-e", "-export", MSyntax::kString);
        syntax.addFlag("-ms", "-motionSteps", MSyntax::kLong);
        syntax.addFlag("-p", "-procedural", MSyntax::kString);
        syntax.addFlag("-d", "-data", MSyntax::kString);
        syntax.addFlag("-m", "-mode", MSyntax::kString);
        syntax.addFlag("-b", "-basis", MSyntax::kString);
        syntax.addFlag("-msg", "-messages");
        return syntax;
    }

    MStatus doIt(const MArgList& arguments) override
    {
        MStatus status;
        MArgDatabase db(syntax(), arguments, &status);
        if (!status)
        {
            return status;
        }
        MString text;
        if (db.getFlagArgument("-extension", 0, text))
        {
            std::string error;
            if (!MtoaHost::LoadExtension(text.asChar(), error))
            {
                return Fail(error);
            }
        }
        if (db.isFlagSet("-procedural"))
        {
            return Procedural(db);
        }
        if (db.isFlagSet("-export"))
        {
            return ExportScene(db);
        }
        if (db.isFlagSet("-messages"))
        {
            MStringArray lines;
            for (const ArnoldHost::Message& message : ArnoldHost::Messages())
            {
                lines.append(MString(SeverityText(message.severity)) + ": " + message.text.c_str());
            }
            setResult(lines);
        }
        return MS::kSuccess;
    }

private:
    MStatus Fail(const std::string& error)
    {
        displayError(MString("arnoldStandIn: ") + error.c_str());
        return MS::kFailure;
    }

    /// The file of -export, or an error.
    bool ExportFile(const MArgDatabase& db, std::string& file)
    {
        MString text;
        if (!db.getFlagArgument("-export", 0, text) || text.length() == 0)
        {
            return false;
        }
        file = text.asChar();
        return true;
    }

    MStatus Write(const std::string& file, int count)
    {
        std::string error;
        if (!ArnoldHost::WriteDump(file, error))
        {
            return Fail(error);
        }
        setResult(count);
        return MS::kSuccess;
    }

    MStatus ExportScene(const MArgDatabase& db)
    {
        std::string file, error;
        if (!ExportFile(db, file))
        {
            return Fail("-export needs a file");
        }
        int steps = 1;
        db.getFlagArgument("-motionSteps", 0, steps);
        if (steps < 1 || steps > 255)
        {
            return Fail("-motionSteps takes 1 to 255 steps");
        }
        ArnoldHost::Reset();
        MtoaHost::SetMotionSteps(unsigned(steps));
        const int exported = MtoaHost::ExportScene(error);
        if (exported < 0)
        {
            return Fail(error);
        }
        return Write(file, exported);
    }

    MStatus Procedural(const MArgDatabase& db)
    {
        std::string file, error;
        MString library, data;
        if (!db.getFlagArgument("-procedural", 0, library) || !db.getFlagArgument("-data", 0, data) ||
            !ExportFile(db, file))
        {
            return Fail("-procedural needs -data and -export");
        }
        ArnoldHost::Reset();
        std::vector<std::string> types;
        if (!ArnoldHost::LoadPlugin(library.asChar(), error, &types))
        {
            return Fail(error);
        }
        AtNode* node = AiNode(nullptr, types.front().c_str(), types.front().c_str());
        if (node == nullptr || !AiNodeHasParameter(node, "data"))
        {
            return Fail("the procedural " + types.front() + " has no parameter \"data\"");
        }
        AiNodeSetStr(node, "data", data.asChar());
        for (const auto& [flag, param] : {std::pair{"-mode", "aiMode"}, std::pair{"-basis", "aiBasis"}})
        {
            MString value;
            if (db.getFlagArgument(flag, 0, value) && AiNodeDeclare(node, param, "constant STRING"))
            {
                AiNodeSetStr(node, param, value.asChar());
            }
        }
        std::vector<AtNode*> made;
        if (!ArnoldHost::ExpandProcedural(node, &made, error))
        {
            return Fail(error);
        }
        return Write(file, int(made.size()));
    }
};

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel tests", "1.0", "Any");
    return plugin.registerCommand("arnoldStandIn", &StandInCommand::Create, &StandInCommand::Syntax);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object)
{
    MtoaHost::UnloadExtensions();
    MFnPlugin plugin(object);
    return plugin.deregisterCommand("arnoldStandIn");
}
