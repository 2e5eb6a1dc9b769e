// Groom templates on the Maya side: curves to splines and back, the operator type tables, saving a stack (nodes
// outside templates skipped, the extension added, a failed write reported), the scale of loaded distances, and a
// hair stack saved and loaded onto another plane as one undoable step.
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
#include <maya/MPointArray.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace GroomTemplateAssemblyTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;

class GroomTemplateTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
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
    EXPECT_EQ(GetOperatorNodeTypeName(25), "") << "saved, not loaded";
}

TEST_F(GroomTemplateTest, SavingSkipsNodesOutsideTemplates)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -ch 0; createNode LengthNode -n len; setAttr len.value 0.5; "
                    "createNode transform -n other; createNode LengthNode -n top"));
    MObjectArray stack;
    for (const char* name : {"top", "other", "len", "planeShape"})
    {
        stack.append(GetDepNodeByName(name));
    }
    const std::string path = scratch_.File("mygroom");
    ASSERT_TRUE(GetGroomGeometry(stack, 1, path.c_str(), "", true));
    ASSERT_TRUE(std::filesystem::exists(path + ".hvmaya"));

    Zantiv::Core::Template loaded;
    ASSERT_TRUE(
        loaded.Load(Zantiv::ToWideString(path + ".hvmaya"), Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary()));
    ASSERT_EQ(loaded.GetOperators().size(), 2u) << "the base and the length node; the top row is never saved";
    EXPECT_EQ(loaded.GetOperators()[0].type, BaseType_PolygonMesh);
    EXPECT_TRUE(loaded.GetOperators()[0].optional);
    EXPECT_EQ(loaded.GetOperators()[1].type, 10);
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

} // namespace GroomTemplateAssemblyTests
