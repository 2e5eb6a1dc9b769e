// EditGuidesCommand: the undoable record of one edit of an edit-guides shape's guides. It keeps the shape's
// recorded delta before and after the edit (redo writes the after state, undo the before state) and the changes
// of Maya's component selection the edit caused. It is the tool command of the guide tools (the guides editor
// attaches it while a tool edits, and finalize journals it as "HvEditGuides -chunkId <id>", a key into a table of
// live recorded edits), the MEL command HvEditGuides (edits written as delta flags, chunk replay and query,
// commit, help) and the base of the guide edit commands.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IEditGuidesCommand.h"
#include "Private/GuideEditing/GuidesDelta.h"

#include <maya/MGlobal.h>
#include <maya/MObjectHandle.h>
#include <maya/MPxToolCommand.h>
#include <maya/MSelectionList.h>

#include <map>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
class EditGuidesShape;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

class EditGuidesCommand : public MPxToolCommand, public IEditGuidesCommand
{
public:
    using GuidesDelta = Zantiv::Hirsuvel::GuidesDelta;

    /// The command string of every instance, whatever name it was created under.
    static constexpr const char* CommandName = "HvEditGuides";

    EditGuidesCommand();
    ~EditGuidesCommand() override;

    static void* Create() { return new EditGuidesCommand(); }

    // IEditGuidesCommand ----------------------------------------------------------------------------------------
    void SetShapeObject(const MObject& shape) override;
    /// The shape's recorded delta (of the attached shape, else the selected one) becomes the state before the edit,
    /// unless the command committed already. Succeeds also when there is no shape or no recorded delta.
    MStatus SetBeforeDeltaFromScene() override;
    /// The state after the edit: the state before it with delta merged in (a later commit of the same command
    /// merges into the state after). Strands the delta deletes that are selected as components are recorded, so
    /// that undo deselects them and redo selects them again.
    void SetAfterDelta(const GuidesDelta& delta) override;
    MStatus redoIt() override;
    MStatus finalize() override;

    // MPxCommand ---------------------------------------------------------------------------------------------
    /// No exception leaves it: a failure raised inside shows its error and fails the command.
    MStatus doIt(const MArgList& args) override;
    MStatus undoIt() override;
    /// Queries, and runs that recorded no state, are not undoable.
    bool isUndoable() const override;

    /// The state after the edit becomes a copy of delta, merged with nothing.
    void AssignAfterDelta(const GuidesDelta& delta);
    /// Takes the first edit-guides shape of the active selection; false when there is none.
    bool UseSelectedShape();
    /// Replays the edit recorded under the chunk id on the shape it was recorded on (the selected shape when that
    /// one is gone), or with query sets its full text as the result. An id of no live edit fails.
    MStatus ExecuteChunk(int chunkId, bool query);

    const GuidesDelta& GetBeforeDelta() const { return beforeDelta_; }
    const GuidesDelta& GetAfterDelta() const { return afterDelta_; }
    int GetChunkId() const { return chunkId_; }
    /// The live recorded edits by chunk id (the commands are Maya's undo queue's).
    static const std::map<int, EditGuidesCommand*>& GetChunks();

protected:
    /// The attached shape (resolving the selected one when none is attached); null when there is none.
    EditGuidesShape* ResolveShape();
    /// Writes the state to the shape, applies the selection records (inverted for undo), marks the drawing dirty
    /// and refreshes the view. Nothing is written when the command recorded no state.
    MStatus WriteState(const GuidesDelta& state, bool undo);

private:
    struct SelectionRecord
    {
        MGlobal::ListAdjustment adjustment;
        MSelectionList list;
    };

    /// The MEL forms: help, commit, chunk replay or query, or an edit written as delta flags.
    MStatus RunArguments(const MArgList& args);
    void RecordDeletedComponents(EditGuidesShape& shape, const GuidesDelta& delta);
    MStatus ApplyEdit(const MArgList& args);

    GuidesDelta beforeDelta_;
    GuidesDelta afterDelta_;
    MObjectHandle shape_;
    bool topologyChanged_ = false;
    int chunkId_ = -1;
    bool query_ = false;
    /// Whether a before or after state was taken: only then may undo and redo write to a shape.
    bool recorded_ = false;
    /// Whether a state after was set: later commits extend it, and the state before is kept.
    bool afterRecorded_ = false;
    std::vector<SelectionRecord> selectionRecords_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
