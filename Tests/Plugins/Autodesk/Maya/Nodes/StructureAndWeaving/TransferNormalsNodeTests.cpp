// The transfer normals node in a scene: nearest-vertex sampling with k neighbours, the distribution mesh as a
// source or not, sources placed by their world matrices, and a missing input mesh.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/TransferNormalsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MVector.h>

#include <string>

namespace TransferNormalsNodeTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::TransferNormalsNode;
using Zantiv::Testing::Mel;

class TransferNormalsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // The target: a unit plane facing +y at the origin, into the node.
        ASSERT_TRUE(Mel("polyPlane -n target -w 1 -h 1 -sx 1 -sy 1 -ch 0"));
        ASSERT_TRUE(Mel("createNode TransferNormalsNode -n normals"));
        ASSERT_TRUE(Mel("connectAttr targetShape.outMesh normals.inputMesh"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }

    /// A unit plane turned by (x, z) degrees and moved to (tx, ty, tz).
    static void MakePlane(const std::string& name, double rx, double rz, double tx, double ty, double tz)
    {
        ASSERT_TRUE(Mel("polyPlane -n " + name + " -w 1 -h 1 -sx 1 -sy 1 -ch 0"));
        ASSERT_TRUE(Mel("setAttr " + name + ".rotate " + std::to_string(rx) + " 0 " + std::to_string(rz)));
        ASSERT_TRUE(Mel("setAttr " + name + ".translate " + std::to_string(tx) + " " + std::to_string(ty) + " " +
                        std::to_string(tz)));
    }

    /// The output mesh's normal at vertex 0; the zero vector without an output.
    static MVector Normal()
    {
        MObject mesh;
        if (!GetPlugByName("normals.outputMesh").getValue(mesh) || mesh.isNull())
        {
            return MVector::zero;
        }
        MVector normal;
        MFnMesh(mesh).getVertexNormal(0, false, normal);
        return normal;
    }

    static void ExpectNormal(const MVector& actual, const MVector& expected, const char* what)
    {
        EXPECT_NEAR((actual - expected).length(), 0.0, 1e-4)
            << what << ": " << actual.x << " " << actual.y << " " << actual.z;
    }
};

TEST_F(TransferNormalsNodeTest, NeighboursAreFoundInWorldSpace)
{
    // Facing +x close by in world space (its object space is the target's), facing +z far away.
    MakePlane("near", 0.0, -90.0, 0.3, 0.0, 0.0);
    MakePlane("far", 90.0, 0.0, 0.0, 0.0, 20.0);
    ASSERT_TRUE(Mel("connectAttr nearShape.worldMesh[0] normals.extMeshes[0]"));
    ASSERT_TRUE(Mel("connectAttr farShape.worldMesh[0] normals.extMeshes[1]"));
    ExpectNormal(Normal(), MVector(1, 0, 0), "k = 1: the nearest source");
    ASSERT_TRUE(Mel("setAttr normals.numSamples 8"));
    const MVector all = Normal();
    EXPECT_NEAR(all.length(), 1.0, 1e-4) << "normalised";
    EXPECT_GT(all.z, 0.0) << "the far plane counts";
    ASSERT_TRUE(Mel("setAttr normals.numSamples 100"));
    ExpectNormal(Normal(), all, "k beyond the source vertices takes them all");
}

TEST_F(TransferNormalsNodeTest, TheDistributionMeshIsASourceWhenAsked)
{
    MakePlane("surface", 0.0, -90.0, 0.2, 0.0, 0.0);
    ASSERT_TRUE(Mel("connectAttr surfaceShape.worldMesh[0] normals.distributionMesh"));
    ExpectNormal(Normal(), MVector(1, 0, 0), "from the distribution mesh");
    ASSERT_TRUE(Mel("setAttr normals.useDistributionMeshNormals 0"));
    ExpectNormal(Normal(), MVector(0, 1, 0), "a plain copy");

    ASSERT_TRUE(Mel("setAttr normals.useDistributionMeshNormals 1"));
    ASSERT_NEAR(Normal().x, 1.0, 1e-4);
    MakePlane("other", 90.0, 0.0, 0.0, 0.0, 0.2);
    ASSERT_TRUE(Mel("connectAttr -f otherShape.worldMesh[0] normals.distributionMesh"));
    ExpectNormal(Normal(), MVector(0, 0, 1), "a new distribution mesh re-evaluates");
}

TEST_F(TransferNormalsNodeTest, WithoutAnInputMeshTheNodeFailsCleanly)
{
    ASSERT_TRUE(Mel("createNode TransferNormalsNode -n empty"));
    MakePlane("near", 0.0, -90.0, 0.3, 0.0, 0.0);
    ASSERT_TRUE(Mel("connectAttr nearShape.worldMesh[0] empty.extMeshes[0]"));
    MObject mesh;
    GetPlugByName("empty.outputMesh").getValue(mesh);
    EXPECT_TRUE(mesh.isNull() || MFnMesh(mesh).numVertices() == 0) << "no mesh out";
    EXPECT_TRUE(Shown(2, "Transfer normals needs a mesh on inputMesh"));
}

} // namespace TransferNormalsNodeTests
