// Stack nodes: the shared attributes' names and flags, which plug carries a node's stack, whether a shape is drawn
// for a selection in its stack, strand-group patterns, mesh value sources, the quad-split fix, render settings and
// input mesh lists.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnStringData.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>
#include <maya/MPxData.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MPxNode.h>

#include <string>
#include <vector>

namespace StackQueriesTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Plugins::MeshValueSource;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetObjectName;
using Zantiv::Testing::Mel;

/// Stands in for the guides data type under its id.
template <unsigned Number>
class StandInData final : public MPxData
{
public:
    static void* Create() { return new StandInData(); }
    void copy(const MPxData&) override {}
    MTypeId typeId() const override { return MTypeId(TypeIdBlock, Number); }
    MString name() const override { return "standInGuides"; }
};

/// The hair the last compute of an output hair replaced.
const void* replacedHair = nullptr;

/// The attributes shared by stack nodes, created by the creators under test, for a node and a locator shape.
struct StackAttributeSet
{
    MObject inputStack, outputStack, inputGuides, outputGuides, inputHair, outputHair, inputStrands, group, pattern,
        patternOut, renderSettings, forceDisplay, meshes, meshCount;

    MStatus Add(bool withRenderSettings)
    {
        MFnTypedAttribute typed;
        MFnNumericAttribute numeric;
        MakeRowAttribute(InputStackRow(inputStack, "inputStack"));
        MakeRowAttribute(OutputStackRow(outputStack, "outputStack"));
        MakeRowAttribute(InputGuidesRow(inputGuides, "inputGuides", false));
        MakeRowAttribute(OutputGuidesRow(outputGuides, "outputGuides"));
        MakeRowAttribute(InputHairRow(inputHair, "inputHair", false));
        MakeRowAttribute(OutputHairRow(outputHair, "outputHair"));
        MakeRowAttribute(InputStrandsRow(inputStrands, "inputStrands"));
        group = numeric.create("strandGroup", "sg", MFnNumericData::kInt, 0.0);
        pattern = typed.create("strandGroupPattern", "sgp", MFnData::kString, MFnStringData().create(""));
        patternOut = typed.create("patternOut", "po", MFnData::kString);
        typed.setWritable(false);
        forceDisplay = numeric.create("forceDisplay", "fd", MFnNumericData::kBoolean, 0.0);
        meshes = typed.create("meshes", "ms", MFnData::kMesh);
        typed.setArray(true);
        meshCount = numeric.create("meshCount", "mc", MFnNumericData::kInt, 0.0);
        numeric.setWritable(false);
        for (const MObject* a : {&inputStack, &outputStack, &inputGuides, &outputGuides, &inputHair, &outputHair,
                                 &inputStrands, &group, &pattern, &patternOut, &forceDisplay, &meshes, &meshCount})
        {
            if (a->isNull() || !MPxNode::addAttribute(*a))
            {
                return MS::kFailure;
            }
        }
        if (withRenderSettings)
        {
            MakeRowAttribute(InputRenderSettingsRow(renderSettings, "renderSettings"));
            MPxNode::addAttribute(renderSettings);
        }
        MPxNode::attributeAffects(inputHair, outputHair);
        MPxNode::attributeAffects(group, patternOut);
        MPxNode::attributeAffects(pattern, patternOut);
        return MPxNode::attributeAffects(meshes, meshCount);
    }

    /// patternOut: the strand-group pattern; meshCount: the meshes the lists received.
    MStatus Compute(const MPlug& plug, MDataBlock& block) const
    {
        if (plug == outputHair)
        {
            // A hair with content is replaced by a new empty one.
            MFnPluginData data;
            MObject object = data.create(HairDataTypeId());
            auto* hair = dynamic_cast<HairData*>(data.data());
            replacedHair = hair != nullptr ? hair->GetHairPointer().get() : nullptr;
            block.outputValue(outputHair).set(object);
            ResetOutputHair(block, outputHair);
        }
        else if (plug == patternOut)
        {
            block.outputValue(patternOut).set(MString(GetStrandGroupPattern(block, group, pattern).c_str()));
        }
        else if (plug == meshCount)
        {
            InputMeshLists lists;
            GetInputMeshes(block, meshes, lists, Zantiv::Geometry::Matrix<3, 4, float>::Identity());
            const bool parallel =
                lists.accesses.size() == lists.meshes.size() && lists.meshes.size() == lists.instances.size();
            block.outputValue(meshCount).set(parallel ? int(lists.instances.size()) : -1);
        }
        else
        {
            return MS::kUnknownParameter;
        }
        block.setClean(plug);
        return MS::kSuccess;
    }
};

StackAttributeSet gOperator, gShape;

class StackOperator : public MPxNode
{
public:
    static void* Create() { return new StackOperator(); }
    static MStatus Initialize() { return gOperator.Add(false); }
    MStatus compute(const MPlug& plug, MDataBlock& block) override { return gOperator.Compute(plug, block); }
    void postConstructor() override { callback_.Register(thisMObject()); }

private:
    StackNodeDeletedCallback callback_;
};

class StackShape : public MPxLocatorNode
{
public:
    static void* Create() { return new StackShape(); }
    static MStatus Initialize() { return gShape.Add(true); }
};

class StackTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        MObject pluginObject = MHostCreatePlugin("StackTestNodes");
        MFnPlugin plugin(pluginObject);
        if (!MFnPlugin::isNodeRegistered("stackOperator"))
        {
            ASSERT_TRUE(plugin.registerData("HairData", HairDataTypeId(), &HairData::Create));
            ASSERT_TRUE(plugin.registerData("standInGuides", GuidesDataTypeId(), &StandInData<3>::Create));
            ASSERT_TRUE(plugin.registerNode("stackOperator", MTypeId(TypeIdBlock, 250), &StackOperator::Create,
                                            &StackOperator::Initialize));
            ASSERT_TRUE(plugin.registerNode("stackShape", MTypeId(TypeIdBlock, 251), &StackShape::Create,
                                            &StackShape::Initialize, MPxNode::kLocatorNode));
        }
        SetShowingEndResult(false);
    }

    static MObject Node(const char* name) { return GetDepNodeByName(name); }
    static bool Displayed(const char* shape) { return IsStackNodeDisplayed(Node(shape)); }
};

TEST_F(StackTest, TheSharedAttributesHaveTheirNamesAndFlags)
{
    const MObject node = (Mel("createNode stackOperator -n op"), Node("op"));
    const struct
    {
        const char* name;
        const char* shortName;
        bool writable, storable, hidden;
    } cases[] = {
        {"inputStack", "ink", true, true, true},    {"outputStack", "outk", true, true, true},
        {"inputGuides", "ing", true, false, true},  {"outputGuides", "outg", false, false, true},
        {"inputHair", "inh", true, false, true},    {"outputHair", "outh", false, false, true},
        {"inputStrands", "ins", true, false, true},
    };
    for (const auto& c : cases)
    {
        const MFnAttribute fn(Zantiv::Plugins::Autodesk::Maya::FindAttribute(node, c.name));
        EXPECT_STREQ(fn.shortName().asChar(), c.shortName);
        EXPECT_EQ(fn.isWritable(), c.writable) << c.name;
        EXPECT_EQ(fn.isStorable(), c.storable) << c.name;
        EXPECT_EQ(fn.isHidden(), c.hidden) << c.name;
    }
    EXPECT_FALSE(MFnAttribute(gOperator.inputHair).isReadable());
}

TEST_F(StackTest, TheStackPlugIsTheFirstConnectedOfGuidesHairAndStrands)
{
    Mel("createNode stackOperator -n up");
    Mel("createNode stackOperator -n op");
    Mel("createNode transform -n plain");
    EXPECT_STREQ(GetConnectedInputStackPlug(MFnDependencyNode(Node("op"))).partialName().asChar(), "ing")
        << "nothing connected: the guides plug as found";
    ASSERT_TRUE(Mel("connectAttr up.outputHair op.inputHair"));
    EXPECT_STREQ(GetConnectedInputStackPlug(MFnDependencyNode(Node("op"))).partialName().asChar(), "inh");
    ASSERT_TRUE(Mel("connectAttr up.outputGuides op.inputGuides"));
    EXPECT_STREQ(GetConnectedInputStackPlug(MFnDependencyNode(Node("op"))).partialName().asChar(), "ing");
    EXPECT_STREQ(GetConnectedOutputStackPlug(MFnDependencyNode(Node("up"))).partialName().asChar(), "outg");
    EXPECT_TRUE(GetConnectedInputStackPlug(MFnDependencyNode(Node("plain"))).isNull());
}

TEST_F(StackTest, AShapeIsDrawnUnlessTheSelectionIsUpstreamOfAnotherShape)
{
    // shape <- op1 <- middle (a shape) <- op2
    Mel("createNode stackShape -n shape");
    Mel("createNode stackShape -n middle");
    Mel("createNode stackShape -n loose");
    Mel("createNode stackOperator -n op1");
    Mel("createNode stackOperator -n op2");
    ASSERT_TRUE(Mel("connectAttr op1.outputGuides shape.inputGuides"));
    ASSERT_TRUE(Mel("connectAttr middle.outputGuides op1.inputGuides"));
    ASSERT_TRUE(Mel("connectAttr op2.outputGuides middle.inputGuides"));
    EXPECT_TRUE(IsStackShape(Node("shape")));
    EXPECT_FALSE(IsStackShape(Node("loose")));
    EXPECT_FALSE(IsStackShape(Node("op1")));
    const MStringArray names = GetStackNodeNames(Node("shape"));
    ASSERT_EQ(names.length(), 4u);
    EXPECT_STREQ(names[1].asChar(), "op1");
    EXPECT_STREQ(names[3].asChar(), "op2");

    Mel("select -clear");
    EXPECT_TRUE(Displayed("shape")) << "nothing selected: the stack shows its end result";
    EXPECT_FALSE(Displayed("loose"));
    Mel("select -r op1");
    EXPECT_TRUE(Displayed("shape"));
    Mel("select -r op2");
    EXPECT_FALSE(Displayed("shape")) << "another shape comes before the selected node";
    EXPECT_TRUE(Displayed("middle"));
    SetShowingEndResult(true);
    EXPECT_TRUE(Displayed("shape"));
    SetShowingEndResult(false);
    Mel("select -r loose");
    EXPECT_TRUE(Displayed("loose")) << "a selected shape is drawn";
    Mel("select -clear");
    Mel("setAttr loose.forceDisplay 1");
    EXPECT_TRUE(Displayed("loose"));
}

TEST_F(StackTest, TheStackProceduresNameTheShapeEndingANodesStack)
{
    // op2 -> middle (a shape) -> op1 -> shape; branch's guides lead nowhere, its hair into op1.
    for (const char* create :
         {"createNode stackShape -n shape", "createNode stackShape -n middle", "createNode stackOperator -n op1",
          "createNode stackOperator -n op2", "createNode stackOperator -n alone", "createNode stackOperator -n branch",
          "createNode stackOperator -n dead", "connectAttr op1.outputGuides shape.inputGuides",
          "connectAttr middle.outputGuides op1.inputGuides", "connectAttr op2.outputGuides middle.inputGuides",
          "connectAttr branch.outputGuides dead.inputGuides", "connectAttr branch.outputHair op1.inputHair"})
    {
        ASSERT_TRUE(Mel(create)) << create;
    }
    RegisterPluginProcedures();
    const std::string shape = GetObjectName(Node("shape"), true).asChar();
    const std::string middle = GetObjectName(Node("middle"), true).asChar();
    const struct
    {
        std::string node, shape;
        int isShape;
    } cases[] = {{"op1", shape, 0},  {"shape", shape, 1}, {shape, shape, 1},
                 {"op2", middle, 0}, {"alone", "", 0},    {"branch", shape, 0}};
    for (const auto& c : cases)
    {
        MString result;
        ASSERT_TRUE(MGlobal::executeCommand(GetStackShapeCommand(Node(c.node.c_str())), result)) << c.node;
        EXPECT_EQ(result.asChar(), c.shape) << c.node;
        int isShape = -1;
        ASSERT_TRUE(MGlobal::executeCommand(MString("HvIsStackShape \"") + c.node.c_str() + "\"", isShape));
        EXPECT_EQ(isShape, c.isShape) << c.node;
    }
    EXPECT_STREQ(GetStackShapeCommand(Node("op1")).asChar(), "HvGetStackShape \"op1\"");
    const struct
    {
        const char* node;
        std::vector<std::string> stack;
    } stacks[] = {{"shape", {shape, "op1", middle, "op2"}}, {"op1", {"op1", middle, "op2"}}, {"alone", {"alone"}}};
    for (const auto& c : stacks)
    {
        MStringArray names;
        ASSERT_TRUE(MGlobal::executeCommand(MString("HvGetStackNodes \"") + c.node + "\"", names)) << c.node;
        std::vector<std::string> stack;
        for (unsigned i = 0; i < names.length(); ++i)
        {
            stack.emplace_back(names[i].asChar());
        }
        EXPECT_EQ(stack, c.stack) << c.node;
    }
    for (const char* call : {"HvGetStackShape \"nothing\"", "HvGetStackShape \"\"", "HvIsStackShape \"nothing\"",
                             "HvGetStackShape", "HvGetStackNodes \"nothing\""})
    {
        EXPECT_FALSE(Mel(call)) << call;
    }
    DeregisterPluginProcedures();
}

TEST_F(StackTest, TheStackShapesTransformPlacesTheStackOrIsTheIdentity)
{
    for (const char* create : {"createNode transform -n place", "setAttr place.translateX 4",
                               "createNode stackShape -n shape -p place", "createNode stackOperator -n op",
                               "createNode stackOperator -n alone", "connectAttr op.outputGuides shape.inputGuides"})
    {
        ASSERT_TRUE(Mel(create)) << create;
    }
    RegisterPluginProcedures();
    const struct
    {
        const char* node;
        double x;
    } cases[] = {{"op", 4.0}, {"shape", 4.0}, {"alone", 0.0}};
    for (const auto& c : cases)
    {
        MMatrix matrix;
        matrix[3][0] = -1.0;
        ASSERT_TRUE(GetStackShapeWorldMatrix(Node(c.node), matrix)) << c.node;
        EXPECT_DOUBLE_EQ(matrix[3][0], c.x) << c.node;
        EXPECT_DOUBLE_EQ(matrix[0][0], 1.0) << c.node;
    }
    DeregisterPluginProcedures();
    MMatrix matrix;
    matrix[3][0] = -1.0;
    EXPECT_FALSE(GetStackShapeWorldMatrix(Node("op"), matrix)) << "without the procedure Maya refuses the call";
    EXPECT_DOUBLE_EQ(matrix[3][0], 0.0);
}

TEST_F(StackTest, DeletingAStackNodeKeepsTheStackConnected)
{
    for (const char* name : {"a", "b", "c"})
    {
        Mel(std::string("createNode stackOperator -n ") + name);
    }
    Mel("connectAttr a.outputStack b.inputStack");
    Mel("connectAttr b.outputStack c.inputStack");
    ASSERT_TRUE(Mel("delete b"));
    MPlugArray sources;
    Zantiv::Plugins::Autodesk::Maya::FindPlug(Node("c"), "inputStack").connectedTo(sources, true, false);
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_STREQ(sources[0].name().asChar(), "a.outputStack");
}

TEST_F(StackTest, TheStrandGroupPatternFallsBackToTheGroupNumber)
{
    Mel("createNode stackOperator -n op");
    const struct
    {
        const char* pattern;
        int group;
        const char* expected;
    } cases[] = {{"1,3-4", 5, "1,3-4"}, {"", 5, "5"}, {"", -2, "-2"}, {"", 0, ""}};
    for (const auto& c : cases)
    {
        Mel(std::string("setAttr -type \"string\" op.strandGroupPattern \"") + c.pattern + "\"");
        Mel("setAttr op.strandGroup " + std::to_string(c.group));
        EXPECT_STREQ(Zantiv::Plugins::Autodesk::Maya::FindPlug(Node("op"), "patternOut").asString().asChar(),
                     c.expected);
    }
}

TEST_F(StackTest, TheOutputHairIsResetToANewEmptyHair)
{
    Mel("createNode stackOperator -n op");
    const MPlug plug = Zantiv::Plugins::Autodesk::Maya::FindPlug(Node("op"), "outputHair");
    MObject data;
    ASSERT_TRUE(plug.getValue(data));
    auto* hair = dynamic_cast<HairData*>(MFnPluginData(data).data());
    ASSERT_NE(hair, nullptr);
    ASSERT_NE(hair->GetHairPointer(), nullptr);
    EXPECT_NE(static_cast<const void*>(hair->GetHairPointer().get()), replacedHair);
}

TEST(StackValueSources, CodesSelectChannelsAndNeverChannelMinusOne)
{
    const struct
    {
        int value, type, index;
    } cases[] = {
        {-5, -1, 0},  {0, -1, 0},     {1, 0, 0},     {999, 0, 998}, {1000, -1, 0},
        {1001, 1, 0}, {1999, 1, 998}, {2000, -1, 0}, {2001, 2, 0},  {2005, 2, 4},
    };
    for (const auto& c : cases)
    {
        const MeshValueSource source = MakeMeshValueSource(c.value);
        EXPECT_EQ(source.type, c.type) << c.value;
        EXPECT_EQ(source.index, c.index) << c.value;
    }
}

TEST_F(StackTest, TheQuadSplitFixChangesOnlyTwo)
{
    Mel("polyPlane -n plane -ch 0");
    const MObject mesh = Node("planeShape");
    for (const auto& [before, after] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{0, 0}})
    {
        Mel("setAttr planeShape.quadSplit " + std::to_string(before));
        FixMeshQuadSplit(mesh);
        EXPECT_EQ(Zantiv::Plugins::Autodesk::Maya::FindPlug(mesh, "quadSplit").asInt(), after) << before;
    }
}

TEST_F(StackTest, RenderSettingsOfANodeWithoutThemAreEmptyAndReportedOnce)
{
    Mel("createNode stackOperator -n op");
    Mel("createNode stackShape -n shape");
    Zantiv::Testing::CheckRecorder checks;
    EXPECT_FALSE(GetRenderSettings(Node("op")));
    EXPECT_EQ(checks.Count(), 1u);
    const auto settings = GetRenderSettings(Node("shape"));
    EXPECT_FALSE(settings) << "an unconnected plug holds no render settings";
    EXPECT_EQ(checks.Count(), 1u);
}

TEST_F(StackTest, InputMeshesSkipEmptyElementsAndKeepTheListsParallel)
{
    Mel("createNode stackOperator -n op");
    Mel("polyPlane -n one -ch 0");
    Mel("polyPlane -n two -ch 0");
    ASSERT_TRUE(Mel("connectAttr oneShape.outMesh op.meshes[0]"));
    ASSERT_TRUE(Mel("connectAttr twoShape.outMesh op.meshes[3]"));
    EXPECT_EQ(Zantiv::Plugins::Autodesk::Maya::FindPlug(Node("op"), "meshCount").asInt(), 2);
}

} // namespace StackQueriesTests
