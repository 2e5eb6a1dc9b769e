// The groom save and load commands through their dialogs (answered by responders as a user would), the path a
// "-path" text names, and the filter the selection dialog gets for a target.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LoadGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SaveGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"
#include "Plugins/Hirsuvel/UI/GenerateGroomDialog.h"
#include "Plugins/Hirsuvel/UI/SelectGroomDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace GroomCommandsTests
{

using namespace HairCommandsTestSupport;
namespace Hirsuvel = Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Plugins::Hirsuvel::GenerateGroomDialog;
using Zantiv::Plugins::Hirsuvel::SelectGroomDialog;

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

template <class Widget, class Dialog>
Widget& Child(Dialog& dialog, const char* name)
{
    auto* widget = dialog.template findChild<Widget*>(name);
    if (widget == nullptr)
    {
        throw std::logic_error(std::string("the dialog has no ") + name);
    }
    return *widget;
}

/// Selects the row of the groom file with the name; false when it is not listed.
bool SelectGroom(SelectGroomDialog& dialog, const QString& fileName)
{
    for (int row = 0; row < dialog.GetModel().rowCount(); ++row)
    {
        if (dialog.GetModel().GetItem(row)->fileName == fileName)
        {
            dialog.GetListView()->setCurrentIndex(dialog.GetModel().index(row, 0));
            return true;
        }
    }
    return false;
}

class GroomDialogs : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        WidgetApplication();
        folder = std::filesystem::path(scratch_.File("grooms"));
        std::filesystem::create_directories(folder);
        auto& library = Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary();
        savedFolder = library.GetGroomDirectory();
        library.SetGroomDirectory(folder.wstring());
        // A groom on a plane: guides from the mesh into a hair shape.
        ASSERT_TRUE(Mel("polyPlane -n source -w 10 -h 10 -sx 2 -sy 2 -ch 0; createNode GuidesFromMeshNode -n guides; "
                        "connectAttr sourceShape.outMesh guides.inputMesh; createNode transform -n groom; "
                        "createNode HairShape -n groomShape -p groom; connectAttr guides.outputGuides "
                        "groomShape.inputHair; select -r groomShape"));
    }
    void TearDown() override
    {
        GenerateGroomDialog::SetResponder({});
        SelectGroomDialog::SetResponder({});
        Hirsuvel::GroomTargetObject() = MObject();
        Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().SetGroomDirectory(savedFolder);
        Mel("file -f -new");
        HairCommands::TearDown();
    }

    std::filesystem::path folder;
    std::wstring savedFolder;
};

TEST_F(GroomDialogs, SavingAsksTheDialogForNameFolderAndOptionalBase)
{
    const std::filesystem::path chosen = folder / "chosen";
    std::filesystem::create_directories(chosen);
    std::string proposedName, proposedFolder;
    bool optionalAtStart = false;
    GenerateGroomDialog::SetResponder(
        [&](GenerateGroomDialog& dialog)
        {
            proposedName = dialog.GetName().toStdString();
            proposedFolder = dialog.GetDirectory().toStdString();
            optionalAtStart = dialog.IsBaseObjectOptional();
            Child<QLineEdit>(dialog, "lineEditName").setText("Curly");
            Child<QLineEdit>(dialog, "lineEditDirectory").setText(QString::fromStdString(chosen.string()));
            return int(QDialog::Accepted);
        });
    ASSERT_TRUE(Mel("HvSaveGroom"));
    EXPECT_EQ(proposedName, "NewGroom");
    EXPECT_EQ(proposedFolder, folder.string());
    EXPECT_TRUE(optionalAtStart);
    EXPECT_TRUE(std::filesystem::is_regular_file(chosen / "Curly.hvmaya"));
    EXPECT_EQ(Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().GetGroomDirectory(), chosen.wstring())
        << "the dialog's folder becomes the groom folder";

    // The groom's base is optional: the selection dialog's filter admits it for a mesh target only.
    Hirsuvel::GroomTargetObject() = GetDepNodeByName("sourceShape");
    EXPECT_TRUE(Hirsuvel::IsGroomApplicableToTarget((chosen / "Curly.hvmaya").wstring()));
    Hirsuvel::GroomTargetObject() = GetDepNodeByName("groomShape");
    EXPECT_FALSE(Hirsuvel::IsGroomApplicableToTarget((chosen / "Curly.hvmaya").wstring()));
    Hirsuvel::GroomTargetObject() = MObject();
    EXPECT_FALSE(Hirsuvel::IsGroomApplicableToTarget((chosen / "Curly.hvmaya").wstring()));
}

TEST_F(GroomDialogs, CancellingSavesNothingAndSucceeds)
{
    GenerateGroomDialog::SetResponder([](GenerateGroomDialog&) { return int(QDialog::Rejected); });
    ASSERT_TRUE(Mel("HvSaveGroom"));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(GroomDialogs, LoadingTakesTheChosenGroomWithItsScaleAndDetail)
{
    ASSERT_TRUE(Mel("HvSaveGroom -o -p \"chosen\""));
    ASSERT_TRUE(Mel("HvSaveGroom -p \"other\""));
    ASSERT_TRUE(Mel("polyPlane -n target -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
    bool listed = false;
    int rows = 0;
    SelectGroomDialog::SetResponder(
        [&](SelectGroomDialog& dialog)
        {
            rows = dialog.GetModel().rowCount();
            listed = SelectGroom(dialog, "chosen.hvmaya");
            Child<QDoubleSpinBox>(dialog, "scaleDoubleSpinBox").setValue(2.0);
            Child<QDoubleSpinBox>(dialog, "detailDoubleSpinBox").setValue(0.5);
            return int(QDialog::Accepted);
        });
    const std::string shape = MelString("HvLoadGroom target");
    EXPECT_FALSE(shape.empty());
    EXPECT_TRUE(listed) << "a target gives the dialog a filter that admits the optional groom";
    EXPECT_EQ(rows, 1) << "and keeps out the groom whose base the target cannot be";
    MStringArray destinations;
    ASSERT_TRUE(
        MGlobal::executeCommand("listConnections -source false -destination true targetShape.outMesh", destinations));
    ASSERT_EQ(destinations.length(), 1u);
    const std::string guides = destinations[0].asChar();
    EXPECT_EQ(MelInt("getAttr " + guides + ".pointCount"), MelInt("getAttr guides.pointCount") / 2);
}

TEST_F(GroomDialogs, LoadingFailsWhenCancelledOrNothingIsChosen)
{
    ASSERT_TRUE(Mel("HvSaveGroom -p \"kept\""));
    int rows = 0;
    SelectGroomDialog::SetResponder(
        [&](SelectGroomDialog& dialog)
        {
            rows = dialog.GetModel().rowCount();
            return int(QDialog::Rejected);
        });
    ASSERT_TRUE(Mel("select -clear"));
    EXPECT_FALSE(Mel("HvLoadGroom"));
    EXPECT_EQ(rows, 1) << "no target, no filter: every groom is listed";

    // Accepted with nothing chosen: the typed folder still becomes the groom folder.
    const std::filesystem::path typed = folder / "typed";
    SelectGroomDialog::SetResponder(
        [&](SelectGroomDialog& dialog)
        {
            Child<QLineEdit>(dialog, "lineEditDirectory").setText(QString::fromStdString(typed.string()));
            return int(QDialog::Accepted);
        });
    messages.clear();
    EXPECT_FALSE(Mel("HvLoadGroom"));
    EXPECT_TRUE(Shown(2, "no groom was chosen"));
    EXPECT_EQ(Zantiv::Plugins::Hirsuvel::GetOperatorDefinitionLibrary().GetGroomDirectory(), typed.wstring());

    SelectGroomDialog::SetResponder({});
    messages.clear();
    EXPECT_FALSE(Mel("HvLoadGroom"));
    EXPECT_TRUE(Shown(2, "no dialog can be shown here")) << "batch mode without an answer";
}

struct PathCase
{
    const char* text;
    std::string expected;
};

TEST_F(GroomDialogs, PathTextsNameGroomFilesInTheGroomFolderAndTemplateTextStaysAsItIs)
{
    const std::string inFolder = folder.string() + "/";
    const std::vector<PathCase> cases = {
        {"bare", inFolder + "bare.hvmaya"},
        {"bare.hvmaya", inFolder + "bare.hvmaya"},
        {"Upper.HVMAYA", inFolder + "Upper.HVMAYA.hvmaya"},
        {"/else/where.hvmaya", "/else/where.hvmaya"},
        {"/else/where", "/else/where.hvmaya"},
        {"relative/name", "relative/name.hvmaya"},
        {"<MayaGroom name=\"a\"/>", "<MayaGroom name=\"a\"/>"},
    };
    for (const PathCase& test : cases)
    {
        EXPECT_EQ(std::string(Hirsuvel::Commands::LoadGroom::CompleteGroomPath(test.text).asChar()), test.expected)
            << test.text;
    }
}

} // namespace GroomCommandsTests
