// The guides editor of the edit-guides shape: its two states, the guide copies it answers, and the commit of an
// edit through an attached command or straight into the shape's input delta.
#include "Tests/Plugins/Autodesk/Maya/EditGuidesShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IEditGuidesCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/MayaGuidesEditor.h"

#include <maya/MDagPath.h>

namespace MayaGuidesEditorTests
{
using namespace EditGuidesShapeTestSupport;

/// Records what the editor asks of it; redo and finalize fail when told to.
class FakeCommand final : public IEditGuidesCommand
{
public:
    void SetShapeObject(const MObject& node) override { shape = node; }
    MStatus SetBeforeDeltaFromScene() override
    {
        ++befores;
        return MS::kSuccess;
    }
    void SetAfterDelta(const GuidesDelta& delta) override { after = delta; }
    MStatus redoIt() override
    {
        ++redos;
        return failRedo ? MS::kFailure : MS::kSuccess;
    }
    MStatus finalize() override
    {
        ++finalizes;
        return MS::kSuccess;
    }

    MObject shape;
    GuidesDelta after;
    int befores = 0;
    int redos = 0;
    int finalizes = 0;
    bool failRedo = false;
};

class MayaGuidesEditors : public EditGuidesShapes
{
protected:
    /// Begins a shape edit and lifts the tip of guide 0 by offset in the editable copy.
    static void EditTip(MayaGuidesEditor& editor, float offset)
    {
        GuidesChangeTypes kinds;
        kinds.shape = true;
        editor.BeginTrackingChanges(kinds);
        auto* guides = editor.GetEditableGuides();
        std::vector<HairTestSupport::Vector3> points = HairTestSupport::ReadStrand(*guides, 0, 1);
        points.back().z() += offset;
        guides->SetStrandPoints(0, 0, int(points.size()), points.data(), 1);
    }
};

TEST_F(MayaGuidesEditors, TrackingMovesBetweenTheCopies)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    EXPECT_EQ(editor.GetGuides()->GetStrandCount(), 0) << "idle before any edit: the empty current copy";
    EXPECT_FALSE(editor.UsesVertexWeights());

    EditTip(editor, 1.0f);
    ASSERT_TRUE(editor.IsTrackingChanges());
    EXPECT_EQ(editor.GetGuides(), editor.GetEditableGuides());
    EXPECT_EQ(editor.GetInputGuides()->GetStrandCount(), 3);
    EXPECT_NEAR(HairTestSupport::ReadStrand(*editor.GetGuidesBeforeChanges(), 0, 1).back().z(), 0.0f, 1e-6f);

    editor.RevertChanges();
    EXPECT_FALSE(editor.IsTrackingChanges());
    EXPECT_NE(editor.GetGuides(), editor.GetEditableGuides());
    EXPECT_EQ(editor.GetGuides()->GetStrandCount(), 3);
    EXPECT_NEAR(HairTestSupport::ReadStrand(*editor.GetEditableGuides(), 0, 1).back().z(), 0.0f, 1e-6f);
    EXPECT_FALSE(editor.UsesVertexWeights());
}

TEST_F(MayaGuidesEditors, EndingWithoutKindsDoesNothing)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    editor.BeginTrackingChanges(GuidesChangeTypes());
    ASSERT_TRUE(editor.IsTrackingChanges());
    editor.EndTrackingChanges();
    EXPECT_TRUE(editor.IsTrackingChanges());
    EXPECT_EQ(editor.GetGuides(), editor.GetEditableGuides());
}

TEST_F(MayaGuidesEditors, ACommitWithoutCommandGoesThroughTheInputDelta)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    const std::string lastUndo = MelString("undoInfo -q -undoName");
    EditTip(editor, 1.5f);
    editor.EndTrackingChanges();
    EXPECT_FALSE(editor.IsTrackingChanges());
    EXPECT_FALSE(editor.GetChangeTypes().shape);
    MObject value;
    MPlug(shape->thisMObject(), EditGuidesShape::InputGuidesDeltaAttribute).getValue(value);
    ASSERT_FALSE(value.isNull());
    EXPECT_EQ(dynamic_cast<GuidesDeltaData*>(MFnPluginData(value).data())->GetDelta().GetShapeChanges().size(), 1u);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 1.5f, 1e-4f) << "shown after the next evaluation";
    EXPECT_EQ(MelString("undoInfo -q -undoName"), lastUndo) << "nothing new to undo";
}

TEST_F(MayaGuidesEditors, AnAttachedCommandServesOneCommit)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    const struct
    {
        bool finalize;
        int finalizes;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases)
    {
        FakeCommand command;
        editor.SetCommand(&command, c.finalize);
        EXPECT_EQ(command.shape, shape->thisMObject());
        EditTip(editor, 1.0f);
        EXPECT_EQ(command.befores, 1);
        editor.EndTrackingChanges();
        EXPECT_EQ(command.redos, 1);
        EXPECT_EQ(command.finalizes, c.finalizes);
        EXPECT_EQ(command.after.GetShapeChanges().size(), 1u);
        EXPECT_EQ(editor.GetCommand(), nullptr);

        // The next commit, with no command attached, takes the direct path.
        EditTip(editor, 1.0f);
        editor.EndTrackingChanges();
        EXPECT_EQ(command.redos, 1);
        MObject value;
        MPlug(shape->thisMObject(), EditGuidesShape::InputGuidesDeltaAttribute).getValue(value);
        EXPECT_FALSE(value.isNull());
    }
}

TEST_F(MayaGuidesEditors, AFailedRedoKeepsTheCommandAndTheKinds)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    FakeCommand command;
    command.failRedo = true;
    editor.SetCommand(&command, true);
    HairTestSupport::ReportCapture capture;
    EditTip(editor, 1.0f);
    editor.EndTrackingChanges();
    EXPECT_EQ(command.redos, 1);
    EXPECT_EQ(command.finalizes, 0);
    EXPECT_EQ(editor.GetCommand(), &command);
    EXPECT_TRUE(editor.GetChangeTypes().shape);
    EXPECT_EQ(capture.LastCondition(), "command_->redoIt()");
}

TEST_F(MayaGuidesEditors, NoInputGuidesLeaveAnEarlierEditAlone)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    EditTip(editor, 1.0f);
    editor.RevertChanges();
    ASSERT_TRUE(editor.GetChangeTypes().shape);
    ASSERT_TRUE(Mel("disconnectAttr source.outputGuides eg.inputStrands"));
    GuidesChangeTypes roots;
    roots.roots = true;
    editor.BeginTrackingChanges(roots);
    EXPECT_FALSE(editor.IsTrackingChanges());
    EXPECT_TRUE(editor.GetChangeTypes().shape) << "the kinds of the earlier edit stay";
    EXPECT_FALSE(editor.GetChangeTypes().roots);
    EXPECT_TRUE(Shown(1, "Cannot edit guides, no guide data present"));
}

TEST_F(MayaGuidesEditors, TheObjectTransformIsTakenWhenTrackingBegins)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    MayaGuidesEditor& editor = shape->GetGuidesEditor();
    MDagPath path;
    ASSERT_TRUE(MDagPath::getAPathTo(shape->thisMObject(), path));
    const std::string transform = MFnDependencyNode(path.transform()).name().asChar();
    ASSERT_TRUE(Mel("setAttr " + transform + ".translateX 5"));
    editor.BeginTrackingChanges(GuidesChangeTypes());
    EXPECT_FLOAT_EQ(editor.GetObjectTransform()(0, 3), 5.0f);
    ASSERT_TRUE(Mel("setAttr " + transform + ".translateX 7"));
    EXPECT_FLOAT_EQ(editor.GetObjectTransform()(0, 3), 5.0f) << "kept until tracking begins again";
    editor.UpdateObjectTransform();
    EXPECT_FLOAT_EQ(editor.GetObjectTransform()(0, 3), 7.0f);
}

} // namespace MayaGuidesEditorTests
