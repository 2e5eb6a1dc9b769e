// The guides-from-mesh node in a scene: what new and file nodes start with, the first-generation Warning, roots that
// stay over strand settings and (remembered) root settings, detached and re-attached roots with their ids and
// directions, the missing mesh, the distribution channel selector, the mesh name that follows renames and the
// face-include selection.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromMeshNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

namespace GuidesFromMeshNodeTests
{
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuidesFromMeshNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;
using Zantiv::Testing::Mel;

const std::wstring V1Warning =
    L"This scene was saved in Hirsuvel V1 and root generation is not fully compatible with V2. Please resave in V1 "
    L"with \"Remember Roots\" option on. \"Force Sequential Strand Ids\" option was enabled in Guides From Mesh "
    L"node, you can disable it manually to gain benefits of V2 improvements.";

/// The guides on "gfm.outputGuides" after evaluation, or null.
std::shared_ptr<Hair> Guides(const char* plugName = "gfm.outputGuides")
{
    const HairData* data = HairInputSupport::ReadHairData(plugName);
    return data != nullptr ? data->GetHairPointer() : nullptr;
}

std::vector<unsigned> Ids(const Hair& hair)
{
    std::vector<unsigned> ids(std::size_t(hair.GetStrandCount()));
    Zantiv::Hirsuvel::IHair::GetStrandIds(hair, 0, hair.GetStrandCount(), ids.data());
    return ids;
}

std::vector<MeshSurfacePosition> Roots(const Hair& hair)
{
    std::vector<MeshSurfacePosition> roots(std::size_t(hair.GetStrandCount()));
    hair.GetSurfaceDependencies(0, hair.GetStrandCount(), roots.data());
    return roots;
}

bool SameRoots(const std::vector<MeshSurfacePosition>& a, const std::vector<MeshSurfacePosition>& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].faceIndex != b[i].faceIndex || a[i].barycentricCoordinate != b[i].barycentricCoordinate)
        {
            return false;
        }
    }
    return true;
}

int Int(const std::string& plug)
{
    return GetPlugByName(plug).asInt();
}

class GuidesFromMeshTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh gfm.inputMesh"));
        Mel("setAttr gfm.count 40");
    }
    GuidesFromMeshNode* Node()
    {
        return static_cast<GuidesFromMeshNode*>(MFnDependencyNode(GetDepNodeByName("gfm")).userNode());
    }
};

TEST_F(GuidesFromMeshTest, ANewNodeIsEvenAndCurrentAndGrowsItsGuides)
{
    EXPECT_EQ(Int("gfm.distribution"), 7);
    EXPECT_EQ(Int("gfm.hirsuvelVersion"), GuidesFromMeshNode::CurrentVersion);
    HairTestSupport::ReportCapture capture;
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    EXPECT_GT(guides->GetStrandCount(), 0);
    EXPECT_EQ(guides->GetStrandPointCount(0), 10u);
    EXPECT_EQ(capture.log.Count(V1Warning), 0);
    EXPECT_FALSE(GetPlugByName("gfm.forceSequentialStrandIds").asBool());
    EXPECT_EQ(Node()->GetOperatorName(), "GuidesFromMesh");
    EXPECT_GE(Node()->GetValue("outputGuides", Zantiv::Profile::CounterId_ComputeTime, nullptr), 0)
        << "the compute's milliseconds are in the node's profile";
    // The mesh data carries the mesh node's name for the host's scene look-ups.
    EXPECT_STREQ(GetPlugByName("gfm.inputMeshName").asString().asChar(), "planeShape");
}

TEST_F(GuidesFromMeshTest, AFileNodeKeepsItsStoredValuesAndAFirstGenerationSceneWarnsOnce)
{
    // A scene of the first generation: the node stores neither a distribution nor a version.
    const std::string path = scratch_.File("first.ma");
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), nullptr, true));
    std::string text;
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
        {
            if (line.find("setAttr \".d\" ") == std::string::npos &&
                line.find("setAttr \".hvv\" ") == std::string::npos)
            {
                text += line + "\n";
            }
        }
    }
    std::ofstream(path) << text;
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    EXPECT_EQ(Int("gfm.distribution"), 2);
    EXPECT_EQ(Int("gfm.hirsuvelVersion"), 0);
    HairTestSupport::ReportCapture capture;
    ASSERT_NE(Guides(), nullptr);
    Mel("setAttr gfm.count 12");
    ASSERT_NE(Guides(), nullptr);
    EXPECT_EQ(capture.log.Count(V1Warning), 1);
    EXPECT_TRUE(GetPlugByName("gfm.forceSequentialStrandIds").asBool());

    // A file node of the current generation does neither.
    Mel("setAttr gfm.hirsuvelVersion 2410");
    ASSERT_TRUE(MFileIO::saveAs(scratch_.File("second.ma").c_str(), nullptr, true));
    Mel("setAttr gfm.forceSequentialStrandIds 0");
    ASSERT_TRUE(MFileIO::saveAs(scratch_.File("second.ma").c_str(), nullptr, true));
    ASSERT_TRUE(MFileIO::open(scratch_.File("second.ma").c_str(), nullptr, true));
    HairTestSupport::ReportCapture second;
    ASSERT_NE(Guides(), nullptr);
    EXPECT_EQ(second.log.Count(V1Warning), 0);
    EXPECT_FALSE(GetPlugByName("gfm.forceSequentialStrandIds").asBool());
}

TEST_F(GuidesFromMeshTest, StrandSettingsRegrowTheSameRoots)
{
    const auto guides = Guides();
    const auto roots = Roots(*guides);
    const auto ids = Ids(*guides);
    Mel("setAttr gfm.pointCount 20");
    ASSERT_EQ(Guides(), guides) << "the output value is kept";
    EXPECT_EQ(guides->GetStrandPointCount(0), 20u);
    EXPECT_TRUE(SameRoots(Roots(*guides), roots));
    EXPECT_EQ(Ids(*guides), ids);
    Mel("setAttr gfm.length 5; setAttr gfm.lengthRandomness 0");
    Guides();
    EXPECT_TRUE(SameRoots(Roots(*guides), roots));
    EXPECT_TRUE(Node()->AreRootsValid());
}

TEST_F(GuidesFromMeshTest, RootSettingsRegenerateUnlessRootsAreRemembered)
{
    const struct
    {
        const char* change;
    } changes[] = {{"setAttr gfm.count 25"}, {"setAttr gfm.randomSeed 9"}, {"setAttr gfm.distribution 3"}};
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.change);
        Mel("setAttr gfm.rememberRootPositions 0");
        const auto before = Roots(*Guides());
        Mel(c.change);
        EXPECT_FALSE(SameRoots(Roots(*Guides()), before)) << "new roots without remembering";

        Mel("setAttr gfm.rememberRootPositions 1");
        const auto remembered = Roots(*Guides());
        Mel("setAttr gfm.count 33; setAttr gfm.randomSeed 4; setAttr gfm.distribution 2");
        EXPECT_TRUE(SameRoots(Roots(*Guides()), remembered)) << "remembered roots stay";
        Mel("setAttr gfm.count 40; setAttr gfm.randomSeed 1; setAttr gfm.distribution 7");
    }
}

TEST_F(GuidesFromMeshTest, DetachedRootsComeBackWithTheirIdsAndDirections)
{
    const auto guides = Guides();
    const int count = guides->GetStrandCount();
    ASSERT_GT(count, 0);
    const auto ids = Ids(*guides);
    const auto before = Roots(*guides);

    Mel("setAttr gfm.detachRoots 1");
    EXPECT_EQ(Guides()->GetStrandCount(), 0);
    EXPECT_TRUE(GetPlugByName("gfm.rememberRootPositions").asBool());
    Guides();
    EXPECT_EQ(Guides()->GetStrandCount(), 0) << "further computes change nothing";

    // They come back at their object-space places on the mesh.
    Mel("setAttr gfm.detachRoots 0");
    const auto back = Guides();
    ASSERT_EQ(back->GetStrandCount(), count);
    EXPECT_EQ(Ids(*back), ids);
    const auto after = Roots(*back);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(after[std::size_t(i)].faceIndex, before[std::size_t(i)].faceIndex);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(after[std::size_t(i)].barycentricCoordinate[k], before[std::size_t(i)].barycentricCoordinate[k],
                        1e-4f);
        }
    }
    ASSERT_TRUE(back->IsUsingPerStrandRotationAngles());
    std::vector<float> angles(static_cast<std::size_t>(count), 0.0f);
    back->GetPerStrandRotationAngles(0, count, angles.data());
    for (float angle : angles)
    {
        EXPECT_NEAR(angle, 0.0f, 1e-3f) << "frames point where they pointed";
    }
}

TEST_F(GuidesFromMeshTest, WithoutAMeshTheNodeWarnsAndMakesNoGuides)
{
    Mel("disconnectAttr planeShape.outMesh gfm.inputMesh");
    EXPECT_STREQ(GetPlugByName("gfm.inputMeshName").asString().asChar(), "");
    ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n bare"));
    HairTestSupport::ReportCapture capture;
    const auto guides = Guides("bare.outputGuides");
    EXPECT_TRUE(guides == nullptr || guides->GetStrandCount() == 0);
    EXPECT_EQ(capture.log.Count(L"No distribution mesh provided, cannot generate guides"), 1);
}

TEST_F(GuidesFromMeshTest, TheDistributionChannelSelectorNamesTheSource)
{
    const struct
    {
        int value, type, index;
    } cases[] = {{0, -1, 0}, {3, 0, 2}, {1002, 1, 1}, {2001, 2, 0}};
    for (const auto& c : cases)
    {
        Mel("setAttr gfm.distributionChannel " + std::to_string(c.value));
        Guides();
        ASSERT_NE(Node()->GetGenerator(), nullptr);
        EXPECT_EQ(Node()->GetGenerator()->GetDistributionChannel().type, c.type) << c.value;
        EXPECT_EQ(Node()->GetGenerator()->GetDistributionChannel().index, c.index) << c.value;
    }
}

TEST_F(GuidesFromMeshTest, RenamingTheMeshUpdatesItsName)
{
    EXPECT_STREQ(GetPlugByName("gfm.inputMeshName").asString().asChar(), "planeShape");
    Mel("rename planeShape groundShape");
    EXPECT_STREQ(GetPlugByName("gfm.inputMeshName").asString().asChar(), "groundShape");
}

TEST_F(GuidesFromMeshTest, AChangedMeshIsReadAgainAfterRegrowthsOnTheSameMesh)
{
    Mel("setAttr gfm.pointCount 12");
    ASSERT_NE(Guides(), nullptr);
    Mel("setAttr gfm.pointCount 13");
    ASSERT_NE(Guides(), nullptr);
    // The plane is moved up and its middle row tilted: the guides take the new roots and the new normals.
    Mel("move -r 0 3 0 plane.vtx[0:24]");
    Mel("move -r 0 0.5 0 plane.vtx[10:14]");
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    const auto roots = Roots(*guides);
    bool tilted = false;
    for (int s = 0; s < guides->GetStrandCount(); ++s)
    {
        const std::vector<Vector3> points =
            HairTestSupport::ReadStrand(*guides, s, Zantiv::Hirsuvel::CoordinateSpace_Object);
        ASSERT_EQ(points.size(), 13u);
        EXPECT_GE(points[0][1], 3.0f - 1e-4f) << "strand " << s;
        EXPECT_LE(points[0][1], 3.5f + 1e-4f) << "strand " << s;
        const Vector3 direction = points[1] - points[0];
        tilted = tilted || std::abs(direction[0]) > 1e-3f || std::abs(direction[2]) > 1e-3f;
    }
    EXPECT_TRUE(tilted) << "guides on the tilted faces lean with them";

    // A renamed mesh is stamped with its new name at the next regrowth.
    Mel("rename planeShape groundShape");
    Mel("setAttr gfm.pointCount 14");
    ASSERT_NE(Guides(), nullptr);
    MFnMesh mesh(GetPlugByName("gfm.inputMesh").asMObject());
    MString stamped;
    ASSERT_TRUE(mesh.getStringBlindData(0, MFn::kMeshVertComponent, 88880, "dagName", stamped));
    EXPECT_STREQ(stamped.asChar(), "groundShape");
}

TEST_F(GuidesFromMeshTest, FaceIndicesOutsideTheMeshAreIgnoredWithAWarning)
{
    Mel("setAttr gfm.useFaceInclude 1");
    Mel("setAttr gfm.inputFaceIndices -type Int32Array 3 0 1 99");
    HairTestSupport::ReportCapture capture;
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    const auto& mask = Node()->GetGenerator()->GetFaceInclusionMask();
    ASSERT_EQ(mask.size(), 32u);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), true), 4);
    for (const MeshSurfacePosition& root : Roots(*guides))
    {
        EXPECT_LT(root.faceIndex, 4);
    }
    EXPECT_FALSE(capture.log.levels.empty());
}

TEST_F(GuidesFromMeshTest, OtherPlugsAreNotComputed)
{
    MDataBlock block = Node()->forceCache();
    EXPECT_EQ(Node()->compute(GetPlugByName("gfm.count"), block), MS::kUnknownParameter);
}

} // namespace GuidesFromMeshNodeTests
