// Crash reports: the handler at work in a child program that crashes on purpose, and the installation state and
// report writer in this process.
#include "LogTestSupport.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "TempFolder.h"

#include "NativeTools/CrashDump.h"
#include "NativeTools/DateTime.h"
#include "NativeTools/PathTools.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Checks crash reporting from outside and from inside a process. The first four tests start a
// helper program that crashes in a chosen way, wait for it to end, and then read the report and
// log it left on disk, since a real crash here would end the test run itself. The last two call
// the install, path, writer and filter functions directly and look at return values, files and
// captured log messages. Those functions work on process-wide state, the signal handlers and the
// dump path, so these tests finish by putting it back.
extern char** environ;

namespace CrashDumpTests
{

using namespace Zantiv;
using TestSupport::ReadBytes;
using TestSupport::ScratchFolder;

namespace
{

// How the helper ended. A child either died of a signal or exited by itself, and the field for the
// other outcome keeps its neutral value: signal 0, or exitCode -1. When started is false, nothing
// else was filled in.
struct ChildResult
{
    bool started = false;
    bool signalled = false;
    int signal = 0;
    int exitCode = -1;
};

// Blocks until the helper has ended, so its report and log can be read as soon as this returns.
// The helper exits with 3 if it reached its end without crashing.
ChildResult RunHelper(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = {HV_CRASH_HELPER};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // Holds pointers into the strings of all, so it is filled only once that vector has its final
    // size. Adding an argument later could move the strings and leave these pointers dangling.
    std::vector<char*> argv;
    for (std::string& argument : all)
    {
        argv.push_back(argument.data());
    }
    // The argument list has no length of its own; a null pointer marks its end.
    argv.push_back(nullptr);
    ChildResult result;
    pid_t child = 0;
    // Success is 0, and a failure is returned as an error number, not as -1. The path is used as
    // given, without a search through PATH.
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    {
        return result;
    }
    int status = 0;
    // A signal that arrives in the test process can interrupt the wait. Without the retry, status
    // would stay 0 and read as a normal exit with code 0.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    result.started = true;
    result.signalled = WIFSIGNALED(status);
    result.signal = result.signalled ? WTERMSIG(status) : 0;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

/// The child died of the signal; under the sanitizers their own handler, which ours hands on to, ends it instead.
void ExpectDiedOf(const ChildResult& result, int signal)
{
    // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
    ASSERT_TRUE(result.started);
#ifdef HV_SANITIZED
    static_cast<void>(signal);
    // Exit code 3 means the helper never crashed, so it must not count as a death by sanitizer.
    EXPECT_TRUE(result.signalled || (result.exitCode != 0 && result.exitCode != 3));
#else
    EXPECT_TRUE(result.signalled) << "exit code " << result.exitCode;
    EXPECT_EQ(result.signal, signal);
#endif
}

std::vector<std::string> LogLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream text(ReadBytes(path));
    for (std::string line; std::getline(text, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(CrashDump, ReportOfEachFatalSignal)
{
    struct Case
    {
        const char* how;
        int signal;
        const char* name;
    };
    // The helper sends itself SIGBUS with std::raise, while the overflow case recurses until the
    // stack is used up, where a handler has no room left on the normal stack.
    const Case cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"}, {"abort", SIGABRT, "SIGABRT"},
        {"fpe", SIGFPE, "SIGFPE"},    {"ill", SIGILL, "SIGILL"},
        {"bus", SIGBUS, "SIGBUS"},    {"overflow", SIGSEGV, "SIGSEGV"}, // on the alternate stack
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        // A new folder for each case keeps the logs apart, which the exact count of two lines
        // below relies on.
        ScratchFolder folder("crash_signal");
        const std::string dump = folder.File("Crash.dmp");
        const std::string log = folder.File("crash.log");
        // No dump type is passed, so the helper falls back to DumpType_WithDataSegments.
        ExpectDiedOf(RunHelper({c.how, dump, log}), c.signal);

        const std::string report = ReadBytes(dump);
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(report.rfind("Unhandled exception report\n", 0), 0u) << report.substr(0, 200);
        EXPECT_TRUE(Contains(report, std::string("Signal: ") + std::to_string(c.signal) + " " + c.name));
        EXPECT_TRUE(Contains(report, "(main thread)"));
        EXPECT_TRUE(Contains(report, "\nBack-trace:\n"));
        EXPECT_TRUE(Contains(report, "NativeToolsCrashHelper")); // frames of the crashing program
        EXPECT_TRUE(Contains(report, "\nLoaded modules:\n"));    // dump type 2
        EXPECT_FALSE(std::filesystem::exists(dump + ".partial"));

        // Where the report went is logged after it was written.
        const std::vector<std::string> lines = LogLines(log);
        ASSERT_EQ(lines.size(), 2u) << ReadBytes(log);
        EXPECT_EQ(lines[0], "Unhandled exception detected, writing dump file " + dump);
        EXPECT_EQ(lines[1], "Unhandled exception, wrote dump file to " + dump);
    }
}

TEST(CrashDump, DumpTypesDecideTheReportsContent)
{
    ScratchFolder folder("crash_types");
    // The three runs share this log. It is removed before the last one, whose log is compared as a
    // whole.
    const std::string log = folder.File("crash.log");

    ExpectDiedOf(RunHelper({"segv", folder.File("normal.dmp"), log, "1"}), SIGSEGV);
    const std::string normal = ReadBytes(folder.File("normal.dmp"));
    EXPECT_TRUE(Contains(normal, "Dump type: 1\n"));
    EXPECT_TRUE(Contains(normal, "Back-trace:"));
    EXPECT_FALSE(Contains(normal, "Loaded modules:"));

    ExpectDiedOf(RunHelper({"segv", folder.File("full.dmp"), log, "3"}), SIGSEGV);
    const std::string full = ReadBytes(folder.File("full.dmp"));
    EXPECT_TRUE(Contains(full, "Loaded modules:"));
    EXPECT_TRUE(Contains(full, "Process status:"));
    EXPECT_TRUE(Contains(full, "VmRSS:"));

    // Type 0 writes nothing, and says so.
    std::filesystem::remove(log);
    ExpectDiedOf(RunHelper({"segv", folder.File("none.dmp"), log, "0"}), SIGSEGV);
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.dmp")));
    EXPECT_EQ(LogLines(log), (std::vector<std::string>{"Unhandled exception, could not write dump"}));
}

TEST(CrashDump, NoReportFromAWorkerThreadOrAMissingFolder)
{
    ScratchFolder folder("crash_nowhere");
    const std::string log = folder.File("crash.log");

    // The fault happens on a second thread, but the signal still ends the whole process, so the
    // expected death is the same as on the main thread.
    ExpectDiedOf(RunHelper({"worker", folder.File("worker.dmp"), log}), SIGSEGV);
    EXPECT_FALSE(std::filesystem::exists(folder.File("worker.dmp")));
    EXPECT_EQ(LogLines(log), (std::vector<std::string>{"Unhandled exception in worker thread"}));

    std::filesystem::remove(log);
    const std::string missing = folder.File("missing/Crash.dmp");
    ExpectDiedOf(RunHelper({"segv", missing, log}), SIGSEGV);
    const std::vector<std::string> lines = LogLines(log);
    ASSERT_EQ(lines.size(), 2u) << ReadBytes(log);
    // Only the start of the line is compared, so further text may follow the error. The 0x2 is
    // ENOENT in hexadecimal.
    EXPECT_EQ(lines[0].rfind("Could not create dump file " + missing + ", error: No such file or directory (0x2)", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1], "Unhandled exception, could not write dump");
}

TEST(CrashDump, HandsOnToThePreviousHandler)
{
    ScratchFolder folder("crash_previous");
    const std::string dump = folder.File("Crash.dmp");
    // ExpectDiedOf does not fit here: the earlier handler, set before ours was installed, ends the
    // helper with _exit, so the child exits and is not signalled.
    const ChildResult result = RunHelper({"previous", dump, folder.File("crash.log")});
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 42); // the previous handler ended the program
    // The report has to be finished before the signal is handed on, because the earlier handler
    // never returns.
    EXPECT_TRUE(Contains(ReadBytes(dump), "SIGSEGV"));
    EXPECT_EQ(ReadBytes(dump + ".previous"), "previous");

    // Once uninstalled, a crash writes nothing.
    ExpectDiedOf(RunHelper({"uninstalled", folder.File("after.dmp"), folder.File("after.log")}), SIGSEGV);
    EXPECT_FALSE(std::filesystem::exists(folder.File("after.dmp")));
    // The helper sets up its log writer with this path before crashing, so the check also needs
    // the writer to create no file until there is a message.
    EXPECT_FALSE(std::filesystem::exists(folder.File("after.log")));
}

TEST(CrashDump, InstallationStateAndDumpPath)
{
    // The load-time path: Crash_<local time>.dmp in the temporary folder.
    const std::wstring loadPath = GetDumpFilePath();
    EXPECT_EQ(GetDirectoryName(loadPath), GetTempDirectory());
    const std::wstring name = GetFileName(loadPath);
    // The length is 6 for the prefix, 19 for the time and 4 for the extension, 29 in all. It is
    // asserted first because the substr below depends on these positions.
    ASSERT_EQ(name.size(), std::wstring(L"Crash_2024-01-31_23-59-59.dmp").size()) << name;
    EXPECT_EQ(name.rfind(L"Crash_", 0), 0u);
    DateTime loadTime;
    EXPECT_TRUE(DateTime::Parse(ToNarrowString(name.substr(6, 19)), "%Y-%m-%d_%H-%M-%S", loadTime)) << name;

    // The struct keyword is needed because a function has the same name. With a null new action,
    // the call below only reads the current handler.
    struct sigaction before
    {
    };
    ::sigaction(SIGSEGV, nullptr, &before);

    ASSERT_FALSE(IsUnhandledExceptionFilterInstalled());
    InstallUnhandledExceptionFilter(DumpType_WithDataSegments, L""); // an empty path keeps the load-time one
    EXPECT_TRUE(IsUnhandledExceptionFilterInstalled());
    EXPECT_EQ(GetDumpFilePath(), loadPath);
    InstallUnhandledExceptionFilter(DumpType_FullMemory, L"/elsewhere/Other.dmp"); // changes nothing
    EXPECT_EQ(GetDumpFilePath(), loadPath);

    struct sigaction during
    {
    };
    ::sigaction(SIGSEGV, nullptr, &during);
    // The installed handler takes the extended signal information, which this flag requests.
    EXPECT_NE(during.sa_flags & SA_SIGINFO, 0);

    UninstallUnhandledExceptionFilter();
    EXPECT_FALSE(IsUnhandledExceptionFilterInstalled());
    struct sigaction after
    {
    };
    ::sigaction(SIGSEGV, nullptr, &after);
    // Uninstalling must restore the handler found at installation and not merely the default one.
    // The flag is compared too, as it decides which form of handler is stored.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(after.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);
    UninstallUnhandledExceptionFilter(); // not installed: nothing happens

    // An empty path is ignored here just as it is at installation.
    SetDumpFilePath(L"");
    EXPECT_EQ(GetDumpFilePath(), loadPath);
    SetDumpFilePath(L"/somewhere/HirsuvelMaya.dmp");
    EXPECT_EQ(GetDumpFilePath(), L"/somewhere/HirsuvelMaya.dmp");
    SetDumpFilePath(loadPath);
}

TEST(CrashDump, WriterAndFilterOnTheirOwn)
{
    ScratchFolder folder("crash_writer");
    TestSupport::ScopedCaptureLogger log;

    // Type 0 writes and logs nothing.
    EXPECT_FALSE(WriteMiniDump(nullptr, DumpType_None, folder.WideFile("none.dmp")));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.dmp")));

    // A report on request: no signal, the calling thread's back-trace.
    EXPECT_TRUE(WriteMiniDump(nullptr, DumpType_Normal, folder.WideFile("request.dmp")));
    const std::string report = ReadBytes(folder.File("request.dmp"));
    EXPECT_TRUE(Contains(report, "Signal: none (report written on request)\n"));
    EXPECT_TRUE(Contains(report, "NativeToolsTests"));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Levels()[0], Log::Level::Info);
    EXPECT_EQ(log.Messages()[0], L"Unhandled exception detected, writing dump file " + folder.WideFile("request.dmp"));

    // A folder that does not exist.
    EXPECT_FALSE(WriteMiniDump(nullptr, DumpType_Normal, folder.WideFile("missing/x.dmp")));
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Levels()[1], Log::Level::Warning);
    EXPECT_EQ(
        log.Messages()[1].rfind(L"Could not create dump file " + folder.WideFile("missing/x.dmp") + L", error: ", 0),
        0u);

    // The filter on a worker thread writes nothing.
    const std::wstring previousPath = GetDumpFilePath();
    SetDumpFilePath(folder.WideFile("filter.dmp"));
    ExceptionInformation exception;
    exception.signalNumber = SIGSEGV;
    // Starts as true so that the check passes only if the filter really returned false on the
    // thread. The join makes the result readable here.
    bool workerWrote = true;
    std::thread([&] { workerWrote = UnhandledExceptionFilter(exception); }).join();
    EXPECT_FALSE(workerWrote);
    ASSERT_EQ(log.Messages().size(), 3u);
    EXPECT_EQ(log.Messages()[2], L"Unhandled exception in worker thread");
    EXPECT_FALSE(std::filesystem::exists(folder.File("filter.dmp")));

    // On the main thread it writes to the dump path.
    EXPECT_TRUE(UnhandledExceptionFilter(exception));
    EXPECT_TRUE(Contains(ReadBytes(folder.File("filter.dmp")), "Signal: 11 SIGSEGV"));
    // Two more messages than before: one from the writer as it starts, and the closing one, which
    // the filter adds itself, as the direct writer call above logged only the first.
    ASSERT_EQ(log.Messages().size(), 5u);
    EXPECT_EQ(log.Messages()[4], L"Unhandled exception, wrote dump file to " + folder.WideFile("filter.dmp"));
    SetDumpFilePath(previousPath);
}

} // namespace CrashDumpTests
