// The guide edit commands: arguments, the shape, and the guides-editor operation of each.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/GuideEditCommands.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MAngle.h>
#include <maya/MArgDatabase.h>
#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
constexpr const char* NoShapeError = "Unable to get edit guides shape";

/// Adds to the syntax; a refused step is reported with its text.
void CheckSyntaxStep(const MStatus& status, const char* expression)
{
    CheckStatus(status, ZANTIV_LOCATION, expression);
}

/// The syntax of the commands that name their shape first: the node name and then the given arguments.
MSyntax NamedShapeSyntax(std::initializer_list<std::pair<MSyntax::MArgType, const char*>> arguments)
{
    MSyntax result;
    CheckSyntaxStep(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )");
    for (const auto& [type, text] : arguments)
        CheckSyntaxStep(result.addArg(type), text);
    return result;
}

/// The syntax of the flag commands: one selection item, the active selection by default.
void UseSelectionObject(MSyntax& result)
{
    CheckSyntaxStep(result.setObjectType(MSyntax::kSelectionList, 1, 1),
                    "result.setObjectType( MSyntax::kSelectionList, 1, 1 )");
    result.useSelectionAsDefault(true);
}

/// The arguments parsed with the syntax; a failure is reported and returned.
bool Parse(const MSyntax& syntax, const MArgList& args, MArgDatabase& database, MStatus& status)
{
    database = MArgDatabase(syntax, args, &status);
    if (!status)
        CheckStatus(status, ZANTIV_LOCATION, "status");
    return static_cast<bool>(status);
}

/// The edit-guides shape of the command's selection object; null (logged) for anything else.
EditGuidesShape* GetNodeFromObject(const MArgDatabase& database)
{
    MSelectionList objects;
    MObject node;
    database.getObjects(objects);
    EditGuidesShape* shape = nullptr;
    if (objects.length() > 0 && objects.getDependNode(0, node))
        shape = dynamic_cast<EditGuidesShape*>(MFnDependencyNode(node).userNode());
    if (shape == nullptr)
        ZANTIV_LOG_ERROR("Node is not supported for accessing requested data");
    return shape;
}

/// Logs that the command found no shape and answers a failure.
MStatus NoShape()
{
    ZANTIV_LOG_ERROR("{}", NoShapeError);
    return MStatus(MS::kFailure);
}

/// The parsed arguments of a command and the shape they name.
struct CommandShape
{
    MArgDatabase database;
    MStatus status;
    EditGuidesShape* shape = nullptr;
    /// The argument after the node name.
    unsigned next = 0;
    MString name;
};

/// Parses the arguments and finds the shape named first; false (the status says why, a missing shape is logged)
/// when either fails.
bool FindNamedShape(const MSyntax& syntax, const MArgList& args, CommandShape& found)
{
    if (!Parse(syntax, args, found.database, found.status))
        return false;
    found.shape = GetNodeFromArgument<EditGuidesShape>(found.database, found.next, &found.name);
    if (found.shape == nullptr)
        found.status = NoShape();
    return found.shape != nullptr;
}

/// The same for the shape of the command's selection object.
bool FindObjectShape(const MSyntax& syntax, const MArgList& args, CommandShape& found)
{
    if (!Parse(syntax, args, found.database, found.status))
        return false;
    found.shape = GetNodeFromObject(found.database);
    if (found.shape == nullptr)
        found.status = NoShape();
    return found.shape != nullptr;
}

/// Reads the strand-group number after the node name; false (the error shown, the status set) when it is not one.
bool ReadStrandGroup(CommandShape& found, int& group)
{
    found.status = found.database.getCommandArgument(found.next, group);
    if (!found.status)
        MPxCommand::displayError("Expected a strand group number");
    return bool(found.status);
}

/// The editor forgets the command when its operation committed nothing (the command then recorded no state).
void Detach(MayaGuidesEditor& editor, EditGuidesCommand* command)
{
    if (editor.GetCommand() == command)
        editor.SetCommand(nullptr, false);
}

Zantiv::Hirsuvel::GuidesChangeTypes AllKinds()
{
    Zantiv::Hirsuvel::GuidesChangeTypes kinds;
    kinds.shape = kinds.roots = kinds.selection = kinds.data = kinds.rotation = true;
    return kinds;
}
} // namespace

// ---- HvAdoptFromStackTop ------------------------------------------------------------------------------------------

MSyntax AdoptFromStackTopCommand::CreateSyntax()
{
    return NamedShapeSyntax({});
}

MStatus AdoptFromStackTopCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            MArgDatabase database;
            MStatus status;
            if (!Parse(syntax(), args, database, status))
                return status;
            unsigned index = 0;
            MString name;
            EditGuidesShape* shape = GetNodeFromArgument<EditGuidesShape>(database, index, &name);
            if (shape == nullptr)
                return MStatus(MS::kFailure);
            shape->GetGuidesEditor().SetCommand(this, false);
            const MString stackShape = MGlobal::executeCommandStringResult(
                MString("HvGetStackShape ") + ToMelStringLiteral(name.asChar()).c_str(), false, false);
            if (stackShape.length() == 0)
                ThrowDisplayedError("HvGetStackShape failed for node '{}'", name);
            const MObject node = GetDepNodeByName(stackShape.asChar());
            auto* hairShape = node.isNull() ? nullptr : dynamic_cast<HairShape*>(MFnDependencyNode(node).userNode());
            if (hairShape == nullptr)
                ThrowDisplayedError("Could not find the HairShape for node '{}'", name);
            HairData* hair = GetShapeHairData(*hairShape, hairShape->GetAttributes().OutputHairAttribute);
            if (hair == nullptr || hair->GetHairPointer() == nullptr)
                ThrowDisplayedError("No HairData found for node '{}'", name);
            shape->GetGuidesEditor().AdoptHair(*hair->GetHairPointer());
            Detach(shape->GetGuidesEditor(), this);
            return MStatus(MS::kSuccess);
        });
}

// ---- HvAssignStrandGroup ------------------------------------------------------------------------------------------

MSyntax AssignStrandGroupCommand::CreateSyntax()
{
    return NamedShapeSyntax({{MSyntax::kLong, "result.addArg( MSyntax::kLong )"}});
}

MStatus AssignStrandGroupCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            CommandShape found;
            if (!FindNamedShape(syntax(), args, found))
                return found.status;
            EditGuidesShape* shape = found.shape;
            int group = 0;
            if (!ReadStrandGroup(found, group))
                return found.status;
            MayaGuidesEditor& editor = shape->GetGuidesEditor();
            editor.SetCommand(this, false);
            editor.UpdateCurrentGuides();
            if (group == -1)
                group = editor.GetUnusedStrandGroup();
            if (group == -1)
            {
                ReportCheckFailure(ZANTIV_LOCATION, "strandGroup != -1", nullptr);
                return MStatus(MS::kFailure);
            }
            editor.AssignStrandGroup(group);
            Detach(editor, this);
            return MStatus(MS::kSuccess);
        });
}

// ---- HvPlantGuideDirectly -----------------------------------------------------------------------------------------

MSyntax PlantGuideCommand::CreateSyntax()
{
    return NamedShapeSyntax({{MSyntax::kLong, "result.addArg( MSyntax::kLong )"},
                             {MSyntax::kDouble, "result.addArg( MSyntax::kDouble )"},
                             {MSyntax::kDouble, "result.addArg( MSyntax::kDouble )"},
                             {MSyntax::kDouble, "result.addArg( MSyntax::kDouble )"}});
}

MStatus PlantGuideCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            MArgDatabase database;
            MStatus status;
            if (!Parse(syntax(), args, database, status))
                return status;
            unsigned index = 0;
            EditGuidesShape* shape = GetNodeFromArgument<EditGuidesShape>(database, index);
            if (shape == nullptr)
                ThrowDisplayedLogicError("Unable to get edit guides node");
            int face = 0;
            double point[3] = {};
            database.getCommandArgument(index, face);
            for (unsigned i = 0; i < 3; ++i)
                database.getCommandArgument(index + 1 + i, point[i]);
            MayaGuidesEditor& editor = shape->GetGuidesEditor();
            editor.SetCommand(this, false);
            editor.BeginTrackingChanges(AllKinds());
            const PolygonMeshSA* mesh = editor.GetEditableDistributionMesh();
            if (mesh == nullptr)
            {
                editor.RevertChanges();
                editor.SetCommand(nullptr, false);
                ZANTIV_LOG_ERROR("Distribution mesh is required when planting guides with adopt shape on");
                return MStatus(MS::kFailure);
            }
            const Zantiv::Hirsuvel::Vector3 barycentric{float(point[0]), float(point[1]), float(point[2])};
            const bool planted = editor.PlantGuide(face, barycentric, mesh, true, 10.0f, 10);
            Detach(editor, this);
            return planted ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
        });
}

// ---- HvPushAwayFromMesh -------------------------------------------------------------------------------------------

MSyntax PushAwayFromMeshCommand::CreateSyntax()
{
    return NamedShapeSyntax({{MSyntax::kDouble, "result.addArg( MSyntax::kDouble )"}});
}

MStatus PushAwayFromMeshCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            CommandShape found;
            if (!FindNamedShape(syntax(), args, found))
                return found.status;
            MArgDatabase& database = found.database;
            EditGuidesShape* shape = found.shape;
            const unsigned index = found.next;
            MStatus status;
            double distance = 0.0;
            status = database.getCommandArgument(index, distance);
            if (!status)
            {
                displayError("Cannot get distance argument");
                return status;
            }
            MayaGuidesEditor& editor = shape->GetGuidesEditor();
            editor.SetCommand(this, false);
            editor.PushAwayFromSurface(true, float(distance), editor.GetEditableDistributionMesh());
            Detach(editor, this);
            return MStatus(MS::kSuccess);
        });
}

// ---- HvRetargetChanges --------------------------------------------------------------------------------------------

MSyntax RetargetChangesCommand::CreateSyntax()
{
    return NamedShapeSyntax({});
}

MStatus RetargetChangesCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            CommandShape found;
            if (!FindNamedShape(syntax(), args, found))
                return found.status;
            EditGuidesShape* shape = found.shape;
            // The state before is the named shape's, whatever is selected.
            shape->GetGuidesEditor().SetCommand(this, false);
            const MStatus status = SetBeforeDeltaFromScene();
            if (!status)
                return status;
            HairData* input = GetShapeHairData(*shape, shape->GetAttributes().InputHairAttribute);
            GuidesDeltaData* data = shape->GetOutputGuidesDelta();
            if (input == nullptr || input->GetHairPointer() == nullptr || data == nullptr)
            {
                shape->GetGuidesEditor().SetCommand(nullptr, false);
                displayError("HvRetargetChanges: the shape has no input guides or no recorded edits");
                return MStatus(MS::kFailure);
            }
            GuidesDelta retargeted = data->GetDelta();
            retargeted.UpdateShapeChangesFromStrandObjectPositions(*input->GetHairPointer());
            shape->GetGuidesEditor().SetCommand(nullptr, false);
            AssignAfterDelta(retargeted);
            shape->ClearCachedGuides();
            return redoIt();
        });
}

// ---- HvEditRootsRotateStrand --------------------------------------------------------------------------------------

RotateStrandCommand::RotateStrandCommand()
{
    setCommandString(TypeName);
}

MSyntax RotateStrandCommand::CreateSyntax()
{
    MSyntax result;
    CheckSyntaxStep(result.addFlag("-ra", "-rotationAngle", MSyntax::kAngle),
                    "result.addFlag( kRotateStrandFlag, kRotateStrandFlagLong, MSyntax::kAngle )");
    CheckSyntaxStep(result.addFlag("-r", "-relative"), "result.addFlag( kRelativeFlag, kRelativeFlagLong )");
    UseSelectionObject(result);
    return result;
}

MStatus RotateStrandCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            CommandShape found;
            if (!FindObjectShape(syntax(), args, found))
                return found.status;
            const MArgDatabase& database = found.database;
            double degrees = 0.0;
            if (database.isFlagSet("-ra"))
            {
                MAngle angle;
                database.getFlagArgument("-ra", 0, angle);
                degrees = angle.asDegrees();
            }
            MayaGuidesEditor& editor = found.shape->GetGuidesEditor();
            editor.SetCommand(this, false);
            Zantiv::Hirsuvel::GuidesChangeTypes rotation;
            rotation.rotation = true;
            editor.BeginTrackingChanges(rotation);
            editor.RotateSelectedStrands(float(degrees * 3.141592653589793 / 180.0));
            editor.EndTrackingChanges();
            editor.RefreshView();
            Detach(editor, this);
            return MStatus(MS::kSuccess);
        });
}

// ---- HvFillStrandChannel ------------------------------------------------------------------------------------------

FillStrandChannelCommand::FillStrandChannelCommand()
{
    setCommandString(TypeName);
}

MSyntax FillStrandChannelCommand::CreateSyntax()
{
    MSyntax result;
    CheckSyntaxStep(result.addFlag("-ci", "-channelIndex", MSyntax::kUnsigned),
                    "result.addFlag( kChannelIndexFlag, kChannelIndexFlagLong, MSyntax::kUnsigned )");
    CheckSyntaxStep(result.addFlag("-cv", "-channelValue", MSyntax::kDouble),
                    "result.addFlag( kChannelValueFlag, kChannelValueFlagLong, MSyntax::kDouble )");
    UseSelectionObject(result);
    return result;
}

MStatus FillStrandChannelCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            CommandShape found;
            if (!FindObjectShape(syntax(), args, found))
                return found.status;
            const MArgDatabase& database = found.database;
            unsigned index = 0;
            double value = 0.0;
            if (database.isFlagSet("-ci"))
                database.getFlagArgument("-ci", 0, index);
            if (database.isFlagSet("-cv"))
                database.getFlagArgument("-cv", 0, value);
            // Indices 0 to 998 name per-strand channels, 1000 to 1998 per-vertex ones; 999 and 1999 name none.
            const unsigned channel = index % 1000;
            if (index >= 2000 || channel == 999)
            {
                displayError(MString("HvFillStrandChannel: ") + std::to_string(index).c_str() +
                             " names no strand channel");
                return MStatus(MS::kInvalidParameter);
            }
            MayaGuidesEditor& editor = found.shape->GetGuidesEditor();
            editor.SetCommand(this, false);
            editor.FillStrandChannel(index >= 1000, int(channel), float(value));
            editor.RefreshView();
            Detach(editor, this);
            return MStatus(MS::kSuccess);
        });
}

// ---- HvSelectStrandGroup ------------------------------------------------------------------------------------------

MSyntax SelectStrandGroupCommand::CreateSyntax()
{
    return NamedShapeSyntax({{MSyntax::kLong, "result.addArg( MSyntax::kLong )"}});
}

MStatus SelectStrandGroupCommand::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            CommandShape found;
            if (!FindNamedShape(syntax(), args, found))
                return found.status;
            EditGuidesShape* shape = found.shape;
            int group = 0;
            if (!ReadStrandGroup(found, group))
                return found.status;
            MGlobal::getActiveSelectionList(selectionBefore_);
            MayaGuidesEditor& editor = shape->GetGuidesEditor();
            editor.SetCommand(this, false);
            if (group == -1 || group == -2)
                editor.SelectAdjacentStrandGroup(group == -2);
            else
                editor.SelectStrandGroup(group);
            Detach(editor, this);
            MGlobal::getActiveSelectionList(selectionAfter_);
            notYetDone_ = false;
            return MStatus(MS::kSuccess);
        });
}

MStatus SelectStrandGroupCommand::undoIt()
{
    const MStatus status = EditGuidesCommand::undoIt();
    MGlobal::setActiveSelectionList(selectionBefore_, MGlobal::kReplaceList);
    return status;
}

MStatus SelectStrandGroupCommand::redoIt()
{
    const MStatus status = EditGuidesCommand::redoIt();
    if (!notYetDone_)
        MGlobal::setActiveSelectionList(selectionAfter_, MGlobal::kReplaceList);
    return status;
}

// ---- HvSetSelectedGuidesVisibility --------------------------------------------------------------------------------

SetSelectedGuidesVisibility::SetSelectedGuidesVisibility()
{
    setCommandString(TypeName);
}

MSyntax SetSelectedGuidesVisibility::CreateSyntax()
{
    MSyntax result;
    CheckSyntaxStep(result.addFlag("-h", "-hide"), "result.addFlag( kHideFlag, kHideFlagLong )");
    CheckSyntaxStep(result.addFlag("-uh", "-unhide"), "result.addFlag( kUnhideFlag, kUnhideFlagLong )");
    CheckSyntaxStep(result.addFlag("-f", "-freeze"), "result.addFlag( kFreezeFlag, kFreezeFlagLong )");
    CheckSyntaxStep(result.addFlag("-uf", "-unfreeze"), "result.addFlag( kUnfreezeFlag, kUnfreezeFlagLong )");
    UseSelectionObject(result);
    return result;
}

MStatus SetSelectedGuidesVisibility::doIt(const MArgList& args)
{
    return RunCommandBody(
        [&]
        {
            CommandShape found;
            if (!FindObjectShape(syntax(), args, found))
                return found.status;
            const MArgDatabase& database = found.database;
            MayaGuidesEditor& editor = found.shape->GetGuidesEditor();
            editor.SetCommand(this, false);
            if (database.isFlagSet("-h"))
                editor.HideSelectedGuides();
            else if (database.isFlagSet("-uh"))
                editor.UnhideAllGuides();
            else if (database.isFlagSet("-f"))
                editor.FreezeSelectedGuides();
            else if (database.isFlagSet("-uf"))
                editor.UnfreezeAllGuides();
            Detach(editor, this);
            return MStatus(MS::kSuccess);
        });
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
