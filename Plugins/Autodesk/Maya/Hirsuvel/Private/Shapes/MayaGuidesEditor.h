// MayaGuidesEditor: the guides editor of one edit-guides shape. Brushes, tool contexts and guide commands change
// the shape's guides through it: tracking begins with copies of the shape's input and output guides, edits go to
// the editable copy, and the end of tracking turns the change into a guide delta that is committed either through
// the attached undoable tool command or straight into the shape's input delta.
#pragma once

#include "NativeTools/AggregateActiveComponent.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Private/GuideEditing/GuidesEditor.h"

#include <maya/MObject.h>

namespace Zantiv::Plugins
{
class PolygonMeshSA;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class EditGuidesShape;
class IEditGuidesCommand;

class MayaGuidesEditor : public Zantiv::Hirsuvel::GuidesEditor
{
public:
    using IHair = Zantiv::Hirsuvel::IHair;
    using GuidesDelta = Zantiv::Hirsuvel::GuidesDelta;
    using GuidesChangeTypes = Zantiv::Hirsuvel::GuidesChangeTypes;

    /// The shape is not owned; it must outlive the editor (the editor is one of its members).
    explicit MayaGuidesEditor(EditGuidesShape* owner);

    IHair* GetInputGuides() override { return &inputGuides_; }
    /// The editable copy while tracking, else the copy of the shape's output.
    IHair* GetGuides() override;
    IHair* GetEditableGuides() override { return &editableGuides_; }
    IHair* GetGuidesBeforeChanges() override { return &guidesBeforeChanges_; }
    Zantiv::Hirsuvel::StrandTransform GetObjectTransform() override { return objectTransform_; }
    /// Copies the shape's world transform, output and input guides and starts tracking the kinds. Without an
    /// owner (reported) or without guide data on the shape's input (Warning) nothing starts and nothing changes.
    void BeginTrackingChanges(const GuidesChangeTypes& changeTypes) override;
    /// Ends tracking: the editable copy returns to its state at the start and the shape's cached guides are
    /// cleared, so that the shape shows its input with its recorded delta again.
    void RevertChanges() override;
    /// Through the attached command (redo, finalize when asked; the command then detaches), else into the shape's
    /// input delta. A failed redo or finalize is reported and abandons the commit, keeping the command and the
    /// open kinds.
    void CommitChanges(const GuidesDelta& delta) override;
    void RefreshView() override;
    bool IsCurrentChannelPerStrand() override;
    int GetCurrentChannelIndex() override;
    bool UsesVertexWeights() override { return false; }

    /// Attaches the command that records the next commit (null detaches); finalize makes the commit record it for
    /// undo. The command learns the shape it edits.
    void SetCommand(IEditGuidesCommand* command, bool finalize);
    IEditGuidesCommand* GetCommand() const { return command_; }
    /// The distribution mesh of the editable guides, for the brushes and the guide tools; null when the guides have
    /// none or its access is no longer valid.
    const PolygonMeshSA* GetEditableDistributionMesh();
    /// The world transform of the shape's first DAG path; unchanged when the shape has none.
    void UpdateObjectTransform();
    /// The guides on the shape's output (evaluated when dirty); unchanged when it carries none.
    void UpdateCurrentGuides();
    bool IsTrackingChanges() const { return isTrackingChanges_; }
    /// The memory of the four guide copies, summed.
    Zantiv::Profile::AggregateActiveComponent& GetMemoryComponent() { return memory_; }

private:
    /// Copies the guides of the shape's attribute into target; false when it carries no guide data.
    bool CopyShapeGuides(const MObject& attribute, Hair& target);

    EditGuidesShape* owner_;
    Hair inputGuides_;
    Hair editableGuides_;
    Hair guidesBeforeChanges_;
    Hair currentGuides_;
    Zantiv::Hirsuvel::StrandTransform objectTransform_ = Zantiv::Hirsuvel::StrandTransform::Identity();
    bool isTrackingChanges_ = false;
    IEditGuidesCommand* command_ = nullptr;
    bool finalizeCommand_ = false;
    Zantiv::Profile::AggregateActiveComponent memory_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
