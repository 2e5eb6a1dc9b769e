// HvDragBrush: a scripted straight brush stroke.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/DragBrushCommand.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/BrushContext.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

MSyntax DragBrushCommand::CreateSyntax()
{
    MSyntax result;
    for (int i = 0; i < 4; ++i)
        CheckStatus(result.addArg(MSyntax::kDouble), ZANTIV_LOCATION, "result.addArg( MSyntax::kDouble )");
    CheckStatus(result.addArg(MSyntax::kUnsigned), ZANTIV_LOCATION, "result.addArg( MSyntax::kUnsigned )");
    return result;
}

MStatus DragBrushCommand::doIt(const MArgList& args)
{
    MStatus status;
    MArgDatabase database(syntax(), args, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
        return status;
    double coordinates[4] = {};
    for (unsigned i = 0; i < 4; ++i)
    {
        if (!database.getCommandArgument(i, coordinates[i]))
        {
            displayError("Expected double value");
            return MS::kFailure;
        }
    }
    int steps = 0;
    if (!database.getCommandArgument(4, steps) || steps < 0)
    {
        displayError("Expected int value");
        return MS::kFailure;
    }
    BrushContext* context = BrushContext::CurrentInstance;
    if (context == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "BrushContext::CurrentInstance != nullptr", nullptr);
        return MS::kFailure;
    }
    const float startX = float(coordinates[0]), startY = float(coordinates[1]);
    const float endX = float(coordinates[2]), endY = float(coordinates[3]);
    context->BeginExternalStroke(startX, startY);
    for (int i = 1; i <= steps; ++i)
    {
        const float t = float(i) / float(steps);
        context->ContinueExternalStroke(endX * t + startX * (1.0f - t), startY * (1.0f - t) + endY * t);
    }
    context->EndExternalStroke();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
