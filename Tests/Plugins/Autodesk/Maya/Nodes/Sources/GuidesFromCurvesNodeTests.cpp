// The guides-from-curves node in a scene: one guide per connected curve from root to tip (missing elements
// skipped), no guides without curves, and other plugs refused.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromCurvesNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>

#include <memory>
#include <string>

namespace GuidesFromCurvesNodeTests
{
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuidesFromCurvesNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;
using Zantiv::Testing::Mel;

std::shared_ptr<Hair> Guides()
{
    const HairData* data = HairInputSupport::ReadHairData("gfc.outputGuides");
    return data != nullptr ? data->GetHairPointer() : nullptr;
}

class GuidesFromCurvesTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode GuidesFromCurvesNode -n gfc"));
        ASSERT_TRUE(Mel("curve -d 1 -p 0 0 0 -p 0 4 0 -n first"));
        ASSERT_TRUE(Mel("curve -d 1 -p 5 0 0 -p 5 0 2 -n second"));
        ASSERT_TRUE(Mel("move -r 0 0 3 second"));
    }
};

TEST_F(GuidesFromCurvesTest, WithoutCurvesThereAreNoGuides)
{
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    EXPECT_EQ(guides->GetStrandCount(), 0);
}

TEST_F(GuidesFromCurvesTest, OtherPlugsAreNotComputed)
{
    auto* node = static_cast<GuidesFromCurvesNode*>(MFnDependencyNode(GetDepNodeByName("gfc")).userNode());
    MDataBlock block = node->forceCache();
    EXPECT_EQ(node->compute(GetPlugByName("gfc.pointCount"), block), MS::kUnknownParameter);
    EXPECT_EQ(node->GetOperatorName(), "GuidesFromCurves");
}

/// The shape of a curve made by "curve -n" (which names its transform).
std::string CurveShape(const std::string& curve)
{
    MStringArray shapes;
    EXPECT_TRUE(MGlobal::executeCommand(MString(("listRelatives -s " + curve).c_str()), shapes));
    return shapes.length() == 1 ? shapes[0].asChar() : std::string();
}

/// Connects the curve's world-space output to inputCurve[index].
void ConnectCurve(const std::string& curve, int index)
{
    ASSERT_TRUE(
        Mel("connectAttr " + CurveShape(curve) + ".worldSpace[0] gfc.inputCurve[" + std::to_string(index) + "]"));
}

TEST_F(GuidesFromCurvesTest, EachCurveGivesAGuideFromRootToTip)
{
    ConnectCurve("first", 0);
    ConnectCurve("second", 1);
    ASSERT_TRUE(Mel("setAttr gfc.pointCount 2"));
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->GetStrandCount(), 2);
    const auto first = HairTestSupport::ReadStrand(*guides, 0, CoordinateSpace_Object);
    const auto second = HairTestSupport::ReadStrand(*guides, 1, CoordinateSpace_Object);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    HairTestSupport::ExpectNear(first[0], Vector3(0, 0, 0));
    HairTestSupport::ExpectNear(first[1], Vector3(0, 4, 0));
    HairTestSupport::ExpectNear(second[0], Vector3(5, 0, 3));
    HairTestSupport::ExpectNear(second[1], Vector3(5, 0, 5));

    // More points along the same curves land in the same output object.
    ASSERT_TRUE(Mel("setAttr gfc.pointCount 5"));
    const auto regrown = Guides();
    EXPECT_EQ(regrown.get(), guides.get());
    const auto points = HairTestSupport::ReadStrand(*regrown, 0, CoordinateSpace_Object);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points[1][1], 1.0f, 1e-5f);
}

TEST_F(GuidesFromCurvesTest, ElementsLeftOutOfTheArrayAreSkipped)
{
    ASSERT_TRUE(Mel("curve -d 1 -p 9 0 0 -p 9 1 0 -n third"));
    ConnectCurve("first", 0);
    ConnectCurve("third", 2);
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->GetStrandCount(), 2) << "no guide for the missing element 1";
    EXPECT_NEAR(HairTestSupport::ReadStrand(*guides, 1, CoordinateSpace_Object)[0][0], 9.0f, 1e-5f);
}

} // namespace GuidesFromCurvesNodeTests
