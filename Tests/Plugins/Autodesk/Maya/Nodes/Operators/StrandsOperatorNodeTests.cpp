// The operator node base on a probe node: what its output holds for each node state, data kind and enabled
// switch, the input left alone, the cache emptied when the input is dirtied, the guides input, the compute's
// profile value, the stack closed over a deleted node; and the parameter binding of ramp and array attributes.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "NativeTools/IActiveComponent.h"
#include "NativeTools/ScopedTimer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampParameterContainer.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPlugArray.h>
#include <maya/MRampAttribute.h>

#include <stdexcept>

namespace StrandsOperatorNodeTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using HairTestSupport::FillHair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Counts its calls; its Compute drops the output's strands down to the first one.
class ProbeNode : public StrandsOperatorNode,
                  public RampParameterContainer,
                  public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static void* Create() { return new ProbeNode(); }
    static MStatus Initialize(bool withGuides)
    {
        MFnTypedAttribute typed;
        const int kind = withGuides ? 1 : 0;
        StrandsPorts::Initialize(withGuides ? GuidesPorts : Ports, withGuides);
        Ramp[kind] = MRampAttribute::createCurveRamp("curve", "cv");
        addAttribute(Ramp[kind]);
        const MObject values = typed.create("values", "vs", MFnData::kFloatArray);
        addAttribute(values);
        Parameters[kind] = {{0, Ramp[kind]}, {1, values}};
        return MS::kSuccess;
    }
    static MStatus InitializeWithout() { return Initialize(false); }
    static MStatus InitializeWith() { return Initialize(true); }

    void postConstructor() override
    {
        RampAttributeFunction curve(thisMObject(), Ramp[Kind()]);
        if (!IsReadingFile())
        {
            curve.InitializeFalloff(false);
        }
        StrandsOperatorNode::postConstructor();
    }
    std::string GetOperatorName() const override { return "Probe"; }
    const StrandsPorts& GetStrandsPorts() const override { return Kind() == 1 ? GuidesPorts : Ports; }
    /// 1 for the class registered with a guides input.
    int Kind() const { return typeName() == "probeGuidesNode" ? 1 : 0; }
    bool IsComputeEnabled(MDataBlock&) override
    {
        ++enabledAsked;
        return enabled;
    }
    MStatus Compute(MDataBlock&, const Hair& input, Hair& output) override
    {
        ++computes;
        guidesSeen = output.GetGuides();
        FillHair(output, {HairTestSupport::ReadStrand(input, 0, Zantiv::Hirsuvel::CoordinateSpace_Object)},
                 Zantiv::Hirsuvel::CoordinateSpace_Object);
        return MS::kSuccess;
    }
    const std::map<std::string, int>& GetParameterIndexMap() const override
    {
        static const std::map<std::string, int> names = {{"curve", 0}, {"values", 1}};
        return names;
    }
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return Parameters[Kind()]; }
    MDataBlock GetDataBlock() const override { return const_cast<ProbeNode*>(this)->forceCache(); }
    Zantiv::Core::IParameterContainer* GetParameterContainer() override { return this; }

    int computes = 0;
    int enabledAsked = 0;
    bool enabled = true;
    std::shared_ptr<Zantiv::Plugins::Hirsuvel::HairBase> guidesSeen;

    static StrandsPorts Ports;
    static StrandsPorts GuidesPorts;
    static MObject Ramp[2];
    static std::map<std::int32_t, MObject> Parameters[2];
};
ProbeNode::StrandsPorts ProbeNode::Ports;
ProbeNode::StrandsPorts ProbeNode::GuidesPorts;
MObject ProbeNode::Ramp[2];
std::map<std::int32_t, MObject> ProbeNode::Parameters[2];

/// Three strands of two points along +Y at x = 0, 1, 2.
std::shared_ptr<Hair> ThreeStrands()
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{2, 0, 0}, {2, 1, 0}}},
             Zantiv::Hirsuvel::CoordinateSpace_Object);
    return hair;
}

class StrandsOperatorNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        MObject pluginObject = MHostCreatePlugin("ProbeNodes");
        MFnPlugin plugin(pluginObject);
        if (!MFnPlugin::isNodeRegistered("probeNode"))
        {
            ASSERT_TRUE(plugin.registerNode("probeNode", MTypeId(0x7f00, 71), &ProbeNode::Create,
                                            &ProbeNode::InitializeWithout));
            ASSERT_TRUE(plugin.registerNode("probeGuidesNode", MTypeId(0x7f00, 72), &ProbeNode::Create,
                                            &ProbeNode::InitializeWith));
        }
    }

    ProbeNode* Create(const std::string& name, const char* type = "probeNode")
    {
        EXPECT_TRUE(Mel(std::string("createNode ") + type + " -n " + name));
        return dynamic_cast<ProbeNode*>(MFnDependencyNode(GetDepNodeByName(name.c_str())).userNode());
    }
};

struct StateCase
{
    int state;
    bool guides;
    bool enabled;
    bool computed;
};

TEST_F(StrandsOperatorNodeTest, TheStateAndTheEnabledSwitchChooseBetweenComputeAndPassThrough)
{
    const StateCase cases[] = {
        {0, false, true, true},
        {0, true, true, true},
        {0, false, false, false},
        {0, true, false, false},
        {1, false, true, false},
        {1, true, true, false},
        {1, false, false, false},
        {1, true, false, false},
        // 9: waiting, no effect; only 1 passes the input through.
        {9, false, true, true},
        {9, true, true, true},
        {9, false, false, false},
        {9, true, false, false},
    };
    int index = 0;
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE("state " + std::to_string(c.state) + (c.guides ? ", guides" : ", hair") +
                     (c.enabled ? ", enabled" : ", disabled"));
        const std::string name = "probe" + std::to_string(index++);
        ProbeNode* node = Create(name);
        ASSERT_NE(node, nullptr);
        node->enabled = c.enabled;
        ASSERT_TRUE(Mel("setAttr " + name + ".nodeState " + std::to_string(c.state)));
        const std::shared_ptr<Hair> input = ThreeStrands();
        SetPlugHair(name + ".inputStrands", input, c.guides);

        const auto* data = HairInputSupport::ReadHairData(name + ".outputStrands");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(dynamic_cast<const GuidesData*>(data) != nullptr, c.guides) << "guides stay guides";
        EXPECT_EQ(node->computes, c.computed ? 1 : 0);
        EXPECT_EQ(node->enabledAsked, c.state == 1 ? 0 : 1) << "the state is tested first";
        EXPECT_EQ(data->GetHairPointer() == input, !c.computed) << "pass-through shares the input hair";
        EXPECT_EQ(data->GetHairPointer()->GetStrandCount(), c.computed ? 1 : 3);
        EXPECT_EQ(input->GetStrandCount(), 3) << "the input hair is never written";
    }
}

TEST_F(StrandsOperatorNodeTest, AnInputWithoutHairLeavesTheOutputAlone)
{
    ProbeNode* node = Create("probe");
    MFnPluginData function;
    const MObject empty = function.create(GetMTypeId<HairData>());
    dynamic_cast<HairData*>(function.data())->SetHair(nullptr);
    ASSERT_TRUE(GetPlugByName("probe.inputStrands").setValue(empty));
    MStatus status;
    GetPlugByName("probe.outputStrands").asMObject(&status);
    EXPECT_TRUE(status);
    EXPECT_EQ(node->computes, 0);
    EXPECT_EQ(node->GetOutputHair(), nullptr);
}

TEST_F(StrandsOperatorNodeTest, TheCacheIsKeptUntilTheInputIsDirtied)
{
    ProbeNode* node = Create("probe");
    const std::shared_ptr<Hair> input = ThreeStrands();
    SetPlugHair("probe.inputStrands", input);
    ASSERT_NE(GetPlugHair("probe.outputStrands"), nullptr);
    ASSERT_NE(GetPlugHair("probe.outputStrands"), nullptr);
    EXPECT_EQ(node->computes, 1) << "a clean output is not computed again";
    ASSERT_NE(node->GetOutputHair(), nullptr);
    EXPECT_EQ(node->GetOutputHair()->GetStrandCount(), 1);

    ASSERT_TRUE(Mel("dgdirty probe.inputStrands"));
    ASSERT_NE(node->GetOutputHair(), nullptr);
    EXPECT_EQ(node->GetOutputHair()->GetStrandCount(), 0) << "the stale output hair is dropped at once";
    EXPECT_EQ(input->GetStrandCount(), 3) << "the hair set on the input is not emptied";
    EXPECT_EQ(GetPlugHair("probe.outputStrands")->GetStrandCount(), 1);
    EXPECT_EQ(node->computes, 2);
}

TEST_F(StrandsOperatorNodeTest, TheGuidesInputReplacesTheOutputsGuides)
{
    ProbeNode* node = Create("probe", "probeGuidesNode");
    const std::shared_ptr<Hair> input = ThreeStrands();
    input->SetGuides(ThreeStrands());
    SetPlugHair("probe.inputStrands", input);
    ASSERT_NE(GetPlugHair("probe.outputStrands"), nullptr);
    EXPECT_EQ(node->computes, 1);
    EXPECT_EQ(node->guidesSeen, nullptr) << "nothing connected clears the guides";
    EXPECT_NE(input->GetGuides(), nullptr);

    const std::shared_ptr<Hair> guides = ThreeStrands();
    SetPlugHair("probe.inputHairGuides", guides, true);
    ASSERT_NE(GetPlugHair("probe.outputStrands"), nullptr);
    EXPECT_EQ(node->guidesSeen, guides);

    ProbeNode* plain = Create("plain");
    SetPlugHair("plain.inputStrands", input);
    ASSERT_NE(GetPlugHair("plain.outputStrands"), nullptr);
    EXPECT_EQ(plain->guidesSeen, input->GetGuides()) << "without a guides port the input's guides are kept";
}

TEST_F(StrandsOperatorNodeTest, TheComputeRecordsItsOwnTime)
{
    struct
    {
        bool timers;
        bool measured;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.timers ? "profiling on" : "profiling off");
        Zantiv::Profile::TimersEnabled = c.timers;
        ProbeNode* node = Create(c.timers ? "timed" : "untimed");
        SetPlugHair(std::string(c.timers ? "timed" : "untimed") + ".inputStrands", ThreeStrands());
        ASSERT_NE(GetPlugHair(std::string(c.timers ? "timed" : "untimed") + ".outputStrands"), nullptr);
        const std::int64_t value = node->GetValue("outputStrands", Zantiv::Profile::CounterId_ComputeTime, nullptr);
        EXPECT_EQ(value >= 0, c.measured) << value;
    }
    Zantiv::Profile::TimersEnabled = false;
}

TEST_F(StrandsOperatorNodeTest, OtherPlugsAreNotComputed)
{
    ProbeNode* node = Create("probe");
    MDataBlock block = node->forceCache();
    EXPECT_EQ(node->compute(GetPlugByName("probe.inputStack"), block), MStatus(MS::kUnknownParameter));
    EXPECT_EQ(node->computes, 0);
}

TEST_F(StrandsOperatorNodeTest, DeletingANodeClosesTheStack)
{
    Create("first");
    Create("middle");
    Create("last");
    ASSERT_TRUE(Mel("connectAttr first.outputStack middle.inputStack; connectAttr middle.outputStack last.inputStack"));
    ASSERT_TRUE(Mel("delete middle"));
    MPlugArray sources;
    GetPlugByName("last.inputStack").connectedTo(sources, true, false);
    ASSERT_EQ(sources.length(), 1u);
    EXPECT_EQ(sources[0].name(), MString("first.outputStack"));

    ASSERT_TRUE(Mel("delete first"));
    GetPlugByName("last.inputStack").connectedTo(sources, true, false);
    EXPECT_EQ(sources.length(), 0u) << "a node without an upstream leaves its downstream unconnected";
}

TEST_F(StrandsOperatorNodeTest, RampParametersTravelAsPositionValuePairs)
{
    ProbeNode* node = Create("probe");
    Zantiv::Core::IParameterContainer& container = *node->GetParameterContainer();
    EXPECT_EQ(container.GetParameterIndex("curve"), 0);
    EXPECT_EQ(container.GetParameterIndex("nothing"), -1);

    std::vector<float> values;
    container.GetFloatArray(0, values);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.0f, 0.5f, 0.45f, 1.0f, 1.0f})) << "a new node's default curve";

    const float pairs[] = {0.0f, 0.2f, 1.0f, 0.8f};
    container.SetFloatArray(0, Zantiv::Span<const float>(pairs, 4));
    container.GetFloatArray(0, values);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.2f, 1.0f, 0.8f})) << "exactly the written entries";

    const float plain[] = {3.0f, 4.0f, 5.0f};
    container.SetFloatArray(1, Zantiv::Span<const float>(plain, 3));
    container.GetFloatArray(1, values);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 4.0f, 5.0f})) << "a non-ramp array is plain array data";

    EXPECT_THROW(container.GetFloatArray(7, values), std::out_of_range);
    EXPECT_THROW(container.SetFloatArray(7, Zantiv::Span<const float>(plain, 3)), std::out_of_range);
}

TEST_F(StrandsOperatorNodeTest, ALoadedNodeKeepsItsStoredRamp)
{
    ProbeNode* node = Create("probe");
    const float pairs[] = {0.0f, 0.7f, 1.0f, 0.1f};
    node->GetParameterContainer()->SetFloatArray(0, Zantiv::Span<const float>(pairs, 4));
    const std::string file = scratch_.File("probe.ma");
    ASSERT_TRUE(MFileIO::saveAs(file.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true));
    auto* loaded = dynamic_cast<ProbeNode*>(MFnDependencyNode(GetDepNodeByName("probe")).userNode());
    ASSERT_NE(loaded, nullptr);
    std::vector<float> values;
    loaded->GetParameterContainer()->GetFloatArray(0, values);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.7f, 1.0f, 0.1f}));
}

} // namespace StrandsOperatorNodeTests
