// The end of a scene as the tools see it: the callback runs before a new scene and before a file opened in the
// current one's place, and every tool context, set up on its target in the middle of a gesture, lets go of what it
// held of the scene when a new scene or another file replaces it, takes input there without touching what went, and
// works on its target in the next scene.
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/SceneClosingCallback.h"

#include <maya/MObjectHandle.h>

#include <maya/MHostContext.h>
#include <maya/MPxContext.h>
#include <maya/MUIDrawManager.h>

#include <stdexcept>

namespace SceneClosingCallbackTests
{
using Zantiv::Plugins::Autodesk::Maya::SceneClosingCallback;
using Zantiv::Testing::Mel;
using Zantiv::Testing::MelText;

class SceneClosing : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }
};

TEST_F(SceneClosing, RunsBeforeANewSceneAndAFileOpenedOnly)
{
    const std::string scene = scratch_.File("scene.ma");
    ASSERT_TRUE(Mel("file -rename \"" + scene + "\"; file -f -save -type \"mayaAscii\""));
    int runs = 0;
    SceneClosingCallback callback;
    callback.Register([&runs] { ++runs; });
    ASSERT_TRUE(Mel("file -f -new"));
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(Mel("file -f -open \"" + scene + "\""));
    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(Mel("file -f -save; file -import \"" + scene + "\"; polyPlane -n more -ch 0"));
    EXPECT_EQ(runs, 2) << "saving, importing and editing keep the scene";

    // An exception goes no further than a report; a removed callback runs no more.
    callback.Register([] { throw std::runtime_error("dropped badly"); });
    ASSERT_TRUE(Mel("file -f -new"));
    EXPECT_TRUE(Shown(2, "dropped badly"));
    callback.Register([&runs] { ++runs; });
    callback.Remove();
    ASSERT_TRUE(Mel("file -f -new"));
    EXPECT_EQ(runs, 2);
}

/// A tool: its context command, the node it works on, and the manipulators it has there once set up and used.
struct ToolCase
{
    const char* contextCommand;
    const char* target;
    std::size_t manipulators;
};

class ToolsAcrossScenes : public SceneClosing
{
protected:
    void SetUp() override
    {
        SceneClosing::SetUp();
        // The brush picker procedures the plug-in sources from its scripts folder.
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
    }

    /// A target for every tool: guides grown on a plane, edited in a shape, hair from them through clumping,
    /// combing, gravity and symmetry into a hair shape; a card of mesh strips; a weaver over the plane.
    static void BuildTargets()
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0; createNode GuidesFromMeshNode -n gfm; "
                        "connectAttr planeShape.outMesh gfm.inputMesh; setAttr gfm.count 20; setAttr gfm.pointCount 5; "
                        "setAttr gfm.length 2; createNode EditGuidesShape -n eg; "
                        "connectAttr gfm.outputGuides eg.inputStrands"));
        ASSERT_TRUE(
            Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 60; "
                "connectAttr planeShape.outMesh hfg.distributionMesh; connectAttr eg.outputStrands "
                "hfg.inputGuides; createNode ClumpNode -n clump; connectAttr hfg.outputHair clump.inputStrands; "
                "connectAttr planeShape.outMesh clump.distributionMesh; createNode SurfaceCombNode -n comb; "
                "connectAttr clump.outputStrands comb.inputStrands; "
                "connectAttr planeShape.outMesh comb.distributionMesh"));
        ASSERT_TRUE(
            Mel("createNode GravityNode -n gravity; connectAttr comb.outputStrands gravity.inputStrands; "
                "createNode SymmetryNode -n symmetry; connectAttr gravity.outputStrands symmetry.inputStrands; "
                "createNode transform -n groom; createNode HairShape -n groomShape -p groom; "
                "connectAttr symmetry.outputStrands groomShape.inputHair; getAttr -type groomShape.outputHair"));
        ASSERT_TRUE(Mel("polyPlane -n card -w 1 -h 4 -sx 1 -sy 4 -ch 0; createNode HairFromMeshStripsNode -n strips; "
                        "connectAttr cardShape.outMesh strips.inputMesh[0]; getAttr -type strips.outputHair; "
                        "createNode transform -n weaverXf; createNode WeaverNode -n wv -p weaverXf; "
                        "connectAttr planeShape.worldMesh[0] wv.targetMesh; getAttr -type wv.outputGuides"));
    }

    /// Hover, enter, a press and a drag over the middle of the view: a gesture under way.
    static void StartGesture()
    {
        for (const char* input : {"-enter 320 240", "-move 330 240", "-press 320 240", "-drag 335 245"})
        {
            Mel(std::string("hostPanelInput ") + input);
        }
    }

    /// Every kind of input the panel passes to the tool, and a draw of the tool's manipulators.
    static void SendEveryInput()
    {
        for (const char* input : {"-enter 320 240", "-move 330 240", "-press 320 240", "-drag 340 250",
                                  "-release 340 250", "-kp b", "-kr b", "-leave"})
        {
            Mel(std::string("hostPanelInput ") + input);
        }
        MHWRender::MUIDrawManager drawManager;
        MHostDrawManipulators("modelPanel4", drawManager);
    }

    /// Selects the target and uses the tool there (enter, hover, a click, which may select as Maya's selection
    /// does, and the target selected again); the tool's manipulators after it.
    static std::size_t UseOn(const std::string& target, MPxContext& context)
    {
        EXPECT_TRUE(Mel("select -r " + target));
        for (const char* input : {"-enter 320 240", "-move 330 240", "-press 320 240", "-release 320 240"})
        {
            Mel(std::string("hostPanelInput ") + input);
        }
        EXPECT_TRUE(Mel("select -r " + target));
        return context.hostManipulators().size();
    }
};

// Each tool in turn, set up on its target with a gesture under way: a new scene, then another file opened, leaves it
// holding no manipulator of the scene that went; input of every kind after either touches nothing of that scene
// (the sanitizer build sees any read of it), and the tool works on the target of the next scene as it did before.
TEST_F(ToolsAcrossScenes, EveryToolLetsGoOfTheSceneThatGoes)
{
    const ToolCase tools[] = {
        {"hirsuvelBrushTool", "eg", 1},
        {"HvHairSelectionTool", "eg", 0},
        {"HvIsolateHairTool", "groomShape", 0},
        {"HvMeshStripManipulationTool", "strips", 1},
        {"HvClumpHairManipulationTool", "clump", 1},
        {"HvClumpManipulationTool", "clump", 1},
        {"HvWeaverFaceManipulationTool", "wv", 1},
        {"HvWeaverEdgeManipulationTool", "wv", 1},
        {"HvRotateStrandManipulationTool", "eg", 1},
        {"HvPlantGuideTool", "eg", 0},
        {"HvDrawStrandsTool", "eg", 0},
        {"HvPartingManipulationTool", "hfg", 1},
        {"HvSinkManipulationTool", "comb", 1},
        {"HvGravityManipulationTool", "gravity", 1},
        {"HvSymmetryManipulationTool", "symmetry", 1},
    };
    const std::string scene = scratch_.File("targets.ma");
    for (const ToolCase& tool : tools)
    {
        SCOPED_TRACE(tool.contextCommand);
        ASSERT_TRUE(Mel("file -f -new"));
        BuildTargets();
        const std::string name = MelText(tool.contextCommand);
        MPxContext* context = MHostFindContext(name.c_str());
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(Mel("select -r " + std::string(tool.target) + "; setToolTo " + name));
        EXPECT_EQ(UseOn(tool.target, *context), tool.manipulators) << "before";
        ASSERT_TRUE(Mel("file -rename \"" + scene + "\"; file -f -save -type \"mayaAscii\""));
        StartGesture();

        ASSERT_TRUE(Mel("file -f -new"));
        EXPECT_TRUE(context->hostManipulators().empty()) << "after a new scene";
        SendEveryInput();
        BuildTargets();
        EXPECT_EQ(UseOn(tool.target, *context), tool.manipulators) << "in the new scene";

        StartGesture();
        ASSERT_TRUE(Mel("file -f -open \"" + scene + "\""));
        // Reading the file selects each node it makes, as Maya's createNode does: a tool that follows the
        // selection may have made manipulators for them, but none of the scene that went.
        for (const MObject& manipulator : context->hostManipulators())
        {
            EXPECT_TRUE(MObjectHandle(manipulator).isValid()) << "after a file opened";
        }
        SendEveryInput();
        EXPECT_EQ(UseOn(tool.target, *context), tool.manipulators) << "in the opened scene";
    }
}

} // namespace SceneClosingCallbackTests
