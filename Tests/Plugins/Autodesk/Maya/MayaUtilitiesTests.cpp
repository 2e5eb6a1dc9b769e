// The Maya utilities: status reports, look-ups that must succeed, ramps as point lists, the rewiring of a stack
// around a deleted node, command registration and undo chunks.
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/CommandRegistration.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/RewirerCallback.h"
#include "Plugins/Autodesk/Maya/ScopedUndoChunk.h"

#include "NativeTools/AssertManager.h"

#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPlugArray.h>
#include <maya/MPxCommand.h>
#include <maya/MPxNode.h>
#include <maya/MRampAttribute.h>

#include <stdexcept>

namespace MayaUtilitiesTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

/// A node with an input, an output and a curve ramp, that rewires its stack when deleted.
class StackTestNode : public MPxNode
{
public:
    static void* Create() { return new StackTestNode(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        input = numeric.create("in", "in", MFnNumericData::kFloat, 0.0);
        output = numeric.create("out", "out", MFnNumericData::kFloat, 0.0);
        ramp = MRampAttribute::createCurveRamp("profile", "pr");
        addAttribute(input);
        addAttribute(output);
        addAttribute(ramp);
        return attributeAffects(input, output);
    }
    void postConstructor() override { rewirer_.RegisterPlugPair(thisMObject(), "in", "out"); }
    static MObject input, output, ramp;

private:
    RewirerCallback rewirer_;
};
MObject StackTestNode::input, StackTestNode::output, StackTestNode::ramp;

class MayaUtilities : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<StackTestNode>("UtilityTestNodes", "stackTestNode", MTypeId(0x7f00, 1)));
    }
    static std::string LastCondition()
    {
        const Zantiv::AssertFailure* failure = (*Zantiv::AssertManager::Instance())->GetLastFailure();
        return failure != nullptr && failure->condition ? failure->condition.get() : "";
    }
};

TEST_F(MayaUtilities, CheckStatusReportsTheCallWithMayasErrorOnlyOnFailure)
{
    const auto before = (*Zantiv::AssertManager::Instance())->GetFailureCount();
    EXPECT_TRUE(ZANTIV_CHECK_MSTATUS(MStatus(MS::kSuccess)));
    EXPECT_EQ((*Zantiv::AssertManager::Instance())->GetFailureCount(), before);
    const MStatus failed(MS::kInvalidParameter);
    EXPECT_EQ(CheckStatus(failed, ZANTIV_LOCATION, "fn.doIt()"), MS::kInvalidParameter);
    EXPECT_EQ(LastCondition(), std::string("fn.doIt(): ") + failed.errorString().asChar());
}

TEST_F(MayaUtilities, LookUpsThatMustSucceedThrowWithTheAttributesName)
{
    ASSERT_TRUE(Mel("createNode stackTestNode -n node1"));
    const MObject node = GetDepNodeByName("node1");
    ASSERT_FALSE(node.isNull());
    EXPECT_TRUE(FindAttribute(node, "missing").isNull());
    EXPECT_TRUE(FindPlug(node, "missing").isNull());
    EXPECT_FALSE(GetAttribute(node, "in").isNull());
    for (auto lookUp :
         {+[](const MObject& n) { GetAttribute(n, "missing"); }, +[](const MObject& n) { GetPlug(n, "missing"); }})
    {
        try
        {
            lookUp(node);
            ADD_FAILURE() << "no exception";
        }
        catch (const std::logic_error& e)
        {
            EXPECT_STREQ(e.what(), "Attribute missing not found");
        }
    }
    EXPECT_EQ(LastCondition(), "!result.isNull()");
    EXPECT_TRUE(GetDepNodeByName("").isNull());
    EXPECT_FALSE(NodeExists("noSuchNode"));
    EXPECT_EQ(GetObjectName(node, false), MString("node1"));
}

TEST_F(MayaUtilities, SetRampPointsLeavesExactlyThePairsGiven)
{
    ASSERT_TRUE(Mel("createNode stackTestNode -n node1"));
    MRampAttribute ramp(GetPlug(GetDepNodeByName("node1"), "profile"));
    const float five[] = {0, 0, 0.2f, 1, 0.4f, 0, 0.6f, 1, 0.8f, 0};
    ASSERT_TRUE(SetRampPoints(ramp, Zantiv::Span<const float>(five, 10)));
    EXPECT_EQ(ramp.getNumEntries(), 5u);

    const float three[] = {0, 0, 0.5f, 1, 1, 0.25f};
    ASSERT_TRUE(SetRampPoints(ramp, Zantiv::Span<const float>(three, 6)));
    std::vector<float> points;
    GetRampPoints(ramp, points);
    EXPECT_EQ(points, (std::vector<float>{0, 0, 0.5f, 1, 1, 0.25f}));

    const float one[] = {0.3f, 0.7f, 9.0f};
    ASSERT_TRUE(SetRampPoints(ramp, Zantiv::Span<const float>(one, 3))) << "a trailing odd value is ignored";
    points.clear();
    GetRampPoints(ramp, points);
    EXPECT_EQ(points, (std::vector<float>{0.3f, 0.7f}));

    EXPECT_FALSE(SetRampPoints(ramp, Zantiv::Span<const float>(one, 1))) << "a list without a pair";
    EXPECT_EQ(LastCondition(), "points.size() >= 2");
    EXPECT_EQ(ramp.getNumEntries(), 1u) << "the ramp is left as it was";

    // The entries kept keep their interpolations (a ramp given back its points is the ramp it was); added entries
    // are smooth.
    ASSERT_TRUE(SetRampPoints(ramp, Zantiv::Span<const float>(three, 6)));
    MIntArray indices, interpolations;
    MFloatArray positions, values;
    ramp.getEntries(indices, positions, values, interpolations);
    for (unsigned i = 0; i < indices.length(); ++i)
    {
        ramp.setInterpolationAtIndex(MRampAttribute::kLinear, unsigned(indices[i]));
    }
    ASSERT_TRUE(SetRampPoints(ramp, Zantiv::Span<const float>(five, 10)));
    ramp.getEntries(indices, positions, values, interpolations);
    std::vector<int> codes;
    for (unsigned i = 0; i < interpolations.length(); ++i)
    {
        codes.push_back(interpolations[i]);
    }
    EXPECT_EQ(codes, (std::vector<int>{MRampAttribute::kLinear, MRampAttribute::kLinear, MRampAttribute::kLinear,
                                       MRampAttribute::kSmooth, MRampAttribute::kSmooth}));
}

TEST_F(MayaUtilities, DeletingAStackNodeConnectsItsSourceToItsDestinations)
{
    for (const char* name : {"A", "M", "B", "C"})
    {
        ASSERT_TRUE(Mel(std::string("createNode stackTestNode -n ") + name));
    }
    ASSERT_TRUE(Mel("connectAttr A.out M.in; connectAttr M.out B.in; connectAttr M.out C.in"));
    ASSERT_TRUE(Mel("delete M"));
    MPlugArray sources;
    for (const char* destination : {"B", "C"})
    {
        const MPlug in = GetPlug(GetDepNodeByName(destination), "in");
        ASSERT_TRUE(in.connectedTo(sources, true, false)) << destination;
        ASSERT_EQ(sources.length(), 1u);
        EXPECT_EQ(sources[0].name(), MString("A.out"));
    }
}

class NamedCommand : public MPxCommand
{
public:
    MStatus doIt(const MArgList&) override { return MS::kSuccess; }
};
void* CreateNamedCommand()
{
    return new NamedCommand();
}

TEST_F(MayaUtilities, CommandsAreDeregisteredLastFirstAfterTheirCallbacks)
{
    MObject pluginObject = MHostCreatePlugin("CommandTestPlugin");
    MFnPlugin plugin(pluginObject);
    std::vector<std::string> events;
    for (const char* name : {"firstTestCommand", "secondTestCommand"})
    {
        RegisterCommand(plugin, name, &CreateNamedCommand, nullptr,
                        [&events, name](MFnPlugin&) { events.push_back(std::string("callback ") + name); });
    }
    EXPECT_THROW(RegisterCommand(plugin, "firstTestCommand", &CreateNamedCommand, nullptr), std::logic_error);
    EXPECT_EQ(GetRegisteredCommandNames().size(), 2u) << "a failed registration records nothing";
    ASSERT_TRUE(DeregisterAllCommands(plugin));
    EXPECT_EQ(events, (std::vector<std::string>{"callback secondTestCommand", "callback firstTestCommand"}));
    EXPECT_FALSE(MHostCommandExists("firstTestCommand"));
    EXPECT_TRUE(GetRegisteredCommandNames().empty());
}

TEST_F(MayaUtilities, UndoChunkNamesReachMelQuotedAndEscaped)
{
    ASSERT_TRUE(Mel("createNode stackTestNode -n node1"));
    {
        ScopedUndoChunk chunk("edit \"node\"; delete node1", true);
        EXPECT_TRUE(chunk.IsOpen());
        ASSERT_TRUE(Mel("setAttr node1.in 1; setAttr node1.in 2"));
    }
    EXPECT_TRUE(NodeExists("node1")) << "the name was not run as MEL";
    ASSERT_TRUE(Mel("undo"));
    double value = -1;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr node1.in", value));
    EXPECT_EQ(value, 0.0) << "one undo step took both edits back";
    ScopedUndoChunk disabled("unused", false);
    EXPECT_FALSE(disabled.IsOpen());
}
} // namespace MayaUtilitiesTests
