// The profile-curve control command with a user interface given to the host (an offscreen Qt application, a main
// window and a layout to create in): the control created bound to a ramp or to an in-memory curve, its value
// range, rebinding and refreshing it, and the failures.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/ProfileCurveDataUI.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControl.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveView.h"
#include "Tests/Support/ScratchFolder.h"

#include <maya/MHostQt.h>
#include <maya/MQtUtil.h>
#include <maya/MRampAttribute.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>

namespace ProfileCurveControlCommandTests
{

using namespace HairCommandsTestSupport;
namespace Hirsuvel = Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Plugins::Hirsuvel::ProfileCurveControl;

class RampNode : public MPxNode
{
public:
    static void* Create() { return new RampNode(); }
    static MStatus Initialize()
    {
        addAttribute(MRampAttribute::createCurveRamp("profile", "pr"));
        return addAttribute(MRampAttribute::createCurveRamp("other", "ot"));
    }
};

class CountingView final : public Zantiv::Plugins::Hirsuvel::IProfileCurveView
{
public:
    void curveChanged(bool) override { ++calls; }
    int calls = 0;
};

/// The process's widget application, offscreen, made by the first test that needs one.
QApplication& WidgetApplication()
{
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        return *running;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "HirsuvelMayaTests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

class ProfileCurveControls : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        WidgetApplication();
        // The controls list their presets: keep the preset folders in a folder of the tests' own.
        static const Zantiv::Testing::ScratchFolder presets("hirsuvel-maya-presets");
        ::setenv("HIRSUVEL_MAYA_PRESET_DIR", presets.Path().c_str(), 1);
        ASSERT_TRUE(Zantiv::Testing::RegisterTestNode<RampNode>("RampTestNodes", "rampNode", MTypeId(0x7f00, 64)));
        ASSERT_TRUE(Mel("createNode rampNode -n ramps"));
        mainWindow = std::make_unique<QWidget>();
        layoutParent = new QWidget(mainWindow.get());
        new QVBoxLayout(layoutParent);
        MHostSetUserInterface(mainWindow.get(), layoutParent);
    }
    void TearDown() override
    {
        MHostSetUserInterface(nullptr, nullptr);
        mainWindow.reset();
        Mel("file -f -new");
        HairCommands::TearDown();
    }

    static ProfileCurveControl* Control(const char* name)
    {
        return dynamic_cast<ProfileCurveControl*>(MQtUtil::findControl(name));
    }
    static MPlug Ramp(const char* name) { return GetPlugByName(std::string("ramps.") + name); }
    static const Hirsuvel::ProfileCurveData* Bound(ProfileCurveControl* control)
    {
        return dynamic_cast<const Hirsuvel::ProfileCurveData*>(control->GetCurve());
    }

    std::unique_ptr<QWidget> mainWindow;
    QWidget* layoutParent = nullptr;
};

TEST_F(ProfileCurveControls, CreatedInTheLayoutBoundToTheNamedRamp)
{
    ASSERT_TRUE(Mel("profileCurveControl -a \"ramps.profile.ignored\" bound"));
    ProfileCurveControl* control = Control("bound");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), layoutParent);
    EXPECT_EQ(layoutParent->layout()->indexOf(control), 0);
    ASSERT_NE(Bound(control), nullptr);
    EXPECT_EQ(Bound(control)->GetPlug(), Ramp("profile"));
    EXPECT_EQ(control->GetName().toStdString(), "pr");
    EXPECT_EQ(std::size_t(control->GetView()->getKeyCount()), control->GetCurve()->getPositions().size());

    ASSERT_TRUE(Mel("profileCurveControl -a \"ramps.other\" -l \"Falloff\" labelled"));
    EXPECT_EQ(Control("labelled")->GetName().toStdString(), "Falloff");
}

TEST_F(ProfileCurveControls, WithoutAttributeTheCurveIsHeldInMemory)
{
    ASSERT_TRUE(Mel("profileCurveControl free"));
    ProfileCurveControl* control = Control("free");
    ASSERT_NE(control, nullptr);
    const auto* curve = dynamic_cast<const Hirsuvel::ProfileCurveDataUI*>(control->GetCurve());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getPresetKey(), L"");
    EXPECT_EQ(control->GetName().toStdString(), "");
}

struct RangeCase
{
    const char* flags;
    bool created;
    std::pair<float, float> range;
};

TEST_F(ProfileCurveControls, ValueRangeDefaultsToZeroAndOneAndMustGrow)
{
    const std::vector<RangeCase> cases = {
        {"", true, {0.0f, 1.0f}},         {"-min 0.2", true, {0.2f, 1.0f}},
        {"-max 3", true, {0.0f, 3.0f}},   {"-min -1 -max 0.5", true, {-1.0f, 0.5f}},
        {"-min 0.5 -max 0.5", false, {}}, {"-min 2", false, {}},
    };
    int number = 0;
    for (const RangeCase& test : cases)
    {
        const std::string name = "ranged" + std::to_string(number++);
        EXPECT_EQ(bool(Mel("profileCurveControl -c \"Curl\" " + std::string(test.flags) + " " + name)), test.created)
            << test.flags;
        ProfileCurveControl* control = Control(name.c_str());
        ASSERT_EQ(control != nullptr, test.created) << test.flags;
        if (control != nullptr)
        {
            EXPECT_EQ(control->GetCurve()->valueRange_, test.range) << test.flags;
        }
    }
}

TEST_F(ProfileCurveControls, EditRebindsToAnotherRampAndRereadsTheSame)
{
    ASSERT_TRUE(Mel("profileCurveControl -a \"ramps.profile\" ctl"));
    ProfileCurveControl* control = Control("ctl");
    CountingView view;
    control->GetCurve()->views_.push_back(&view);
    const auto* first = Bound(control);

    ASSERT_TRUE(Mel("profileCurveControl -e -a \"ramps.profile\" ctl"));
    EXPECT_EQ(Bound(control), first) << "the same ramp keeps its curve data";
    EXPECT_EQ(view.calls, 1);
    ASSERT_TRUE(Mel("profileCurveControl -u ctl"));
    EXPECT_EQ(view.calls, 2);

    ASSERT_TRUE(Mel("profileCurveControl -e -a \"ramps.other\" ctl"));
    ASSERT_NE(Bound(control), nullptr);
    EXPECT_EQ(Bound(control)->GetPlug(), Ramp("other"));
    EXPECT_EQ(view.calls, 3) << "the views moved to the new curve";
    const auto& views = control->GetCurve()->views_;
    EXPECT_NE(std::find(views.begin(), views.end(), control->GetView()), views.end());
}

TEST_F(ProfileCurveControls, FailuresChangeNoControl)
{
    ASSERT_TRUE(Mel("profileCurveControl -a \"ramps.profile\" ctl"));
    const auto* bound = Bound(Control("ctl"));
    messages.clear();
    EXPECT_FALSE(Mel("profileCurveControl -e ctl"));
    EXPECT_TRUE(Shown(2, "A valid ramp attribute needs to be specified!"));
    EXPECT_FALSE(Mel("profileCurveControl -u nobody"));
    EXPECT_TRUE(Shown(2, "Unable to find an existing control with name: nobody"));
    EXPECT_FALSE(Mel("profileCurveControl -e -a \"ramps.other\" nobody"));
    EXPECT_FALSE(Mel("profileCurveControl -a \"missing.profile\" other"));
    EXPECT_EQ(Control("other"), nullptr);
    EXPECT_EQ(Bound(Control("ctl")), bound);

    MHostSetUserInterface(mainWindow.get(), nullptr);
    messages.clear();
    EXPECT_FALSE(Mel("profileCurveControl -a \"ramps.profile\" outside"));
    EXPECT_TRUE(Shown(2, "Control must be created inside a valid layout!"));
    EXPECT_EQ(Control("outside"), nullptr);
}

} // namespace ProfileCurveControlCommandTests
