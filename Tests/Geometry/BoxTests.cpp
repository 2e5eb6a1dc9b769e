/*
 * Checks boxes of one to three dimensions over int, float and double: empty and flat boxes, union,
 * clipping, transforms, measures, corner order and planar intersection. Each test builds its own
 * boxes and shares no state with the others, so they can run in any order. Within a test, though,
 * several checks follow one box through successive changes, so a new step in the middle shifts the
 * values expected after it. Two conventions recur: borders belong to the box, and a box is empty
 * when it is inverted, not when it has zero thickness.
 */
#include "Geometry/Native/Box.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BoxTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;

namespace
{

using Box3 = Box<3, float>;
using Box2 = Box<2, float>;
using V2 = Matrix<2, 1, float>;
using I1 = Matrix<1, 1, int>;

// The first three numbers are the min corner and the last three the max corner. They are not
// sorted, and ChangesInPlace relies on that when it passes an inverted x range.
Box3 MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return Box3(Vector3(x0, y0, z0), Vector3(x1, y1, z1));
}

} // namespace

TEST(Box, EmptyBoxValues)
{
    const Box<2, int> emptyInt = Box<2, int>::makeEmpty();
    EXPECT_EQ(emptyInt.min()[0], 2147483647);
    // The empty max is the negated largest value, one above the lowest int, so min and max mirror
    // each other as they do for floats.
    EXPECT_EQ(emptyInt.max()[1], -2147483647);
    const Box3 emptyFloat = Box3::makeEmpty();
    EXPECT_EQ(emptyFloat.min().x(), 3.4028235e38f);
    EXPECT_EQ(emptyFloat.max().z(), -3.4028235e38f);
    const Box<1, double> emptyDouble = Box<1, double>::makeEmpty();
    EXPECT_EQ(emptyDouble.min()[0], std::numeric_limits<double>::max());
    EXPECT_TRUE(emptyInt.isEmpty() && emptyFloat.isEmpty() && emptyDouble.isEmpty());
    // Every extent of the empty box is negative, so a plain product would not give this zero.
    EXPECT_EQ(emptyFloat.volume(), 0.0f);
}

TEST(Box, FlatBoxesAreNotEmpty)
{
    // The box of a single point and the box of a planar mesh take part in unions and transforms.
    const Vector3 p(1, 2, 3);
    const Box3 point(p, p);
    EXPECT_FALSE(point.isEmpty());
    EXPECT_EQ(point.volume(), 0.0f);

    Box3 grown = Box3::makeEmpty();
    // The empty box is the neutral start of a union: the smaller of the largest float and 1 is 1,
    // and the larger of its negative and 1 is 1 too.
    grown.expand(point);
    EXPECT_EQ(grown.min(), p);
    EXPECT_EQ(grown.max(), p);

    const Box3 planar = MakeBox(-1, -2, 0, 1, 2, 0);
    Box3 box = MakeBox(5, 5, 5, 6, 6, 6);
    box.expand(planar);
    EXPECT_EQ(box.min(), Vector3(-1, -2, 0));
    EXPECT_EQ(box.max(), Vector3(6, 6, 6));

    Box3 clipped = MakeBox(-5, -5, -5, 5, 5, 5);
    clipped.clip(planar);
    EXPECT_EQ(clipped.min(), planar.min());
    EXPECT_EQ(clipped.max(), planar.max());

    // Rotated about x by 90 degrees the planar box becomes flat in y.
    Transform rotation;
    // Columns count from zero: y goes to z, z goes to -y, and column 3 is the translation. The x
    // range -1..1 thus becomes 9..11, and the y range -2..2 becomes the z range.
    rotation.setColumn(1, Vector3(0, 0, 1));
    rotation.setColumn(2, Vector3(0, -1, 0));
    rotation.setColumn(3, Vector3(10, 0, 0));
    const Box3 turned = TransformBox(rotation, planar);
    EXPECT_FALSE(turned.isEmpty());
    EXPECT_EQ(turned.min(), Vector3(9, 0, -2));
    EXPECT_EQ(turned.max(), Vector3(11, 0, 2));
}

TEST(Box, EmptyInputsVanishFromUnionsClipsAndTransforms)
{
    Box3 box = MakeBox(0, 0, 0, 1, 1, 1);
    box.expand(Box3::makeEmpty());
    EXPECT_EQ(box.max(), Vector3(1, 1, 1));
    box.clip(Box3::makeEmpty());
    EXPECT_TRUE(box.isEmpty());
    EXPECT_TRUE(TransformBox(Transform(), Box3::makeEmpty()).isEmpty());

    // Disjoint boxes clip to an inverted box, which reads as empty.
    Box3 a = MakeBox(0, 0, 0, 1, 1, 1);
    // On x the clip takes the larger min, 2, and the smaller max, 1.
    a.clip(MakeBox(2, 0, 0, 3, 1, 1));
    EXPECT_TRUE(a.isEmpty());
}

TEST(Box, ExpandByPoints)
{
    Box3 box = Box3::makeEmpty();
    box.expand(Vector3(1, 2, 3));
    EXPECT_EQ(box.min(), Vector3(1, 2, 3));
    EXPECT_EQ(box.max(), Vector3(1, 2, 3));
    box.expand(Vector3(-1, 5, 0));
    EXPECT_EQ(box.min(), Vector3(-1, 2, 0));
    EXPECT_EQ(box.max(), Vector3(1, 5, 3));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_FLOAT_EQ(box.volume(), 2.0f * 3.0f * 3.0f);
}

TEST(Box, ConstructionFromCentreAndSize)
{
    // With true the second argument is the full size, halved in integer arithmetic: 3 / 2 is 1,
    // giving 4..6. With false it is the half size, giving 5 - 3 = 2 and 5 + 3 = 8.
    const Box<1, int> full(I1(5), I1(3), true);
    EXPECT_EQ(full.min()[0], 4);
    EXPECT_EQ(full.max()[0], 6);
    const Box<1, int> half(I1(5), I1(3), false);
    EXPECT_EQ(half.min()[0], 2);
    EXPECT_EQ(half.max()[0], 8);
    const Box3 box(Vector3(1, 1, 1), Vector3(2, 4, 6), true);
    EXPECT_EQ(box.min(), Vector3(0, -1, -2));
    EXPECT_EQ(box.max(), Vector3(2, 3, 4));
}

TEST(Box, Measures)
{
    // Integer division truncates toward zero, so -3 / 2 is -1 and not -2.
    EXPECT_EQ((Box<1, int>(I1(-3), I1(0)).center()[0]), -1);
    EXPECT_EQ((Box<1, float>(Matrix<1, 1, float>(-3.0f), Matrix<1, 1, float>(0.0f)).center()[0]), -1.5f);
    Box<1, int> wide(I1(0), I1(10));
    // The centre 5 stays put and half of 5 truncates to 2, so the range becomes 3..7.
    wide.setDim(0, 5);
    EXPECT_EQ(wide.min()[0], 3);
    EXPECT_EQ(wide.max()[0], 7);

    // Ties go to the axis with the lowest index, here and in the next two checks.
    EXPECT_EQ(MakeBox(0, 0, 0, 2, 2, 2).largestAxis(), 0);
    EXPECT_EQ(MakeBox(0, 0, 0, 1, 2, 2).largestAxis(), 1);
    EXPECT_EQ(MakeBox(0, 0, 0, 3, 1, 1).smallestAxis(), 1);
    EXPECT_EQ(MakeBox(0, 0, 0, 1, 2, 3).size(), Vector3(1, 2, 3));
    // Both sides overflow to negative infinity.
    EXPECT_EQ(Box3::makeEmpty().size().x(), -2 * 3.4028235e38f);
}

TEST(Box, Corners)
{
    const Box3 box = MakeBox(0, 1, 2, 10, 11, 12);
    EXPECT_EQ(Box3::cornerCount(), 8);
    EXPECT_EQ(box.corner(0), box.min());
    // The lowest bit of the index picks min or max on the last axis and the highest bit on x, so 1
    // moves z, 2 moves y and 4 moves x. In two dimensions bit 0 moves y.
    EXPECT_EQ(box.corner(1), Vector3(0, 1, 12));
    EXPECT_EQ(box.corner(2), Vector3(0, 11, 2));
    EXPECT_EQ(box.corner(4), Vector3(10, 1, 2));
    EXPECT_EQ(box.corner(7), box.max());
    const Box2 flat(V2(0, 0), V2(1, 2));
    EXPECT_EQ(Box2::cornerCount(), 4);
    EXPECT_EQ(flat.corner(3), flat.max());
    EXPECT_EQ(flat.corner(1), V2(0, 2));
}

TEST(Box, DimChecksTheAxis)
{
    CheckRecorder checks;
    const Box3 box = MakeBox(0, 0, 0, 1, 2, 3);
    EXPECT_EQ(box.dim(2), 3.0f);
    // An axis out of range fails the check but still returns zero. The depth of a planar box does
    // the same, which makes the second recorded failure.
    EXPECT_EQ(box.dim(3), 0.0f);
    EXPECT_EQ(checks.LastCondition(), "coord < N");
    const Box2 flat(V2(0, 0), V2(4, 5));
    EXPECT_EQ(flat.height(), 5.0f);
    EXPECT_EQ(flat.depth(), 0.0f);
    EXPECT_EQ(checks.Count(), 2u);
}

TEST(Box, ChangesInPlace)
{
    Box3 box = MakeBox(0, 0, 0, 1, 1, 1);
    box.grow(0.5f);
    EXPECT_EQ(box.min(), Vector3(-0.5f, -0.5f, -0.5f));
    // The argument holds margins for each side: its min is subtracted from min and its max added
    // to max. On x that gives -0.5 - 1 = -1.5, while max stays 1.5.
    box.grow(MakeBox(1, 0, 0, 0, 0, 2));
    EXPECT_EQ(box.min(), Vector3(-1.5f, -0.5f, -0.5f));
    EXPECT_EQ(box.max(), Vector3(1.5f, 1.5f, 3.5f));
    box.translate(Vector3(1, 1, 1));
    EXPECT_EQ(box.min(), Vector3(-0.5f, 0.5f, 0.5f));
    box.moveTo(Vector3(0, 0, 0));
    EXPECT_EQ(box.max(), Vector3(3, 2, 4));
    box.setCenter(Vector3(10, 10, 10));
    EXPECT_EQ(box.center(), Vector3(10, 10, 10));
    EXPECT_EQ(box.size(), Vector3(3, 2, 4));

    const Box2 strip(V2(0, 0), V2(10, 1));
    Box2 lower;
    Box2 upper;
    strip.split(0, 5, lower, upper);
    EXPECT_EQ(lower.max(), V2(5, 1));
    EXPECT_EQ(upper.min(), V2(5, 0));
    EXPECT_EQ(upper.max(), V2(10, 1));
    // Axis 2 does not exist in a planar box, so neither part is cut.
    strip.split(2, 5, lower, upper);
    EXPECT_EQ(lower.max(), strip.max());
    EXPECT_EQ(upper.min(), strip.min());
}

TEST(Box, ContainsIsInclusive)
{
    const Box3 box = MakeBox(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(box.contains(Vector3(1, 0, 0.5f)));
    EXPECT_FALSE(box.contains(Vector3(1.0001f, 0, 0.5f)));
    EXPECT_TRUE(box.contains(MakeBox(0, 0, 0, 1, 0.5f, 1)));
    EXPECT_FALSE(box.contains(MakeBox(0, 0, 0, 1, 1.5f, 1)));
    EXPECT_TRUE(isInRange(1.0, 0.0, 1.0));
    // Comparisons with NaN are false, so the range test must be written to accept on true
    // comparisons, not to reject on them.
    EXPECT_FALSE(isInRange(std::nan(""), 0.0, 1.0));
}

TEST(Box, PlanarTests)
{
    const Box2 box(V2(0, 0), V2(2, 2));
    struct OutcodeCase
    {
        V2 point;
        int code;
    };
    // The code adds 1 for left of the box, 2 for right, 4 for below and 8 for above. The point (3,
    // -1) is right and below, 2 + 4 = 6, and a point on the border gets 0.
    const OutcodeCase outcodes[] = {
        {V2(1, 1), 0}, {V2(0, 2), 0}, {V2(-1, -1), 5}, {V2(3, 1), 2}, {V2(1, 3), 8}, {V2(3, -1), 6},
    };
    for (const OutcodeCase& c : outcodes)
    {
        EXPECT_EQ(box.outcode(c.point), c.code) << c.point.x() << ", " << c.point.y();
    }
    // Both ends are left of the box: their codes 5 and 9 share bit 1, so the segment cannot reach
    // it. The next segment has codes 1 and 2, with no bit in common.
    EXPECT_FALSE(box.mayIntersectSegment(V2(-1, -1), V2(-1, 5)));
    EXPECT_TRUE(box.mayIntersectSegment(V2(-1, 1), V2(3, 1)));

    EXPECT_TRUE(box.overlaps(Box2(V2(2, 0), V2(3, 2)))); // sharing an edge
    EXPECT_FALSE(box.overlaps(Box2(V2(2.5f, 0), V2(3, 2))));
    EXPECT_FALSE(box.overlaps(Box2(V2(0, -3), V2(2, -1))));

    EXPECT_TRUE(Box2::isPointInTriangle(V2(0.25f, 0.25f), V2(0, 0), V2(1, 0), V2(0, 1)));
    // The point lies within the triangle's bounding box but beyond its slanted edge, where x + y
    // is 1.
    EXPECT_FALSE(Box2::isPointInTriangle(V2(1, 1), V2(0, 0), V2(1, 0), V2(0, 1)));

    // A box inside a large triangle, a triangle with a vertex on the border, and one far away.
    EXPECT_TRUE(box.intersectsTriangle(V2(-10, -10), V2(30, -10), V2(-10, 30)));
    EXPECT_TRUE(box.intersectsTriangle(V2(2, 1), V2(5, 0), V2(5, 3)));
    EXPECT_FALSE(box.intersectsTriangle(V2(5, 5), V2(6, 5), V2(5, 6)));
}

} // namespace BoxTests
