// The curves-from-strands node: one linear curve per strand through its object-space points, the whole array
// built whatever element is asked for, strands too short for a curve left empty, and the input left as it was.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/CurvesFromStrandsNode.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MPointArray.h>

namespace CurvesFromStrandsNodeTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using HairInputSupport::SetHolderHair;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Testing::Mel;

class CurvesFromStrandsTest : public HairInputSupport::LoadedPluginTest
{
protected:
    void SetUp() override
    {
        LoadedPluginTest::SetUp();
        ASSERT_TRUE(Mel("createNode CurvesFromStrandsNode -n toCurves"));
    }
    static MPlug Curves() { return Zantiv::Plugins::Autodesk::Maya::GetPlugByName("toCurves.outputCurves"); }
    /// The curve of element i; null when the element holds none.
    static MObject Curve(unsigned i)
    {
        MObject value;
        Curves().elementByLogicalIndex(i).getValue(value);
        return value;
    }
    static std::vector<double> Knots(const MObject& curve)
    {
        MDoubleArray knots;
        EXPECT_TRUE(MFnNurbsCurve(curve).getKnots(knots));
        return std::vector<double>(&knots[0], &knots[0] + knots.length());
    }
    static std::vector<Vector3> ControlVertices(const MObject& curve)
    {
        MPointArray points;
        EXPECT_TRUE(MFnNurbsCurve(curve).getCVs(points));
        std::vector<Vector3> result;
        for (unsigned i = 0; i < points.length(); ++i)
        {
            result.emplace_back(float(points[i].x), float(points[i].y), float(points[i].z));
        }
        return result;
    }
};

TEST_F(CurvesFromStrandsTest, TenGuidesOfFivePointsGiveTenLinearCurves)
{
    HairInputSupport::ConnectHolder("toCurves.inputStrands", true);
    SetHolderHair(
        [](Hair& hair)
        {
            HairTestSupport::FillGridHair(hair, 10, 5);
            hair.SetStrandCount(10);
        },
        true);
    const MObject third = Curve(3); // asking for one element builds the whole array
    ASSERT_FALSE(third.isNull());
    EXPECT_EQ(Curves().numElements(), 10u);
    MPlug curves = Curves();
    EXPECT_EQ(curves.evaluateNumElements(), 10u);
    for (unsigned i = 0; i < 10; ++i)
    {
        const MObject curve = Curve(i);
        ASSERT_FALSE(curve.isNull()) << i;
        EXPECT_EQ(MFnNurbsCurve(curve).degree(), 1);
        EXPECT_EQ(MFnNurbsCurve(curve).numCVs(), 5);
        EXPECT_EQ(Knots(curve), (std::vector<double>{0, 1, 2, 3, 4}));
        EXPECT_EQ(ControlVertices(curve)[4], Vector3(float(i), 4.0f, 0.0f));
    }
}

TEST_F(CurvesFromStrandsTest, StrandSpacePointsComeOutInObjectSpaceAndTheInputKeepsItsSpace)
{
    HairInputSupport::ConnectHolder("toCurves.inputStrands");
    SetHolderHair(
        [](Hair& hair)
        {
            HairTestSupport::FillHair(hair,
                                      {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(0, 0, 0), Vector3(0, 2, 0)}});
            hair.SetHasStrandToObjectTransforms(true);
            StrandTransform transforms[2] = {StrandTransform::Identity(), StrandTransform::Identity()};
            transforms[1](0, 3) = 10.0f; // strand 1 moved along x
            hair.SetStrandToObjectTransforms(0, 2, transforms);
        });
    EXPECT_EQ(ControlVertices(Curve(1)), (std::vector<Vector3>{Vector3(10, 0, 0), Vector3(10, 2, 0)}));
    const HairData* input = HairInputSupport::ReadHairData("holder.value");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetHairPointer()->GetCoordinateSpace(), Zantiv::Hirsuvel::CoordinateSpace_Strand)
        << "the node only reads its input";
}

TEST_F(CurvesFromStrandsTest, ShortStrandsLeaveTheirElementEmptyAndNoStrandsGiveNoCurves)
{
    HairInputSupport::ConnectHolder("toCurves.inputStrands");
    SetHolderHair(
        [](Hair& hair)
        {
            HairTestSupport::FillHair(hair,
                                      {{Vector3(0, 0, 0), Vector3(0, 1, 0)},
                                       {Vector3(5, 0, 0)},
                                       {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)}},
                                      Zantiv::Hirsuvel::CoordinateSpace_Object);
        });
    EXPECT_TRUE(Curve(1).isNull()) << "one point makes no curve";
    EXPECT_EQ(MFnNurbsCurve(Curve(0)).numCVs(), 2);
    EXPECT_EQ(MFnNurbsCurve(Curve(2)).numCVs(), 3);

    SetHolderHair([](Hair&) {});
    MPlug curves = Curves();
    EXPECT_EQ(curves.evaluateNumElements(), 0u) << "an empty hair gives an empty array";
}

TEST_F(CurvesFromStrandsTest, NamesItsOperator)
{
    MObject node = Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("toCurves");
    auto* toCurves = dynamic_cast<CurvesFromStrandsNode*>(MFnDependencyNode(node).userNode());
    ASSERT_NE(toCurves, nullptr);
    EXPECT_EQ(toCurves->GetOperatorName(), "CurvesFromStrands");
}

} // namespace CurvesFromStrandsNodeTests
