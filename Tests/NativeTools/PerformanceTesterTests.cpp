// The performance tester on a fake clock: runs, pauses, outcomes, the registry file and its backups, the
// environment and the build-server tags.
#include "NativeTools/PerformanceTester.h"
#include "NativeTools/StringTools.h"
#include "Tests/NativeTools/LogTestSupport.h"
#include "Tests/NativeTools/TempFolder.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace PerformanceTesterTests
{

using namespace Zantiv;
using TestSupport::ScratchFolder;

/// The tester's surroundings: a clock that only moves when the test code "runs", recorded pauses, a home folder
/// in a scratch folder, a private environment and a fixed local time.
class FakeWorld
{
public:
    // Nanoseconds. Time stands still unless a test adds to it, which makes the measured times
    // exact.
    std::int64_t now = 0;
    std::vector<int> pauses;
    std::map<std::string, std::string> environment;
    std::ostringstream output;
    ScratchFolder home;

    // The callbacks keep a pointer to this object, so it must outlive the tester and must not be
    // moved. The tests declare the world before the tester for that reason, since locals are
    // destroyed in reverse order.
    PerformanceTester::Surroundings Make()
    {
        PerformanceTester::Surroundings s;
        s.steadyNanoseconds = [this] { return now; };
        // Records the pause instead of waiting, so tests can check lengths and order without
        // taking real time.
        s.sleep = [this](int milliseconds) { pauses.push_back(milliseconds); };
        s.userProfileFolder = [this] { return home.Path().wstring(); };
        s.variable = [this](const char* name) -> std::optional<std::string>
        {
            const auto found = environment.find(name);
            // An unset variable gives no value at all, which the tester can tell from one set to
            // an empty text.
            return found != environment.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
        // The format with colons is the date stored with a run. Other formats get the stamp
        // without colons that appears in the backup's file name.
        s.localTime = [](const char* format)
        { return std::string(format) == "%Y-%m-%d %H:%M:%S" ? "2026-01-02 03:04:05" : "2026-01-02_03-04-05"; };
        s.output = &output;
        return s;
    }

    std::string RegistryFile() const { return home.File("Zantiv/TestRegistry.json"); }

    Json::Value ReadRegistry() const
    {
        Json::Value value;
        std::istringstream in(TestSupport::ReadBytes(RegistryFile()));
        Json::CharReaderBuilder builder;
        std::string errors;
        // A parse failure is reported but does not stop the test; the checks that follow then work
        // on whatever was parsed.
        EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
        return value;
    }

    void WriteRegistry(const std::string& text)
    {
        // The folder has to be made here, because the file is written before a tester has run in
        // this home.
        std::filesystem::create_directories(home.Path() / "Zantiv");
        TestSupport::WriteBytes(RegistryFile(), text);
    }
};

// The fixed revision and changeset let a test recognize the entry just recorded: earlier entries
// made by Registry count up from 1, so 42 cannot be one of them.
PerformanceTester::Settings Quiet()
{
    PerformanceTester::Settings settings;
    settings.revision = 42;
    settings.changeset = "cafe";
    return settings;
}

/// Runs the test as the command does, each execution of the code taking micros(run) microseconds; the number of
/// runs made.
int RunTest(PerformanceTester& tester, FakeWorld& world, const std::string& name, int fixedRepeats,
            const std::function<double(int)>& micros)
{
    tester.SetTestName(name);
    // The result starts as an error, so a test that never reaches a verdict is not taken for a
    // pass. The tester replaces it when the runs lead to an outcome.
    tester.SetTestResult(TestResult_Error);
    PerformanceTester::RunRange range(tester, name, fixedRepeats);
    int runs = 0;
    // The range decides after the earlier runs whether one more is needed, so the count returned
    // here shows when it stopped.
    for (int i = 0; range.IsRunning(i); ++i)
    {
        PerformanceTester::Run run(i, range);
        // One true answer stands for one execution of the measured code. The run repeats until it
        // has a series long enough to time, so this loop may turn many thousands of times.
        while (run.IsRunning())
        {
            // Microseconds become nanoseconds here, so 20.5 moves the clock by 20,500 and keeps
            // its fraction.
            world.now += static_cast<std::int64_t>(micros(i) * 1000);
        }
        ++runs;
    }
    return runs;
}

/// A registry holding one module with one test of the reference and earlier runs.
Json::Value Registry(double reference, const std::vector<double>& earlier)
{
    Json::Value root(Json::objectValue);
    root["version"] = 4;
    // Indexing creates the missing levels on the way. The reference points into root, so filling
    // it in below fills the registry.
    Json::Value& test = root["modules"]["module"]["test"];
    // Leaving the member out is how a test without a reference is stored.
    if (reference > 0)
    {
        test["time"] = reference;
    }
    // Set explicitly so that a test without earlier runs still holds an empty array rather than a
    // null.
    test["latestRuns"] = Json::Value(Json::arrayValue);
    int revision = 1;
    for (const double time : earlier)
    {
        Json::Value run(Json::objectValue);
        run["time"] = time;
        run["revision"] = revision;
        // The increment comes after the revision was stored, so both carry the same number: the
        // third time gets revision 3 and changeset "c3".
        run["changeset"] = "c" + std::to_string(revision++);
        test["latestRuns"].append(run);
    }
    return root;
}

std::string ToText(const Json::Value& value)
{
    return Json::writeString(Json::StreamWriterBuilder(), value);
}

TEST(PerformanceTester, NewTestRunsThreeTimesAndRecordsItsFirstTime)
{
    FakeWorld world;
    {
        PerformanceTester tester("module", Quiet(), nullptr, world.Make());
        // Without a reference there is nothing to stop early for, so the automatic count of three
        // runs is made in full.
        EXPECT_EQ(RunTest(tester, world, "test", 0, [](int) { return 20.0; }), 3);
        EXPECT_EQ(tester.GetTestResult(), TestResult_FirstTime);
    }
    // Pauses come before automatic runs after the first, and do not grow without a reference.
    EXPECT_EQ(world.pauses, (std::vector<int>{200, 200}));
    const Json::Value registry = world.ReadRegistry();
    EXPECT_EQ(registry["version"].asInt(), 4);
    const Json::Value& test = registry["modules"]["module"]["test"];
    EXPECT_DOUBLE_EQ(test["time"].asDouble(), 20.0);
    // The three runs leave a single entry, since an entry stands for the whole test and holds its
    // best time.
    ASSERT_EQ(test["latestRuns"].size(), 1u);
    ASSERT_EQ(test["improvementsHistory"].size(), 1u);
    const Json::Value& run = test["latestRuns"][0];
    EXPECT_EQ(run["date"].asString(), "2026-01-02 03:04:05");
    EXPECT_EQ(run["revision"].asInt(), 42);
    EXPECT_EQ(run["changeset"].asString(), "cafe");
    // The styled writer keeps the members in key order.
    const std::string text = TestSupport::ReadBytes(world.RegistryFile());
    EXPECT_LT(text.find("\"changeset\""), text.find("\"date\""));
    EXPECT_LT(text.find("\"date\""), text.find("\"revision\""));
}

TEST(PerformanceTester, RunsGrowTheirIterationsUntilASeriesLastsATenthOfASecond)
{
    FakeWorld world;
    PerformanceTester tester("module", Quiet(), nullptr, world.Make());
    tester.SetTestName("test");
    // A fixed count of one keeps the range to a single run, so its series can be followed alone.
    PerformanceTester::RunRange range(tester, "test", 1);
    ASSERT_TRUE(range.IsRunning(0));
    PerformanceTester::Run run(0, range);
    int executions = 0;
    while (run.IsRunning())
    {
        world.now += 1000; // 1 microsecond
        ++executions;
    }
    // Series of 1, 10, ..., 100,000 iterations; only the last one lasts long enough.
    EXPECT_EQ(executions, 111111);
    // The last series took 100,000 microseconds for 100,000 iterations. The shorter series before
    // it do not enter the result.
    EXPECT_DOUBLE_EQ(run.GetTime(), 1.0);
    // A tenth of the 100,000 iterations that were enough, one step below the series that
    // succeeded.
    EXPECT_EQ(range.GetStartIterations(), 10000);
    // The run is still alive here, so the range has its time as soon as IsRunning turns false and
    // not only when the run is destroyed.
    EXPECT_DOUBLE_EQ(range.GetBest(), 1.0);
}

TEST(PerformanceTester, KnownTestsAreJudgedAgainstTheirReference)
{
    struct Case
    {
        const char* what;
        double reference;
        std::vector<double> earlier;
        double measured;
        int runs;
        int outcome;
        double newReference;
    };
    // A time within tolerance or better ends the test after one run, while a slower one is tried
    // five times. A single deviation never moves the reference. Four earlier runs that were also
    // faster make the improvement consistent, and the reference drops from 20 to 18. Slowness is
    // judged over the same four latest runs, so the 20 at the start of the last case does not
    // matter, but a consistent failure leaves the reference at 20.
    const Case cases[] = {
        {"within tolerance", 20, {}, 20.5, 1, TestResult_Pass, 20},
        {"a little faster", 20, {}, 19.8, 1, TestResult_PassWithImprovement, 20},
        {"faster, too few earlier runs", 20, {18, 18, 18}, 18, 1, TestResult_PassWithImprovement, 20},
        {"faster four times before", 20, {18, 18, 18, 18}, 18, 1, TestResult_ConsistentImprovement, 18},
        {"faster, one earlier run not", 20, {18, 20, 18, 18}, 18, 1, TestResult_PassWithImprovement, 20},
        {"slower", 20, {}, 30, 5, TestResult_Fail, 20},
        {"slower, one of four earlier runs fine", 20, {30, 20, 30, 30}, 30, 5, TestResult_Fail, 20},
        {"slower five times", 20, {20, 30, 30, 30, 30}, 30, 5, TestResult_ConsistentFail, 20},
    };
    for (const Case& c : cases)
    {
        // A fresh home for each case keeps the runs recorded by one case out of the history of the
        // next.
        FakeWorld world;
        world.WriteRegistry(ToText(Registry(c.reference, c.earlier)));
        PerformanceTester tester("module", Quiet(), nullptr, world.Make());
        EXPECT_EQ(RunTest(tester, world, "test", 0, [&c](int) { return c.measured; }), c.runs) << c.what;
        EXPECT_EQ(tester.GetTestResult(), c.outcome) << c.what;
        // The tester still exists at this point, so the results must be on disk by the time
        // RunTest returns.
        const Json::Value registry = world.ReadRegistry();
        const Json::Value& test = registry["modules"]["module"]["test"];
        EXPECT_DOUBLE_EQ(test["time"].asDouble(), c.newReference) << c.what;
        EXPECT_EQ(test["latestRuns"].size(), std::min<std::size_t>(c.earlier.size() + 1, 10)) << c.what;
    }
}

TEST(PerformanceTester, AConsistentFailNamesTheFirstFailedChangeset)
{
    FakeWorld world;
    // Revisions count from 1, so the slow streak starts with 31 at revision 3 and lasts to the
    // end. The search has to go back past the four runs needed for the verdict to find its true
    // start.
    world.WriteRegistry(ToText(Registry(20, {20, 20, 31, 30, 30, 30})));
    // The level must let informational messages through, and the capture must exist before the
    // runs that log them.
    TestSupport::ScopedCaptureLogger log(Log::Level::Info);
    PerformanceTester tester("module", Quiet(), nullptr, world.Make());
    EXPECT_EQ(RunTest(tester, world, "test", 0, [](int) { return 30.0; }), 5);
    EXPECT_EQ(tester.GetTestResult(), TestResult_ConsistentFail);
    // The pauses before runs 2 to 5 double while a reference exists.
    EXPECT_EQ(world.pauses, (std::vector<int>{200, 400, 800, 1600}));
    bool named = false;
    for (const std::wstring& message : log.Messages())
    {
        named = named || message.find(L"First failed changeset: c3 / revision: 3") != std::wstring::npos;
    }
    EXPECT_TRUE(named);
}

TEST(PerformanceTester, TheBestOfTheRunsCountsAndLatestRunsKeepsTen)
{
    FakeWorld world;
    // Ten entries with revisions 1 to 10 already fill the list, so the new one pushes out revision
    // 1.
    std::vector<double> earlier(10, 20.0);
    world.WriteRegistry(ToText(Registry(20, earlier)));
    PerformanceTester tester("module", Quiet(), nullptr, world.Make());
    // Slow at first, within tolerance on the third run: the range stops there.
    EXPECT_EQ(RunTest(tester, world, "test", 0, [](int run) { return run < 2 ? 40.0 : 20.0; }), 3);
    EXPECT_EQ(tester.GetTestResult(), TestResult_Pass);
    const Json::Value registry = world.ReadRegistry();
    const Json::Value& runs = registry["modules"]["module"]["test"]["latestRuns"];
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_EQ(runs[0]["revision"].asInt(), 2); // the oldest was dropped
    EXPECT_EQ(runs[9]["revision"].asInt(), 42);
}

TEST(PerformanceTester, FixedRepeatsRunExactlyWithoutPauses)
{
    FakeWorld world;
    world.WriteRegistry(ToText(Registry(20, {})));
    PerformanceTester tester("module", Quiet(), nullptr, world.Make());
    // The first run already meets the reference and would end an automatic test; a fixed count is
    // carried out to the end regardless.
    EXPECT_EQ(RunTest(tester, world, "test", 10, [](int) { return 20.0; }), 10);
    EXPECT_TRUE(world.pauses.empty());
}

TEST(PerformanceTester, TheModeVariableDisablesOrLimitsTheRuns)
{
    struct Case
    {
        const char* mode;
        int runs;
    };
    // A value that is no number disables the tests just as "0" does. "2" makes a single run, and
    // "7" leaves the usual three of a new test.
    for (const Case c : {Case{"0", 0}, Case{"word", 0}, Case{"2", 1}, Case{"7", 3}})
    {
        FakeWorld world;
        world.environment["PerformanceTestsMode"] = c.mode;
        {
            PerformanceTester tester("module", Quiet(), nullptr, world.Make());
            EXPECT_EQ(RunTest(tester, world, "test", 0, [](int) { return 20.0; }), c.runs) << c.mode;
            // A test that is disabled or run once is marked as skipped, which replaces the error
            // that RunTest set at the start.
            EXPECT_EQ(tester.GetTestResult(), c.runs == 3 ? TestResult_FirstTime : TestResult_Skipped) << c.mode;
        }
        // Disabled and run-once tests record nothing.
        EXPECT_EQ(std::filesystem::exists(world.RegistryFile()), c.runs == 3) << c.mode;
    }
}

TEST(PerformanceTester, ATooFastTestIsAnErrorAndRecordsNothing)
{
    FakeWorld world;
    PerformanceTester tester("module", Quiet(), nullptr, world.Make());
    // Half a microsecond per execution is too short to be judged. The range gives up after the
    // first run, although a new test would otherwise get three.
    EXPECT_EQ(RunTest(tester, world, "test", 0, [](int) { return 0.5; }), 1);
    EXPECT_EQ(tester.GetTestResult(), TestResult_Error);
    EXPECT_FALSE(std::filesystem::exists(world.RegistryFile()));
}

TEST(PerformanceTester, AResetPatternMatchingTheWholeNameForgetsTheReference)
{
    struct Case
    {
        const char* pattern;
        double reference;
    };
    // The text is a list of patterns separated by spaces, and one that matches the whole name is
    // enough: "te.t" in the first case, "test" in the third. "tes" covers only part of the name
    // and an empty list matches nothing, so both keep 20. A reference of 0 means there is none.
    for (const Case c : {Case{"other te.t", 0}, Case{"tes", 20}, Case{"x.* test", 0}, Case{"", 20}})
    {
        FakeWorld world;
        world.WriteRegistry(ToText(Registry(20, {})));
        world.environment["PerformanceTestsToResetRegex"] = c.pattern;
        PerformanceTester tester("module", Quiet(), nullptr, world.Make());
        // Creating the range is enough to see this, as the reference is settled before the first
        // run.
        const PerformanceTester::RunRange range(tester, "test", 0);
        EXPECT_DOUBLE_EQ(range.GetReference(), c.reference) << c.pattern;
    }
    FakeWorld world;
    world.WriteRegistry(ToText(Registry(20, {})));
    // The space splits this into a valid pattern and a broken one. The tester itself is created
    // without complaint; the error appears when a range is made.
    world.environment["PerformanceTestsToResetRegex"] = "ok (unclosed";
    PerformanceTester tester("module", Quiet(), nullptr, world.Make());
    EXPECT_THROW(PerformanceTester::RunRange(tester, "test", 0), std::invalid_argument);
}

TEST(PerformanceTester, RegistriesOfAnotherVersionOrNoJsonAreBackedUpThenReplaced)
{
    // The four texts are an older version, the right version with modules of the wrong type,
    // broken JSON and an empty file. The second shows that a matching version number alone does
    // not make a registry usable.
    for (const std::string& text :
         {std::string("{\"version\": 3, \"modules\": {\"old\": {}}}"), std::string("{\"version\": 4, \"modules\": 7}"),
          std::string("{ not json"), std::string("")})
    {
        FakeWorld world;
        world.WriteRegistry(text);
        {
            PerformanceTester tester("module", Quiet(), nullptr, world.Make());
            RunTest(tester, world, "test", 0, [](int) { return 20.0; });
        }
        const std::string backup = world.home.File("Zantiv/TestRegistry2026-01-02_03-04-05.json");
        // The backup must hold the exact bytes of the old file, even where they could not be
        // parsed.
        EXPECT_EQ(TestSupport::ReadBytes(backup), text) << text;
        EXPECT_NE(world.output.str().find("Backing up old TestRegistry.json to " + backup), std::string::npos);
        const Json::Value registry = world.ReadRegistry();
        // Nothing of the old content is carried over: the module "old" of the first text must be
        // gone.
        EXPECT_EQ(registry["modules"].getMemberNames(), std::vector<std::string>{"module"}) << text;
    }
}

TEST(PerformanceTester, AGivenRegistryIsUsedButNeverWritten)
{
    FakeWorld world;
    const Json::Value registry = Registry(20, {});
    // Passing a registry replaces reading the file, and the tester then keeps its results in
    // memory.
    PerformanceTester tester("module", Quiet(), &registry, world.Make());
    EXPECT_EQ(RunTest(tester, world, "test", 0, [](int) { return 20.0; }), 1);
    EXPECT_EQ(tester.GetTestResult(), TestResult_Pass);
    // The object passed in is const and was built without runs, so the new entry is in the
    // tester's own registry.
    EXPECT_EQ(tester.GetRegistry()["modules"]["module"]["test"]["latestRuns"].size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(world.RegistryFile()));
}

TEST(PerformanceTester, RecordingCanBeSwitchedOffByTheEnvironment)
{
    FakeWorld world;
    world.environment["PerformanceTestsRecordResults"] = "0";
    {
        PerformanceTester tester("module", Quiet(), nullptr, world.Make());
        RunTest(tester, world, "test", 0, [](int) { return 20.0; });
        // The test is still run and judged as usual; only the writing is left out.
        EXPECT_EQ(tester.GetTestResult(), TestResult_FirstTime);
    }
    EXPECT_FALSE(std::filesystem::exists(world.RegistryFile()));
}

TEST(PerformanceTester, TagsAreReportedOnlyForBuildServerRunsWithNews)
{
    struct Case
    {
        const char* triggeredBy;
        double measured;
        std::string line;
    };
    // A line needs both a build server and a result worth telling: a slow test started by hand and
    // a server run on the reference time both print nothing.
    const Case cases[] = {
        {"", 30, ""},
        {"server", 20, ""},
        {"server", 30, "##buildServer[setParameter name='env.TagsToAdd' value='tag PerformanceWarning']\n"},
    };
    for (const Case& c : cases)
    {
        FakeWorld world;
        world.WriteRegistry(ToText(Registry(20, {})));
        world.environment["TriggeredBy"] = c.triggeredBy;
        // Tags that are already set must survive, so the new one is appended after a space instead
        // of replacing them.
        world.environment["TagsToAdd"] = "tag";
        {
            PerformanceTester tester("module", Quiet(), nullptr, world.Make());
            RunTest(tester, world, "test", 0, [&c](int) { return c.measured; });
        }
        // The comparison covers the whole output, so a stray message, such as one about a backup,
        // would fail it as well.
        EXPECT_EQ(world.output.str(), c.line) << c.triggeredBy << " " << c.measured;
    }
}

TEST(PerformanceTester, TimesAreFormattedWithTheDecimalsOfTheirSize)
{
    struct Case
    {
        double time;
        double reference;
        const char* text;
    };
    // Both numbers get the same decimals, chosen by the smaller one that is not zero: 25 / 5 has
    // three because of the 5, and 12.346 / 11.9 has two because of the 11.9. A reference of zero
    // is left out of the choice, so 150 / 0 is shown with the one decimal of 150.
    const Case cases[] = {
        {5, 0, "5.000 / 0.000"},         {150, 0, "150.0 / 0.0"},   {2000, 1500, "2000 / 1500"},
        {12.346, 11.9, "12.35 / 11.90"}, {9, 12, "9.000 / 12.000"}, {25, 5, "25.000 / 5.000"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PerformanceTester::FormatTime(c.time, c.reference), c.text);
    }
    EXPECT_STREQ(GetTestResultName(TestResult_ConsistentFail), "consistent fail");
    // Numbers outside the known results, on either side, give a fixed text.
    EXPECT_STREQ(GetTestResultName(8), "undefined");
    EXPECT_STREQ(GetTestResultName(-1), "undefined");
}

} // namespace PerformanceTesterTests
