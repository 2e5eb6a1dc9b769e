// The plant-guide tool's context command and its flags.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PlantGuideContextCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/GuideToolSupport.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PlantGuideContext.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgParser.h>
#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
MPxContext* PlantGuideContextCommand::makeObj()
{
    context_ = new PlantGuideContext();
    return context_;
}

MStatus PlantGuideContextCommand::appendSyntax()
{
    MSyntax syntax = this->syntax();
    MStatus status = CheckStatus(syntax.addFlag("-a", "-adoptShape", MSyntax::kBoolean), ZANTIV_LOCATION,
                                 "cmdSyntax.addFlag( AdoptShapeFlag, AdoptShapeFlagLong, MSyntax::kBoolean )");
    if (status)
        status = CheckStatus(syntax.addFlag("-gl", "-guideLength", MSyntax::kDouble), ZANTIV_LOCATION,
                             "cmdSyntax.addFlag( GuideLengthFlag, GuideLengthFlagLong, MSyntax::kDouble )");
    if (status)
        status = CheckStatus(syntax.addFlag("-pc", "-pointCount", MSyntax::kLong), ZANTIV_LOCATION,
                             "cmdSyntax.addFlag( PointCountFlag, PointCountFlagLong, MSyntax::kLong )");
    return status;
}

MStatus PlantGuideContextCommand::doEditFlags()
{
    if (context_ == nullptr)
    {
        MGlobal::displayError(NoToolContextError);
        return MS::kFailure;
    }
    const MArgParser arguments = parser();
    if (arguments.isFlagSet("-a"))
        arguments.getFlagArgument("-a", 0, context_->adoptShape);
    if (arguments.isFlagSet("-gl"))
        arguments.getFlagArgument("-gl", 0, context_->guideLength);
    if (arguments.isFlagSet("-pc"))
        arguments.getFlagArgument("-pc", 0, context_->pointCount);
    return MS::kSuccess;
}

MStatus PlantGuideContextCommand::doQueryFlags()
{
    if (context_ == nullptr)
    {
        MGlobal::displayError(NoToolContextError);
        return MS::kFailure;
    }
    const MArgParser arguments = parser();
    if (arguments.isFlagSet("-a"))
        return setResult(context_->adoptShape);
    if (arguments.isFlagSet("-gl"))
        return setResult(context_->guideLength);
    if (arguments.isFlagSet("-pc"))
        return setResult(context_->pointCount);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
