// Timing a piece of test code against a reference time kept in a JSON registry (TestRegistry.json in the user's
// profile folder, under "Zantiv"), so that scripted test runs notice when the code gets slower or faster. A Run
// grows its iteration count until a series lasts more than 0.1 s and measures the time per iteration; a RunRange
// repeats runs until the best time comes within tolerance of the reference or a run limit is reached, then
// classifies the outcome and records it. What the tester takes from its surroundings (clock, sleep, home folder,
// environment, local time, standard output) can be replaced, so that it is tested without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace Json
{
class Value;
} // namespace Json

namespace Zantiv
{

/// The outcome of one test.
enum TestResult : int
{
    TestResult_Skipped = 0,
    TestResult_Error = 1,
    TestResult_ConsistentFail = 2,
    TestResult_Fail = 3,
    TestResult_FirstTime = 4,
    TestResult_Pass = 5,
    TestResult_PassWithImprovement = 6,
    TestResult_ConsistentImprovement = 7,
};

/// "skipped", "error", ..., "consistent improvement"; "undefined" for any other value.
const char* GetTestResultName(int result);

class PerformanceTester
{
public:
    struct Settings
    {
        int mode = 1; ///< 0 tests disabled, 1 normal, 2 run once
        bool reportTags = true;
        bool recordResults = true;
        bool useRegistryFile = true;
        int logLevel = 4;         ///< level of the per-run log line
        std::string resetPattern; ///< space-separated regular expressions of tests whose reference is ignored
        int revision = -1;        ///< negative: the build's own
        std::string changeset;    ///< empty: the build's own
    };

    /// The tester's surroundings; DefaultSurroundings gives the process's own.
    struct Surroundings
    {
        std::function<std::int64_t()> steadyNanoseconds;
        std::function<void(int milliseconds)> sleep;
        std::function<std::wstring()> userProfileFolder;
        std::function<std::optional<std::string>(const char* name)> variable;
        /// The local time now, formatted strftime-style.
        std::function<std::string(const char* format)> localTime;
        std::ostream* output = nullptr;
    };
    static Surroundings DefaultSurroundings();

    class RunRange;
    class Run;

    /// With a null registry the registry is loaded from the file (an unreadable file starts an empty registry; a
    /// file that is not a version-4 registry, or cannot be parsed, is first copied to a dated backup). A given
    /// registry is used as it is and never written. The environment variables "TriggeredBy",
    /// "PerformanceTestsRecordResults", "PerformanceTestsMode" and "PerformanceTestsToResetRegex" adjust the
    /// settings.
    PerformanceTester(std::string moduleName, Settings settings, const Json::Value* registry = nullptr,
                      Surroundings surroundings = DefaultSurroundings());
    /// Prints the build server's tag line when tags are reported and a warning or improvement happened.
    ~PerformanceTester();
    PerformanceTester(const PerformanceTester&) = delete;
    PerformanceTester& operator=(const PerformanceTester&) = delete;

    void SetTestName(std::string name) { testName_ = std::move(name); }
    int GetTestResult() const { return testResult_; }
    void SetTestResult(int result) { testResult_ = result; }
    const Settings& GetSettings() const { return settings_; }
    const Json::Value& GetRegistry() const { return *root_; }
    const std::wstring& GetRegistryPath() const { return registryPath_; }

    /// Logs the outcome and, when results are recorded, appends the run to the test's latestRuns (at most 10)
    /// and, for a first time or a consistent improvement, makes t the reference and appends it to
    /// improvementsHistory (at most 10); then writes the registry file (replacing it whole).
    void WriteResults(const std::string& testName, double time, double reference, int outcome,
                      const std::string& message);

    /// "t / r" with the decimals that suit the larger of the two when t exceeds r (for example 12.345 / 11.900).
    static std::string FormatTime(double time, double reference);

private:
    friend class RunRange;

    Json::Value LoadRegistry();
    void InstallRegistry(const Json::Value& registry);
    void BackUpRegistry(const std::string& text);
    void ApplyEnvironment();
    std::optional<std::string> Variable(const char* name) const;
    void ReportTags();

    std::string moduleName_;
    std::wstring registryPath_;
    std::unique_ptr<Json::Value> root_;
    Json::Value* module_ = nullptr;
    Settings settings_;
    std::string testName_;
    int testResult_ = TestResult_Error;
    bool improved_ = false;
    bool warning_ = false;
    Surroundings surroundings_;
};

/// The runs of one test in one call.
class PerformanceTester::RunRange
{
public:
    /// Reads the test's reference (a reset pattern matching the whole name clears it) and adds its registry
    /// entry when missing. Throws std::invalid_argument naming a reset pattern that is not a regular expression.
    RunRange(PerformanceTester& tester, std::string testName, int fixedRepeats);

    /// Whether run index runs; after the last run the outcome is evaluated, set as the tester's result and
    /// written (WriteResults). Pauses before automatic runs after the first.
    bool IsRunning(int index);
    /// Takes a measured time (microseconds per iteration): below 1 the test is too fast; the best time is kept.
    void RecordRun(double time);

    int GetMaxRuns() const { return maxRuns_; }
    double GetReference() const { return reference_; }
    double GetBest() const { return best_; }
    int GetStartIterations() const { return startIterations_; }

private:
    friend class Run;

    int Evaluate(std::string& message) const;

    PerformanceTester& tester_;
    std::string testName_;
    int fixedRepeats_;
    int maxRuns_ = 3;
    int pauseMs_ = 200;
    double reference_ = 0.0;
    double tolerance_ = 0.0;
    double best_ = 0.0;
    int startIterations_ = 1;
    bool tooFast_ = false;
};

/// One run: series of iterations, ten times longer each, until one lasts more than 0.1 s (or has 1,000,000
/// iterations); its time per iteration is recorded in the range.
class PerformanceTester::Run
{
public:
    Run(int index, RunRange& range);

    /// Called before each execution of the test code: whether to execute it once more.
    bool IsRunning();
    double GetTime() const { return time_; }

private:
    int counter_ = -1;
    int index_;
    RunRange& range_;
    std::int64_t start_ = 0;
    int iterations_;
    double time_ = 0.0;
};

} // namespace Zantiv
