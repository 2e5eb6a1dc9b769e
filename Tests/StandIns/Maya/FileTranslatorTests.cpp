// File translators registered by a plug-in: file -exportAll/-exportSelected/-import (and MFileIO) with a
// translator's type reach its writer or reader with the option string and the access mode; a file imported without
// a type goes to the translator that identifies it; scene file types keep their own path; failures and exceptions
// of the translator become failed commands; unloading the plug-in ends its translators. Also the progress window,
// which batch mode does not have.
#include <maya/MFileObject.h>
#include <maya/MProgressWindow.h>
#include <maya/MPxFileTranslator.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace FileTranslatorTests
{

class MayaFileTranslator : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_TRANSLATOR_PLUGIN + "\""));
        ASSERT_TRUE(Mel("createNode transform -n ball; setAttr ball.t 1 2 3; createNode transform -n box"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(Mel("file -f -new; unloadPlugin TranslatorPlugin"));
        SceneTest::TearDown();
    }
};

/// The lines of a file, without the trailing empty one.
std::vector<std::string> Lines(const std::string& path)
{
    std::istringstream in(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(MayaFileTranslator, ExportsReachTheWriterWithOptionsAndAccessMode)
{
    // Export all: access mode 5 (export), seen by fileAccessMode too; the default extension is added.
    const std::string base = OutputPath("translated_all");
    std::filesystem::remove(base + ".pts");
    EXPECT_EQ(MelString("file -f -ea -type \"testPoints\" -options \"a=1;b=2\" \"" + base + "\""), base + ".pts");
    auto all = Lines(base + ".pts");
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[1], "mode 5 5");
    EXPECT_EQ(all[2], "options a=1;b=2");
    EXPECT_TRUE(Has(all, "point ball 1 2 3"));
    EXPECT_TRUE(Has(all, "point box 0 0 0"));
    EXPECT_EQ(MPxFileTranslator::fileAccessMode(), MPxFileTranslator::kUnknownAccessMode);

    // Export selected: access mode 6, only the selection; a name with an extension keeps it.
    const std::string selected = OutputPath("translated_selected.txt");
    ASSERT_TRUE(Mel("select -r ball"));
    EXPECT_EQ(MelString("file -f -es -type \"testPoints\" \"" + selected + "\""), selected);
    auto some = Lines(selected);
    ASSERT_EQ(some.size(), 4u);
    EXPECT_EQ(some[1], "mode 6 6");
    EXPECT_EQ(some[3], "point ball 1 2 3");

    // Without -options the translator gets its registered default options; without an extension of its own the
    // name stays as given.
    const std::string notes = OutputPath("translated_notes");
    EXPECT_EQ(MelString("file -f -ea -type \"testNotes\" \"" + notes + "\""), notes);
    EXPECT_EQ(ReadFile(notes), "detail=2\n");
    ASSERT_TRUE(MFileIO::exportAll(MString(notes.c_str()), "testNotes"));
    EXPECT_EQ(ReadFile(notes), "detail=2\n");
}

TEST_F(MayaFileTranslator, ImportsReachTheReaderByTypeOrByIdentification)
{
    const std::string path = OutputPath("points_to_import.txt");
    WriteFile(path, "TESTPOINTS\npoint cone 4 5 6\npoint ring 0 1 0\n");
    ASSERT_TRUE(Mel("file -i -type \"testPoints\" -options \"prefix=a_\" \"" + path + "\""));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr a_cone.tz"), 6.0);
    EXPECT_DOUBLE_EQ(MelDouble("getAttr a_ring.ty"), 1.0);
    // No type: the translator recognises its file by the first bytes.
    ASSERT_TRUE(Mel("file -i \"" + path + "\""));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr cone.tx"), 4.0);
    ASSERT_TRUE(MFileIO::importFile(MString(path.c_str()), "testPoints"));
    EXPECT_EQ(MelStrings("ls \"cone*\"").size(), 2u);
    // Imports are not undone.
    Mel("undo");
    EXPECT_EQ(MelStrings("ls \"cone*\"").size(), 2u);
}

TEST_F(MayaFileTranslator, SceneTypesKeepTheirOwnPath)
{
    const std::string scene = OutputPath("translated_scene.ma");
    ASSERT_TRUE(Mel("file -f -ea -type \"mayaAscii\" \"" + scene + "\""));
    EXPECT_NE(ReadFile(scene).find("createNode transform -n \"ball\""), std::string::npos);
    ASSERT_TRUE(Mel("file -f -new; file -i \"" + scene + "\""));
    EXPECT_DOUBLE_EQ(MelDouble("getAttr ball.tx"), 1.0);
    ASSERT_TRUE(Mel("file -f -new; file -i -type \"mayaAscii\" \"" + scene + "\""));
    EXPECT_FALSE(Node("ball").isNull());
}

TEST_F(MayaFileTranslator, FailuresAreReportedAndLeaveNoHalfImport)
{
    const std::string bad = OutputPath("points_bad.txt");
    WriteFile(bad, "TESTPOINTS\npoint cone 4 5 6\npoint broken x\n");
    const std::string throwing = OutputPath("points_throwing.txt");
    WriteFile(throwing, "TESTPOINTS\npoint cone 4 5 6\nthrow\n");
    const std::string out = OutputPath("translated_failing.pts");
    struct Case
    {
        std::string mel;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"file -f -ea -type \"noSuchType\" \"" + out + "\"", "Invalid file type specified: noSuchType"},
        {"file -i -type \"noSuchType\" \"" + bad + "\"", "Invalid file type specified: noSuchType"},
        {"file -i -type \"testNotes\" \"" + bad + "\"", "cannot be imported"},
        {"file -f -o -type \"testPoints\" \"" + bad + "\"", "is for -import, -exportAll and -exportSelected only"},
        {"file -i -type \"testPoints\" \"" + OutputPath("no_such_points.txt") + "\"", "File not found"},
        {"file -f -ea -type \"testPoints\" -options \"fail=1\" \"" + out + "\"", "\"testPoints\" failed writing"},
        {"file -f -ea -type \"testPoints\" -options \"throw=1\" \"" + out + "\"",
         "the points writer was told to throw"},
        {"file -i -type \"testPoints\" \"" + bad + "\"", "\"testPoints\" failed reading"},
        {"file -i -type \"testPoints\" \"" + throwing + "\"", "the points reader met a throw line"},
    };
    for (const auto& c : cases)
    {
        messages.clear();
        EXPECT_FALSE(Mel(c.mel)) << c.mel;
        EXPECT_TRUE(hasError(c.error)) << c.mel;
        EXPECT_TRUE(Node("cone").isNull()) << c.mel;
        EXPECT_EQ(MPxFileTranslator::fileAccessMode(), MPxFileTranslator::kUnknownAccessMode);
    }
    EXPECT_FALSE(MFileIO::exportSelected(MString(out.c_str()), "noSuchType"));
}

TEST_F(MayaFileTranslator, UnloadingThePluginEndsItsTranslators)
{
    const std::string path = OutputPath("points_after_unload.txt");
    WriteFile(path, "TESTPOINTS\npoint cone 4 5 6\n");
    ASSERT_TRUE(Mel("file -f -new; unloadPlugin TranslatorPlugin"));
    messages.clear();
    EXPECT_FALSE(Mel("file -f -ea -type \"testPoints\" \"" + OutputPath("after_unload") + "\""));
    EXPECT_TRUE(hasError("Invalid file type specified: testPoints"));
    // Without its translator the file is read as a scene file, which it is not.
    EXPECT_FALSE(Mel("file -i \"" + path + "\""));
    // Loading again registers the names again.
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_TRANSLATOR_PLUGIN + "\""));
    EXPECT_TRUE(Mel("file -i \"" + path + "\""));
}

TEST(MayaFileTranslatorBase, DefaultsAreMayas)
{
    MPxFileTranslator base;
    MFileObject file;
    EXPECT_EQ(base.reader(file, "", MPxFileTranslator::kImportAccessMode), MS::kFailure);
    EXPECT_EQ(base.writer(file, "", MPxFileTranslator::kExportAccessMode), MS::kFailure);
    EXPECT_FALSE(base.haveReadMethod() || base.haveWriteMethod() || base.haveReferenceMethod() ||
                 base.haveNamespaceSupport());
    EXPECT_TRUE(base.canBeOpened());
    EXPECT_EQ(base.defaultExtension(), "");
    EXPECT_EQ(base.filter(), "*.*");
    EXPECT_EQ(base.identifyFile(file, "x", 1), MPxFileTranslator::kNotMyFileType);
}

TEST(MayaProgressWindow, BatchModeHasNoWindow)
{
    EXPECT_FALSE(MProgressWindow::reserve());
    EXPECT_FALSE(MProgressWindow::startProgress());
    EXPECT_FALSE(MProgressWindow::setProgressRange(0, 100));
    EXPECT_FALSE(MProgressWindow::setProgress(5));
    EXPECT_FALSE(MProgressWindow::setProgressStatus("Exported 5%"));
    EXPECT_FALSE(MProgressWindow::endProgress());
    MStatus status;
    EXPECT_EQ(MProgressWindow::progress(&status), 0);
    EXPECT_FALSE(status);
    EXPECT_FALSE(MProgressWindow::isCancelled(&status));
    EXPECT_FALSE(status);
}

} // namespace FileTranslatorTests
