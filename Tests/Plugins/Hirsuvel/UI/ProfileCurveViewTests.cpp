// The profile curve view on a test curve: the mapping between the curve and the scene box, the fill and the zero
// line, clicks that add keys, drags that are clamped and skip steps too close to another key, right clicks and the
// delete slot, two views on one curve, the fit to the widget, the coordinate label, and a picture of the view.
#include "Plugins/Hirsuvel/UI/ProfileCurveView.h"
#include "Tests/Plugins/Hirsuvel/UI/FakeProfileCurve.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ProfileCurveViewTests
{

using FakeProfileCurveSupport::FakeProfileCurve;
using Zantiv::Plugins::Hirsuvel::IProfileCurve;
using Zantiv::Plugins::Hirsuvel::ProfileCurveView;

/// About one pixel of the test views in curve units (their boxes are at least 100 pixels on each side).
constexpr float PixelTolerance = 0.01f;

/// Sends one mouse event to the view's viewport at a scene point.
void SendMouse(ProfileCurveView& view, QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    const QPoint at = view.mapFromScene(scenePoint);
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void Click(ProfileCurveView& view, const QPointF& scenePoint, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(view, QEvent::MouseButtonPress, scenePoint, button, button);
    SendMouse(view, QEvent::MouseButtonRelease, scenePoint, button, Qt::NoButton);
}

/// Presses on the point, moves through the steps with the left button held, and releases at the last.
void Drag(ProfileCurveView& view, const QPointF& from, const std::vector<QPointF>& steps)
{
    SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPointF& step : steps)
    {
        SendMouse(view, QEvent::MouseMove, step, Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(view, QEvent::MouseButtonRelease, steps.back(), Qt::LeftButton, Qt::NoButton);
}

class CurveView : public ::testing::Test
{
protected:
    void SetUp() override { UITestSupport::WidgetApplication(); }

    /// A view of 220 x 160 pixels, shown and laid out.
    std::unique_ptr<ProfileCurveView> MakeView(int width = 220, int height = 160)
    {
        auto view = std::make_unique<ProfileCurveView>(&slot, nullptr);
        view->resize(width, height);
        view->show();
        QApplication::processEvents();
        return view;
    }
    /// The key of the id.
    static ProfileCurveView::Key* KeyOf(const ProfileCurveView& view, unsigned id)
    {
        for (ProfileCurveView::Key* key : view.getKeys())
        {
            if (key->id_ == id)
            {
                return key;
            }
        }
        return nullptr;
    }

    FakeProfileCurve curve;
    IProfileCurve* slot = &curve;
};

TEST_F(CurveView, MapsCurvePointsIntoTheBoxAndBackOverTheValueRange)
{
    struct Case
    {
        std::pair<float, float> range;
        float position, value;
        QPointF scene;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, 0.0f, 0.0f, {0.0, 100.0}},   {{0.0f, 1.0f}, 1.0f, 1.0f, {100.0, 0.0}},
        {{0.0f, 1.0f}, 0.25f, 0.75f, {25.0, 25.0}}, {{-1.0f, 3.0f}, 0.5f, 0.0f, {50.0, 75.0}},
        {{-1.0f, 3.0f}, 0.1f, 3.0f, {10.0, 0.0}},   {{2.0f, 4.0f}, 0.9f, 2.5f, {90.0, 75.0}},
    };
    for (const Case& test : cases)
    {
        curve.setValueRange(test.range);
        const auto view = MakeView();
        const QPointF scene = view->toScene(test.position, test.value);
        EXPECT_NEAR(scene.x(), test.scene.x(), 1e-4) << test.position;
        EXPECT_NEAR(scene.y(), test.scene.y(), 1e-4) << test.value;
        EXPECT_NEAR(view->positionAt(scene.x()), test.position, 1e-6);
        EXPECT_NEAR(view->valueAt(scene.y()), test.value, 1e-5);
    }
}

TEST_F(CurveView, TheZeroLineShowsOnlyBelowZeroAndTheFillFollowsTheKeys)
{
    curve.setValueRange({-1.0f, 1.0f});
    {
        const auto view = MakeView();
        EXPECT_TRUE(view->zeroLine()->isVisible());
        EXPECT_NEAR(view->zeroLine()->path().boundingRect().top(), 50.0, 1e-9);
        EXPECT_FALSE(view->fillItem()->path().isEmpty());
    }
    curve.setValueRange({0.0f, 1.0f});
    curve.setData({}, {}, {});
    {
        const auto view = MakeView();
        EXPECT_FALSE(view->zeroLine()->isVisible());
        EXPECT_TRUE(view->fillItem()->path().isEmpty()) << "no keys, no fill";
        EXPECT_EQ(view->getKeyCount(), 0);

        curve.setKey(0.3f, 0.4f, 1);
        ASSERT_EQ(view->getKeyCount(), 1) << "a new key reaches the view";
        const QRectF fill = view->fillItem()->path().boundingRect();
        EXPECT_NEAR(fill.top(), 60.0, 1e-4) << "one key: a flat fill at its value";
        EXPECT_NEAR(fill.left(), 0.0, 1e-9);
        EXPECT_NEAR(fill.right(), 100.0, 1e-9);
        EXPECT_NEAR(fill.bottom(), 100.0, 1e-9);
    }
}

TEST_F(CurveView, AClickAddsASplineKeyThatIsSelectedAndAMarginClickLeavesTheBox)
{
    const auto view = MakeView();
    curve.calls.clear();
    Click(*view, {30.0, 40.0});
    ASSERT_EQ(curve.getPositions().size(), 4u);
    // Pointer positions are whole pixels: about 0.5 scene units here.
    EXPECT_NEAR(curve.getPositions()[1], 0.3f, PixelTolerance);
    EXPECT_NEAR(curve.getValues()[1], 0.6f, PixelTolerance);
    EXPECT_EQ(curve.getInterpolations()[1], 3);
    EXPECT_EQ(view->getSelectedKeyIds(), std::vector<unsigned>{1});
    ASSERT_GE(curve.calls.size(), 3u);
    EXPECT_EQ(curve.calls[0].rfind("setKey ", 0), 0u);
    EXPECT_EQ(curve.calls[1], "reload");
    EXPECT_EQ(curve.calls.back(), "endMoveEdit") << "every release ends a move edit";
    EXPECT_EQ(view->label()->text().toStdString(), "[ 0.30, 0.60 ]");

    // The margin of 7 pixels lies outside the box: the key lands outside 0...1.
    const QPointF corner = view->mapToScene(QPoint(1, 1));
    ASSERT_LT(corner.x(), 0.0);
    Click(*view, corner);
    ASSERT_EQ(curve.getPositions().size(), 5u);
    EXPECT_LT(curve.getPositions().front(), 0.0f);
    EXPECT_GT(curve.getValues().front(), 1.0f);
}

TEST_F(CurveView, DragsAreClampedToTheBoxAndSkipStepsTooCloseToAnotherKey)
{
    const auto view = MakeView();
    ProfileCurveView::Key* middle = KeyOf(*view, 1);
    ASSERT_NE(middle, nullptr);
    curve.calls.clear();
    Drag(*view, middle->pos(), {{60.0, 40.0}, {70.0, -50.0}});
    EXPECT_EQ(curve.calls.front(), "reload") << "a press on a key starts a drag";
    EXPECT_NEAR(middle->pos().y(), 0.0, 1e-9) << "stopped at the top edge";
    EXPECT_NEAR(curve.getValues()[1], 1.0f, 1e-5);
    EXPECT_NEAR(curve.getPositions()[1], 0.7f, PixelTolerance);
    EXPECT_EQ(curve.calls.back(), "endMoveEdit");

    // A step within 0.1 scene units of the last key writes nothing; the next one writes again.
    ProfileCurveView::Key* last = KeyOf(*view, 2);
    ASSERT_NE(last, nullptr);
    const float before = curve.getPositions()[1];
    middle->setPos(99.95, 50.0);
    EXPECT_EQ(curve.getPositions()[1], before) << "too close to the key at 1";
    middle->setPos(80.0, 50.0);
    EXPECT_NEAR(curve.getPositions()[1], 0.8f, 1e-6);
    EXPECT_NEAR(curve.getValues()[1], 0.5f, 1e-6);
}

TEST_F(CurveView, RightClicksKeepTheLastKeyButTheDeleteSlotRemovesEverySelectedKey)
{
    const auto view = MakeView();
    Click(*view, KeyOf(*view, 0)->pos(), Qt::RightButton);
    EXPECT_EQ(curve.getPositions(), (std::vector<float>{0.5f, 1.0f}));
    Click(*view, KeyOf(*view, 0)->pos(), Qt::RightButton);
    ASSERT_EQ(curve.getPositions(), std::vector<float>{1.0f});
    Click(*view, KeyOf(*view, 0)->pos(), Qt::RightButton);
    EXPECT_EQ(curve.getPositions(), std::vector<float>{1.0f}) << "the only key stays";

    view->selectKeys({0});
    view->deleteSelected();
    EXPECT_TRUE(curve.getPositions().empty()) << "the slot removes the last key too";
    EXPECT_EQ(view->getKeyCount(), 0);
    view->deleteSelected();
    EXPECT_EQ(curve.calls.back(), "removeKeys 1") << "nothing selected calls nothing";
}

TEST_F(CurveView, TwoViewsOnOneCurveFollowEachOthersDragsAndRenumberAfterPassing)
{
    const auto first = MakeView();
    const auto second = MakeView(300, 120);
    ProfileCurveView::Key* dragged = KeyOf(*first, 0);
    Drag(*first, dragged->pos(), {{40.0, 20.0}, {75.0, 20.0}});
    // The key passed its neighbour at 0.5: both views number the keys in position order again.
    ASSERT_EQ(curve.getPositions().size(), 3u);
    EXPECT_EQ(curve.getPositions()[0], 0.5f);
    EXPECT_NEAR(curve.getPositions()[1], 0.75f, PixelTolerance);
    for (const ProfileCurveView* view : {first.get(), second.get()})
    {
        const ProfileCurveView::Key* moved = KeyOf(*view, 1);
        ASSERT_NE(moved, nullptr);
        EXPECT_NEAR(moved->pos().x(), 100.0 * curve.getPositions()[1], 1e-4);
        EXPECT_NEAR(moved->pos().y(), 100.0 - 100.0 * curve.getValues()[1], 1e-4);
        EXPECT_NEAR(moved->pos().y(), 20.0, 100.0 * PixelTolerance);
    }
    EXPECT_NEAR(KeyOf(*second, 0)->pos().x(), 50.0, 1e-4);
}

TEST_F(CurveView, FitsTheBoxToAnyAspectWhileKeysStayTenPixelCircles)
{
    const auto view = MakeView(400, 120);
    for (const QSize size : {QSize(400, 120), QSize(150, 300)})
    {
        view->resize(size);
        QApplication::processEvents();
        view->grab();
        const QRect box = view->mapFromScene(ProfileCurveView::SceneRect).boundingRect();
        EXPECT_NEAR(box.left(), 7, 2) << size.width();
        EXPECT_NEAR(box.right(), size.width() - 8, 2) << size.width();
        EXPECT_NEAR(box.top(), 7, 2) << size.height();
        EXPECT_NEAR(box.bottom(), size.height() - 8, 2) << size.height();
        for (const ProfileCurveView::Key* key : view->getKeys())
        {
            const QRect circle = view->mapFromScene(key->sceneBoundingRect()).boundingRect();
            EXPECT_NEAR(circle.width(), 11, 2);
            EXPECT_NEAR(circle.height(), 11, 2);
        }
    }
    EXPECT_EQ(view->sizeHint(), QSize(100, 100));
}

TEST_F(CurveView, LeavesTheCurvesViewListWhenDestroyedAndDrawsAPicture)
{
    {
        const auto first = MakeView();
        const auto second = MakeView();
        EXPECT_EQ(curve.views_.size(), 2u);
        second->selectKeys({1});
        const QImage picture = UITestSupport::SaveGrab(*second, "profile_curve_view");
        EXPECT_TRUE(UITestSupport::HasSeveralColours(picture));
    }
    EXPECT_TRUE(curve.views_.empty());
}

} // namespace ProfileCurveViewTests
