#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ExportHairForRendermanCommand.h"

#include "NativeTools/PathTools.h"
#include "NativeTools/SplitString.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Plugins/Autodesk/Maya/CommandRegistration.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/RfMShapeCache.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>
#include <maya/MDagPath.h>
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <cstdlib>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

constexpr const char* RegistrationScript = "rmanRegisterThirdPartyNodeTypes.mel";

/// Sources the renderer's registration script found along Maya's script path (never in the current folder);
/// false when no folder of the path holds it or it fails.
bool SourceRegistrationScript()
{
    const char* scriptPath = std::getenv("MAYA_SCRIPT_PATH");
    for (const std::string& folder : SplitString(std::string(scriptPath != nullptr ? scriptPath : ""), ':'))
    {
        const std::string file = CombinePath(folder, std::string(RegistrationScript));
        if (!folder.empty() && FileExists(ToWideString(std::string_view(file))))
        {
            return bool(MGlobal::sourceFile(MString(file.c_str())));
        }
    }
    return false;
}

void UnregisterFromRenderer(MFnPlugin&)
{
    if (SourceRegistrationScript())
    {
        MGlobal::executeCommand("rmanUnRegisterThirdPartyNodeTypes( {\"HvExportHairForRenderman\"} )", false, false);
    }
}

/// Shows the error of a flag that needs a shape.
MStatus NeedsShape(const char* flag)
{
    MPxCommand::displayError(MString("Please specify a valid shape when using ") + flag + " flag.");
    return MS::kFailure;
}

} // namespace

void* ExportHairForRendermanCommand::Create()
{
    auto* command = new ExportHairForRendermanCommand();
    command->setCommandString(CommandName);
    return command;
}

MSyntax ExportHairForRendermanCommand::CreateSyntax()
{
    MSyntax syntax;
    syntax.addFlag("-q", "-query");
    syntax.addFlag("-b", "-begin", MSyntax::kLong);
    syntax.addFlag("-st", "-sampleTime", MSyntax::kDouble);
    syntax.addFlag("-a", "-addStep");
    syntax.addFlag("-r", "-remove");
    syntax.addFlag("-e", "-emit");
    syntax.addFlag("-f", "-flush");
    syntax.addFlag("-c", "-contains");
    syntax.addFlag("-l", "-list");
    syntax.addFlag("-m", "-outputMotionBlock", MSyntax::kBoolean);
    syntax.setObjectType(MSyntax::kStringObjects, 0, 1);
    syntax.useSelectionAsDefault(false);
    return syntax;
}

MStatus ExportHairForRendermanCommand::doIt(const MArgList& arguments)
{
    return Commands::RunCommandBody([&] { return Run(arguments); });
}

MStatus ExportHairForRendermanCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argData(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MStringArray selectionAsStrings;
    status = argData.getObjects(selectionAsStrings);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argData.getObjects( selectionAsStrings )"))
    {
        return status;
    }
    MDagPath shape;
    if (selectionAsStrings.length() == 1)
    {
        MSelectionList selection;
        status = selection.add(selectionAsStrings[0]);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "selection.add( selectionAsStrings[0] )"))
        {
            return status;
        }
        status = selection.getDagPath(0, shape);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "selection.getDagPath( 0, shape )"))
        {
            return status;
        }
    }
    RfMShapeCache& cache = *RfMShapeCache::GetCache();
    const bool hasShape = shape.isValid();
    const bool hasTime = argData.isFlagSet("-sampleTime");
    double sampleTime = 0.0;
    if (hasTime)
    {
        argData.getFlagArgument("-sampleTime", 0, sampleTime);
    }
    if (argData.isFlagSet("-begin"))
    {
        if (!hasShape)
        {
            return NeedsShape("-begin");
        }
        int samples = 0;
        argData.getFlagArgument("-begin", 0, samples);
        status = cache.AddShape(shape, samples);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "RfMShapeCache::GetCache()->AddShape( shape, samples )"))
        {
            return status;
        }
    }
    if (argData.isFlagSet("-addStep"))
    {
        if (!hasShape)
        {
            return NeedsShape("-addStep");
        }
        if (!hasTime)
        {
            displayError("Please specify a -sampleTime when using -addStep flag.");
            return MS::kFailure;
        }
        status = cache.Cache(shape, sampleTime);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "RfMShapeCache::GetCache()->Cache( shape, sampleTime )"))
        {
            return status;
        }
    }
    if (argData.isFlagSet("-emit"))
    {
        if (!hasShape)
        {
            return NeedsShape("-emit");
        }
        MString ribData;
        status = hasTime ? cache.EmitSample(shape, sampleTime, ribData) : cache.Emit(shape, ribData);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, hasTime ? "RfMShapeCache::GetCache()->EmitSample( shape, sampleTime, "
                                                         "ribData )"
                                                       : "RfMShapeCache::GetCache()->Emit( shape, ribData )"))
        {
            return status;
        }
        setResult(ribData);
    }
    if (argData.isFlagSet("-flush"))
    {
        cache.Flush();
    }
    if (argData.isFlagSet("-contains"))
    {
        if (!hasShape)
        {
            return NeedsShape("-contains");
        }
        setResult(cache.Contains(shape));
    }
    if (argData.isFlagSet("-remove"))
    {
        if (!hasShape)
        {
            return NeedsShape("-remove");
        }
        cache.Remove(shape);
    }
    if (argData.isFlagSet("-list"))
    {
        setResult(cache.List());
    }
    if (argData.isFlagSet("-outputMotionBlock"))
    {
        if (argData.isFlagSet("-query"))
        {
            bool exists = false;
            const int value = MGlobal::optionVarIntValue(MotionBlockOptionVar, &exists);
            setResult(exists ? value : 0);
            return MS::kSuccess;
        }
        bool on = false;
        status = argData.getFlagArgument("-outputMotionBlock", 0, on);
        if (status)
        {
            MGlobal::setOptionVarValue(MotionBlockOptionVar, on ? 1 : 0);
        }
        return status;
    }
    return MS::kSuccess;
}

void RegisterExportHairForRendermanCommand(MFnPlugin& plugin)
{
    RegisterCommand(plugin, ExportHairForRendermanCommand::CommandName, &ExportHairForRendermanCommand::Create,
                    &ExportHairForRendermanCommand::CreateSyntax, &UnregisterFromRenderer);
    if (!SourceRegistrationScript())
    {
        return;
    }
    MGlobal::executeCommand("rmanRegisterThirdPartyNodeTypes( {\"HairShape\"},{},{\"HvExportHairForRenderman\"} )",
                            false, false);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
