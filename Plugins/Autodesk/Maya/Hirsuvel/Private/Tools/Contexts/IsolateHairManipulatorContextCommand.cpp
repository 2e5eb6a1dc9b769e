// The isolate-hair tool's context command and its rate flags.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/IsolateHairManipulatorContextCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/IsolateHairManipulatorContext.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgParser.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MPxContext* IsolateHairManipulatorContextCommand::makeObj()
{
    auto* context = new IsolateHairManipulatorContext();
    context_ = context;
    return context;
}

IsolateHairManipulatorContext* IsolateHairManipulatorContextCommand::Context() const
{
    return static_cast<IsolateHairManipulatorContext*>(context_);
}

MStatus IsolateHairManipulatorContextCommand::appendSyntax()
{
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(HvSelectionContextCommand::appendSyntax());
    MSyntax cmdSyntax = syntax();
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        cmdSyntax.addFlag(IsolatedVisibilityRateFlag, IsolatedVisibilityRateFlagLong, MSyntax::kDouble));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(
        cmdSyntax.addFlag(CulledVisibilityRateFlag, CulledVisibilityRateFlagLong, MSyntax::kDouble));
    return MS::kSuccess;
}

MStatus IsolateHairManipulatorContextCommand::doEditFlags()
{
    const MStatus status = HvSelectionContextCommand::doEditFlags();
    if (!status)
    {
        return status;
    }
    const MArgParser args = parser();
    const struct
    {
        const char* flag;
        MPlug plug;
    } rates[] = {{IsolatedVisibilityRateFlag, Context()->GetIsolatedVisibilityRatePlug()},
                 {CulledVisibilityRateFlag, Context()->GetCulledVisibilityRatePlug()}};
    for (const auto& rate : rates)
    {
        if (!args.isFlagSet(rate.flag))
        {
            continue;
        }
        double value = 0.0;
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(args.getFlagArgument(rate.flag, 0, value));
        if (!rate.plug.isNull())
        {
            MPlug plug = rate.plug;
            ZANTIV_RETURN_ON_MSTATUS_FAILURE(plug.setFloat(float(value)));
        }
    }
    return MS::kSuccess;
}

MStatus IsolateHairManipulatorContextCommand::doQueryFlags()
{
    const MStatus status = HvSelectionContextCommand::doQueryFlags();
    if (!status)
    {
        return status;
    }
    const MArgParser args = parser();
    if (args.isFlagSet(IsolatedVisibilityRateFlag))
    {
        return ZANTIV_CHECK_MSTATUS(setResult(double(Context()->GetIsolatedVisibilityRate())));
    }
    if (args.isFlagSet(CulledVisibilityRateFlag))
    {
        return ZANTIV_CHECK_MSTATUS(setResult(double(Context()->GetCulledVisibilityRate())));
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
