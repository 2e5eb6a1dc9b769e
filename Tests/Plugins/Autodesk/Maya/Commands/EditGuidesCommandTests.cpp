// The edit-guides command: before and after states written by undo and redo, chunk ids of finalized edits, chunk
// replay on the shape that recorded the edit, commands that recorded nothing, and deleted strands leaving the
// component selection on undo.
#include "Tests/Plugins/Autodesk/Maya/EditGuidesShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesCommand.h"

#include <maya/MSelectionList.h>

namespace EditGuidesCommandTests
{
using namespace EditGuidesShapeTestSupport;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands::EditGuidesCommand;

std::vector<std::string> SelectedNames()
{
    MStringArray names;
    MGlobal::executeCommand("ls -sl", names);
    std::vector<std::string> out;
    for (unsigned i = 0; i < names.length(); ++i)
        out.push_back(names[i].asChar());
    return out;
}

class EditGuidesCommands : public EditGuidesShapes
{
protected:
    /// An edit recorded as a tool records it: attached, before state taken, after state set, redone, finalized
    /// (the undo queue owns the command from then on).
    static EditGuidesCommand* RecordEdit(EditGuidesShape& shape, const GuidesDelta& edit)
    {
        auto* command = static_cast<EditGuidesCommand*>(EditGuidesCommand::Create());
        command->SetShapeObject(shape.thisMObject());
        EXPECT_TRUE(command->SetBeforeDeltaFromScene());
        command->SetAfterDelta(edit);
        EXPECT_TRUE(command->redoIt());
        EXPECT_TRUE(command->finalize());
        return command;
    }
    EditGuidesShape* MakeSecondShape()
    {
        const bool made = Mel("createNode hairSource -n source2") && Mel("createNode EditGuidesShape -n eg2") &&
                          Mel("connectAttr source2.outputGuides eg2.inputStrands");
        return made ? Shape<EditGuidesShape>("eg2") : nullptr;
    }
};

TEST_F(EditGuidesCommands, UndoAndRedoWriteTheStatesBeforeAndAfterTheEdit)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    RecordEdit(*shape, TipMove(*shape, 2.0f));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f);
    EXPECT_EQ(MelString("undoInfo -q -undoName"), "HvEditGuides -chunkId 0");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 0.0f, 1e-4f);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f);
}

TEST_F(EditGuidesCommands, ChunkIdsCountFromZeroAndFollowTheLargestLiveOne)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("flushUndo"));
    ASSERT_TRUE(EditGuidesCommand::GetChunks().empty());
    EXPECT_EQ(RecordEdit(*shape, TipMove(*shape, 1.0f))->GetChunkId(), 0);
    EXPECT_EQ(RecordEdit(*shape, TipMove(*shape, 1.0f))->GetChunkId(), 1);
    EXPECT_EQ(RecordEdit(*shape, TipMove(*shape, 1.0f))->GetChunkId(), 2);
    // Undoing chunk 2 and then doing something else drops it; the next edit takes one above the largest live id.
    ASSERT_TRUE(Mel("undo"));
    ASSERT_TRUE(Mel("createNode transform"));
    EXPECT_EQ(EditGuidesCommand::GetChunks().size(), 2u);
    EXPECT_EQ(RecordEdit(*shape, TipMove(*shape, 1.0f))->GetChunkId(), 2);
    ASSERT_TRUE(Mel("flushUndo"));
    EXPECT_TRUE(EditGuidesCommand::GetChunks().empty()) << "dropped commands leave the table";
    EXPECT_EQ(RecordEdit(*shape, TipMove(*shape, 1.0f))->GetChunkId(), 0);
}

TEST_F(EditGuidesCommands, AChunkReplaysOnTheShapeThatRecordedIt)
{
    EditGuidesShape* shape = MakeShape(2);
    EditGuidesShape* other = MakeSecondShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->GetOutputHair(), nullptr);
    ASSERT_TRUE(Mel("select -r eg2"));
    const int chunk = RecordEdit(*shape, TipMove(*shape, 3.0f))->GetChunkId();
    ASSERT_TRUE(Mel("undo"));
    EditGuidesCommand replay;
    ASSERT_TRUE(replay.ExecuteChunk(chunk, false));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 3.0f, 1e-4f);
    EXPECT_NEAR(TipZ(other->GetOutputHair(), 0), 0.0f, 1e-4f) << "the selected shape is left alone";

    // With the recording shape gone, the selected shape takes the edit.
    // Deleted without undo, which would drop the undone edit (and its chunk) from the queue.
    ASSERT_TRUE(MGlobal::executeCommand("delete eg", false, false));
    EditGuidesCommand onSelected;
    ASSERT_TRUE(onSelected.ExecuteChunk(chunk, false));
    EXPECT_NEAR(TipZ(other->GetOutputHair(), 0), 3.0f, 1e-4f);

    EditGuidesCommand unknown;
    EXPECT_FALSE(unknown.ExecuteChunk(chunk + 100, false)) << "an id of no recorded edit fails";
}

TEST_F(EditGuidesCommands, ACommandThatRecordedNothingWritesNothing)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    RecordEdit(*shape, TipMove(*shape, 1.0f));
    ASSERT_TRUE(Mel("select -r eg"));
    EditGuidesCommand empty;
    EXPECT_FALSE(empty.isUndoable());
    ASSERT_TRUE(empty.undoIt());
    ASSERT_TRUE(empty.redoIt());
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 1.0f, 1e-4f) << "the selected shape keeps its recorded edit";
}

TEST_F(EditGuidesCommands, UndoingADeleteDeselectsItsComponents)
{
    EditGuidesShape* shape = MakeShape(4);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    ASSERT_TRUE(Mel("select -r eg.f[1] eg.f[2]"));
    ASSERT_TRUE(shape->hasActiveComponents());
    GuidesDelta deletion(*shape->GetOutputHair());
    const int doomed[] = {1};
    deletion.DeleteStrands(*shape->GetOutputHair(), Zantiv::Span<const int>(doomed, 1));
    RecordEdit(*shape, deletion);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"transform1.f[2]"}))
        << "only the deleted strand leaves the selection";
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"transform1.f[1:2]"})) << "redo selects it again";
}

std::string MelResult(const std::string& command)
{
    MString result;
    MGlobal::executeCommand(MString(command.c_str()), result);
    return result.asChar();
}

TEST_F(EditGuidesCommands, AQueriedChunkGivesItsFullTextAndIsNotUndoable)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    GuidesDelta selection;
    selection.SetSelectedStrandIds({15, 16});
    const int chunk = RecordEdit(*shape, selection)->GetChunkId();
    const std::string undoName = MelResult("undoInfo -q -undoName");
    EXPECT_EQ(MelResult("HvEditGuides -q -cid " + std::to_string(chunk)), "HvEditGuides v 10 s 2 15 16 ");
    EXPECT_EQ(MelResult("HvEditGuides -q -chunkId " + std::to_string(chunk)), "HvEditGuides v 10 s 2 15 16 ");
    EXPECT_EQ(MelResult("undoInfo -q -undoName"), undoName) << "a query is not undoable";
    EXPECT_FALSE(Mel("HvEditGuides -q -cid 999")) << "no edit was recorded under 999";
}

TEST_F(EditGuidesCommands, FlagsWriteAnEditOfTheSelectedShape)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_FALSE(Mel("select -cl; HvEditGuides -h 1 1")) << "no shape is selected";
    EXPECT_FALSE(Mel("HvEditGuides -cc"));
    ASSERT_TRUE(Mel("select -r eg"));
    ASSERT_TRUE(Mel("HvEditGuides -h 1 1"));
    ASSERT_NE(Delta(*shape), nullptr);
    EXPECT_EQ(Delta(*shape)->GetDelta().GetHiddenStrandIds().count(1), 1u);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Delta(*shape)->GetDelta().GetHiddenStrandIds().count(1), 0u);
    EXPECT_FALSE(Mel("HvEditGuides -h 3")) << "values missing";
    EXPECT_TRUE(Mel("HvEditGuides -cc"));
    EXPECT_TRUE(Mel("HvEditGuides -help"));
}
} // namespace EditGuidesCommandTests
