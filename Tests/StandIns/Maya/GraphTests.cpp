// The dependency graph with the test plug-in: evaluation on demand, dirty propagation, connections, arrays and
// plug-in data, failing computes, and graph edits during compute and dirty propagation.
#include <maya/MDGMessage.h>
#include <maya/MDGModifier.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>
#include <maya/MHostThreads.h>
#include <maya/MModelMessage.h>
#include <maya/MNodeMessage.h>
#include <maya/MPxData.h>

#include "MayaTestSupport.h"

#include <thread>

namespace GraphTests
{

using namespace MayaTest;

namespace
{
class MayaGraph : public SceneTest
{
};

/// Whether the plug's stored value is dirty.
bool IsDirty(const std::string& plug)
{
    return MelDouble("isDirty -d " + plug) != 0.0;
}

/// The sum of the values in a testListData plug.
double ListSum(const MPlug& plug, unsigned* count = nullptr)
{
    MObject data;
    if (!plug.getValue(data))
        return -1.0;
    MFnPluginData fn(data);
    MPxData* px = fn.data();
    if (!px)
        return -1.0;
    std::ostringstream text;
    px->writeASCII(text);
    std::istringstream in(text.str());
    unsigned n = 0;
    in >> n;
    double sum = 0.0;
    for (unsigned i = 0; i < n; ++i)
    {
        double v = 0.0;
        in >> v;
        sum += v;
    }
    if (count)
        *count = n;
    return sum;
}
} // namespace

TEST_F(MayaGraph, EvaluatesOnDemandOnly)
{
    ASSERT_TRUE(Mel("createNode testAdd -n add1; setAttr add1.a 2; setAttr add1.b 3;"));
    ResetCounters();
    EXPECT_EQ(AddComputes(), 0) << "setting inputs must not compute";
    EXPECT_DOUBLE_EQ(Plug("add1.sum").asDouble(), 5.0);
    EXPECT_EQ(AddComputes(), 1);
    EXPECT_DOUBLE_EQ(Plug("add1.sum").asDouble(), 5.0);
    EXPECT_EQ(AddComputes(), 1) << "a clean output is not computed again";
    Plug("add1.a").setDouble(10.0);
    EXPECT_EQ(AddComputes(), 1);
    EXPECT_DOUBLE_EQ(MelDouble("getAttr add1.sum"), 13.0);
    EXPECT_EQ(AddComputes(), 2);
}

TEST_F(MayaGraph, EvaluationsOffTheSceneThreadAreCounted)
{
    ASSERT_TRUE(Mel("createNode testAdd -n add1; setAttr add1.a 2; setAttr add1.b 3;"));
    MHostResetOffThreadEvaluationCount();
    EXPECT_DOUBLE_EQ(Plug("add1.sum").asDouble(), 5.0);
    EXPECT_EQ(MHostOffThreadEvaluationCount(), 0u) << "reads on the scene's own thread are not counted";
    const MPlug a = Plug("add1.a");
    double read = 0.0;
    std::thread([&] { read = a.asDouble(); }).join();
    EXPECT_DOUBLE_EQ(read, 2.0);
    EXPECT_GE(MHostOffThreadEvaluationCount(), 1u);
    MHostResetOffThreadEvaluationCount();
    EXPECT_EQ(MHostOffThreadEvaluationCount(), 0u);
}

TEST_F(MayaGraph, DirtyPropagatesThroughAChain)
{
    const int n = 10;
    for (int i = 0; i < n; ++i)
    {
        ASSERT_TRUE(Mel("createNode testAdd -n chain" + std::to_string(i) + ";"));
        ASSERT_TRUE(Mel("setAttr chain" + std::to_string(i) + ".b 1;"));
        if (i)
        {
            ASSERT_TRUE(Mel("connectAttr chain" + std::to_string(i - 1) + ".sum chain" + std::to_string(i) + ".a;"));
        }
    }
    ResetCounters();
    EXPECT_DOUBLE_EQ(Plug("chain9.sum").asDouble(), 10.0);
    EXPECT_EQ(AddComputes(), n);
    EXPECT_DOUBLE_EQ(Plug("chain9.sum").asDouble(), 10.0);
    EXPECT_EQ(AddComputes(), n);

    // Changing the head dirties the whole chain; reading the middle computes only up to the middle.
    ASSERT_TRUE(Mel("setAttr chain0.a 5;"));
    EXPECT_TRUE(IsDirty("chain9.sum"));
    EXPECT_DOUBLE_EQ(Plug("chain4.sum").asDouble(), 10.0);
    EXPECT_EQ(AddComputes(), n + 5);
    EXPECT_DOUBLE_EQ(Plug("chain9.sum").asDouble(), 15.0);
    EXPECT_EQ(AddComputes(), 2 * n);

    // Changing a node in the middle leaves the upstream part clean.
    ASSERT_TRUE(Mel("setAttr chain7.b 2;"));
    EXPECT_FALSE(IsDirty("chain6.sum"));
    EXPECT_DOUBLE_EQ(Plug("chain9.sum").asDouble(), 16.0);
    EXPECT_EQ(AddComputes(), 2 * n + 3);
}

TEST_F(MayaGraph, DgdirtyForcesRecomputation)
{
    ASSERT_TRUE(Mel("createNode testAdd -n d1; createNode testAdd -n d2; connectAttr d1.sum d2.a; setAttr d1.a 1;"));
    Plug("d2.sum").asDouble();
    // What each form of dgdirty makes the next read of d2.sum recompute.
    const std::pair<const char*, int> cases[] = {{"dgdirty d2;", 1},
                                                 {"dgdirty d1;", 2},
                                                 {"dgdirty d1.a;", 2},
                                                 {"dgdirty d2.sum;", 1},
                                                 {"select -r d2; dgdirty;", 1},
                                                 {"dgdirty -a;", 2},
                                                 {"select -cl; dgdirty;", 2}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(c.first)) << c.first;
        ResetCounters();
        EXPECT_DOUBLE_EQ(Plug("d2.sum").asDouble(), 1.0) << c.first;
        EXPECT_EQ(AddComputes(), c.second) << c.first;
    }
    EXPECT_FALSE(Mel("dgdirty nothingHere;"));
}

TEST_F(MayaGraph, ConnectAndDisconnect)
{
    ASSERT_TRUE(Mel("createNode testAdd -n src; createNode testAdd -n dst; setAttr src.a 4; setAttr dst.b 1;"));
    MDGModifier modifier;
    ASSERT_TRUE(modifier.connect(Plug("src.sum"), Plug("dst.a")));
    ASSERT_TRUE(modifier.doIt());
    EXPECT_TRUE(Plug("dst.a").isDestination());
    EXPECT_DOUBLE_EQ(Plug("dst.sum").asDouble(), 5.0);

    // A connected destination refuses setAttr.
    EXPECT_FALSE(Mel("setAttr dst.a 100;"));
    EXPECT_EQ(MelStrings("listConnections -s 1 -d 0 -p 1 dst.a"), std::vector<std::string>{"src.sum"});

    // Connecting twice fails; -f replaces.
    EXPECT_FALSE(Mel("connectAttr src.sum dst.a;"));
    ASSERT_TRUE(Mel("disconnectAttr src.sum dst.a;"));
    EXPECT_FALSE(Plug("dst.a").isDestination());
    EXPECT_DOUBLE_EQ(Plug("dst.a").asDouble(), 4.0) << "a disconnected input keeps the last value";
    ASSERT_TRUE(Mel("setAttr dst.a 7;"));
    EXPECT_DOUBLE_EQ(Plug("dst.sum").asDouble(), 8.0);
    EXPECT_DOUBLE_EQ(Plug("src.sum").asDouble(), 4.0);

    // An undo of the modifier's connection after it was broken is harmless.
    EXPECT_TRUE(Mel("connectAttr -f src.sum dst.a; setAttr src.b 1;"));
    EXPECT_DOUBLE_EQ(Plug("dst.sum").asDouble(), 6.0);
}

TEST_F(MayaGraph, PlugNamesLeaveOutCompoundParents)
{
    ASSERT_TRUE(
        Mel("createNode transform -n t1; createNode transform -n t2; createNode testHooks -n h;"
            "connectAttr t1.translate.translateX t2.ty; setAttr h.curve[2].curve_Position 0.5;"
            "addAttr -ln items -sn its -at compound -m -nc 1 t1;"
            "addAttr -ln mark -sn mrk -at double3 -nc 3 -p items t1; addAttr -ln markX -sn mkx -at double -p mark t1;"
            "addAttr -ln markY -at double -p mark t1; addAttr -ln markZ -at double -p mark t1;"
            "setAttr t1.items[1].mark.markX 6;"));
    struct Case
    {
        const char* lookup;
        const char* name;     // MPlug::name()
        const char* partial;  // partialName() with every option off
        const char* fullLong; // partialName(node, ..., full attribute path, long names)
    };
    const Case cases[] = {
        {"t1.translate.translateX", "t1.translateX", "tx", "t1.translate.translateX"},
        {"t1.t.tx", "t1.translateX", "tx", "t1.translate.translateX"},
        {"t1.tx", "t1.translateX", "tx", "t1.translate.translateX"},
        {"t1.translate", "t1.translate", "t", "t1.translate"},
        {"h.curve", "h.curve", "cu", "h.curve"},
        {"h.curve[2].curve_Position", "h.curve[2].curve_Position", "cu[2].cup", "h.curve[2].curve_Position"},
        {"h.cu[2].cup", "h.curve[2].curve_Position", "cu[2].cup", "h.curve[2].curve_Position"},
        {"t1.items[1].mark.markX", "t1.items[1].markX", "its[1].mkx", "t1.items[1].mark.markX"},
        {"t1.items[1].markX", "t1.items[1].markX", "its[1].mkx", "t1.items[1].mark.markX"},
    };
    for (const Case& c : cases)
    {
        MPlug plug = Plug(c.lookup);
        ASSERT_FALSE(plug.isNull()) << c.lookup;
        EXPECT_EQ(std::string(plug.name().asChar()), c.name) << c.lookup;
        EXPECT_EQ(std::string(plug.partialName().asChar()), c.partial) << c.lookup;
        EXPECT_EQ(std::string(plug.partialName(true, false, false, false, true, true).asChar()), c.fullLong)
            << c.lookup;
        EXPECT_EQ(std::string(plug.partialName(true).asChar()),
                  std::string(c.name).substr(0, std::string(c.name).find('.') + 1) + c.partial)
            << c.lookup;
        // Every form finds the same plug again.
        for (const MString& form : {plug.name(), plug.partialName(true), plug.info()})
            EXPECT_EQ(std::string(Plug(form.asChar()).info().asChar()), plug.info().asChar()) << form.asChar();
    }
    EXPECT_DOUBLE_EQ(MelDouble("getAttr t1.items[1].markX"), 6.0);
    EXPECT_DOUBLE_EQ(MelDouble("getAttr t1.translate.translateX"), MelDouble("getAttr t1.tx"));

    // Connections name the plug at the other end by node and long attribute name.
    EXPECT_EQ(MelStrings("listConnections -s 1 -d 0 -p 1 t2.translate.translateY"),
              std::vector<std::string>{"t1.translateX"});
    EXPECT_EQ(MelStrings("listConnections -s 0 -d 1 -c 1 -p 1 t1"),
              (std::vector<std::string>{"t1.translateX", "t2.translateY"}));

    // The ramp's long name is the second dot-separated part of its plug's name; commands built from it work.
    std::string name = Plug("h.cu").name().asChar();
    std::string ramp = name.substr(name.find('.') + 1);
    EXPECT_EQ(ramp, "curve");
    ASSERT_TRUE(Mel("setAttr " + name + "[2]." + ramp + "_FloatValue 0.25;"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr h.cu[2].cufv"), 0.25);
}

TEST_F(MayaGraph, ArrayInputAndPluginDataOutput)
{
    ASSERT_TRUE(Mel("createNode testArraySum -n arr;"));
    ASSERT_TRUE(Mel("setAttr arr.v[0] 1; setAttr arr.v[1] 2; setAttr arr.v[5] 4;"));
    EXPECT_DOUBLE_EQ(Plug("arr.total").asDouble(), 7.0);
    unsigned count = 0;
    EXPECT_DOUBLE_EQ(ListSum(Plug("arr.list"), &count), 7.0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Plug("arr.values").numElements(), 3u);

    // An element fed by a connection.
    ASSERT_TRUE(Mel("createNode testAdd -n feed; setAttr feed.a 10; connectAttr feed.sum arr.v[7];"));
    EXPECT_DOUBLE_EQ(Plug("arr.total").asDouble(), 17.0);
    ASSERT_TRUE(Mel("setAttr feed.b 1;"));
    EXPECT_DOUBLE_EQ(Plug("arr.total").asDouble(), 18.0);

    // Removing an element.
    MDGModifier remove;
    ASSERT_TRUE(remove.removeMultiInstance(Plug("arr.v[7]"), true));
    ASSERT_TRUE(remove.doIt());
    EXPECT_DOUBLE_EQ(Plug("arr.total").asDouble(), 7.0);
}

TEST_F(MayaGraph, FailingComputeLeavesTheOutputDirtyAndReportsIt)
{
    ASSERT_TRUE(Mel("createNode testArraySum -n arr; setAttr arr.v[0] 3;"));
    EXPECT_DOUBLE_EQ(Plug("arr.total").asDouble(), 3.0);
    ASSERT_TRUE(Mel("setAttr arr.fail 1; setAttr arr.v[0] 4;"));
    ResetCounters();
    MStatus status;
    Plug("arr.total").asDouble(&status);
    EXPECT_FALSE(status);
    EXPECT_TRUE(hasError("fail switch")) << "the exception's message is reported";
    EXPECT_TRUE(IsDirty("arr.total"));
    Plug("arr.total").asDouble();
    EXPECT_EQ(ArrayComputes(), 2) << "a dirty output is computed again on the next read";
    ASSERT_TRUE(Mel("setAttr arr.fail 0;"));
    EXPECT_DOUBLE_EQ(Plug("arr.total").asDouble(), 4.0);
}

TEST_F(MayaGraph, NodesEditTheGraphDuringComputeAndDirtyPropagation)
{
    ASSERT_TRUE(Mel("createNode testReentrant -n re; setAttr re.i 3;"));
    EXPECT_DOUBLE_EQ(Plug("re.o").asDouble(), 6.0);
    EXPECT_DOUBLE_EQ(Plug("re.m").asDouble(), 30.0) << "compute set another plug";

    ASSERT_TRUE(Mel("setAttr re.sp 1; setAttr re.i 4;"));
    EXPECT_DOUBLE_EQ(Plug("re.o").asDouble(), 8.0);
    EXPECT_TRUE(MelDouble("objExists spawned1") != 0.0) << "compute created a node";
    EXPECT_DOUBLE_EQ(Plug("spawned1.sum").asDouble(), 44.0) << "and wired it to the computing node";

    // A chain of reentrant nodes evaluates without loops.
    ASSERT_TRUE(Mel("setAttr re.sp 0; createNode testReentrant -n re2; connectAttr re.o re2.i;"));
    ASSERT_TRUE(Mel("setAttr re.i 1;"));
    EXPECT_DOUBLE_EQ(Plug("re2.o").asDouble(), 4.0);
}

TEST_F(MayaGraph, MessagesReportAttributeChangesAndConnections)
{
    ASSERT_TRUE(Mel("createNode testAdd -n watched; createNode testAdd -n other;"));
    std::vector<std::string> seen;
    MStatus status;
    MObject watched = Node("watched");
    MCallbackId id = MNodeMessage::addAttributeChangedCallback(
        watched,
        [](MNodeMessage::AttributeMessage message, MPlug& plug, MPlug&, void* data)
        {
            auto* out = static_cast<std::vector<std::string>*>(data);
            if (message & MNodeMessage::kAttributeSet)
                out->push_back("set " + std::string(plug.partialName().asChar()));
            if (message & MNodeMessage::kConnectionMade)
                out->push_back("connected " + std::string(plug.partialName().asChar()));
        },
        &seen, &status);
    ASSERT_TRUE(status);
    ASSERT_TRUE(Mel("setAttr watched.a 1; connectAttr other.sum watched.b;"));
    MMessage::removeCallback(id);
    ASSERT_TRUE(Mel("setAttr watched.a 2;"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "set a");
    EXPECT_EQ(seen[1], "connected b");
}

TEST_F(MayaGraph, DynamicAttributes)
{
    ASSERT_TRUE(Mel("createNode testAdd -n dyn; addAttr -ln weight -sn w -at double -dv 0.5 dyn;"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr dyn.weight"), 0.5);
    ASSERT_TRUE(Mel("addAttr -ln offset -at double3 -nc 3 dyn; addAttr -ln offsetX -at double -p offset dyn;"
                    "addAttr -ln offsetY -at double -p offset dyn; addAttr -ln offsetZ -at double -p offset dyn;"));
    ASSERT_TRUE(Mel("setAttr dyn.offset 1 2 3;"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr dyn.offsetY"), 2.0);
    ASSERT_TRUE(Mel("addAttr -ln label -dt \"string\" dyn; setAttr dyn.label -type \"string\" \"hello\";"));
    EXPECT_EQ(MelString("getAttr dyn.label"), "hello");
    MFnDependencyNode fn(Node("dyn"));
    ASSERT_TRUE(fn.removeAttribute(fn.attribute("weight")));
    EXPECT_FALSE(Mel("getAttr dyn.weight;"));
}

namespace
{
bool HasAttribute(const std::string& node, const char* attribute)
{
    return MFnDependencyNode(Node(node)).hasAttribute(attribute);
}
} // namespace

TEST_F(MayaGraph, WaitingCompoundsDieWithTheirNode)
{
    // A compound waiting for its children belongs to its node: a node made after that node is gone (often at the
    // same address) starts with nothing waiting, whether the old node went by deletion or by a new scene.
    for (int round = 0; round < 8; ++round)
    {
        ASSERT_TRUE(Mel("createNode transform -n gone; addAttr -ln pc -at compound -nc 2 gone;"
                        "addAttr -ln pcA -at double -p pc gone;"));
        ASSERT_TRUE(Mel(round % 2 ? "delete gone; flushUndo;" : "file -f -new;"));
        ASSERT_TRUE(Mel("createNode transform -n fresh;"));
        EXPECT_FALSE(Mel("addAttr -ln pcB -at double -p pc fresh;")) << "round " << round;
        EXPECT_FALSE(HasAttribute("fresh", "pc")) << "round " << round;
        ASSERT_TRUE(Mel("delete fresh; flushUndo;"));
    }
}

TEST_F(MayaGraph, NestedDynamicCompounds)
{
    ASSERT_TRUE(Mel("createNode transform -n nest; addAttr -ln outer -sn out -at compound -nc 2 nest;"
                    "addAttr -ln inner -at compound -nc 2 -p outer nest;"
                    "addAttr -ln depth -at double -dv 3 -p inner nest;"
                    "addAttr -ln offset -at double3 -nc 3 -p inner nest;"
                    "addAttr -ln offsetX -at double -p offset nest; addAttr -ln offsetY -at double -p offset nest;"));
    // Nothing is added until the whole tree has its children.
    EXPECT_FALSE(HasAttribute("nest", "outer"));
    ASSERT_TRUE(Mel("addAttr -ln offsetZ -at double -p offset nest;"));
    EXPECT_FALSE(HasAttribute("nest", "outer")) << "outer still waits for its second child";
    ASSERT_TRUE(Mel("addAttr -ln count -at long -p out nest;"));
    EXPECT_TRUE(HasAttribute("nest", "outer"));
    // The last addAttr made the whole tree: undo takes it away, redo brings it back.
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_FALSE(HasAttribute("nest", "inner"));
    ASSERT_TRUE(Mel("redo;"));
    EXPECT_TRUE(HasAttribute("nest", "offsetZ"));

    MFnDependencyNode fn(Node("nest"));
    MFnCompoundAttribute outer(fn.attribute("outer"));
    ASSERT_EQ(outer.numChildren(), 2u);
    MFnCompoundAttribute inner(outer.child(0));
    EXPECT_EQ(inner.name(), MString("inner"));
    ASSERT_EQ(inner.numChildren(), 2u);
    EXPECT_EQ(MFnAttribute(inner.child(1)).name(), MString("offset"));
    EXPECT_EQ(MFnAttribute(outer.child(1)).name(), MString("count"));

    ASSERT_TRUE(Mel("setAttr nest.offset 1 2 3; setAttr nest.outer.count 4;"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr nest.outer.inner.offset.offsetY"), 2.0);
    EXPECT_DOUBLE_EQ(MelDouble("getAttr nest.depth"), 3.0);
    EXPECT_DOUBLE_EQ(MelDouble("getAttr nest.count"), 4.0);

    // A parent must be a compound that waits, at every level.
    EXPECT_FALSE(Mel("addAttr -ln stray -at compound -nc 1 -p nowhere nest;"));
    EXPECT_FALSE(Mel("addAttr -ln stray -at double -p outer nest;"));
}

TEST_F(MayaGraph, DgAndModelMessages)
{
    struct Seen
    {
        std::vector<std::string> added, removed;
        int selections = 0;
    } seen;
    MCallbackId added = MDGMessage::addNodeAddedCallback(
        [](MObject& node, void* data)
        { static_cast<Seen*>(data)->added.push_back(MFnDependencyNode(node).typeName().asChar()); },
        "testAdd", &seen);
    MCallbackId removed = MDGMessage::addNodeRemovedCallback(
        [](MObject& node, void* data)
        { static_cast<Seen*>(data)->removed.push_back(MFnDependencyNode(node).name().asChar()); },
        "dependNode", &seen);
    MCallbackId selection = MModelMessage::addCallback(
        MModelMessage::kActiveListModified, [](void* data) { ++static_cast<Seen*>(data)->selections; }, &seen);
    ASSERT_TRUE(Mel("createNode testAdd -n m1; createNode testArraySum -n m2; select -r m1; delete m2;"));
    MMessage::removeCallback(added);
    MMessage::removeCallback(removed);
    MMessage::removeCallback(selection);
    ASSERT_TRUE(Mel("createNode testAdd -n m3; delete m3;"));
    EXPECT_EQ(seen.added, std::vector<std::string>{"testAdd"}) << "filtered by type";
    EXPECT_EQ(seen.removed, std::vector<std::string>{"m2"});
    EXPECT_GE(seen.selections, 1);
}

TEST_F(MayaGraph, CyclesEvaluateWithoutLooping)
{
    ASSERT_TRUE(Mel("createNode testAdd -n c1; createNode testAdd -n c2; setAttr c1.b 1; setAttr c2.b 1;"
                    "connectAttr c1.sum c2.a; connectAttr c2.sum c1.a;"));
    MStatus status;
    Plug("c1.sum").asDouble(&status);
    Plug("c2.sum").asDouble(&status);
    ASSERT_TRUE(Mel("setAttr c1.b 5; connectAttr c1.sum c1.b;"));
    Plug("c1.sum").asDouble(&status);
    EXPECT_FALSE(IsDirty("c2.sum") && IsDirty("c1.sum")) << "reads finish and leave values behind";
}

TEST_F(MayaGraph, ConnectionCyclesWithoutComputesEvaluate)
{
    // Plugs fed by each other directly, and a component feeding its sibling: reads end and take current values.
    ASSERT_TRUE(Mel("createNode transform -n t1; createNode transform -n t2; setAttr t1.tx 3;"
                    "connectAttr t1.tx t2.tx; connectAttr t2.tx t1.tx;"));
    EXPECT_DOUBLE_EQ(Plug("t1.tx").asDouble(), 3.0);
    EXPECT_DOUBLE_EQ(Plug("t2.tx").asDouble(), 3.0);
    ASSERT_TRUE(Mel("createNode transform -n t3; setAttr t3.t 1 2 3; connectAttr t3.tx t3.ty;"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr t3.ty"), 1.0);
    ASSERT_TRUE(Mel("setAttr t3.tx 7;"));
    EXPECT_EQ(MelStrings("getAttr t3.t"), (std::vector<std::string>{"7", "7", "3"}));
    EXPECT_EQ(MelStrings("getAttr t3.wm[0]")[13], "7") << "the world matrix follows the pulled component";
    ASSERT_TRUE(Mel("disconnectAttr t3.tx t3.ty;"));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr t3.ty"), 7.0);
}

} // namespace GraphTests
