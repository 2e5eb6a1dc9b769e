// A scene curve through the core's curve interface: positions and tangents at normalised and curve parameters, and
// an object that is no curve seen as an empty set.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/CurvesSA.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MDagPath.h>

namespace CurvesSATests
{
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDagPathByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::CurvesSA;
using Zantiv::Testing::Mel;

using CurvesSATest = Zantiv::Testing::PluginTest;

void ExpectPoint(const Vector3& actual, const Vector3& expected)
{
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(actual[k], expected[k], 1e-5f) << k;
    }
}

TEST_F(CurvesSATest, ACurveIsOneCurveSampledAlongItsKnotDomain)
{
    // Degree 1 through three points: knots 0, 1, 2.
    ASSERT_TRUE(Mel("curve -d 1 -p 0 0 0 -p 0 2 0 -p 4 2 0 -n line"));
    MDagPath path = GetDagPathByName("line");
    path.extendToShape();
    const CurvesSA curve(path.node());
    ASSERT_EQ(curve.GetCurveCount(), 1);
    const struct
    {
        float t;
        bool normalized;
        Vector3 point;
    } cases[] = {
        {0.0f, true, Vector3(0.0f, 0.0f, 0.0f)},  {0.25f, true, Vector3(0.0f, 1.0f, 0.0f)},
        {1.0f, true, Vector3(4.0f, 2.0f, 0.0f)},  {1.5f, false, Vector3(2.0f, 2.0f, 0.0f)},
        {2.0f, false, Vector3(4.0f, 2.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        ExpectPoint(curve.EvaluatePosition(0, c.t, c.normalized), c.point);
    }
    const Vector3 tangent = curve.EvaluateTangent(0, 0.75f, true);
    EXPECT_GT(tangent[0], 0.0f);
    EXPECT_NEAR(tangent[1], 0.0f, 1e-5f);
    ExpectPoint(curve.EvaluatePosition(1, 0.5f, true), Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(CurvesSATest, AnotherObjectIsAnEmptySet)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -ch 0"));
    MDagPath path = GetDagPathByName("plane");
    path.extendToShape();
    for (const MObject& object : {path.node(), MObject()})
    {
        const CurvesSA curve(object);
        EXPECT_EQ(curve.GetCurveCount(), 0);
        ExpectPoint(curve.EvaluatePosition(0, 0.5f, true), Vector3(0.0f, 0.0f, 0.0f));
        ExpectPoint(curve.EvaluateTangent(0, 0.5f, true), Vector3(0.0f, 0.0f, 0.0f));
    }
}

} // namespace CurvesSATests
