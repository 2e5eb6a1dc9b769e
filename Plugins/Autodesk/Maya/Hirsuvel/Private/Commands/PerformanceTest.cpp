#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PerformanceTest.h"

#include "NativeTools/Log.h"
#include "NativeTools/ParallelFor.h"
#include "NativeTools/Profiler.h"
#include "NativeTools/SettingsFile.h"
#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MArgDatabase.h>
#include <maya/MGlobal.h>

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
void Check(const MStatus& status, const char* expression)
{
    if (!CheckStatus(status, ZANTIV_LOCATION, expression))
    {
        throw std::logic_error("Bad MStatus");
    }
}

struct TestArguments
{
    MString name;
    MString testCode;
    MString setupCode;
    int fixedRepeats = 0;
    std::string profileName;
};

TestArguments ReadArguments(const MArgDatabase& argDb)
{
    TestArguments arguments;
    if (!argDb.getCommandArgument(0, arguments.name) || arguments.name.length() == 0)
    {
        ThrowDisplayedLogicError("Required argument (test name) is missing");
    }
    if (!argDb.isFlagSet("-tpc") || !argDb.getFlagArgument("-tpc", 0, arguments.testCode) ||
        arguments.testCode.length() == 0)
    {
        ThrowDisplayedLogicError("Required flag argument -testPythonCode is missing");
    }
    if (argDb.isFlagSet("-spc"))
    {
        argDb.getFlagArgument("-spc", 0, arguments.setupCode);
    }
    if (argDb.isFlagSet("-fr"))
    {
        argDb.getFlagArgument("-fr", 0, arguments.fixedRepeats);
    }
    MString profile;
    if (argDb.isFlagSet("-p") && argDb.getFlagArgument("-p", 0, profile))
    {
        arguments.profileName = profile.asChar();
    }
    else
    {
        arguments.profileName = GetConfigFile().ReadString("ProfileSavePath");
        if (!arguments.profileName.empty())
        {
            arguments.profileName += std::string("/") + arguments.name.asChar();
        }
    }
    return arguments;
}

void RunPython(const MString& code, const char* failure)
{
    if (!MGlobal::executePythonCommand(code, false, false))
    {
        ThrowDisplayedLogicError(failure);
    }
}

/// Restores the profiler's enabled state on every way out of a run.
class ProfilerStateGuard
{
public:
    explicit ProfilerStateGuard(bool enable)
        : profiler_(Profile::GetProfilerInstance())
        , wasEnabled_(profiler_.IsEnabled())
    {
        profiler_.SetEnabled(enable);
    }
    ~ProfilerStateGuard() { profiler_.SetEnabled(wasEnabled_); }
    ProfilerStateGuard(const ProfilerStateGuard&) = delete;
    ProfilerStateGuard& operator=(const ProfilerStateGuard&) = delete;

private:
    Profile::Profiler& profiler_;
    bool wasEnabled_;
};

/// Saves the profiler's report of the fastest profiled run; a failed save stops profiling.
class ProfileKeeper
{
public:
    explicit ProfileKeeper(std::string name)
        : name_(std::move(name))
        , wanted_(!name_.empty())
    {
    }
    bool IsWanted() const { return wanted_; }

    void AfterRun(double time)
    {
        if (!wanted_)
        {
            return;
        }
        Profile::Profiler& profiler = Profile::GetProfilerInstance();
        if (!fastest_ || time < *fastest_)
        {
            if (!profiler.SaveToFiles(name_, GetConfigFile().ReadString("DotPath").c_str()))
            {
                ZANTIV_LOG_WARNING("Could not save profiling results to {}", name_);
                wanted_ = false;
            }
            fastest_ = time;
        }
        profiler.Reset();
    }

private:
    std::string name_;
    bool wanted_;
    std::optional<double> fastest_;
};

bool RunTest(const TestArguments& arguments)
{
    PerformanceTester::Settings settings;
    PerformanceTester tester(PerformanceTest::GetModuleName(), settings, nullptr, PerformanceTest::GetSurroundings());
    const std::string testName = arguments.name.asChar();
    tester.SetTestName(testName);
    tester.SetTestResult(TestResult_Error);
    std::optional<PerformanceTester::RunRange> range;
    try
    {
        range.emplace(tester, testName, arguments.fixedRepeats);
    }
    catch (const std::invalid_argument& error)
    {
        ThrowDisplayedLogicError(error.what());
    }
    ProfileKeeper profile(arguments.profileName);
    for (int i = 0; range->IsRunning(i); ++i)
    {
        PerformanceTester::Run run(i, *range);
        if (arguments.setupCode.length() != 0)
        {
            RunPython(arguments.setupCode, "Setup code failed");
        }
        {
            const ProfilerStateGuard profiling(profile.IsWanted());
            while (run.IsRunning())
            {
                RunPython(arguments.testCode, "Test code failed");
            }
        }
        profile.AfterRun(run.GetTime());
    }
    const int result = tester.GetTestResult();
    return result != TestResult_Error && result != TestResult_ConsistentFail;
}
} // namespace

MSyntax PerformanceTest::CreateSyntax()
{
    MSyntax syntax;
    Check(syntax.addArg(MSyntax::kString), "syntax.addArg( MSyntax::kString )");
    Check(syntax.addFlag("-tpc", "-testPythonCode", MSyntax::kString),
          "syntax.addFlag( \"-tpc\", \"-testPythonCode\", MSyntax::kString )");
    Check(syntax.addFlag("-spc", "-setupPythonCode", MSyntax::kString),
          "syntax.addFlag( \"-spc\", \"-setupPythonCode\", MSyntax::kString )");
    Check(syntax.addFlag("-fr", "-fixedRepeats", MSyntax::kLong),
          "syntax.addFlag( \"-fr\", \"-fixedRepeats\", MSyntax::kLong )");
    Check(syntax.addFlag("-p", "-profile", MSyntax::kString),
          "syntax.addFlag( \"-p\", \"-profile\", MSyntax::kString )");
    return syntax;
}

std::string PerformanceTest::GetModuleName()
{
    return fmt::format("HirsuvelMaya.{}.Script.{}.{}", "default", IsBatchMode() ? "Batch" : "Gui",
                       ParallelLoopsEnabled.load() ? "Multithreaded" : "Singlethreaded");
}

PerformanceTester::Surroundings& PerformanceTest::GetSurroundings()
{
    static PerformanceTester::Surroundings surroundings = PerformanceTester::DefaultSurroundings();
    return surroundings;
}

MStatus PerformanceTest::doIt(const MArgList& arguments)
{
    return RunCommandBody(
        [&]
        {
            MStatus status;
            const MArgDatabase argDb(syntax(), arguments, &status);
            Check(status, "status");
            setResult(RunTest(ReadArguments(argDb)));
            return MStatus(MS::kSuccess);
        });
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
