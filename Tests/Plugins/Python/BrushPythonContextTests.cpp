// User brushes written in Python: what a script must define to be a brush, its name, and the calls of its
// Evaluate for a stroke step with the guides editor, the brush settings, the direction and the strands.
#include "NativeTools/StringTools.h"
#include "Plugins/Hirsuvel/Private/BrushManager.h"
#include "Plugins/Hirsuvel/Python/BrushPythonContext.h"
#include "Private/Brushes/BrushesParameters.h"
#include "Tests/Private/Brushes/BrushStrokeSupport.h"
#include "Tests/Private/GuidesEditorTestSupport.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace BrushPythonContextTests
{
using HairTestSupport::Logged;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestGuidesEditor;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Log::Level;
using Zantiv::Plugins::Hirsuvel::BrushPythonContext;

TEST(BrushPythonContext, AScriptIsABrushWhenItDefinesEvaluate)
{
    struct Case
    {
        const char* script;
        bool runs;
        bool isBrush;
        const char* name;
        Level level;
        const char* logged;
    };
    const Case cases[] = {
        {"def Evaluate(*a):\n    return True\nBrushName = 'Comb'\n", true, true, "Comb", Level::None, ""},
        {"def Evaluate(*a):\n    return True\n", true, true, "", Level::Info, "KeyError: 'BrushName'"},
        {"BrushName = 3\ndef Evaluate(*a):\n    pass\n", true, true, "3", Level::None, ""},
        {"x = 1\n", true, false, "", Level::Info, "KeyError: 'Evaluate'"},
        {"Evaluate = None\n", false, false, "", Level::Error, "Python script has no method 'Evaluate'"},
        {"def Evaluate(*a):\n    pass\nraise ValueError('broken')\n", false, false, "", Level::Error,
         "Python script evaluation failed: ValueError: broken"},
        {"", false, false, "", Level::None, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        ReportCapture capture;
        BrushPythonContext context;
        EXPECT_FALSE(context.IsInitialized()) << "a new context holds no brush";
        EXPECT_EQ(context.Initialize(c.script, L""), c.runs);
        EXPECT_EQ(context.IsInitialized(), c.isBrush);
        EXPECT_EQ(context.GetBrushName(), c.name);
        if (c.level == Level::None)
            EXPECT_TRUE(capture.log.messages.empty());
        else
            EXPECT_TRUE(Logged(capture, c.level, c.logged));
        context.Reset();
        EXPECT_FALSE(context.IsInitialized());
        EXPECT_EQ(context.GetBrushName(), "");
    }
}

TEST(BrushPythonContext, AScriptWithAPathSeesItsFileAndFolder)
{
    BrushPythonContext context;
    ASSERT_TRUE(context.Initialize("import sys, os\n"
                                   "assert __file__ == '/brushes/comb.py'\n"
                                   "assert sys.path[-1] == '/brushes'\n"
                                   "def Evaluate(*a):\n    return True\n",
                                   L"/brushes/comb.py"));
    EXPECT_TRUE(context.IsInitialized());
    ASSERT_TRUE(context.Initialize("assert '__file__' not in globals()\ndef Evaluate(*a):\n    return True\n", L""));
}

/// An editor over three strands of four points along +Y, strand i at x = i.
class ScriptedStroke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HairTestSupport::FillGridHair(editor.editable, 3, 4);
        direction = Vector3(0.0f, 0.0f, 1.0f);
    }
    float TipZ(int strand) { return HairTestSupport::ReadStrand(editor.editable, strand, 1).back().z(); }
    bool Apply(BrushPythonContext& context, const std::vector<int>& strands)
    {
        return context.ApplyToStrandList(&editor, &parameters, direction, 0.5f, strands);
    }

    TestGuidesEditor editor;
    Zantiv::Hirsuvel::Brushes::Parameters parameters;
    Vector3 direction;
};

TEST_F(ScriptedStroke, EvaluateEditsTheListedStrandsOfTheEditor)
{
    BrushPythonContext context;
    ASSERT_TRUE(context.Initialize("import zantiv_hirsuvel as z\n"
                                   "def Evaluate(editor, parameters, direction, amount, strands):\n"
                                   "    guides = editor.GetEditableGuides()\n"
                                   "    for s in strands:\n"
                                   "        points = guides.GetStrandPoints(s, z.CoordinateSpace.Object)\n"
                                   "        points[-1] = points[-1] + direction * amount\n"
                                   "        guides.SetStrandPoints(s, points, z.CoordinateSpace.Object)\n"
                                   "    return len(strands) > 0\n",
                                   L""));
    EXPECT_TRUE(Apply(context, {0, 2}));
    EXPECT_FLOAT_EQ(TipZ(0), 0.5f);
    EXPECT_FLOAT_EQ(TipZ(1), 0.0f);
    EXPECT_FLOAT_EQ(TipZ(2), 0.5f);
    EXPECT_FALSE(Apply(context, {})) << "an empty list is still handed to Evaluate";
}

TEST_F(ScriptedStroke, TheResultOfEvaluateIsReadAsATruthValue)
{
    struct Case
    {
        const char* result;
        bool applied;
        bool logged;
    };
    const Case cases[] = {{"True", true, false},
                          {"None", false, false},
                          {"0", false, false},
                          {"2", true, false},
                          {"[1]", false, true},
                          {"1 / 0", false, true},
                          {"parameters.reverseSign", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        BrushPythonContext context;
        ASSERT_TRUE(context.Initialize(std::string("def Evaluate(editor, parameters, direction, amount, strands):\n"
                                                   "    return ") +
                                           c.result + "\n",
                                       L""));
        ReportCapture capture;
        EXPECT_EQ(Apply(context, {0}), c.applied);
        EXPECT_EQ(Logged(capture, Level::Error, ""), c.logged);
        EXPECT_TRUE(context.IsInitialized()) << "a failed step leaves the brush active";
    }
}

TEST_F(ScriptedStroke, NoBrushNoCall)
{
    BrushPythonContext context;
    EXPECT_FALSE(Apply(context, {0}));
    ASSERT_TRUE(context.Initialize("def Evaluate(*a):\n    return True\n", L""));
    context.Reset();
    EXPECT_FALSE(Apply(context, {0}));
}
/// The "*.py" files of a folder, in name order.
class FolderLister final : public Zantiv::Plugins::Hirsuvel::IListDirectory
{
public:
    bool ListFiles(const std::wstring& folder, const std::wstring&, std::vector<std::wstring>& files) const override
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".py")
                files.push_back(entry.path().wstring());
        std::sort(files.begin(), files.end());
        return true;
    }
};

TEST(BrushPythonContext, AUserBrushFromTheBrushFolderStrokesTheGuides)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hv-brushes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "lift.py") << "import zantiv_hirsuvel as z\n"
                                         "BrushName = 'Lift'\n"
                                         "def Evaluate(editor, parameters, direction, amount, strands):\n"
                                         "    guides = editor.GetEditableGuides()\n"
                                         "    for s in strands:\n"
                                         "        points = guides.GetStrandPoints(s, z.CoordinateSpace.Object)\n"
                                         "        guides.SetStrandPoints(s, [p + [0, 0, 1] for p in points],\n"
                                         "                               z.CoordinateSpace.Object)\n"
                                         "    return True\n";
    std::ofstream(folder / "notes.py") << "print('not a brush')\n";

    Zantiv::Plugins::Hirsuvel::BrushManager manager(std::make_shared<BrushPythonContext>());
    manager.SetDirectory(folder.wstring(), FolderLister());
    ASSERT_EQ(manager.GetBrushes().size(), 1u);
    EXPECT_EQ(manager.GetBrushes()[0].name, L"Lift");
    ASSERT_EQ(manager.SetActiveBrush(0), 0);

    BrushTestSupport::BrushFixture f;
    BrushTestSupport::FillGuides(f.editor.editable, {2, 6}, -1, 2);
    f.parameters.SetUserBrush(std::dynamic_pointer_cast<Zantiv::Hirsuvel::Brushes::IBrush>(manager.GetActiveBrush()));
    f.Use(Zantiv::Hirsuvel::HirsuvelEditGuidesBrushType_User, 20.0f);
    f.Stroke({BrushTestSupport::Pixel(2, 0), BrushTestSupport::Pixel(2.8f, 0)});
    ASSERT_EQ(f.editor.committed.size(), 1u) << "the scripted stroke is one committed edit";
    EXPECT_GT(f.Points(0)[1].z(), 0.5f) << "the strand under the brush is lifted";
    EXPECT_EQ(f.Points(1)[1].z(), 0.0f) << "the strand away from the brush is not";
    std::filesystem::remove_all(folder);
}
} // namespace BrushPythonContextTests
