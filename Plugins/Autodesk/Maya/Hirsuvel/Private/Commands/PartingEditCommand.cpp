#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PartingEditCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ToolCommandFlags.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingManipulatorNode.h"

#include "NativeTools/AssertManager.h"

#include <maya/M3dView.h>
#include <maya/MArgDatabase.h>
#include <maya/MFnDependencyNode.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace
{
// The value flags a script-driven modify named; the values it did not name keep the parting's.
enum GivenPartingValue : unsigned
{
    GivenFace = 1,
    GivenCoordinates = 2,
    GivenRotation = 4,
    GivenThreshold = 8,
    GivenAll = 15
};

void WriteValues(HairFromGuidesNode& node, int index, const PartingValues& values)
{
    node.SetPartingValues(index, values.faceIndex, values.coordinates, values.rotation, values.threshold);
}

} // namespace

PartingValues PartingEditCommand::ReadPartingValues(HairFromGuidesNode& node, int index)
{
    PartingValues values;
    values.faceIndex = node.GetPartingFaceIndex(index);
    values.coordinates = node.GetPartingCoordinates(index);
    values.rotation = node.GetPartingObjectRotation(index);
    values.threshold = node.GetPartingThreshold(index);
    return values;
}

PartingEditCommand::PartingEditCommand()
{
    setCommandString(TypeName);
}

MSyntax PartingEditCommand::CreateSyntax()
{
    MSyntax syntax = CreateOperationSyntax("-addparting");
    syntax.addFlag("-p", "-position", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
    syntax.addFlag("-r", "-rotation", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
    syntax.addFlag("-f", "-faceId", MSyntax::kLong);
    syntax.addFlag("-c", "-coordinates", MSyntax::kDouble, MSyntax::kDouble, MSyntax::kDouble);
    syntax.addFlag("-th", "-threshold", MSyntax::kDouble);
    return syntax;
}

void PartingEditCommand::SetValues(const PartingValues& values)
{
    values_ = values;
    givenValues_ = GivenAll;
}

void PartingEditCommand::SetSavedValues(const PartingValues& saved)
{
    saved_ = saved;
    savedSet_ = true;
}

MStatus PartingEditCommand::ReadValueFlags(const MArgDatabase& argData)
{
    if (argData.isFlagSet("-f"))
    {
        ZANTIV_RETURN_ON_FLAG_FAILURE(ReadToolFlag(argData, "-f", 0, values_.faceIndex));
        givenValues_ |= GivenFace;
    }
    if (argData.isFlagSet("-c"))
    {
        ZANTIV_RETURN_ON_FLAG_FAILURE(ReadToolFlagTriple(argData, "-c", values_.coordinates));
        givenValues_ |= GivenCoordinates;
    }
    if (argData.isFlagSet("-r"))
    {
        ZANTIV_RETURN_ON_FLAG_FAILURE(ReadToolFlagTriple(argData, "-r", values_.rotation));
        givenValues_ |= GivenRotation;
    }
    if (argData.isFlagSet("-th"))
    {
        double threshold = 0.0;
        ZANTIV_RETURN_ON_FLAG_FAILURE(ReadToolFlag(argData, "-th", 0, threshold));
        values_.threshold = float(threshold);
        givenValues_ |= GivenThreshold;
    }
    return MS::kSuccess;
}

HairFromGuidesNode* PartingEditCommand::ResolveNode() const
{
    MStatus status;
    MFnDependencyNode function(node_, &status);
    return status ? dynamic_cast<HairFromGuidesNode*>(function.userNode()) : nullptr;
}

void PartingEditCommand::CaptureSaved(HairFromGuidesNode& node)
{
    if (savedSet_)
    {
        return;
    }
    SetSavedValues(ReadPartingValues(node, index_));
    // A script-driven modify changes only what it names.
    const bool scripted = modify_ && givenValues_ != GivenAll && !add_;
    if (scripted)
    {
        values_.faceIndex = (givenValues_ & GivenFace) ? values_.faceIndex : saved_.faceIndex;
        values_.coordinates = (givenValues_ & GivenCoordinates) ? values_.coordinates : saved_.coordinates;
        values_.rotation = (givenValues_ & GivenRotation) ? values_.rotation : saved_.rotation;
        values_.threshold = (givenValues_ & GivenThreshold) ? values_.threshold : saved_.threshold;
        givenValues_ = GivenAll;
    }
}

MStatus PartingEditCommand::redoIt()
{
    HairFromGuidesNode* node = ResolveNode();
    if (node == nullptr)
    {
        return MS::kFailure;
    }
    return RunCommandBody(
        [&]() -> MStatus
        {
            if ((delete_ || modify_) && (index_ < 0 || index_ >= node->GetPartingCount()))
            {
                AssertManager::OnAssertFailed(*AssertManager::Instance(), ZANTIV_LOCATION,
                                              "0 <= index && index < partingCount",
                                              ("no parting " + std::to_string(index_) + " to edit").c_str());
                return MS::kFailure;
            }
            if (delete_ || modify_)
            {
                CaptureSaved(*node);
            }
            if (add_ && index_ == -1)
            {
                index_ = node->AddParting();
                if (index_ < 0)
                {
                    return MS::kFailure;
                }
            }
            if (add_ || modify_)
            {
                WriteValues(*node, index_, values_);
            }
            if (delete_ && index_ != -1)
            {
                node->DeleteParting(index_);
            }
            Refresh();
            return MS::kSuccess;
        });
}

MStatus PartingEditCommand::undoIt()
{
    HairFromGuidesNode* node = ResolveNode();
    if (node == nullptr)
    {
        return MS::kFailure;
    }
    return RunCommandBody(
        [&]() -> MStatus
        {
            if (add_ && index_ != -1)
            {
                node->DeleteParting(index_);
                index_ = -1;
            }
            if (delete_)
            {
                // Back at the place it was deleted from, so that the other partings keep their indices.
                index_ = node->InsertParting(index_);
            }
            if ((delete_ || modify_) && index_ != -1)
            {
                WriteValues(*node, index_, saved_);
            }
            Refresh();
            return MS::kSuccess;
        });
}

void PartingEditCommand::SetManipulator(PartingManipulatorNode* manipulator)
{
    manipulator_ = manipulator;
    manipulatorHandle_ = manipulator != nullptr ? manipulator->GetSelfHandle() : MObjectHandle();
}

void PartingEditCommand::Refresh() const
{
    if (manipulator_ != nullptr && manipulatorHandle_.isValid())
    {
        manipulator_->UpdatePartings();
    }
    M3dView::active3dView().refresh(false, false);
}

void PartingEditCommand::AppendValueFlags(MArgList& command) const
{
    command.addArg(MString("-c"));
    command.addArg(values_.coordinates);
    command.addArg(MString("-f"));
    command.addArg(values_.faceIndex);
    command.addArg(MString("-r"));
    command.addArg(values_.rotation);
    command.addArg(MString("-th"));
    command.addArg(double(values_.threshold));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
