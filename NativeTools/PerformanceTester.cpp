#include "NativeTools/PerformanceTester.h"

#include "NativeTools/AtomicFile.h"
#include "NativeTools/Log.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/SplitString.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef HV_BUILD_REVISION
#define HV_BUILD_REVISION 0
#endif
#ifndef HV_BUILD_CHANGESET
#define HV_BUILD_CHANGESET ""
#endif

namespace Zantiv
{
namespace
{
constexpr int RegistryVersion = 4;
constexpr Json::ArrayIndex MaxRecordedRuns = 10;
constexpr std::int64_t MinimumSeriesNanoseconds = 99'999'999;
constexpr int MaximumIterations = 1'000'000;

bool IsRegistry(const Json::Value& value)
{
    return value.isObject() && value.isMember("version") && value["version"].isInt() &&
           value["version"].asInt() == RegistryVersion && value.isMember("modules") && value["modules"].isObject();
}

int Decimals(double value)
{
    return value >= 1000 ? 0 : value >= 100 ? 1 : value >= 10 ? 2 : 3;
}

void LogText(Log::Level level, const std::string& text)
{
    Log::ILogger* const logger = Log::GetLogger();
    if (level <= logger->threshold)
    {
        logger->Log(level, std::string_view(text), ZANTIV_LOCATION, Log::NoContext());
    }
}

/// Appends the run and drops the oldest runs beyond the limit.
void AppendCapped(Json::Value& runs, const Json::Value& run)
{
    runs.append(run);
    while (runs.size() > MaxRecordedRuns)
    {
        Json::Value removed;
        runs.removeIndex(0, &removed);
    }
}

std::optional<std::string> ReadText(const std::wstring& path)
{
    std::ifstream in(ToNarrowString(path), std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        return std::nullopt;
    }
    return text;
}
} // namespace

const char* GetTestResultName(int result)
{
    static const char* const names[] = {"skipped",    "error", "consistent fail",       "fail",
                                        "first time", "pass",  "pass with improvement", "consistent improvement"};
    return result >= 0 && result < int(std::size(names)) ? names[result] : "undefined";
}

PerformanceTester::Surroundings PerformanceTester::DefaultSurroundings()
{
    Surroundings s;
    s.steadyNanoseconds = []
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    s.sleep = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
    s.userProfileFolder = [] { return GetUserProfileFolder(); };
    s.variable = [](const char* name) -> std::optional<std::string>
    {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    s.localTime = [](const char* format)
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[64] = {};
        std::strftime(text, sizeof(text), format, &local);
        return std::string(text);
    };
    s.output = &std::cout;
    return s;
}

PerformanceTester::PerformanceTester(std::string moduleName, Settings settings, const Json::Value* registry,
                                     Surroundings surroundings)
    : moduleName_(std::move(moduleName))
    , root_(std::make_unique<Json::Value>())
    , settings_(std::move(settings))
    , surroundings_(std::move(surroundings))
{
    if (registry == nullptr)
    {
        InstallRegistry(LoadRegistry());
    }
    else
    {
        InstallRegistry(*registry);
        settings_.useRegistryFile = false;
    }
    ApplyEnvironment();
}

PerformanceTester::~PerformanceTester()
{
    try
    {
        ReportTags();
    }
    catch (...)
    {
        // Reporting tags is a courtesy to the build server; nothing may leave a destructor.
    }
}

std::optional<std::string> PerformanceTester::Variable(const char* name) const
{
    return surroundings_.variable(name);
}

void PerformanceTester::ApplyEnvironment()
{
    const auto nonEmpty = [this](const char* name)
    {
        std::optional<std::string> value = Variable(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    settings_.reportTags = settings_.reportTags && nonEmpty("TriggeredBy").has_value();
    if (Variable("PerformanceTestsRecordResults") == std::optional<std::string>("0"))
    {
        settings_.recordResults = false;
    }
    if (const auto mode = nonEmpty("PerformanceTestsMode"))
    {
        const int value = std::atoi(mode->c_str());
        if (value >= 0 && value <= 2)
        {
            settings_.mode = value;
        }
    }
    if (settings_.resetPattern.empty())
    {
        if (const auto pattern = nonEmpty("PerformanceTestsToResetRegex"))
        {
            settings_.resetPattern = *pattern;
        }
    }
    if (settings_.revision < 0)
    {
        settings_.revision = HV_BUILD_REVISION;
    }
    if (settings_.changeset.empty())
    {
        settings_.changeset = HV_BUILD_CHANGESET;
    }
}

Json::Value PerformanceTester::LoadRegistry()
{
    const std::wstring folder = CombinePath(surroundings_.userProfileFolder(), L"Zantiv");
    CreateDirectory(folder);
    registryPath_ = CombinePath(folder, L"TestRegistry.json");
    if (!FileExists(registryPath_))
    {
        return Json::Value();
    }
    const std::optional<std::string> text = ReadText(registryPath_);
    if (!text)
    {
        return Json::Value();
    }
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(*text);
    const bool parsed = Json::parseFromStream(builder, in, &value, &errors);
    if (parsed && IsRegistry(value))
    {
        return value;
    }
    // Not a registry of this version, or not JSON at all: keep a copy before the file is replaced.
    if (settings_.useRegistryFile)
    {
        BackUpRegistry(*text);
    }
    return Json::Value();
}

void PerformanceTester::BackUpRegistry(const std::string& text)
{
    const std::wstring folder = CombinePath(surroundings_.userProfileFolder(), L"Zantiv");
    const std::wstring backup =
        CombinePath(folder, ToWideString(std::string_view(
                                fmt::format("TestRegistry{}.json", surroundings_.localTime("%Y-%m-%d_%H-%M-%S")))));
    std::string error;
    if (!WriteFileAtomically(backup, text, &error))
    {
        ZANTIV_LOG_ERROR("Could not back up the test registry to {}: {}", ToNarrowString(backup), error);
        return;
    }
    *surroundings_.output << "Backing up old TestRegistry.json to " << ToNarrowString(backup) << std::endl;
}

void PerformanceTester::InstallRegistry(const Json::Value& registry)
{
    Json::Value& root = *root_;
    if (IsRegistry(registry))
    {
        root = registry;
    }
    else
    {
        root = Json::Value(Json::objectValue);
        root["version"] = RegistryVersion;
        root["modules"] = Json::Value(Json::objectValue);
    }
    Json::Value& modules = root["modules"];
    if (!modules[moduleName_].isObject())
    {
        modules[moduleName_] = Json::Value(Json::objectValue);
    }
    module_ = &modules[moduleName_];
}

std::string PerformanceTester::FormatTime(double time, double reference)
{
    const double compared = reference > 0 && time > reference ? reference : time;
    const int decimals = Decimals(compared);
    return fmt::format("{:.{}f} / {:.{}f}", time, decimals, reference, decimals);
}

void PerformanceTester::WriteResults(const std::string& testName, double time, double reference, int outcome,
                                     const std::string& message)
{
    const std::string timeText = FormatTime(time, reference);
    if (!settings_.recordResults)
    {
        LogText(Log::Level::Info, fmt::format("Test {} time: {}, {}, result not recorded", testName, timeText,
                                              GetTestResultName(outcome)));
        return;
    }
    const double percent = (time / reference - 1) * 100;
    switch (outcome)
    {
    case TestResult_FirstTime:
        LogText(Log::Level::Info, fmt::format("Test {} initial time recorded: {}", testName,
                                              fmt::format("{:.{}f}", time, Decimals(time))));
        break;
    case TestResult_Fail:
        LogText(Log::Level::Info, fmt::format("Test {} time: {}, performance may be degrading! {:.1f}% decrease",
                                              testName, timeText, percent));
        warning_ = true;
        break;
    case TestResult_ConsistentFail:
        LogText(Log::Level::Warning, fmt::format("Test {} time: {}, {:.1f}% performance degradation! {}", testName,
                                                 timeText, percent, message));
        break;
    default:
        LogText(Log::Level::Info,
                fmt::format("Test {} time: {}{}, difference: {:.1f}%", testName, timeText,
                            outcome == TestResult_ConsistentImprovement ? ", improved result recorded" : "", percent));
        improved_ = improved_ || outcome == TestResult_ConsistentImprovement;
        break;
    }
    Json::Value& test = (*module_)[testName];
    Json::Value run(Json::objectValue);
    run["date"] = surroundings_.localTime("%Y-%m-%d %H:%M:%S");
    run["revision"] = settings_.revision;
    run["changeset"] = settings_.changeset;
    run["time"] = time;
    if (!test["latestRuns"].isArray())
    {
        test["latestRuns"] = Json::Value(Json::arrayValue);
    }
    AppendCapped(test["latestRuns"], run);
    if (outcome == TestResult_FirstTime || outcome == TestResult_ConsistentImprovement)
    {
        test["time"] = time;
        if (!test["improvementsHistory"].isArray())
        {
            test["improvementsHistory"] = Json::Value(Json::arrayValue);
        }
        AppendCapped(test["improvementsHistory"], run);
    }
    if (settings_.useRegistryFile && !registryPath_.empty())
    {
        Json::StreamWriterBuilder writer;
        std::string error;
        if (!WriteFileAtomically(registryPath_, Json::writeString(writer, *root_), &error))
        {
            ZANTIV_LOG_ERROR("Could not write the test registry {}: {}", ToNarrowString(registryPath_), error);
        }
    }
}

void PerformanceTester::ReportTags()
{
    if (!settings_.reportTags)
    {
        return;
    }
    std::string tags = Variable("TagsToAdd").value_or("");
    const std::size_t given = tags.size();
    if (warning_)
    {
        tags += " PerformanceWarning";
    }
    if (improved_)
    {
        tags += " PerformanceImproved";
    }
    if (tags.size() != given)
    {
        *surroundings_.output << "##buildServer[setParameter name='env.TagsToAdd' value='" << tags << "']" << std::endl;
    }
}

// ---- RunRange ----------------------------------------------------------------------------------------------------

PerformanceTester::RunRange::RunRange(PerformanceTester& tester, std::string testName, int fixedRepeats)
    : tester_(tester)
    , testName_(std::move(testName))
    , fixedRepeats_(fixedRepeats)
{
    Json::Value& module = *tester_.module_;
    if (module.isMember(testName_) && module[testName_].isObject())
    {
        maxRuns_ = 5;
        const Json::Value& time = module[testName_]["time"];
        reference_ = time.isNumeric() ? time.asDouble() : 0.0;
        if (reference_ > 0 && !tester_.settings_.resetPattern.empty())
        {
            for (const std::string& piece : SplitString(tester_.settings_.resetPattern, ' '))
            {
                std::regex pattern;
                try
                {
                    pattern = std::regex(piece, std::regex::ECMAScript);
                }
                catch (const std::regex_error&)
                {
                    throw std::invalid_argument("Invalid regular expression in PerformanceTestsToResetRegex: " + piece);
                }
                if (std::regex_match(testName_, pattern))
                {
                    reference_ = 0;
                    break;
                }
            }
        }
    }
    else
    {
        module[testName_] = Json::Value(Json::objectValue);
    }
    if (fixedRepeats_ > 0)
    {
        maxRuns_ = fixedRepeats_;
    }
    Json::Value& test = module[testName_];
    if (!test["latestRuns"].isArray())
    {
        test["latestRuns"] = Json::Value(Json::arrayValue);
    }
    tolerance_ = reference_ != 0 ? std::max(1.0, 0.05 * reference_) : 0.0;
}

bool PerformanceTester::RunRange::IsRunning(int index)
{
    if (tooFast_)
    {
        tester_.testResult_ = TestResult_Error;
        return false;
    }
    const int mode = tester_.settings_.mode;
    if (mode == 0)
    {
        LogText(Log::Level::Info, "Performance tests are globally disabled");
        tester_.testResult_ = TestResult_Skipped;
        return false;
    }
    if (mode == 2 && index > 0)
    {
        LogText(Log::Level::Info, "Performance tests are set to \"run once\", stopping");
        tester_.testResult_ = TestResult_Skipped;
        return false;
    }
    if (index < maxRuns_ && (fixedRepeats_ > 0 || reference_ == 0 || best_ == 0 || best_ > reference_ + tolerance_))
    {
        if (index > 0 && fixedRepeats_ <= 0)
        {
            tester_.surroundings_.sleep(pauseMs_);
            if (reference_ > 0 && pauseMs_ < 2000)
            {
                pauseMs_ *= 2;
            }
        }
        return true;
    }
    std::string message;
    const int outcome = Evaluate(message);
    tester_.testResult_ = outcome;
    tester_.WriteResults(testName_, best_, reference_, outcome, message);
    return false;
}

int PerformanceTester::RunRange::Evaluate(std::string& message) const
{
    if (reference_ == 0)
    {
        return TestResult_FirstTime;
    }
    const Json::Value& runs = (*tester_.module_)[testName_]["latestRuns"];
    const Json::ArrayIndex count = runs.size();
    const auto lastFour = [&runs, count](auto&& predicate)
    {
        for (Json::ArrayIndex i = count - 4; i < count; ++i)
        {
            if (!predicate(runs[i]["time"].asDouble()))
            {
                return false;
            }
        }
        return true;
    };
    const double limit = reference_ + tolerance_;
    const double ratio = best_ / reference_ - 1;
    if (ratio <= 0.05)
    {
        if (ratio < -0.02 && count > 3 && lastFour([this](double time) { return time / reference_ - 1 < -0.02; }))
        {
            return TestResult_ConsistentImprovement;
        }
        return ratio >= 0 ? TestResult_Pass : TestResult_PassWithImprovement;
    }
    if (count <= 3 || !lastFour([limit](double time) { return time >= limit; }))
    {
        return TestResult_Fail;
    }
    Json::ArrayIndex firstFailed = 0;
    for (Json::ArrayIndex i = count; i-- > 0;)
    {
        if (runs[i]["time"].asDouble() < limit)
        {
            firstFailed = i + 1;
            break;
        }
    }
    const Json::Value& run = runs[firstFailed];
    message = "First failed changeset: " + run["changeset"].asString() +
              " / revision: " + std::to_string(run["revision"].asInt());
    return TestResult_ConsistentFail;
}

void PerformanceTester::RunRange::RecordRun(double time)
{
    if (time < 1)
    {
        LogText(Log::Level::Warning, fmt::format("Test {} is too fast or optimized out", testName_));
        tooFast_ = true;
    }
    if (best_ == 0 || time < best_)
    {
        best_ = time;
    }
}

// ---- Run ---------------------------------------------------------------------------------------------------------

PerformanceTester::Run::Run(int index, RunRange& range)
    : index_(index)
    , range_(range)
    , iterations_(range.startIterations_)
{
}

bool PerformanceTester::Run::IsRunning()
{
    const auto now = [this] { return range_.tester_.surroundings_.steadyNanoseconds(); };
    if (counter_++ == -1)
    {
        start_ = now();
        return true;
    }
    if (counter_ < iterations_)
    {
        return true;
    }
    const std::int64_t elapsed = now() - start_;
    if (elapsed > MinimumSeriesNanoseconds || iterations_ >= MaximumIterations)
    {
        time_ = static_cast<double>(elapsed / 1000) / iterations_;
        const PerformanceTester& tester = range_.tester_;
        LogText(static_cast<Log::Level>(tester.settings_.logLevel),
                fmt::format("Test {} run {} iterations {} time: {}", range_.testName_, index_, iterations_,
                            FormatTime(time_, range_.reference_)));
        range_.RecordRun(time_);
        return false;
    }
    range_.startIterations_ = iterations_;
    iterations_ *= 10;
    counter_ = 0;
    start_ = now();
    return true;
}

} // namespace Zantiv
