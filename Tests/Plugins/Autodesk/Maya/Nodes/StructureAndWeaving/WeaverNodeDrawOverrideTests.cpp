// The weaver's drawing of its UV layout: scaled into Maya's first and third axes, fixed in the world wherever the
// locator stands, hidden with showUVMesh off, and read from the copy the last compute left, never from the live
// weaver.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNodeDrawOverride.h"
#include "Plugins/Autodesk/Maya/MayaTransforms.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MUIDrawManager.h>

#include <atomic>
#include <memory>
#include <thread>

namespace WeaverNodeDrawOverrideTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetNodeTransform;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::WeaverNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::WeaverNodeDrawData;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::WeaverNodeDrawOverride;
using Zantiv::Testing::Mel;

class WeaverDrawingTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // UVs on a 4 x 2 grid: u in quarters, v in halves.
        ASSERT_TRUE(Mel("polyPlane -n plane -w 4 -h 2 -sx 4 -sy 2 -ch 0"));
        ASSERT_TRUE(Mel("createNode transform -n weaverXf; createNode WeaverNode -n wv -p weaverXf"));
        ASSERT_TRUE(Mel("connectAttr planeShape.worldMesh[0] wv.targetMesh"));
        ASSERT_TRUE(Mel("setAttr wv.uvSpaceScale 2"));
        drawing_.reset(WeaverNodeDrawOverride::Creator(GetDepNodeByName("wv")));
    }

    static void Evaluate() { ASSERT_NE(HairInputSupport::ReadHairData("wv.outputUVGuides"), nullptr); }

    /// The drawn points in world space.
    std::vector<MPoint> Prepare()
    {
        MHWRender::MFrameContext frame;
        data_.reset(drawing_->prepareForDraw(MDagPath(), MDagPath(), frame, data_.release()));
        auto* data = dynamic_cast<WeaverNodeDrawData*>(data_.get());
        EXPECT_NE(data, nullptr);
        MMatrix world;
        GetNodeTransform(GetDepNodeByName("wv"), world);
        std::vector<MPoint> points;
        for (unsigned i = 0; data != nullptr && i < data->points.length(); ++i)
        {
            points.push_back(data->points[i] * world);
        }
        return points;
    }

    static bool Contains(const std::vector<MPoint>& points, const MPoint& expected)
    {
        for (const MPoint& p : points)
        {
            if (p.distanceTo(expected) < 1e-4)
            {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<MHWRender::MPxDrawOverride> drawing_;
    std::unique_ptr<MUserData> data_;
};

TEST_F(WeaverDrawingTest, TheLayoutIsScaledIntoTheFirstAndThirdAxesWhereverTheLocatorStands)
{
    Evaluate();
    const std::vector<MPoint> before = Prepare();
    ASSERT_EQ(before.size(), 8u * 2u * 3u) << "every quad as two triangles";
    EXPECT_TRUE(Contains(before, MPoint(1.0, 0.0, 0.5))) << "UV (0.25, 0.5) at scale 2";
    for (const MPoint& p : before)
    {
        EXPECT_NEAR(p.y, 0.0, 1e-6);
    }
    ASSERT_TRUE(Mel("move 3 4 5 weaverXf; scale 2 2 2 weaverXf"));
    const std::vector<MPoint> after = Prepare();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_LT(after[i].distanceTo(before[i]), 1e-4) << i;
    }
}

TEST_F(WeaverDrawingTest, ShowUVMeshOffDrawsNothing)
{
    Evaluate();
    Prepare();
    MHWRender::MUIDrawManager shown;
    drawing_->addUIDrawables(MDagPath(), shown, MHWRender::MFrameContext(), data_.get());
    ASSERT_EQ(shown.hostPrimitives().size(), 1u);
    EXPECT_EQ(shown.hostPrimitives()[0].meshPrimitive, MHWRender::MUIDrawManager::kTriangles);
    EXPECT_FLOAT_EQ(shown.hostPrimitives()[0].color.a, 0.3f);

    ASSERT_TRUE(Mel("setAttr wv.showUVMesh 0"));
    Prepare();
    MHWRender::MUIDrawManager before;
    drawing_->addUIDrawables(MDagPath(), before, MHWRender::MFrameContext(), data_.get());
    EXPECT_EQ(before.hostPrimitives().size(), 1u) << "the flag follows only after a compute";
    Evaluate();
    EXPECT_FALSE(Prepare().empty()) << "the points are still built";
    MHWRender::MUIDrawManager hidden;
    drawing_->addUIDrawables(MDagPath(), hidden, MHWRender::MFrameContext(), data_.get());
    EXPECT_TRUE(hidden.hostPrimitives().empty());
    EXPECT_EQ(hidden.drawableCount(), 0u);
}

TEST_F(WeaverDrawingTest, DrawingReadsTheCopyOfTheLastComputeWhileComputesGoOn)
{
    Evaluate();
    WeaverNode& node = *dynamic_cast<WeaverNode*>(MFnDependencyNode(GetDepNodeByName("wv")).userNode());
    const std::size_t small = Prepare().size();
    ASSERT_TRUE(Mel("polyPlane -n dense -w 4 -h 2 -sx 40 -sy 20 -ch 0"));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread drawer(
        [&]
        {
            MMatrix identity;
            WeaverNodeDrawData data;
            while (!done.load())
            {
                WeaverNodeDrawOverride::FillPoints(node.GetLayoutSnapshot(), identity, data);
                const unsigned n = data.points.length();
                torn += n != small && n != 40u * 20u * 6u ? 1 : 0;
            }
        });
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(Mel(std::string("connectAttr -f ") + (i % 2 == 0 ? "dense" : "plane") +
                        "Shape.worldMesh[0] wv.targetMesh"));
        Evaluate();
    }
    done = true;
    drawer.join();
    EXPECT_EQ(torn.load(), 0) << "every frame sees one whole layout";
}

} // namespace WeaverNodeDrawOverrideTests
