// The brush base: falloff weights, crossing fractions, anchoring, brush forms, mirroring, the drag direction, the
// surface frame and the drawing.
#include "Private/Brushes/BrushesBase.h"

#include "Tests/Private/Brushes/BrushStrokeSupport.h"

#include "Private/Mesh/InMemoryPolygonMeshSA.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BrushesBaseTests
{

using namespace Zantiv::Hirsuvel;
using namespace Zantiv::Hirsuvel::Brushes;
using BrushTestSupport::BrushFixture;
using BrushTestSupport::Pixel;
using BrushTestSupport::RecordingDrawable;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

// A brush that opens its protected operations to the tests.
class Probe final : public Base
{
public:
    explicit Probe(Parameters& parameters)
        : Base(parameters)
    {
    }
    std::wstring GetName() const override { return L"Probe"; }

    using Base::GetBrushDirectionVector;
    using Base::UpdateSurfaceBrushFrame;
    void SetChangeTypes(const GuidesChangeTypes& types) { changeTypes_ = types; }
    void SetIncludeRoots(bool on) { includeRoots_ = on; }
    void SetBrushFrame(const StrandTransform& frame) { brushFrame_ = frame; }
};

struct ProbeFixture : BrushFixture
{
    explicit ProbeFixture(float size = 50.0f, float secondSize = 50.0f)
        : probe(parameters)
    {
        parameters.SetBrushSize(size, secondSize);
        probe.UpdateBrushRadius(true);
    }
    bool PressProbe(const Vector2& point)
    {
        parameters.brushPosition_ = point;
        return probe.BrushPressed(point);
    }
    // Guides of the given strands, in object space.
    void Guides(const std::vector<std::vector<Vector3>>& strands)
    {
        HairTestSupport::FillHair(editor.editable, strands, CoordinateSpace_Object);
    }

    Probe probe;
};

// A square in the plane z = 0 facing +Z, 20 units wide, centred on the origin.
InMemoryPolygonMeshSA FacingPlane()
{
    InMemoryPolygonMeshSA mesh;
    mesh.Set({Vector3(-10, -10, 0), Vector3(10, -10, 0), Vector3(10, 10, 0), Vector3(-10, 10, 0)}, {4}, {0, 1, 2, 3});
    mesh.SetVertexNormals(std::vector<Vector3>(4, Vector3(0, 0, 1)));
    return mesh;
}

TEST(BrushesBase, FalloffWeights)
{
    struct Case
    {
        const char* name;
        int shape;
        float size;
        float secondSize;
        bool attenuation;
        std::vector<Vector3> strand;
        std::vector<float> expected;
    };
    const Case cases[] = {
        // 25 px from the centre, 10 px of segment: 10 / 50 * 0.5 * 20 = 2, clamped.
        {"circle, long segment",
         HirsuvelEditGuidesBrushShape_Circle,
         50,
         50,
         false,
         {Vector3(2, -0.8f, 0), Vector3(2, 0, 0)},
         {0, 1}},
        // 2 px of segment: 2 / 50 * 0.5 * 20 = 0.4.
        {"circle, short segment",
         HirsuvelEditGuidesBrushShape_Circle,
         50,
         50,
         false,
         {Vector3(2, -0.16f, 0), Vector3(2, 0, 0)},
         {0, 0.4f}},
        // 60 px from the centre.
        {"circle, outside",
         HirsuvelEditGuidesBrushShape_Circle,
         50,
         50,
         false,
         {Vector3(4.8f, -0.8f, 0), Vector3(4.8f, 0, 0)},
         {0, 0}},
        // dx 20, dy 5 in a 40 x 20 rectangle: 1 - max(0.5, 0.25); the vertex at the cursor's x: 1 - 0.25; dy 15:
        // 1 - 0.75. (The strand is gathered by its vertex at the cursor's x.)
        {"rectangle",
         HirsuvelEditGuidesBrushShape_Rectangle,
         40,
         20,
         false,
         {Vector3(0, -2, 0), Vector3(0, 0.4f, 0), Vector3(1.6f, 0.4f, 0), Vector3(1.6f, 1.2f, 0)},
         {0, 0.75f, 0.5f, 0.25f}},
        // The same with the fall-off along the strand (t itself without a curve).
        {"rectangle, along the strand",
         HirsuvelEditGuidesBrushShape_Rectangle,
         40,
         20,
         true,
         {Vector3(0, -2, 0), Vector3(0, 0.4f, 0), Vector3(1.6f, 0.4f, 0), Vector3(1.6f, 1.2f, 0)},
         {0, 0.25f, 1.0f / 3.0f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProbeFixture f(c.size, c.secondSize);
        f.parameters.SetBrushShape(c.shape);
        f.parameters.useStrandAttenuation_ = c.attenuation;
        f.Guides({c.strand});
        EXPECT_TRUE(f.PressProbe(Pixel(0, 0)));
        const std::vector<float> weights = f.Weights(0);
        ASSERT_EQ(weights.size(), c.expected.size());
        for (std::size_t j = 0; j < weights.size(); ++j)
        {
            EXPECT_NEAR(weights[j], c.expected[j], 1e-5f) << j;
        }
    }
}

TEST(BrushesBase, LineShapeWeighsByTheDistanceToTheStroke)
{
    ProbeFixture f;
    f.parameters.SetBrushShape(HirsuvelEditGuidesBrushShape_Line);
    // The stroke runs from pixel (50, 100) to (150, 100); the strand crosses it at x = 0 with its vertex 1.
    f.Guides({{Vector3(0, -0.8f, 0), Vector3(0, 0, 0), Vector3(0, 0.08f, 0), Vector3(0, 5, 0)}});
    f.editor.ResetVertexWeights();
    LineStroke::Get().start = Pixel(-4, 0);
    LineStroke::Get().end = Pixel(4, 0);
    f.probe.UpdateAffectList(LineStroke::Get().start, LineStroke::Get().end, false);
    ASSERT_EQ(f.probe.GetAffectedStrands(), std::vector<int>{0});
    f.probe.UpdateVertexWeights(false);
    const std::vector<float> weights = f.Weights(0);
    EXPECT_NEAR(weights[1], 1.0f, 1e-6f);                         // on the stroke: 10 / 50 * 1 * 20, clamped
    EXPECT_NEAR(weights[2], 1.0f / 50.0f * 0.98f * 20.0f, 1e-5f); // 1 px off the stroke, 1 px of segment
    EXPECT_EQ(weights[3], 0.0f);                                  // 62.5 px from the stroke
    LineStroke::Get() = LineStroke();

    // A shape other than circle, rectangle and line gathers nothing.
    f.parameters.SetBrushShape(5);
    EXPECT_FALSE(f.probe.UpdateAffectList(Pixel(0, 0), Pixel(0, 0), false));
    EXPECT_TRUE(f.probe.GetAffectedStrands().empty());
}

TEST(BrushesBase, CrossingFractions)
{
    // A strand at x = 0.8 (pixel 110) entering a circle of 40 px around (100, 100) from below.
    ProbeFixture f(40.0f, 40.0f);
    f.Guides({{Vector3(0.8f, -8, 0), Vector3(0.8f, -4, 0), Vector3(0.8f, -2, 0), Vector3(0.8f, 0, 0)}});
    f.PressProbe(Pixel(0, 0));
    f.probe.UpdateVertexWeights(true);
    std::vector<float> weights = f.Weights(0);
    // The outline is a 24-gon: at x = +10 px its edge from (0, -40) to (40 cos 285, 40 sin 285) lies at
    // y = -40 + (40 sin 285 + 40) * 10 / (40 cos 285).
    const float c = 40.0f * std::cos(19.0f * 0.2617994f);
    const float s = 40.0f * std::sin(19.0f * 0.2617994f);
    const float crossing = 100.0f + (-40.0f + (s + 40.0f) * 10.0f / c);
    EXPECT_EQ(weights[1], 0.0f);                                // outside
    EXPECT_NEAR(weights[2], (75.0f - crossing) / 25.0f, 1e-4f); // entering: the share inside
    EXPECT_EQ(weights[3], 0.0f);                                // predecessor inside too

    // With a rectangle the vertex whose predecessor is inside gets 1, the entering one a ratio of squares.
    ProbeFixture g(40.0f, 40.0f);
    g.parameters.SetBrushShape(HirsuvelEditGuidesBrushShape_Rectangle);
    g.Guides({{Vector3(0.8f, -8, 0), Vector3(0.8f, -2.4f, 0), Vector3(0.8f, -0.8f, 0), Vector3(0.8f, 0, 0)}});
    g.PressProbe(Pixel(0, 0));
    g.probe.UpdateVertexWeights(true);
    weights = g.Weights(0);
    // Vertices 2 and 3 follow a vertex inside the rectangle: no edge between them, weight 1.
    EXPECT_EQ(weights[2], 1.0f);
    EXPECT_EQ(weights[3], 1.0f);
    // Vertex 1 at pixel y 70 enters from pixel y 0 across the edge at y 60: (70 - 60)^2 / 70^2.
    EXPECT_NEAR(weights[1], 100.0f / 4900.0f, 1e-5f);
}

TEST(BrushesBase, TrackingOnlyWithChangeKinds)
{
    ProbeFixture f;
    f.Guides({{Vector3(0, -1, 0), Vector3(0, 0, 0)}});
    f.probe.SetChangeTypes(GuidesChangeTypes());
    f.PressProbe(Pixel(0, 0));
    EXPECT_FALSE(f.editor.GetChangeTypes().Any());
    f.probe.PostCompute();
    EXPECT_TRUE(f.editor.committed.empty());

    ProbeFixture g;
    g.Guides({{Vector3(0, -1, 0), Vector3(0, 0, 0)}});
    g.PressProbe(Pixel(0, 0));
    EXPECT_TRUE(g.editor.GetChangeTypes().shape);
    EXPECT_TRUE(g.editor.GetChangeTypes().roots);
    EXPECT_FALSE(g.editor.GetChangeTypes().rotation);
    g.probe.PostCompute();
    EXPECT_EQ(g.editor.committed.size(), 1u);
}

TEST(BrushesBase, AnchorAndRespectedWeights)
{
    ProbeFixture f;
    // Strand 0's tip is 2.5 px from the cursor, strand 1's 12.5 px; a one-point strand sits on the cursor.
    f.Guides({{Vector3(0.2f, -2, 0), Vector3(0.2f, 0, 0)}, {Vector3(1, -2, 0), Vector3(1, 0, 0)}, {Vector3(0, 0, 0)}});
    f.PressProbe(Pixel(0, 0));
    EXPECT_EQ(f.probe.GetAffectedStrands(), (std::vector<int>{0, 1}));
    ExpectNear(f.probe.GetAnchor(), Vector3(0.2f, 0, 0), 1e-6f);
    EXPECT_NEAR(f.probe.GetDepth(), std::sqrt(0.04f + 100.0f), 1e-4f);
    // The brush plane faces the viewer through the anchor.
    ExpectNear(f.probe.GetBrushFrame().column(2), Vector3(0, 0, -1), 1e-6f);
    ExpectNear(f.probe.GetBrushFrame().column(3), Vector3(0.2f, 0, 0), 1e-6f);
    EXPECT_GT(f.Weights(0)[1], 0.0f);

    // Respecting the editor's weights: none are computed at the press, the anchor is the nearest affected point.
    ProbeFixture g;
    g.parameters.respectVertexWeights_ = true;
    g.Guides({{Vector3(1, -2, 0), Vector3(1, 0, 0)}, {Vector3(0.2f, -2, 0), Vector3(0.2f, 0, 0)}});
    g.PressProbe(Pixel(0, 0));
    ExpectNear(g.probe.GetAnchor(), Vector3(0.2f, 0, 0), 1e-6f);
    EXPECT_EQ(g.Weights(1)[1], 0.0f);

    // A one-point strand gets no weight, with or without roots, and never anchors the brush.
    for (bool roots : {false, true})
    {
        ProbeFixture h;
        h.parameters.SetAffectByRootsOnly(true);
        h.probe.SetIncludeRoots(roots);
        h.Guides({{Vector3(0, 0, 0)}, {Vector3(2, 0, 0), Vector3(2, 1, 0)}});
        h.PressProbe(Pixel(0, 0));
        EXPECT_EQ(h.probe.GetAffectedStrands(), (std::vector<int>{0, 1}));
        EXPECT_EQ(h.Weights(0)[0], 0.0f);
        ExpectNear(h.probe.GetAnchor(), roots ? Vector3(2, 0, 0) : Vector3(2, 1, 0), 1e-6f);
    }
}

TEST(BrushesBase, BrushFormsAndTheSurfaceBrush)
{
    const InMemoryPolygonMeshSA mesh = FacingPlane();
    ProbeFixture f;
    f.parameters.distributionMesh_ = &mesh;
    f.Guides({{Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3(1, 0, 2)}, {Vector3(6, 0, 0), Vector3(6, 0, 1)}});
    // Control alone switches to the surface form; with Shift it does not.
    f.probe.BrushHovered(Pixel(0, 0), Pixel(0, 0), Modifier_Control | Modifier_Shift);
    EXPECT_FALSE(f.probe.IsSurfaceMode());
    f.probe.BrushHovered(Pixel(0, 0), Pixel(0, 0), Modifier_Control);
    ASSERT_TRUE(f.probe.IsSurfaceMode());
    // On the surface the frame sits on the hit along the normal, and 50 px are 4 units at depth 10.
    ExpectNear(f.probe.GetBrushFrame().column(3), Vector3(0, 0, 0), 1e-5f);
    ExpectNear(f.probe.GetBrushFrame().column(2), Vector3(0, 0, 1), 1e-6f);
    EXPECT_NEAR(f.probe.GetDepth(), 10.0f, 1e-5f);
    EXPECT_NEAR(f.probe.GetRadius(), 4.0f, 1e-5f);
    f.parameters.SetBrushSize(25.0f, 25.0f);
    f.probe.UpdateBrushRadius(false);
    EXPECT_NEAR(f.probe.GetRadius(), 2.0f, 1e-5f);

    // Pressing on the surface: the strands within the radius, every vertex but the root weighted 0.2.
    EXPECT_TRUE(f.PressProbe(Pixel(0, 0)));
    EXPECT_EQ(f.probe.GetAffectedStrands(), std::vector<int>{0});
    EXPECT_EQ(f.Weights(0), (std::vector<float>{0.0f, 0.2f, 0.2f}));

    // With the surface brush preferred the same keys give the screen form.
    f.parameters.useSurfaceBrush_ = true;
    f.probe.BrushHovered(Pixel(0, 0), Pixel(0, 0), Modifier_Control);
    EXPECT_FALSE(f.probe.IsSurfaceMode());
    f.probe.BrushHovered(Pixel(0, 0), Pixel(0, 0), 0);
    EXPECT_TRUE(f.probe.IsSurfaceMode());
    EXPECT_NEAR(f.probe.GetRadius(), 2.0f, 1e-5f);

    // Off the mesh the frame stays and the depth is the guides' origin's; without a mesh nothing changes.
    const StrandTransform frame = f.probe.GetBrushFrame();
    EXPECT_FALSE(f.probe.UpdateSurfaceBrushFrame(Pixel(20, 20)));
    EXPECT_EQ(f.probe.GetBrushFrame(), frame);
    f.parameters.distributionMesh_ = nullptr;
    EXPECT_FALSE(f.probe.UpdateSurfaceBrushFrame(Pixel(0, 0)));
    EXPECT_EQ(f.probe.GetBrushFrame(), frame);
}

TEST(BrushesBase, DragDirectionOnTheBrushPlane)
{
    ReportCapture capture;
    ProbeFixture f;
    f.Guides({{Vector3(0, -1, 0), Vector3(0, 0, 0)}});
    f.PressProbe(Pixel(0, 0));
    ExpectNear(f.probe.GetBrushDirectionVector(Pixel(0, 0), Pixel(2, -1)), Vector3(2, -1, 0), 1e-5f);

    // A brush plane seen edge-on: no direction, and the report.
    StrandTransform edgeOn = StrandTransform::LookAt(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    f.probe.SetBrushFrame(edgeOn);
    EXPECT_EQ(f.probe.GetBrushDirectionVector(Pixel(0, 0), Pixel(1, 0)), Vector3(0, 0, 0));
    EXPECT_EQ(capture.LastMessage(), "brushWorldPlane.GetIntersection( fromWorldRay, &fromViewRayIntersection )");

    // A surface brush seen edge-on starts no stroke at all.
    const InMemoryPolygonMeshSA mesh = FacingPlane();
    ProbeFixture g;
    g.parameters.distributionMesh_ = &mesh;
    g.Guides({{Vector3(0, -1, 0), Vector3(0, 0, 0)}});
    g.probe.BrushHovered(Pixel(0, 0), Pixel(0, 0), Modifier_Control);
    g.probe.SetBrushFrame(edgeOn);
    EXPECT_FALSE(g.PressProbe(Pixel(0, 0)));
    EXPECT_FALSE(g.editor.GetChangeTypes().Any());
}

TEST(BrushesBase, MirroredBrushGathersTheMirrorImages)
{
    ProbeFixture f(30.0f, 30.0f);
    f.parameters.SetMirrorEnabled(true);
    f.parameters.SetBrushMirrorAxis(Axis_X);
    f.parameters.mirrorInWorldSpace_ = true;
    // Strand 0 at x = -2 is the mirror image of a strand under the brush at x = 2.
    f.Guides({{Vector3(-2, -1, 0), Vector3(-2, 0, 0)}, {Vector3(7, -1, 0), Vector3(7, 0, 0)}});
    f.PressProbe(Pixel(2, 0));
    EXPECT_TRUE(f.probe.GetAffectedStrands().empty());
    EXPECT_EQ(f.probe.GetMirroredAffectedStrands(), std::vector<int>{0});
    EXPECT_NEAR(f.Weights(0)[1], 1.0f, 1e-6f);
    EXPECT_EQ(f.Weights(1)[1], 0.0f);
}

TEST(BrushesBase, SegmentIntersections)
{
    struct Case
    {
        const char* name;
        Vector2 a0, a1, b0, b1;
        int count;
        Vector2 first, second;
    };
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}, {1, 1}},
        {"touching at an end", {0, 0}, {1, 1}, {1, 1}, {2, 0}, 1, {1, 1}, {1, 1}},
        {"apart", {0, 0}, {1, 1}, {3, 0}, {2, 1}, 0, {0, 0}, {0, 0}},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, {0, 0}, {0, 0}},
        {"overlapping, clipped to b", {0, 0}, {4, 0}, {1, 0}, {6, 0}, 2, {1, 0}, {4, 0}},
        {"collinear, apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, {0, 0}, {0, 0}},
        {"a point on b", {1, 0}, {1, 0}, {0, 0}, {2, 0}, 1, {1, 0}, {1, 0}},
        {"b a point on a", {0, 0}, {2, 2}, {1, 1}, {1, 1}, 1, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector2 first(0, 0);
        Vector2 second(0, 0);
        const int count = Base::IntersectSegments(c.a0, c.a1, c.b0, c.b1, first, second);
        EXPECT_EQ(count, c.count);
        if (count > 0)
        {
            EXPECT_NEAR(first.x(), c.first.x(), 1e-6f);
            EXPECT_NEAR(first.y(), c.first.y(), 1e-6f);
            EXPECT_NEAR(second.x(), c.second.x(), 1e-6f);
            EXPECT_NEAR(second.y(), c.second.y(), 1e-6f);
        }
    }
}

TEST(BrushesBase, DrawsTheOutlineAndTheLabel)
{
    BrushFixture f;
    Base& brush = f.Use(HirsuvelEditGuidesBrushType_Comb, 30.0f);
    f.parameters.SetStrength(0.5f);
    f.parameters.brushPosition_ = Vector2(60, 70);
    RecordingDrawable drawable;
    brush.Draw(drawable);
    ASSERT_EQ(drawable.texts.size(), 1u);
    EXPECT_EQ(drawable.texts[0], L"[ Move ] 0.5");
    EXPECT_EQ(drawable.textPositions[0], Vector2(20, 70));
    EXPECT_EQ(drawable.textColors[0], Vector3(1, 1, 1));
    ASSERT_EQ(drawable.strips.size(), 1u);
    const RecordingDrawable::Strip& circle = drawable.strips[0];
    EXPECT_TRUE(circle.is2d);
    EXPECT_TRUE(circle.closed);
    ASSERT_EQ(circle.points2d.size(), 24u);
    EXPECT_NEAR(circle.points2d[0].x(), 90.0f, 1e-5f);
    EXPECT_NEAR(circle.points2d[6].y(), 100.0f, 1e-4f);
    // Red for full strength, yellow for none: half strength is (1, 0.5, 0.1).
    EXPECT_EQ(circle.color, Vector3(1, 0.5f, 0.1f));

    // A Line stroke under way: a circle at each end and the segment between.
    f.parameters.SetBrushShape(HirsuvelEditGuidesBrushShape_Line);
    LineStroke::Get().active = true;
    LineStroke::Get().start = Vector2(10, 10);
    LineStroke::Get().end = Vector2(50, 10);
    drawable.strips.clear();
    brush.Draw(drawable);
    ASSERT_EQ(drawable.strips.size(), 3u);
    EXPECT_EQ(drawable.strips[1].points2d, (std::vector<Vector2>{Vector2(10, 10), Vector2(50, 10)}));
    EXPECT_FALSE(drawable.strips[1].closed);
    EXPECT_NEAR(drawable.strips[2].points2d[0].x(), 80.0f, 1e-5f);
    LineStroke::Get() = LineStroke();
}

} // namespace BrushesBaseTests
