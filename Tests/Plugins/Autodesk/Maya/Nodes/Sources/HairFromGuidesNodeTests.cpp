// The hair-from-guides node in a scene: its attributes and set-up failures, the values new and loaded nodes start
// with, evaluation over a plane with guides (pass-through, legacy interpolation, invalidation), the remembered
// roots in the node and in a cache file, and the partings.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MHostFaults.h>
#include <maya/MHostRenderer.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace HairFromGuidesNodeTests
{
using Zantiv::Hirsuvel::RootGenerator;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairFromGuidesNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;
using Generator = Zantiv::Hirsuvel::HairFromGuidesGenerator;

double Get(const std::string& plug)
{
    double value = 0.0;
    EXPECT_TRUE(MGlobal::executeCommand(MString(("getAttr " + plug).c_str()), value)) << plug;
    return value;
}

/// The element count of an int, float or vector array plug.
int ArrayLength(const std::string& plug)
{
    const MObject data = Zantiv::Plugins::Autodesk::Maya::GetPlugByName(plug).asMObject();
    if (data.hasFn(MFn::kIntArrayData))
    {
        return int(MFnIntArrayData(data).length());
    }
    if (data.hasFn(MFn::kFloatArrayData))
    {
        return int(MFnFloatArrayData(data).length());
    }
    if (data.hasFn(MFn::kVectorArrayData))
    {
        return int(MFnVectorArrayData(data).length());
    }
    return data.isNull() ? 0 : -1;
}

/// Attributes without a parent, and the children of "partings" (not the components of colours and vectors).
int TopLevelAttributeCount(const char* name)
{
    const MFnDependencyNode node(GetDepNodeByName(name));
    int count = 0;
    for (unsigned i = 0; i < node.attributeCount(); ++i)
    {
        const MObject parent = MFnAttribute(node.attribute(i)).parent();
        count += parent.isNull() || MFnAttribute(parent).name() == "partings" ? 1 : 0;
    }
    return count;
}

HairFromGuidesNode* Node(const char* name)
{
    return dynamic_cast<HairFromGuidesNode*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
}

class HairFromGuidesTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }

    /// A 10 x 10 plane of 2 x 2 faces with one four-point guide per vertex, and a node growing hair on it.
    void MakeScene(const char* name = "hfg")
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
        ASSERT_TRUE(Mel(std::string("createNode HairFromGuidesNode -n ") + name));
        ASSERT_TRUE(Mel(std::string("connectAttr planeShape.outMesh ") + name + ".distributionMesh"));
        guides_ = std::make_shared<Hair>();
        Zantiv::Plugins::MeshAccessHandle access(GetDepNodeByName("planeShape"), true);
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya view(access.GetAccess());
        Zantiv::Hirsuvel::GuidesFromMeshGenerator generator(guides_.get());
        generator.SetDistributionMesh(&view);
        generator.SetGenerationMethod(RootGenerator::Vertex);
        generator.SetInt(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_PointCount, 4);
        generator.SetFloat(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_Length, 1.0f);
        ASSERT_TRUE(generator.GenRoots());
        ASSERT_TRUE(generator.UpdateState());
        ASSERT_EQ(guides_->GetStrandCount(), 9);
        SetPlugHair(std::string(name) + ".inputGuides", guides_, true);
    }

    std::shared_ptr<Hair> guides_;
};

TEST_F(HairFromGuidesTest, NewNodesAndLoadedNodesStartApart)
{
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n fresh"));
    struct Expected
    {
        const char* plug;
        double value;
    };
    for (const Expected& e : std::initializer_list<Expected>{{"fresh.distribution", 7},
                                                             {"fresh.interpolation", 4},
                                                             {"fresh.interpolateGuidesInUvSpace", 0},
                                                             {"fresh.angleThreshold", 0.7},
                                                             {"fresh.isolatedVisibilityRate", 1},
                                                             {"fresh.culledVisibilityRate", 0},
                                                             {"fresh.renderCount", 10000},
                                                             {"fresh.viewportCountFraction", 0.1},
                                                             {"fresh.distanceThreshold", 9.99}})
    {
        EXPECT_NEAR(Get(e.plug), e.value, 1e-6) << e.plug;
    }
    const std::string path = scratch_.File("loaded.ma");
    std::ofstream(path) << "//Maya ASCII scene\nrequires \"Hirsuvel\" \"1.0\";\ncreateNode HairFromGuidesNode -n "
                           "\"loaded\";\n";
    ASSERT_TRUE(Mel("file -f -o \"" + path + "\""));
    EXPECT_EQ(Get("loaded.distribution"), 2);
    EXPECT_EQ(Get("loaded.interpolation"), 2);
    EXPECT_EQ(Get("loaded.interpolateGuidesInUvSpace"), 1);
}

TEST_F(HairFromGuidesTest, AttributeTable)
{
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; createNode LengthNode -n len"));
    // The length node has four ports and twelve attributes of its own over the same Maya base.
    const int own = TopLevelAttributeCount("hfg") - TopLevelAttributeCount("len") + 16;
    EXPECT_EQ(own, 68);
    MFnEnumAttribute interpolation2(HairFromGuidesNode::Interpolation2Attribute);
    MStatus status;
    EXPECT_STREQ(interpolation2.fieldName(0).asChar(), "Polar");
    EXPECT_STREQ(interpolation2.fieldName(1).asChar(), "Affine");
    EXPECT_STREQ(interpolation2.fieldName(3).asChar(), "Segment");
    interpolation2.fieldName(2, &status);
    EXPECT_FALSE(status) << "no field carries 2";
    EXPECT_EQ(HairFromGuidesNode::ParameterMap.size(), 20u);
    EXPECT_EQ(HairFromGuidesNode::RootAffectingAttributes.size(), 25u);
    EXPECT_EQ(HairFromGuidesNode::GuideDependencyAffectingAttributes.size(), 13u);
    EXPECT_EQ(HairFromGuidesNode::ParameterMap.at(Generator::Parameter_ViewCount),
              HairFromGuidesNode::ViewportCountAttribute);
    for (const char* hidden : {"viewportCount", "isUsingRenderCount", "partings", "cacheFilePath"})
    {
        EXPECT_TRUE(MFnAttribute(MFnDependencyNode(GetDepNodeByName("hfg")).attribute(hidden)).isHidden()) << hidden;
    }
    EXPECT_FALSE(MFnAttribute(HairFromGuidesNode::EvalRenderGeometryAttribute).isStorable());
    EXPECT_FALSE(MFnAttribute(HairFromGuidesNode::IsUsingRenderCountAttribute).isStorable());
    EXPECT_TRUE(MFnAttribute(HairFromGuidesNode::IsolatedStrandIdsAttribute).isStorable());
    EXPECT_TRUE(MFnAttribute(HairFromGuidesNode::CachedRootFacesAttribute).isStorable());
}

TEST_F(HairFromGuidesTest, ParametersAreTheAttributes)
{
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg"));
    Zantiv::Core::IParameterContainer& container = *Node("hfg")->GetParameterContainer();
    EXPECT_EQ(container.GetParameterIndex("viewCount"), Generator::Parameter_ViewCount);
    EXPECT_EQ(container.GetParameterIndex("textureGenerationMethod"), Generator::Parameter_TextureGenerationMethod);
    container.SetInt(Generator::Parameter_ViewCount, 250);
    container.SetInt(Generator::Parameter_Distribution, 3);
    EXPECT_EQ(Get("hfg.viewportCount"), 250);
    EXPECT_EQ(Get("hfg.distribution"), 3);
}

class HairFromGuidesSetUpTest : public Zantiv::Testing::PluginTest
{
};

TEST_F(HairFromGuidesSetUpTest, AFailedFieldStopsTheSetUp)
{
    Zantiv::Testing::CheckRecorder checks;
    MObject pluginObject = MHostCreatePlugin("HairFromGuidesSetUp");
    MFnPlugin plugin(pluginObject);
    MHostFailAttributeCall("addField", "Face Center");
    EXPECT_FALSE(plugin.registerNode(HairFromGuidesNode::TypeName, MTypeId(0x7f00, 42), &HairFromGuidesNode::Create,
                                     &HairFromGuidesNode::Initialize));
    MHostClearAttributeFaults();
    EXPECT_EQ(checks.LastCondition(), "enumAttribute.addField( \"Face Center\", short( "
                                      "RootGenerator::RootGenerationMethod::FaceCenter ) ): injected failure");
    EXPECT_FALSE(HairFromGuidesNode::DistributionAttribute.isNull());
    EXPECT_TRUE(HairFromGuidesNode::UniformDistributionRandomnessAttribute.isNull()) << "nothing after it";
    EXPECT_TRUE(HairFromGuidesNode::ParameterMap.empty());
}

TEST_F(HairFromGuidesTest, GrowsHairOnThePlane)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr hfg.renderCount 400; setAttr hfg.viewportCountFraction 1"));
    const std::shared_ptr<Hair> hair = GetPlugHair("hfg.outputHair");
    ASSERT_NE(hair, nullptr);
    EXPECT_GT(hair->GetStrandCount(), 100);
    EXPECT_TRUE(Node("hfg")->AreRootsValid());
    EXPECT_TRUE(Node("hfg")->AreGuideDependenciesValid());
    EXPECT_TRUE(hair->KeepsGuideDependency());
    EXPECT_GE(Node("hfg")->GetValue("outputHair", Zantiv::Profile::CounterId_ComputeTime, nullptr), 0)
        << "the compute's milliseconds are in the node's profile";
    EXPECT_STREQ(MFnDependencyNode(GetDepNodeByName("hfg")).findPlug("distributionMeshName", false).asString().asChar(),
                 "|plane|planeShape");
    ASSERT_TRUE(Mel("disconnectAttr planeShape.outMesh hfg.distributionMesh"));
    EXPECT_STREQ(MFnDependencyNode(GetDepNodeByName("hfg")).findPlug("distributionMeshName", false).asString().asChar(),
                 "");
}

// Hair keeps the mesh view it grows on after the node that made it is gone: an operator below, which still holds
// the last hair on its input, evaluates again over the same mesh.
TEST_F(HairFromGuidesTest, HairKeepsItsMeshAfterTheNodeThatMadeItIsGone)
{
    MakeScene();
    ASSERT_TRUE(Mel("createNode ClumpNode -n clump; connectAttr hfg.outputHair clump.inputStrands"));
    const std::shared_ptr<Hair> made = GetPlugHair("clump.outputStrands");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetDistributionMeshView(), nullptr);
    const int strands = made->GetStrandCount();

    ASSERT_TRUE(Mel("delete hfg; flushUndo"));
    ASSERT_TRUE(GetDepNodeByName("hfg").isNull());
    EXPECT_EQ(made->GetDistributionMeshView()->GetVertexCount(), 9);
    ASSERT_TRUE(Mel("setAttr clump.amount 0.3"));
    const std::shared_ptr<Hair> again = GetPlugHair("clump.outputStrands");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetStrandCount(), strands);
    ASSERT_NE(again->GetDistributionMeshView(), nullptr);
    EXPECT_EQ(again->GetDistributionMeshView()->GetTriangleCount(), 8);
}

TEST_F(HairFromGuidesTest, IncludedFacesHoldEveryRoot)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr hfg.renderCount 400; setAttr hfg.viewportCountFraction 1; setAttr hfg.useFaceInclude 1; "
                    "setAttr hfg.inputFaceIndices -type Int32Array 1 0"));
    ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
    const Hair& roots = Node("hfg")->GetCachedHair();
    ASSERT_GT(roots.GetStrandCount(), 0);
    std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> positions(std::size_t(roots.GetStrandCount()));
    ASSERT_TRUE(roots.GetSurfaceDependencies(0, roots.GetStrandCount(), positions.data()));
    for (const auto& position : positions)
    {
        EXPECT_LT(position.faceIndex, 2) << "the two triangles of polygon 0";
    }
}

TEST_F(HairFromGuidesTest, NoMeshGivesNoHair)
{
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n bare"));
    SetPlugHair("bare.inputGuides", std::make_shared<Hair>(), true);
    EXPECT_EQ(GetPlugHair("bare.outputHair"), nullptr);
    EXPECT_TRUE(ReadLogFile().find("Distribution mesh is not preset, cannot generate hair") != std::string::npos ||
                Shown(1, "Distribution mesh is not preset, cannot generate hair"));
}

TEST_F(HairFromGuidesTest, PassThroughOutputsACopyBoundToItsGuides)
{
    MakeScene();
    for (const char* setting : {"setAttr hfg.nodeState 1", "setAttr hfg.nodeState 0; setAttr hfg.distribution 5"})
    {
        SCOPED_TRACE(setting);
        ASSERT_TRUE(Mel(setting));
        const std::shared_ptr<Hair> hair = GetPlugHair("hfg.outputHair");
        ASSERT_NE(hair, nullptr);
        EXPECT_NE(hair, guides_) << "the output is a hair of its own";
        EXPECT_EQ(hair->GetStrandCount(), 9);
        EXPECT_EQ(hair->GetGuides().get(), guides_.get());
        EXPECT_FALSE(guides_->KeepsGuideDependency()) << "the input guides are not changed";
        Zantiv::Hirsuvel::GuideDependency dependency{};
        ASSERT_TRUE(hair->GetGuideDependencies(4, 1, &dependency));
        EXPECT_EQ(dependency.guideIndices[0], 4);
        EXPECT_EQ(Get("hfg.evalRenderGeometry"), 1);
    }
}

TEST_F(HairFromGuidesTest, HasNoEffectRedrawsTheStacksHairShape)
{
    MakeScene();
    ASSERT_TRUE(Mel("createNode HairShape -n hairShape; connectAttr hfg.outputHair hairShape.inputHair"));
    ASSERT_NE(GetPlugHair("hairShape.outputHair"), nullptr);
    const auto redrawsOf = [](const char* change)
    {
        const unsigned before = MHostRendererRedrawRequests();
        EXPECT_TRUE(Mel(change)) << change;
        return MHostRendererRedrawRequests() - before;
    };
    // Every state change dirties the stack, which asks the shape for redraws; "has no effect" asks once more.
    const unsigned dirtying = redrawsOf("setAttr hfg.nodeState 2");
    EXPECT_EQ(redrawsOf("setAttr hfg.nodeState 1"), dirtying + 1);
    EXPECT_EQ(redrawsOf("setAttr hfg.nodeState 0"), dirtying);

    // Without a hair shape below, nothing is asked.
    ASSERT_TRUE(Mel("delete hairShape"));
    EXPECT_EQ(redrawsOf("setAttr hfg.nodeState 1"), 0u);
}

TEST_F(HairFromGuidesTest, LegacyInterpolationIsMigrated)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr hfg.interpolation 2"));
    ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
    const Generator& generator = Node("hfg")->GetGenerator();
    EXPECT_EQ(generator.GetIntValue(Generator::Parameter_GuideArea), Generator::GuideArea_Barycentric);
    EXPECT_EQ(generator.GetIntValue(Generator::Parameter_Interpolation2), Generator::Interpolation_Affine);
    EXPECT_EQ(Get("hfg.interpolation"), 4);
    EXPECT_EQ(Get("hfg.guideArea"), 1);
    EXPECT_EQ(Get("hfg.interpolation2"), 1);

    ASSERT_TRUE(Mel("setAttr hfg.interpolation2 3"));
    GetPlugHair("hfg.outputHair");
    EXPECT_EQ(generator.GetIntValue(Generator::Parameter_Interpolation2), Generator::Interpolation_Segment)
        << "Segment reaches the generator as 2";
}

struct ValidityCase
{
    const char* setup;
    const char* change;
    bool rootsValid;
    bool dependenciesValid;
};

TEST_F(HairFromGuidesTest, ChangesDropWhatTheyMakeStale)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr hfg.renderCount 200"));
    const ValidityCase cases[] = {
        {"", "setAttr hfg.randomSeed 3", false, false},
        {"", "setAttr hfg.distribution 2", false, false},
        {"", "setAttr hfg.forceSequentialStrandIds 1", false, false},
        {"", "setAttr hfg.angleThreshold 0.5", true, false},
        {"", "setAttr hfg.interpolationGuideCount 2", true, false},
        {"", "setAttr hfg.partingsChannel 1", true, false},
        {"", "setAttr hfg.displacementOffset 0.5", true, true},
        {"", "setAttr hfg.generatePerVertexData 1", true, true},
        {"setAttr hfg.rememberRootPositions 1", "setAttr hfg.angleThreshold 0.4", true, true},
        {"setAttr hfg.rememberRootPositions 1; setAttr hfg.isUsingRenderCount 1", "setAttr hfg.randomSeed 5", true,
         true},
        {"setAttr hfg.rememberRootPositions 1", "setAttr hfg.randomSeed 6", false, false},
        {"setAttr hfg.rememberRootPositions 1", "setAttr hfg.rememberRootPositions 0", false, false},
    };
    for (const ValidityCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 0; setAttr hfg.isUsingRenderCount 0"));
        ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
        if (*c.setup != '\0')
        {
            ASSERT_TRUE(Mel(c.setup));
            ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
        }
        ASSERT_TRUE(Node("hfg")->AreRootsValid());
        ASSERT_TRUE(Mel(c.change));
        EXPECT_EQ(Node("hfg")->AreRootsValid(), c.rootsValid);
        EXPECT_EQ(Node("hfg")->AreGuideDependenciesValid(), c.dependenciesValid);
    }
}

TEST_F(HairFromGuidesTest, RememberedRootsInTheNode)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr hfg.renderCount 300; setAttr hfg.interpolationGuideCount 2"));
    ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 1"));
    const int roots = ArrayLength("hfg.cachedRootFaces");
    EXPECT_GT(roots, 200) << "captured at the render count";
    for (const char* array : {"hfg.cachedRootCoordinates", "hfg.cachedGuideOffsets", "hfg.cachedStrandIds"})
    {
        EXPECT_EQ(ArrayLength(array), roots) << array;
    }
    EXPECT_EQ(ArrayLength("hfg.cachedGuideIndices"), ArrayLength("hfg.cachedGuideDistances"));
    EXPECT_GE(ArrayLength("hfg.cachedGuideIndices"), roots);
    EXPECT_EQ(Get("hfg.cachedGuideCount"), 2);

    const std::shared_ptr<Hair> viewport = GetPlugHair("hfg.outputHair");
    ASSERT_NE(viewport, nullptr);
    EXPECT_GT(viewport->GetStrandCount(), roots / 20) << "about a tenth of the remembered roots";
    EXPECT_LT(viewport->GetStrandCount(), roots / 5);
    ASSERT_TRUE(Mel("setAttr hfg.randomSeed 9"));
    EXPECT_EQ(ArrayLength("hfg.cachedRootFaces"), roots) << "a new seed does not touch the remembered roots";

    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 0"));
    for (const char* array : {"hfg.cachedRootFaces", "hfg.cachedRootCoordinates", "hfg.cachedGuideOffsets",
                              "hfg.cachedGuideIndices", "hfg.cachedGuideDistances", "hfg.cachedStrandIds"})
    {
        EXPECT_EQ(ArrayLength(array), 0) << array;
    }
}

TEST_F(HairFromGuidesTest, DamagedRememberedArraysAreReplaced)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr hfg.renderCount 100"));
    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 1"));
    const int roots = ArrayLength("hfg.cachedRootFaces");
    ASSERT_GT(roots, 0);
    ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
    // Offsets beyond the bindings, as a damaged scene could hold them.
    ASSERT_TRUE(Mel("setAttr hfg.cachedGuideOffsets -type Int32Array 2 0 99999"));
    ASSERT_TRUE(Mel("setAttr hfg.isUsingRenderCount 1"));
    const std::shared_ptr<Hair> hair = GetPlugHair("hfg.outputHair");
    ASSERT_NE(hair, nullptr);
    EXPECT_TRUE(Shown(2, "Unable to load the hair roots cache"));
    EXPECT_EQ(ArrayLength("hfg.cachedGuideOffsets"), roots) << "regenerated";
    EXPECT_EQ(hair->GetStrandCount(), roots);
}

TEST_F(HairFromGuidesTest, RememberedRootsInAFile)
{
    MakeScene();
    const std::string path = scratch_.File("roots.abc");
    ASSERT_TRUE(Mel("setAttr hfg.renderCount 150; setAttr -type \"string\" hfg.cacheFilePath \"" + path + "\""));
    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 1"));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ArrayLength("hfg.cachedRootFaces"), 0) << "the attributes stay empty";
    const auto written = std::filesystem::last_write_time(path);
    ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 0"));
    EXPECT_FALSE(std::filesystem::exists(path)) << "the node's own file is deleted";

    // A file that is already there is used as it is, and never deleted.
    MakeScene("second");
    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 1"));
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string copy = scratch_.File("kept.abc");
    std::filesystem::copy_file(path, copy);
    ASSERT_TRUE(Mel("setAttr -type \"string\" second.cacheFilePath \"" + copy + "\""));
    ASSERT_TRUE(Mel("setAttr second.rememberRootPositions 1"));
    ASSERT_NE(GetPlugHair("second.outputHair"), nullptr);
    EXPECT_FALSE(Shown(2, "Unable to load"));
    ASSERT_TRUE(Mel("setAttr second.rememberRootPositions 0"));
    EXPECT_TRUE(std::filesystem::exists(copy)) << "not written by the node";
    static_cast<void>(written);
}

TEST_F(HairFromGuidesTest, UnreadableCacheFileTurnsRememberingOff)
{
    MakeScene();
    const std::string path = scratch_.File("broken.abc");
    std::ofstream(path) << "not a cache";
    ASSERT_TRUE(Mel("setAttr -type \"string\" hfg.cacheFilePath \"" + path + "\""));
    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 1"));
    GetPlugHair("hfg.outputHair");
    EXPECT_TRUE(Shown(2, "Unable to load the hair roots cache from '" + path + "'!"));
    EXPECT_EQ(Get("hfg.rememberRootPositions"), 0);
    EXPECT_TRUE(std::filesystem::exists(path)) << "a file the node did not write stays";
}

TEST_F(HairFromGuidesTest, CachePathsStayInTheSceneFolder)
{
    MakeScene();
    Node("hfg");
    const std::string scene = scratch_.File("scenes/groom.ma");
    std::filesystem::create_directories(scratch_.File("scenes"));
    ASSERT_TRUE(Mel("file -rename \"" + scene + "\""));
    for (const char* bad : {"../outside.abc", "cache/../../outside.abc"})
    {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(Mel(std::string("setAttr -type \"string\" hfg.cacheFilePath \"") + bad + "\""));
        ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 1"));
        EXPECT_FALSE(std::filesystem::exists(scratch_.File("outside.abc")));
        ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 0"));
    }
    ASSERT_TRUE(Mel("setAttr -type \"string\" hfg.cacheFilePath \"cache.abc\""));
    ASSERT_TRUE(Mel("setAttr hfg.rememberRootPositions 1"));
    EXPECT_TRUE(std::filesystem::exists(scratch_.File("scenes/cache.abc")));
}

TEST_F(HairFromGuidesTest, Partings)
{
    MakeScene();
    HairFromGuidesNode& node = *Node("hfg");
    EXPECT_EQ(node.GetPartingCount(), 0);
    ASSERT_TRUE(Mel("setAttr hfg.partings[0].partingThreshold 3; setAttr hfg.partings[5].partingThreshold 4"));
    EXPECT_EQ(node.GetPartingCount(), 2);
    EXPECT_EQ(node.AddParting(), 2);
    EXPECT_EQ(Get("hfg.partings[6].partingThreshold"), 10) << "logical index one past the highest";
    EXPECT_EQ(node.GetPartingFaceIndex(2), 0);
    EXPECT_FLOAT_EQ(node.GetPartingThreshold(2), 10.0f);
    EXPECT_EQ(node.GetPartingCoordinates(2), MVector::zero);

    const double third = 1.0 / 3.0;
    const MVector rotation(0.3, -0.2, 0.5);
    node.SetPartingValues(2, 1, MVector(third, third, third), rotation, 2.5f);
    EXPECT_EQ(node.GetPartingFaceIndex(2), 1);
    EXPECT_FLOAT_EQ(node.GetPartingThreshold(2), 2.5f);
    const MVector back = node.GetPartingRotation(2);
    EXPECT_NEAR((back - rotation).length(), 0.0, 1e-4) << back.x << " " << back.y << " " << back.z;

    // The position is the centroid of triangle 1, and follows the mesh's world matrix.
    Zantiv::Plugins::MeshAccessHandle access(GetDepNodeByName("planeShape"), true);
    MPoint centroid;
    for (int corner = 0; corner < 3; ++corner)
    {
        const MPoint vertex = Zantiv::Plugins::GetVertex(
            access.GetAccess(), Zantiv::Plugins::GetTriangleVertexIndex(access.GetAccess(), 1, corner));
        centroid += MVector(vertex) * third;
    }
    EXPECT_NEAR((node.GetPartingPosition(2) - MVector(centroid)).length(), 0.0, 1e-5);
    ASSERT_TRUE(Mel("setAttr hfg.distributionMeshMatrix -type matrix 1 0 0 0 0 1 0 0 0 0 1 0 2 3 4 1"));
    EXPECT_NEAR((node.GetPartingPosition(2) - MVector(centroid) - MVector(2, 3, 4)).length(), 0.0, 1e-5);
    EXPECT_NEAR((node.GetPartingRotation(2) - rotation).length(), 0.0, 1e-4);

    // Out of range: reported, nothing changes.
    Zantiv::Testing::CheckRecorder checks;
    node.SetPartingValues(7, 1, MVector(1, 0, 0), rotation, 1.0f);
    node.SetPartingValues(2, 999, MVector(1, 0, 0), rotation, 1.0f);
    node.DeleteParting(-1);
    EXPECT_EQ(checks.Count(), 3u);
    EXPECT_EQ(node.GetPartingCount(), 3);
    EXPECT_EQ(node.GetPartingFaceIndex(2), 1);

    node.DeleteParting(0);
    EXPECT_EQ(node.GetPartingCount(), 2);
    EXPECT_FLOAT_EQ(node.GetPartingThreshold(0), 4.0f);
    EXPECT_EQ(Get("hfg.partings[6].partingFaceIndex"), 1) << "logical indices stay";

    ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
    EXPECT_EQ(node.GetGenerator().GetPartings().size(), 2u);
}

TEST_F(HairFromGuidesTest, PartingQueriesBetweenEvaluationsFollowTheMesh)
{
    MakeScene();
    HairFromGuidesNode& node = *Node("hfg");
    const double third = 1.0 / 3.0;
    const int first = node.AddParting();
    const int second = node.AddParting();
    node.SetPartingValues(first, 1, MVector(third, third, third), MVector(0.3, -0.2, 0.5), 2.5f);
    node.SetPartingValues(second, 6, MVector(1.0, 0.0, 0.0), MVector(0.0, 0.4, 0.0), 2.5f);
    const auto centroid = [](int triangle)
    {
        Zantiv::Plugins::MeshAccessHandle access(GetDepNodeByName("planeShape"), true);
        MPoint point;
        for (int corner = 0; corner < 3; ++corner)
        {
            point +=
                MVector(Zantiv::Plugins::GetVertex(access.GetAccess(), Zantiv::Plugins::GetTriangleVertexIndex(
                                                                           access.GetAccess(), triangle, corner))) /
                3.0;
        }
        return MVector(point);
    };
    // Queries before the node has evaluated, then again after the mesh moved (still no evaluation), then after one.
    for (const char* change : {"", "move -r 0 2 0 plane.vtx[0:8]", "move -r 1 0 0 plane.vtx[0:8]"})
    {
        SCOPED_TRACE(change);
        ASSERT_TRUE(Mel(change));
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            EXPECT_NEAR((node.GetPartingPosition(first) - centroid(1)).length(), 0.0, 1e-5);
            EXPECT_NEAR((node.GetPartingRotation(first) - MVector(0.3, -0.2, 0.5)).length(), 0.0, 1e-4);
        }
    }
    ASSERT_NE(GetPlugHair("hfg.outputHair"), nullptr);
    ASSERT_TRUE(Mel("move -r 0 0 1 plane.vtx[0:8]"));
    EXPECT_NEAR((node.GetPartingPosition(first) - centroid(1)).length(), 0.0, 1e-5);
    EXPECT_NEAR((node.GetPartingRotation(second) - MVector(0.0, 0.4, 0.0)).length(), 0.0, 1e-4);
}

TEST_F(HairFromGuidesTest, RenderStateSetsTheRenderCountSwitch)
{
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg"));
    HairFromGuidesNode& node = *Node("hfg");
    EXPECT_TRUE(node.IsRendering(true, false));
    EXPECT_EQ(Get("hfg.isUsingRenderCount"), 1);
    EXPECT_TRUE(node.IsRendering(true, true));
    EXPECT_TRUE(node.IsRendering(false, true));
    EXPECT_EQ(Get("hfg.isUsingRenderCount"), 0);
}

} // namespace HairFromGuidesNodeTests
