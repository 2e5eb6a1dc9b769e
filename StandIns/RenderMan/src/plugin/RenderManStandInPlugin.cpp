// The headless host's plug-in of the RenderMan stand-in: "rendermanStandIn -procedural <library> -parameters
// <text> -rib <file>" runs a dynamically loaded procedural between RiBegin(file) and RiEnd; "rendermanStandIn
// -messages" gives the messages of the last run, each as "<INFO|WARNING|ERROR>: <text>".
#include "RenderMan/PrmanHost.h"

#include <maya/MArgDatabase.h>
#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>

namespace
{

const char* SeverityText(PrmanHost::Severity severity)
{
    switch (severity)
    {
    case PrmanHost::Severity::Info:
        return "INFO";
    case PrmanHost::Severity::Warning:
        return "WARNING";
    default:
        return "ERROR";
    }
}

class StandInCommand : public MPxCommand
{
public:
    static void* Create() { return new StandInCommand(); }
    static MSyntax Syntax()
    {
        MSyntax syntax;
        syntax.addFlag("-p", "-procedural", MSyntax::kString);
        syntax.addFlag("-pa", "-parameters", MSyntax::kString);
        syntax.addFlag("-r", "-rib", MSyntax::kString);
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
        if (db.isFlagSet("-procedural"))
        {
            return Run(db);
        }
        if (db.isFlagSet("-messages"))
        {
            MStringArray lines;
            for (const PrmanHost::Message& message : PrmanHost::Messages())
            {
                lines.append(MString(SeverityText(message.severity)) + ": " + message.text.c_str());
            }
            setResult(lines);
        }
        return MS::kSuccess;
    }

private:
    MStatus Run(const MArgDatabase& db)
    {
        MString library, parameters, rib;
        if (!db.getFlagArgument("-procedural", 0, library) || !db.getFlagArgument("-parameters", 0, parameters) ||
            !db.getFlagArgument("-rib", 0, rib) || rib.length() == 0)
        {
            displayError("rendermanStandIn: -procedural needs -parameters and -rib");
            return MS::kFailure;
        }
        PrmanHost::ClearMessages();
        std::string error;
        if (!PrmanHost::RunProcedural(library.asChar(), parameters.asChar(), rib.asChar(), error))
        {
            displayError(MString("rendermanStandIn: ") + error.c_str());
            return MS::kFailure;
        }
        return MS::kSuccess;
    }
};

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object)
{
    MFnPlugin plugin(object, "Hirsuvel tests", "1.0", "Any");
    return plugin.registerCommand("rendermanStandIn", &StandInCommand::Create, &StandInCommand::Syntax);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object)
{
    MFnPlugin plugin(object);
    return plugin.deregisterCommand("rendermanStandIn");
}
