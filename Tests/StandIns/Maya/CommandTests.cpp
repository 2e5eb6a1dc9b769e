// Commands, undo and MEL: graph edits undone and redone, undo chunks, the test plug-in's command with flags and
// undo, the idle queue, MEL control flow, and plug-in loading rules.
#include <algorithm>

#include <maya/MDGModifier.h>
#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <maya/MItSelectionList.h>

#include "MayaTestSupport.h"

namespace CommandTests
{

using namespace MayaTest;

namespace
{
class MayaCommands : public SceneTest
{
};

bool Exists(const std::string& name)
{
    return MelDouble("objExists " + name) != 0.0;
}
} // namespace

TEST_F(MayaCommands, GraphEditsUndoAndRedo)
{
    ASSERT_TRUE(Mel("createNode testAdd -n u1;"));
    ASSERT_TRUE(Mel("createNode testAdd -n u2;"));
    ASSERT_TRUE(Mel("setAttr u1.a 5;"));
    ASSERT_TRUE(Mel("connectAttr u1.sum u2.a;"));
    ASSERT_TRUE(Mel("rename u2 renamed;"));
    EXPECT_DOUBLE_EQ(Plug("renamed.sum").asDouble(), 5.0);

    ASSERT_TRUE(Mel("undo;"));
    EXPECT_TRUE(Exists("u2"));
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_FALSE(Plug("u2.a").isDestination());
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_DOUBLE_EQ(Plug("u1.a").asDouble(), 0.0);
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_FALSE(Exists("u2"));

    ASSERT_TRUE(Mel("redo; redo; redo;"));
    EXPECT_TRUE(Plug("u2.a").isDestination());
    EXPECT_DOUBLE_EQ(Plug("u2.sum").asDouble(), 5.0);
    ASSERT_TRUE(Mel("redo;"));
    EXPECT_TRUE(Exists("renamed"));

    // Deleting a node removes its connections; undo restores both.
    ASSERT_TRUE(Mel("delete u1;"));
    EXPECT_FALSE(Exists("u1"));
    EXPECT_FALSE(Plug("renamed.a").isDestination());
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_TRUE(Exists("u1"));
    EXPECT_TRUE(Plug("renamed.a").isDestination());
    EXPECT_DOUBLE_EQ(Plug("renamed.sum").asDouble(), 5.0);
}

TEST_F(MayaCommands, UndoChunksGroupCommands)
{
    ASSERT_TRUE(Mel("undoInfo -openChunk -chunkName \"make two\"; createNode testAdd -n c1; createNode testAdd -n c2;"
                    "undoInfo -closeChunk;"));
    EXPECT_EQ(MelString("undoInfo -q -undoName"), "make two");
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_FALSE(Exists("c1"));
    EXPECT_FALSE(Exists("c2"));
    ASSERT_TRUE(Mel("redo;"));
    EXPECT_TRUE(Exists("c1"));
    EXPECT_TRUE(Exists("c2"));
}

TEST_F(MayaCommands, PluginCommandWithFlagsAndUndo)
{
    EXPECT_EQ(MelString("testCmd -v 2.5 -n made"), "made");
    EXPECT_DOUBLE_EQ(Plug("made.a").asDouble(), 2.5);
    EXPECT_EQ(MelString("testCmd -value 1"), "testCmdNode1");
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_FALSE(Exists("testCmdNode1"));
    ASSERT_TRUE(Mel("undo;"));
    EXPECT_FALSE(Exists("made"));
    ASSERT_TRUE(Mel("redo;"));
    EXPECT_DOUBLE_EQ(Plug("made.a").asDouble(), 2.5);
    // A bad flag is refused with a message naming it.
    EXPECT_FALSE(Mel("testCmd -nope 1;"));
    EXPECT_TRUE(hasError("nope"));
}

TEST_F(MayaCommands, ModifierUndo)
{
    MDGModifier modifier;
    MObject node = modifier.createNode("testAdd");
    modifier.renameNode(node, "modNode");
    modifier.newPlugValueDouble(MPlug(node, MFnDependencyNode(node).attribute("inputA")), 3.0);
    ASSERT_TRUE(modifier.doIt());
    EXPECT_DOUBLE_EQ(Plug("modNode.sum").asDouble(), 3.0);
    ASSERT_TRUE(modifier.undoIt());
    EXPECT_FALSE(Exists("modNode"));
    ASSERT_TRUE(modifier.doIt());
    EXPECT_DOUBLE_EQ(Plug("modNode.sum").asDouble(), 3.0);
}

TEST_F(MayaCommands, MelControlFlowAndResults)
{
    EXPECT_DOUBLE_EQ(MelDouble("int $total = 0; for ($i = 1; $i <= 10; $i++) $total += $i; $total;"), 55.0);
    EXPECT_EQ(MelStrings("string $names[] = `ls -type testAdd`; $names;"), std::vector<std::string>{});
    ASSERT_TRUE(Mel("createNode testAdd -n m1; createNode testAdd -n m2;"));
    EXPECT_EQ(MelStrings("ls -type testAdd"), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_DOUBLE_EQ(MelDouble("string $all[] = `ls -type testAdd`; size($all);"), 2.0);
    EXPECT_DOUBLE_EQ(MelDouble("float $v = `getAttr m1.sum`; if ($v == 0) { setAttr m1.a 4; } getAttr m1.sum;"), 4.0);
    EXPECT_DOUBLE_EQ(MelDouble("catch(`setAttr nothere.a 1`)"), 1.0);
    EXPECT_EQ(MelString("about -v"), "2019");
    EXPECT_DOUBLE_EQ(MelDouble("about -batch"), 1.0);
    EXPECT_EQ(MelString("about -q -v"), "2019") << "about answers the same in query form";
    EXPECT_DOUBLE_EQ(MelDouble("about -query -batch"), 1.0);
    // A syntax error runs nothing.
    EXPECT_FALSE(Mel("createNode testAdd -n never; setAttr never.a (;"));
    EXPECT_FALSE(Exists("never"));
}

TEST_F(MayaCommands, IdleQueue)
{
    ASSERT_TRUE(MGlobal::executeCommandOnIdle("createNode testAdd -n idle1"));
    EXPECT_FALSE(Exists("idle1"));
    EXPECT_EQ(MHostProcessIdleEvents(), 1);
    EXPECT_TRUE(Exists("idle1"));
}

TEST_F(MayaCommands, PluginsLoadOnceAndUnloadOnlyWhenUnused)
{
    // Loading again is harmless.
    EXPECT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_TEST_PLUGIN + "\";"));
    EXPECT_DOUBLE_EQ(MelDouble("pluginInfo -q -loaded MayaTestPlugin"), 1.0);
    ASSERT_TRUE(Mel("createNode testAdd -n keep;"));
    EXPECT_FALSE(Mel("unloadPlugin MayaTestPlugin;")) << "nodes of its types exist";
    EXPECT_TRUE(hasError("MayaTestPlugin"));
    EXPECT_DOUBLE_EQ(MelDouble("pluginInfo -q -loaded MayaTestPlugin"), 1.0);
    // A missing plug-in is a clean error.
    EXPECT_FALSE(Mel("loadPlugin \"/no/such/plugin.so\";"));
}

TEST_F(MayaCommands, PluginInfoQueries)
{
    // The usual way for a plug-in to find its own file: -name is queried along with -path, the name is the object.
    EXPECT_EQ(MelString("pluginInfo -q -path -name MayaTestPlugin"), std::string(MAYA_TEST_PLUGIN));
    EXPECT_EQ(MelString("pluginInfo -q -path MayaTestPlugin"), std::string(MAYA_TEST_PLUGIN));
    EXPECT_EQ(MelString("pluginInfo -q -name MayaTestPlugin"), "MayaTestPlugin");
    std::vector<std::string> types = MelStrings("pluginInfo -q -dependNode MayaTestPlugin");
    EXPECT_NE(std::find(types.begin(), types.end(), "testAdd"), types.end());
    // Plug-ins registered in the process have no file; an empty name must not find them.
    MHostCreatePlugin("PathlessPlugin");
    EXPECT_FALSE(Mel("pluginInfo -q -path \"\";"));
    EXPECT_FALSE(Mel("pluginInfo -q -path;"));
    EXPECT_FALSE(Mel("pluginInfo -q -version NoSuchPlugin;"));
    EXPECT_DOUBLE_EQ(MelDouble("pluginInfo -q -loaded NoSuchPlugin"), 0.0);
}

TEST_F(MayaCommands, SelectionAndSets)
{
    ASSERT_TRUE(Mel("createNode testAdd -n s1; createNode testAdd -n s2; select -r s1 s2;"));
    MSelectionList list;
    MGlobal::getActiveSelectionList(list);
    EXPECT_EQ(list.length(), 2u);
    EXPECT_EQ(MelStrings("ls -sl"), (std::vector<std::string>{"s1", "s2"}));
    ASSERT_TRUE(Mel("select -cl;"));
    EXPECT_EQ(MelStrings("ls -sl"), std::vector<std::string>{});
}

TEST_F(MayaCommands, MelProcedures)
{
    ASSERT_TRUE(
        Mel("global proc string makeAdd(string $name, float $a) {"
            "    string $node = `createNode testAdd -n $name`;"
            "    setAttr ($node + \".a\") $a;"
            "    return $node;"
            "}"
            "proc int fib(int $n) { if ($n < 2) return $n; return fib($n - 1) + fib($n - 2); }"
            "proc float total(float $values[]) { float $sum = 0; for ($v in $values) $sum += $v; return $sum; }"));
    EXPECT_EQ(MelString("makeAdd(\"viaProc\", 2.5)"), "viaProc");
    EXPECT_DOUBLE_EQ(Plug("viaProc.a").asDouble(), 2.5);
    EXPECT_EQ(MelString("makeAdd second 1"), "second") << "called as a command";
    EXPECT_DOUBLE_EQ(MelDouble("fib(10)"), 55.0);
    EXPECT_DOUBLE_EQ(MelDouble("total({1.5, 2.5, 3})"), 7.0);
    EXPECT_DOUBLE_EQ(MelDouble("exists makeAdd"), 1.0);
    // A procedure's variables are its own.
    EXPECT_FALSE(Mel("proc peek() { print $outer; } string $outer = \"x\"; peek();"));
    EXPECT_FALSE(Mel("fib(1, 2);")) << "a wrong number of arguments is an error";
    EXPECT_FALSE(Mel("proc forever(int $n) { forever($n + 1); } forever(0);")) << "runaway recursion stops cleanly";
}

TEST_F(MayaCommands, ComponentSelection)
{
    ASSERT_TRUE(Mel("polyPlane -w 1 -h 1 -sx 2 -sy 2; select -r pPlane1.vtx[0:2] pPlane1.vtx[5];"));
    MSelectionList list;
    MGlobal::getActiveSelectionList(list);
    int found = 0;
    for (MItSelectionList it(list); !it.isDone(); it.next())
    {
        MDagPath path;
        MObject component;
        ASSERT_TRUE(it.getDagPath(path, component));
        if (component.isNull())
            continue;
        ++found;
        EXPECT_TRUE(component.hasFn(MFn::kMeshVertComponent));
        MFnSingleIndexedComponent fn(component);
        MIntArray elements;
        fn.getElements(elements);
        std::vector<int> indices(elements.begin(), elements.end());
        EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 5}));
        EXPECT_EQ(std::string(path.partialPathName().asChar()), "pPlaneShape1");
    }
    EXPECT_EQ(found, 1) << "the components of one shape form one item";
    EXPECT_EQ(MelStrings("ls -sl"), (std::vector<std::string>{"pPlane1.vtx[0:2]", "pPlane1.vtx[5]"}));
    // The names read back.
    ASSERT_TRUE(Mel("string $names[] = `ls -sl`; select -cl; select -r $names; select -add pPlane1.f[1];"));
    EXPECT_EQ(MelStrings("ls -sl"), (std::vector<std::string>{"pPlane1.vtx[0:2]", "pPlane1.vtx[5]", "pPlane1.f[1]"}));
}

TEST_F(MayaCommands, GlobalState)
{
    EXPECT_EQ(MGlobal::mayaState(), MGlobal::kBatch);
    ASSERT_TRUE(MGlobal::executeCommand("createNode testAdd -n g1; createNode testAdd -n g2; ls -type testAdd"));
    MStringArray names;
    ASSERT_TRUE(MGlobal::executeCommand("ls -type testAdd", names));
    EXPECT_EQ(names.length(), 2u);
    double value = 0.0;
    ASSERT_TRUE(MGlobal::executeCommand("setAttr g1.a 2.5; getAttr g1.sum", value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    int count = 0;
    ASSERT_TRUE(MGlobal::executeCommand("size(`ls -type testAdd`)", count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(MGlobal::executeCommandStringResult("nodeType g1").asChar()), "testAdd");
    MStatus status = MGlobal::executeCommand("getAttr nothing.a", value);
    EXPECT_FALSE(status);
    EXPECT_TRUE(hasError("nothing.a"));
    MGlobal::displayWarning("careful");
    EXPECT_EQ(messages.back(), (std::pair<int, std::string>(1, "careful")));
}

} // namespace CommandTests
