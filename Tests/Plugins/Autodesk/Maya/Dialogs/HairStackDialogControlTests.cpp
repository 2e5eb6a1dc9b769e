// The docked control of the stack view: toggled, shown and hidden by its command, made afresh when found stale,
// its container (the view over the one model and the "Save Groom" button), made without content when Maya gives no
// current parent, hidden by a new scene and closed when the plug-in unloads.
#include "Tests/Plugins/Autodesk/Maya/Dialogs/StackViewTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/HairStackDialogControl.h"
#include "Plugins/Hirsuvel/UI/GenerateGroomDialog.h"
#include "Plugins/Hirsuvel/UI/HairStackDialog.h"

#include <maya/MQtUtil.h>

#include <QLayout>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace HairStackDialogControlTests
{

using namespace StackViewTestSupport;
using Zantiv::Plugins::Hirsuvel::GenerateGroomDialog;
using Zantiv::Plugins::Hirsuvel::HairStackDialog;

constexpr const char* Control = "HvHairStackDialogContainer";

bool Exists()
{
    return MelInt(std::string("workspaceControl -exists ") + Control) != 0;
}

bool IsShown()
{
    return MelInt("HvShowHairStackDialog -q") != 0;
}

/// The container the control holds, or null.
QWidget* Container()
{
    QWidget* control = MQtUtil::findControl(Control);
    return control != nullptr ? control->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

class DockedControl : public StackView
{
protected:
    void TearDown() override
    {
        GenerateGroomDialog::SetResponder({});
        StackView::TearDown();
    }
};

TEST_F(DockedControl, TheCommandTogglesShowsAndHidesTheControl)
{
    EXPECT_FALSE(IsShown());
    ASSERT_TRUE(Mel("HvShowHairStackDialog"));
    ASSERT_TRUE(Exists());
    EXPECT_TRUE(IsShown());
    EXPECT_EQ(MelString(std::string("workspaceControl -q -label ") + Control), "Hirsuvel Operators Stack");
    EXPECT_EQ(MelString(std::string("workspaceControl -q -uiScript ") + Control), "HvShowHairStackDialog -ui");
    ASSERT_NE(Hirsuvel::FindHairStackDialogControl(), nullptr);
    HairStackDialog* dialog = Hirsuvel::GetHairStackDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetModel().get(), MayaHairStackModel::GetInstance().get()) << "the dialog shows the one model";

    const struct
    {
        const char* command;
        bool shown;
    } steps[] = {
        {"HvShowHairStackDialog", false},     {"HvShowHairStackDialog", true},
        {"HvShowHairStackDialog -sh", true},  {"HvShowHairStackDialog -hd", false},
        {"HvShowHairStackDialog -hd", false}, {"HvShowHairStackDialog -sh -hd", true},
        {"HvShowHairStackDialog -hd", false},
    };
    for (const auto& step : steps)
    {
        ASSERT_TRUE(Mel(step.command));
        EXPECT_EQ(IsShown(), step.shown) << step.command;
        EXPECT_EQ(MQtUtil::findControl(Control)->isVisible(), step.shown) << step.command;
    }
    EXPECT_EQ(Hirsuvel::GetHairStackDialog(), dialog) << "hiding keeps the widgets";

    // Showing refreshes the model from the selection.
    MayaHairStackModel& model = *MayaHairStackModel::GetInstance();
    model.SetUpdateSuppression(1);
    ASSERT_TRUE(Mel(GroomBase() + FeedShape("hair") + "select -r groom"));
    model.SetUpdateSuppression(0);
    ASSERT_EQ(model.rowCount(), 0);
    ASSERT_TRUE(Mel("HvShowHairStackDialog"));
    EXPECT_TRUE(IsShown());
    EXPECT_EQ(Rows(model), "groomShape:2 hair:0 guides:0 planeShape:3");
}

TEST_F(DockedControl, AControlFoundStaleIsDeletedAndMadeAfresh)
{
    // A control of the name that lost its content (or never had it), or holds more.
    for (const char* stale :
         {"workspaceControl HvHairStackDialogContainer", "HvShowHairStackDialog; HvShowHairStackDialog -ui"})
    {
        ASSERT_TRUE(Mel(stale)) << stale;
        ASSERT_TRUE(Exists());
        EXPECT_EQ(Hirsuvel::FindHairStackDialogControl(), nullptr) << stale;
        EXPECT_FALSE(Exists()) << stale << ": the stale control was kept";
        EXPECT_EQ(Hirsuvel::GetHairStackDialog(), nullptr) << stale;

        ASSERT_TRUE(Mel("HvShowHairStackDialog"));
        EXPECT_TRUE(IsShown()) << stale;
        ASSERT_NE(Hirsuvel::GetHairStackDialog(), nullptr) << stale;
        EXPECT_EQ(Hirsuvel::GetHairStackDialog()->parentWidget(), Container());
        ASSERT_TRUE(Mel(std::string("deleteUI ") + Control));
        EXPECT_EQ(Hirsuvel::GetHairStackDialog(), nullptr) << "a deleted control's dialog is forgotten";
    }
}

TEST_F(DockedControl, TheContainerHoldsTheViewAndTheSaveButton)
{
    ASSERT_TRUE(Mel(GroomBase() + Operator("LengthNode", "length", "hair") + FeedShape("length") +
                    "select -r groom; HvShowHairStackDialog"));
    QWidget* container = Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->minimumSize(), QSize(250, 250));
    ASSERT_NE(container->layout(), nullptr);
    EXPECT_EQ(container->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    ASSERT_EQ(container->layout()->count(), 2);
    HairStackDialog* dialog = qobject_cast<HairStackDialog*>(container->layout()->itemAt(0)->widget());
    auto* save = qobject_cast<QPushButton*>(container->layout()->itemAt(1)->widget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Save Groom");
    EXPECT_EQ(Hirsuvel::GetHairStackDialog(), dialog);

    // Maya's selection reaches the view's selection.
    ASSERT_TRUE(Mel("select -r length"));
    MayaHairStackModel::GetInstance()->UpdateViewSelection();
    const std::vector<QModelIndex> selected = dialog->GetSelectedIndices();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].row(), 1);

    // The button saves the groom of the stack shown, through the groom dialog.
    int asked = 0;
    GenerateGroomDialog::SetResponder(
        [&asked](GenerateGroomDialog&)
        {
            ++asked;
            return int(QDialog::Rejected);
        });
    container->show();
    save->click();
    EXPECT_EQ(asked, 1);

    // Each container made by the ui script gets a dialog of its own over the same model.
    QWidget pane;
    new QVBoxLayout(&pane);
    QWidget* second = Hirsuvel::CreateHairStackDialogWidget(&pane);
    EXPECT_EQ(second->parentWidget(), &pane);
    auto* secondDialog = second->findChild<HairStackDialog*>();
    ASSERT_NE(secondDialog, nullptr);
    EXPECT_NE(secondDialog, dialog);
    EXPECT_EQ(secondDialog->GetModel(), dialog->GetModel());
}

TEST_F(DockedControl, WithoutACurrentParentTheControlIsMadeEmpty)
{
    QWidget* window = MQtUtil::mainWindow();
    QWidget* pane = MQtUtil::getCurrentParent();
    MHostSetUserInterface(nullptr, nullptr);
    Hirsuvel::CreateHairStackDialogWorkspaceControl();
    MHostSetUserInterface(window, pane);
    ASSERT_TRUE(Exists());
    EXPECT_EQ(MelString(std::string("workspaceControl -q -uiScript ") + Control), "");
    EXPECT_EQ(Hirsuvel::GetHairStackDialog(), nullptr);
}

TEST_F(DockedControl, ANewSceneHidesTheControlAndUnloadingClosesIt)
{
    ASSERT_TRUE(Mel("HvShowHairStackDialog"));
    ASSERT_TRUE(IsShown());
    ASSERT_TRUE(Mel("file -f -new"));
    EXPECT_TRUE(Exists());
    EXPECT_FALSE(IsShown());
    ASSERT_TRUE(Mel("HvShowHairStackDialog"));
    EXPECT_TRUE(IsShown());

    QPointer<HairStackDialog> dialog = Hirsuvel::GetHairStackDialog();
    ASSERT_TRUE(Unload());
    EXPECT_FALSE(Exists());
    EXPECT_TRUE(dialog.isNull()) << "the view outlived the plug-in";
    EXPECT_FALSE(MayaHairStackModel::Exists());
    ASSERT_TRUE(Load());
}

} // namespace HairStackDialogControlTests
