// Clocks, environment, folders, child processes, stack traces and error texts.
#include "NativeTools/CriticalSection.h"
#include "NativeTools/FloatingPointExceptionsScope.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace SystemToolsTests
{

using namespace Zantiv;

TEST(SystemTools, ClocksAndIds)
{
    const std::int64_t start = GetElapsedMilliseconds();
    Sleep(20);
    EXPECT_GE(GetElapsedMilliseconds() - start, 19);
    EXPECT_EQ(GetMainThreadId(), GetThreadId());
    std::uint32_t other = 0;
    std::thread([&] { other = GetThreadId(); }).join();
    EXPECT_NE(other, GetMainThreadId());
    EXPECT_GT(GetProcessorCount(), 0u);
    EXPECT_GT(GetProcessMemoryUsage(), 0u);
    std::uint32_t info[3] = {};
    EXPECT_TRUE(GetProcessorInfo(info));
    EXPECT_NE(info[0], 0u);
}

namespace
{
/// Whether touching 64 MiB of new pages raises the private memory reported by at least 60 MiB.
bool MemoryFollowsNewPages()
{
    const std::uint64_t before = GetProcessMemoryUsage();
    const std::size_t size = std::size_t(64) << 20;
    const std::shared_ptr<void> pages = AllocatePages(size);
    if (!pages)
    {
        return false;
    }
    std::memset(pages.get(), 1, size);
    return GetProcessMemoryUsage() >= before + (60u << 10);
}
} // namespace

TEST(SystemTools, TheRecentMemoryReadingIsRenewedInTheNextMillisecond)
{
    const std::uint64_t first = GetRecentProcessMemoryUsage();
    EXPECT_GT(first, 0u);
    const std::size_t size = std::size_t(64) << 20;
    const std::shared_ptr<void> pages = AllocatePages(size);
    ASSERT_TRUE(pages);
    std::memset(pages.get(), 1, size);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::uint64_t later = GetRecentProcessMemoryUsage();
    EXPECT_GE(later, first + (60u << 10));
    EXPECT_NEAR(double(later), double(GetProcessMemoryUsage()), double(8u << 10));
}

namespace
{
/// The mapped size of the process in bytes, from /proc/self/statm.
std::uint64_t MappedBytes()
{
    unsigned long long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr)
    {
        if (std::fscanf(statm, "%llu", &pages) != 1)
        {
            pages = 0;
        }
        std::fclose(statm);
    }
    return std::uint64_t(pages) * std::uint64_t(::sysconf(_SC_PAGESIZE));
}
} // namespace

TEST(SystemTools, AvailableMemoryIsWithinTheMachineAndTheAddressSpaceLimit)
{
    const std::uint64_t available = GetAvailableMemory();
    const std::uint64_t physical = std::uint64_t(::sysconf(_SC_PHYS_PAGES)) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, physical);

    // In a child, an address-space limit 256 MiB above what is mapped leaves at most those 256 MiB.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const std::uint64_t room = std::uint64_t(256) << 20;
        struct rlimit limit = {};
        const bool read = ::getrlimit(RLIMIT_AS, &limit) == 0;
        limit.rlim_cur = MappedBytes() + room;
        const bool limited = read && (limit.rlim_max == RLIM_INFINITY || limit.rlim_cur <= limit.rlim_max) &&
                             ::setrlimit(RLIMIT_AS, &limit) == 0;
        const std::uint64_t left = GetAvailableMemory();
        ::_exit(limited && left <= room && left + (std::uint64_t(64) << 20) >= room ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SystemTools, IdsAndMemoryAreThoseOfAForkedChild)
{
    // Asked once in the parent, so that whatever is kept from the answers is there before the fork.
    EXPECT_EQ(GetThreadId(), std::uint32_t(::getpid()));
    EXPECT_TRUE(MemoryFollowsNewPages());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const bool ownThread = GetThreadId() == std::uint32_t(::getpid());
        const bool ownMemory = MemoryFollowsNewPages();
        ::_exit((ownThread ? 0 : 1) | (ownMemory ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the child reported the parent's thread id";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the child reported the parent's memory";
}

TEST(SystemTools, EnvironmentAndTempFolder)
{
    EXPECT_TRUE(SetEnvironmentVariable("HV_NT_TEST_VARIABLE", "value 1"));
    EXPECT_EQ(GetEnvironmentVariable("HV_NT_TEST_VARIABLE"), "value 1");
    // The name is taken as a view: the text after it is not part of the name.
    EXPECT_EQ(GetEnvironmentVariable(std::string_view("HV_NT_TEST_VARIABLEXYZ").substr(0, 19)), "value 1");
    EXPECT_EQ(GetEnvironmentVariable("HV_NT_TEST_UNSET_VARIABLE"), "");

    const std::string oldTemp = GetEnvironmentVariable("TEMP");
    const std::string oldTmpDir = GetEnvironmentVariable("TMPDIR");
    ::unsetenv("TEMP");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(GetTempDirectory(), L"/tmp");
    SetEnvironmentVariable("TMPDIR", "/var/tmp");
    EXPECT_EQ(GetTempDirectory(), L"/var/tmp");
    SetEnvironmentVariable("TEMP", "/some/temp");
    EXPECT_EQ(GetTempDirectory(), L"/some/temp");
    if (oldTemp.empty())
        ::unsetenv("TEMP");
    else
        SetEnvironmentVariable("TEMP", oldTemp);
    if (oldTmpDir.empty())
        ::unsetenv("TMPDIR");
    else
        SetEnvironmentVariable("TMPDIR", oldTmpDir);
}

TEST(SystemTools, FilesAndFolders)
{
    const Testing::ScratchFolder scratch("system-tools");
    const std::wstring folder = scratch.WideFile("folder");
    const std::wstring file = folder + L"/file.txt";
    EXPECT_FALSE(DirectoryExists(folder));
    EXPECT_TRUE(CreateDirectory(folder));
    EXPECT_TRUE(CreateDirectory(folder)); // already there
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(CreateDirectory(folder + L"/missing/child"));

    std::FILE* f = std::fopen(ToNarrowString(file).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(CreateDirectory(file));   // a file of that name
    EXPECT_FALSE(RemoveDirectory(folder)); // not empty
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(DeleteFile(file));
    EXPECT_TRUE(RemoveDirectory(folder));

    const std::wstring current = GetCurrentDirectory();
    EXPECT_FALSE(current.empty());
    EXPECT_TRUE(SetCurrentDirectory(L"/"));
    EXPECT_EQ(GetCurrentDirectory(), L"/");
    EXPECT_TRUE(SetCurrentDirectory(current));

    const std::wstring moduleFolder = GetModuleFolder(nullptr);
    ASSERT_FALSE(moduleFolder.empty());
    EXPECT_EQ(moduleFolder.back(), L'/');
}

TEST(SystemTools, SpecialFoldersFollowXdg)
{
    const Testing::ScratchFolder scratch("xdg");
    const std::string root = scratch.File("xdg");
    SetEnvironmentVariable("XDG_DATA_HOME", root + "/local/share");
    SetEnvironmentVariable("XDG_DATA_DIRS", root + "/common:/usr/share");
    EXPECT_EQ(GetLocalAppDataFolder(), ToWideString(root + "/local/share"));
    EXPECT_TRUE(DirectoryExists(GetLocalAppDataFolder())); // created when missing
    EXPECT_EQ(GetCommonAppDataFolder(), ToWideString(root + "/common"));
    EXPECT_EQ(GetSpecialFolderPath(12345), L"");
    RemoveDirectory(ToWideString(root + "/local/share"));
    RemoveDirectory(ToWideString(root + "/local"));
    RemoveDirectory(ToWideString(root + "/common"));
    RemoveDirectory(ToWideString(root));
}

TEST(SystemTools, TaskMemoryCopiesStopAtZero)
{
    char* copy = CopyToTaskMemory(std::string_view("ab\0cd", 5));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "ab");
    FreeTaskMemory(copy);
    wchar_t* wide = CopyToTaskMemory(std::wstring_view(L"xyz"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(wide), L"xyz");
    FreeTaskMemory(wide);

    // A view too long for a 32-bit count is never read: it gives an empty text the receiver can free.
    const char byte = 'x';
    char* tooLong = CopyToTaskMemory(std::string_view(&byte, std::size_t{2147483647u}));
    ASSERT_NE(tooLong, nullptr);
    EXPECT_STREQ(tooLong, "");
    FreeTaskMemory(tooLong);
}

TEST(SystemTools, RunProcessCollectsStandardOutput)
{
    struct Collected
    {
        int calls = 0;
        std::string text;
    } collected;
    const auto callback = [](void* user, const char* text)
    {
        auto* c = static_cast<Collected*>(user);
        ++c->calls;
        c->text += text;
    };
    int exitCode = -1;
    std::string output = "old";
    EXPECT_TRUE(RunProcess("printf \"one\\ntwo\\n\"", &exitCode, &output, callback, &collected));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "one\ntwo\n");
    EXPECT_GE(collected.calls, 1);
    EXPECT_EQ(collected.text, output);

    EXPECT_TRUE(RunProcess("sh -c \"exit 3\"", &exitCode));
    EXPECT_EQ(exitCode, 3);

    // Arguments reach the program as they are: no shell interprets them.
    EXPECT_TRUE(RunProcess("echo \"a;b\" $HOME", nullptr, &output));
    EXPECT_EQ(output, "a;b $HOME\n");
}

TEST(SystemTools, RunProcessArgumentsPassesEachArgumentUnchanged)
{
    std::string output;
    int exitCode = -1;
    EXPECT_TRUE(
        RunProcessArguments({"printf", "%s|", "a b", "c\"d", "e'f", "\\\"", "$HOME;x", ""}, &exitCode, &output));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "a b|c\"d|e'f|\\\"|$HOME;x||");

    EXPECT_FALSE(RunProcessArguments({}, &exitCode, &output));
    EXPECT_FALSE(RunProcessArguments({"/no/such/program"}, &exitCode, &output));
    EXPECT_NE(output.find("(0x2)"), std::string::npos) << output;
}

TEST(SystemTools, RunProcessDrainsStandardError)
{
    // Far more than a pipe holds goes to standard error before anything is written to standard output.
    std::string output;
    int exitCode = -1;
    ASSERT_TRUE(RunProcess("sh -c \"head -c 1000000 /dev/zero >&2; echo done\"", &exitCode, &output));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "done\n");
}

TEST(SystemTools, RunProcessOfMissingProgramFails)
{
    std::string output;
    EXPECT_FALSE(RunProcess("/nonexistent/hv_no_such_program arg", nullptr, &output));
    EXPECT_EQ(output, "No such file or directory (0x2)");
}

TEST(SystemTools, LastErrorText)
{
    std::FILE* f = std::fopen("/nonexistent/hv_missing_file", "r");
    EXPECT_EQ(f, nullptr);
    const std::string text = GetLastErrorText();
    EXPECT_NE(text.find(" (0x2)"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), " (0x2)");
    errno = 0;
    EXPECT_EQ(GetLastErrorText(), "");
}

namespace
{
__attribute__((noinline)) std::string TraceFromHere(int depth)
{
    return GetStackTrace(depth);
}

int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}
} // namespace

TEST(SystemTools, StackTraces)
{
    const std::string three = TraceFromHere(3);
    EXPECT_EQ(CountLines(three), 3);
    EXPECT_NE(three.find("TraceFromHere"), std::string::npos) << three;
    for (int depth : {0, -5, 1000})
    {
        const int lines = CountLines(TraceFromHere(depth));
        EXPECT_GT(lines, 3);
        EXPECT_LE(lines, 100);
    }
    int frames = VisitStackFrames(nullptr, nullptr, 5);
    EXPECT_EQ(frames, 5);
    int visited = 0;
    const auto stopAtSecond = [](void* user, const char*) { return ++*static_cast<int*>(user) < 2; };
    EXPECT_EQ(VisitStackFrames(stopAtSecond, &visited, 10), 0);
    EXPECT_EQ(visited, 2);
    BreakIntoDebugger(); // no debugger: carries on
}

TEST(SystemTools, LibraryFunctions)
{
    ModuleHandle library = ::dlopen("libm.so.6", RTLD_NOW);
    ASSERT_NE(library, nullptr);
    auto* cosine = reinterpret_cast<double (*)(double)>(GetLibraryFunction(library, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetLibraryFunction(library, "hv_no_such_function"), nullptr);
    EXPECT_FALSE(GetModuleFolder(library).empty());
    EXPECT_TRUE(FreeDynamicLibrary(library));
    EXPECT_EQ(GetLibraryFunction(nullptr, "cos"), nullptr);
    EXPECT_FALSE(FreeDynamicLibrary(nullptr));
}

TEST(SystemTools, PagesAndClipboard)
{
    std::shared_ptr<void> pages = AllocatePages(8192);
    ASSERT_NE(pages, nullptr);
    static_cast<char*>(pages.get())[8191] = 1;
    EXPECT_EQ(AllocatePages(0), nullptr);
    std::string text = "kept";
    EXPECT_FALSE(SetClipboardText("x"));
    EXPECT_FALSE(GetClipboardText(text));
    EXPECT_EQ(text, "kept");
}

TEST(SystemTools, FloatingPointScopeRestoresProcessMode)
{
    SetFloatingPointExceptionsEnabled(true);
    EnableFloatingPointExceptions(true);
    {
        FloatingPointExceptionsScope scope(false);
        EXPECT_EQ(::fegetexcept() & FE_DIVBYZERO, 0);
        volatile double zero = 0.0;
        volatile double result = 1.0 / zero; // must not trap inside the scope
        EXPECT_TRUE(result > 1e300);
    }
    EXPECT_NE(::fegetexcept() & FE_DIVBYZERO, 0);
    SetFloatingPointExceptionsEnabled(false);
    EnableFloatingPointExceptions(false);
    EXPECT_EQ(::fegetexcept() & FE_DIVBYZERO, 0);
}

TEST(SystemTools, CriticalSectionIsSharedByCopies)
{
    CriticalSection section;
    CriticalSection copy = section;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                CriticalSection& mine = t % 2 == 0 ? section : copy;
                for (int i = 0; i < 10000; ++i)
                {
                    mine.Lock();
                    ++counter;
                    mine.Unlock();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
    section.Lock();
    section.Lock(); // recursive on the owning thread
    EXPECT_TRUE(section.IsLocked());
    EXPECT_EQ(section.GetOwnerThreadId(), GetThreadId());
    section.Unlock();
    section.Unlock();
    EXPECT_FALSE(section.IsLocked());
}

} // namespace SystemToolsTests
