// Nodes of plug-ins that are not loaded, as Maya keeps them: a transform of the plug-in that other nodes are
// parented to, its other DAG nodes and its dependency nodes keep their kind, values, children and connections
// through saving and opening; unknownNode and unknownPlugin tell what they were; and the plug-in loads after a scene
// that uses it was opened.
#include <cstdlib>

#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>

#include "MayaTestSupport.h"

namespace UnknownNodeTests
{

using namespace MayaTest;

class MayaUnknownNodes : public SceneTest
{
};

/// A scene of an absent fur plug-in: its rig transform holds a triangle scalp and its fur shape, fed by a cache node.
const char* const kFurScene =
    "//Maya ASCII 2022 scene\n"
    "requires maya \"2022\";\n"
    "requires -nodeType \"furRig\" -nodeType \"furShape\" -nodeType \"furCache\" -dataType \"furData\" \"furTools\" "
    "\"3.1\";\n"
    "createNode furRig -n \"rig1\";\n"
    "\tsetAttr \".t\" -type \"double3\" 1 2 3 ;\n"
    "\tsetAttr \".spread\" 0.5;\n"
    "createNode mesh -n \"scalpShape\" -p \"rig1\";\n"
    "\tsetAttr -s 3 \".vt[0:2]\"  0 0 0 1 0 0 0 1 0;\n"
    "\tsetAttr -s 3 \".ed[0:2]\"  0 1 0 1 2 0 2 0 0;\n"
    "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" f 3 0 1 2;\n"
    "createNode furShape -n \"furShape1\" -p \"rig1\";\n"
    "\tsetAttr \".density\" 40;\n"
    "createNode furCache -n \"cache1\";\n"
    "\tsetAttr \".data\" -type \"furData\" 3 1 2 3;\n"
    "connectAttr \"scalpShape.w\" \"furShape1.inMesh\";\n"
    "connectAttr \"cache1.out\" \"furShape1.cacheIn\";\n";

void ExpectFurScene(const std::string& where)
{
    SCOPED_TRACE(where);
    ExpectMelResults({
        {"nodeType rig1", "unknownTransform"},
        {"nodeType furShape1", "unknownDag"},
        {"nodeType cache1", "unknown"},
        {"objectType -isa transform rig1", "1"},
        {"listRelatives -c rig1", "{scalpShape, furShape1}"},
        {"xform -q -ws -t rig1", "{1, 2, 3}"},
        {"listConnections -s 1 -d 0 furShape1", "{scalpShape, cache1}"},
        {"ls -type unknown", "{cache1}"},
        {"unknownNode -q -rcn rig1", "furRig"},
        {"unknownNode -q -p furShape1", "furTools"},
        {"unknownPlugin -q -l", "{furTools}"},
        {"unknownPlugin -q -v furTools", "3.1"},
        {"unknownPlugin -q -nt furTools", "{furRig, furShape, furCache}"},
        {"unknownPlugin -q -dt furTools", "{furData}"},
    });
    EXPECT_EQ(MFnMesh(Node("scalpShape")).numVertices(), 3);
}

TEST_F(MayaUnknownNodes, NodesOfAnAbsentPluginKeepTheirKindValuesChildrenAndConnections)
{
    std::string path = OutputPath("fur_scene.ma");
    WriteFile(path, kFurScene);
    ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
    EXPECT_EQ(errorCount(), 0);
    ExpectFurScene("opened");
    std::string saved = OutputPath("fur_scene_saved.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(saved.c_str()), "mayaAscii"));
    std::string text = ReadFile(saved);
    for (const char* part :
         {"requires -nodeType \"furRig\" -nodeType \"furShape\" -nodeType \"furCache\"",
          "createNode furRig -n \"rig1\";\n", "\tsetAttr \".spread\" 0.5;\n",
          "createNode mesh -n \"scalpShape\" -p \"rig1\";\n", "createNode furShape -n \"furShape1\" -p \"rig1\";\n",
          "\tsetAttr \".data\" -type \"furData\" 3 1 2 3;\n", "connectAttr \"cache1.out\" \"furShape1.cacheIn\";\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string again = OutputPath(std::string("fur_scene_again.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(again.c_str()), type));
        ASSERT_TRUE(MFileIO::open(MString(again.c_str()), nullptr, true));
        ExpectFurScene(std::string("reopened from ") + type);
    }
    std::string last = OutputPath("fur_scene_last.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(last.c_str()), "mayaAscii"));
    EXPECT_EQ(WithoutComments(ReadFile(last)), WithoutComments(text));

    // The requirement goes only once no node of the plug-in is left; undo brings it back.
    ExpectMelResults({
        {"unknownPlugin -r furTools", "error"},
        {"delete rig1 cache1; unknownPlugin -r furTools; unknownPlugin -q -l", "{}"},
        {"undo; unknownPlugin -q -l", "{furTools}"},
        {"redo; unknownPlugin -q -l", "{}"},
        {"unknownNode -q -rcn persp", "error"},
    });
    ASSERT_TRUE(MFileIO::saveAs(MString(last.c_str()), "mayaAscii"));
    EXPECT_EQ(ReadFile(last).find("furTools"), std::string::npos);
}

TEST_F(MayaUnknownNodes, ThePluginLoadsAfterASceneThatUsesItWasOpened)
{
    // The file names the plug-in, which cannot be found while it opens.
    ASSERT_TRUE(MFileIO::newFile(true));
    Mel("unloadPlugin MayaKitPlugin");
    const char* previousPath = std::getenv("MAYA_PLUG_IN_PATH");
    std::string restore = previousPath ? previousPath : "";
    ::setenv("MAYA_PLUG_IN_PATH", "/nonexistent", 1);
    std::string path = OutputPath("kit_scene.ma");
    WriteFile(path, "//Maya ASCII 2022 scene\nrequires \"MayaKitPlugin\" \"1.0\";\n"
                    "createNode kitSine -n \"s1\";\n\tsetAttr \".in\" 0.5;\n\tsetAttr \".g\" 2;\n");
    ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
    previousPath ? ::setenv("MAYA_PLUG_IN_PATH", restore.c_str(), 1) : ::unsetenv("MAYA_PLUG_IN_PATH");
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_KIT_PLUGIN + "\""));
    // The node read before stays unknown until the scene is opened again; new nodes are the plug-in's.
    ExpectMelResults({
        {"nodeType s1", "unknown"},
        {"kitCreateSine s2; nodeType s2", "kitSine"},
        {"setAttr s2.input 0.5; getAttr s2.output", "0.479426"},
    });
    std::string saved = OutputPath("kit_scene_saved.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(saved.c_str()), "mayaAscii"));
    std::string text = ReadFile(saved);
    EXPECT_EQ(text.find("requires \"MayaKitPlugin\""), text.rfind("requires \"MayaKitPlugin\"")) << text;
    ASSERT_TRUE(MFileIO::open(MString(saved.c_str()), nullptr, true));
    ExpectMelResults({{"nodeType s1", "kitSine"}, {"getAttr s1.output", "0.958851"}, {"unknownPlugin -q -l", "{}"}});
    ASSERT_TRUE(MFileIO::newFile(true));
    EXPECT_TRUE(Mel("unloadPlugin MayaKitPlugin"));
}

} // namespace UnknownNodeTests
