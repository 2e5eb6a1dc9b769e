// The physics node in a scene: script loading from the file and from the saved text, which evaluations reset, the
// detached evaluation at solverTime, the script's parameters as attributes (kinds, values kept over a reload, enum
// clamping, ramp keys, data-generator meshes, refused names), dirty handling, and the pass-through without the
// solver library. Each script records its evaluations, one line each, in a file the test reads.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ZuvoPhysicsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/RunInNewProcess.h"

#include "NativeTools/StringTools.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MRampAttribute.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ZuvoPhysicsNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using HairTestSupport::StraightStrands;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Plugins::Autodesk::Maya::FindAttribute;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ZuvoPhysicsNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::MelText;
using Zantiv::Testing::SetPlugHair;

/// count straight strands of five points along +Y, a unit apart.
std::shared_ptr<Hair> Strands(int count)
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, StraightStrands(count, 5), CoordinateSpace_Object);
    return hair;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

/// The node's plug value as text (getAttr).
std::string Attribute(const std::string& plug)
{
    return MelText("getAttr " + plug);
}

class ZuvoPhysicsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // The library is bound once per process, from the bin folder beside the plug-ins folder of the build.
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PluginLoadPath = Zantiv::ToWideString(HV_PLUGINS_DIR);
        ASSERT_TRUE(ZuvoPhysicsNode::WrappersOk());
        ASSERT_TRUE(Load());
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PluginLoadPath = Zantiv::ToWideString(HV_PLUGINS_DIR);
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HvMeshUtils.mel"));
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/AEZuvoPhysicsNodeTemplate.mel"));
        ASSERT_TRUE(Mel("currentTime 1"));
        ASSERT_TRUE(Mel("createNode ZuvoPhysicsNode -n phys; connectAttr time1.outTime phys.currentTime"));
        ASSERT_TRUE(Mel("setAttr -type \"string\" phys.fileName \"\""));
        SetPlugHair("phys.inputStrands", Strands(2));
    }
    void TearDown() override
    {
        Mel("file -f -new");
        PluginTest::TearDown();
    }

    static ZuvoPhysicsNode& Node()
    {
        return *dynamic_cast<ZuvoPhysicsNode*>(MFnDependencyNode(GetDepNodeByName("phys")).userNode());
    }

    std::string LogPath() const { return scratch_.File("evaluations.txt"); }

    /// A script of the parameter list whose Evaluate appends "<frame> <reset> <topologyChanged> <extra>" to the
    /// evaluation log, extra being a Python expression over parameters.
    std::string RecordingScript(const std::string& parameters, const std::string& extra = "''") const
    {
        return "import zantiv_hirsuvel as h\nimport zantiv_zuvo as z\nZuvoDefaultParameters = (" + parameters + ")\n" +
               "def Evaluate(simulator, time, reset, topologyChanged, parameters, initialState):\n" + "    with open(" +
               Quoted(LogPath()) + ", 'a') as f:\n" +
               "        f.write('%d %d %d %s\\n' % (round(time * 24), reset, topologyChanged, " + extra + "))\n" +
               "    return True\n";
    }
    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

    /// Writes the script into a file of the scratch folder and points fileName at it; the next compute loads it.
    void UseScript(const std::string& name, const std::string& text)
    {
        const std::string path = scratch_.File(name);
        WriteText(path, text);
        ASSERT_TRUE(Mel("setAttr -type \"string\" phys.fileName \"" + path + "\""));
    }

    /// Pulls the output strands at the frame.
    static std::shared_ptr<Hair> At(double frame)
    {
        EXPECT_TRUE(Mel("currentTime " + std::to_string(frame)));
        return GetPlugHair("phys.outputStrands");
    }

    /// The evaluations logged since the last call.
    std::vector<std::string> Evaluations() const
    {
        std::istringstream in(ReadText(LogPath()));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        WriteText(LogPath(), "");
        return lines;
    }

    static bool OutputDirty()
    {
        int dirty = -1;
        EXPECT_TRUE(MGlobal::executeCommand("isDirty phys.outputStrands", dirty));
        return dirty != 0;
    }
};

TEST_F(ZuvoPhysicsNodeTest, TheDefaultScriptIsTheHairSimulatorOfThePlugInsScriptsFolder)
{
    MFnStringData data(ZuvoPhysicsNode::GetFullDefaultFileName());
    const std::string expected = std::string(HV_PLUGIN_SCRIPTS_DIR) + "/Zuvo/HairSimulator.py";
    EXPECT_EQ(std::string(data.string().asChar()), expected);

    // A node pointed at it loads it on its first compute and keeps the text in the scene.
    ASSERT_TRUE(Mel("setAttr -type \"string\" phys.fileName \"" + expected + "\""));
    ASSERT_NE(At(1), nullptr);
    // The text is read line by line, each line ending in CR LF.
    std::string lines = ReadText(expected);
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2))
    {
        lines.insert(at, "\r");
    }
    EXPECT_EQ(Attribute("phys.pythonScript"), lines);
    EXPECT_NE(FindAttribute(GetDepNodeByName("phys"), "gravity"), MObject::kNullObj);
    EXPECT_EQ(Attribute("phys.physicsEngineCount"), "1");
}

TEST_F(ZuvoPhysicsNodeTest, OnlyTheFirstEvaluationAndGoingBackInTimeReset)
{
    UseScript("record.py", RecordingScript("('p1', 'float', 0.5),"));
    At(1);
    At(2);
    At(3);
    // The same time again, through a parameter: no reset.
    ASSERT_TRUE(Mel("setAttr phys.p1 0.75"));
    GetPlugHair("phys.outputStrands");
    At(1);
    At(2);
    // A script's first evaluation also reports a topology change: its simulator has seen no hair yet.
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 ", "2 0 0 ", "3 0 0 ", "3 0 0 ", "1 1 0 ", "2 0 0 "}));
    EXPECT_EQ(Attribute("phys.solverTime"), "2");

    // A new script file read on request resets the next evaluation.
    ASSERT_TRUE(Mel("setAttr phys.explicitUpdate 1"));
    At(3);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"3 1 1 "}));
    // A hair of another topology is a topology change, not a reset.
    SetPlugHair("phys.inputStrands", Strands(3));
    At(4);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"4 0 1 "}));
}

TEST_F(ZuvoPhysicsNodeTest, ADetachedEvaluationRunsAtSolverTimeAndLeavesIt)
{
    UseScript("record.py", RecordingScript(""));
    At(5);
    ASSERT_TRUE(Mel("setAttr phys.solverTime 3"));
    ASSERT_TRUE(Mel("setAttr phys.captureInitialState 3"));
    GetPlugHair("phys.outputStrands");
    EXPECT_EQ(Attribute("phys.solverTime"), "3");
    EXPECT_EQ(Attribute("phys.captureInitialState"), "0");
    EXPECT_NE(ReadLogFile().find("Zuvo simulation detached from scene time. Solver time 3"), std::string::npos);
    At(6);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"5 1 1 ", "3 1 0 ", "6 0 0 "}));
    EXPECT_EQ(Attribute("phys.solverTime"), "6");
}

TEST_F(ZuvoPhysicsNodeTest, AnEmptyFileNameKeepsTheReloadRequestedUntilOneIsNamed)
{
    At(1);
    ASSERT_TRUE(Mel("setAttr phys.explicitUpdate 1"));
    At(2);
    EXPECT_TRUE(Node().IsReloadScriptRequested());
    EXPECT_EQ(Node().GetScriptContext(), nullptr);
    UseScript("record.py", RecordingScript(""));
    At(3);
    EXPECT_FALSE(Node().IsReloadScriptRequested());
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"3 1 1 "}));
}

TEST_F(ZuvoPhysicsNodeTest, TheSavedTextRunsRatherThanTheFileUntilAReloadIsAsked)
{
    UseScript("record.py", RecordingScript("", "'first'"));
    At(1);
    // Another node with the text and the file: the text runs, the file's new content waits for a reload.
    ASSERT_TRUE(Mel("duplicate -n copy phys; connectAttr -f time1.outTime copy.currentTime"));
    WriteText(scratch_.File("record.py"), RecordingScript("", "'second'"));
    SetPlugHair("copy.inputStrands", Strands(2));
    GetPlugHair("copy.outputStrands");
    ASSERT_TRUE(Mel("setAttr phys.explicitUpdate 1"));
    At(2);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 first", "1 1 1 first", "2 1 1 second"}));
}

TEST_F(ZuvoPhysicsNodeTest, ParametersBecomeAttributesWithTheirRangesAndValues)
{
    UseScript("record.py", RecordingScript("('p1', 'float', 0.5, 0.0, 2.0), ('p2', 'int', 3), ('sep', 'Separator')",
                                           "'%g %d' % (parameters['p1'], parameters['p2'])"));
    At(1);
    EXPECT_EQ(Attribute("phys.paramTypesList"), "p1,float, p2,int, sep,Separator, ");
    EXPECT_EQ(Attribute("phys.p1"), "0.5");
    EXPECT_EQ(Attribute("phys.p2"), "3");
    const MObject node = GetDepNodeByName("phys");
    MFnNumericAttribute p1(FindAttribute(node, "p1"));
    double softMin = -1.0;
    double softMax = -1.0;
    ASSERT_TRUE(p1.getSoftMin(softMin));
    ASSERT_TRUE(p1.getSoftMax(softMax));
    EXPECT_EQ(softMin, 0.0);
    EXPECT_EQ(softMax, 2.0);
    EXPECT_EQ(MFnNumericAttribute(FindAttribute(node, "p1")).unitType(), MFnNumericData::kFloat);
    EXPECT_EQ(MFnNumericAttribute(FindAttribute(node, "p2")).unitType(), MFnNumericData::kInt);
    EXPECT_TRUE(FindAttribute(node, "sep").isNull()) << "a separator has no attribute";

    // The user's values reach the script at the next evaluation.
    ASSERT_TRUE(Mel("setAttr phys.p1 1.25; setAttr phys.p2 7"));
    At(2);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 0.5 3", "2 0 0 1.25 7"}));
}

TEST_F(ZuvoPhysicsNodeTest, AReloadKeepsTheValuesOfParametersThatStay)
{
    UseScript("first.py", RecordingScript("('p1', 'float', 0.5), ('p2', 'int', 3), ('e', 'enum', 2, 'a', 'b', 'c')"));
    At(1);
    ASSERT_TRUE(Mel("setAttr phys.p1 1.5; setAttr phys.e 2"));
    UseScript("second.py", RecordingScript("('p1', 'float', 0.5), ('p3', 'int', 7), ('e', 'enum', 0, 'a', 'b')",
                                           "'%g %d %s' % (parameters['p1'], parameters['p3'], parameters['e'])"));
    At(2);
    const MObject node = GetDepNodeByName("phys");
    EXPECT_EQ(Attribute("phys.p1"), "1.5");
    EXPECT_EQ(Attribute("phys.p3"), "7");
    EXPECT_TRUE(FindAttribute(node, "p2").isNull()) << "a parameter that went loses its attribute";
    EXPECT_EQ(Attribute("phys.e"), "1") << "an enum index beyond the new names is clamped";
    EXPECT_TRUE(Shown(1, "Enum parameter value out of range (possibly due to script reload): e"));
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 ", "2 1 1 1.5 7 b"}));
}

TEST_F(ZuvoPhysicsNodeTest, EveryKindOfValuePassesBetweenItsAttributeAndTheScript)
{
    UseScript("kinds.py", RecordingScript("('b', 'bool', False), ('s', 'string', 'hello'), ('t', 'time', 0.5), "
                                          "('g', 'Group', True), ('c', 'ChannelSelector')",
                                          "'%s %s %g %s %d' % (parameters['b'], parameters['s'], parameters['t'], "
                                          "parameters['g'], parameters['c'])"));
    At(1);
    EXPECT_EQ(Attribute("phys.b"), "0");
    EXPECT_EQ(Attribute("phys.s"), "hello");
    EXPECT_EQ(Attribute("phys.t"), "12") << "half a second at 24 frames a second";
    EXPECT_EQ(Attribute("phys.g"), "1");
    EXPECT_EQ(Attribute("phys.c"), "0");
    ASSERT_TRUE(Mel("setAttr phys.b 1; setAttr -type \"string\" phys.s \"bye\"; setAttr phys.t 24; setAttr phys.g 0; "
                    "setAttr phys.c 3"));
    At(2);
    // A group's attribute only shows the group: the script keeps its own value.
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 False hello 0.5 True 0", "2 0 0 True bye 1 True 3"}));
}

TEST_F(ZuvoPhysicsNodeTest, ARampParameterStartsWithSplineKeysAndFollowsItsAttribute)
{
    UseScript("ramp.py", RecordingScript("('curve', 'RampCurve'),", "'%.3f' % parameters['curve'].Evaluate(0.5)"));
    At(1);
    MRampAttribute ramp(GetDepNodeByName("phys"), FindAttribute(GetDepNodeByName("phys"), "curve"));
    MIntArray indices;
    MIntArray interpolations;
    MFloatArray positions;
    MFloatArray values;
    ramp.getEntries(indices, positions, values, interpolations);
    ASSERT_EQ(positions.length(), 3u);
    const float expected[3][2] = {{0.0f, 1.0f}, {0.5f, 0.45f}, {1.0f, 0.0f}};
    for (unsigned k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ(positions[k], expected[k][0]);
        EXPECT_FLOAT_EQ(values[k], expected[k][1]);
        EXPECT_EQ(interpolations[k], int(MRampAttribute::kSpline));
    }
    // An edited ramp is the curve of the next evaluation.
    MFloatArray flat;
    MIntArray linear;
    for (unsigned k = 0; k < 3; ++k)
    {
        flat.append(0.25f);
        linear.append(int(MRampAttribute::kLinear));
    }
    ASSERT_TRUE(ramp.setRamp(flat, positions, linear));
    At(2);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 0.450", "2 0 0 0.250"}));
}

TEST_F(ZuvoPhysicsNodeTest, ADataGeneratorGetsTheMeshesOfItsConnectedElements)
{
    // The meshes are in world space and in element order: the point inside the cube is inside the second mesh.
    UseScript("generator.py", RecordingScript("('colliders', 'DataGenerator'),",
                                              "'%d %s' % (parameters['colliders'].GetObjectCount(), "
                                              "parameters['colliders'].Evaluate([h.Vector3(0, 5, 0)], "
                                              "h.DataGenerationMethod(2)))"));
    At(1);
    ASSERT_TRUE(Mel("polyPlane -n low; polyCube -n high; move 0 5 0 high"));
    ASSERT_TRUE(Mel("connectAttr lowShape.worldMesh[0] phys.colliders[0]"));
    ASSERT_TRUE(Mel("connectAttr highShape.worldMesh[0] phys.colliders[3]"));
    At(2);
    ASSERT_TRUE(Mel("disconnectAttr highShape.worldMesh[0] phys.colliders[3]"));
    At(3);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 0 []", "2 0 0 2 [0.0, 1.0]", "3 0 0 1 [0.0]"}));
}

TEST_F(ZuvoPhysicsNodeTest, ADirtiedParameterAttributeDirtiesTheOutput)
{
    UseScript("record.py", RecordingScript("('p1', 'float', 0.5), ('s', 'string', 'x')"));
    At(1);
    for (const char* change : {"setAttr phys.p1 0.25", "setAttr -type \"string\" phys.s \"y\""})
    {
        GetPlugHair("phys.outputStrands");
        ASSERT_FALSE(OutputDirty());
        ASSERT_TRUE(Mel(change));
        EXPECT_TRUE(OutputDirty()) << change;
    }
}

TEST_F(ZuvoPhysicsNodeTest, ParameterAttributesReadFromASceneAlsoDirtyTheOutput)
{
    UseScript("record.py", RecordingScript("('p1', 'float', 0.5),", "'%g' % parameters['p1']"));
    At(1);
    const std::string scene = scratch_.File("parameters.ma");
    ASSERT_TRUE(Mel("setAttr phys.p1 0.75; file -rename \"" + scene + "\"; file -save -type \"mayaAscii\""));
    ASSERT_TRUE(Mel("file -f -open \"" + scene + "\""));
    SetPlugHair("phys.inputStrands", Strands(2));
    At(2);
    ASSERT_FALSE(OutputDirty());
    ASSERT_TRUE(Mel("setAttr phys.p1 1.25"));
    EXPECT_TRUE(OutputDirty()) << "the attribute came from the scene, not from this node";
    GetPlugHair("phys.outputStrands");
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 0.5", "2 1 1 0.75", "2 0 0 1.25"}));
}

TEST_F(ZuvoPhysicsNodeTest, ParameterNamesNeverReplaceTheNodesOwnAttributes)
{
    UseScript("names.py", RecordingScript("('currentTime', 'int', 4), ('fn', 'int', 1), ('two words', 'int', 3), "
                                          "('ok', 'int', 2)"));
    At(1);
    for (const char* name : {"currentTime", "fn", "two words"})
    {
        EXPECT_TRUE(Shown(1, std::string("Could not create dynamic attribute ") + name)) << name;
    }
    EXPECT_EQ(Attribute("phys.ok"), "2");
    EXPECT_FALSE(MFnAttribute(FindAttribute(GetDepNodeByName("phys"), "currentTime")).isDynamic())
        << "currentTime is still the node's time";
    At(2);
    EXPECT_EQ(Evaluations().size(), 2u);
}

TEST_F(ZuvoPhysicsNodeTest, AScriptThatFailsToLoadLeavesTheRunningOneAndItsAttributes)
{
    UseScript("good.py", RecordingScript("('p1', 'float', 0.5),", "'good'"));
    At(1);
    Evaluations();
    ASSERT_TRUE(Mel("setAttr phys.p1 1.5"));
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {{"raises.py", "raise ValueError('at the top')\n"}, {"missing.py", nullptr}};
    int frame = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.text != nullptr)
        {
            UseScript(c.name, c.text);
        }
        else
        {
            ASSERT_TRUE(Mel("setAttr -type \"string\" phys.fileName \"" + scratch_.File(c.name) + "\""));
        }
        At(frame);
        EXPECT_EQ(Evaluations(), (std::vector<std::string>{std::to_string(frame) + " 0 0 good"}));
        EXPECT_EQ(Attribute("phys.p1"), "1.5");
        EXPECT_TRUE(Shown(2, "could not run; see previous error messages"));
        ++frame;
    }
}

TEST_F(ZuvoPhysicsNodeTest, TheHairTakesTheTransformOfTheShapeItFeedsAndAHiddenShapeIsReported)
{
    ASSERT_TRUE(Mel("createNode transform -n groom; createNode HairShape -n groomShape -p groom"));
    ASSERT_TRUE(Mel("connectAttr phys.outputStrands groomShape.inputHair; move 0 10 0 groom"));
    UseScript("world.py", RecordingScript("", "'%g' % simulator.GetStrandPointsInWorldCoordinates(1)[2][1]"));
    At(1);
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 12"}))
        << "the third point of a strand at y 2, moved by 10";

    const MPlug output(GetDepNodeByName("phys"), ZuvoPhysicsNode::Ports.outputStrands);
    const char* const warning =
        "Running ZuvoPhysics simulation in a hidden hair system can greatly decrease performance";
    Node().PreEvaluationDirtyPlug(output);
    EXPECT_FALSE(Shown(1, warning));
    ASSERT_TRUE(Mel("setAttr groom.visibility 0"));
    Node().PreEvaluationDirtyPlug(output);
    EXPECT_TRUE(Shown(1, warning));
}

/// A script whose solver holds one particle from its first evaluation on.
std::string OneParticleScript()
{
    return "import zantiv_zuvo as z\n"
           "ZuvoDefaultParameters = (('p1', 'float', 0.5),)\n"
           "def Evaluate(simulator, time, reset, topologyChanged, parameters, initialState):\n"
           "    if reset:\n"
           "        _solver.Clear()\n"
           "        _solver.CreateParticles([z.ParticleDescription(x=(1, 2, 3))], z.ParticleInformation.All)\n"
           "    return True\n";
}

TEST_F(ZuvoPhysicsNodeTest, TheCapturedStateIsSavedBesideTheSceneAndReadBackWithTheScript)
{
    UseScript("particle.py", OneParticleScript());
    At(1);
    ASSERT_TRUE(Mel("setAttr phys.captureInitialState 1"));
    GetPlugHair("phys.outputStrands");
    ASSERT_EQ(Node().GetStateCapture().GetParticleCount(), 1);
    EXPECT_EQ(Attribute("phys.captureInitialState"), "0");

    const std::string scene = scratch_.File("shot.ma");
    const std::string capture = scratch_.File("shot.ma_phys.h5");
    ASSERT_TRUE(Mel("file -rename \"" + scene + "\""));
    EXPECT_EQ(std::string(Node().GetDefaultCaptureFileName().resolvedFullName().asChar()), capture);
    ASSERT_TRUE(Mel("file -save -type \"mayaAscii\""));
    EXPECT_TRUE(std::filesystem::exists(capture));
    EXPECT_EQ(Attribute("phys.captureFileName"), "shot.ma_phys.h5");

    ASSERT_TRUE(Mel("file -f -open \"" + scene + "\""));
    // The hair handed in is not saved with the scene (a stack's source gives it again).
    SetPlugHair("phys.inputStrands", Strands(2));
    GetPlugHair("phys.outputStrands");
    EXPECT_EQ(Node().GetStateCapture().GetParticleCount(), 1) << "read back when the saved script is loaded";

    // A capture file that went: the attribute is emptied and nothing is captured.
    std::filesystem::remove(capture);
    ASSERT_TRUE(Mel("setAttr phys.explicitUpdate 1"));
    At(2);
    EXPECT_TRUE(Shown(1, "Cannot find saved Zuvo state: " + capture));
    EXPECT_EQ(Attribute("phys.captureFileName"), "");
    EXPECT_TRUE(Node().GetStateCapture().IsEmpty());
}

TEST_F(ZuvoPhysicsNodeTest, NoCaptureFileIsWrittenWithoutACaptureOrAScenesFolder)
{
    UseScript("particle.py", OneParticleScript());
    At(1);
    const std::string scene = scratch_.File("shot.ma");
    ASSERT_TRUE(Mel("file -rename \"" + scene + "\""));
    ASSERT_TRUE(Mel("file -save -type \"mayaAscii\""));
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("shot.ma_phys.h5"))) << "nothing captured";
    EXPECT_EQ(Attribute("phys.captureFileName"), "");

    // A scene that was never saved has no folder for the capture: nothing is written anywhere.
    ASSERT_TRUE(Mel("file -f -new"));
    ASSERT_TRUE(Mel("createNode ZuvoPhysicsNode -n phys; connectAttr time1.outTime phys.currentTime"));
    SetPlugHair("phys.inputStrands", Strands(2));
    UseScript("particle.py", OneParticleScript());
    At(1);
    ASSERT_TRUE(Mel("setAttr phys.captureInitialState 1"));
    GetPlugHair("phys.outputStrands");
    ASSERT_FALSE(Node().GetStateCapture().IsEmpty());
    const std::filesystem::path unsaved = std::filesystem::current_path() / "_phys.h5";
    Node().SaveInitialState();
    EXPECT_FALSE(std::filesystem::exists(unsaved));
    EXPECT_EQ(Attribute("phys.captureFileName"), "");
}

TEST_F(ZuvoPhysicsNodeTest, DroppingTheCaptureKeepsItsFileInBatchModeAndStrayNamesAreRefused)
{
    UseScript("particle.py", OneParticleScript());
    At(1);
    ASSERT_TRUE(Mel("setAttr phys.captureInitialState 1"));
    GetPlugHair("phys.outputStrands");
    ASSERT_TRUE(Mel("file -rename \"" + scratch_.File("shot.ma") + "\""));
    ASSERT_TRUE(Mel("file -save -type \"mayaAscii\""));
    const std::string capture = scratch_.File("shot.ma_phys.h5");
    ASSERT_TRUE(std::filesystem::exists(capture));

    ASSERT_TRUE(Mel("setAttr phys.captureInitialState 2"));
    At(2);
    EXPECT_TRUE(Node().GetStateCapture().IsEmpty());
    EXPECT_EQ(Attribute("phys.captureFileName"), "");
    EXPECT_TRUE(std::filesystem::exists(capture)) << "the deletion question answers no";

    // A name with a folder part (as a scene file may hold) is never followed: the node's own file is read.
    ASSERT_TRUE(Mel("setAttr -type \"string\" phys.captureFileName \"../elsewhere.h5\""));
    ASSERT_TRUE(Mel("setAttr phys.explicitUpdate 1"));
    At(3);
    EXPECT_TRUE(Shown(1, "The capture file name ../elsewhere.h5 is not a plain file name"));
    EXPECT_EQ(Node().GetStateCapture().GetParticleCount(), 1);
}

TEST_F(ZuvoPhysicsNodeTest, ParameterFilesSaveAndLoadTheAttributeValues)
{
    UseScript("record.py", RecordingScript("('p1', 'float', 0.5), ('p2', 'int', 3)",
                                           "'%g %d' % (parameters['p1'], parameters['p2'])"));
    At(1);
    const std::string file = scratch_.File("values.py");
    ASSERT_TRUE(Mel("setAttr phys.p1 1.5; setAttr phys.p2 9"));
    ASSERT_TRUE(Mel("setAttr -type \"string\" phys.paramFileName \"" + file + "\"; setAttr phys.paramSaveLoad 1"));
    At(2);
    EXPECT_NE(ReadText(file).find("ZuvoSavedParameters"), std::string::npos);

    ASSERT_TRUE(Mel("setAttr phys.p1 0.25; setAttr phys.p2 1; setAttr phys.paramSaveLoad 0"));
    At(3);
    EXPECT_EQ(Attribute("phys.p1"), "1.5");
    EXPECT_EQ(Attribute("phys.p2"), "9");

    // A reset brings the script's defaults back and reports a topology change to the same evaluation.
    ASSERT_TRUE(Mel("setAttr phys.resetParameters 1"));
    At(4);
    EXPECT_EQ(Attribute("phys.p1"), "0.5");
    EXPECT_EQ(Evaluations(), (std::vector<std::string>{"1 1 1 0.5 3", "2 0 0 1.5 9", "3 0 1 1.5 9", "4 0 1 0.5 3"}));

    // A file that cannot be read changes nothing.
    ASSERT_TRUE(Mel("setAttr -type \"string\" phys.paramFileName \"" + scratch_.File("none.py") + "\""));
    At(6);
    EXPECT_TRUE(Shown(2, "Error loading parameters file " + scratch_.File("none.py")));
    EXPECT_EQ(Attribute("phys.p1"), "0.5");

    // A request without a file name is dropped with a warning.
    ASSERT_TRUE(Mel("setAttr -type \"string\" phys.paramFileName \"\""));
    At(5);
    EXPECT_TRUE(Shown(1, "File name must be specified before saving/loading parameters"));
}

TEST(ZuvoPhysicsNode, WithoutTheSolverLibraryTheHairPassesThroughWithAWarning)
{
    Zantiv::Testing::RunInNewProcess(
        []
        {
            struct Test : Zantiv::Testing::PluginTest
            {
                void TestBody() override {}
                using PluginTest::Load;
                using PluginTest::SetUp;
                using PluginTest::Shown;
                using PluginTest::TearDown;
            } test;
            test.SetUp();
            Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PluginLoadPath = L"/no/such/plug-ins";
            ASSERT_FALSE(ZuvoPhysicsNode::WrappersOk());
            ASSERT_TRUE(test.Load());
            ASSERT_TRUE(Mel("createNode ZuvoPhysicsNode -n phys; connectAttr time1.outTime phys.currentTime"));
            SetPlugHair("phys.inputStrands", Strands(2));
            EXPECT_EQ(Attribute("phys.physicsEngineCount"), "0");
            const std::shared_ptr<Hair> output = GetPlugHair("phys.outputStrands");
            ASSERT_NE(output, nullptr);
            EXPECT_EQ(ReadStrand(*output, 1, CoordinateSpace_Object),
                      ReadStrand(*Strands(2), 1, CoordinateSpace_Object));
            EXPECT_TRUE(test.Shown(1, "Zuvo Physics engine not found; python script will not be executed"));
            test.TearDown();
        });
}

} // namespace ZuvoPhysicsNodeTests
