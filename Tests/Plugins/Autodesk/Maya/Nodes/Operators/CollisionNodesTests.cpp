// The collision-style stack nodes in a scene: which meshes become targets and in which space, the operator kept
// across frames and started again after a rewind, their ramps on new and reopened nodes, and what re-evaluates
// them; resolve collisions bending strands out of a sphere and push away keeping strands off the distribution mesh.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CollisionTargets.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/PushAwayFromSurfaceNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ResolveCollisionsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MAnimControl.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MRampAttribute.h>

#include <string>
#include <vector>

namespace CollisionNodesTests
{
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::CollisionTargets;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GatherCollisionTargets;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PushAwayFromSurfaceNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ResolveCollisionsNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;

template <class T>
T* Node(const char* name)
{
    return dynamic_cast<T*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
}

std::vector<std::pair<float, float>> RampEntries(const char* node, const MObject& attribute)
{
    MRampAttribute ramp(GetDepNodeByName(node), attribute);
    MIntArray indices;
    MFloatArray positions;
    MFloatArray values;
    MIntArray interpolations;
    ramp.getEntries(indices, positions, values, interpolations);
    std::vector<std::pair<float, float>> entries;
    for (unsigned i = 0; i < positions.length(); ++i)
    {
        entries.emplace_back(positions[i], values[i]);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

class CollisionNodesTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        MAnimControl::setCurrentTime(MTime(1.0, MTime::uiUnit()));
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }

    /// A 10 x 10 plane with hair of strands two units long, and the node (of the type) over it, ending in a hair
    /// shape under the transform "hairPlace".
    void MakeScene(const char* type, const char* name)
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 8; setAttr gfm.length 2; setAttr gfm.pointCount 7"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 60"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh hfg.distributionMesh"));
        ASSERT_TRUE(Mel("connectAttr gfm.outputGuides hfg.inputGuides"));
        AddNode(type, name, "hfg.outputHair");
        ASSERT_TRUE(Mel(std::string("createNode transform -n hairPlace; createNode HairShape -n hairShape -p "
                                    "hairPlace; connectAttr ") +
                        name + ".outputStrands hairShape.inputHair"));
    }

    static void AddNode(const char* type, const char* name, const std::string& input)
    {
        ASSERT_TRUE(Mel(std::string("createNode ") + type + " -n " + name));
        ASSERT_TRUE(Mel("connectAttr " + input + " " + name + ".inputStrands"));
        ASSERT_TRUE(Mel(std::string("connectAttr planeShape.outMesh ") + name + ".distributionMesh"));
    }

    static bool OutputClean(const char* name)
    {
        const MFnDependencyNode node(GetDepNodeByName(name));
        MDataBlock block = node.userNode()->forceCache();
        return block.isClean(node.attribute("outputStrands"));
    }

    static void SetFrame(double frame) { MAnimControl::setCurrentTime(MTime(frame, MTime::uiUnit())); }

    /// Every point of every strand of the node's output, in object space.
    static std::vector<Vector3> Points(const char* name)
    {
        const std::shared_ptr<Hair> hair = GetPlugHair(std::string(name) + ".outputStrands");
        std::vector<Vector3> points;
        if (hair != nullptr)
        {
            for (int s = 0; s < hair->GetStrandCount(); ++s)
            {
                const std::vector<Vector3> strand = ReadStrand(*hair, s, CoordinateSpace_Object);
                points.insert(points.end(), strand.begin(), strand.end());
            }
        }
        return points;
    }
};

TEST_F(CollisionNodesTest, TargetsAreTheDistributionMeshThenTheArrayInTheHairsSpace)
{
    MakeScene("ResolveCollisionsNode", "resolve");
    ASSERT_TRUE(Mel("setAttr hairPlace.translate 1 0 0"));
    ASSERT_TRUE(Mel("polySphere -n ball -ch 0; setAttr ball.translate 0 2 0; polyCube -n box -ch 0"));
    ASSERT_TRUE(Mel("connectAttr ballShape.worldMesh[0] resolve.collisionMeshArray[0]"));
    ASSERT_TRUE(Mel("connectAttr boxShape.worldMesh[0] resolve.collisionMeshArray[5]"));
    const MObject node = GetDepNodeByName("resolve");
    MDataBlock block = Node<ResolveCollisionsNode>("resolve")->forceCache();

    const struct
    {
        bool collideWithDistributionMesh;
        std::size_t count;
        int distributionMeshIndex;
    } cases[] = {{true, 3u, 0}, {false, 2u, -1}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(std::string("setAttr resolve.cwds ") + (c.collideWithDistributionMesh ? "1" : "0")));
        const CollisionTargets targets =
            GatherCollisionTargets(node, block, ResolveCollisionsNode::DistributionMeshAttribute,
                                   ResolveCollisionsNode::CollideWithDistributionMeshAttribute,
                                   ResolveCollisionsNode::CollisionMeshesAttribute);
        ASSERT_EQ(targets.records.size(), c.count);
        EXPECT_EQ(targets.distributionMeshIndex, c.distributionMeshIndex);
        const std::size_t ball = c.collideWithDistributionMesh ? 1 : 0;
        if (c.collideWithDistributionMesh)
        {
            EXPECT_EQ(targets.records[0].transform, Zantiv::Hirsuvel::StrandTransform::Identity());
        }
        // The ball's world matrix seen from the hair's transform: (0, 2, 0) - (1, 0, 0).
        const auto& transform = targets.records[ball].transform;
        EXPECT_NEAR(transform(0, 3), -1.0f, 1e-5f);
        EXPECT_NEAR(transform(1, 3), 2.0f, 1e-5f);
        EXPECT_NEAR(transform(2, 3), 0.0f, 1e-5f);
        EXPECT_NEAR(targets.records[ball + 1].transform(0, 3), -1.0f, 1e-5f) << "the box at element 5";
    }
}

TEST_F(CollisionNodesTest, ResolveKeepsItsOperatorUntilTheTimeGoesBack)
{
    MakeScene("ResolveCollisionsNode", "resolve");
    ASSERT_TRUE(Mel("polySphere -n ball -r 1.5 -ch 0; setAttr ball.translate 0.5 1.5 0"));
    ASSERT_TRUE(Mel("connectAttr ballShape.worldMesh[0] resolve.collisionMeshArray[0]"));
    ASSERT_TRUE(Mel("setAttr resolve.plasticity 0.5"));
    const std::vector<Vector3> atFirstFrame = Points("resolve");
    ASSERT_FALSE(atFirstFrame.empty());
    const auto* first = Node<ResolveCollisionsNode>("resolve")->GetOperator();
    ASSERT_NE(first, nullptr);
    for (double frame : {2.0, 3.0})
    {
        SetFrame(frame);
        ASSERT_TRUE(Mel("setAttr resolve.recoveryRate " + std::to_string(frame / 100.0))); // to re-evaluate
        ASSERT_FALSE(Points("resolve").empty());
        EXPECT_EQ(Node<ResolveCollisionsNode>("resolve")->GetOperator(), first) << frame;
    }
    SetFrame(1.0);
    ASSERT_TRUE(Mel("setAttr resolve.recoveryRate 0.02"));
    const std::vector<Vector3> rewound = Points("resolve");
    EXPECT_NE(Node<ResolveCollisionsNode>("resolve")->GetOperator(), first) << "a new operator after the rewind";

    AddNode("ResolveCollisionsNode", "fresh", "hfg.outputHair");
    ASSERT_TRUE(Mel("connectAttr ballShape.worldMesh[0] fresh.collisionMeshArray[0]; setAttr fresh.plasticity 0.5"));
    ASSERT_TRUE(Mel("connectAttr fresh.outputStrands hairShape.inputHair -f"));
    EXPECT_EQ(Points("fresh"), rewound);
    EXPECT_EQ(rewound, atFirstFrame);
}

TEST_F(CollisionNodesTest, ResolveTakesAnglesInRadiansAndIgnoresRampOnlyEdits)
{
    MakeScene("ResolveCollisionsNode", "resolve");
    float angleMax = 0.0f;
    Node<ResolveCollisionsNode>("resolve")->GetFloat(3, angleMax);
    EXPECT_FLOAT_EQ(angleMax, 3.1415927f);
    EXPECT_EQ(RampEntries("resolve", ResolveCollisionsNode::RecoveryRampAttribute),
              (std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {1.0f, 1.0f}}));

    ASSERT_FALSE(Points("resolve").empty());
    ASSERT_TRUE(OutputClean("resolve"));
    ASSERT_TRUE(Mel("setAttr resolve.recoveryRamp[1].recoveryRamp_FloatValue 0.5"));
    EXPECT_TRUE(OutputClean("resolve")) << "the ramp alone does not re-evaluate";
    ASSERT_TRUE(Mel("setAttr resolve.angleMax 90"));
    EXPECT_FALSE(OutputClean("resolve"));
}

TEST_F(CollisionNodesTest, ReopenedNodesKeepTheirStoredRamps)
{
    MakeScene("ResolveCollisionsNode", "resolve");
    AddNode("PushAwayFromSurfaceNode", "push", "resolve.outputStrands");
    EXPECT_EQ(RampEntries("push", PushAwayFromSurfaceNode::AmountRampAttribute),
              (std::vector<std::pair<float, float>>{{0.0f, 1.0f}, {1.0f, 1.0f}}));
    for (const char* ramp : {"resolve.recoveryRamp", "push.amountRamp"})
    {
        const std::string name = std::string(ramp).substr(std::string(ramp).find('.') + 1);
        ASSERT_TRUE(Mel(std::string("setAttr ") + ramp + "[0]." + name + "_FloatValue 0.2"));
        ASSERT_TRUE(Mel(std::string("setAttr ") + ramp + "[2]." + name + "_Position 0.5; setAttr " + ramp + "[2]." +
                        name + "_FloatValue 0.7"));
    }
    const std::string path = scratch_.File("ramps.ma");
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::newFile(true));
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    EXPECT_EQ(RampEntries("resolve", ResolveCollisionsNode::RecoveryRampAttribute),
              (std::vector<std::pair<float, float>>{{0.0f, 0.2f}, {0.5f, 0.7f}, {1.0f, 1.0f}}));
    EXPECT_EQ(RampEntries("push", PushAwayFromSurfaceNode::AmountRampAttribute),
              (std::vector<std::pair<float, float>>{{0.0f, 0.2f}, {0.5f, 0.7f}, {1.0f, 1.0f}}));
}

TEST_F(CollisionNodesTest, PushAwayForcesZeroDistanceOnlyToTheDistributionMesh)
{
    MakeScene("PushAwayFromSurfaceNode", "push");
    ASSERT_TRUE(Mel("setAttr push.distance 0.5"));
    // The first points above each root lie within the distance of the plane.
    const struct
    {
        bool collide;
        bool forceZero;
        bool lifted;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    ASSERT_TRUE(Mel("setAttr push.cwds 0"));
    const std::vector<Vector3> unchanged = Points("push");
    ASSERT_FALSE(unchanged.empty());
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(std::string("setAttr push.cwds ") + (c.collide ? "1" : "0") + "; setAttr push.fzd " +
                        (c.forceZero ? "1" : "0")));
        const std::vector<Vector3> points = Points("push");
        ASSERT_EQ(points.size(), unchanged.size());
        EXPECT_EQ(points != unchanged, c.lifted) << c.collide << c.forceZero;
    }
}

TEST_F(CollisionNodesTest, PushAwayStartsAgainWhenTheTimeGoesBackAndFollowsTheMesh)
{
    MakeScene("PushAwayFromSurfaceNode", "push");
    SetFrame(10.0);
    ASSERT_FALSE(Points("push").empty());
    const auto* first = Node<PushAwayFromSurfaceNode>("push")->GetOperator();
    SetFrame(11.0);
    ASSERT_TRUE(Mel("setAttr push.distance 0.2"));
    ASSERT_FALSE(Points("push").empty());
    EXPECT_EQ(Node<PushAwayFromSurfaceNode>("push")->GetOperator(), first);
    SetFrame(5.0);
    ASSERT_TRUE(Mel("setAttr push.distance 0.3"));
    ASSERT_FALSE(Points("push").empty());
    EXPECT_NE(Node<PushAwayFromSurfaceNode>("push")->GetOperator(), first);

    ASSERT_TRUE(OutputClean("push"));
    ASSERT_TRUE(Mel("polyPlane -n other -ch 0; connectAttr -f otherShape.outMesh push.distributionMesh"));
    EXPECT_FALSE(OutputClean("push")) << "the distribution mesh is a target";
}

} // namespace CollisionNodesTests
