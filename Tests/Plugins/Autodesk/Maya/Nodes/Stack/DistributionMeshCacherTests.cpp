// The distribution mesh access kept across computes: opened once until invalidated, kept open when the mesh goes
// away, replaced (never doubled) when the mesh is read again, read from a plug at rest, and failing cleanly on an
// attribute the node lacks.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/DistributionMeshCacher.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxNode.h>

#include <stdexcept>

namespace DistributionMeshCacherTests
{
using Zantiv::Plugins::GetPolygonCount;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::DistributionMeshCacher;
using Zantiv::Testing::CreateTestNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

class MeshNode : public MPxNode
{
public:
    static void* Create() { return new MeshNode(); }
    static MStatus Initialize()
    {
        MFnTypedAttribute typed;
        mesh = typed.create("distributionMesh", "dm", MFnData::kMesh);
        return addAttribute(mesh);
    }
    static MObject mesh;
};
MObject MeshNode::mesh;

class DistributionMeshCache : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<MeshNode>("MeshCacheTestNodes", "meshCacheTestNode", MTypeId(0x7f00, 41)));
        user = CreateTestNode<MeshNode>("meshCacheTestNode", "cacher");
        ASSERT_NE(user, nullptr);
        node = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("cacher");
        Mel("polyPlane -n plane -w 2 -h 1 -sx 2 -sy 1 -ch 0");
        Mel("polyPlane -n finer -w 2 -h 1 -sx 4 -sy 1 -ch 0");
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh cacher.distributionMesh"));
    }
    bool Update()
    {
        MDataBlock block = user->forceCache();
        return cache.UpdateCache(block, MeshNode::mesh);
    }

    MObject node;
    MeshNode* user = nullptr;
    DistributionMeshCacher cache;
};

TEST_F(DistributionMeshCache, TheMeshIsOpenedOnceUntilInvalidated)
{
    EXPECT_FALSE(cache.IsCached());
    EXPECT_EQ(cache.GetAccess(), nullptr);
    ASSERT_TRUE(Update());
    EXPECT_TRUE(cache.IsCached());
    auto* first = cache.GetAccess();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetPolygonCount(cache.GetAccess()), 2);

    // While cached nothing is read: a new mesh on the input is not seen.
    Mel("connectAttr -f finerShape.outMesh cacher.distributionMesh");
    ASSERT_TRUE(Update());
    EXPECT_EQ(cache.GetAccess(), first);
    EXPECT_EQ(first->GetReferenceCount(), 1u);
    EXPECT_EQ(GetPolygonCount(cache.GetAccess()), 2);

    // After Invalidate the new mesh replaces the old access, which the cache no longer holds.
    cache.Invalidate();
    EXPECT_FALSE(cache.IsCached());
    ASSERT_TRUE(Update());
    EXPECT_EQ(GetPolygonCount(cache.GetAccess()), 4);
    EXPECT_EQ(cache.GetAccess()->GetReferenceCount(), 1u);
}

TEST_F(DistributionMeshCache, AMissingMeshAnswersFalseAndKeepsThePreviousAccess)
{
    ASSERT_TRUE(Mel("createNode meshCacheTestNode -n bare"));
    const MObject bare = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("bare");
    MDataBlock block = static_cast<MeshNode*>(MFnDependencyNode(bare).userNode())->forceCache();
    DistributionMeshCacher empty;
    EXPECT_FALSE(empty.UpdateCache(block, MeshNode::mesh));
    EXPECT_FALSE(empty.IsCached());
    EXPECT_EQ(empty.GetAccess(), nullptr);

    // A stale cache that finds no mesh keeps its access and stays stale.
    ASSERT_TRUE(Update());
    auto* open = cache.GetAccess();
    cache.Invalidate();
    EXPECT_FALSE(cache.UpdateCache(block, MeshNode::mesh));
    EXPECT_FALSE(cache.IsCached());
    EXPECT_EQ(cache.GetAccess(), open);
    EXPECT_TRUE(cache.GetMesh().isNull());
    EXPECT_FALSE(cache.UpdateCacheAtRest(MPlug(bare, MeshNode::mesh)));
    EXPECT_EQ(cache.GetAccess(), open);
}

TEST_F(DistributionMeshCache, TheRestPoseIsReadThroughThePlug)
{
    const MPlug plug(node, MeshNode::mesh);
    ASSERT_TRUE(cache.UpdateCacheAtRest(plug));
    EXPECT_EQ(GetPolygonCount(cache.GetAccess()), 2);
    // A later update without Invalidate keeps the rest-pose access.
    auto* rest = cache.GetAccess();
    ASSERT_TRUE(Update());
    EXPECT_EQ(cache.GetAccess(), rest);
    cache.Invalidate();
    ASSERT_TRUE(cache.UpdateCacheAtTime(plug, MTime(5.0)));
    EXPECT_EQ(GetPolygonCount(cache.GetAccess()), 2);
    EXPECT_EQ(cache.GetAccess()->GetReferenceCount(), 1u);
}

TEST_F(DistributionMeshCache, AnAttributeTheNodeLacksIsReportedAndRaised)
{
    MFnTypedAttribute typed;
    const MObject stray = typed.create("stray", "st", MFnData::kMesh);
    MDataBlock block = user->forceCache();
    EXPECT_THROW(cache.UpdateCache(block, stray), std::logic_error);
    EXPECT_FALSE(cache.IsCached());
    EXPECT_EQ(cache.GetAccess(), nullptr);
}

} // namespace DistributionMeshCacherTests
