// The guides-from-curves node in a scene: no guides without curves, and other plugs refused.
#include "HairInputSupport.h"
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/GuidesFromCurvesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HairData.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>

#include <memory>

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

} // namespace GuidesFromCurvesNodeTests
