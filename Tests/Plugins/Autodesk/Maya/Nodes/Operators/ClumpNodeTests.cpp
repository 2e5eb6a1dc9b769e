// The clump node in a scene: its attributes and what they dirty, its first clumps, the per-clump overrides and
// their way into the stored attributes, creating, deleting and resetting clumps, the selections read from their
// attributes, and the draw data of the clump tools.
#include "Tests/Plugins/Autodesk/Maya/MapPlugTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnPluginData.h>
#include <maya/MRampAttribute.h>

#include <cmath>
#include <set>
#include <stdexcept>

namespace ClumpNodeTests
{
using Zantiv::Hirsuvel::RootGenerator;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ClumpNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;
using Clumper = Zantiv::Hirsuvel::Clumper;
using HairTestSupport::ReadStrand;

double Get(const std::string& plug)
{
    double value = 0.0;
    EXPECT_TRUE(MGlobal::executeCommand(MString(("getAttr " + plug).c_str()), value)) << plug;
    return value;
}

std::vector<int> IntArray(const std::string& plug)
{
    const MObject data = GetPlugByName(plug).asMObject();
    std::vector<int> values;
    if (data.hasFn(MFn::kIntArrayData))
    {
        const MIntArray array = MFnIntArrayData(data).array();
        for (unsigned i = 0; i < array.length(); ++i)
        {
            values.push_back(array[i]);
        }
    }
    return values;
}

std::vector<float> FloatArray(const std::string& plug)
{
    const MObject data = GetPlugByName(plug).asMObject();
    std::vector<float> values;
    if (data.hasFn(MFn::kFloatArrayData))
    {
        const MFloatArray array = MFnFloatArrayData(data).array();
        for (unsigned i = 0; i < array.length(); ++i)
        {
            values.push_back(array[i]);
        }
    }
    return values;
}

ClumpNode* Node(const char* name)
{
    return dynamic_cast<ClumpNode*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
}

/// The (position, value) entries of a ramp in entry order.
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

/// Eight straight strands in a row along x (root of strand s at x = s), whose roots lie
/// alternately on the left and the right half of the texture (u 0.25 and 0.75) and whose first per-strand channel
/// is 0 and 1 alike: two interleaved regions. With withSurfaceRecords the hair keeps surface positions (to be set).
std::shared_ptr<Hair> InterleavedStrands(bool withSurfaceRecords = false)
{
    auto hair = std::make_shared<Hair>();
    hair->SetHasSurfaceDependency(withSurfaceRecords);
    std::vector<std::vector<Zantiv::Hirsuvel::Vector3>> strands;
    std::vector<Zantiv::Hirsuvel::Vector3> uvs;
    std::vector<float> regions;
    for (int s = 0; s < 8; ++s)
    {
        strands.push_back({{float(s), 0.0f, 0.0f}, {float(s), 1.0f, 0.0f}, {float(s), 2.0f, 0.0f}});
        uvs.emplace_back(s % 2 == 0 ? 0.25f : 0.75f, 0.5f, 0.0f);
        regions.push_back(float(s % 2));
    }
    HairTestSupport::FillHair(*hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
    hair->SetTextureCoordinateChannelCount(1);
    EXPECT_TRUE(hair->SetTextureCoordinates(0, 0, 8, uvs.data(), Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand));
    hair->SetStrandChannelCount(Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand, 1);
    EXPECT_TRUE(
        hair->SetStrandChannelData(Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand, 0, 0, 8, regions.data()));
    return hair;
}

class ClumpNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }

    /// A 10 x 10 plane with a guide per vertex, dense hair grown from them and a clump node over that hair.
    void MakeScene(const char* name = "clump")
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 400"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh hfg.distributionMesh"));
        auto guides = std::make_shared<Hair>();
        {
            Zantiv::Plugins::MeshAccessHandle access(GetDepNodeByName("planeShape"), true);
            Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya view(access.GetAccess());
            Zantiv::Hirsuvel::GuidesFromMeshGenerator generator(guides.get());
            generator.SetDistributionMesh(&view);
            generator.SetGenerationMethod(RootGenerator::Vertex);
            generator.SetInt(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_PointCount, 4);
            generator.SetFloat(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_Length, 1.0f);
            ASSERT_TRUE(generator.GenRoots());
            ASSERT_TRUE(generator.UpdateState());
        }
        SetPlugHair("hfg.inputGuides", guides, true);
        guides_ = guides;
        AddClumpNode(name);
    }

    /// A clump node over the scene's hair.
    void AddClumpNode(const char* name)
    {
        ASSERT_TRUE(Mel(std::string("createNode ClumpNode -n ") + name));
        ASSERT_TRUE(Mel(std::string("connectAttr hfg.outputHair ") + name + ".inputStrands"));
        ASSERT_TRUE(Mel(std::string("connectAttr planeShape.outMesh ") + name + ".distributionMesh"));
    }

    std::shared_ptr<Hair> guides_;

    std::shared_ptr<Hair> Evaluate(const char* name = "clump")
    {
        return GetPlugHair(std::string(name) + ".outputStrands");
    }

    bool OutputClean(const char* name = "clump")
    {
        MDataBlock block = Node(name)->forceCache();
        return block.isClean(ClumpNode::Ports.outputStrands);
    }

    /// Creates count random clumps with the seed over the whole hair.
    void CreateRandom(int count, int seed, const char* name = "clump")
    {
        Zantiv::Plugins::MeshAccessHandle access(GetDepNodeByName("planeShape"), true);
        ASSERT_TRUE(Node(name)->CreateClumps(access.GetAccess(), 0, count, seed));
    }
};

TEST_F(ClumpNodeTest, AttributesAsTheyAreMade)
{
    ASSERT_TRUE(Mel("createNode ClumpNode -n clump"));
    const MFnDependencyNode node(GetDepNodeByName("clump"));
    struct Row
    {
        const char* longName;
        const char* shortName;
        bool storable;
        bool hidden;
        double value; // NaN: not numeric
    };
    const double none = std::nan("");
    const Row rows[] = {
        {"amount", "a", true, false, 1.0},
        {"amountOverride", "ao", false, false, 1.0},
        {"twistOverride", "to", true, false, 0.0},
        {"regionDifferenceThreshold", "rgt", true, false, 0.05},
        {"setGuideClumpShapes", "sgcs", true, false, 1.0},
        {"clumpSize", "cls", true, false, 10.0},
        {"maximumClosestRegionClumpCandidates", "mcrc", true, false, 10.0},
        {"clumpCount", "cc", true, false, 1.0},
        {"strandGroup", "sg", true, true, none},
        {"clumpSelection", "cs", false, true, none},
        {"clumpHairSelection", "chs", false, true, none},
        {"patternIndicesOverride", "pio", false, true, none},
        {"clumpBarycentricCoordinates", "cbc", true, true, none},
        {"perClumpPatternIndices", "pcpi", true, true, none},
        {"clumpAmountCurvesKnotCounts", "cackc", true, true, none},
        {"clumpValueCurvesPositions", "cacp", true, true, none},
        {"clumpTwistCurvesInterpolations", "ctci", true, true, none},
        {"distributionMesh", "dm", true, true, none},
        {"externalClumpStrands", "ecs", true, false, none},
        {"clumpRegionIds", "cri", true, true, none},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.longName);
        const MObject attribute = node.attribute(row.longName);
        ASSERT_FALSE(attribute.isNull());
        const MFnAttribute fn(attribute);
        EXPECT_EQ(std::string(fn.shortName().asChar()), row.shortName);
        EXPECT_EQ(fn.isStorable(), row.storable);
        EXPECT_EQ(fn.isHidden(), row.hidden);
        if (!std::isnan(row.value))
        {
            EXPECT_NEAR(Get(std::string("clump.") + row.longName), row.value, 1e-6);
        }
    }
    EXPECT_TRUE(MFnAttribute(node.attribute("patterns")).isArray());
    EXPECT_TRUE(MFnAttribute(node.attribute("patterns")).indexMatters());
    EXPECT_FALSE(MFnAttribute(node.attribute("externalClumpStrands")).isReadable());

    // Hard limits hold, soft ones do not.
    ASSERT_TRUE(Mel("setAttr clump.randomSeed 0; setAttr clump.flyawayFraction 2; setAttr clump.amount 3"));
    EXPECT_EQ(Get("clump.randomSeed"), 1.0);
    EXPECT_EQ(Get("clump.flyawayFraction"), 1.0);
    EXPECT_EQ(Get("clump.amount"), 3.0);

    // Every parameter of the operator has its attribute.
    for (int index = 0; index < 41; ++index)
    {
        EXPECT_EQ(ClumpNode::ParameterMap.count(index), 1u) << index;
    }
    EXPECT_EQ(ClumpNode::ParameterMap.at(20), ClumpNode::PatternIndicesAttribute);
    EXPECT_EQ(ClumpNode::ParameterMap.at(2), ClumpNode::StrandGroupAttribute);
}

TEST_F(ClumpNodeTest, OnlyTheAttributesThatShapeTheHairDirtyIt)
{
    MakeScene();
    struct Row
    {
        const char* setting;
        bool dirties;
    };
    const Row rows[] = {
        {"setAttr clump.clumpCount 4", false},
        {"setAttr clump.perClumpAmounts -type floatArray 1 0.5", false},
        {"setAttr clump.perClumpIndices -type Int32Array 1 0", false},
        {"setAttr clump.clumpSelection -type Int32Array 1 0", false},
        {"setAttr clump.clumpHairSelection -type Int32Array 1 0", false},
        {"setAttr clump.clumpCenterGuideIds -type Int32Array 1 0", false},
        {"setAttr clump.clumpAmountCurvesKnotCounts -type Int32Array 1 0", false},
        {"setAttr clump.amount 0.5", true},
        {"setAttr clump.patternIndicesOverride -type Int32Array 1 2", true},
        {"setAttr clump.twistOverride 2", true},
        {"setAttr clump.useUvSpace 1", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.setting);
        ASSERT_NE(Evaluate(), nullptr);
        ASSERT_TRUE(OutputClean());
        ASSERT_TRUE(Mel(row.setting));
        EXPECT_EQ(OutputClean(), !row.dirties);
    }
}

TEST_F(ClumpNodeTest, ConnectionsOfTheHairInputs)
{
    MakeScene();
    ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm"));
    // Either data type reaches the external clump strands; the attribute cannot feed anything.
    EXPECT_TRUE(Mel("connectAttr gfm.outputGuides clump.externalClumpStrands"));
    EXPECT_TRUE(Mel("disconnectAttr gfm.outputGuides clump.externalClumpStrands"));
    EXPECT_TRUE(Mel("connectAttr hfg.outputHair clump.externalClumpStrands"));
    ASSERT_TRUE(Mel("createNode ClumpNode -n other"));
    EXPECT_FALSE(Mel("connectAttr clump.externalClumpStrands other.externalClumpStrands"));

    // A pattern keeps its logical index.
    ASSERT_TRUE(Mel("connectAttr gfm.outputGuides clump.patterns[5]"));
    MPlug patterns = GetPlugByName("clump.patterns");
    ASSERT_EQ(patterns.numElements(), 1u);
    EXPECT_EQ(patterns.elementByPhysicalIndex(0).logicalIndex(), 5u);
}

TEST_F(ClumpNodeTest, FirstEvaluationMakesOneClumpAndShowsTheNodeSettings)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr clump.amount 0.7; setAttr clump.twist 1.5"));
    const std::shared_ptr<Hair> output = Evaluate();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Node("clump")->GetClumper().GetClumpCount(), 1);
    EXPECT_EQ(IntArray("clump.clumpFaceIndices").size(), 1u) << "the clump is stored";
    EXPECT_NEAR(Get("clump.amountOverride"), 0.7, 1e-6);
    EXPECT_NEAR(Get("clump.twistOverride"), 1.5, 1e-6);
    const std::vector<std::pair<float, float>> rising = {{0.0f, 0.0f}, {0.5f, 0.45f}, {1.0f, 1.0f}};
    EXPECT_EQ(RampEntries("clump", ClumpNode::AmountCurveAttribute), rising);
    EXPECT_EQ(RampEntries("clump", ClumpNode::ClumpAmountCurveOverrideAttribute), rising);
    EXPECT_EQ(RampEntries("clump", ClumpNode::ClumpSizeCurveAttribute),
              (std::vector<std::pair<float, float>>{{0.0f, 1.0f}, {0.5f, 0.45f}, {1.0f, 0.0f}}));
    EXPECT_TRUE(Node("clump")->GetClumper().GetPerClumpDataMap().empty()) << "showing changes no clump";

    // The clump pulls the strands' tips together.
    const std::shared_ptr<Hair> input = GetPlugHair("hfg.outputHair");
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->GetStrandCount(), output->GetStrandCount());
    float moved = 0.0f;
    for (int s = 0; s < output->GetStrandCount(); ++s)
    {
        const auto before = ReadStrand(*input, s, Zantiv::Hirsuvel::CoordinateSpace_Object);
        const auto after = ReadStrand(*output, s, Zantiv::Hirsuvel::CoordinateSpace_Object);
        moved += (after.back() - before.back()).length();
    }
    EXPECT_GT(moved, 1.0f);
}

TEST_F(ClumpNodeTest, ValueOverridesReachTheSelectedClumps)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(6, 3);
    ASSERT_NE(Evaluate(), nullptr);
    ASSERT_GE(Node("clump")->GetClumper().GetClumpCount(), 6);

    // Nothing selected: the edit changes no clump.
    ASSERT_TRUE(Mel("setAttr clump.amountOverride 0.25"));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_TRUE(Node("clump")->GetClumper().GetPerClumpDataMap().empty());

    ASSERT_TRUE(Mel("setAttr clump.clumpSelection -type Int32Array 2 2 5"));
    ASSERT_NE(Evaluate(), nullptr);
    ASSERT_TRUE(Mel("setAttr clump.amountOverride 0.3; setAttr clump.patternIndicesOverride -type Int32Array 2 1 4"));
    ASSERT_NE(Evaluate(), nullptr);
    const auto& records = Node("clump")->GetClumper().GetPerClumpDataMap();
    ASSERT_EQ(records.size(), 2u);
    for (int clump : {2, 5})
    {
        ASSERT_EQ(records.count(clump), 1u) << clump;
        EXPECT_NEAR(records.at(clump).amount, 0.3f, 1e-6f);
        EXPECT_EQ(records.at(clump).patternIndices, (std::vector<int>{1, 4}));
    }
}

TEST_F(ClumpNodeTest, RampOverrideGivesTheClumpItsSortedCurve)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(3, 1);
    ASSERT_NE(Evaluate(), nullptr);
    ASSERT_TRUE(Mel("setAttr clump.clumpSelection -type Int32Array 1 1"));
    ASSERT_NE(Evaluate(), nullptr);
    // Entries written out of position order.
    ASSERT_TRUE(Mel("setAttr clump.clumpAmountCurveOverride[0].clumpAmountCurveOverride_Position 0.9;"
                    "setAttr clump.clumpAmountCurveOverride[0].clumpAmountCurveOverride_FloatValue 0.2;"
                    "setAttr clump.clumpAmountCurveOverride[1].clumpAmountCurveOverride_Position 0.1;"
                    "setAttr clump.clumpAmountCurveOverride[1].clumpAmountCurveOverride_FloatValue 0.8;"
                    "setAttr clump.clumpAmountCurveOverride[2].clumpAmountCurveOverride_Position 0.5;"
                    "setAttr clump.clumpAmountCurveOverride[2].clumpAmountCurveOverride_FloatValue 0.4"));
    ASSERT_NE(Evaluate(), nullptr);
    const auto& records = Node("clump")->GetClumper().GetPerClumpDataMap();
    ASSERT_EQ(records.size(), 1u);
    const auto& knots = records.at(1).amountCurveKnots;
    ASSERT_EQ(knots.size(), 3u);
    EXPECT_FLOAT_EQ(knots[0].position, 0.1f);
    EXPECT_FLOAT_EQ(knots[1].position, 0.5f);
    EXPECT_FLOAT_EQ(knots[2].position, 0.9f);
    EXPECT_FLOAT_EQ(knots[0].value, 0.8f);

    // Selecting the clump again shows its own curve without applying it anew.
    Node("clump")->SetSubSelection(ClumpNode::ClumpLevel, {false, true});
    EXPECT_EQ(RampEntries("clump", ClumpNode::ClumpAmountCurveOverrideAttribute).front().first, 0.1f);
}

TEST_F(ClumpNodeTest, RandomClumpsRepeatForTheSameSeed)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(5, 7);
    const std::vector<int> faces = IntArray("clump.clumpFaceIndices");
    EXPECT_EQ(faces.size(), 5u);
    CreateRandom(5, 7);
    EXPECT_EQ(IntArray("clump.clumpFaceIndices"), faces);
    EXPECT_EQ(Node("clump")->GetClumper().GetClumpCount(), 5);
}

TEST_F(ClumpNodeTest, WhatCannotBeClumpedLeavesTheClumps)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(4, 2);
    const std::vector<int> faces = IntArray("clump.clumpFaceIndices");
    ClumpNode& node = *Node("clump");
    // No mesh.
    EXPECT_FALSE(node.CreateClumps(nullptr, 0, 3, 1));
    // External strands asked for but not connected.
    Zantiv::Plugins::MeshAccessHandle access(GetDepNodeByName("planeShape"), true);
    EXPECT_FALSE(node.CreateClumps(access.GetAccess(), 3, 3, 1));
    // No strands.
    ASSERT_TRUE(Mel("disconnectAttr hfg.outputHair clump.inputStrands"));
    SetPlugHair("clump.inputStrands", std::make_shared<Hair>());
    EXPECT_FALSE(node.CreateClumps(access.GetAccess(), 0, 3, 1));
    EXPECT_EQ(node.GetClumper().GetClumpCount(), 4);
    EXPECT_EQ(IntArray("clump.clumpFaceIndices"), faces);
    // No input at all.
    ASSERT_TRUE(Mel("delete clump; createNode ClumpNode -n clump"));
    EXPECT_FALSE(Node("clump")->CreateClumps(access.GetAccess(), 0, 3, 1));
    EXPECT_FALSE(Node("clump")->DeleteClumps());
}

TEST_F(ClumpNodeTest, DeletingSelectedClumpsReleasesTheirRoots)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(5, 7);
    ClumpNode& node = *Node("clump");
    const int before = node.GetClumper().GetClumpCount();
    ASSERT_GE(before, 4);
    const std::vector<int> rootsBefore = IntArray("clump.rootClosestClumpIndices");
    node.SetSelectionLevel(ClumpNode::ClumpLevel);
    node.SetSubSelection(ClumpNode::ClumpLevel, {false, true, false, true});
    ASSERT_TRUE(node.DeleteClumps());
    EXPECT_EQ(node.GetClumper().GetClumpCount(), before - 2);
    EXPECT_EQ(node.GetSubSelection(ClumpNode::ClumpLevel), std::vector<bool>(std::size_t(before - 2), false));
    const std::vector<int> roots = IntArray("clump.rootClosestClumpIndices");
    ASSERT_EQ(roots.size(), rootsBefore.size());
    for (std::size_t i = 0; i < roots.size(); ++i)
    {
        if (rootsBefore[i] == 1 || rootsBefore[i] == 3)
        {
            EXPECT_EQ(roots[i], -1) << i;
        }
    }

    // With nothing selected every level deletes every clump.
    for (int level : {ClumpNode::ClumpHairLevel, ClumpNode::ClumpLevel})
    {
        CreateRandom(3, 1);
        node.SetSelectionLevel(level);
        node.SetSubSelection(ClumpNode::ClumpHairLevel, {});
        node.SetSubSelection(ClumpNode::ClumpLevel, {});
        ASSERT_TRUE(node.DeleteClumps());
        EXPECT_EQ(node.GetClumper().GetClumpCount(), 0) << level;
    }
    node.SetSelectionLevel(7);
    EXPECT_THROW(node.DeleteClumps(), std::logic_error);
}

TEST_F(ClumpNodeTest, StoredPerClumpDataLayout)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(3, 1);
    Clumper& clumper = Node("clump")->GetClumper();
    Clumper::PerClumpData* first = clumper.GetPerClumpData(0, true);
    first->patternIndices = {2, 5};
    first->amountCurveKnots = {{0.0f, 0.1f, 0, 1}, {0.5f, 0.2f, 1, 2}, {1.0f, 0.3f, 2, 3}};
    clumper.GetPerClumpData(2, true)->patternIndices.clear();
    ASSERT_TRUE(Node("clump")->StoreClumpData());
    EXPECT_EQ(IntArray("clump.perClumpIndices"), (std::vector<int>{0, 2}));
    EXPECT_EQ(IntArray("clump.clumpAmountCurvesKnotCounts"), (std::vector<int>{3, 0}));
    EXPECT_EQ(FloatArray("clump.clumpValueCurvesPositions"), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(IntArray("clump.clumpValueCurvesInterpolations"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(IntArray("clump.perClumpPatternIndices"), (std::vector<int>{2, 2, 5, 0}));
}

TEST_F(ClumpNodeTest, RestoringACopyOfTheOperatorRestoresTheAttributes)
{
    // What the undo and redo of a clump edit do: assign a saved operator, store it, forget the assignment.
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    ClumpNode& node = *Node("clump");
    const Clumper before = node.GetClumper();
    const std::vector<int> facesBefore = IntArray("clump.clumpFaceIndices");
    CreateRandom(5, 7);
    const Clumper after = node.GetClumper();
    const std::vector<int> facesAfter = IntArray("clump.clumpFaceIndices");
    ASSERT_NE(facesBefore, facesAfter);
    for (const auto& step : {std::make_pair(&before, &facesBefore), std::make_pair(&after, &facesAfter)})
    {
        node.GetClumper() = *step.first;
        node.StoreClumpData();
        node.GetTargetHairContext().Clear();
        EXPECT_EQ(IntArray("clump.clumpFaceIndices"), *step.second);
        ASSERT_NE(Evaluate(), nullptr);
        EXPECT_EQ(node.GetClumper().GetClumpCount(), int(step.second->size()));
    }
}

TEST_F(ClumpNodeTest, ResetDropsTheClumpSettings)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(5, 2);
    ClumpNode& node = *Node("clump");
    node.GetClumper().GetPerClumpData(4, true)->amount = 0.2f;
    node.SetSubSelection(ClumpNode::ClumpLevel, {false, false, false, false, true});
    EXPECT_NEAR(Get("clump.amountOverride"), 0.2, 1e-6) << "the selected clump's own amount is shown";
    ASSERT_TRUE(node.ResetSelectedClumps());
    EXPECT_TRUE(IntArray("clump.perClumpIndices").empty());
    EXPECT_NEAR(Get("clump.amountOverride"), Get("clump.amount"), 1e-6);
}

TEST_F(ClumpNodeTest, SelectionsFollowTheirAttributes)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(5, 2);
    ClumpNode& node = *Node("clump");
    // The attribute is read when the node next needs the selection (here: at the next evaluation).
    ASSERT_TRUE(Mel("setAttr clump.clumpSelection -type Int32Array 1 3; setAttr clump.amount 0.9"));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_EQ(node.GetSubSelection(ClumpNode::ClumpLevel), (std::vector<bool>{false, false, false, true}));
    ASSERT_TRUE(Mel("setAttr clump.clumpSelection -type Int32Array 1 1"));
    ASSERT_TRUE(node.ValidateSelectionFromAttributes(nullptr));
    EXPECT_EQ(node.GetSubSelection(ClumpNode::ClumpLevel), (std::vector<bool>{false, true, false, false}));

    // Indices outside the clumps or the strands are left out.
    ASSERT_TRUE(Mel("setAttr clump.clumpSelection -type Int32Array 3 -1 2 99"));
    ASSERT_TRUE(Mel("setAttr clump.clumpHairSelection -type Int32Array 2 100000 1"));
    ASSERT_TRUE(node.ValidateSelectionFromAttributes(nullptr));
    EXPECT_EQ(node.GetSubSelection(ClumpNode::ClumpLevel), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(node.GetSubSelection(ClumpNode::ClumpHairLevel), (std::vector<bool>{false, true}));

    EXPECT_THROW(node.GetSubSelection(0), std::logic_error);
    EXPECT_THROW(node.SetSubSelection(3, {}), std::logic_error);
}

TEST_F(ClumpNodeTest, OverridesApplyByEvaluationSurviveASave)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(3, 4);
    ASSERT_TRUE(Mel("setAttr clump.clumpSelection -type Int32Array 1 0"));
    ASSERT_NE(Evaluate(), nullptr);
    ASSERT_TRUE(Mel("setAttr clump.amountOverride 0.35"));
    ASSERT_NE(Evaluate(), nullptr);
    const std::string path = scratch_.File("clumps.ma");
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::newFile(true));
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    SetPlugHair("hfg.inputGuides", guides_, true); // plug-in data set on a plug is not saved
    ASSERT_NE(Evaluate(), nullptr);
    const auto& records = Node("clump")->GetClumper().GetPerClumpDataMap();
    ASSERT_EQ(records.count(0), 1u);
    EXPECT_NEAR(records.at(0).amount, 0.35f, 1e-6f);
    EXPECT_EQ(Node("clump")->GetClumper().GetClumpCount(), 3) << "the stored clumps are loaded, none created";
}

TEST_F(ClumpNodeTest, TemplatesCarryTheClumps)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(4, 9);
    ClumpNode& node = *Node("clump");
    ASSERT_NE(Evaluate(), nullptr);
    node.BeforeTemplateSave();
    std::vector<int> faces;
    node.GetParameterContainer()->GetIntArray(Clumper::Parameter_ClumpFaceIndices, faces);
    EXPECT_EQ(faces.size(), 4u);

    AddClumpNode("copy");
    ASSERT_NE(Evaluate("copy"), nullptr);
    Node("copy")->GetParameterContainer()->SetIntArray(Clumper::Parameter_ClumpFaceIndices, Zantiv::MakeSpan(faces));
    std::vector<Zantiv::Hirsuvel::Vector3> coordinates;
    node.GetParameterContainer()->GetVector3Array(Clumper::Parameter_ClumpBarycentricCoordinates, coordinates);
    Node("copy")->GetParameterContainer()->SetVector3Array(Clumper::Parameter_ClumpBarycentricCoordinates,
                                                           Zantiv::MakeSpan(coordinates));
    Node("copy")->AfterTemplateLoad();
    ASSERT_TRUE(Mel("dgdirty copy.amount"));
    ASSERT_NE(Evaluate("copy"), nullptr);
    EXPECT_EQ(Node("copy")->GetClumper().GetClumpCount(), 4);
}

TEST_F(ClumpNodeTest, DrawDataFollowsTheEvaluation)
{
    MakeScene();
    ClumpNode& node = *Node("clump");
    const std::vector<MPointArray>* points = nullptr;
    const std::vector<std::vector<float>>* coordinates = nullptr;
    node.GetClumpDrawData(points, coordinates);
    EXPECT_TRUE(points->empty()) << "no clump strands before the first evaluation";

    ASSERT_TRUE(Mel("createNode HairShape -n hairShape; connectAttr clump.outputStrands hairShape.inputHair"));
    ASSERT_NE(Evaluate(), nullptr);
    CreateRandom(3, 5);
    const std::shared_ptr<Hair> output = Evaluate();
    ASSERT_NE(output, nullptr);
    node.GetStrandDrawData(points, coordinates);
    ASSERT_EQ(points->size(), std::size_t(output->GetStrandCount()));
    ASSERT_EQ(coordinates->size(), points->size());
    EXPECT_EQ((*coordinates)[0].size(), (*points)[0].length() * 3);
    node.GetClumpDrawData(points, coordinates);
    EXPECT_EQ(int(points->size()), node.GetClumper().GetClumpCount());
}

TEST_F(ClumpNodeTest, RegionMapAndChannelKeepNewClumpsInTheirRegion)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -w 20 -h 20 -sx 2 -sy 2 -ch 0"));
    ASSERT_TRUE(Mel("createNode file -n texture"));
    const std::string halves = scratch_.File("halves.png");
    Zantiv::Testing::WriteHalvesImage(halves, 40, 200);
    ASSERT_TRUE(Mel("setAttr -type \"string\" texture.fileTextureName \"" + halves + "\""));
    struct Case
    {
        const char* name;
        const char* setting;
        bool regions;
    };
    const Case cases[] = {
        {"no region input", "", false},
        {"region map", "connectAttr texture.outColor clump.regionMultiplier", true},
        {"region channel", "setAttr clump.regionChannel 1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Mel("createNode ClumpNode -n clump"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh clump.distributionMesh"));
        SetPlugHair("clump.inputStrands", InterleavedStrands());
        if (*c.setting != 0)
        {
            ASSERT_TRUE(Mel(c.setting));
        }
        CreateRandom(3, 11);
        const Clumper& clumper = Node("clump")->GetClumper();
        ASSERT_EQ(clumper.GetClumpCount(), 3);
        EXPECT_FALSE(clumper.GetRegionMap().HasMap()) << "the map is released with the creation";

        // Each clump sits at a strand's root; a root joins a clump of the other region only without regions.
        std::set<int> clumpRegions;
        for (const auto& position : clumper.GetClumpSurfacePositions())
        {
            clumpRegions.insert(int(std::lround(position.barycentricCoordinate[0])) % 2);
        }
        int crossing = 0;
        for (int s = 0; s < 8; ++s)
        {
            const int clump = clumper.GetRootClosestClumpIndices()[std::size_t(s)];
            if (clump < 0)
            {
                EXPECT_TRUE(c.regions && clumpRegions.count(s % 2) == 0) << "strand " << s;
                continue;
            }
            const int strand =
                int(std::lround(clumper.GetClumpSurfacePositions()[std::size_t(clump)].barycentricCoordinate[0]));
            crossing += strand % 2 != s % 2 ? 1 : 0;
        }
        EXPECT_EQ(crossing > 0, !c.regions);
        ASSERT_TRUE(Mel("delete clump"));
    }
}

TEST_F(ClumpNodeTest, RegionIdsSurviveASaveAndReopen)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -w 20 -h 20 -sx 2 -sy 2 -ch 0"));
    // Strands off the surface carry their region (3000005 for the first four, 1000002 for the others).
    const auto offSurface = []
    {
        std::shared_ptr<Hair> hair = InterleavedStrands(true);
        std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> positions;
        for (int s = 0; s < 8; ++s)
        {
            positions.push_back(s < 4 ? Zantiv::Hirsuvel::MeshSurfacePosition{5, {0.5f, 3.2f, -1.0f}}
                                      : Zantiv::Hirsuvel::MeshSurfacePosition{2, {0.5f, 1.7f, -1.0f}});
        }
        EXPECT_TRUE(hair->SetSurfaceDependencies(0, 8, positions.data()));
        return hair;
    }();
    ASSERT_TRUE(Mel("createNode ClumpNode -n clump"));
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh clump.distributionMesh"));
    SetPlugHair("clump.inputStrands", offSurface);
    CreateRandom(3, 5);
    const std::vector<unsigned> ids = Node("clump")->GetClumper().GetClumpRegionIds();
    ASSERT_EQ(ids.size(), 3u);
    for (unsigned id : ids)
    {
        EXPECT_TRUE(id == 3000005u || id == 1000002u) << id;
    }
    EXPECT_EQ(IntArray("clump.clumpRegionIds"), std::vector<int>(ids.begin(), ids.end()));
    const std::vector<int> roots = Node("clump")->GetClumper().GetRootClosestClumpIndices();

    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        SCOPED_TRACE(type);
        const std::string path = scratch_.File(std::string("regions.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(path.c_str(), type, true));
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
        SetPlugHair("clump.inputStrands", offSurface); // plug-in data set on a plug is not saved
        ASSERT_NE(Evaluate(), nullptr);
        const Clumper& reopened = Node("clump")->GetClumper();
        EXPECT_EQ(reopened.GetClumpCount(), 3);
        EXPECT_EQ(reopened.GetClumpRegionIds(), ids);
        EXPECT_EQ(reopened.GetRootClosestClumpIndices(), roots);
    }
}

} // namespace ClumpNodeTests
