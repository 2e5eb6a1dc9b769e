// The groom generation dialog: what it starts with, values returned as typed, its two choosers (a cancel keeps
// the text), Enter and Escape, its form, and a picture of it.
#include "Plugins/Hirsuvel/UI/GenerateGroomDialog.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GenerateGroomDialogTests
{

using Zantiv::Plugins::Hirsuvel::GenerateGroomDialog;
using Zantiv::Plugins::Hirsuvel::PromptAnswerer;

class GroomGeneration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UITestSupport::WidgetApplication();
        PromptAnswerer answers;
        answers.folder = [this](QWidget*, const QString& caption, const QString& start)
        {
            calls.push_back((caption + " @ " + start).toStdString());
            return answer;
        };
        answers.openFile = [this](QWidget*, const QString& caption, const QString& start, const QString& filter)
        {
            calls.push_back((caption + " @ " + start + " @ " + filter).toStdString());
            return answer;
        };
        previous = Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(answers);
    }
    void TearDown() override { Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(previous); }

    template <class Widget>
    static Widget& Child(GenerateGroomDialog& dialog, const char* name)
    {
        auto* widget = dialog.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    PromptAnswerer previous;
    std::vector<std::string> calls;
    QString answer;
};

TEST_F(GroomGeneration, StartsWithNameFolderOptionalBaseAndNoThumbnailAndReturnsTextsAsTyped)
{
    GenerateGroomDialog dialog("NewGroom", "/grooms/here", nullptr);
    EXPECT_EQ(dialog.GetName().toStdString(), "NewGroom");
    EXPECT_EQ(dialog.GetDirectory().toStdString(), "/grooms/here");
    EXPECT_TRUE(dialog.GetThumbnailPath().isEmpty());
    EXPECT_TRUE(dialog.IsBaseObjectOptional());

    Child<QLineEdit>(dialog, "lineEditName").setText("  spaced name ");
    Child<QLineEdit>(dialog, "lineEditDirectory").setText(" /no/such/folder");
    Child<QLineEdit>(dialog, "lineEditThumbnail").setText("unreadable.png");
    QTest::mouseClick(&Child<QCheckBox>(dialog, "checkBoxIsBaseObjectOptional"), Qt::LeftButton);
    EXPECT_EQ(dialog.GetName().toStdString(), "  spaced name ");
    EXPECT_EQ(dialog.GetDirectory().toStdString(), " /no/such/folder");
    EXPECT_EQ(dialog.GetThumbnailPath().toStdString(), "unreadable.png");
    EXPECT_FALSE(dialog.IsBaseObjectOptional());

    const QString tooLong(1100, 'x');
    auto& name = Child<QLineEdit>(dialog, "lineEditName");
    name.clear();
    QTest::keyClicks(&name, tooLong);
    EXPECT_EQ(dialog.GetName().size(), 1024);
    EXPECT_EQ(Child<QLineEdit>(dialog, "lineEditDirectory").maxLength(), 1024);
}

TEST_F(GroomGeneration, ChoosersStartAtTheFolderTextAndACancelKeepsTheText)
{
    GenerateGroomDialog dialog("NewGroom", "/typed/folder", nullptr);
    QTest::mouseClick(&Child<QPushButton>(dialog, "buttonDirectory"), Qt::LeftButton);
    QTest::mouseClick(&Child<QPushButton>(dialog, "buttonThumbnail"), Qt::LeftButton);
    EXPECT_EQ(dialog.GetDirectory().toStdString(), "/typed/folder");
    EXPECT_TRUE(dialog.GetThumbnailPath().isEmpty());
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "Select directory to generate groom into @ /typed/folder",
                         "Select optional thumbnail picture to embed into the groom file @ /typed/folder @ PNG "
                         "Images (*.png)"}));

    answer = "/chosen";
    QTest::mouseClick(&Child<QPushButton>(dialog, "buttonDirectory"), Qt::LeftButton);
    EXPECT_EQ(dialog.GetDirectory().toStdString(), "/chosen");
    answer = "/pictures/thumb.png";
    QTest::mouseClick(&Child<QPushButton>(dialog, "buttonThumbnail"), Qt::LeftButton);
    EXPECT_EQ(dialog.GetThumbnailPath().toStdString(), "/pictures/thumb.png");
    EXPECT_EQ(calls.back(),
              "Select optional thumbnail picture to embed into the groom file @ /chosen @ PNG Images (*.png)")
        << "the thumbnail chooser opens in the groom folder";
}

TEST_F(GroomGeneration, EnterInATextFieldAcceptsAndEscapeRejects)
{
    GenerateGroomDialog accepted("NewGroom", "/g", nullptr);
    accepted.show();
    QTest::keyClick(&Child<QLineEdit>(accepted, "lineEditName"), Qt::Key_Return);
    EXPECT_EQ(accepted.result(), QDialog::Accepted);

    GenerateGroomDialog rejected("NewGroom", "/g", nullptr);
    rejected.show();
    QTest::keyClick(&Child<QLineEdit>(rejected, "lineEditDirectory"), Qt::Key_Escape);
    EXPECT_EQ(rejected.result(), QDialog::Rejected);

    GenerateGroomDialog cancelled("NewGroom", "/g", nullptr);
    cancelled.show();
    cancelled.setResult(QDialog::Accepted);
    QTest::mouseClick(&Child<QPushButton>(cancelled, "buttonCancel"), Qt::LeftButton);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST_F(GroomGeneration, FormKeepsItsNamesAndTabOrderAndThePictureHoldsIt)
{
    GenerateGroomDialog dialog("NewGroom", "/grooms", nullptr);
    EXPECT_EQ(dialog.objectName().toStdString(), "GenerateGroomDialog");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Generate Groom");
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(std::string(dialog.metaObject()->className()), "Zantiv::Plugins::Hirsuvel::GenerateGroomDialog");
    EXPECT_TRUE(Child<QPushButton>(dialog, "buttonGenerate").isDefault());
    std::vector<std::string> order;
    QWidget* widget = &Child<QLineEdit>(dialog, "lineEditName");
    for (int i = 0; i < 8; ++i, widget = widget->nextInFocusChain())
    {
        while (widget->focusPolicy() == Qt::NoFocus)
        {
            widget = widget->nextInFocusChain();
        }
        order.push_back(widget->objectName().toStdString());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"lineEditName", "lineEditDirectory", "buttonDirectory",
                                               "lineEditThumbnail", "buttonThumbnail", "checkBoxIsBaseObjectOptional",
                                               "buttonCancel", "buttonGenerate"}));

    const auto previousResponder = GenerateGroomDialog::SetResponder(
        [](GenerateGroomDialog& shown)
        {
            shown.findChild<QLineEdit*>("lineEditName")->setText("Curly");
            return int(QDialog::Accepted);
        });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    GenerateGroomDialog::SetResponder(previousResponder);
    EXPECT_EQ(dialog.GetName().toStdString(), "Curly");
    const QImage picture = UITestSupport::SaveGrab(dialog, "generate_groom_dialog");
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(UITestSupport::HasSeveralColours(picture));
}

} // namespace GenerateGroomDialogTests
