// What the stack view's actions do in Maya: the context menus, the exact MEL texts of the actions, renaming,
// reordering by a drop, clicks that select nodes or switch states, the Delete key and branch switching. Every edit is
// checked in the scene and undone.
#include "Tests/Plugins/Autodesk/Maya/Dialogs/StackViewTestSupport.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace MayaHairStackModelActionsTests
{

using namespace StackViewTestSupport;

/// groomShape <- curl <- length <- hair <- guides <- planeShape: rows 0 to 5.
std::string Stack()
{
    return GroomBase() + Operator("LengthNode", "length", "hair") + Operator("CurlNode", "curl", "length") +
           FeedShape("curl");
}

std::string Selected()
{
    return MelString("stringArrayToString(`ls -sl`, \" \")");
}

/// The node feeding the node's strands, or "".
std::string Below(const std::string& node)
{
    return MelString("HvGetStackBelow " + node);
}

TEST_F(StackView, ContextMenusFollowTheSelectedRows)
{
    MayaHairStackModel& model = Build(Stack());
    const struct
    {
        std::vector<int> rows;
        const char* menu;
    } cases[] = {
        {{}, ""},
        {{5}, ""},             // the base row: nothing at all
        {{1, 5}, ""},          // the base row among others
        {{0}, "-|Delete All"}, // a plug-in shape: no Delete History
        {{0, 1}, "Delete"},    // the end result with an operator
        {{1}, "Enable/Disable|Copy|Paste (off)|Collapse Up To Here|-|Delete"},
        {{1, 2}, "Enable/Disable|Copy|Paste (off)|-|Delete"},       // several: no collapse
        {{1, 4}, "Enable/Disable (off)|Copy|Paste (off)|-|Delete"}, // guides have no on/off state
        {{4}, "Enable/Disable (off)|Copy|Paste (off)|Collapse Up To Here|-|Delete"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ContextMenu(model, c.rows), c.menu)
            << c.rows.size() << " rows from " << (c.rows.empty() ? -1 : c.rows[0]);
    }
    EXPECT_EQ(model.GetContextNodes(), std::vector<MObject>{GetDepNodeByName("guides")});
    ContextMenu(model, {5});
    EXPECT_EQ(model.GetContextNodes(), std::vector<MObject>{GetDepNodeByName("guides")})
        << "a menu without actions keeps the nodes of the last one";

    // After Copy, Paste needs exactly one node to paste onto.
    ContextMenu(model, {1});
    model.GetAction("Copy")->trigger();
    EXPECT_EQ(ContextMenu(model, {2}), "Enable/Disable|Copy|Paste|Collapse Up To Here|-|Delete");
    EXPECT_EQ(ContextMenu(model, {2, 3}), "Enable/Disable|Copy|Paste (off)|-|Delete");
}

TEST_F(StackView, NodesThatMakeMeshesOrCurvesCannotBeCollapsed)
{
    MayaHairStackModel& model = Build(
        Stack() + "createNode MeshFromStrandsNode -n meshes; connectAttr length.outputStrands meshes.inputStrands;"
                  "createNode CurvesFromStrandsNode -n curves; connectAttr length.outputStrands "
                  "curves.inputStrands;",
        "meshes");
    const struct
    {
        const char* node;
        const char* menu;
    } cases[] = {{"meshes", "Enable/Disable|Copy|Paste (off)|-|Delete"},
                 {"curves", "Enable/Disable (off)|Copy|Paste (off)|-|Delete"}};
    for (const auto& c : cases)
    {
        model.UpdateFromObjects({GetDepNodeByName(c.node)});
        const int row = model.FindRow(GetDepNodeByName(c.node));
        ASSERT_GT(row, 0) << c.node << ": " << Rows(model);
        EXPECT_EQ(ContextMenu(model, {row}), c.menu) << c.node;
    }
}

TEST_F(StackView, EachActionRunsItsMelTextAsOneUndoableStep)
{
    MayaHairStackModel& model = Build(Stack());
    ASSERT_TRUE(Mel("setAttr curl.nodeState 1"));

    // Copy curl and length (in that row order), paste onto hair: the copies go right above hair, length's first.
    ContextMenu(model, {1, 2});
    model.GetAction("Copy")->trigger();
    ContextMenu(model, {3});
    TakeEchoedCommands();
    model.GetAction("Paste")->trigger();
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvCopyNode { \"length\", \"curl\" } \"hair\""});
    EXPECT_EQ(Below("length"), "curl1") << "the copy of curl is not right below length";
    EXPECT_EQ(Below("curl1"), "length1");
    EXPECT_EQ(Below("length1"), "hair");
    EXPECT_EQ(Selected(), "groomShape") << "the selection is given back";
    EXPECT_EQ(Rows(model), "groomShape:2 curl:0 length:0 curl1:0 length1:0 hair:0 guides:0 planeShape:3");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Below("length"), "hair");
    EXPECT_FALSE(MelInt("objExists curl1")) << "undo left a copy";

    // Enable/Disable switches every node on when the first is off.
    ContextMenu(model, {1, 2});
    TakeEchoedCommands();
    model.GetAction("Enable/Disable")->trigger();
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvEnableOperators { \"curl\", \"length\" } 1"});
    EXPECT_EQ(MelInt("getAttr curl.nodeState") + MelInt("getAttr length.nodeState"), 0);
    model.GetAction("Enable/Disable")->trigger();
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvEnableOperators { \"curl\", \"length\" } 0"});
    EXPECT_EQ(MelInt("getAttr curl.nodeState") * MelInt("getAttr length.nodeState"), 1);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(MelInt("getAttr curl.nodeState") + MelInt("getAttr length.nodeState"), 0) << "not one undo step";

    // Collapse Up To Here bakes length's output in place of length and what is below it.
    ASSERT_TRUE(Mel("select -r groom"));
    ContextMenu(model, {2});
    TakeEchoedCommands();
    model.GetAction("Collapse Up To Here")->trigger();
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvCollapseStack \"length\""});
    EXPECT_FALSE(MelInt("objExists length") || MelInt("objExists hair") || MelInt("objExists guides"));
    EXPECT_EQ(MelString("nodeType `HvGetStackBelow curl`"), "BakedHairNode");
    EXPECT_EQ(Selected(), "groom") << "the baked node took the selection";
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Below("curl"), "length");
    EXPECT_EQ(Below("hair"), "guides");

    // Delete and Delete History.
    model.UpdateFromSelection();
    ContextMenu(model, {1});
    TakeEchoedCommands();
    model.GetAction("Delete")->trigger();
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvDeleteStrandOperator \"curl\""});
    EXPECT_EQ(Below("groomShape"), "length");
    EXPECT_EQ(Rows(model), "groomShape:2 length:0 hair:0 guides:0 planeShape:3") << "not rebuilt after the delete";
    ASSERT_TRUE(Mel("undo"));
    ContextMenu(model, {0});
    TakeEchoedCommands();
    model.GetAction("Delete History")->trigger();
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvDeleteBranch( \"|groom|groomShape\", 1 )"});
    EXPECT_FALSE(MelInt("objExists curl") || MelInt("objExists length") || MelInt("objExists guides"));
    EXPECT_TRUE(MelInt("objExists groomShape")) << "the shape keeps itself";
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Below("groomShape"), "curl");
}

TEST_F(StackView, RenamingChecksTheNameAndRenamesATransformNamedLikeItsShape)
{
    const std::string scene = Stack() + "createNode transform -n hair1; createNode HairShape -n hairShape1 -p hair1; " +
                              FeedShape("curl", "hairShape1") +
                              "disconnectAttr curl.outputStrands groomShape.inputHair;";
    MayaHairStackModel& model = Build(scene, "hairShape1");
    ASSERT_EQ(Rows(model), "hairShape1:2 curl:0 length:0 hair:0 guides:0 planeShape:3");
    const struct
    {
        int row;
        const char* typed;
        const char* command; // null when nothing runs
        const char* renamed; // the node to exist afterwards
    } cases[] = {
        {0, "long hair", "rename \"hair1\" \":long_hair\"", "long_hair"}, // the transform, in the root namespace
        {1, "  curly ", "rename \"curl\" \":curly\"", "curly"},
        {1, "curly", nullptr, "curly"},      // the same name
        {1, "\t curly  ", nullptr, "curly"}, // the same once trimmed
        {2, "3d", nullptr, "length"},        // a name starts with a letter or an underscore
        {2, "a-b", nullptr, "length"},
        {2, "a;delete hair", nullptr, "length"}, // no MEL gets in
        {2, "a\"b", nullptr, "length"},
        {2, "ü", nullptr, "length"},
        {2, "", nullptr, "length"},
        {2, "_cut 2", "rename \"length\" \":_cut_2\"", "_cut_2"},
    };
    for (const auto& c : cases)
    {
        TakeEchoedCommands();
        const QModelIndex cell = model.index(c.row, MayaHairStackModel::NameColumn);
        EXPECT_EQ(model.setData(cell, QString::fromUtf8(c.typed), Qt::EditRole), c.command != nullptr) << c.typed;
        EXPECT_EQ(TakeEchoedCommands(), c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{})
            << c.typed;
        EXPECT_TRUE(MelInt(std::string("objExists ") + c.renamed)) << c.typed;
    }
    EXPECT_TRUE(MelInt("objExists hair")) << "a typed command ran";
    EXPECT_TRUE(Shown(2, "Cannot rename \"length\" to \"3d\": a node name has letters, digits and underscores"));
    EXPECT_FALSE(model.setData(model.index(1, MayaHairStackModel::NameColumn), "other", Qt::DisplayRole));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_TRUE(MelInt("objExists length")) << "a rename is undone";
}

TEST_F(StackView, ADropReordersTheMovableRowsOntoTheTarget)
{
    // Rows: 0 groomShape, 1 l5, 2 l4, 3 l3, 4 l2, 5 l1, 6 hair, 7 guides, 8 planeShape.
    MayaHairStackModel& model =
        Build(GroomBase() + Operator("LengthNode", "l1", "hair") + Operator("LengthNode", "l2", "l1") +
              Operator("LengthNode", "l3", "l2") + Operator("LengthNode", "l4", "l3") +
              Operator("LengthNode", "l5", "l4") + FeedShape("l5"));
    const auto drop = [&model](const std::vector<int>& rows, int target)
    {
        QModelIndexList dragged;
        for (int row : rows)
        {
            dragged.append(model.index(row, MayaHairStackModel::NameColumn));
        }
        std::unique_ptr<QMimeData> data(model.mimeData(dragged));
        return model.dropMimeData(data.get(), Qt::MoveAction, -1, -1,
                                  model.index(target, MayaHairStackModel::NameColumn));
    };
    const std::string rows = Rows(model);
    ASSERT_EQ(rows, "groomShape:2 l5:0 l4:0 l3:0 l2:0 l1:0 hair:0 guides:0 planeShape:3");

    // Rows 4 and 2 dropped on row 5: the lower one is put above the target first.
    TakeEchoedCommands();
    EXPECT_TRUE(drop({4, 2}, 5));
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvReorderStack \"l1\" { \"l2\", \"l4\" }"});
    model.UpdateFromSelection();
    EXPECT_EQ(Rows(model), "groomShape:2 l5:0 l3:0 l4:0 l2:0 l1:0 hair:0 guides:0 planeShape:3");
    ASSERT_TRUE(Mel("undo"));
    model.UpdateFromSelection();
    EXPECT_EQ(Rows(model), rows);

    // Only operator rows move; a drop with nothing to move, a row out of the model or a target out of it runs
    // nothing.
    TakeEchoedCommands();
    drop({0, 8}, 3);
    model.ReorderItems(5, {2, 40});
    model.ReorderItems(5, {-1, 2});
    model.ReorderItems(-1, {2});
    model.ReorderItems(9, {2});
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{});
    model.UpdateFromSelection();
    EXPECT_EQ(Rows(model), rows);
}

TEST_F(StackView, ClicksSelectNodesUndoablyAndSwitchStates)
{
    MayaHairStackModel& model = Build(Stack());
    const auto click = [&model](int row, int column, const std::vector<int>& selected)
    { model.HandleItemClicked(model.index(row, column), Cells(model, selected)); };

    click(1, MayaHairStackModel::NameColumn, {1});
    EXPECT_EQ(Selected(), "curl");
    EXPECT_EQ(Rows(model), "groomShape:2 curl:0 length:0 hair:0 guides:0 planeShape:3") << "the stack stays";
    click(5, MayaHairStackModel::NameColumn, {5});
    EXPECT_EQ(Selected(), "planeShape");
    EXPECT_EQ(model.rowCount(), 6) << "selecting a row's node does not rebuild the rows";
    click(2, MayaHairStackModel::NameColumn, {2, 3});
    EXPECT_EQ(Selected(), "planeShape") << "two nodes change nothing";
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Selected(), "curl") << "the select is undoable";

    // The state column switches operators and the end result.
    TakeEchoedCommands();
    click(2, MayaHairStackModel::StateColumn, {});
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{"HvEnableOperator \"length\" 0"});
    EXPECT_EQ(MelInt("getAttr length.nodeState"), 1);
    EXPECT_EQ(model.GetItem(2).state, HairStackItemState::Off);
    click(4, MayaHairStackModel::StateColumn, {});
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{}) << "guides have no state";
    click(0, MayaHairStackModel::StateColumn, {});
    EXPECT_FALSE(Hirsuvel::IsShowingEndResult());
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{}) << "the end result is the plug-in's own switch";
    model.SetShowEndResult(true);
    EXPECT_TRUE(Hirsuvel::IsShowingEndResult());
    EXPECT_EQ(model.GetItem(0).state, HairStackItemState::On);
}

TEST_F(StackView, TheDeleteKeyStopsAtTheFirstNodeThatCannotGoAndRebuildsOnce)
{
    MayaHairStackModel& model = Build(Stack());
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    TakeEchoedCommands();
    model.DeleteItems(Cells(model, {1, 0, 2}));
    EXPECT_EQ(TakeEchoedCommands(), (std::vector<std::string>{"HvDeleteStrandOperator \"curl\"",
                                                              "HvDeleteStrandOperator \"|groom|groomShape\""}));
    EXPECT_FALSE(MelInt("objExists curl"));
    EXPECT_TRUE(MelInt("objExists length")) << "deleted past the shape that cannot be deleted";
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Rows(model), "groomShape:2 length:0 hair:0 guides:0 planeShape:3");
    EXPECT_EQ(model.GetUpdateSuppression(), 0);
}

TEST_F(StackView, ADoubleClickOnABranchShowsTheNextBranch)
{
    MayaHairStackModel& model =
        Build(GroomBase() + Operator("LengthNode", "length", "hair") + Operator("CurlNode", "curl", "length") +
              Operator("FrizzNode", "frizz", "length") + FeedShape("curl"));
    const std::string curlRows = "groomShape:2 curl:0 --- Branch ---:4 length:0 hair:0 guides:0 planeShape:3";
    const std::string frizzRows = "groomShape:2 frizz:1 --- Branch ---:4 length:0 hair:0 guides:0 planeShape:3";
    ASSERT_EQ(Rows(model), curlRows);
    const auto doubleClick = [&model](int row, int column)
    { model.HandleItemDoubleClicked(model.index(row, column), {}); };
    doubleClick(2, MayaHairStackModel::IconColumn);
    doubleClick(1, MayaHairStackModel::NameColumn);
    EXPECT_EQ(Rows(model), curlRows) << "only the name cell of a branch row switches";
    doubleClick(2, MayaHairStackModel::NameColumn);
    EXPECT_EQ(Rows(model), frizzRows);
    doubleClick(2, MayaHairStackModel::NameColumn);
    EXPECT_EQ(Rows(model), curlRows) << "the branches cycle";

    // The other branch gone (the rows not rebuilt): the branch point has only the shown branch above it.
    model.SetUpdateSuppression(1);
    ASSERT_TRUE(Mel("delete frizz"));
    model.SetUpdateSuppression(0);
    doubleClick(2, MayaHairStackModel::NameColumn);
    EXPECT_EQ(model.rowCount(), 7) << "switched with no other branch";

    // A branch marker is no place to drop on.
    TakeEchoedCommands();
    model.ReorderItems(2, {1});
    EXPECT_EQ(TakeEchoedCommands(), std::vector<std::string>{});
}

} // namespace MayaHairStackModelActionsTests
