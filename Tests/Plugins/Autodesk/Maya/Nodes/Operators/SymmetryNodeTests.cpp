// The symmetry node in a scene: the preset planes written into the rotate angles, a turned plane kept until the
// axis is set again and across a save and reopen, the ignore distance, a stack without a shape, and the plane tool.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SymmetryNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>

#include <algorithm>

namespace SymmetryNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::SymmetryNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

constexpr float Pi = 3.1415927f;

/// One strand of three points per root, growing along +Y from the root.
std::shared_ptr<Hair> Strands(const std::vector<Vector3>& roots)
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands;
    for (const Vector3& root : roots)
    {
        strands.push_back({root, root + Vector3(0, 0.5f, 0), root + Vector3(0, 1.0f, 0)});
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

std::vector<double> Rotate()
{
    std::vector<double> angles;
    MDoubleArray values;
    EXPECT_TRUE(MGlobal::executeCommand("getAttr sym.rotate", values));
    for (unsigned i = 0; i < values.length(); ++i)
    {
        angles.push_back(values[i]);
    }
    return angles;
}

void ExpectAngles(const std::vector<double>& actual, const Vector3& expected)
{
    ASSERT_EQ(actual.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(actual[std::size_t(i)], expected[i], 1e-5) << i;
    }
}

class SymmetryNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode SymmetryNode -n sym"));
        ASSERT_TRUE(Mel("createNode transform -n place; createNode HairShape -n shape -p place"));
        ASSERT_TRUE(Mel("connectAttr sym.outputStrands shape.inputHair"));
        SetPlugHair("sym.inputStrands", Strands({Vector3(2, 3, 4)}));
    }

    /// The root of the output's mirrored strand (the strand after the input's).
    Vector3 MirroredRoot()
    {
        const std::shared_ptr<Hair> output = GetPlugHair("sym.outputStrands");
        EXPECT_NE(output, nullptr);
        if (output == nullptr || output->GetStrandCount() != 2)
        {
            ADD_FAILURE() << "no mirrored strand";
            return Vector3(0, 0, 0);
        }
        return ReadStrand(*output, 1, CoordinateSpace_Object).front();
    }
};

TEST_F(SymmetryNodeTest, EachAxisPresetsItsPlane)
{
    struct Case
    {
        const char* axis;
        Vector3 angles;
        Vector3 mirrored;
    };
    const Case cases[] = {
        {"0", Vector3(0, -Pi / 2, 0), Vector3(-2, 3, 4)},
        {"1", Vector3(Pi / 2, Pi, 0), Vector3(2, -3, 4)},
        {"2", Vector3(0, 0, 0), Vector3(2, 3, -4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.axis);
        ASSERT_TRUE(Mel(std::string("setAttr sym.symmetryPlaneAxis ") + c.axis));
        const Vector3 root = MirroredRoot();
        EXPECT_NEAR((root - c.mirrored).length(), 0.0f, 1e-4f);
        ExpectAngles(Rotate(), c.angles);
    }
}

TEST_F(SymmetryNodeTest, ATurnedPlaneStaysUntilTheAxisIsSetAndSurvivesAReopen)
{
    MirroredRoot();
    ASSERT_TRUE(Mel("setAttr sym.rotate 0 0 0"));
    EXPECT_NEAR((MirroredRoot() - Vector3(2, 3, -4)).length(), 0.0f, 1e-4f) << "the turned plane is used";
    ExpectAngles(Rotate(), Vector3(0, 0, 0));

    const std::string file = scratch_.File("turned.ma");
    ASSERT_TRUE(MFileIO::saveAs(file.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true));
    SetPlugHair("sym.inputStrands", Strands({Vector3(2, 3, 4)}));
    EXPECT_NEAR((MirroredRoot() - Vector3(2, 3, -4)).length(), 0.0f, 1e-4f) << "reopened with its plane";
    ExpectAngles(Rotate(), Vector3(0, 0, 0));

    ASSERT_TRUE(Mel("setAttr sym.symmetryPlaneAxis 0"));
    EXPECT_NEAR((MirroredRoot() - Vector3(-2, 3, 4)).length(), 0.0f, 1e-4f) << "setting the axis resets the plane";
    ExpectAngles(Rotate(), Vector3(0, -Pi / 2, 0));
}

TEST_F(SymmetryNodeTest, RootsWithinTheIgnoreDistanceAreNotMirrored)
{
    SetPlugHair("sym.inputStrands", Strands({Vector3(0.5f, 0, 0), Vector3(0.6f, 0, 0), Vector3(-0.6f, 0, 1)}));
    struct Case
    {
        const char* settings;
        int strands;
    };
    const Case cases[] = {
        {"setAttr sym.useIgnoreDistance 1; setAttr sym.ignoreDistance 0.5", 5},
        {"setAttr sym.ignoreDistance 0", 6},
        {"setAttr sym.ignoreDistance 0.7", 3},
        {"setAttr sym.useIgnoreDistance 0", 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(Mel(c.settings));
        const std::shared_ptr<Hair> output = GetPlugHair("sym.outputStrands");
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetStrandCount(), c.strands);
    }
}

TEST_F(SymmetryNodeTest, WithoutAStackShapeTheStrandsAreMirroredAfterOneReport)
{
    ASSERT_TRUE(Mel("createNode SymmetryNode -n lone"));
    SetPlugHair("lone.inputStrands", Strands({Vector3(2, 3, 4)}));
    Zantiv::Testing::CheckRecorder checks;
    const std::shared_ptr<Hair> output = GetPlugHair("lone.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetStrandCount(), 2);
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_EQ(checks.Conditions(), std::vector<std::string>{"MObject::kNullObj != hairTm"});
}

TEST_F(SymmetryNodeTest, TheToolFindsTheShapeAndMakesAContext)
{
    MirroredRoot();
    auto* node = dynamic_cast<SymmetryNode*>(MFnDependencyNode(GetDepNodeByName("sym")).userNode());
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->GetShapePath().isValid());
    EXPECT_EQ(std::string(node->GetShapePath().partialPathName().asChar()), "place");
    EXPECT_NEAR(node->GetHairBoundingBox().height(), 1.0, 1e-4);

    int grounded = 0;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr sym.groundMirroredStrands", grounded));
    EXPECT_EQ(grounded, 1) << "a new node grounds its mirrored strands";
    MString context;
    ASSERT_TRUE(MGlobal::executeCommand("HvSymmetryManipulationTool", context));
    EXPECT_GT(context.length(), 0u);
}

} // namespace SymmetryNodeTests
