// The Viewport 2.0 drawable: what it hands the draw manager for open, closed and empty strips, the transform on 3D
// strips only, text, colour and the drawables it opens and closes.
#include "Plugins/Autodesk/Maya/MayaDrawable.h"

#include <gtest/gtest.h>

#include <vector>

namespace MayaDrawableTests
{
using Zantiv::Plugins::Autodesk::Maya::MayaDrawable;
using Point2 = Zantiv::Geometry::Matrix<2, 1, float>;
using Point3 = Zantiv::Geometry::Matrix<3, 1, float>;
using Primitive = MHWRender::MUIDrawManager::HostPrimitive;

std::vector<std::vector<double>> Coordinates(const Primitive& p)
{
    std::vector<std::vector<double>> result;
    for (const MPoint& point : p.points)
    {
        result.push_back({point.x, point.y, point.z});
    }
    return result;
}

TEST(MayaDrawableTest, StripsRepeatTheFirstPointWhenClosed)
{
    const Point3 points[] = {Point3(1.0f, 0.0f, 0.0f), Point3(0.0f, 2.0f, 0.0f), Point3(0.0f, 0.0f, 3.0f)};
    const struct
    {
        std::uint32_t count;
        bool closed;
        std::vector<std::vector<double>> expected;
    } cases[] = {
        {3, false, {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}},
        {3, true, {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {1, 0, 0}}},
        {0, false, {}},
    };
    for (const auto& c : cases)
    {
        MHWRender::MUIDrawManager manager;
        {
            MayaDrawable drawable(manager, 640.0f, 480.0f);
            drawable.DrawLineStrip(points, c.count, c.closed);
            drawable.DrawLineStrip2d(reinterpret_cast<const Point2*>(points), 0, false);
        }
        ASSERT_EQ(manager.hostPrimitives().size(), 2u) << "an empty strip is still handed over";
        EXPECT_EQ(Coordinates(manager.hostPrimitives()[0]), c.expected) << c.count << (c.closed ? " closed" : "");
        EXPECT_FALSE(manager.hostPrimitives()[0].draw2D);
    }
}

TEST(MayaDrawableTest, TransformMovesOnly3dStrips)
{
    MHWRender::MUIDrawManager manager;
    MayaDrawable drawable(manager, 640.0f, 480.0f);
    // Axes x -> (0, 1, 0), y -> (-1, 0, 0), z -> z; translation (10, 20, 30).
    drawable.SetTransform(Zantiv::Geometry::Matrix<3, 4, float>(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                                                                10.0f, 20.0f, 30.0f));
    const Point3 points3[] = {Point3(1.0f, 2.0f, 3.0f)};
    const Point2 points2[] = {Point2(5.0f, 6.0f), Point2(7.0f, 8.0f)};
    drawable.DrawLineStrip(points3, 1, false);
    drawable.DrawLineStrip2d(points2, 2, true);
    drawable.DrawText(Point2(50.0f, 60.0f), L"label");
    const auto& primitives = manager.hostPrimitives();
    ASSERT_EQ(primitives.size(), 3u);
    EXPECT_EQ(Coordinates(primitives[0]), (std::vector<std::vector<double>>{{8, 21, 33}}));
    EXPECT_EQ(Coordinates(primitives[1]), (std::vector<std::vector<double>>{{5, 6, 0}, {7, 8, 0}, {5, 6, 0}}));
    EXPECT_TRUE(primitives[1].draw2D);
    EXPECT_EQ(primitives[2].kind, Primitive::kText);
    EXPECT_EQ(primitives[2].text, "label");
    EXPECT_EQ(Coordinates(primitives[2]), (std::vector<std::vector<double>>{{50, 60, 0}}));
}

TEST(MayaDrawableTest, EachDrawableOpensAndClosesItsOwn)
{
    MHWRender::MUIDrawManager manager;
    const Point3 point[] = {Point3(0.0f, 0.0f, 0.0f)};
    for (int i = 0; i < 2; ++i)
    {
        MayaDrawable drawable(manager, 100.0f, 50.0f);
        EXPECT_TRUE(manager.hostDrawableOpen());
        drawable.SetColor(0.25f, 0.5f, 0.75f);
        drawable.DrawLineStrip(point, 1, false);
        const Point2 size = drawable.GetViewportSize();
        EXPECT_EQ(size(0, 0), 100.0f);
        EXPECT_EQ(size(1, 0), 50.0f);
    }
    EXPECT_FALSE(manager.hostDrawableOpen());
    EXPECT_EQ(manager.drawableCount(), 2u);
    ASSERT_EQ(manager.hostPrimitives().size(), 2u);
    for (unsigned i = 0; i < 2; ++i)
    {
        const Primitive& p = manager.hostPrimitives()[i];
        EXPECT_EQ(p.drawable, i);
        EXPECT_EQ(p.color.r, 0.25f);
        EXPECT_EQ(p.color.b, 0.75f);
        EXPECT_EQ(p.color.a, 1.0f);
    }
}

} // namespace MayaDrawableTests
