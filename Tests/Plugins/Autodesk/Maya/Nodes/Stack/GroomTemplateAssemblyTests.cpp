// Groom templates on the Maya side: curves to splines and back, the operator type tables, saving a stack (nodes
// outside templates skipped, the extension added, a failed write reported, a stack a load could not rebuild
// refused), the scale of loaded distances, a hair stack saved and loaded onto another plane as one undoable step,
// every operator node type loading back as it was saved, and loads that fail leaving the scene as it was.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/LengthNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Core/Template.h"
#include "Geometry/Native/SplineMesh.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"

#include <maya/MFnDagNode.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MGlobal.h>
#include <maya/MPointArray.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace GroomTemplateAssemblyTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::MelText;

class GroomTemplateTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // Saving walks the stack through the plug-in's MEL procedures, sourced as the plug-in's load does.
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
    }

    /// A cubic curve through the control vertices, as a shape.
    static MObject MakeCurve(const std::vector<MPoint>& cvs)
    {
        MPointArray points;
        for (const MPoint& p : cvs)
        {
            points.append(p);
        }
        MDoubleArray knots;
        const unsigned spans = unsigned(cvs.size()) - 3;
        for (int i = 0; i < 3; ++i)
        {
            knots.append(0.0);
        }
        for (unsigned i = 1; i < spans; ++i)
        {
            knots.append(double(i));
        }
        for (int i = 0; i < 3; ++i)
        {
            knots.append(double(spans));
        }
        MStatus status;
        const MObject transform = MFnNurbsCurve().create(points, knots, 3, MFnNurbsCurve::kOpen, false, true, &status);
        EXPECT_TRUE(status);
        return MFnDagNode(transform).child(0);
    }
};

TEST_F(GroomTemplateTest, CurvesBecomeSplinesAndBack)
{
    const std::vector<MPoint> cvs = {{0, 0, 0}, {0, 1, 0}, {1, 2, 0}, {1, 3, 1}};
    Zantiv::Geometry::SplineMesh splines;
    splines.SetSplineCount(1);
    ASSERT_TRUE(SetSplineFromCurve(MakeCurve(cvs), splines, 0));
    ASSERT_EQ(splines.GetKnotCount(0), 2u);
    MObjectArray curves;
    ASSERT_TRUE(GetHostValue(splines, curves));
    ASSERT_EQ(curves.length(), 1u);
    MPointArray back;
    MFnNurbsCurve(curves[0]).getCVs(back, MSpace::kObject);
    ASSERT_EQ(back.length(), 4u);
    for (unsigned i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(back[i].isEquivalent(cvs[i], 1e-5)) << i;
    }

    // Six control vertices: four knots, whose curve runs through the same ends.
    splines.SetSplineCount(2);
    ASSERT_TRUE(
        SetSplineFromCurve(MakeCurve({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}}), splines, 1));
    EXPECT_EQ(splines.GetKnotCount(1), 4u);
    curves.clear();
    ASSERT_TRUE(GetHostValue(splines, curves));
    ASSERT_EQ(curves.length(), 2u);
    MFnNurbsCurve(curves[1]).getCVs(back, MSpace::kObject);
    EXPECT_EQ(back.length(), 10u);
    EXPECT_TRUE(back[9].isEquivalent(MPoint(0, 5, 0), 1e-5));
}

TEST_F(GroomTemplateTest, ShortCurvesAreRefused)
{
    ASSERT_TRUE(Mel("curve -d 1 -p 0 0 0 -p 0 1 0 -p 0 2 0 -n short"));
    Zantiv::Geometry::SplineMesh splines;
    splines.SetSplineCount(1);
    EXPECT_FALSE(SetSplineFromCurve(MFnDagNode(GetDepNodeByName("short")).child(0), splines, 0));
    EXPECT_EQ(splines.GetKnotCount(0), 0u);
    EXPECT_NE(ReadLogFile().find("is skipped"), std::string::npos);
}

TEST_F(GroomTemplateTest, OperatorTypeTables)
{
    EXPECT_EQ(GetNodeOperatorType(GetMTypeId<LengthNode>()), 10);
    EXPECT_EQ(GetNodeOperatorType(GetMTypeId<HairFromGuidesNode>()), 8);
    EXPECT_EQ(GetNodeOperatorType(MTypeId(TypeIdBlock, 67)), NotAnOperatorType) << "merge node";
    EXPECT_EQ(GetNodeOperatorType(MTypeId(0x7f00, 17)), NotAnOperatorType) << "another block";
    EXPECT_EQ(GetOperatorNodeTypeName(10), "LengthNode");
    EXPECT_EQ(GetOperatorNodeTypeName(25), "") << "the animation cache node is not built";
    const std::pair<Zantiv::Core::OperatorType, const char*> loaded[] = {{31, "ResolveCollisionsNode"},
                                                                         {32, "NormalizeStrandsNode"},
                                                                         {33, "AdoptExternalGuidesNode"},
                                                                         {35, "OscillatorNode"}};
    for (const auto& [type, name] : loaded)
    {
        EXPECT_EQ(GetOperatorNodeTypeName(type), name) << "what saves loads";
    }
}

TEST_F(GroomTemplateTest, SavingSkipsNodesOutsideTemplates)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -ch 0; createNode GuidesFromMeshNode -n guides; createNode LengthNode -n len; "
                    "connectAttr guides.outputGuides len.inputStrands; setAttr len.value 0.5; "
                    "createNode transform -n other; createNode LengthNode -n top"));
    MObjectArray stack;
    for (const char* name : {"top", "other", "len", "guides", "planeShape"})
    {
        stack.append(GetDepNodeByName(name));
    }
    const std::string path = scratch_.File("mygroom");
    ASSERT_TRUE(GetGroomGeometry(stack, 1, path.c_str(), "", true));
    ASSERT_TRUE(std::filesystem::exists(path + ".hvmaya"));

    Zantiv::Core::Template loaded;
    ASSERT_TRUE(
        loaded.Load(Zantiv::ToWideString(path + ".hvmaya"), Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary()));
    ASSERT_EQ(loaded.GetOperators().size(), 3u) << "the base, the guides and the length node; the top row is never "
                                                   "saved";
    EXPECT_EQ(loaded.GetOperators()[0].type, BaseType_PolygonMesh);
    EXPECT_TRUE(loaded.GetOperators()[0].optional);
    EXPECT_EQ(loaded.GetOperators()[1].type, 6);
    EXPECT_EQ(loaded.GetOperators()[2].type, 10);
    EXPECT_STREQ(loaded.GetName(), L"mygroom");

    EXPECT_FALSE(GetGroomGeometry(stack, 1, scratch_.File("missing/folder/groom").c_str(), "", false));
    EXPECT_TRUE(Shown(2, "Unable to write the groom template"));
    MObjectArray single;
    single.append(GetDepNodeByName("planeShape"));
    EXPECT_FALSE(GetGroomGeometry(single, 1, path.c_str(), "", false));
}

TEST_F(GroomTemplateTest, LoadedDistancesFollowTheSceneUnit)
{
    struct UnitCase
    {
        const char* unit;
        double scale;
        double factor;
    };
    for (const UnitCase& c :
         {UnitCase{"cm", 1.0, 1.0}, UnitCase{"cm", 2.0, 2.0}, UnitCase{"m", 2.0, 0.02}, UnitCase{"mm", 1.0, 10.0}})
    {
        ASSERT_TRUE(Mel(std::string("currentUnit -l ") + c.unit));
        EXPECT_NEAR(GetTemplateDistanceFactor(c.scale), c.factor, 1e-6) << c.unit << " " << c.scale;
    }
}

TEST_F(GroomTemplateTest, BaseObjectCompatibility)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -ch 0; curve -d 1 -p 0 0 0 -p 0 1 0 -n line"));
    const MObject mesh = GetDepNodeByName("planeShape");
    const MObject curve = MFnDagNode(GetDepNodeByName("line")).child(0);
    EXPECT_TRUE(IsBaseObjectCompatible(mesh, BaseType_PolygonMesh));
    EXPECT_TRUE(IsBaseObjectCompatible(mesh, BaseType_Sphere));
    EXPECT_FALSE(IsBaseObjectCompatible(mesh, BaseType_Curves));
    EXPECT_TRUE(IsBaseObjectCompatible(curve, BaseType_PolylineMesh));
    EXPECT_FALSE(IsBaseObjectCompatible(curve, BaseType_PolygonMesh));
}

/// Every node of the scene, sorted by name.
std::vector<std::string> SceneNodes()
{
    MStringArray names;
    EXPECT_TRUE(MGlobal::executeCommand("ls", names));
    std::vector<std::string> nodes;
    for (unsigned i = 0; i < names.length(); ++i)
    {
        nodes.emplace_back(names[i].asChar());
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

/// The node connected into the plug, or "".
std::string SourceOf(const std::string& plug)
{
    MStringArray sources;
    EXPECT_TRUE(
        MGlobal::executeCommand(MString(("listConnections -source true -destination false " + plug).c_str()), sources));
    return sources.length() > 0 ? sources[0].asChar() : "";
}

std::string TypeOf(const std::string& node)
{
    MString type;
    EXPECT_TRUE(MGlobal::executeCommand(MString(("nodeType " + node).c_str()), type)) << node;
    return type.asChar();
}

/// The strand ids and object-space points of the hair on the plug.
struct HairValues
{
    std::vector<unsigned> ids;
    std::vector<Vector3> points;
};

HairValues ReadHair(const std::string& plug)
{
    HairValues values;
    const std::shared_ptr<Hair> hair = GetPlugHair(plug);
    EXPECT_NE(hair, nullptr) << plug;
    if (hair != nullptr)
    {
        values.ids.resize(std::size_t(hair->GetStrandCount()));
        hair->GetStrandIds(0, hair->GetStrandCount(), values.ids.data());
        values.points.resize(std::size_t(hair->GetVertexCount()));
        hair->GetVertices(0, hair->GetVertexCount(), values.points.data(), CoordinateSpace_Object);
    }
    return values;
}

void ExpectSameHair(const HairValues& got, const HairValues& want)
{
    EXPECT_EQ(got.ids, want.ids);
    ASSERT_EQ(got.points.size(), want.points.size());
    for (std::size_t i = 0; i < want.points.size(); ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            ASSERT_NEAR(got.points[i][k], want.points[i][k], 1e-5f) << "point " << i;
        }
    }
}

// Guides grown on a plane, hair from the guides and a length change, saved as a template and loaded onto a second
// plane: the same chain with the same values grows the same hair there; undoing the load removes exactly the nodes
// it made, redoing makes the groom again.
TEST_F(GroomTemplateTest, AHairStackLoadsOntoAnotherPlaneAsOneStep)
{
    ASSERT_TRUE(Mel("polyPlane -n planeA -w 10 -h 10 -sx 3 -sy 3 -ch 0; createNode GuidesFromMeshNode -n guidesA; "
                    "connectAttr planeAShape.outMesh guidesA.inputMesh; setAttr guidesA.count 12; "
                    "setAttr guidesA.length 4; setAttr guidesA.pointCount 5"));
    ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hairA; connectAttr guidesA.outputGuides hairA.inputGuides; "
                    "connectAttr planeAShape.outMesh hairA.distributionMesh; setAttr hairA.renderCount 300"));
    ASSERT_TRUE(Mel("createNode LengthNode -n lengthA; connectAttr hairA.outputHair lengthA.inputStrands; "
                    "setAttr lengthA.value 0.5; setAttr lengthA.useScaling 1; createNode transform -n groomA; "
                    "createNode HairShape -n groomAShape -p groomA; "
                    "connectAttr lengthA.outputStrands groomAShape.inputHair"));
    const HairValues original = ReadHair("lengthA.outputStrands");
    ASSERT_FALSE(original.ids.empty());

    MObjectArray stack;
    for (const char* name : {"groomAShape", "lengthA", "hairA", "guidesA", "planeAShape"})
    {
        stack.append(GetDepNodeByName(name));
    }
    const std::string path = scratch_.File("hairStack");
    ASSERT_TRUE(GetGroomGeometry(stack, 1, path.c_str(), "", true));
    Zantiv::Core::Template saved;
    ASSERT_TRUE(
        saved.Load(Zantiv::ToWideString(path + ".hvmaya"), Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary()));
    std::vector<int> types;
    for (const auto& op : saved.GetOperators())
    {
        types.push_back(op.type);
    }
    EXPECT_EQ(types, (std::vector<int>{BaseType_PolygonMesh, 6, 8, 10}));

    ASSERT_TRUE(Mel("polyPlane -n planeB -w 10 -h 10 -sx 3 -sy 3 -ch 0"));
    const std::vector<std::string> before = SceneNodes();
    MString loaded;
    ASSERT_TRUE(MGlobal::executeCommand(MString(("HvLoadGroom -p \"" + path + ".hvmaya\" planeBShape").c_str()), loaded,
                                        false, true));
    const std::string shape = loaded.asChar();
    ASSERT_EQ(TypeOf(shape), "HairShape");
    const std::string length = SourceOf(shape + ".inputHair");
    ASSERT_EQ(TypeOf(length), "LengthNode");
    const std::string hair = SourceOf(length + ".inputStrands");
    ASSERT_EQ(TypeOf(hair), "HairFromGuidesNode");
    const std::string guides = SourceOf(hair + ".inputGuides");
    ASSERT_EQ(TypeOf(guides), "GuidesFromMeshNode");
    EXPECT_EQ(SourceOf(guides + ".inputMesh"), "planeBShape");
    EXPECT_EQ(SourceOf(hair + ".distributionMesh"), "planeBShape");
    double value = 0.0;
    ASSERT_TRUE(MGlobal::executeCommand(MString(("getAttr " + length + ".value").c_str()), value));
    EXPECT_NEAR(value, 0.5, 1e-6);
    ExpectSameHair(ReadHair(length + ".outputStrands"), original);

    const std::vector<std::string> after = SceneNodes();
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(SceneNodes(), before) << "one undo removes everything the load made";
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(SceneNodes(), after);
    ExpectSameHair(ReadHair(length + ".outputStrands"), original);

    // The viewport shows a share of the hair (a display setting, not part of the groom); the render count grows the
    // same hair on both planes too.
    ASSERT_TRUE(Mel("setAttr hairA.isUsingRenderCount 1; setAttr " + hair + ".isUsingRenderCount 1"));
    const HairValues rendered = ReadHair("lengthA.outputStrands");
    EXPECT_GT(rendered.ids.size(), original.ids.size());
    ExpectSameHair(ReadHair(length + ".outputStrands"), rendered);
}

/// The hair on the plug, or no values when the plug gives none (the same on both sides of a load).
HairValues ReadHairIfAny(const std::string& plug)
{
    return GetPlugHair(plug) != nullptr ? ReadHair(plug) : HairValues();
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The node types of the shape's stack, the shape first.
std::vector<std::string> StackTypes(const std::string& shape)
{
    MStringArray names;
    EXPECT_TRUE(MGlobal::executeCommand(MString(("HvGetStackNodes " + shape).c_str()), names));
    std::vector<std::string> types;
    for (unsigned i = 0; i < names.length(); ++i)
    {
        types.push_back(TypeOf(names[i].asChar()));
    }
    return types;
}

/// Where an operator stands in the test stack: on the guides, on the hair grown from them, or as the generator of
/// guides from curves (no mesh and no hair).
enum class Level
{
    Guides,
    Hair,
    Curves
};

struct StackCase
{
    const char* type;
    Level level;
};

/// planeA, guides grown on it, the operator on the guides or on the hair grown from them, a hair shape; or two
/// curves with guides from them into the hair shape.
void BuildStack(const StackCase& c)
{
    ASSERT_TRUE(Mel("createNode transform -n groomA; createNode HairShape -n groomAShape -p groomA"));
    if (c.level == Level::Curves)
    {
        ASSERT_TRUE(
            Mel("curve -d 3 -p 0 0 0 -p 0 1 0 -p 1 2 0 -p 1 3 1 -n c1; "
                "curve -d 3 -p 2 0 0 -p 2 1 0 -p 3 2 0 -p 3 3 1 -n c2; createNode GuidesFromCurvesNode -n guidesA; "
                "connectAttr guidesA.outputGuides groomAShape.inputHair"));
        for (int i = 0; i < 2; ++i)
        {
            const std::string curve = MelText("listRelatives -s c" + std::to_string(i + 1));
            ASSERT_TRUE(Mel("connectAttr " + curve + ".worldSpace[0] guidesA.inputCurve[" + std::to_string(i) + "]"));
        }
        return;
    }
    ASSERT_TRUE(Mel("polyPlane -n planeA -w 10 -h 10 -sx 3 -sy 3 -ch 0; createNode GuidesFromMeshNode -n guidesA; "
                    "connectAttr planeAShape.outMesh guidesA.inputMesh; setAttr guidesA.count 12; "
                    "setAttr guidesA.length 4; setAttr guidesA.pointCount 5; createNode HairFromGuidesNode -n hairA; "
                    "connectAttr planeAShape.outMesh hairA.distributionMesh; setAttr hairA.renderCount 200"));
    const std::string type = c.type;
    const bool shape = type == "EditGuidesShape";
    ASSERT_TRUE(Mel(shape ? "createNode transform -n opAXform; createNode EditGuidesShape -n opA -p opAXform"
                          : "createNode " + type + " -n opA"));
    const std::string input = MelText("listAttr -st inputStrands -st inputHair opA");
    const std::string output = MelText("listAttr -st outputStrands -st outputGuides opA");
    ASSERT_FALSE(input.empty() || output.empty()) << type;
    if (c.level == Level::Guides)
    {
        ASSERT_TRUE(Mel("connectAttr guidesA.outputGuides opA." + input + "; connectAttr opA." + output +
                        " hairA.inputGuides; connectAttr hairA.outputHair groomAShape.inputHair"));
    }
    else
    {
        ASSERT_TRUE(Mel("connectAttr guidesA.outputGuides hairA.inputGuides; connectAttr hairA.outputHair opA." +
                        input + "; connectAttr opA." + output + " groomAShape.inputHair"));
    }
    int hasMesh = 0;
    ASSERT_TRUE(MGlobal::executeCommand("attributeQuery -n opA -ex distributionMesh", hasMesh));
    if (hasMesh != 0)
    {
        ASSERT_TRUE(Mel("connectAttr planeAShape.outMesh opA.distributionMesh"));
    }
}

// A stack with each operator node type that stands in a hair stack, saved and loaded onto another plane (or, from
// curves, on curves the groom makes): the load makes the same stack, which grows the same hair and saves as the
// same groom.
TEST_F(GroomTemplateTest, EveryOperatorNodeTypeLoadsBackAsItWasSaved)
{
    const StackCase cases[] = {
        {"EditGuidesShape", Level::Guides},
        {"AdoptExternalGuidesNode", Level::Guides},
        {"GuideClusterNode", Level::Guides},
        {"CurlNode", Level::Hair},
        {"DetailNode", Level::Hair},
        {"FrizzNode", Level::Hair},
        {"GroundStrandsNode", Level::Hair},
        {"GuidesFromHairNode", Level::Hair},
        {"LengthNode", Level::Hair},
        {"HairClusterNode", Level::Hair},
        {"SurfaceCombNode", Level::Hair},
        {"RotateNode", Level::Hair},
        {"GravityNode", Level::Hair},
        {"SymmetryNode", Level::Hair},
        {"PushAwayFromSurfaceNode", Level::Hair},
        {"MultiplierNode", Level::Hair},
        {"PropagationNode", Level::Hair},
        {"ClumpNode", Level::Hair},
        {"GenerateStrandDataNode", Level::Hair},
        {"ResolveCollisionsNode", Level::Hair},
        {"NormalizeStrandsNode", Level::Hair},
        {"OscillatorNode", Level::Hair},
        {"ChangeWidthNode", Level::Hair},
        {"GuidesFromCurvesNode", Level::Curves},
    };
    const std::string saved = scratch_.File("saved");
    const std::string again = scratch_.File("again");
    std::filesystem::create_directories(saved);
    std::filesystem::create_directories(again);
    for (const StackCase& c : cases)
    {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(Mel("file -f -new"));
        BuildStack(c);
        const HairValues original = ReadHairIfAny("groomAShape.outputHair");
        const std::vector<std::string> types = StackTypes("groomAShape");
        ASSERT_NE(std::find(types.begin(), types.end(), c.type), types.end());
        ASSERT_TRUE(Mel("select -r groomAShape; HvSaveGroom -o -fo -p \"" + saved + "/groom\""));

        std::string target;
        if (c.level != Level::Curves)
        {
            ASSERT_TRUE(Mel("polyPlane -n planeB -w 10 -h 10 -sx 3 -sy 3 -ch 0"));
            target = " planeBShape";
        }
        ASSERT_TRUE(Mel("select -clear"));
        MString shape;
        ASSERT_TRUE(
            MGlobal::executeCommand(MString(("HvLoadGroom -p \"" + saved + "/groom\"" + target).c_str()), shape));
        const std::string loaded = shape.asChar();
        EXPECT_EQ(StackTypes(loaded), types);
        ExpectSameHair(ReadHairIfAny(loaded + ".outputHair"), original);
        ASSERT_TRUE(Mel("select -r " + loaded + "; HvSaveGroom -o -fo -p \"" + again + "/groom\""));
        EXPECT_EQ(ReadText(again + "/groom.hvmaya"), ReadText(saved + "/groom.hvmaya"));
    }
}

// A stack that a load could not make again is not saved: a node whose operator grooms cannot hold, and a stack
// that does not start with guides grown from its base.
TEST_F(GroomTemplateTest, AStackALoadCouldNotRebuildIsNotSaved)
{
    struct Case
    {
        const char* scene;
        const char* refused;
    };
    const Case cases[] = {
        {"polyPlane -n plane -ch 0; createNode GuidesFromMeshNode -n guides; connectAttr planeShape.outMesh "
         "guides.inputMesh; createNode ShellsNode -n shells; connectAttr guides.outputGuides shells.inputStrands; "
         "createNode transform -n groom; createNode HairShape -n groomShape -p groom; "
         "connectAttr shells.outputStrands groomShape.inputHair",
         "shells (ShellsNode): a groom cannot hold its operator"},
        {"polyPlane -n plane -ch 0; createNode HairFromMeshStripsNode -n strips; "
         "connectAttr planeShape.outMesh strips.inputMesh[0]; createNode LengthNode -n len; "
         "connectAttr strips.outputHair len.inputStrands; "
         "createNode transform -n groom; createNode HairShape -n groomShape -p groom; "
         "connectAttr len.outputStrands groomShape.inputHair",
         "len (LengthNode): a groom's stack starts with guides grown from its base object"},
    };
    const std::string path = scratch_.File("refused");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.refused);
        ASSERT_TRUE(Mel("file -f -new"));
        ASSERT_TRUE(Mel(c.scene));
        messages.clear();
        EXPECT_FALSE(Mel("select -r groomShape; HvSaveGroom -fo -p \"" + path + "\""));
        EXPECT_TRUE(Shown(2, c.refused));
        EXPECT_FALSE(std::filesystem::exists(path + ".hvmaya")) << "no file was written";
    }
}

// A load that cannot make its groom leaves the scene as it was and says why: a groom naming an operator no node
// makes is refused before anything is made; one that fails half-way removes what it made and restores the
// selection.
TEST_F(GroomTemplateTest, AGroomThatCannotBeMadeLeavesTheSceneAsItWas)
{
    ASSERT_TRUE(Mel("polyPlane -n planeA -w 10 -h 10 -sx 3 -sy 3 -ch 0; createNode GuidesFromMeshNode -n guidesA; "
                    "connectAttr planeAShape.outMesh guidesA.inputMesh; createNode HairFromGuidesNode -n hairA; "
                    "connectAttr guidesA.outputGuides hairA.inputGuides; "
                    "connectAttr planeAShape.outMesh hairA.distributionMesh; createNode LengthNode -n lengthA; "
                    "connectAttr hairA.outputHair lengthA.inputStrands; createNode transform -n groomA; "
                    "createNode HairShape -n groomAShape -p groomA; "
                    "connectAttr lengthA.outputStrands groomAShape.inputHair"));
    const std::string path = scratch_.File("groom");
    ASSERT_TRUE(Mel("select -r groomAShape; HvSaveGroom -o -fo -p \"" + path + "\""));
    const std::string text = ReadText(path + ".hvmaya");
    const std::size_t length = text.find("<Length");
    ASSERT_NE(length, std::string::npos);
    struct Case
    {
        std::string groom;
        const char* why;
    };
    const Case cases[] = {
        {text.substr(0, length) + "<Cache />" + text.substr(length), "its operator Cache (type 23) makes no node"},
        {text.substr(0, length) + "<Length unknownValue=\"1\" " + text.substr(length + 8),
         "unknownValue parameter is not supported"},
    };
    ASSERT_TRUE(Mel("polyPlane -n planeB -w 10 -h 10 -sx 3 -sy 3 -ch 0; select -r planeA"));
    const std::vector<std::string> before = SceneNodes();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        std::ofstream(path + "Damaged.hvmaya", std::ios::binary) << c.groom;
        messages.clear();
        EXPECT_FALSE(Mel("HvLoadGroom -p \"" + path + "Damaged.hvmaya\" planeBShape"));
        EXPECT_EQ(SceneNodes(), before);
        EXPECT_EQ(MelText("listConnections planeBShape.outMesh"), "");
        EXPECT_EQ(MelText("ls -sl"), "planeA");
        EXPECT_NE(ReadLogFile().find(c.why), std::string::npos);
        EXPECT_TRUE(Shown(2, "nothing of it was kept"));
    }
}

} // namespace GroomTemplateAssemblyTests
