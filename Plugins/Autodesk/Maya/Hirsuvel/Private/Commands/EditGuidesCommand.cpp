// The edit-guides command: before and after states, journaling by chunk id, and the MEL forms.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesHelp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaText.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueReader.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MViewport2Renderer.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
using Zantiv::Hirsuvel::GuidesDelta;

constexpr const char* NoShapeWarning = "Please select an Edit Guides shape before committing changes";
/// The parts a chunk query writes: created guides, guide shape changes and created vertices.
constexpr unsigned ChunkQueryParts =
    GuidesDelta::Part_CreatedRoots | GuidesDelta::Part_ShapeChanges | GuidesDelta::Part_CreatedVertices;

std::map<int, EditGuidesCommand*>& ChunkTable()
{
    // Kept until the process ends: Maya's undo queue may destroy commands after this file's statics are gone.
    static auto* table = new std::map<int, EditGuidesCommand*>();
    return *table;
}

EditGuidesShape* ShapeOf(const MObjectHandle& handle)
{
    if (!handle.isValid())
        return nullptr;
    MStatus status;
    MFnDependencyNode node(handle.object(), &status);
    return status ? dynamic_cast<EditGuidesShape*>(node.userNode()) : nullptr;
}

/// Undo turns a removal from the list into an addition and everything else into a removal.
MGlobal::ListAdjustment Inverted(MGlobal::ListAdjustment adjustment)
{
    return adjustment == MGlobal::kRemoveFromList ? MGlobal::kAddToList : MGlobal::kRemoveFromList;
}

/// The strand id of each strand index of the shape's output guides; empty when they carry no ids.
std::vector<int> OutputStrandIds(EditGuidesShape& shape)
{
    HairData* data = GetShapeHairData(shape, shape.GetAttributes().OutputHairAttribute);
    const Hair* guides = data != nullptr ? data->GetHairPointer().get() : nullptr;
    std::vector<unsigned> ids;
    if (guides != nullptr && guides->HasStrandIds())
    {
        ids.resize(std::size_t(guides->GetStrandCount()));
        if (!ids.empty())
            guides->GetStrandIds(0, int(ids.size()), ids.data());
    }
    return std::vector<int>(ids.begin(), ids.end());
}
} // namespace

EditGuidesCommand::EditGuidesCommand()
{
    setCommandString(CommandName);
}

EditGuidesCommand::~EditGuidesCommand()
{
    auto& table = ChunkTable();
    auto found = table.find(chunkId_);
    if (chunkId_ != -1 && found != table.end() && found->second == this)
        table.erase(found);
}

const std::map<int, EditGuidesCommand*>& EditGuidesCommand::GetChunks()
{
    return ChunkTable();
}

void EditGuidesCommand::SetShapeObject(const MObject& shape)
{
    shape_ = MObjectHandle(shape);
}

bool EditGuidesCommand::UseSelectedShape()
{
    const MObject selected = GetSelectedEditGuidesShape();
    if (selected.isNull())
        return false;
    shape_ = MObjectHandle(selected);
    return true;
}

EditGuidesShape* EditGuidesCommand::ResolveShape()
{
    if (EditGuidesShape* shape = ShapeOf(shape_))
        return shape;
    return UseSelectedShape() ? ShapeOf(shape_) : nullptr;
}

MStatus EditGuidesCommand::SetBeforeDeltaFromScene()
{
    // A command that committed already keeps the state before its first commit.
    if (afterRecorded_)
        return MS::kSuccess;
    EditGuidesShape* shape = ResolveShape();
    if (shape == nullptr)
        return MS::kSuccess;
    if (const GuidesDeltaData* data = shape->GetOutputGuidesDelta())
        beforeDelta_ = data->GetDelta();
    recorded_ = true;
    return MS::kSuccess;
}

void EditGuidesCommand::SetAfterDelta(const GuidesDelta& delta)
{
    if (EditGuidesShape* shape = ResolveShape())
        RecordDeletedComponents(*shape, delta);
    topologyChanged_ = topologyChanged_ || delta.HasTopologyChanges();
    // A later commit of the same command extends its state after.
    if (!afterRecorded_)
        afterDelta_ = beforeDelta_;
    afterDelta_.Merge(delta, nullptr);
    afterRecorded_ = true;
    recorded_ = true;
}

void EditGuidesCommand::AssignAfterDelta(const GuidesDelta& delta)
{
    afterDelta_ = delta;
    afterRecorded_ = true;
    recorded_ = true;
}

void EditGuidesCommand::RecordDeletedComponents(EditGuidesShape& shape, const GuidesDelta& delta)
{
    const GuidesDelta::IdSet& deleted = delta.GetDeletedStrandIds();
    MDagPath path;
    if (!shape.hasActiveComponents() || deleted.empty() || !MDagPath::getAPathTo(shape.thisMObject(), path))
        return;
    const MObjectArray active = shape.activeComponents();
    if (active.length() == 0)
        return;
    MFnSingleIndexedComponent component(active[0]);
    MIntArray elements;
    component.getElements(elements);
    MFnSingleIndexedComponent matching;
    MObject created = matching.create(component.componentType());
    const std::vector<int> ids = OutputStrandIds(shape);
    for (unsigned i = 0; i < elements.length(); ++i)
    {
        const int element = elements[i];
        const int id = element >= 0 && std::size_t(element) < ids.size() ? ids[std::size_t(element)] : element;
        if (deleted.count(id) != 0)
            matching.addElement(element);
    }
    MSelectionList list;
    list.add(path, created, false);
    selectionRecords_.push_back(SelectionRecord{MGlobal::kAddToList, list});
}

MStatus EditGuidesCommand::WriteState(const GuidesDelta& state, bool undo)
{
    if (!recorded_)
        return MS::kSuccess;
    EditGuidesShape* shape = ResolveShape();
    if (shape == nullptr)
        return MS::kSuccess;
    shape->SetGuidesDelta(state, false);
    for (const SelectionRecord& record : selectionRecords_)
        MGlobal::setActiveSelectionList(record.list, undo ? Inverted(record.adjustment) : record.adjustment);
    MHWRender::MRenderer::setGeometryDrawDirty(shape->thisMObject(), topologyChanged_);
    RefreshActiveView();
    return MS::kSuccess;
}

MStatus EditGuidesCommand::redoIt()
{
    return WriteState(afterDelta_, false);
}

MStatus EditGuidesCommand::undoIt()
{
    return WriteState(beforeDelta_, true);
}

bool EditGuidesCommand::isUndoable() const
{
    return !query_ && recorded_;
}

MStatus EditGuidesCommand::finalize()
{
    auto& table = ChunkTable();
    chunkId_ = table.empty() ? 0 : table.rbegin()->first + 1;
    table[chunkId_] = this;
    MArgList journal;
    journal.addArg(MString(CommandName) + " -chunkId " + MString(std::to_string(chunkId_).c_str()));
    return doFinalize(journal);
}

MStatus EditGuidesCommand::doIt(const MArgList& args)
{
    return RunCommandBody([&] { return RunArguments(args); });
}

MStatus EditGuidesCommand::RunArguments(const MArgList& args)
{
    MArgListValueReader reader(args);
    if (reader.FindFlag(L"help") >= 0)
        return MGlobal::executeCommand(GetEditGuidesHelpStatement(), false, false);
    query_ = reader.FindFlag(L"q") >= 0;
    const int commit = reader.FindFlag(L"cc");
    int chunk = reader.FindFlag(L"cid");
    if (chunk < 0)
        chunk = reader.FindFlag(L"chunkId");
    if (commit >= 0)
    {
        EditGuidesShape* shape = ResolveShape();
        if (shape == nullptr)
        {
            ZANTIV_LOG_WARNING("{}", NoShapeWarning);
            return MS::kInvalidParameter;
        }
        shape->ResetEditingState();
        return MS::kSuccess;
    }
    if (chunk >= 0)
    {
        reader.SetPosition(chunk);
        return ExecuteChunk(reader.ReadInt(), query_);
    }
    return ApplyEdit(args);
}

MStatus EditGuidesCommand::ApplyEdit(const MArgList& args)
{
    EditGuidesShape* shape = ResolveShape();
    if (shape == nullptr)
    {
        ZANTIV_LOG_WARNING("{}", NoShapeWarning);
        return MS::kInvalidParameter;
    }
    GuidesDelta edit;
    HairData* output = GetShapeHairData(*shape, shape->GetAttributes().OutputHairAttribute);
    if (output != nullptr && output->GetHairPointer() != nullptr)
        edit = GuidesDelta(*output->GetHairPointer());
    if (!GuidesDeltaFromArgList(args, edit))
    {
        displayError("HvEditGuides: the edit's values cannot be read");
        return MS::kInvalidParameter;
    }
    MStatus status = SetBeforeDeltaFromScene();
    if (!status)
        return status;
    SetAfterDelta(edit);
    return WriteState(afterDelta_, false);
}

MStatus EditGuidesCommand::ExecuteChunk(int chunkId, bool query)
{
    const auto& table = ChunkTable();
    const auto found = table.find(chunkId);
    if (found == table.end())
    {
        displayError("Chunk Not Found");
        return MS::kFailure;
    }
    const EditGuidesCommand& recorder = *found->second;
    const GuidesDelta recorded = recorder.afterDelta_;
    if (query)
    {
        setResult(MString(CommandName) + " " + GuidesDeltaToCommandArguments(recorded, ChunkQueryParts));
        return MS::kSuccess;
    }
    // The edit goes back to the shape it was recorded on; the selected shape stands in only when that one is gone.
    if (ShapeOf(recorder.shape_) != nullptr)
        shape_ = recorder.shape_;
    MStatus status = SetBeforeDeltaFromScene();
    if (!status)
        return status;
    SetAfterDelta(recorded);
    return WriteState(afterDelta_, false);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
