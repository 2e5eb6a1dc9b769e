// The brush folder: scripts that declare a brush are listed without running anything, named by their literal
// BrushName or their file name; only the brush made active runs; missing folders and failed listings.
#include "Plugins/Hirsuvel/Private/BrushManager.h"
#include "Tests/Support/ScratchFolder.h"

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Logger.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace BrushManagerTests
{
using namespace Zantiv::Plugins::Hirsuvel;

/// Records what it is asked to run; a script runs "successfully" when it contains "def Evaluate".
class FakeContext final : public IBrushScriptContext
{
public:
    void Reset() override
    {
        ++resets;
        loaded.clear();
    }
    bool Initialize(const std::string& script, const std::wstring&) override
    {
        ++runs;
        loaded = script.find("def Evaluate") != std::string::npos ? script : std::string();
        return !loaded.empty();
    }
    bool IsInitialized() const override { return !loaded.empty(); }
    std::string GetBrushName() const override { return {}; }
    int runs = 0;
    int resets = 0;
    std::string loaded;
};

class FolderLister final : public IListDirectory
{
public:
    bool ListFiles(const std::wstring& folder, const std::wstring&, std::vector<std::wstring>& files) const override
    {
        if (fail)
        {
            return false;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.path().extension() == ".py")
            {
                files.push_back(entry.path().wstring());
            }
        }
        std::sort(files.begin(), files.end());
        return true;
    }
    bool fail = false;
};

/// Records the messages logged while alive.
class LogRecorder final : public Zantiv::Log::IWriter
{
public:
    LogRecorder()
        : logger_(Zantiv::Log::Level::Debug)
    {
        logger_.writers.push_back(std::shared_ptr<IWriter>(this, [](IWriter*) {}));
        Zantiv::Log::SetLogger(&logger_);
    }
    ~LogRecorder() override { Zantiv::Log::SetLogger(nullptr); }
    void Write(const Zantiv::Log::Record& record) override
    {
        if (record.level == Zantiv::Log::Level::Info)
        {
            infos.push_back(Zantiv::ToNarrowString(std::wstring_view(record.message)));
        }
    }
    std::vector<std::string> infos;

private:
    Zantiv::Log::Logger logger_;
};

class BrushManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Write("a_soft.py", "BrushName = \"Soft comb\"\n\ndef Evaluate(context):\n    return 1\n");
        Write("b_plain.py", "import math\n\ndef Evaluate(context):\n    pass\n");
        Write("c_tool.py", "open(r'" + scratch_.File("ran") + "', 'w').write('x')\n\ndef Helper():\n    pass\n");
        Write("notes.txt", "def Evaluate(context):\n    pass\n");
    }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(scratch_.File(name)) << text; }
    std::wstring Folder() const { return Zantiv::ToWideString(scratch_.Path().string()); }

    Zantiv::Testing::ScratchFolder scratch_{"brushes"};
    std::shared_ptr<FakeContext> context_ = std::make_shared<FakeContext>();
    FolderLister lister_;
};

TEST_F(BrushManagerTest, ListingKeepsDeclaredBrushesAndRunsNothing)
{
    BrushManager manager(context_);
    LogRecorder log;
    manager.SetDirectory(Folder(), lister_);
    ASSERT_EQ(manager.GetBrushes().size(), 2u);
    EXPECT_EQ(manager.GetBrushes()[0].name, L"Soft comb");
    EXPECT_EQ(manager.GetBrushes()[1].name, L"b_plain");
    EXPECT_TRUE(std::filesystem::path(manager.GetBrushes()[0].path).is_absolute());
    ASSERT_EQ(log.infos.size(), 1u);
    EXPECT_NE(log.infos[0].find("c_tool.py is not a valid user-defined brush"), std::string::npos) << log.infos[0];
    EXPECT_EQ(context_->runs, 0);
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("ran")));
    EXPECT_EQ(manager.GetActiveBrushIndex(), -1);
}

TEST_F(BrushManagerTest, OnlyTheActiveBrushRunsAndOnlyOnce)
{
    BrushManager manager(context_);
    manager.SetDirectory(Folder(), lister_);
    EXPECT_EQ(manager.SetActiveBrush(1), 1);
    EXPECT_EQ(context_->runs, 1);
    EXPECT_NE(context_->loaded.find("import math"), std::string::npos);
    EXPECT_EQ(manager.SetActiveBrush(1), 1);
    EXPECT_EQ(context_->runs, 1) << "the active brush is not reloaded";
    EXPECT_EQ(manager.SetActiveBrush(5), -1);
    EXPECT_FALSE(context_->IsInitialized());
    EXPECT_EQ(manager.GetActiveBrush(), context_);
}

TEST_F(BrushManagerTest, AMissingFolderOrAFailedListingLeavesNoBrushes)
{
    BrushManager manager(context_);
    manager.SetDirectory(Folder(), lister_);
    manager.SetActiveBrush(0);
    {
        LogRecorder log;
        manager.SetDirectory(L"", lister_);
        EXPECT_TRUE(manager.GetBrushes().empty());
        EXPECT_EQ(manager.GetActiveBrushIndex(), -1);
        EXPECT_FALSE(context_->IsInitialized());
        ASSERT_EQ(log.infos.size(), 1u);
        EXPECT_EQ(log.infos[0], "Directory '' does not exist.");
    }
    lister_.fail = true;
    manager.SetDirectory(Folder(), lister_);
    EXPECT_TRUE(manager.GetBrushes().empty());
}

TEST(BrushScriptDeclarations, OnlyTopLevelLinesOutsideStringsCount)
{
    const struct
    {
        const char* script;
        bool hasEvaluate;
        const char* name;
    } cases[] = {
        {"def Evaluate(c):\n  pass\n", true, ""},
        {"BrushName = 'Curl'  # shown in the menu\r\ndef Evaluate (c):\r\n  pass\r\n", true, "Curl"},
        {"class Brush:\n    def Evaluate(self):\n        pass\n", false, ""},
        {"\"\"\"\ndef Evaluate(c):\n\"\"\"\n", false, ""},
        {"BrushName = make_name()\ndef Evaluate(c): pass\n", true, ""},
        {"def EvaluateAll(c):\n  pass\n", false, ""},
    };
    for (const auto& c : cases)
    {
        const BrushScriptDeclaration declaration = ReadBrushScriptDeclaration(c.script);
        EXPECT_EQ(declaration.hasEvaluate, c.hasEvaluate) << c.script;
        EXPECT_EQ(declaration.brushName, c.name) << c.script;
    }
}

} // namespace BrushManagerTests
