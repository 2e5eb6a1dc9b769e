// The performance test command on a fake clock, with Python that only moves the clock.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace PerformanceTestCommandTests
{

// The support's names: the Maya layer, the commands, Mel, Log and Profile.
using namespace HairCommandsTestSupport;

/// The performance test command on a fake clock, with Python that only moves the clock.
class PerformanceTestCommand : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        savedSurroundings_ = PerformanceTest::GetSurroundings();
        Zantiv::PerformanceTester::Surroundings& s = PerformanceTest::GetSurroundings();
        s.steadyNanoseconds = [this] { return now_; };
        s.sleep = [this](int milliseconds) { pauses_.push_back(milliseconds); };
        s.userProfileFolder = [this] { return scratch_.Path().wstring(); };
        s.variable = [this](const char* name) -> std::optional<std::string>
        {
            const auto found = environment_.find(name);
            return found != environment_.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
        MHostSetPythonExecutor(
            [this](const MString& text, MString*) -> MStatus
            {
                const std::string code = text.asChar();
                if (code == "fail()")
                {
                    return MS::kFailure;
                }
                now_ += static_cast<std::int64_t>(std::stod(code) * 1000);
                ++executions_;
                return MS::kSuccess;
            });
    }
    void TearDown() override
    {
        MHostSetPythonExecutor(nullptr);
        PerformanceTest::GetSurroundings() = savedSurroundings_;
        HairCommands::TearDown();
    }

    /// The command's bool result; -1 when it fails.
    int Run(const std::string& flags)
    {
        int result = 0;
        return MGlobal::executeCommand(MString(("HvPerformanceTest " + flags).c_str()), result) ? result : -1;
    }
    std::string Registry() const { return ReadBytes(scratch_.File("Zantiv/TestRegistry.json")); }
    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::int64_t now_ = 0;
    int executions_ = 0;
    std::vector<int> pauses_;
    std::map<std::string, std::string> environment_;
    Zantiv::PerformanceTester::Surroundings savedSurroundings_;
};

TEST_F(PerformanceTestCommand, ANewTestIsTimedThreeTimesAndRecorded)
{
    EXPECT_EQ(Run("-tpc \"20\" t"), 1);
    EXPECT_EQ(pauses_, (std::vector<int>{200, 200}));
    const std::string registry = Registry();
    const std::string module = PerformanceTest::GetModuleName();
    EXPECT_EQ(module, "HirsuvelMaya.default.Script.Batch.Multithreaded");
    EXPECT_NE(registry.find("\"" + module + "\""), std::string::npos);
    EXPECT_NE(registry.find("\"improvementsHistory\""), std::string::npos);
    // Known now: one run within tolerance passes.
    pauses_.clear();
    EXPECT_EQ(Run("-testPythonCode \"20\" t"), 1);
    EXPECT_TRUE(pauses_.empty());
}

TEST_F(PerformanceTestCommand, FixedRepeatsAndModes)
{
    // A run grows its series (1, 10, ... 10,000 executions at 20 microseconds) until one lasts 0.1 s; later runs
    // start from the last short series.
    const int firstRun = 11111;
    const int laterRun = 11000;
    EXPECT_EQ(Run("-fr 10 -tpc \"20\" t"), 1);
    EXPECT_TRUE(pauses_.empty());
    EXPECT_EQ(executions_, firstRun + 9 * laterRun);
    struct Case
    {
        const char* mode;
        int runs;
    };
    for (const Case c : {Case{"0", 0}, Case{"2", 1}})
    {
        environment_["PerformanceTestsMode"] = c.mode;
        executions_ = 0;
        EXPECT_EQ(Run("-tpc \"20\" other"), 1) << c.mode;
        EXPECT_EQ(executions_, c.runs * firstRun) << c.mode;
    }
    EXPECT_EQ(Registry().find("other"), std::string::npos) << "nothing recorded";
}

TEST_F(PerformanceTestCommand, FaultsAreShownAndNothingIsRecorded)
{
    struct Case
    {
        const char* flags;
        const char* message;
    };
    const Case cases[] = {
        {"-tpc \"20\" \"\"", "Required argument (test name) is missing"},
        {"t", "Required flag argument -testPythonCode is missing"},
        {"-tpc \"fail()\" t", "Test code failed"},
        {"-spc \"fail()\" -tpc \"20\" t", "Setup code failed"},
    };
    for (const Case& c : cases)
    {
        messages.clear();
        EXPECT_EQ(Run(c.flags), -1) << c.flags;
        EXPECT_TRUE(Shown(2, c.message)) << c.flags;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("Zantiv/TestRegistry.json")));
    // A bad reset pattern is a shown error, not an exception out of the command.
    EXPECT_EQ(Run("-tpc \"20\" t"), 1);
    environment_["PerformanceTestsToResetRegex"] = "(unclosed";
    messages.clear();
    EXPECT_EQ(Run("-tpc \"20\" t"), -1);
    EXPECT_TRUE(Shown(2, "Invalid regular expression in PerformanceTestsToResetRegex: (unclosed"));
}

TEST_F(PerformanceTestCommand, AConsistentFailAnswersFalse)
{
    // Reference 20; four slow calls follow, each of five slow runs.
    EXPECT_EQ(Run("-tpc \"20\" t"), 1);
    for (int call = 0; call < 4; ++call)
    {
        EXPECT_EQ(Run("-tpc \"30\" t"), 1) << call;
    }
    EXPECT_EQ(Run("-tpc \"30\" t"), 0);
}

} // namespace PerformanceTestCommandTests
