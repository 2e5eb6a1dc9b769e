// The brushes' screen-space functions: projection and the gathering of strands under a circle, a rectangle or a
// stroke line.
#include "Private/Brushes/BrushScreenSpace.h"

#include "Tests/Private/Brushes/BrushTestSupport.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"

#include <gtest/gtest.h>

namespace BrushScreenSpaceTests
{

using namespace Zantiv::Hirsuvel;
using namespace Zantiv::Hirsuvel::Brushes;
using BrushTestSupport::CameraView;
using HairTestSupport::TestHair;

// An orthographic camera at the origin looking down -Z over a 200 x 200 pixel view of 16 x 16 units: the world
// point (x, y, z) lands on pixel (100 + 12.5 x, 100 + 12.5 y), exactly.
CameraView ExactCamera()
{
    return CameraView::Orthographic(Vector3(0, 0, 0), Vector3(0, 0, -1), 8.0f, 200, 200);
}

struct Gathering
{
    std::vector<int> InArea(IHair& hair, const Vector2& centre, BrushAreaTest test, float sizeX, float sizeY = 0.0f,
                            bool rootsOnly = false, bool backFacing = false, bool selectedOnly = false)
    {
        std::vector<int> out;
        GatherStrandsInBrushArea(hair, centre, float(view.GetWidth()), float(view.GetHeight()),
                                 view.GetProjectionMatrix(), view.GetViewToWorldTransform(), objectToWorld, test, sizeX,
                                 sizeY, rootsOnly, !rootsOnly, backFacing, selectedOnly, out);
        return out;
    }
    std::vector<int> Crossing(IHair& hair, const Vector2& start, const Vector2& end, bool backFacing = false)
    {
        std::vector<int> out;
        GatherStrandsCrossingLine(hair, start, end, float(view.GetWidth()), float(view.GetHeight()),
                                  view.GetProjectionMatrix(), view.GetViewToWorldTransform(), objectToWorld, backFacing,
                                  false, out);
        return out;
    }

    CameraView view = ExactCamera();
    StrandTransform objectToWorld = StrandTransform::Identity();
};

TEST(BrushScreenSpace, ProjectionOfViewAndWorldPoints)
{
    const CameraView view = ExactCamera();
    const Vector2 pixel = ProjectToScreen(view, Vector3(4, -2, -5));
    EXPECT_EQ(pixel, Vector2(150, 75));
    EXPECT_EQ(ProjectViewPointToScreen(Vector3(4, -2, -5), view.GetProjectionMatrix(), 200, 200), pixel);
    // A camera elsewhere: the world point goes through the inverse of its view-to-world transform first.
    const CameraView moved = CameraView::Orthographic(Vector3(10, 0, 0), Vector3(0, 0, -1), 8.0f, 200, 200);
    EXPECT_EQ(ProjectToScreen(moved, Vector3(14, -2, -5)), pixel);
    const CameraView perspective = CameraView::Perspective(Vector3(0, 0, 10), Vector3(0, 0, -1), 1.0f);
    const Vector2 centre = ProjectToScreen(perspective, Vector3(0, 0, 0));
    EXPECT_NEAR(centre.x(), 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y(), 300.0f, 1e-3f);
}

TEST(BrushScreenSpace, AreaBoundariesAreInside)
{
    // One strand whose only non-root point projects at (150, 100); its root at (150, 50).
    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(4, -4, -5), Vector3(4, 0, -5)}}, CoordinateSpace_Object);
    Gathering g;
    const Vector2 centre(100, 100);
    struct Case
    {
        const char* name;
        BrushAreaTest test;
        float sizeX;
        float sizeY;
        bool gathered;
    };
    const Case cases[] = {
        {"on the circle", BrushAreaTest_Circle, 50.0f, 0.0f, true},
        {"just outside the circle", BrushAreaTest_Circle, 49.99f, 0.0f, false},
        {"on the rectangle's right edge", BrushAreaTest_Rectangle, 100.0f, 2.0f, true},
        {"just outside the rectangle", BrushAreaTest_Rectangle, 99.98f, 2.0f, false},
        {"rectangle of no height around the point's row", BrushAreaTest_Rectangle, 100.0f, 0.0f, true},
        {"no area test", BrushAreaTest_None, 1000.0f, 1000.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.InArea(hair, centre, c.test, c.sizeX, c.sizeY),
                  c.gathered ? std::vector<int>{0} : std::vector<int>{});
    }
    // The root alone is not tested, unless only roots are.
    EXPECT_TRUE(g.InArea(hair, Vector2(150, 50), BrushAreaTest_Circle, 5.0f).empty());
    EXPECT_EQ(g.InArea(hair, Vector2(150, 50), BrushAreaTest_Circle, 5.0f, 0.0f, true), std::vector<int>{0});
    EXPECT_TRUE(g.InArea(hair, centre, BrushAreaTest_Circle, 50.0f, 0.0f, true).empty());
    EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Object);
}

TEST(BrushScreenSpace, FiltersBySelectionVisibilityAndFacing)
{
    // Four strands at x = 0 .. 3 with ids 20 .. 23; strand 2 points away from the viewer.
    TestHair hair;
    HairTestSupport::FillHair(hair,
                              {{Vector3(0, 0, -5), Vector3(0, 1, -5)},
                               {Vector3(1, 0, -5), Vector3(1, 1, -5)},
                               {Vector3(2, 0, -5), Vector3(2, 0.5f, -6)},
                               {Vector3(3, 0, -5), Vector3(3, 1, -5)}},
                              CoordinateSpace_Object);
    OperatorTestSupport::SetIds(hair, {20u, 21u, 22u, 23u});
    const unsigned hidden[] = {21u};
    const unsigned frozen[] = {23u};
    const unsigned selected[] = {20u, 22u};
    hair.SetHiddenStrandIds(hidden, 1);
    hair.SetFrozenStrandIds(frozen, 1);
    hair.SetSelectedStrandIds(selected, 2);
    Gathering g;
    const Vector2 centre(120, 100);
    EXPECT_EQ(g.InArea(hair, centre, BrushAreaTest_Circle, 200.0f), (std::vector<int>{0, 2}));
    // Strand 0's root direction is perpendicular to the view axis (dot product 0): kept.
    EXPECT_EQ(g.InArea(hair, centre, BrushAreaTest_Circle, 200.0f, 0.0f, false, true), (std::vector<int>{0}));
    hair.SetSelectedStrandIds(selected, 1);
    EXPECT_EQ(g.InArea(hair, centre, BrushAreaTest_Circle, 200.0f, 0.0f, false, false, true), (std::vector<int>{0}));
    EXPECT_EQ(g.Crossing(hair, Vector2(90, 105), Vector2(150, 105)), (std::vector<int>{0, 2}));
    EXPECT_EQ(g.Crossing(hair, Vector2(90, 105), Vector2(150, 105), true), (std::vector<int>{0}));

    // With strand transforms the root direction is the transform's third axis, turned by the object transform.
    const Matrix3 identity = LinearPart(StrandTransform::Identity());
    EXPECT_EQ(GetStrandRootDirection(hair, identity, 1), Vector3(0, 1, 0));
    hair.SetHasStrandToObjectTransforms(true);
    StrandTransform frame = StrandTransform::Identity();
    hair.SetStrandToObjectTransforms(1, 1, &frame);
    EXPECT_EQ(GetStrandRootDirection(hair, identity, 1), Vector3(0, 0, 1));
}

TEST(BrushScreenSpace, PointsAtOrBehindTheEyeAreNeverGathered)
{
    // A perspective camera at the origin looking down -Z: a strand behind it would project onto the centre.
    TestHair hair;
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 5), Vector3(0, 0, 6)}, {Vector3(0, 0, -5), Vector3(0, 0, -6)}},
                              CoordinateSpace_Object);
    Gathering g;
    g.view = CameraView::Perspective(Vector3(0, 0, 0), Vector3(0, 0, -1), 1.0f);
    EXPECT_EQ(g.InArea(hair, Vector2(400, 300), BrushAreaTest_Circle, 10.0f), (std::vector<int>{1}));
    HairTestSupport::FillHair(hair, {{Vector3(-1, 0, 5), Vector3(1, 0, 5)}, {Vector3(-1, 0, -5), Vector3(1, 0, -5)}},
                              CoordinateSpace_Object);
    EXPECT_EQ(g.Crossing(hair, Vector2(400, 250), Vector2(400, 350)), (std::vector<int>{1}));
}

TEST(BrushScreenSpace, StrokeLineCrossings)
{
    // Strand 0 runs from pixel (100, 100) to (100, 150); strand 1 from (150, 100) to (150, 150); strand 2 is one
    // point; strand 3 has a zero-length segment at (200, 125).
    TestHair hair;
    HairTestSupport::FillHair(hair,
                              {{Vector3(0, 0, -5), Vector3(0, 4, -5)},
                               {Vector3(4, 0, -5), Vector3(4, 4, -5)},
                               {Vector3(2, 2, -5)},
                               {Vector3(8, 2, -5), Vector3(8, 2, -5)}},
                              CoordinateSpace_Object);
    Gathering g;
    struct Case
    {
        const char* name;
        Vector2 start;
        Vector2 end;
        std::vector<int> gathered;
    };
    const Case cases[] = {
        {"across both", Vector2(90, 120), Vector2(160, 120), {0, 1}},
        {"ending on strand 1", Vector2(120, 120), Vector2(150, 120), {1}},
        {"through the end point of strand 0", Vector2(90, 150), Vector2(110, 150), {0}},
        {"collinear with strand 0, not overlapping", Vector2(100, 200), Vector2(100, 300), {0}},
        {"parallel beside strand 0", Vector2(101, 90), Vector2(101, 160), {}},
        {"zero length on the zero-length segment", Vector2(200, 125), Vector2(200, 125), {3}},
        // A stroke of no length is parallel to everything: it takes the segments through its point, and every
        // segment of no length, wherever it lies.
        {"zero length on strand 1", Vector2(150, 120), Vector2(150, 120), {1, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.Crossing(hair, c.start, c.end), c.gathered);
    }
}

} // namespace BrushScreenSpaceTests
