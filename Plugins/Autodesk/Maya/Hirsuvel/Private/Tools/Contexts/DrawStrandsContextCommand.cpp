// The draw-strands tool's context command and its flags.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DrawStrandsContextCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DrawStrandsContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/GuideToolSupport.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgParser.h>
#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
MPxContext* DrawStrandsContextCommand::makeObj()
{
    context_ = new DrawStrandsContext();
    return context_;
}

MStatus DrawStrandsContextCommand::appendSyntax()
{
    MSyntax syntax = this->syntax();
    const struct
    {
        const char* shortName;
        const char* longName;
        MSyntax::MArgType type;
        const char* text;
    } flags[] = {
        {"-pc", "-pointCount", MSyntax::kLong,
         "cmdSyntax.addFlag( PointCountFlag, PointCountFlagLong, MSyntax::kLong )"},
        {"-dfs", "-distanceFromSurface", MSyntax::kDouble,
         "cmdSyntax.addFlag( DistanceFromSurfaceFlag, DistanceFromSurfaceFlagLong, MSyntax::kDouble )"},
        {"-das", "-drawAlongSurface", MSyntax::kBoolean,
         "cmdSyntax.addFlag( DrawAlongSurfaceFlag, DrawAlongSurfaceFlagLong, MSyntax::kBoolean )"},
        {"-s", "-smooth", MSyntax::kBoolean,
         "cmdSyntax.addFlag( ApplySmoothingFlag, ApplySmoothingFlagLong, MSyntax::kBoolean )"},
        {"-sa", "-smoothAmount", MSyntax::kDouble,
         "cmdSyntax.addFlag( SmoothAmountFlag, SmoothAmountFlagLong, MSyntax::kDouble )"},
    };
    for (const auto& flag : flags)
    {
        const MStatus status =
            CheckStatus(syntax.addFlag(flag.shortName, flag.longName, flag.type), ZANTIV_LOCATION, flag.text);
        if (!status)
            return status;
    }
    return MS::kSuccess;
}

MStatus DrawStrandsContextCommand::doEditFlags()
{
    if (context_ == nullptr)
    {
        MGlobal::displayError(NoToolContextError);
        return MS::kFailure;
    }
    const MArgParser arguments = parser();
    if (arguments.isFlagSet("-pc"))
        arguments.getFlagArgument("-pc", 0, context_->pointCount);
    if (arguments.isFlagSet("-dfs"))
        arguments.getFlagArgument("-dfs", 0, context_->distanceFromSurface);
    if (arguments.isFlagSet("-das"))
        arguments.getFlagArgument("-das", 0, context_->drawAlongSurface);
    if (arguments.isFlagSet("-s"))
        arguments.getFlagArgument("-s", 0, context_->smooth);
    if (arguments.isFlagSet("-sa"))
        arguments.getFlagArgument("-sa", 0, context_->smoothAmount);
    return MS::kSuccess;
}

MStatus DrawStrandsContextCommand::doQueryFlags()
{
    if (context_ == nullptr)
    {
        MGlobal::displayError(NoToolContextError);
        return MS::kFailure;
    }
    const MArgParser arguments = parser();
    if (arguments.isFlagSet("-dfs"))
        return setResult(context_->distanceFromSurface);
    if (arguments.isFlagSet("-pc"))
        return setResult(context_->pointCount);
    if (arguments.isFlagSet("-das"))
        return setResult(context_->drawAlongSurface);
    if (arguments.isFlagSet("-s"))
        return setResult(context_->smooth);
    if (arguments.isFlagSet("-sa"))
        return setResult(context_->smoothAmount);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
