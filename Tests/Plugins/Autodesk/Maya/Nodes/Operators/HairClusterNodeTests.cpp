// The hair-cluster node in a scene: the profile keys in position order, the render clusters kept in the node on
// request (never from dirty propagation) and reused by later renders, also after a reopen, and the rendering state
// put back after a generation.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Core/RenderNotifier.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/HairClusterNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MHostMel.h>
#include <maya/MIntArray.h>

namespace HairClusterNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairClusterNode;
using Zantiv::Plugins::Hirsuvel::RenderNotifier;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// A 10 x 10 grid of straight strands of four points.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands;
    for (int i = 0; i < 100; ++i)
    {
        const float x = float(i % 10);
        const float z = float(i / 10);
        strands.push_back({{x, 0, z}, {x, 1, z}, {x, 2, z}, {x, 3, z}});
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

std::size_t CacheLength(const char* attribute)
{
    MIntArray values;
    MGlobal::executeCommand(MString("getAttr cluster.") + attribute, values);
    return values.length();
}

class HairClusterNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        RenderNotifier::SetIsRendering(false, false);
        ASSERT_TRUE(Mel("createNode HairClusterNode -n cluster; setAttr cluster.clusterCount 10"));
        SetPlugHair("cluster.inputStrands", Strands());
    }
    void TearDown() override
    {
        RenderNotifier::SetIsRendering(false, false);
        PluginTest::TearDown();
    }

    HairClusterNode& Node()
    {
        return *dynamic_cast<HairClusterNode*>(MFnDependencyNode(GetDepNodeByName("cluster")).userNode());
    }

    /// The output of a rendering evaluation and the render clusterer's centres.
    std::vector<int> RenderCentres()
    {
        RenderNotifier::SetIsRendering(true, true);
        EXPECT_NE(GetPlugHair("cluster.outputStrands"), nullptr);
        RenderNotifier::SetIsRendering(false, true);
        return Node().GetRenderClusterer().GetClusterCentres();
    }
};

TEST_F(HairClusterNodeTest, ProfileKeysAreInPositionOrder)
{
    ASSERT_TRUE(Mel("setAttr cluster.clusterRamp[0].clusterRamp_Position 0.9"));
    ASSERT_NE(GetPlugHair("cluster.outputStrands"), nullptr);
    const auto& keys = Node().GetClusteringParameters().keys;
    ASSERT_EQ(keys.size(), 3u);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    {
        EXPECT_LE(keys[i].position, keys[i + 1].position);
        EXPECT_EQ(keys[i].index, int(i));
    }
    EXPECT_FLOAT_EQ(keys[1].position, 0.9f) << "the moved entry sorts between the other two";
}

TEST_F(HairClusterNodeTest, RememberingClustersIsDoneOnceIdle)
{
    struct Case
    {
        const char* name;
        int remember;
        std::size_t cached;
    };
    const Case cases[] = {{"off: generated and kept", 0, 100}, {"on: emptied, none generated", 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Mel("setAttr cluster.rememberClusters " + std::to_string(c.remember)));
        EXPECT_FALSE(RenderNotifier::IsRendering());
        MHostProcessIdleEvents();
        EXPECT_EQ(CacheLength("cachedStrandClusterIndices"), c.cached);
        EXPECT_EQ(CacheLength("cachedClusterIndices"), c.cached == 0 ? 0u : 10u);
        EXPECT_FALSE(RenderNotifier::IsRendering()) << "the rendering state is put back";
    }
}

TEST_F(HairClusterNodeTest, RendersUseTheKeptClustersAlsoAfterAReopen)
{
    HairTestSupport::ReportCapture capture;
    ASSERT_TRUE(Mel("setAttr cluster.rememberClusters 1"));
    MHostProcessIdleEvents();
    RenderCentres();
    EXPECT_EQ(capture.log.Count(L"Regenerating render clusters because of cached root count mismatch (0 != 100)"), 1);

    ASSERT_TRUE(Mel("HvGenerateClusters cluster"));
    const std::vector<int> generated = Node().GetRenderClusterer().GetClusterCentres();
    ASSERT_EQ(generated.size(), 10u);
    EXPECT_EQ(RenderCentres(), generated);
    EXPECT_GE(capture.log.Count(L"Using cached render clusters"), 1);

    const std::string file = scratch_.File("clusters.mb");
    ASSERT_TRUE(MFileIO::saveAs(file.c_str(), "mayaBinary", true));
    ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true));
    SetPlugHair("cluster.inputStrands", Strands());
    EXPECT_EQ(RenderCentres(), generated) << "the reopened node renders the kept clusters";
}

TEST_F(HairClusterNodeTest, AnUnknownNodeFailsTheCommand)
{
    EXPECT_FALSE(Mel("HvGenerateClusters nothing"));
    EXPECT_FALSE(RenderNotifier::IsRendering());
}

} // namespace HairClusterNodeTests
