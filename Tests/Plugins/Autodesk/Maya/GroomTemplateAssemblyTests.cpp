// Groom templates on the Maya side: curves to splines and back, the operator type tables, saving a stack (nodes
// outside templates skipped, the extension added, a failed write reported) and the scale of loaded distances.
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/GroomTemplateAssembly.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/LengthNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Core/Template.h"
#include "Geometry/Native/SplineMesh.h"
#include "NativeTools/StringTools.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"

#include <maya/MFnDagNode.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MPointArray.h>

#include <filesystem>

namespace GroomTemplateAssemblyTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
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

} // namespace GroomTemplateAssemblyTests
