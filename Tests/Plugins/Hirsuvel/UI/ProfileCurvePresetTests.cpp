// Profile curve presets of the widgets on real files: the preset menu of a control and what it loads, saving from
// the window (names, overwriting, the global folder), the window's preset combo, and the load-and-delete dialog
// with its folder buttons.
#include "Plugins/Hirsuvel/UI/ModalResponder.h"
#include "Plugins/Hirsuvel/UI/PresetDialog.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControl.h"
#include "Plugins/Hirsuvel/UI/ProfileCurveControlWindow.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"
#include "Tests/Plugins/Hirsuvel/UI/FakeProfileCurve.h"
#include "Tests/Plugins/Hirsuvel/UI/PresetFileSupport.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ProfileCurvePresetTests
{

using FakeProfileCurveSupport::FakeProfileCurve;
using PresetFileSupport::PresetText;
using PresetFileSupport::ReadFile;
using PresetFileSupport::WriteFile;
using Zantiv::Plugins::Hirsuvel::ModalResponder;
using Zantiv::Plugins::Hirsuvel::PresetDialog;
using Zantiv::Plugins::Hirsuvel::ProfileCurveControl;
using Zantiv::Plugins::Hirsuvel::ProfileCurveControlWindow;
using Zantiv::Plugins::Hirsuvel::PromptAnswerer;

std::vector<std::string> Strings(const QStringList& list)
{
    std::vector<std::string> strings;
    for (const QString& text : list)
    {
        strings.push_back(text.toStdString());
    }
    return strings;
}

class CurvePresets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UITestSupport::WidgetApplication();
        FakeProfileCurveSupport::ClearPresets();
        previousAnswerer = Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(Answers());
    }
    void TearDown() override
    {
        Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(previousAnswerer);
        ModalResponder<QDialog>::Set(nullptr);
        ModalResponder<PresetDialog>::Set(nullptr);
    }

    PromptAnswerer Answers()
    {
        PromptAnswerer answers;
        answers.question = [this](QWidget*, const QString&, const QString& text)
        {
            questions.push_back(text.toStdString());
            return answerYes;
        };
        answers.message = [this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); };
        answers.folder = [this](QWidget*, const QString&, const QString&) { return chosenFolder; };
        answers.menu = [this](QMenu& menu, const QPoint&) -> QAction*
        {
            menuEntries.clear();
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions())
            {
                menuEntries.push_back((action->isEnabled() ? "" : "-") + action->text().toStdString());
                if (action->text() == menuChoice)
                {
                    chosen = action;
                }
            }
            return chosen;
        };
        return answers;
    }

    static std::filesystem::path Global() { return FakeProfileCurveSupport::PresetRoot() / "Global"; }
    static std::filesystem::path Own() { return FakeProfileCurveSupport::PresetRoot() / "Fake_profile"; }
    static std::filesystem::path File(const std::filesystem::path& folder, const std::string& name)
    {
        return folder / (name + ".curvePreset");
    }

    /// A control on a new test curve, with its window opened.
    void Open()
    {
        auto made = std::make_unique<FakeProfileCurve>();
        curve = made.get();
        control = std::make_unique<ProfileCurveControl>(std::move(made), "Profile", nullptr);
        control->breakOut();
        window = control->GetWindow();
        curve->calls.clear();
    }
    /// Answers the save dialog with the name and the global box.
    void AnswerSave(const QString& name, bool global)
    {
        ModalResponder<QDialog>::Set(
            [name, global](QDialog& dialog)
            {
                EXPECT_EQ(dialog.windowTitle().toStdString(), "Save Preset");
                EXPECT_EQ(dialog.findChild<QLineEdit*>()->text().toStdString(), "NewPreset");
                dialog.findChild<QLineEdit*>()->setText(name);
                dialog.findChild<QCheckBox*>()->setChecked(global);
                return int(QDialog::Accepted);
            });
    }

    PromptAnswerer previousAnswerer;
    std::vector<std::string> questions, messages, menuEntries;
    bool answerYes = true;
    QString chosenFolder, menuChoice;
    std::unique_ptr<ProfileCurveControl> control;
    FakeProfileCurve* curve = nullptr;
    ProfileCurveControlWindow* window = nullptr;
};

TEST_F(CurvePresets, TheMenuListsGlobalPresetsThenTheControlsOwnAfterASeparator)
{
    struct Case
    {
        std::vector<std::string> global, own, entries;
    };
    const std::string select = "Select Preset", separator = "- - - - - - - - - -";
    const Case cases[] = {
        {{}, {}, {select}},
        {{"b", "a"}, {}, {select, "a", "b"}},
        {{}, {"c"}, {select, separator, "c"}},
        {{"a", "b"}, {"b", "c"}, {select, "a", "b", separator, "b", "c"}},
    };
    for (const Case& test : cases)
    {
        FakeProfileCurveSupport::ClearPresets();
        for (const std::string& name : test.global)
        {
            WriteFile(File(Global(), name), PresetText("0", "0.25", "1"));
        }
        for (const std::string& name : test.own)
        {
            WriteFile(File(Own(), name), PresetText("0", "0.75", "1"));
        }
        WriteFile(Own() / "notes.txt", "not a preset");
        Open();
        EXPECT_EQ(Strings(control->GetPresetNames()), test.entries);
        std::vector<std::string> combo;
        for (int i = 0; i < window->GetPresetCombo()->count(); ++i)
        {
            combo.push_back(window->GetPresetCombo()->itemText(i).toStdString());
        }
        EXPECT_EQ(combo, test.entries);
    }
    // "b" is in both folders: the control's own wins, from either entry.
    EXPECT_FALSE(control->GetPresetIsGlobal().value("b"));
    EXPECT_TRUE(control->GetPresetIsGlobal().value("a"));
    control->loadPreset("b");
    EXPECT_EQ(curve->getValues(), std::vector<float>{0.75f});
    control->loadPreset("a");
    EXPECT_EQ(curve->getValues(), std::vector<float>{0.25f});
}

TEST_F(CurvePresets, TheContextMenuLoadsTheChosenPresetAndDisablesItsMarkers)
{
    WriteFile(File(Global(), "soft"), PresetText("0 1", "0.5 0.5", "2 2"));
    WriteFile(File(Own(), "hard"), PresetText("0 0.5 1", "0 1 0", "0 0 0"));
    Open();
    menuChoice = "hard";
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(control.get(), &event);
    EXPECT_EQ(menuEntries, (std::vector<std::string>{"-Select Preset", "soft", "-- - - - - - - - - -", "hard"}));
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(curve->getInterpolations(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(control->GetView()->getKeyCount(), 3);

    menuChoice.clear();
    curve->calls.clear();
    QApplication::sendEvent(control.get(), &event);
    EXPECT_TRUE(curve->calls.empty()) << "no choice loads nothing";
}

TEST_F(CurvePresets, ADottedNameIsSavedWholeListedShortAndTheShortNameLoadsNothing)
{
    Open();
    AnswerSave("  soft.v2 ", false);
    window->savePreset();
    EXPECT_TRUE(std::filesystem::exists(File(Own(), "soft.v2"))) << "blanks trimmed, the dot kept";
    EXPECT_EQ(Strings(control->GetPresetNames()),
              (std::vector<std::string>{"Select Preset", "- - - - - - - - - -", "soft"}));
    curve->calls.clear();
    control->loadPreset("soft");
    EXPECT_TRUE(curve->calls.empty());
}

TEST_F(CurvePresets, SavingAsksBeforeReplacingAndRefusesNamesThatAreNotPlain)
{
    Open();
    AnswerSave("shared", true);
    window->savePreset();
    ASSERT_TRUE(std::filesystem::exists(File(Global(), "shared")));
    EXPECT_TRUE(questions.empty()) << "a new file is not asked about";
    EXPECT_TRUE(control->GetPresetIsGlobal().value("shared"));

    const std::string before = ReadFile(File(Global(), "shared"));
    curve->setValue(0, 0.2f);
    answerYes = false;
    window->savePreset();
    EXPECT_EQ(questions, std::vector<std::string>{"Preset already exists, overwrite?"});
    EXPECT_EQ(ReadFile(File(Global(), "shared")), before) << "no leaves the file as it was";
    answerYes = true;
    window->savePreset();
    EXPECT_EQ(ReadFile(File(Global(), "shared")), PresetText("0 0.5 1", "0.2 0.45 0", "3 3 3"));

    for (const char* name : {"../x", "a/b", "..", "", "   "})
    {
        messages.clear();
        AnswerSave(name, false);
        window->savePreset();
        EXPECT_EQ(messages.size(), 1u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(FakeProfileCurveSupport::PresetRoot() / "x.curvePreset"));
    EXPECT_FALSE(std::filesystem::exists(Own() / "a"));

    ModalResponder<QDialog>::Set([](QDialog&) { return int(QDialog::Rejected); });
    questions.clear();
    window->savePreset();
    EXPECT_TRUE(questions.empty()) << "a cancelled save does nothing";
}

TEST_F(CurvePresets, TheComboLoadsAChoiceAndGoesBackToItsFirstEntry)
{
    WriteFile(File(Own(), "flat"), PresetText("0 1", "0.5 0.5", "1 1"));
    Open();
    QComboBox& combo = *window->GetPresetCombo();
    const auto* model = qobject_cast<const QStandardItemModel*>(combo.model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(0)->isEnabled());
    EXPECT_FALSE(model->item(1)->isEnabled());
    EXPECT_TRUE(model->item(2)->isEnabled());
    combo.setCurrentIndex(2);
    EXPECT_EQ(curve->getValues(), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(CurvePresets, TheDialogLoadsDeletesAndSwitchesFoldersAndTheWindowTakesItsFolder)
{
    WriteFile(File(Own(), "mine"), PresetText("0 1", "0.1 0.1", "1 1"));
    WriteFile(File(Own(), "old"), PresetText("0 1", "0.9 0.9", "1 1"));
    WriteFile(File(Global(), "everyone"), PresetText("0 1", "0.3 0.3", "1 1"));
    Zantiv::Testing::ScratchFolder elsewhere("hirsuvel-ui-other-presets");
    WriteFile(elsewhere.Path() / "far.curvePreset", PresetText("0 0.5 1", "0.6 0.6 0.6", "0 0 0"));
    Open();

    PresetDialog dialog(curve, control->GetPresetFolder(), window);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Load Preset");
    EXPECT_EQ(dialog.GetPathEdit()->text().toStdString(), Own().string());
    EXPECT_TRUE(dialog.GetPathEdit()->isReadOnly());
    ASSERT_EQ(dialog.GetPresetList()->count(), 2);
    dialog.deletePreset();
    EXPECT_TRUE(std::filesystem::exists(File(Own(), "old"))) << "no current row deletes nothing";
    dialog.GetPresetList()->setCurrentRow(1);
    dialog.deletePreset();
    EXPECT_FALSE(std::filesystem::exists(File(Own(), "old")));
    EXPECT_EQ(dialog.GetPresetList()->count(), 1);

    dialog.setGlobalPath();
    EXPECT_EQ(dialog.GetPathEdit()->text().toStdString(), Global().string());
    EXPECT_EQ(dialog.GetPresetList()->item(0)->text().toStdString(), "everyone");
    dialog.show();
    dialog.GetPresetList()->setCurrentRow(0);
    dialog.loadPreset();
    EXPECT_EQ(curve->getValues(), (std::vector<float>{0.3f, 0.3f}));
    EXPECT_FALSE(dialog.isVisible()) << "loading closes the dialog";
    dialog.setDefaultPath();
    EXPECT_EQ(dialog.GetPathEdit()->text().toStdString(), Own().string());

    chosenFolder.clear();
    dialog.setPath();
    EXPECT_EQ(dialog.GetPathEdit()->text().toStdString(), Own().string()) << "a cancelled choice keeps the folder";
    EXPECT_EQ(dialog.GetFolder(), QDir(QString::fromStdString(Own().string())));

    // Through the window: the dialog's last folder becomes the control's, whatever closed it.
    chosenFolder = QString::fromStdString(elsewhere.Path().string());
    ModalResponder<PresetDialog>::Set(
        [](PresetDialog& shown)
        {
            shown.setPath();
            return int(QDialog::Rejected);
        });
    window->openPresetDialog();
    EXPECT_EQ(control->GetPresetFolder(), QDir(chosenFolder));
    EXPECT_EQ(window->GetPresetCombo()->findText("far"), 3);
    window->GetPresetCombo()->setCurrentIndex(3);
    EXPECT_EQ(curve->getInterpolations(), (std::vector<int>{0, 0, 0}));
    const QImage picture = UITestSupport::SaveGrab(dialog, "preset_dialog");
    EXPECT_TRUE(UITestSupport::HasSeveralColours(picture));
}

TEST_F(CurvePresets, ABrokenPresetIsRefusedWithAMessageWhereverItIsLoaded)
{
    WriteFile(File(Own(), "bad"), PresetText("0 1", "1", "1 1"));
    Open();
    control->loadPreset("bad");
    PresetDialog dialog(curve, control->GetPresetFolder(), window);
    dialog.show();
    dialog.GetPresetList()->setCurrentRow(0);
    dialog.loadPreset();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open on a refused preset";
    EXPECT_TRUE(curve->calls.empty());
}

} // namespace ProfileCurvePresetTests
