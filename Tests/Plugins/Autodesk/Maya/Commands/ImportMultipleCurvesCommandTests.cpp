// Scene curves imported as guides of an edit-guides shape: a curve reshapes the guide whose root is nearer than the
// threshold and is added as a new guide otherwise, the point count of new guides, the curve's world transform,
// refused arguments that change nothing, and the import undone and redone as one command.
#include "Tests/Plugins/Autodesk/Maya/EditGuidesShapeTestSupport.h"

#include <maya/MStringArray.h>

namespace ImportMultipleCurvesCommandTests
{
using namespace EditGuidesShapeTestSupport;

class ImportMultipleCurves : public EditGuidesShapes
{
protected:
    /// Four guides of 4 points along +Y, guide i rooted at x = i.
    void SetUp() override
    {
        EditGuidesShapes::SetUp();
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
        shape = MakeShape(4);
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(shape->GetOutputHair(), nullptr);
    }
    int StrandCount() { return int(MelNumber("HvGetStrandCount eg.outputStrands")); }
    int PointCount(int strand)
    {
        return int(MelNumber("HvGetStrandPointCount eg.outputStrands " + std::to_string(strand)));
    }
    std::vector<HairTestSupport::Vector3> Points(int strand)
    {
        return HairTestSupport::ReadStrand(*shape->GetOutputHair(), strand, 1);
    }
    /// A degree-1 curve of three points starting at (x, 0, 0) and ending 2 up and 1 forward.
    static bool MakeCurve(const std::string& name, float x)
    {
        const std::string px = std::to_string(x);
        return Mel("curve -d 1 -p " + px + " 0 0 -p " + px + " 1 0 -p " + px + " 2 1 -n " + name);
    }
    static void ExpectNear(const HairTestSupport::Vector3& actual, float x, float y, float z)
    {
        EXPECT_NEAR(actual.x(), x, 1e-4f);
        EXPECT_NEAR(actual.y(), y, 1e-4f);
        EXPECT_NEAR(actual.z(), z, 1e-4f);
    }
    EditGuidesShape* shape = nullptr;
};

TEST_F(ImportMultipleCurves, ACurveNearerThanTheThresholdReshapesTheNearestGuide)
{
    // The default threshold 0.01 is a squared distance: roots closer than 0.1 match, at 0.1 they do not.
    struct Case
    {
        float x;
        const char* flags;
        bool reshapes;
    };
    const Case cases[] = {{0.09f, "", true}, {0.1f, "", false}, {0.5f, "", false}, {0.5f, "-t 0.3", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + " " + c.flags);
        ASSERT_TRUE(MakeCurve("c1", c.x));
        ASSERT_TRUE(Mel(std::string("HvImportMultipleCurves ") + c.flags + " -c c1 eg"));
        if (c.reshapes)
        {
            ASSERT_EQ(StrandCount(), 4);
            const auto points = Points(0);
            ASSERT_EQ(points.size(), 4u) << "the guide keeps its point count";
            ExpectNear(points.front(), 0.0f, 0.0f, 0.0f);
            ExpectNear(points.back(), 0.0f, 2.0f, 1.0f);
        }
        else
        {
            ASSERT_EQ(StrandCount(), 5);
            ExpectNear(Points(4).front(), c.x, 0.0f, 0.0f);
            ExpectNear(Points(4).back(), c.x, 2.0f, 1.0f);
            ExpectNear(Points(0).back(), 0.0f, 3.0f, 0.0f);
        }
        ASSERT_TRUE(Mel("undo"));
        EXPECT_EQ(StrandCount(), 4);
        ExpectNear(Points(0).back(), 0.0f, 3.0f, 0.0f);
        ASSERT_TRUE(Mel("delete c1"));
    }
}

TEST_F(ImportMultipleCurves, NewGuidesTakeTheGivenOrTheExistingPointCount)
{
    ASSERT_TRUE(MakeCurve("c1", 10.0f));
    ASSERT_TRUE(Mel("HvImportMultipleCurves -c c1 eg"));
    EXPECT_EQ(PointCount(4), 4) << "as many points as the existing guides";
    // Both copies of a name given twice are imported; each is matched against the guides there were before.
    ASSERT_TRUE(MakeCurve("c2", 20.0f));
    ASSERT_TRUE(Mel("HvImportMultipleCurves -p 7 -c \"c2 c2\" eg"));
    ASSERT_EQ(StrandCount(), 7);
    EXPECT_EQ(PointCount(5), 7);
    EXPECT_EQ(PointCount(6), 7);
    ExpectNear(Points(6)[3], 20.0f, 1.0f, 0.0f);
    // The same curve again lies on the guide it made: that guide is reshaped, none is added.
    ASSERT_TRUE(Mel("HvImportMultipleCurves -c c1 eg"));
    EXPECT_EQ(StrandCount(), 7);
}

TEST_F(ImportMultipleCurves, WithoutGuidesNewGuidesHaveThreePoints)
{
    ASSERT_TRUE(Mel("setAttr source.count 0"));
    ASSERT_EQ(StrandCount(), 0);
    ASSERT_TRUE(MakeCurve("c1", 0.0f));
    ASSERT_TRUE(Mel("HvImportMultipleCurves -c c1 eg"));
    ASSERT_EQ(StrandCount(), 1);
    EXPECT_EQ(PointCount(0), 3);
    ExpectNear(Points(0)[1], 0.0f, 1.0f, 0.0f);
}

TEST_F(ImportMultipleCurves, CurvesArePlacedByTheirWorldTransform)
{
    ASSERT_TRUE(MakeCurve("c1", 0.0f));
    ASSERT_TRUE(Mel("move -r 6 0 0 c1"));
    ASSERT_TRUE(Mel("HvImportMultipleCurves -c c1 eg"));
    ASSERT_EQ(StrandCount(), 5);
    ExpectNear(Points(4).front(), 6.0f, 0.0f, 0.0f);
    ExpectNear(Points(4).back(), 6.0f, 2.0f, 1.0f);
}

TEST_F(ImportMultipleCurves, OneUndoableCommandThatSelectsTheShape)
{
    ASSERT_TRUE(MakeCurve("c1", 10.0f));
    ASSERT_TRUE(MakeCurve("c2", 12.0f));
    ASSERT_TRUE(Mel("select -r c1"));
    ASSERT_TRUE(Mel("HvImportMultipleCurves -c \"c1 c2\" eg"));
    EXPECT_EQ(StrandCount(), 6);
    MStringArray selected;
    MGlobal::executeCommand("ls -sl", selected);
    ASSERT_EQ(selected.length(), 1u);
    EXPECT_STREQ(selected[0].asChar(), "eg");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(StrandCount(), 4) << "one undo takes both curves back";
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(StrandCount(), 6);
    ExpectNear(Points(5).front(), 12.0f, 0.0f, 0.0f);
}

TEST_F(ImportMultipleCurves, WithoutCurveNamesTheSelectedCurvesAreImported)
{
    ASSERT_TRUE(MakeCurve("c1", 10.0f));
    ASSERT_TRUE(Mel("select -r c1"));
    ASSERT_TRUE(Mel("HvImportMultipleCurves eg"));
    EXPECT_EQ(StrandCount(), 5);
    ASSERT_TRUE(Mel("select -cl"));
    EXPECT_FALSE(Mel("HvImportMultipleCurves eg")) << "no curves to import";
    EXPECT_EQ(StrandCount(), 5);
    ASSERT_TRUE(Mel("HvImportMultipleCurves -c \"\" eg")) << "an empty list imports nothing";
    EXPECT_EQ(StrandCount(), 5);
}

TEST_F(ImportMultipleCurves, RefusedArgumentsChangeNothing)
{
    ASSERT_TRUE(MakeCurve("c1", 10.0f));
    ASSERT_TRUE(Mel("polyPlane -n plane -ch 0"));
    const std::string undoName = MelString("undoInfo -q -undoName");
    for (const char* arguments : {"-p abc -c c1 eg", "-p 4.5 -c c1 eg", "-t far -c c1 eg", "-c \"c1 plane\" eg",
                                  "-c \"c1 nothing\" eg", "-c c1 noSuchShape", "-c c1 source"})
    {
        SCOPED_TRACE(arguments);
        EXPECT_FALSE(Mel(std::string("HvImportMultipleCurves ") + arguments));
        EXPECT_EQ(StrandCount(), 4);
        EXPECT_EQ(MelString("undoInfo -q -undoName"), undoName);
    }
}

TEST_F(ImportMultipleCurves, AMissingBlendControlIsLoggedAndTheImportGoesOn)
{
    ASSERT_TRUE(MakeCurve("c1", 10.0f));
    ASSERT_TRUE(Mel("HvImportMultipleCurves -bp noSuchControl -c c1 eg"));
    EXPECT_EQ(StrandCount(), 5);
}
} // namespace ImportMultipleCurvesCommandTests
