#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/AlembicExport.h"

#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/AlembicTranslatorOptions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/ExportAlembic.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MAnimControl.h>
#include <maya/MArgDatabase.h>
#include <maya/MStringArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace AlembicExportFlags
{

/// Reads a flag's value into value when the flag is given; a value that cannot be read is a shown error.
template <class T>
void Read(const MArgDatabase& argDb, const char* flag, T& value)
{
    if (argDb.isFlagSet(flag) && !argDb.getFlagArgument(flag, 0, value))
    {
        ThrowDisplayedError("Cannot read the value of flag {}", MString(flag));
    }
}

} // namespace AlembicExportFlags

MSyntax AlembicExport::CreateSyntax()
{
    MSyntax syntax;
    syntax.addArg(MSyntax::kString);
    syntax.setObjectType(MSyntax::kStringObjects, 0);
    syntax.useSelectionAsDefault(false);
    syntax.addFlag("-ft", "-fromTime", MSyntax::kTime);
    syntax.addFlag("-tt", "-toTime", MSyntax::kTime);
    syntax.addFlag("-r", "-renderVersion");
    syntax.addFlag("-f", "-format", MSyntax::kUnsigned);
    syntax.addFlag("-s", "-step", MSyntax::kDouble);
    syntax.addFlag("-o", "-useObjectCoordinates");
    syntax.addFlag("-up", "-upDirection", MSyntax::kLong);
    syntax.addFlag("-v", "-exportVelocities");
    syntax.addFlag("-vic", "-velocityIntervalCenter", MSyntax::kDouble);
    syntax.addFlag("-vil", "-velocityIntervalLength", MSyntax::kDouble);
    return syntax;
}

MStatus AlembicExport::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus AlembicExport::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MString path;
    argDb.getCommandArgument(0, path);
    if (path.length() == 0)
    {
        displayError("Missing file name");
        return MS::kFailure;
    }
    MStringArray names;
    argDb.getObjects(names);

    MTime fromTime = MAnimControl::animationStartTime();
    MTime toTime = MAnimControl::animationEndTime();
    unsigned format = 0;
    double step = 1.0;
    int upDirection = 1;
    double velocityIntervalCenter = 0.0;
    double velocityIntervalLength = 0.0;
    AlembicExportFlags::Read(argDb, "-ft", fromTime);
    AlembicExportFlags::Read(argDb, "-tt", toTime);
    AlembicExportFlags::Read(argDb, "-f", format);
    AlembicExportFlags::Read(argDb, "-s", step);
    AlembicExportFlags::Read(argDb, "-up", upDirection);
    AlembicExportFlags::Read(argDb, "-vic", velocityIntervalCenter);
    AlembicExportFlags::Read(argDb, "-vil", velocityIntervalLength);
    CheckOrThrowDisplayedError(upDirection >= 0 && upDirection <= 2,
                               "Invalid up direction {}: expected 0 (X), 1 (Y) or 2 (Z)", upDirection);

    ::Zantiv::Hirsuvel::AlembicExporter::Options options = GetDefaultAlembicExportOptions();
    options.format = std::int32_t(format);
    options.useWorldCoordinates = !argDb.isFlagSet("-o");
    options.upTransform = ::Zantiv::Hirsuvel::GetUpDirectionXform(1, upDirection);
    options.exportVelocities = argDb.isFlagSet("-v");
    options.velocityIntervalCenter = float(velocityIntervalCenter);
    options.velocityIntervalLength = float(velocityIntervalLength);
    return ExportAlembic(path, fromTime, toTime, float(step), argDb.isFlagSet("-r"), options,
                         names.length() > 0 ? &names : nullptr);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
