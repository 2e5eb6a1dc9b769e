// The groom save and load commands through their dialogs (answered by responders as a user would), the path a
// "-path" text names, and the filter the selection dialog gets for a target.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LoadGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SaveGroom.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/GenerateGroomDialog.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/SelectGroomDialog.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroomTemplateAssembly.h"
#include "Plugins/Hirsuvel/Private/OperatorDefinitionLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace GroomCommandsTests
{

using namespace HairCommandsTestSupport;
namespace Hirsuvel = Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

class GroomDialogs : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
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
        Hirsuvel::GenerateGroomDialog::SetResponder({});
        Hirsuvel::SelectGroomDialog::SetResponder({});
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
    Hirsuvel::GenerateGroomDialog::SetResponder(
        [&](Hirsuvel::GenerateGroomDialog& dialog)
        {
            proposedName = dialog.GetName();
            proposedFolder = dialog.GetDirectory();
            dialog.SetName("Curly");
            dialog.SetDirectory(chosen.string());
            dialog.SetBaseObjectOptional(true);
            return 1;
        });
    ASSERT_TRUE(Mel("HvSaveGroom"));
    EXPECT_EQ(proposedName, "NewGroom");
    EXPECT_EQ(proposedFolder, folder.string());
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
    Hirsuvel::GenerateGroomDialog::SetResponder([](Hirsuvel::GenerateGroomDialog&) { return 0; });
    ASSERT_TRUE(Mel("HvSaveGroom"));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(GroomDialogs, LoadingTakesTheChosenGroomWithItsScaleAndDetail)
{
    ASSERT_TRUE(Mel("HvSaveGroom -o -p \"chosen\""));
    ASSERT_TRUE(Mel("polyPlane -n target -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
    bool filtered = false;
    Hirsuvel::SelectGroomDialog::SetResponder(
        [&](Hirsuvel::SelectGroomDialog& dialog)
        {
            filtered = dialog.HasFilter() && dialog.IsSelectable((folder / "chosen.hvmaya").wstring());
            dialog.SetSelectedGroomPath((folder / "chosen.hvmaya").string());
            dialog.SetScale(2.0);
            dialog.SetDetail(0.5);
            return 1;
        });
    const std::string shape = MelString("HvLoadGroom target");
    EXPECT_FALSE(shape.empty());
    EXPECT_TRUE(filtered) << "a target gives the dialog a filter that admits the optional groom";
    MStringArray destinations;
    ASSERT_TRUE(
        MGlobal::executeCommand("listConnections -source false -destination true targetShape.outMesh", destinations));
    ASSERT_EQ(destinations.length(), 1u);
    const std::string guides = destinations[0].asChar();
    EXPECT_EQ(MelInt("getAttr " + guides + ".pointCount"), MelInt("getAttr guides.pointCount") / 2);
}

TEST_F(GroomDialogs, LoadingFailsWhenCancelledOrNothingIsChosen)
{
    bool filtered = true;
    Hirsuvel::SelectGroomDialog::SetResponder(
        [&](Hirsuvel::SelectGroomDialog& dialog)
        {
            filtered = dialog.HasFilter();
            return 0;
        });
    ASSERT_TRUE(Mel("select -clear"));
    EXPECT_FALSE(Mel("HvLoadGroom"));
    EXPECT_FALSE(filtered) << "no target, no filter";
    Hirsuvel::SelectGroomDialog::SetResponder([](Hirsuvel::SelectGroomDialog&) { return 1; });
    messages.clear();
    EXPECT_FALSE(Mel("HvLoadGroom"));
    EXPECT_TRUE(Shown(2, "no groom was chosen"));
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
