// The plant-guide, draw-strands and rotate-strand tools driven through a panel on guides grown on a plane: their
// settings, one journaled edit per gesture that undo takes back whole, gestures off the surface that record
// nothing, and world positions and normals under a scaled groom.
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DistributionSurfaceHit.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PlantGuideContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/RotateStrandManipulatorContext.h"

#include <maya/MGlobal.h>
#include <maya/MHostContext.h>
#include <maya/MTransformationMatrix.h>

namespace GuideToolsTests
{
using namespace HairShapeTestSupport;

class GuideTools : public ShapeTest
{
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 40; setAttr gfm.pointCount 5; setAttr gfm.length 2"));
        ASSERT_TRUE(Mel("createNode EditGuidesShape -n eg; connectAttr gfm.outputGuides eg.inputStrands"));
        ASSERT_TRUE(Mel("select -r eg"));
        shape = Shape<EditGuidesShape>("eg");
        ASSERT_NE(shape, nullptr);
        ASSERT_GT(StrandCount(), 0);
    }
    static double Number(const std::string& command)
    {
        double value = 0.0;
        MGlobal::executeCommand(MString(command.c_str()), value);
        return value;
    }
    static std::string Text(const std::string& command)
    {
        MString value;
        MGlobal::executeCommand(MString(command.c_str()), value);
        return value.asChar();
    }
    static int StrandCount() { return int(Number("HvGetStrandCount eg.outputStrands")); }
    /// The editor holds no open edit and no command.
    void ExpectNothingOpen() const
    {
        EXPECT_FALSE(shape->GetGuidesEditor().IsTrackingChanges());
        EXPECT_EQ(shape->GetGuidesEditor().GetCommand(), nullptr);
    }
    EditGuidesShape* shape = nullptr;
};

TEST_F(GuideTools, FreshToolsHaveTheirDefaultSettings)
{
    const std::string plant = Text("HvPlantGuideTool");
    EXPECT_EQ(Number("HvPlantGuideTool -q -pc " + plant), 10);
    EXPECT_EQ(Number("HvPlantGuideTool -q -gl " + plant), 50);
    EXPECT_EQ(Number("HvPlantGuideTool -q -a " + plant), 1);
    ASSERT_TRUE(Mel("HvPlantGuideTool -e -pc 4 -a false " + plant));
    EXPECT_EQ(Number("HvPlantGuideTool -q -pc " + plant), 4);
    EXPECT_EQ(Number("HvPlantGuideTool -q -a " + plant), 0);
    const std::string draw = Text("HvDrawStrandsTool");
    const struct
    {
        const char* flag;
        double value;
    } drawDefaults[] = {{"-pc", 10}, {"-dfs", 0.5}, {"-das", 1}, {"-s", 0}, {"-sa", 1.0}};
    for (const auto& d : drawDefaults)
        EXPECT_DOUBLE_EQ(Number(std::string("HvDrawStrandsTool -q ") + d.flag + " " + draw), d.value) << d.flag;
}

TEST_F(GuideTools, APlantIsOneUndoableEditAndAMissRecordsNothing)
{
    ASSERT_TRUE(Mel("setToolTo `HvPlantGuideTool`"));
    const int before = StrandCount();
    const std::string undoBefore = Text("undoInfo -q -undoName");
    ASSERT_TRUE(Mel("hostPanelInput -press 2 2; hostPanelInput -release 2 2"));
    EXPECT_EQ(StrandCount(), before) << "a press off the surface plants nothing";
    EXPECT_EQ(Text("undoInfo -q -undoName"), undoBefore);
    ExpectNothingOpen();

    ASSERT_TRUE(Mel("hostPanelInput -press 320 240; hostPanelInput -release 320 240"));
    EXPECT_EQ(StrandCount(), before + 1);
    EXPECT_EQ(Text("undoInfo -q -undoName").rfind("HvEditGuides -chunkId ", 0), 0u);
    ExpectNothingOpen();
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(StrandCount(), before);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(StrandCount(), before + 1);
}

TEST_F(GuideTools, HoverShowsTheUnitNormalOnlyOverTheSurface)
{
    ASSERT_TRUE(Mel("setToolTo `HvPlantGuideTool`"));
    auto* context = dynamic_cast<Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PlantGuideContext*>(
        MHostFindContext(MString(Text("currentCtx").c_str())));
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(Mel("hostPanelInput -move 320 240"));
    EXPECT_NEAR(context->GetPlantingNormal().length(), 1.0, 1e-6);
    EXPECT_NEAR(context->GetPlantingNormal().y, 1.0, 1e-6);
    ASSERT_TRUE(Mel("hostPanelInput -move 2 2"));
    EXPECT_EQ(context->GetPlantingNormal().length(), 0.0);
}

TEST(DistributionSurface, NormalsGoToWorldThroughTheInverseTranspose)
{
    const double scale[3] = {2.0, 1.0, 1.0};
    MTransformationMatrix transform;
    transform.setScale(scale, MSpace::kTransform);
    const MMatrix groom = transform.asMatrix();
    // A face tilted 45 degrees about z: under a stretch along x its normal tilts towards y.
    const MVector normal = Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ToWorldNormal(MVector(1, 1, 0).normal(), groom);
    EXPECT_NEAR(normal.length(), 1.0, 1e-9);
    EXPECT_NEAR(normal.y / normal.x, 2.0, 1e-9);
    EXPECT_TRUE(
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ToWorldPoint(MPoint(1, 1, 1), groom).isEquivalent(MPoint(2, 1, 1)));
    EXPECT_EQ(Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ToWorldNormal(MVector(), groom).length(), 0.0);
}

TEST_F(GuideTools, ADrawnGuideHasThePointCountAndAMissChangesNothing)
{
    const std::string draw = Text("HvDrawStrandsTool");
    ASSERT_TRUE(Mel("HvDrawStrandsTool -e -pc 7 " + draw + "; setToolTo " + draw));
    const int before = StrandCount();
    ASSERT_TRUE(Mel("hostPanelInput -press 2 2; hostPanelInput -drag 20 20; hostPanelInput -release 20 20"));
    EXPECT_EQ(StrandCount(), before) << "a press off the surface draws nothing";
    ExpectNothingOpen();

    ASSERT_TRUE(Mel("hostPanelInput -press 300 240"));
    for (int x = 305; x <= 340; x += 5)
        ASSERT_TRUE(Mel("hostPanelInput -drag " + std::to_string(x) + " 230"));
    ASSERT_TRUE(Mel("hostPanelInput -release 340 230"));
    ASSERT_EQ(StrandCount(), before + 1);
    EXPECT_EQ(Number("HvGetStrandPointCount eg.outputStrands " + std::to_string(before)), 7);
    EXPECT_EQ(Text("undoInfo -q -undoName").rfind("HvEditGuides -chunkId ", 0), 0u);
    ExpectNothingOpen();
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(StrandCount(), before);
}

TEST_F(GuideTools, ARotateGestureIsOneEditAndItsPivotLiesUnderTheCursor)
{
    ASSERT_TRUE(Mel("setAttr transform1.scale 2 2 2"));
    ASSERT_TRUE(Mel("setToolTo `HvRotateStrandManipulationTool`"));
    auto* context = dynamic_cast<Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RotateStrandManipulatorContext*>(
        MHostFindContext(MString(Text("currentCtx").c_str())));
    ASSERT_NE(context, nullptr);
    std::string all = "HvEditGuides -s " + std::to_string(StrandCount());
    MIntArray ids;
    MGlobal::executeCommand("HvGetStrandIds eg.outputStrands", ids);
    for (unsigned i = 0; i < ids.length(); ++i)
        all += " " + std::to_string(ids[i]);
    ASSERT_TRUE(Mel(all));
    // The gesture turns each guide about its stem: its rotation angle changes.
    const auto angle = [] { return Number("HvGetPerStrandRotationAngle eg.outputStrands 0"); };
    const double before = angle();

    // Off the surface the gesture turns nothing and records nothing.
    const std::string undoBefore = Text("undoInfo -q -undoName");
    ASSERT_TRUE(Mel("hostPanelInput -press 2 2; hostPanelInput -drag 40 2; hostPanelInput -release 40 2"));
    EXPECT_EQ(angle(), before);
    EXPECT_EQ(Text("undoInfo -q -undoName"), undoBefore);

    ASSERT_TRUE(Mel("hostPanelInput -press 320 240"));
    short x = 0, y = 0;
    ASSERT_TRUE(M3dView::active3dView().worldToView(context->GetPivot(), x, y));
    EXPECT_NEAR(x, 320, 1);
    EXPECT_NEAR(y, 240, 1);
    EXPECT_NEAR(context->GetPivot().y, 0.0, 1e-4) << "the pivot lies on the scaled plane";
    ASSERT_TRUE(Mel("hostPanelInput -drag 380 240; hostPanelInput -drag 420 200; hostPanelInput -release 420 200"));
    const double rotated = angle();
    EXPECT_GT(std::abs(rotated - before), 1e-3);
    EXPECT_EQ(Text("undoInfo -q -undoName").rfind("HvEditGuides -chunkId ", 0), 0u);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_NEAR(angle(), before, 1e-6) << "one undo restores every step of the gesture";
    EXPECT_EQ(Text("undoInfo -q -undoName"), undoBefore);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_NEAR(angle(), rotated, 1e-6);
}
} // namespace GuideToolsTests
