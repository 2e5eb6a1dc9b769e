#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementContextCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ElementManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/GuideToolSupport.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MGlobal.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
const char* ArgumentTypeName(MSyntax::MArgType argument)
{
    return argument == MSyntax::kLong ? "MSyntax::kLong" : "MSyntax::kNoArg";
}
} // namespace

MStatus ElementContextCommand::AddFlag(MSyntax& syntax, const char* shortName, const char* longName,
                                       MSyntax::MArgType argument)
{
    const std::string call = std::string("cmdSyntax.addFlag( \"") + shortName + "\", \"" + longName + "\", " +
                             ArgumentTypeName(argument) + " )";
    return ZANTIV_CHECK_MSTATUS_TEXT(syntax.addFlag(shortName, longName, argument), call);
}

MPxContext* ElementContextCommand::makeObj()
{
    context_ = MakeContext();
    return context_;
}

MStatus ElementContextCommand::appendSyntax()
{
    MSyntax syntax = this->syntax();
    MStatus status = AddFlag(syntax, "-a", addLongName_, MSyntax::kNoArg);
    if (status)
    {
        status = AddFlag(syntax, "-m", "-modify", MSyntax::kNoArg);
    }
    return status ? AppendOwnFlags(syntax) : status;
}

MStatus ElementContextCommand::doEditFlags()
{
    if (context_ == nullptr)
    {
        MGlobal::displayError(NoToolContextError);
        return MS::kFailure;
    }
    const MArgParser arguments = parser();
    if (arguments.isFlagSet("-a"))
    {
        context_->SetMode(ElementManipulatorContext::AddMode);
    }
    if (arguments.isFlagSet("-m"))
    {
        context_->SetMode(ElementManipulatorContext::ModifyMode);
    }
    return EditOwnFlags(arguments);
}

MStatus ElementContextCommand::doQueryFlags()
{
    if (context_ == nullptr)
    {
        MGlobal::displayError(NoToolContextError);
        return MS::kFailure;
    }
    const MArgParser arguments = parser();
    if (arguments.isFlagSet("-a"))
    {
        setResult(context_->GetMode() == ElementManipulatorContext::AddMode);
    }
    else if (arguments.isFlagSet("-m"))
    {
        setResult(context_->GetMode() == ElementManipulatorContext::ModifyMode);
    }
    else
    {
        QueryOwnFlags(arguments);
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
