// The guides editor of an edit-guides shape: copies of the shape's guides, tracking and committing edits.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/MayaGuidesEditor.h"

#include "NativeTools/Log.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IEditGuidesCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include <maya/MDagPath.h>
#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MayaGuidesEditor::MayaGuidesEditor(EditGuidesShape* owner)
    : owner_(owner)
{
    memory_.AddComponents({&inputGuides_, &editableGuides_, &guidesBeforeChanges_, &currentGuides_});
}

MayaGuidesEditor::IHair* MayaGuidesEditor::GetGuides()
{
    return isTrackingChanges_ ? &editableGuides_ : &currentGuides_;
}

bool MayaGuidesEditor::CopyShapeGuides(const MObject& attribute, Hair& target)
{
    MObject value;
    const MPlug plug(owner_->thisMObject(), attribute);
    if (!plug.getValue(value) || value.isNull())
    {
        return false;
    }
    MStatus status;
    const auto* data = dynamic_cast<HairData*>(MFnPluginData(value).data(&status));
    if (!status || data == nullptr || data->GetHairPointer() == nullptr)
    {
        return false;
    }
    target.Assign(*data->GetHairPointer());
    return true;
}

void MayaGuidesEditor::UpdateObjectTransform()
{
    MDagPath path;
    if (MDagPath::getAPathTo(owner_->thisMObject(), path))
    {
        objectTransform_ = ToXform3(path.inclusiveMatrix());
    }
}

void MayaGuidesEditor::UpdateCurrentGuides()
{
    CopyShapeGuides(EditGuidesShape::GuidesAttributes.OutputHairAttribute, currentGuides_);
}

void MayaGuidesEditor::BeginTrackingChanges(const GuidesChangeTypes& changeTypes)
{
    if (owner_ == nullptr)
    {
        ReportCheckFailure(ZANTIV_LOCATION, "owner_ != nullptr", nullptr);
        return;
    }
    UpdateObjectTransform();
    UpdateCurrentGuides();
    if (!owner_->IsInputConnected() ||
        !CopyShapeGuides(EditGuidesShape::GuidesAttributes.InputHairAttribute, inputGuides_))
    {
        ZANTIV_LOG_WARNING("Cannot edit guides, no guide data present");
        return;
    }
    editableGuides_.Assign(currentGuides_);
    isTrackingChanges_ = true;
    guidesBeforeChanges_.Assign(editableGuides_);
    if (command_ != nullptr && !command_->SetBeforeDeltaFromScene())
    {
        ReportCheckFailure(ZANTIV_LOCATION, "command_->SetBeforeDeltaFromScene()", nullptr);
    }
    GuidesEditor::BeginTrackingChanges(changeTypes);
}

void MayaGuidesEditor::RevertChanges()
{
    ZANTIV_LOG_VERBOSE("");
    isTrackingChanges_ = false;
    editableGuides_.Assign(guidesBeforeChanges_);
    if (owner_ != nullptr)
    {
        owner_->ClearCachedGuides();
    }
}

void MayaGuidesEditor::CommitChanges(const GuidesDelta& delta)
{
    if (command_ != nullptr)
    {
        command_->SetAfterDelta(delta);
        if (!command_->redoIt())
        {
            ReportCheckFailure(ZANTIV_LOCATION, "command_->redoIt()", nullptr);
            return;
        }
        if (finalizeCommand_ && !command_->finalize())
        {
            ReportCheckFailure(ZANTIV_LOCATION, "command_->finalize()", nullptr);
            return;
        }
        command_ = nullptr;
    }
    else if (owner_ != nullptr)
    {
        owner_->SetGuidesDelta(delta, true);
    }
    if (GetChangeTypes().selection && owner_ != nullptr)
    {
        UpdateCurrentGuides();
        owner_->SetMayaSelectionFromGuides(currentGuides_);
    }
    GuidesEditor::CommitChanges(delta);
}

void MayaGuidesEditor::RefreshView()
{
    RefreshActiveView();
}

bool MayaGuidesEditor::IsCurrentChannelPerStrand()
{
    return owner_ != nullptr && owner_->IsCurrentChannelRoot();
}

int MayaGuidesEditor::GetCurrentChannelIndex()
{
    return owner_ != nullptr ? owner_->GetCurrentChannelIndex() : -1;
}

void MayaGuidesEditor::SetCommand(IEditGuidesCommand* command, bool finalize)
{
    command_ = command;
    finalizeCommand_ = finalize;
    if (command_ != nullptr && owner_ != nullptr)
    {
        command_->SetShapeObject(owner_->thisMObject());
    }
}

const PolygonMeshSA* MayaGuidesEditor::GetEditableDistributionMesh()
{
    const auto* mesh = dynamic_cast<const PolygonMeshSA*>(editableGuides_.GetDistributionMeshView());
    return mesh != nullptr && IsMeshAccessValid(mesh->GetAccess()) ? mesh : nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
