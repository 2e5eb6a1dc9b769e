#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ProfileCurveControlCommand.h"

#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveDataUI.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControl.h"

#include <maya/MArgDatabase.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MQtUtil.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{

using ::Zantiv::Plugins::Hirsuvel::ProfileCurveControl;

constexpr const char* kAttributeFlag = "-a";
constexpr const char* kAttributeFlagLong = "-attribute";
constexpr const char* kLabelFlag = "-l";
constexpr const char* kLabelFlagLong = "-label";
constexpr const char* kUpdateFlag = "-u";
constexpr const char* kUpdateFlagLong = "-update";
constexpr const char* kMinValueFlag = "-min";
constexpr const char* kMinValueFlagLong = "-minValue";
constexpr const char* kMaxValueFlag = "-max";
constexpr const char* kMaxValueFlagLong = "-maxValue";
constexpr const char* kCategoryFlag = "-c";
constexpr const char* kCategoryFlagLong = "-category";

/// The control of the name, or null (an Error line) when no profile-curve control has it.
ProfileCurveControl* FindControl(const MString& name)
{
    auto* control = dynamic_cast<ProfileCurveControl*>(MQtUtil::findControl(name));
    if (control == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to find an existing control with name: {}", name.asChar());
    }
    return control;
}

/// The plug "node.attribute" names (further parts ignored).
MStatus FindRampPlug(const MString& text, MPlug& plug)
{
    MStringArray nodeAttributePair;
    text.split('.', nodeAttributePair);
    if (nodeAttributePair.length() < 2)
    {
        MPxCommand::displayError("A valid ramp attribute needs to be specified!");
        return MS::kInvalidParameter;
    }
    MSelectionList selList;
    MStatus status = selList.add(nodeAttributePair[0]);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "selList.add( nodeAttributePair[0] )"))
    {
        return status;
    }
    MObject node;
    status = selList.getDependNode(0, node);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "selList.getDependNode( 0, node )"))
    {
        return status;
    }
    plug = MFnDependencyNode(node).findPlug(nodeAttributePair[1], false, &status);
    return ZANTIV_CHECK_MSTATUS_TEXT(status, "status");
}

/// Tells every view of the control's curve that its keys may all have changed.
void RedrawAllViews(const ProfileCurveControl& control)
{
    const std::vector<::Zantiv::Plugins::Hirsuvel::IProfileCurveView*> views = control.GetCurve()->views_;
    for (::Zantiv::Plugins::Hirsuvel::IProfileCurveView* view : views)
    {
        view->curveChanged(true);
    }
}

} // namespace

MSyntax ProfileCurveControlCommand::CreateSyntax()
{
    MSyntax result;
    result.enableEdit(true);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(result.addFlag(kAttributeFlag, kAttributeFlagLong, MSyntax::kString),
                                   "result.addFlag( kAttributeFlag, kAttributeFlagLong, MSyntax::kString )") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(result.addFlag(kLabelFlag, kLabelFlagLong, MSyntax::kString),
                                   "result.addFlag( kLabelFlag, kLabelFlagLong, MSyntax::kString )") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(result.addFlag(kUpdateFlag, kUpdateFlagLong),
                                   "result.addFlag( kUpdateFlag, kUpdateFlagLong )") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(result.addFlag(kMinValueFlag, kMinValueFlagLong, MSyntax::kDouble),
                                   "result.addFlag( kMinValueFlag, kMinValueFlagLong, MSyntax::kDouble )") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(result.addFlag(kMaxValueFlag, kMaxValueFlagLong, MSyntax::kDouble),
                                   "result.addFlag( kMaxValueFlag, kMaxValueFlagLong, MSyntax::kDouble )") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(result.addFlag(kCategoryFlag, kCategoryFlagLong, MSyntax::kString),
                                   "result.addFlag( kCategoryFlag, kCategoryFlagLong, MSyntax::kString )"))
    {
        return result;
    }
    ZANTIV_CHECK_MSTATUS_TEXT(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )");
    return result;
}

MStatus ProfileCurveControlCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus ProfileCurveControlCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MString name;
    status = argDb.getCommandArgument(0, name);
    if (!status || name.length() == 0)
    {
        displayError("Control name is required!");
        return MS::kFailure;
    }
    MPlug plug;
    if (argDb.isFlagSet(kAttributeFlag))
    {
        MString attribute;
        argDb.getFlagArgument(kAttributeFlag, 0, attribute);
        status = FindRampPlug(attribute, plug);
        if (!status)
        {
            return status;
        }
    }
    if (argDb.isFlagSet(kUpdateFlag))
    {
        return Update(name);
    }
    if (argDb.isEdit())
    {
        return Rebind(name, plug);
    }
    return Create(argDb, name, plug);
}

MStatus ProfileCurveControlCommand::Update(const MString& name)
{
    ProfileCurveControl* control = FindControl(name);
    if (control == nullptr)
    {
        return MS::kFailure;
    }
    RedrawAllViews(*control);
    return MS::kSuccess;
}

MStatus ProfileCurveControlCommand::Rebind(const MString& name, const MPlug& plug)
{
    if (plug.isNull())
    {
        displayError("A valid ramp attribute needs to be specified!");
        return MS::kFailure;
    }
    ProfileCurveControl* control = FindControl(name);
    if (control == nullptr)
    {
        return MS::kFailure;
    }
    const auto* bound = dynamic_cast<const ProfileCurveData*>(control->GetCurve());
    if (bound == nullptr || !bound->IsNodeAlive() || bound->GetPlug() != plug)
    {
        control->SetCurveData(std::make_unique<ProfileCurveData>(plug));
    }
    else
    {
        RedrawAllViews(*control);
    }
    return MS::kSuccess;
}

MStatus ProfileCurveControlCommand::Create(const MArgDatabase& argDb, const MString& name, const MPlug& plug)
{
    QWidget* parent = MQtUtil::getCurrentParent();
    if (parent == nullptr)
    {
        displayError("Control must be created inside a valid layout!");
        return MS::kFailure;
    }
    MString label = plug.isNull() ? MString() : plug.partialName();
    argDb.getFlagArgument(kLabelFlag, 0, label);
    std::unique_ptr<::Zantiv::Plugins::Hirsuvel::IProfileCurve> curveData;
    if (!plug.isNull())
    {
        curveData = std::make_unique<ProfileCurveData>(plug);
    }
    else
    {
        MString category;
        argDb.getFlagArgument(kCategoryFlag, 0, category);
        curveData = std::make_unique<ProfileCurveDataUI>(ToWideString(std::string_view(category.asChar())));
    }
    if (argDb.isFlagSet(kMinValueFlag) || argDb.isFlagSet(kMaxValueFlag))
    {
        double minValue = 0.0;
        double maxValue = 1.0;
        argDb.getFlagArgument(kMinValueFlag, 0, minValue);
        argDb.getFlagArgument(kMaxValueFlag, 0, maxValue);
        curveData->setValueRange({float(minValue), float(maxValue)});
    }
    auto* control = new ProfileCurveControl(std::move(curveData), QString::fromUtf8(label.asChar()), nullptr);
    control->setObjectName(QString::fromUtf8(name.asChar()));
    MQtUtil::addWidgetToMayaLayout(control, parent);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
