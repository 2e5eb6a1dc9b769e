// HvImportMultipleCurves: its flags, the curves it imports and the guides-editor call that imports them.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ImportMultipleCurvesCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveDataUI.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControl.h"

#include <maya/MArgDatabase.h>
#include <maya/MDagPath.h>
#include <maya/MGlobal.h>
#include <maya/MQtUtil.h>
#include <maya/MStringArray.h>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
using Zantiv::Hirsuvel::GuidesEditor;
using Zantiv::Hirsuvel::StrandTransform;

/// What the flags ask for.
struct ImportOptions
{
    int pointCount = -1;
    float threshold = 0.01f;
    MStringArray curveNames;
    MString blendControl;
};

/// The scene curves to import: one reader per curve and the curve's world transform, in the order of the names.
struct ImportedCurves
{
    std::vector<CurvesSA> readers;
    std::vector<StrandTransform> transforms;
};

/// The string argument of a set flag; a failed read is reported with the call's text and returned.
MStatus ReadFlagText(const MArgDatabase& database, const char* flag, const char* expression, MString& text)
{
    return CheckStatus(database.getFlagArgument(flag, 0, text), ZANTIV_LOCATION, expression);
}

/// How a number flag reads its text: the check that the text is a number of the kind, and the error when not.
struct NumberFlag
{
    const char* flag;
    const char* expression;
    bool (MString::*isNumber)() const;
    const char* needs;
};

/// The number of a set flag as text; text that is no such number is refused with an error, and an unset flag
/// leaves the text empty.
MStatus ReadNumberText(const MArgDatabase& database, const NumberFlag& number, MString& text)
{
    if (!database.isFlagSet(number.flag))
        return MS::kSuccess;
    const MStatus status = ReadFlagText(database, number.flag, number.expression, text);
    if (!status)
        return status;
    if (!(text.*number.isNumber)())
    {
        MPxCommand::displayError(MString("HvImportMultipleCurves: ") + number.needs + ", not '" + text + "'");
        return MS::kInvalidParameter;
    }
    return MS::kSuccess;
}

/// -p as a whole number and -t as a number.
MStatus ReadNumbers(const MArgDatabase& database, ImportOptions& options)
{
    const NumberFlag points{"-p", "argDb.getFlagArgument( \"-p\", 0, cmdAttribute )", &MString::isInt,
                            "-points needs a whole number"};
    const NumberFlag threshold{"-t", "argDb.getFlagArgument( \"-t\", 0, cmdAttribute )", &MString::isFloat,
                               "-threshold needs a number"};
    MString text;
    MStatus status = ReadNumberText(database, points, text);
    if (status && text.length() > 0)
        options.pointCount = text.asInt();
    text.clear();
    if (status)
        status = ReadNumberText(database, threshold, text);
    if (status && text.length() > 0)
        options.threshold = text.asFloat();
    return status;
}

/// -c split at blanks, else the names HvImportMultipleCurvesGUI answers (none of those is a failure).
MStatus ReadCurveNames(const MArgDatabase& database, ImportOptions& options)
{
    if (database.isFlagSet("-c"))
    {
        MString text;
        const MStatus status = ReadFlagText(database, "-c", "argDb.getFlagArgument( \"-c\", 0, cmdAttribute )", text);
        if (!status)
            return status;
        return ZANTIV_CHECK_MSTATUS_TEXT(text.split(' ', options.curveNames), "cmdAttribute.split( ' ', curveNames )");
    }
    MGlobal::executeCommand("HvImportMultipleCurvesGUI", options.curveNames, false, false);
    if (options.curveNames.length() == 0)
    {
        MPxCommand::displayError("HvImportMultipleCurves: no curves to import");
        return MS::kFailure;
    }
    return MS::kSuccess;
}

MStatus ReadOptions(const MArgDatabase& database, ImportOptions& options)
{
    MStatus status = ReadNumbers(database, options);
    if (status)
        status = ReadCurveNames(database, options);
    if (status && database.isFlagSet("-bp"))
        status = ReadFlagText(database, "-bp", "argDb.getFlagArgument( \"-bp\", 0, blendPositionsControl )",
                              options.blendControl);
    return status;
}

/// The curve shapes of the names with their world transforms; false (with an error naming it) at the first name
/// that is not one NURBS curve or a transform over exactly one.
bool FindCurves(const MStringArray& names, ImportedCurves& curves)
{
    curves.readers.reserve(names.length());
    for (unsigned i = 0; i < names.length(); ++i)
    {
        MDagPath path = GetDagPathByName(names[i].asChar());
        if (!path.isValid() || !path.extendToShape() || !path.node().hasFn(MFn::kNurbsCurve))
        {
            MPxCommand::displayError(MString("HvImportMultipleCurves: '") + names[i] + "' is not a NURBS curve");
            return false;
        }
        curves.readers.emplace_back(path.node());
        curves.transforms.push_back(ToXform3(path.inclusiveMatrix()));
    }
    return true;
}

std::vector<GuidesEditor::CurveWithTransform> PairCurves(ImportedCurves& curves)
{
    std::vector<GuidesEditor::CurveWithTransform> pairs(curves.readers.size());
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        pairs[i].curves = &curves.readers[i];
        pairs[i].transform = curves.transforms[i];
    }
    return pairs;
}

/// A copy of the curve of the named profile-curve control (the grounding may evaluate it from several threads);
/// null, logged, when no such control exists.
std::unique_ptr<ProfileCurveDataUI> FindBlendCurve(const MString& controlName)
{
    if (controlName.length() == 0)
        return nullptr;
    const auto* control =
        dynamic_cast<const ::Zantiv::Plugins::Hirsuvel::ProfileCurveControl*>(MQtUtil::findControl(controlName));
    if (control == nullptr || control->GetCurve() == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to find an existing control with name: {}", controlName.asChar());
        return nullptr;
    }
    const auto& source = *control->GetCurve();
    auto copy = std::make_unique<ProfileCurveDataUI>(source.getPresetKey());
    copy->setData(source.getPositions(), source.getValues(), source.getInterpolations());
    return copy;
}

Zantiv::Hirsuvel::GuidesChangeTypes ShapesAndRoots()
{
    Zantiv::Hirsuvel::GuidesChangeTypes kinds;
    kinds.shape = kinds.roots = true;
    return kinds;
}
} // namespace

MSyntax ImportMultipleCurvesCommand::CreateSyntax()
{
    MSyntax result;
    const auto step = [](const MStatus& status, const char* expression)
    { CheckStatus(status, ZANTIV_LOCATION, expression); };
    step(result.addFlag("-p", "-points", MSyntax::kString), "result.addFlag(\"-p\", \"-points\", MSyntax::kString)");
    step(result.addFlag("-t", "-threshold", MSyntax::kString),
         "result.addFlag(\"-t\", \"-threshold\", MSyntax::kString)");
    step(result.addFlag("-c", "-curves", MSyntax::kString), "result.addFlag(\"-c\", \"-curves\", MSyntax::kString)");
    step(result.addFlag("-bp", "-blendPositionsControl", MSyntax::kString),
         "result.addFlag(\"-bp\", \"-blendPositionsControl\", MSyntax::kString)");
    step(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )");
    return result;
}

MStatus ImportMultipleCurvesCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            MStatus status;
            const MArgDatabase database(syntax(), args, &status);
            if (!CheckStatus(status, ZANTIV_LOCATION, "status"))
                return status;
            ImportOptions options;
            status = ReadOptions(database, options);
            if (!status)
                return status;
            unsigned index = 0;
            MString shapeName;
            EditGuidesShape* shape = GetNodeFromArgument<EditGuidesShape>(database, index, &shapeName);
            if (shape == nullptr)
            {
                ZANTIV_LOG_ERROR("Unable to get edit guides shape");
                return MStatus(MS::kFailure);
            }
            ImportedCurves curves;
            if (!FindCurves(options.curveNames, curves))
                return MStatus(MS::kInvalidParameter);

            MGlobal::executeCommandStringResult(MString("select ") + ToMelStringLiteral(shapeName.asChar()).c_str(),
                                                false, false);
            MayaGuidesEditor& editor = shape->GetGuidesEditor();
            editor.UpdateObjectTransform();
            const StrandTransform objectTransform = editor.GetObjectTransform();
            const std::unique_ptr<ProfileCurveDataUI> blendCurve = FindBlendCurve(options.blendControl);
            editor.SetCommand(this, false);
            editor.BeginTrackingChanges(ShapesAndRoots());
            if (!editor.IsTrackingChanges())
            {
                editor.SetCommand(nullptr, false);
                displayError("HvImportMultipleCurves: the shape has no guides to edit");
                return MStatus(MS::kFailure);
            }
            Hair scratch;
            editor.AddGuidesFromCurves(scratch, editor.GetEditableDistributionMesh(), PairCurves(curves),
                                       objectTransform, options.threshold, options.pointCount, blendCurve.get());
            // An import that committed nothing leaves no command attached to the editor.
            if (editor.GetCommand() == this)
                editor.SetCommand(nullptr, false);
            return MStatus(MS::kSuccess);
        });
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
