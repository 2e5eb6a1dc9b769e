// The groom selection dialog on real files: what a folder lists and in which order, names and tool tips,
// thumbnails read once, the filter, deleting with the Delete key, the folder chooser and the default folder, the
// spin boxes, and a picture of the dialog.
#include "Plugins/Hirsuvel/UI/SelectGroomDialog.h"
#include "Plugins/Hirsuvel/UI/UserPrompts.h"
#include "Tests/Plugins/Hirsuvel/UI/GroomFiles.h"
#include "Tests/Plugins/Hirsuvel/UI/UITestSupport.h"
#include "Tests/Support/ScratchFolder.h"

#include "NativeTools/AssertManager.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace SelectGroomDialogTests
{

using Zantiv::Plugins::Hirsuvel::GroomListModel;
using Zantiv::Plugins::Hirsuvel::PromptAnswerer;
using Zantiv::Plugins::Hirsuvel::SelectGroomDialog;

class GroomSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UITestSupport::WidgetApplication();
        previousAnswerer = Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(Answers());
    }
    void TearDown() override { Zantiv::Plugins::Hirsuvel::SetPromptAnswerer(previousAnswerer); }

    PromptAnswerer Answers()
    {
        PromptAnswerer answers;
        answers.question = [this](QWidget*, const QString& title, const QString& text)
        {
            questions.push_back((title + ": " + text).toStdString());
            return answerYes;
        };
        answers.message = [this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); };
        answers.folder = [this](QWidget*, const QString& caption, const QString& start)
        {
            chooserCalls.push_back((caption + " @ " + start).toStdString());
            return chosenFolder;
        };
        return answers;
    }

    QString Folder() const { return QString::fromStdString(folder.Path().string()); }
    std::string Write(const std::string& name, const QByteArray& thumbnail = QByteArray())
    {
        const std::string path = folder.File(name);
        EXPECT_TRUE(GroomFiles::WriteGroom(path, thumbnail));
        return path;
    }
    static std::vector<std::string> Names(const SelectGroomDialog& dialog, int role = Qt::DisplayRole)
    {
        std::vector<std::string> names;
        const GroomListModel& model = dialog.GetModel();
        for (int row = 0; row < model.rowCount(); ++row)
        {
            names.push_back(model.data(model.index(row, 0), role).toString().toStdString());
        }
        return names;
    }
    static void Select(SelectGroomDialog& dialog, int row)
    {
        dialog.GetListView()->setCurrentIndex(dialog.GetModel().index(row, 0));
    }

    Zantiv::Testing::ScratchFolder folder{"hirsuvel-grooms"};
    PromptAnswerer previousAnswerer;
    std::vector<std::string> questions, messages, chooserCalls;
    bool answerYes = true;
    QString chosenFolder;
};

TEST_F(GroomSelection, ListsOnlyExactExtensionsInCodeOrderWithNamesAndToolTips)
{
    for (const char* name : {"a.hvmaya", "B.hvmaya", "c.HVMAYA", "x.y.hvmaya"})
    {
        Write(name);
    }
    GroomFiles::WriteGroom(folder.File("d.txt"));
    std::filesystem::create_directories(folder.Path() / "folder.hvmaya");
    const SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    EXPECT_EQ(Names(dialog), (std::vector<std::string>{"B", "a", "x.y"}));
    EXPECT_EQ(Names(dialog, Qt::ToolTipRole), (std::vector<std::string>{"B.hvmaya", "a.hvmaya", "x.y.hvmaya"}));
    EXPECT_EQ(dialog.GetModel().GetItem(0)->filePath.toStdString(), folder.File("B.hvmaya"));
    EXPECT_TRUE(dialog.GetModel().data(dialog.GetModel().index(0, 0), Qt::EditRole).isNull());
    EXPECT_EQ(dialog.GetModel().rowCount(dialog.GetModel().index(0, 0)), 0) << "rows have no children";

    const SelectGroomDialog missing(Folder() + "/absent", nullptr, nullptr);
    EXPECT_EQ(missing.GetModel().rowCount(), 0);
}

bool OnlyNamesWithB(const wchar_t* path)
{
    return std::wstring(path).find(L"/B") != std::wstring::npos;
}
bool Nothing(const wchar_t*)
{
    return false;
}

TEST_F(GroomSelection, TheFilterSeesFullPathsAndDecidesWhatIsListed)
{
    Write("a.hvmaya");
    Write("B.hvmaya");
    EXPECT_EQ(Names(SelectGroomDialog(Folder(), &OnlyNamesWithB, nullptr)), std::vector<std::string>{"B"});
    SelectGroomDialog none(Folder(), &Nothing, nullptr);
    EXPECT_TRUE(Names(none).empty());
    EXPECT_TRUE(none.GetSelectedGroomPath().isEmpty());
    none.SetPathText(Folder());
    EXPECT_TRUE(Names(none).empty()) << "listing again keeps the dialog's filter";
}

TEST_F(GroomSelection, ThumbnailsAreReadOnceAndMissingOnesShowTheGroomIcon)
{
    Write("with.hvmaya", GroomFiles::ThumbnailText(Qt::red));
    Write("without.hvmaya");
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    const GroomListModel& model = dialog.GetModel();
    ASSERT_FALSE(model.GetItem(0)->iconLoaded) << "listing reads no thumbnail";
    const QIcon with = qvariant_cast<QIcon>(model.data(model.index(0, 0), Qt::DecorationRole));
    const QIcon without = qvariant_cast<QIcon>(model.data(model.index(1, 0), Qt::DecorationRole));
    EXPECT_TRUE(model.GetItem(0)->iconLoaded);
    EXPECT_EQ(with.pixmap(64, 64).toImage().pixelColor(10, 10), QColor(Qt::red));
    const QImage groomIcon(":icons/Groom.png");
    EXPECT_EQ(without.pixmap(groomIcon.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              groomIcon.convertToFormat(QImage::Format_ARGB32));

    // The file changes, the cached icon does not.
    Write("with.hvmaya", GroomFiles::ThumbnailText(Qt::blue));
    const QIcon again = qvariant_cast<QIcon>(model.data(model.index(0, 0), Qt::DecorationRole));
    EXPECT_EQ(again.cacheKey(), with.cacheKey());
}

TEST_F(GroomSelection, DeleteAsksAndRemovesTheFileOnlyOnYes)
{
    const std::string a = Write("a.hvmaya");
    const std::string b = Write("b.hvmaya");
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    dialog.show();

    QTest::keyClick(dialog.GetListView(), Qt::Key_Delete);
    EXPECT_TRUE(questions.empty()) << "nothing selected, nothing asked";

    Select(dialog, 1);
    answerYes = false;
    QTest::keyClick(dialog.GetListView(), Qt::Key_Delete);
    EXPECT_EQ(questions, std::vector<std::string>{"Hirsuvel: Are you sure you want to delete this groom"});
    EXPECT_TRUE(std::filesystem::exists(b));
    EXPECT_EQ(Names(dialog).size(), 2u);

    answerYes = true;
    QTest::keyClick(dialog.GetListView(), Qt::Key_Delete);
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"a"});
    EXPECT_TRUE(std::filesystem::exists(a));
    EXPECT_TRUE(messages.empty());
}

TEST_F(GroomSelection, AGroomWhoseFileCannotBeDeletedKeepsItsRowWithAMessage)
{
    const std::string stuck = Write("stuck.hvmaya");
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    // A non-empty folder in the file's place cannot be removed as a file, not even by root.
    std::filesystem::remove(stuck);
    std::filesystem::create_directories(std::filesystem::path(stuck) / "inside");
    Select(dialog, 0);
    dialog.OnKeyDelete();
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"stuck"});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Could not delete the groom file"), std::string::npos) << messages[0];

    // A file already gone is simply dropped from the grid (the folder in the other's place is no groom file).
    const std::string gone = Write("gone.hvmaya");
    dialog.SetPathText(Folder());
    std::filesystem::remove(gone);
    Select(dialog, 0);
    ASSERT_EQ(dialog.GetSelectedGroomName().toStdString(), "gone.hvmaya");
    dialog.OnKeyDelete();
    EXPECT_TRUE(Names(dialog).empty());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(GroomSelection, DeletingARowOutsideTheListIsReportedAndChangesNothing)
{
    Write("a.hvmaya");
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    Zantiv::AssertManager& manager = **Zantiv::AssertManager::Instance();
    const auto before = manager.GetFailureCount();
    EXPECT_FALSE(dialog.GetModel().DeleteItem(1));
    EXPECT_EQ(manager.GetFailureCount(), before + 1);
    ASSERT_NE(manager.GetLastFailure(), nullptr);
    EXPECT_STREQ(manager.GetLastFailure()->condition.get(), "row < items_.size()");
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"a"});
}

TEST_F(GroomSelection, DoubleClickAcceptsWithTheGroomSelected)
{
    Write("a.hvmaya");
    const std::string b = Write("b.hvmaya");
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    dialog.show();
    QListView* view = dialog.GetListView();
    const QRect cell = view->visualRect(dialog.GetModel().index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedGroomPath().toStdString(), b);
    EXPECT_EQ(dialog.GetSelectedGroomName().toStdString(), "b.hvmaya");
}

TEST_F(GroomSelection, FolderChooserStartsAtTheTypedTextAndACancelKeepsEverything)
{
    Write("a.hvmaya");
    const std::filesystem::path other = folder.Path() / "other";
    std::filesystem::create_directories(other);
    GroomFiles::WriteGroom((other / "z.hvmaya").string());
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    auto* text = dialog.findChild<QLineEdit*>("lineEditDirectory");
    auto* browse = dialog.findChild<QPushButton*>("buttonBrowse");
    ASSERT_TRUE(text && browse);

    text->setText("typed by hand");
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"a"}) << "typing lists nothing";
    EXPECT_EQ(dialog.GetPathText().toStdString(), "typed by hand");
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(chooserCalls, std::vector<std::string>{"Select Grooms Directory @ typed by hand"});
    EXPECT_EQ(dialog.GetPathText().toStdString(), "typed by hand") << "a cancelled choice changes nothing";
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"a"});

    chosenFolder = QString::fromStdString(other.string());
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(dialog.GetPathText(), chosenFolder);
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"z"});
}

TEST_F(GroomSelection, DefaultLocationShowsAndListsTheLibrarysDefaultFolder)
{
    const std::filesystem::path defaults = folder.Path() / "defaults";
    std::filesystem::create_directories(defaults);
    GroomFiles::WriteGroom((defaults / "standard.hvmaya").string());
    qputenv("HIRSUVEL_MAYA_GROOMS_DIR", defaults.string().c_str());
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    QTest::mouseClick(dialog.findChild<QPushButton*>("buttonDefaultGrooms"), Qt::LeftButton);
    qunsetenv("HIRSUVEL_MAYA_GROOMS_DIR");
    EXPECT_EQ(dialog.GetPathText().toStdString(), defaults.string());
    EXPECT_EQ(Names(dialog), std::vector<std::string>{"standard"});
}

TEST_F(GroomSelection, FactorsStartAtOneStepByATenthAndStayWithinZeroToTen)
{
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    for (const char* name : {"scaleDoubleSpinBox", "detailDoubleSpinBox"})
    {
        auto* box = dialog.findChild<QDoubleSpinBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->value(), 1.0);
        box->stepUp();
        EXPECT_DOUBLE_EQ(box->value(), 1.1);
        box->setValue(25);
        EXPECT_EQ(box->value(), 10.0) << name;
        box->setValue(-3);
        EXPECT_EQ(box->value(), 0.0);
    }
    dialog.findChild<QDoubleSpinBox*>("scaleDoubleSpinBox")->setValue(2.5);
    dialog.findChild<QDoubleSpinBox*>("detailDoubleSpinBox")->setValue(0.5);
    EXPECT_EQ(dialog.GetScale(), 2.5);
    EXPECT_EQ(dialog.GetDetail(), 0.5);
}

TEST_F(GroomSelection, FormKeepsItsNamesTabOrderAndDefaultButton)
{
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    EXPECT_EQ(dialog.objectName().toStdString(), "SelectGroomDialog");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Groom");
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(std::string(dialog.metaObject()->className()), "Zantiv::Plugins::Hirsuvel::SelectGroomDialog");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("buttonCreate")->isDefault());
    EXPECT_EQ(dialog.findChild<QPushButton*>("buttonDefaultGrooms")->text().toStdString(), " Default Location ");
    EXPECT_TRUE(dialog.GetListView()->uniformItemSizes());
    EXPECT_EQ(dialog.GetListView()->viewMode(), QListView::IconMode);
    std::vector<std::string> order;
    QWidget* widget = dialog.GetListView();
    for (int i = 0; i < 8; ++i, widget = widget->nextInFocusChain())
    {
        while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().startsWith("qt_"))
        {
            widget = widget->nextInFocusChain();
        }
        order.push_back(widget->objectName().toStdString());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"listView", "scaleDoubleSpinBox", "detailDoubleSpinBox", "lineEditDirectory",
                                        "buttonBrowse", "buttonDefaultGrooms", "buttonCancel", "buttonCreate"}));
}

TEST_F(GroomSelection, ResponderAnswersTheModalRunAndThePictureHoldsTheGrid)
{
    Write("a.hvmaya", GroomFiles::ThumbnailText(Qt::darkGreen));
    Write("b.hvmaya");
    bool asked = false;
    const auto previous = SelectGroomDialog::SetResponder(
        [&](SelectGroomDialog& dialog)
        {
            asked = true;
            Select(dialog, 1);
            return int(QDialog::Accepted);
        });
    SelectGroomDialog dialog(Folder(), nullptr, nullptr);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    SelectGroomDialog::SetResponder(previous);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSelectedGroomName().toStdString(), "b.hvmaya");
    const QImage picture = UITestSupport::SaveGrab(dialog, "select_groom_dialog");
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(UITestSupport::HasSeveralColours(picture));
}

} // namespace SelectGroomDialogTests
