// The profile curve control and its floating window on a test curve: the delete buttons, the selection kept in
// step between the two views, the key editors (interpolation, position, value) and when they write, a control
// pointed at another curve, and pictures of both widgets.
#include "Plugins/Hirsuvel/UI/ProfileCurveControl.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControlWindow.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveView.h"
#include "Tests/Plugins/Hirsuvel/UI/FakeProfileCurve.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ProfileCurveControlTests
{

using FakeProfileCurveSupport::FakeProfileCurve;
using Zantiv::Plugins::Hirsuvel::ProfileCurveControl;
using Zantiv::Plugins::Hirsuvel::ProfileCurveControlWindow;
using Key = FakeProfileCurve::Key;

class CurveControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UITestSupport::WidgetApplication();
        FakeProfileCurveSupport::ClearPresets();
    }

    /// A control on a new test curve with the keys, shown, and its window opened.
    void Open(std::vector<Key> keys = {{0.0f, 1.0f, 3}, {0.5f, 0.45f, 3}, {1.0f, 0.0f, 3}},
              std::pair<float, float> range = {0.0f, 1.0f})
    {
        auto made = std::make_unique<FakeProfileCurve>(std::move(keys));
        made->setValueRange(range);
        curve = made.get();
        control = std::make_unique<ProfileCurveControl>(std::move(made), "Profile", nullptr);
        control->resize(220, 160);
        control->show();
        control->breakOut();
        window = control->GetWindow();
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        curve->calls.clear();
    }
    /// Types the number into the spin box and finishes the edit as the Enter key does.
    static void Type(QDoubleSpinBox& box, double number)
    {
        box.setValue(number);
        Q_EMIT box.editingFinished();
    }

    std::unique_ptr<ProfileCurveControl> control;
    FakeProfileCurve* curve = nullptr;
    ProfileCurveControlWindow* window = nullptr;
};

TEST_F(CurveControl, DeleteButtonsNeedASelectionAndMoreThanOneKey)
{
    struct Case
    {
        std::vector<Key> keys;
        std::vector<unsigned> selected;
        bool enabled;
    };
    const Case cases[] = {
        {{{0.0f, 1.0f, 3}, {0.5f, 0.45f, 3}, {1.0f, 0.0f, 3}}, {1}, true},
        {{{0.0f, 1.0f, 3}, {0.5f, 0.45f, 3}, {1.0f, 0.0f, 3}}, {}, false},
        {{{0.5f, 0.5f, 1}}, {0}, false},
    };
    for (const Case& test : cases)
    {
        Open(test.keys);
        control->GetView()->selectKeys(test.selected);
        EXPECT_EQ(control->GetDeleteButton()->isEnabled(), test.enabled) << test.keys.size();
        EXPECT_EQ(window->GetDeleteButton()->isEnabled(), test.enabled) << test.keys.size();
    }
    Open();
    window->GetView()->selectKeys({0, 2});
    window->GetDeleteButton()->click();
    EXPECT_EQ(curve->getPositions(), std::vector<float>{0.5f});
    EXPECT_EQ(control->GetView()->getKeyCount(), 1);
}

TEST_F(CurveControl, SelectionIsKeptInStepBothWaysAndBreakOutShowsTheControlsSelection)
{
    Open();
    window->GetView()->selectKeys({2});
    EXPECT_EQ(control->GetView()->getSelectedKeyIds(), std::vector<unsigned>{2});
    control->GetView()->selectKeys({0});
    EXPECT_EQ(window->GetView()->getSelectedKeyIds(), std::vector<unsigned>{0});
    EXPECT_EQ(window->GetSelectedKey(), 0);

    window->hide();
    control->GetView()->selectKeys({1});
    control->breakOut();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(control->GetWindow(), window) << "one window per control";
    EXPECT_EQ(window->GetView()->getSelectedKeyIds(), std::vector<unsigned>{1});
    control->GetView()->selectKeys({});
    EXPECT_EQ(window->GetSelectedKey(), -1);
    EXPECT_FALSE(window->GetDeleteButton()->isEnabled());
}

TEST_F(CurveControl, EditorsShowTheSelectedKeyAndWriteOnlyRealChanges)
{
    Open({{0.0f, 1.0f, 3}, {0.5f, 0.45f, 2}, {1.0f, 0.0f, 3}});
    window->GetView()->selectKeys({1});
    EXPECT_EQ(window->GetInterpolationCombo()->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(window->GetPositionSpin()->value(), 0.5);
    EXPECT_DOUBLE_EQ(window->GetValueSpin()->value(), 0.45);
    EXPECT_TRUE(curve->calls.empty()) << "filling the editors writes nothing";

    Type(*window->GetValueSpin(), 0.45);
    Type(*window->GetPositionSpin(), 0.5);
    EXPECT_TRUE(curve->calls.empty()) << "the same numbers again call nothing";

    window->GetInterpolationCombo()->setCurrentIndex(0);
    Type(*window->GetValueSpin(), 0.8);
    EXPECT_EQ(curve->calls, (std::vector<std::string>{"setInterpolation 1 0", "setValue 1 0.8"}));
    EXPECT_EQ(curve->getInterpolations()[1], 0);

    // A position past the next key re-sorts the curve: the moved key stays the selected one.
    window->GetView()->selectKeys({0});
    Type(*window->GetPositionSpin(), 0.7);
    ASSERT_EQ(curve->calls.back(), "setPosition 0 0.7");
    EXPECT_EQ(curve->getPositions(), (std::vector<float>{0.5f, 0.7f, 1.0f}));
    EXPECT_EQ(window->GetView()->getSelectedKeyIds(), std::vector<unsigned>{1});
    EXPECT_EQ(control->GetView()->getSelectedKeyIds(), std::vector<unsigned>{1});
    EXPECT_EQ(window->GetSelectedKey(), 1);
    EXPECT_DOUBLE_EQ(window->GetValueSpin()->value(), 1.0);
}

TEST_F(CurveControl, DragsInTheWindowMoveItsEditorsButDragsInTheControlDoNot)
{
    Open();
    window->GetView()->selectKeys({1});
    for (Zantiv::Plugins::Hirsuvel::ProfileCurveView::Key* key : window->GetView()->getKeys())
    {
        if (key->id_ == 1)
        {
            key->setPos(30.0, 20.0);
        }
    }
    EXPECT_NEAR(window->GetPositionSpin()->value(), 0.3, 1e-6);
    EXPECT_NEAR(window->GetValueSpin()->value(), 0.8, 1e-6);

    for (Zantiv::Plugins::Hirsuvel::ProfileCurveView::Key* key : control->GetView()->getKeys())
    {
        if (key->id_ == 1)
        {
            key->setPos(60.0, 90.0);
        }
    }
    EXPECT_NEAR(curve->getPositions()[1], 0.6f, 1e-6);
    EXPECT_NEAR(window->GetPositionSpin()->value(), 0.3, 1e-6) << "the window's boxes wait for its selection";
    window->GetView()->selectKeys({0});
    window->GetView()->selectKeys({1});
    EXPECT_NEAR(window->GetPositionSpin()->value(), 0.6, 1e-6);
}

TEST_F(CurveControl, AnotherCurveKeepsTheViewsAndBringsItsKeysAndRange)
{
    Open();
    auto other = std::make_unique<FakeProfileCurve>(std::vector<Key>{{0.2f, -1.5f, 1}, {0.8f, 1.5f, 0}});
    other->setValueRange({-2.0f, 2.0f});
    FakeProfileCurve* next = other.get();
    control->SetCurveData(std::move(other));
    EXPECT_EQ(control->GetCurve(), next);
    EXPECT_EQ(next->views_.size(), 2u);
    for (const auto* view : {control->GetView(), window->GetView()})
    {
        EXPECT_EQ(view->getKeyCount(), 2);
        EXPECT_TRUE(view->zeroLine()->isVisible()) << "the new range reaches the zero line";
    }
    EXPECT_DOUBLE_EQ(window->GetValueSpin()->minimum(), -2.0);
    EXPECT_DOUBLE_EQ(window->GetValueSpin()->maximum(), 2.0);
    window->GetView()->selectKeys({0});
    EXPECT_DOUBLE_EQ(window->GetValueSpin()->value(), -1.5);

    control->SetCurveData(nullptr);
    EXPECT_EQ(control->GetCurve(), next) << "no curve keeps the current one";
}

TEST_F(CurveControl, DrawsTheControlAndTheWindow)
{
    Open();
    control->GetView()->selectKeys({1});
    for (QWidget* widget : {static_cast<QWidget*>(control.get()), static_cast<QWidget*>(window)})
    {
        const QImage picture =
            UITestSupport::SaveGrab(*widget, widget == window ? "profile_curve_window" : "profile_curve_control");
        EXPECT_TRUE(UITestSupport::HasSeveralColours(picture));
    }
    EXPECT_EQ(window->windowTitle().toStdString(), "Profile");
    EXPECT_TRUE(window->isWindow());
}

} // namespace ProfileCurveControlTests
