// The expression command with a user interface given to the host (an offscreen Qt application, a main window and
// a layout to build in): one embedded control per layout, bound to the last attribute named and following it, and
// the dialog, which is not shown without hair reaching the node.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/MayaExpressionProvider.h"
#include "Plugins/Hirsuvel/UI/HvSeExprEditor.h"
#include "Plugins/Hirsuvel/UI/HvSeExprWidgetControl.h"

#include <KSeExprUI/ExprEditor.h>

#include <maya/MHostQt.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ExpressionEditorCommandTests
{

using namespace HairCommandsTestSupport;
using Zantiv::Plugins::Autodesk::Maya::MayaExpressionProvider;
using Zantiv::Plugins::Hirsuvel::HvSeExprEditor;
using Zantiv::Plugins::Hirsuvel::HvSeExprWidgetControl;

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

class ExpressionEditorCommand : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        WidgetApplication();
        mainWindow = std::make_unique<QWidget>();
        layoutParent = new QWidget(mainWindow.get());
        new QVBoxLayout(layoutParent);
        MHostSetUserInterface(mainWindow.get(), layoutParent);
        for (const char* name : {"first", "second"})
        {
            ASSERT_TRUE(Mel(std::string("createNode transform -n ") + name));
            ASSERT_TRUE(Mel(std::string("addAttr -ln expression -dt \"string\" ") + name));
        }
    }
    void TearDown() override
    {
        MHostSetUserInterface(nullptr, nullptr);
        mainWindow.reset();
        Mel("file -f -new");
        HairCommands::TearDown();
    }

    /// The expression controls in the layout.
    QList<HvSeExprWidgetControl*> Controls() const
    {
        return layoutParent->findChildren<HvSeExprWidgetControl*>(QString(), Qt::FindDirectChildrenOnly);
    }

    std::unique_ptr<QWidget> mainWindow;
    QWidget* layoutParent = nullptr;
};

TEST_F(ExpressionEditorCommand, OneControlPerLayoutBoundToTheLastAttributeAndFollowingIt)
{
    ASSERT_TRUE(Mel("setAttr -type \"string\" first.expression \"$u * 2\""));
    ASSERT_TRUE(Mel("setAttr -type \"string\" second.expression \"$v\""));
    ASSERT_TRUE(Mel("HvSeExpr -bc true -ap \"first.expression\" -e true"));
    ASSERT_EQ(Controls().size(), 1);
    HvSeExprWidgetControl* control = Controls().front();
    EXPECT_EQ(layoutParent->layout()->indexOf(control), 0);
    EXPECT_EQ(control->GetEditor()->getExpr().toStdString(), "$u * 2");

    ASSERT_TRUE(Mel("HvSeExpr -bc true -ap \"second.expression\""));
    ASSERT_EQ(Controls().size(), 1) << "the layout's control takes the new attribute";
    const auto* provider = dynamic_cast<const MayaExpressionProvider*>(control->GetExpressionProvider());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(std::string(provider->GetPlugPath().asChar()), "second.expression");
    EXPECT_EQ(control->GetEditor()->getExpr().toStdString(), "$v");

    ASSERT_TRUE(Mel("setAttr -type \"string\" second.expression \"$P + 1\""));
    EXPECT_EQ(control->GetEditor()->getExpr().toStdString(), "$P + 1") << "a change in Maya reloads the text";
    ASSERT_TRUE(Mel("setAttr -type \"string\" first.expression \"9\""));
    EXPECT_EQ(control->GetEditor()->getExpr().toStdString(), "$P + 1") << "the first attribute is let go";

    control->GetEditor()->setExpr("$u + $v", false);
    control->applyExpression();
    EXPECT_EQ(MelString("getAttr second.expression"), "$u + $v");
}

TEST_F(ExpressionEditorCommand, TheDialogOverTheMainWindowNeedsHairAtTheNode)
{
    EXPECT_FALSE(Mel("HvSeExpr -ap \"first.expression\"")) << "no hair reaches the node";
    const QList<HvSeExprEditor*> dialogs = mainWindow->findChildren<HvSeExprEditor*>();
    for (const HvSeExprEditor* dialog : dialogs)
    {
        EXPECT_FALSE(dialog->isVisible());
    }
}

} // namespace ExpressionEditorCommandTests
