// The bases every node and shape of the plug-in is built on: stale data dropped on a dirtied plug under both the
// DG and the evaluation manager, and the profile entries that report the memory of the data on attributes.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/HairProfileTarget.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxComponentShape.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MPxNode.h>
#include <maya/MTime.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace NodeBasesTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;

/// A node over one of the proxy bases: "input" affects "output"; it records the plugs it is told are dirty.
template <class Base>
class RecordingNode : public HairProfileTarget<MayaPreEvaluationHelper<Base>>
{
public:
    static void* Create() { return new RecordingNode(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        input = numeric.create("input", "in", MFnNumericData::kFloat, 0.0);
        output = numeric.create("output", "out", MFnNumericData::kFloat, 0.0);
        numeric.setWritable(false);
        hair = typed.create("hair", "h", GetMTypeId<HairData>());
        uncached = typed.create("uncachedHair", "uh", GetMTypeId<HairData>());
        typed.setCached(false);
        for (const MObject* a : {&input, &output, &hair, &uncached})
        {
            MPxNode::addAttribute(*a);
        }
        return MPxNode::attributeAffects(input, output);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != output)
        {
            return MS::kUnknownParameter;
        }
        block.outputValue(output).setFloat(block.inputValue(input).asFloat() * 2);
        block.setClean(plug);
        return MS::kSuccess;
    }
    void PreEvaluationDirtyPlug(const MPlug& plug) override
    {
        seen.push_back(MFnAttribute(plug.attribute()).name().asChar());
    }

    std::vector<std::string> seen;
    static MObject input, output, hair, uncached;
};
template <class Base>
MObject RecordingNode<Base>::input;
template <class Base>
MObject RecordingNode<Base>::output;
template <class Base>
MObject RecordingNode<Base>::hair;
template <class Base>
MObject RecordingNode<Base>::uncached;

using DependNode = RecordingNode<MPxNodeExtensions<MPxNode>>;
using LocatorNode = RecordingNode<MPxLocatorNode>;
using ShapeNode = RecordingNode<MPxComponentShape>;

class NodeBases : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        MObject pluginObject = MHostCreatePlugin("NodeBaseTestNodes");
        MFnPlugin plugin(pluginObject);
        if (!MFnPlugin::isNodeRegistered("recordingNode"))
        {
            ASSERT_TRUE(plugin.registerNode("recordingNode", MTypeId(0x7f00, 50), &DependNode::Create,
                                            &DependNode::Initialize));
            ASSERT_TRUE(plugin.registerNode("recordingLocator", MTypeId(0x7f00, 51), &LocatorNode::Create,
                                            &LocatorNode::Initialize, MPxNode::kLocatorNode));
            ASSERT_TRUE(plugin.registerShape("recordingShape", MTypeId(0x7f00, 52), &ShapeNode::Create,
                                             &ShapeNode::Initialize));
        }
    }
    void TearDown() override
    {
        Mel("evaluationManager -mode \"off\";");
        PluginTest::TearDown();
    }

public:
    template <class Node>
    Node* Create(const std::string& type, const std::string& name)
    {
        EXPECT_TRUE(Mel("createNode " + type + " -n " + name));
        const MObject object = GetDepNodeByName(name.c_str());
        return object.isNull() ? nullptr : static_cast<Node*>(MFnDependencyNode(object).userNode());
    }
};

template <class Node>
void ExpectDirtyPlugsReachTheNode(NodeBases& test, const std::string& type)
{
    const std::string name = type + "1";
    Node* node = test.template Create<Node>(type, name);
    ASSERT_NE(node, nullptr);
    MPlug output(node->thisMObject(), Node::output);
    for (const char* mode : {"off", "parallel"})
    {
        ASSERT_TRUE(Mel(std::string("evaluationManager -mode \"") + mode + "\"; setAttr " + name + ".input 3;"));
        EXPECT_EQ(std::count(node->seen.begin(), node->seen.end(), "input"), 1) << type << " " << mode;
        node->seen.clear();
        EXPECT_FLOAT_EQ(output.asFloat(), 6.0f);
        // Under the evaluation manager the node hears of its dirty input again just before it evaluates.
        const long expected = std::string(mode) == "parallel" ? 1 : 0;
        EXPECT_EQ(std::count(node->seen.begin(), node->seen.end(), "input"), expected) << type << " " << mode;
        node->seen.clear();
    }

    // Only a normal context hands the dirty plugs on.
    const MEvaluationNode evaluation(node->thisMObject(), {MPlug(node->thisMObject(), Node::input)});
    EXPECT_TRUE(node->preEvaluation(MDGContext(MTime(5.0)), evaluation));
    EXPECT_TRUE(node->seen.empty()) << type;
    EXPECT_TRUE(node->preEvaluation(MDGContext::fsNormal, evaluation));
    EXPECT_EQ(node->seen, std::vector<std::string>{"input"}) << type;
}

TEST_F(NodeBases, DirtyPlugsReachNodesLocatorsAndShapes)
{
    ExpectDirtyPlugsReachTheNode<DependNode>(*this, "recordingNode");
    ExpectDirtyPlugsReachTheNode<LocatorNode>(*this, "recordingLocator");
    ExpectDirtyPlugsReachTheNode<ShapeNode>(*this, "recordingShape");
}

TEST_F(NodeBases, ProfileEntriesAreMadeOnceAndSkipNullAttributes)
{
    DependNode* node = Create<DependNode>("recordingNode", "p1");
    ASSERT_NE(node, nullptr);
    node->GetOrAddActiveComponent({DependNode::hair, MObject(), DependNode::uncached});
    Zantiv::Profile::IActiveComponent* first = node->GetActiveComponent("hair");
    ASSERT_NE(first, nullptr);
    node->GetOrAddActiveComponent(std::vector<MObject>{DependNode::hair});
    EXPECT_EQ(node->GetActiveComponent("hair"), first);
    EXPECT_EQ(node->GetEntryNames(), (std::vector<std::string>{"hair", "uncachedHair"}));
    EXPECT_EQ(node->FindActiveComponent(DependNode::hair), first);
}

TEST_F(NodeBases, ProfileEntriesReportTheMemoryOfTheHairOnTheirAttribute)
{
    DependNode* node = Create<DependNode>("recordingNode", "p2");
    ASSERT_NE(node, nullptr);
    node->GetOrAddActiveComponent({DependNode::hair, DependNode::uncached});
    const auto memory = Zantiv::Profile::CounterId_Memory;
    EXPECT_EQ(node->GetValue("hair", memory, nullptr), -1) << "no data on the attribute yet";

    SharedData<HairData> data = SharedData<HairData>::CreateNew(GetMTypeId<HairData>());
    HairTestSupport::FillGridHair(*data->GetHairPointer(), 20, 5);
    MDataBlock block = node->forceCache();
    block.outputValue(DependNode::hair).set(data.get());
    block.outputValue(DependNode::uncached).set(data.get());

    MDataBlock again = node->forceCache();
    auto* held = dynamic_cast<HairData*>(again.outputValue(DependNode::hair).asPluginData());
    ASSERT_NE(held, nullptr);
    const std::int64_t expected = held->GetValue(memory, nullptr);
    EXPECT_GT(expected, 0);
    EXPECT_EQ(node->GetValue("hair", memory, nullptr), expected);
    EXPECT_EQ(node->GetValue("hair", Zantiv::Profile::CounterId_ComputeTime, nullptr), -1);
    EXPECT_EQ(node->GetValue("uncachedHair", memory, nullptr), -1) << "an uncached attribute reports nothing";
}

/// A component with a fixed answer.
class FixedComponent final : public Zantiv::Profile::IActiveComponent
{
public:
    explicit FixedComponent(std::int64_t value)
        : value_(value)
    {
    }
    std::int64_t GetValue(std::int32_t, void*) override { return value_; }

private:
    std::int64_t value_;
};

TEST_F(NodeBases, ProfileEntriesWithChildrenSumTheLivingChildrenThatAnswer)
{
    DependNode* node = Create<DependNode>("recordingNode", "p3");
    ASSERT_NE(node, nullptr);
    node->GetOrAddActiveComponent({DependNode::uncached});
    DependNode::ActiveComponent* component = node->FindActiveComponent(DependNode::uncached);
    ASSERT_NE(component, nullptr);

    auto silent = std::make_shared<FixedComponent>(-1);
    component->AddChild(silent);
    EXPECT_EQ(component->GetValue(2, nullptr), -1) << "no child answers";

    auto seven = std::make_shared<FixedComponent>(7);
    auto five = std::make_shared<FixedComponent>(5);
    auto dying = std::make_shared<FixedComponent>(100);
    for (const auto& child : {seven, five, dying})
    {
        component->AddChild(child);
    }
    EXPECT_EQ(component->GetValue(2, nullptr), 112);
    dying.reset();
    EXPECT_EQ(component->GetValue(2, nullptr), 12) << "a child that died is skipped";
}

} // namespace NodeBasesTests
