// The guide edit commands on a small edit-guides stack: strand groups assigned and selected, a strand channel
// filled, guides hidden, recorded edits retargeted, each undone and redone through the shape's recorded delta.
#include "Tests/Plugins/Autodesk/Maya/EditGuidesShapeTestSupport.h"

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStringArray.h>

namespace GuideEditCommandsTests
{
using namespace EditGuidesShapeTestSupport;

std::vector<int> Ints(const std::string& command)
{
    MIntArray values;
    MGlobal::executeCommand(MString(command.c_str()), values);
    return std::vector<int>(values.begin(), values.end());
}

std::vector<double> Doubles(const std::string& command)
{
    MDoubleArray values;
    MGlobal::executeCommand(MString(command.c_str()), values);
    return std::vector<double>(values.begin(), values.end());
}

std::vector<std::string> Strings(const std::string& command)
{
    MStringArray values;
    MGlobal::executeCommand(MString(command.c_str()), values);
    std::vector<std::string> out;
    for (unsigned i = 0; i < values.length(); ++i)
        out.push_back(values[i].asChar());
    return out;
}

class GuideEditCommands : public EditGuidesShapes
{
protected:
    /// The shape of four guides, selected; ids_ holds their strand ids.
    void SetUp() override
    {
        EditGuidesShapes::SetUp();
        shape = MakeShape(4);
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(shape->GetOutputHair(), nullptr);
        ASSERT_TRUE(Mel("select -r eg"));
        ids = Ints("HvGetStrandIds eg.outputStrands");
        ASSERT_EQ(ids.size(), 4u);
    }
    std::string Id(int strand) const { return std::to_string(ids[std::size_t(strand)]); }
    /// Selects the guides of the strand indices (by their ids).
    bool SelectGuides(std::initializer_list<int> strands)
    {
        std::string command = "HvEditGuides -s " + std::to_string(strands.size());
        for (int strand : strands)
            command += " " + Id(strand);
        return Mel(command);
    }
    EditGuidesShape* shape = nullptr;
    std::vector<int> ids;
};

TEST_F(GuideEditCommands, AssigningGroupMinusOneTakesTheFirstUnusedGroup)
{
    ASSERT_TRUE(Mel("HvEditGuides -sg 3 " + Id(0) + " 1 " + Id(1) + " 2 " + Id(2) + " 4"));
    ASSERT_TRUE(SelectGuides({3}));
    ASSERT_TRUE(Mel("HvAssignStrandGroup eg -1"));
    EXPECT_EQ(Ints("HvGetStrandGroups eg.outputStrands"), (std::vector<int>{1, 2, 4, 3}));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Ints("HvGetStrandGroups eg.outputStrands")[3], 0);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Ints("HvGetStrandGroups eg.outputStrands")[3], 3);
    EXPECT_FALSE(Mel("HvAssignStrandGroup noSuchShape 2"));
}

TEST_F(GuideEditCommands, FillingWithoutFlagsWritesZeroIntoTheFirstRootChannel)
{
    ASSERT_TRUE(Mel("HvEditGuides -crc 1 first"));
    ASSERT_TRUE(Mel("HvEditGuides -sd 2 " + Id(0) + " 1 0 0.5 " + Id(1) + " 1 0 0.5"));
    ASSERT_TRUE(SelectGuides({0}));
    ASSERT_TRUE(Mel("HvFillStrandChannel eg"));
    const std::vector<double> values = Doubles("HvGetRootValuesForChannel eg.outputStrands 0");
    ASSERT_GE(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0], 0.0);
    EXPECT_DOUBLE_EQ(values[1], 0.5) << "only the selected guide is filled";
    ASSERT_TRUE(Mel("undo"));
    EXPECT_DOUBLE_EQ(Doubles("HvGetRootValuesForChannel eg.outputStrands 0")[0], 0.5);
    // 999 and 1999 name no channel; they are refused and change nothing.
    for (const char* index : {"999", "1999", "2000"})
        EXPECT_FALSE(Mel(std::string("HvFillStrandChannel -ci ") + index + " -cv 1 eg")) << index;
    EXPECT_DOUBLE_EQ(Doubles("HvGetRootValuesForChannel eg.outputStrands 0")[0], 0.5);
}

TEST_F(GuideEditCommands, UndoingAGroupSelectionPutsMayasSelectionBack)
{
    ASSERT_TRUE(Mel("HvEditGuides -sg 4 " + Id(0) + " 1 " + Id(1) + " 2 " + Id(2) + " 2 " + Id(3) + " 1"));
    ASSERT_TRUE(Mel("select -r eg"));
    const std::vector<std::string> before = Strings("ls -sl");
    ASSERT_TRUE(Mel("HvSelectStrandGroup eg 2"));
    EXPECT_EQ(Ints("HvGetSelectedStrandIndices eg.outputStrands"), (std::vector<int>{1, 2}));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Strings("ls -sl"), before);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Ints("HvGetSelectedStrandIndices eg.outputStrands"), (std::vector<int>{1, 2}));
}

TEST_F(GuideEditCommands, HidingWinsOverUnhidingAndUndoes)
{
    ASSERT_TRUE(SelectGuides({1}));
    ASSERT_TRUE(Mel("HvSetSelectedGuidesVisibility -h -uh eg"));
    ASSERT_NE(Delta(*shape), nullptr);
    EXPECT_EQ(Delta(*shape)->GetDelta().GetHiddenStrandIds().count(ids[1]), 1u);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Delta(*shape)->GetDelta().GetHiddenStrandIds().count(ids[1]), 0u);
    ASSERT_TRUE(Mel("HvSetSelectedGuidesVisibility -f eg"));
    EXPECT_EQ(Delta(*shape)->GetDelta().GetFrozenStrandIds().count(ids[1]), 1u);
}

TEST_F(GuideEditCommands, RetargetingReadsItsStateBeforeFromTheNamedShape)
{
    ASSERT_TRUE(Mel("createNode hairSource -n source2; createNode EditGuidesShape -n eg2"));
    ASSERT_TRUE(Mel("connectAttr source2.outputGuides eg2.inputStrands"));
    shape->SetGuidesDelta(TipMove(*shape, 2.0f), false);
    ASSERT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f);
    ASSERT_TRUE(Mel("select -r eg2"));
    ASSERT_TRUE(Mel("HvRetargetChanges eg"));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f) << "undo restores the named shape's own edits";
    EXPECT_FALSE(Mel("HvRetargetChanges noSuchShape"));
}
} // namespace GuideEditCommandsTests
