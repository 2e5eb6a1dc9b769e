#include "Tests/Private/HairTestSupport.h"

#include "Geometry/Native/NurbsCurve.h"
#include "Private/ICurves.h"
#include "Private/Operators/Generators/GuidesFromCurvesGenerator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace GuidesFromCurvesTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using Zantiv::Geometry::NurbsCurve;
using Zantiv::Plugins::Hirsuvel::GuidesFromCurvesGenerator;

// An in-memory scene curve: a set of NURBS curves evaluated at parameters normalised over their knot domain.
class NurbsCurves final : public ICurves
{
public:
    NurbsCurves() = default;
    explicit NurbsCurves(const NurbsCurve<3, float>& curve) { curves.push_back(curve); }

    int GetCurveCount() const override { return int(curves.size()); }
    Vector3 EvaluatePosition(int curveIndex, float t, bool normalizedParameter) const override
    {
        const NurbsCurve<3, float>& curve = curves[std::size_t(curveIndex)];
        const float u = normalizedParameter ? curve.firstKnot() + t * (curve.lastKnot() - curve.firstKnot()) : t;
        const auto point = curve.pointAt(u);
        return Vector3(point[0], point[1], point[2]);
    }
    Vector3 EvaluateTangent(int, float, bool) const override { return Vector3(0.0f, 0.0f, 1.0f); }

    std::vector<NurbsCurve<3, float>> curves;
};

// A curve of the given degree through homogeneous control points of weight 1 with a clamped knot vector.
NurbsCurve<3, float> MakeCurve(const std::vector<Vector3>& points, int degree, const std::vector<float>& knots)
{
    std::vector<NurbsCurve<3, float>::HomogeneousPoint> controls;
    for (const Vector3& p : points)
    {
        controls.emplace_back(p[0], p[1], p[2], 1.0f);
    }
    NurbsCurve<3, float> curve;
    curve.reset(controls, knots, degree);
    return curve;
}

// A straight line segment from a to b (degree 1).
NurbsCurves Line(const Vector3& a, const Vector3& b)
{
    return NurbsCurves(MakeCurve({a, b}, 1, {0.0f, 0.0f, 1.0f, 1.0f}));
}

std::vector<StrandTopology> Topologies(const IHair& hair)
{
    std::vector<StrandTopology> topologies(std::size_t(hair.GetStrandCount()));
    EXPECT_TRUE(hair.GetStrandTopologies(0, hair.GetStrandCount(), topologies.data()));
    return topologies;
}

TEST(GuidesFromCurves, Definition)
{
    const auto& definition = GuidesFromCurvesGenerator::GetDefinition();
    EXPECT_STREQ(definition.GetName(), "GuidesFromCurves");
    EXPECT_EQ(definition.type, 7);
    ASSERT_EQ(definition.GetParameterCount(), 1);
    EXPECT_STREQ(definition.GetParameterDefinition(0).name, "pointCount");
    EXPECT_EQ(definition.GetParameterDefinition(0).defaultValue.GetInt(), 10);
    EXPECT_EQ(definition.GetParameterDefinition(0).kind, Zantiv::Core::ParameterKind_Count);
}

TEST(GuidesFromCurves, NoCurvesGiveNoGuides)
{
    TestHair guides;
    HairTestSupport::FillGridHair(guides, 3, 4);
    const NurbsCurves empty;
    for (const std::vector<GuidesFromCurvesGenerator::CurveObject>& list :
         {std::vector<GuidesFromCurvesGenerator::CurveObject>{},
          std::vector<GuidesFromCurvesGenerator::CurveObject>{nullptr, &empty}})
    {
        GuidesFromCurvesGenerator generator(&guides, 10);
        generator.SetCurves(&list);
        EXPECT_TRUE(generator.UpdateState());
        EXPECT_EQ(guides.GetStrandCount(), 0);
        EXPECT_EQ(guides.GetVertexCount(), 0);
    }
}

TEST(GuidesFromCurves, OneGuidePerCurveSkippingOtherObjects)
{
    TestHair guides;
    const NurbsCurves a = Line(Vector3(1, 2, 3), Vector3(1, 5, 3));
    const NurbsCurves b = Line(Vector3(-4, 0, 0), Vector3(-4, 0, 2));
    const NurbsCurves c = Line(Vector3(0, 0, 0), Vector3(3, 0, 0));
    const NurbsCurves notACurve;
    const std::vector<GuidesFromCurvesGenerator::CurveObject> list{&a, &notACurve, nullptr, &b, &c};
    const int P = 4;
    GuidesFromCurvesGenerator generator(&guides, P);
    generator.SetCurves(&list);
    ASSERT_TRUE(generator.UpdateState());

    ASSERT_EQ(guides.GetStrandCount(), 3);
    EXPECT_EQ(guides.GetVertexCount(), 3 * P);
    EXPECT_EQ(guides.GetGlobalStrandPointCount(), P);
    ASSERT_TRUE(guides.HasStrandIds());
    unsigned ids[3];
    ASSERT_TRUE(guides.GetStrandIds(0, 3, ids));
    EXPECT_EQ(std::vector<unsigned>(ids, ids + 3), (std::vector<unsigned>{0, 1, 2}));
    const std::vector<StrandTopology> topologies = Topologies(guides);
    for (int g = 0; g < 3; ++g)
    {
        EXPECT_EQ(topologies[std::size_t(g)].firstVertexIndex, g * P);
        EXPECT_EQ(topologies[std::size_t(g)].pointCount, P);
    }
    MeshSurfacePosition positions[3];
    ASSERT_TRUE(guides.GetSurfaceDependencies(0, 3, positions));
    for (const MeshSurfacePosition& position : positions)
    {
        EXPECT_EQ(position.faceIndex, 0);
        ExpectNear(position.barycentricCoordinate, Vector3(0, 0, 0));
    }

    // Each guide starts at the origin of its strand space; its frame translates to the curve's start.
    const std::vector<std::pair<Vector3, Vector3>> ends{{Vector3(1, 2, 3), Vector3(1, 5, 3)},
                                                        {Vector3(-4, 0, 0), Vector3(-4, 0, 2)},
                                                        {Vector3(0, 0, 0), Vector3(3, 0, 0)}};
    for (int g = 0; g < 3; ++g)
    {
        const StrandTransform transform = guides.GetStrandToObjectTransform(g);
        ExpectNear(transform,
                   [&]
                   {
                       StrandTransform t = StrandTransform::Identity();
                       t.setColumn(3, ends[std::size_t(g)].first);
                       return t;
                   }());
        const std::vector<Vector3> strand = HairTestSupport::ReadStrand(guides, g, CoordinateSpace_Strand);
        ExpectNear(strand.front(), Vector3(0, 0, 0));
        const std::vector<Vector3> object = HairTestSupport::ReadStrand(guides, g, CoordinateSpace_Object);
        for (int i = 0; i < P; ++i)
        {
            const float t = float(i) / float(P - 1);
            ExpectNear(object[std::size_t(i)],
                       ends[std::size_t(g)].first + (ends[std::size_t(g)].second - ends[std::size_t(g)].first) * t);
        }
    }
}

// Points are equally spaced in curve parameter, not in length: on a curve whose first half of parameter covers one
// unit and whose second half covers nine, point i of ten lies at the curve parameter i / 9.
TEST(GuidesFromCurves, PointsFollowTheCurveParameter)
{
    const NurbsCurves uneven(
        MakeCurve({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 0, 0)}, 1, {0.0f, 0.0f, 0.5f, 1.0f, 1.0f}));
    // A cubic with a knot domain of [2, 5], evaluated at parameters 2 + 3 i / 9.
    const NurbsCurve<3, float> cubic = MakeCurve(
        {Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(2, -1, 1), Vector3(3, 0, 4)}, 3, {2, 2, 2, 2, 5, 5, 5, 5});
    const NurbsCurves cubicCurve(cubic);
    const std::vector<GuidesFromCurvesGenerator::CurveObject> list{&uneven, &cubicCurve};
    TestHair guides;
    GuidesFromCurvesGenerator generator(&guides, 10);
    generator.SetCurves(&list);
    ASSERT_TRUE(generator.UpdateState());

    const std::vector<Vector3> first = HairTestSupport::ReadStrand(guides, 0, CoordinateSpace_Object);
    const std::vector<Vector3> second = HairTestSupport::ReadStrand(guides, 1, CoordinateSpace_Object);
    ASSERT_EQ(first.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        const float t = float(i) / 9.0f;
        const float x = t <= 0.5f ? 2.0f * t : 1.0f + 18.0f * (t - 0.5f);
        ExpectNear(first[std::size_t(i)], Vector3(x, 0, 0), 1e-4f);
        const auto expected = cubic.pointAt(2.0f + 3.0f * t);
        ExpectNear(second[std::size_t(i)], Vector3(expected[0], expected[1], expected[2]), 1e-4f);
    }
}

TEST(GuidesFromCurves, CurvesToObjectTransformAndTwoPoints)
{
    const NurbsCurves line = Line(Vector3(1, 0, 0), Vector3(1, 4, 0));
    const std::vector<GuidesFromCurvesGenerator::CurveObject> list{&line};
    TestHair guides;
    GuidesFromCurvesGenerator generator(&guides, 2);
    StrandTransform toObject = StrandTransform::Identity();
    toObject(0, 0) = 2.0f; // x doubled, then moved by (0, 0, 5)
    toObject.setColumn(3, Vector3(0, 0, 5));
    generator.SetCurvesToObjectTransform(toObject);
    generator.SetCurves(&list);
    ASSERT_TRUE(generator.UpdateState());

    // The guide keeps the curve's two ends, carried by the transform: its strand space is centred on the curve's
    // start, so the carried start point lies at (1, 0, 5) - (1, 0, 0) in strand space.
    const std::vector<Vector3> strand = HairTestSupport::ReadStrand(guides, 0, CoordinateSpace_Strand);
    ASSERT_EQ(strand.size(), 2u);
    ExpectNear(strand[0], Vector3(1, 0, 5));
    ExpectNear(strand[1], Vector3(1, 4, 5));
    const std::vector<Vector3> object = HairTestSupport::ReadStrand(guides, 0, CoordinateSpace_Object);
    ExpectNear(object[0], Vector3(2, 0, 5));
    ExpectNear(object[1], Vector3(2, 4, 5));
}

TEST(GuidesFromCurves, FirstPerStrandChannelIsZeroed)
{
    TestHair guides;
    HairTestSupport::FillGridHair(guides, 2, 3);
    guides.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 2);
    const float values[2] = {7.0f, 8.0f};
    ASSERT_TRUE(guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 2, values));
    ASSERT_TRUE(guides.SetStrandChannelData(IHair::StrandDataType::PerStrand, 1, 0, 2, values));

    const NurbsCurves a = Line(Vector3(0, 0, 0), Vector3(0, 1, 0));
    const NurbsCurves b = Line(Vector3(1, 0, 0), Vector3(1, 1, 0));
    const NurbsCurves c = Line(Vector3(2, 0, 0), Vector3(2, 1, 0));
    const std::vector<GuidesFromCurvesGenerator::CurveObject> list{&a, &b, &c};
    GuidesFromCurvesGenerator generator(&guides, 3);
    generator.SetCurves(&list);
    ASSERT_TRUE(generator.UpdateState());
    float channel0[3];
    float channel1[3];
    ASSERT_TRUE(guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 3, channel0));
    ASSERT_TRUE(guides.GetStrandChannelData(IHair::StrandDataType::PerStrand, 1, 0, 3, channel1));
    EXPECT_EQ(std::vector<float>(channel0, channel0 + 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::vector<float>(channel1, channel1 + 3), (std::vector<float>{7, 8, 0}));
}

TEST(GuidesFromCurves, RefusedInputsLeaveTheGuides)
{
    ReportCapture capture;
    EXPECT_THROW(GuidesFromCurvesGenerator(nullptr, 10), std::invalid_argument);

    TestHair guides;
    HairTestSupport::FillGridHair(guides, 2, 3);
    const NurbsCurves line = Line(Vector3(0, 0, 0), Vector3(0, 1, 0));
    const std::vector<GuidesFromCurvesGenerator::CurveObject> list{&line};

    GuidesFromCurvesGenerator noList(&guides, 10);
    EXPECT_FALSE(noList.UpdateState());
    EXPECT_EQ(capture.LastCondition(), "curves_ != nullptr");

    for (int points : {1, 0, -3})
    {
        GuidesFromCurvesGenerator generator(&guides, points);
        generator.SetCurves(&list);
        EXPECT_FALSE(generator.UpdateState()) << points;
    }
    EXPECT_EQ(capture.log.Count(L"Guides from curves need at least 2 points per guide, 1 given"), 1);
    EXPECT_EQ(guides.GetStrandCount(), 2);
    EXPECT_EQ(guides.GetVertexCount(), 6);
}

} // namespace

} // namespace GuidesFromCurvesTests
