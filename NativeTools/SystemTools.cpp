// The operating-system layer on POSIX: clocks, ids, environment, folders, files, processes, memory, stack traces.
#include "NativeTools/SystemTools.h"

#include "NativeTools/ConversionBuffer.h"
#include "NativeTools/DebugOutputBatch.h"
#include "NativeTools/StringTools.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <link.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#ifdef HV_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

extern char** environ;

namespace Zantiv
{

namespace
{

// The calling thread's id, asked of the kernel once per thread: log records and log contexts read it all the time.
thread_local std::uint32_t t_threadId = 0;

// /proc/self/statm, opened on first use and kept open; -1 until then.
std::atomic<int> s_statmFile{-1};

// The last memory reading for log records and the monotonic millisecond it was made in; -1 before the first.
std::atomic<std::int64_t> s_memoryReadingMillisecond{-1};
std::atomic<std::uint64_t> s_memoryReading{0};

// A forked child's thread has an id of its own, and /proc/self opened by the parent names the parent.
void ForgetProcessStateAfterFork()
{
    t_threadId = 0;
    s_memoryReadingMillisecond.store(-1);
    const int file = s_statmFile.exchange(-1);
    if (file >= 0)
    {
        ::close(file);
    }
}

[[maybe_unused]] const int s_forkHandler = ::pthread_atfork(nullptr, nullptr, &ForgetProcessStateAfterFork);

std::uint32_t CurrentThreadId()
{
    if (t_threadId == 0)
    {
        t_threadId = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    }
    return t_threadId;
}

// The kept descriptor of /proc/self/statm; -1 when it cannot be opened.
int StatmFile()
{
    int file = s_statmFile.load();
    if (file >= 0)
    {
        return file;
    }
    const int opened = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (opened < 0)
    {
        return -1;
    }
    if (s_statmFile.compare_exchange_strong(file, opened))
    {
        return opened;
    }
    // Another thread kept its descriptor first.
    ::close(opened);
    return file;
}

// Recorded while the library loads, on the loading thread.
const std::uint32_t s_mainThreadId = CurrentThreadId();

std::atomic<bool> s_floatingPointExceptionsEnabled{false};

std::int64_t MonotonicNanoseconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::int64_t TimingOrigin()
{
    static const std::int64_t origin = MonotonicNanoseconds();
    return origin;
}

std::string Narrow(std::wstring_view path)
{
    return ToNarrowString(path);
}

/// Creates every missing folder of an absolute path; true when the whole path is a folder afterwards.
bool CreateDirectories(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0)
    {
        return S_ISDIR(info.st_mode);
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !CreateDirectories(path.substr(0, slash)))
    {
        return false;
    }
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

/// Splits a command line into arguments: blanks separate, double quotes group, \" is a literal quote.
std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"')
        {
            current += '"';
            inArgument = true;
            ++i;
        }
        else if (c == '"')
        {
            quoted = !quoted;
            inArgument = true;
        }
        else if ((c == ' ' || c == '\t') && !quoted)
        {
            if (inArgument)
            {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
        }
        else
        {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
    {
        arguments.push_back(current);
    }
    return arguments;
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string Demangle(const char* name)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr)
    {
        std::string result(demangled);
        std::free(demangled);
        return result;
    }
    return name;
}

#ifdef HV_HAVE_LIBBACKTRACE
void BacktraceError(void*, const char*, int) {}

backtrace_state* SymbolState()
{
    static backtrace_state* state = backtrace_create_state(nullptr, 1, BacktraceError, nullptr);
    return state;
}

void SymbolFound(void* data, uintptr_t, const char* name, uintptr_t, uintptr_t)
{
    if (name != nullptr)
    {
        *static_cast<std::string*>(data) = name;
    }
}
#endif

/// The symbol name of a return address, limited to 255 characters; "n/a" when none is known.
std::string SymbolName(void* address)
{
    std::string raw;
    Dl_info info{};
    if (::dladdr(address, &info) != 0 && info.dli_sname != nullptr)
    {
        raw = info.dli_sname;
    }
#ifdef HV_HAVE_LIBBACKTRACE
    if (raw.empty() && SymbolState() != nullptr)
    {
        // Look up the call instruction, one byte before the return address.
        backtrace_syminfo(SymbolState(), reinterpret_cast<uintptr_t>(address) - 1, SymbolFound, BacktraceError, &raw);
    }
#endif
    if (raw.empty())
    {
        return "n/a";
    }
    std::string name = Demangle(raw.c_str());
    if (name.size() > 255)
    {
        name.resize(255);
    }
    return name;
}

int ClampDepth(int depth)
{
    return depth >= 1 && depth <= 100 ? depth : 100;
}

} // namespace

// Time and identity ---------------------------------------------------------------------------------------------

std::int64_t GetElapsedMilliseconds()
{
    const std::int64_t origin = TimingOrigin();
    return (MonotonicNanoseconds() - origin) / 1000000;
}

std::uint32_t GetElapsedMicroseconds()
{
    const std::int64_t origin = TimingOrigin();
    return static_cast<std::uint32_t>((MonotonicNanoseconds() - origin) / 1000);
}

void Sleep(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::uint32_t GetProcessId()
{
    return static_cast<std::uint32_t>(::getpid());
}

std::uint32_t GetThreadId()
{
    return CurrentThreadId();
}

std::uint32_t GetMainThreadId()
{
    return s_mainThreadId != 0 ? s_mainThreadId : CurrentThreadId();
}

// Task memory ---------------------------------------------------------------------------------------------------

namespace
{
template <class Char>
Char* CopyToTaskMemoryImpl(std::basic_string_view<Char> text)
{
    // A view too long for a 32-bit count gives an empty text, never a null pointer.
    std::size_t length = 0;
    if (text.size() <= 2147483646u)
    {
        const std::size_t zero = text.find(Char(0));
        length = zero == std::basic_string_view<Char>::npos ? text.size() : zero;
    }
    auto* copy = static_cast<Char*>(std::malloc((length + 1) * sizeof(Char)));
    if (copy == nullptr)
    {
        return nullptr;
    }
    std::char_traits<Char>::copy(copy, text.data(), length);
    copy[length] = Char(0);
    return copy;
}
} // namespace

char* CopyToTaskMemory(std::string_view text)
{
    return CopyToTaskMemoryImpl(text);
}
wchar_t* CopyToTaskMemory(std::wstring_view text)
{
    return CopyToTaskMemoryImpl(text);
}
void FreeTaskMemory(void* memory)
{
    std::free(memory);
}

// Paths and environment -----------------------------------------------------------------------------------------

wchar_t GetPathSeparator()
{
    return L'/';
}
wchar_t GetPathListSeparator()
{
    return L':';
}
const char* GetPathVariableName()
{
    return "PATH";
}

bool SetEnvironmentVariable(std::string_view name, std::string_view value)
{
    const ConversionBuffer nameText(name);
    const ConversionBuffer valueText(value);
    return !name.empty() && ::setenv(nameText.Get(), valueText.Get(), 1) == 0;
}

std::wstring GetCurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            return ToWideString(std::string_view(buffer.data()));
        }
        if (errno != ERANGE)
        {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentDirectory(std::wstring_view path)
{
    return ::chdir(Narrow(path).c_str()) == 0;
}

std::string GetEnvironmentVariable(std::string_view name)
{
    const ConversionBuffer nameText(name);
    const char* value = std::getenv(nameText.Get());
    return value != nullptr ? std::string(value) : std::string();
}

std::wstring GetTempDirectory()
{
    for (const char* name : {"TEMP", "TMPDIR"})
    {
        const std::string value = GetEnvironmentVariable(name);
        if (!value.empty())
        {
            return ToWideString(value);
        }
    }
    return L"/tmp";
}

std::wstring GetSpecialFolderPath(int folderId)
{
    const std::string home = GetEnvironmentVariable("HOME");
    std::string path;
    switch (folderId)
    {
    case SpecialFolder_UserProfile:
        path = home;
        break;
    case SpecialFolder_Documents:
        path = home.empty() ? std::string() : home + "/Documents";
        break;
    case SpecialFolder_LocalAppData:
        path = GetEnvironmentVariable("XDG_DATA_HOME");
        if (path.empty() && !home.empty())
        {
            path = home + "/.local/share";
        }
        break;
    case SpecialFolder_CommonAppData:
    {
        const std::string dirs = GetEnvironmentVariable("XDG_DATA_DIRS");
        path = dirs.substr(0, dirs.find(':'));
        if (path.empty())
        {
            path = "/usr/local/share";
        }
        break;
    }
    case SpecialFolder_ProgramFiles:
        path = "/usr/local";
        break;
    default:
        return {};
    }
    if (path.empty() || path[0] != '/' || !CreateDirectories(path))
    {
        return {};
    }
    return ToWideString(path);
}

std::wstring GetUserProfileFolder()
{
    return GetSpecialFolderPath(SpecialFolder_UserProfile);
}
std::wstring GetDocumentsFolder()
{
    return GetSpecialFolderPath(SpecialFolder_Documents);
}
std::wstring GetLocalAppDataFolder()
{
    return GetSpecialFolderPath(SpecialFolder_LocalAppData);
}
std::wstring GetCommonAppDataFolder()
{
    return GetSpecialFolderPath(SpecialFolder_CommonAppData);
}
std::wstring GetProgramFilesFolder()
{
    return GetSpecialFolderPath(SpecialFolder_ProgramFiles);
}

std::wstring GetModuleFolder(ModuleHandle module)
{
    std::string path;
    if (module != nullptr)
    {
        link_map* map = nullptr;
        if (::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr)
        {
            path = map->l_name;
        }
    }
    if (path.empty())
    {
        path = ExecutablePath();
    }
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
    {
        return {};
    }
    return ToWideString(std::string_view(path).substr(0, slash + 1));
}

// Files and folders ---------------------------------------------------------------------------------------------

bool FileExists(std::wstring_view path)
{
    struct stat info
    {
    };
    return ::stat(Narrow(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(std::wstring_view path)
{
    struct stat info
    {
    };
    return ::stat(Narrow(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectory(std::wstring_view path)
{
    const std::string narrow = Narrow(path);
    if (::mkdir(narrow.c_str(), 0755) == 0)
    {
        return true;
    }
    return errno == EEXIST && DirectoryExists(path);
}

bool DeleteFile(std::wstring_view path)
{
    return ::unlink(Narrow(path).c_str()) == 0;
}

bool RemoveDirectory(std::wstring_view path)
{
    return ::rmdir(Narrow(path).c_str()) == 0;
}

// Dynamic libraries and processes -------------------------------------------------------------------------------

void* GetLibraryFunction(ModuleHandle module, std::string_view name)
{
    const ConversionBuffer nameText(name);
    return module != nullptr ? ::dlsym(module, nameText.Get()) : nullptr;
}

bool FreeDynamicLibrary(ModuleHandle module)
{
    return module != nullptr && ::dlclose(module) == 0;
}

bool RunProcess(std::string_view commandLine, int* exitCode, std::string* output, ProcessOutputCallback callback,
                void* user)
{
    return RunProcessArguments(SplitCommandLine(commandLine), exitCode, output, callback, user);
}

namespace
{

// Two close-on-exec pipes for the child's standard output and error; 0, or the error with nothing left open.
int OpenChildPipes(int (&outPipe)[2], int (&errPipe)[2])
{
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
    {
        return errno;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
    {
        const int error = errno;
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return error;
    }
    return 0;
}

// Starts the program with standard input from the null device and its output and error into the pipes' write
// ends, which are closed here (and the read ends too when the start fails); 0, or the spawn error.
int SpawnWithPipes(std::vector<std::string>& arguments, const int (&outPipe)[2], const int (&errPipe)[2], pid_t& child)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    std::vector<char*> argv;
    for (std::string& argument : arguments)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const int spawnError = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawnError != 0)
    {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
    }
    return spawnError;
}

// Reads both pipes until the child closes them, handing standard output on and dropping standard error; closes
// the read ends.
void DrainChildOutput(int outFd, int errFd, std::string* output, ProcessOutputCallback callback, void* user)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    char buffer[4096 + 1];
    while (open > 0)
    {
        if (::poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            break;
        }
        for (int k = 0; k < 2; ++k)
        {
            if (fds[k].fd < 0 || fds[k].revents == 0)
            {
                continue;
            }
            const ssize_t n = ::read(fds[k].fd, buffer, 4096);
            if (n < 0 && errno == EINTR)
            {
                continue;
            }
            if (n <= 0)
            {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open;
                continue;
            }
            if (k == 0)
            {
                buffer[n] = '\0';
                if (output != nullptr)
                {
                    output->append(buffer, static_cast<std::size_t>(n));
                }
                if (callback != nullptr)
                {
                    callback(user, buffer);
                }
            }
        }
    }
    for (const pollfd& fd : fds)
    {
        if (fd.fd >= 0)
        {
            ::close(fd.fd);
        }
    }
}

// The child's exit status once it has ended, 1 when it cannot be read.
int WaitForChild(pid_t child)
{
    int status = 0;
    pid_t waited;
    do
    {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

bool RunProcessArguments(std::vector<std::string> arguments, int* exitCode, std::string* output,
                         ProcessOutputCallback callback, void* user)
{
    const auto fail = [&](int error)
    {
        errno = error;
        if (output != nullptr)
        {
            *output = GetLastErrorText();
        }
        return false;
    };

    if (arguments.empty())
    {
        return fail(ENOENT);
    }
    int outPipe[2], errPipe[2];
    if (const int error = OpenChildPipes(outPipe, errPipe); error != 0)
    {
        return fail(error);
    }
    pid_t child = 0;
    if (const int error = SpawnWithPipes(arguments, outPipe, errPipe, child); error != 0)
    {
        return fail(error);
    }
    if (output != nullptr)
    {
        output->clear();
    }
    DrainChildOutput(outPipe[0], errPipe[0], output, callback, user);
    const int status = WaitForChild(child);
    if (exitCode != nullptr)
    {
        *exitCode = status;
    }
    return true;
}

// Machine and memory --------------------------------------------------------------------------------------------

std::uint32_t GetProcessorCount()
{
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<std::uint32_t>(count) : 1u;
}

bool GetProcessorInfo(std::uint32_t info[3])
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid_max(0, nullptr) < 1 || !__get_cpuid(1, &eax, &ebx, &ecx, &edx))
    {
        return false;
    }
    info[0] = eax;
    info[1] = ecx;
    info[2] = edx;
    return true;
#else
    (void)info;
    return false;
#endif
}

std::uint64_t GetProcessMemoryUsage()
{
    // /proc/self/statm: size resident shared text lib data dt, in pages; read afresh from its start each time.
    const int file = StatmFile();
    if (file < 0)
    {
        return 0;
    }
    char text[160];
    const ssize_t length = ::pread(file, text, sizeof(text) - 1, 0);
    if (length <= 0)
    {
        return 0;
    }
    text[length] = '\0';
    unsigned long long size = 0, resident = 0, shared = 0;
    if (std::sscanf(text, "%llu %llu %llu", &size, &resident, &shared) != 3)
    {
        return 0;
    }
    const unsigned long long page = static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    const unsigned long long privatePages = resident > shared ? resident - shared : 0;
    return privatePages * page / 1024;
}

std::uint64_t GetRecentProcessMemoryUsage()
{
    const std::int64_t millisecond = MonotonicNanoseconds() / 1000000;
    if (s_memoryReadingMillisecond.load(std::memory_order_acquire) == millisecond)
    {
        return s_memoryReading.load(std::memory_order_relaxed);
    }
    const std::uint64_t reading = GetProcessMemoryUsage();
    s_memoryReading.store(reading, std::memory_order_relaxed);
    s_memoryReadingMillisecond.store(millisecond, std::memory_order_release);
    return reading;
}

namespace
{
// MemAvailable of /proc/meminfo in bytes, else the free and buffer memory of sysinfo; UINT64_MAX when neither
// answers.
std::uint64_t SystemAvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
    {
        unsigned long long kib = 0;
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kib) == 1)
        {
            return std::uint64_t(kib) * 1024u;
        }
    }
    struct sysinfo info = {};
    if (::sysinfo(&info) == 0)
    {
        return (std::uint64_t(info.freeram) + std::uint64_t(info.bufferram)) * info.mem_unit;
    }
    return UINT64_MAX;
}

// What the address-space limit leaves beside the mapped size of the process; UINT64_MAX without a limit.
std::uint64_t AddressSpaceLeft()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    {
        return UINT64_MAX;
    }
    const int file = StatmFile();
    char text[160];
    const ssize_t length = file >= 0 ? ::pread(file, text, sizeof(text) - 1, 0) : -1;
    unsigned long long pages = 0;
    if (length <= 0)
    {
        return std::uint64_t(limit.rlim_cur);
    }
    text[length] = '\0';
    std::sscanf(text, "%llu", &pages);
    const std::uint64_t mapped = std::uint64_t(pages) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    return mapped < limit.rlim_cur ? std::uint64_t(limit.rlim_cur) - mapped : 0;
}
} // namespace

std::uint64_t GetAvailableMemory()
{
    return std::min(SystemAvailableMemory(), AddressSpaceLeft());
}

std::shared_ptr<void> AllocatePages(std::size_t size)
{
    if (size == 0)
    {
        return nullptr;
    }
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
    {
        return nullptr;
    }
    return std::shared_ptr<void>(pages, [size](void* p) { ::munmap(p, size); });
}

// Floating point ------------------------------------------------------------------------------------------------

void EnableFloatingPointExceptions(bool enable)
{
    if (enable)
    {
        ::feenableexcept(FE_DIVBYZERO);
    }
    else
    {
        ::fedisableexcept(FE_DIVBYZERO);
    }
}

bool GetFloatingPointExceptionsEnabled()
{
    return s_floatingPointExceptionsEnabled.load();
}

void SetFloatingPointExceptionsEnabled(bool enabled)
{
    s_floatingPointExceptionsEnabled.store(enabled);
}

// Clipboard -----------------------------------------------------------------------------------------------------

bool SetClipboardText(std::string_view)
{
    return false;
}

bool GetClipboardText(std::string&)
{
    return false;
}

// Diagnostics ---------------------------------------------------------------------------------------------------

void OutputDebugText(std::string_view text)
{
    if (!text.empty() && !GatherDebugOutput(text))
    {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

void OutputDebugText(std::wstring_view text)
{
    OutputDebugText(std::string_view(ToNarrowString(text)));
}

bool IsDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 10, "TracerPid:") == 0)
        {
            int pid = 0;
            return TryStringToInt(std::string_view(line).substr(10), pid) && pid != 0;
        }
    }
    return false;
}

void BreakIntoDebugger()
{
    if (IsDebuggerAttached())
    {
        ::raise(SIGTRAP);
    }
}

void* InitializeSymbols()
{
#ifdef HV_HAVE_LIBBACKTRACE
    return SymbolState();
#else
    return nullptr;
#endif
}

__attribute__((noinline)) std::string GetStackTrace(int depth)
{
    depth = ClampDepth(depth);
    InitializeSymbols();
    void* frames[101];
    const int count = ::backtrace(frames, depth + 1);
    std::string result;
    for (int i = 1; i < count; ++i)
    {
        result += SymbolName(frames[i]);
        result += '\n';
    }
    return result;
}

__attribute__((noinline)) int VisitStackFrames(StackFrameVisitor visitor, void* user, int depth)
{
    depth = ClampDepth(depth);
    InitializeSymbols();
    void* frames[101];
    const int count = ::backtrace(frames, depth + 1);
    if (visitor == nullptr)
    {
        return count > 0 ? count - 1 : 0;
    }
    if (count <= 1)
    {
        return 0;
    }
    bool answer = true;
    for (int i = 1; i < count && answer; ++i)
    {
        answer = visitor(user, SymbolName(frames[i]).c_str());
    }
    return answer ? 1 : 0;
}

std::string GetLastErrorText()
{
    const int code = errno;
    if (code == 0)
    {
        return {};
    }
    char buffer[256];
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    if (text == nullptr || *text == '\0')
    {
        return {};
    }
    std::string_view message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
    {
        message.remove_suffix(1);
    }
    return fmt::format("{} (0x{:x})", message, static_cast<unsigned>(code));
}

} // namespace Zantiv
