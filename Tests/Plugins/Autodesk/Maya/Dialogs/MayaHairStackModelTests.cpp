// The Maya stack model's rows: a stack fed from its top or from a middle operator, branch markers, intermediate
// objects passed over, several end-result shapes in one row, which stack the selection shows, the refresh held
// while suppressed and after undo, names and on/off states kept current by node callbacks, and the display roles.
#include "Tests/Plugins/Autodesk/Maya/Dialogs/StackViewTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace MayaHairStackModelTests
{

using namespace StackViewTestSupport;

/// groomShape <- curl <- length <- hair <- guides <- planeShape.
std::string TopFedStack()
{
    return GroomBase() + Operator("LengthNode", "length", "hair") + Operator("CurlNode", "curl", "length") +
           FeedShape("curl");
}

TEST_F(StackView, AStackFedByItsTopShowsShapeOperatorsAndBase)
{
    MayaHairStackModel& model = Build(TopFedStack());
    EXPECT_EQ(Rows(model), "groomShape:2 curl:0 length:0 hair:0 guides:0 planeShape:3");
    EXPECT_EQ(Texts(model), "    groomShape|curl|length|hair|guides|    planeShape");
    const std::vector<HairStackItemState> states = {HairStackItemState::On,   HairStackItemState::On,
                                                    HairStackItemState::On,   HairStackItemState::On,
                                                    HairStackItemState::None, HairStackItemState::None};
    for (int row = 0; row < model.rowCount(); ++row)
    {
        EXPECT_EQ(model.GetItem(row).state, states[std::size_t(row)]) << row;
        const QModelIndex name = model.index(row, MayaHairStackModel::NameColumn);
        const bool shape = row == 0 || row == model.rowCount() - 1;
        EXPECT_EQ(model.data(name, Qt::FontRole).value<QFont>().italic(), shape) << row;
        EXPECT_FALSE(model.data(name, Qt::ForegroundRole).isValid()) << row;
        EXPECT_EQ(model.data(name, Qt::EditRole), model.data(name, Qt::DisplayRole)) << row;
        // Only rows with an on/off state show a state icon.
        EXPECT_EQ(model.data(model.index(row, MayaHairStackModel::StateColumn), Qt::DecorationRole).isValid(),
                  states[std::size_t(row)] != HairStackItemState::None)
            << row;
    }

    // The groom save reads the nodes in row order, the base mesh last.
    int count = 0;
    const MObjectArray objects = model.GetStackObjects(count);
    ASSERT_EQ(objects.length(), 6u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(objects[1], GetDepNodeByName("curl"));
    EXPECT_EQ(objects[5], GetDepNodeByName("planeShape"));
    EXPECT_EQ(MelString("HvGetStackBaseShape guides"), "|plane|planeShape") << "the mesh guides grow from";
}

TEST_F(StackView, TheOperatorsAboveTheNodeFeedingTheShapeAreInactive)
{
    // length feeds the shape and curl, which feeds nothing: curl is inactive, drawn dark gray.
    MayaHairStackModel& model = Build(GroomBase() + Operator("LengthNode", "length", "hair") +
                                      Operator("CurlNode", "curl", "length") + FeedShape("length"));
    EXPECT_EQ(MelString("HvGetStackShape curl"), "|groom|groomShape") << "the shape fed from below the top";
    EXPECT_EQ(Rows(model), "groomShape:2 curl:1 length:0 hair:0 guides:0 planeShape:3");
    const QVariant gray = model.data(model.index(1, MayaHairStackModel::NameColumn), Qt::ForegroundRole);
    ASSERT_TRUE(gray.isValid());
    EXPECT_EQ(gray.value<QBrush>().color(), QColor(Qt::darkGray));
    EXPECT_FALSE(model.data(model.index(2, MayaHairStackModel::NameColumn), Qt::ForegroundRole).isValid());
}

TEST_F(StackView, ANodeWithTwoNodesAboveIsMarkedAsABranch)
{
    // length feeds curl (into the shape) and frizz (into nothing).
    MayaHairStackModel& model =
        Build(GroomBase() + Operator("LengthNode", "length", "hair") + Operator("CurlNode", "curl", "length") +
              Operator("FrizzNode", "frizz", "length") + FeedShape("curl"));
    EXPECT_EQ(Rows(model), "groomShape:2 curl:0 --- Branch ---:4 length:0 hair:0 guides:0 planeShape:3");
    const QModelIndex branch = model.index(2, MayaHairStackModel::NameColumn);
    EXPECT_FALSE(model.flags(branch) & Qt::ItemIsSelectable);
    EXPECT_FALSE(model.flags(branch) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(model.GetItem(2).state, HairStackItemState::None);
    int count = 0;
    EXPECT_TRUE(model.GetStackObjects(count)[2].isNull()) << "a branch row stands for no node";

    // The other branch feeds no shape; the nodes below the branch point still feed the end result.
    model.UpdateFromObjects({GetDepNodeByName("frizz")});
    EXPECT_EQ(Rows(model), "groomShape:2 frizz:1 --- Branch ---:4 length:0 hair:0 guides:0 planeShape:3");
}

TEST_F(StackView, IntermediateObjectsGetNoRow)
{
    const std::string stack = GroomBase() +
                              "disconnectAttr guides.outputGuides hair.inputGuides; "
                              "createNode EditGuidesShape -n edit; connectAttr guides.outputGuides "
                              "edit.inputStrands; connectAttr edit.outputStrands hair.inputGuides;" +
                              FeedShape("hair");
    MayaHairStackModel& model = Build(stack);
    EXPECT_EQ(Rows(model), "groomShape:2 hair:0 edit:0 guides:0 planeShape:3");
    EXPECT_EQ(model.GetItem(2).state, HairStackItemState::On) << "an edit-guides shape can be switched off";

    ASSERT_TRUE(Mel("setAttr edit.intermediateObject 1"));
    model.UpdateFromSelection();
    EXPECT_EQ(Rows(model), "groomShape:2 hair:0 guides:0 planeShape:3");
}

TEST_F(StackView, SeveralEndResultShapesShareOneRow)
{
    MayaHairStackModel& model = Build(GroomBase() + Operator("LengthNode", "length", "hair") + FeedShape("length") +
                                      "createNode transform -n second; createNode HairShape -n secondShape -p second;" +
                                      FeedShape("length", "secondShape"));
    EXPECT_EQ(Texts(model), "    groomShape ...|length|hair|guides|    planeShape");
    const Hirsuvel::HairStackItem& row = model.GetItem(0);
    EXPECT_TRUE(row.multi);
    ASSERT_EQ(row.objects.size(), 2u);
    EXPECT_EQ(row.objects[1].object(), GetDepNodeByName("secondShape"));
    int count = 0;
    const MObjectArray objects = model.GetStackObjects(count);
    EXPECT_EQ(objects.length(), 6u) << "both shapes, the operators and the base";
    EXPECT_EQ(count, 2) << "the node count of the last multi-object row";
}

TEST_F(StackView, AStackGrownFromCurvesHasThemAsItsBase)
{
    MayaHairStackModel& model = Build("curve -d 3 -p 0 0 0 -p 0 1 0 -p 1 2 0 -p 1 3 1 -n c1; "
                                      "curve -d 3 -p 2 0 0 -p 2 1 0 -p 3 2 0 -p 3 3 1 -n c2; "
                                      "createNode GuidesFromCurvesNode -n guides; "
                                      "string $s[] = `listRelatives -s c1`; rename $s[0] c1Shape; "
                                      "$s = `listRelatives -s c2`; rename $s[0] c2Shape; "
                                      "connectAttr c1Shape.worldSpace[0] guides.inputCurve[0]; "
                                      "connectAttr c2Shape.worldSpace[0] guides.inputCurve[1]; "
                                      "createNode transform -n groom; createNode HairShape -n groomShape -p groom; "
                                      "connectAttr guides.outputGuides groomShape.inputHair;");
    EXPECT_EQ(Texts(model), "    groomShape|guides|    c1Shape ...");
    int count = 0;
    const MObjectArray objects = model.GetStackObjects(count);
    ASSERT_EQ(objects.length(), 4u);
    EXPECT_EQ(count, 2) << "the groom save takes the last two objects as its base";
    EXPECT_EQ(objects[3], GetDepNodeByName("c2Shape"));
}

TEST_F(StackView, TheSelectionPicksTheStackShown)
{
    MayaHairStackModel& model =
        Build(TopFedStack() +
              "polyPlane -n other -w 10 -h 10 -sx 2 -sy 2 -ch 0; createNode GuidesFromMeshNode -n "
              "otherGuides; connectAttr otherShape.outMesh otherGuides.inputMesh; createNode "
              "transform -n otherGroom; createNode HairShape -n otherGroomShape -p otherGroom;" +
              "connectAttr otherGuides.outputGuides otherGroomShape.inputHair; polyCube -n lonely -ch 0;");
    const std::string groom = "groomShape:2 curl:0 length:0 hair:0 guides:0 planeShape:3";
    const std::string other = "otherGroomShape:2 otherGuides:0 otherShape:3";
    const struct
    {
        const char* select;
        std::string rows;
    } cases[] = {
        {"select -r groom", groom},                   // a transform stands for its shape
        {"select -r otherGuides", other},             // an operator shows its stack
        {"select -clear", other},                     // nothing selected keeps the stack
        {"select -r lonely", ""},                     // a node of no stack empties the view
        {"select -r curl otherGuides", other},        // of two, the second
        {"select -r curl lonely", groom},             // the first when the second has no stack
        {"select -r otherGuides curl lonely", groom}, // of three, the second
        {"select -r planeShape", ""},                 // a base mesh is in no stack
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(c.select)) << c.select;
        EXPECT_EQ(Rows(model), c.rows) << c.select << " (refreshed by the selection callback)";
    }
}

TEST_F(StackView, TheRefreshIsHeldWhileSuppressedAndFollowsUndo)
{
    MayaHairStackModel& model = Build(TopFedStack() + "polyCube -n lonely -ch 0;");
    const std::string rows = Rows(model);
    model.SetUpdateSuppression(1);
    ASSERT_TRUE(Mel("select -r lonely"));
    model.UpdateFromSelection();
    EXPECT_EQ(Rows(model), rows) << "rebuilt while suppressed";
    model.SetUpdateSuppression(0);
    model.UpdateFromSelection();
    EXPECT_EQ(Rows(model), "");

    // Undo and redo rebuild the rows.
    ASSERT_TRUE(Mel("select -r groomShape"));
    ASSERT_TRUE(Mel("HvDeleteStrandOperator length"));
    model.UpdateFromSelection();
    const std::string withoutLength = "groomShape:2 curl:0 hair:0 guides:0 planeShape:3";
    EXPECT_EQ(Rows(model), withoutLength);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Rows(model), rows);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Rows(model), withoutLength);
}

TEST_F(StackView, NameAndStateChangesInMayaUpdateTheirCells)
{
    MayaHairStackModel& model = Build(TopFedStack());
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to)
                     {
                         EXPECT_EQ(from, to);
                         changed.emplace_back(from.row(), from.column());
                     });
    ASSERT_TRUE(Mel("rename length trim"));
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{2, MayaHairStackModel::NameColumn}}));
    EXPECT_EQ(model.data(model.index(2, MayaHairStackModel::NameColumn), Qt::DisplayRole).toString(), "trim");

    // The state attribute: an on/off icon follows it, also on a row that showed none.
    changed.clear();
    ASSERT_TRUE(Mel("setAttr trim.nodeState 1"));
    ASSERT_TRUE(Mel("setAttr guides.nodeState 2"));
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{2, MayaHairStackModel::StateColumn},
                                                         {4, MayaHairStackModel::StateColumn}}));
    EXPECT_EQ(model.GetItem(2).state, HairStackItemState::Off);
    EXPECT_EQ(model.GetItem(4).state, HairStackItemState::Off);
    ASSERT_TRUE(Mel("setAttr trim.nodeState 0"));
    EXPECT_EQ(model.GetItem(2).state, HairStackItemState::On);

    // A deleted node keeps its row, with no name and no icon, until the next rebuild.
    model.SetUpdateSuppression(1);
    ASSERT_TRUE(Mel("HvDeleteStrandOperator curl"));
    EXPECT_EQ(model.GetItemName(1), MString());
    EXPECT_TRUE(model.GetItemIcon(1).isNull());
    EXPECT_EQ(model.FindRow(GetDepNodeByName("trim")), 2);
}

// Every node of the plug-in that names its operator shows that operator's picture; Maya's own nodes show the gear.
TEST_F(StackView, EveryOperatorNodeHasItsPictureInTheIconBundle)
{
    MStringArray types;
    ASSERT_TRUE(MGlobal::executeCommand("pluginInfo -q -dependNode Hirsuvel", types));
    std::vector<std::string> missing;
    int operators = 0;
    for (unsigned i = 0; i < types.length(); ++i)
    {
        MString node;
        if (!MGlobal::executeCommand("createNode " + types[i], node))
        {
            continue; // manipulators and the like are no stack nodes
        }
        MFnDependencyNode function(GetDepNodeByName(node.asChar()));
        if (const auto* op = dynamic_cast<const Hirsuvel::IHairOperator*>(function.userNode()))
        {
            ++operators;
            const std::string picture = ":icons/Hirsuvel" + op->GetOperatorName() + ".png";
            if (QIcon(QString::fromStdString(picture)).availableSizes().isEmpty())
            {
                missing.push_back(std::string(types[i].asChar()) + " " + picture);
            }
        }
    }
    EXPECT_GE(operators, 40);
    // The bundle holds no picture of the container node: its rows show no icon.
    EXPECT_EQ(missing, std::vector<std::string>{"ContainerNode :icons/HirsuvelContainer.png"});

    // The rows of a stack show those pictures, the base mesh the gear, the state column the on/off pictures.
    MayaHairStackModel& model = Build(TopFedStack());
    const auto same = [](const QIcon& icon, const char* picture)
    {
        const QSize size(16, 16);
        return !icon.isNull() && icon.pixmap(size).toImage() == QIcon(picture).pixmap(size).toImage();
    };
    EXPECT_TRUE(same(model.GetItemIcon(1), ":icons/HirsuvelCurl.png"));
    EXPECT_FALSE(same(model.GetItemIcon(1), ":icons/HirsuvelLength.png")) << "the pictures are told apart";
    EXPECT_TRUE(same(model.GetItemIcon(4), ":icons/HirsuvelGuidesFromMesh.png"));
    EXPECT_TRUE(same(model.GetItemIcon(5), ":icons/GrayGearWithOutline.png"));
    const auto state = [&model](int row)
    { return model.data(model.index(row, MayaHairStackModel::StateColumn), Qt::DecorationRole).value<QIcon>(); };
    EXPECT_TRUE(same(state(0), ":icons/ShowEndResultOn.png"));
    EXPECT_TRUE(same(state(1), ":icons/Operator_On.png"));
    ASSERT_TRUE(Mel("setAttr curl.nodeState 1"));
    EXPECT_TRUE(same(state(1), ":icons/Operator_Off.png"));
}

TEST_F(StackView, HeadersFlagsAndTheEndResultTooltip)
{
    MayaHairStackModel& model = Build(TopFedStack());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "On");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Operator");
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);

    const Qt::ItemFlags all =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    EXPECT_EQ(model.flags(model.index(1, 2)), all);
    EXPECT_EQ(model.flags(model.index(0, 2)), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    EXPECT_EQ(model.flags(model.index(5, 2)), Qt::ItemIsEnabled | Qt::ItemIsSelectable) << "the base is not renamed";
    EXPECT_EQ(model.flags(model.index(1, 0)), Qt::ItemIsEnabled);
    EXPECT_EQ(model.flags(model.index(1, 1)), Qt::ItemIsEnabled);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_FALSE(model.index(6, 0).isValid());
    EXPECT_FALSE(model.index(0, 3).isValid());

    const QModelIndex endResult = model.index(0, MayaHairStackModel::StateColumn);
    EXPECT_EQ(model.data(endResult, Qt::ToolTipRole).toString(), "Shown Always");
    EXPECT_FALSE(model.data(model.index(1, MayaHairStackModel::StateColumn), Qt::ToolTipRole).isValid());
    model.SetShowEndResult(false);
    EXPECT_FALSE(Hirsuvel::IsShowingEndResult());
    EXPECT_EQ(model.GetItem(0).state, HairStackItemState::Off);
    EXPECT_EQ(model.data(endResult, Qt::ToolTipRole).toString(), "Hidden When Intermediate Shape Is Active");
    model.UpdateFromSelection();
    EXPECT_EQ(model.GetItem(0).state, HairStackItemState::Off) << "a rebuilt end-result row follows the flag";
}

} // namespace MayaHairStackModelTests
