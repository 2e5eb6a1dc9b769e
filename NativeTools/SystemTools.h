// A thin layer over the operating system services the rest of the system needs: elapsed time, process and thread
// identity, environment, special folders, files and folders, dynamic-library symbols, child processes, memory
// figures, floating-point exception control, the clipboard, debugger output, stack traces and readable system
// error texts. Nothing here throws on a system failure: text results are empty and bool results false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zantiv
{

/// A loaded module (dlopen handle); null names the main program.
using ModuleHandle = void*;

// Time and identity ---------------------------------------------------------------------------------------------

/// Milliseconds since the timing origin (the first call of either elapsed-time function), monotonic clock.
std::int64_t GetElapsedMilliseconds();
/// Microseconds since the timing origin, truncated to 32 bits (wraps after about 71.6 minutes).
std::uint32_t GetElapsedMicroseconds();
/// Suspends the calling thread for ms milliseconds.
void Sleep(std::uint32_t ms);
/// Operating-system ids of the current process and the calling thread.
std::uint32_t GetProcessId();
std::uint32_t GetThreadId();
/// Id of the thread that loaded the library, recorded by a static initialiser.
std::uint32_t GetMainThreadId();

// Task memory ---------------------------------------------------------------------------------------------------

/// A new zero-terminated copy in task memory (malloc), which the receiver frees with FreeTaskMemory. Copying
/// stops at an embedded zero; a view longer than 2,147,483,646 characters gives an empty text. Null only when
/// the allocation fails.
char* CopyToTaskMemory(std::string_view text);
wchar_t* CopyToTaskMemory(std::wstring_view text);
/// Frees what CopyToTaskMemory returned; null is allowed.
void FreeTaskMemory(void* memory);

// Paths and environment -----------------------------------------------------------------------------------------

/// '/' on this system.
wchar_t GetPathSeparator();
/// ':' on this system.
wchar_t GetPathListSeparator();
/// "PATH".
const char* GetPathVariableName();
/// Sets (replaces) an environment variable; true when the system accepted it.
bool SetEnvironmentVariable(std::string_view name, std::string_view value);
/// The process's current folder; empty on failure.
std::wstring GetCurrentDirectory();
/// True on success.
bool SetCurrentDirectory(std::wstring_view path);
/// The value of an environment variable; empty when it is not set.
std::string GetEnvironmentVariable(std::string_view name);
/// The temporary folder: "TEMP", else "TMPDIR", else "/tmp".
std::wstring GetTempDirectory();

/// Special-folder ids as the system's callers know them.
enum SpecialFolder : int
{
    SpecialFolder_Documents = 5,
    SpecialFolder_LocalAppData = 28,
    SpecialFolder_CommonAppData = 35,
    SpecialFolder_ProgramFiles = 38,
    SpecialFolder_UserProfile = 40,
};

/// The special folder, created when missing: user profile $HOME; documents $HOME/Documents; local application
/// data $XDG_DATA_HOME else ~/.local/share; common application data the first entry of $XDG_DATA_DIRS else
/// /usr/local/share; program files /usr/local. Empty for an unknown id or when it cannot be created.
std::wstring GetSpecialFolderPath(int folderId);
std::wstring GetUserProfileFolder();
std::wstring GetDocumentsFolder();
std::wstring GetLocalAppDataFolder();
std::wstring GetCommonAppDataFolder();
std::wstring GetProgramFilesFolder();

/// The folder of a loaded module's file (null: the main program), ending with the separator; empty when the
/// module's path is unknown or has no separator.
std::wstring GetModuleFolder(ModuleHandle module);

// Files and folders ---------------------------------------------------------------------------------------------

/// True when the path exists and is not a folder.
bool FileExists(std::wstring_view path);
/// True when the path exists and is a folder.
bool DirectoryExists(std::wstring_view path);
/// True when the folder already existed or was created (one level only; a file of that name gives false).
bool CreateDirectory(std::wstring_view path);
/// True on success.
bool DeleteFile(std::wstring_view path);
/// True on success; the folder must be empty.
bool RemoveDirectory(std::wstring_view path);

// Dynamic libraries and processes -------------------------------------------------------------------------------

/// The address of an exported symbol, or null.
void* GetLibraryFunction(ModuleHandle module, std::string_view name);
/// Releases a module; true on success.
bool FreeDynamicLibrary(ModuleHandle module);

/// Receives each chunk of a child's standard output as zero-terminated text.
using ProcessOutputCallback = void (*)(void* user, const char* text);

/// Runs a command line without a shell: the line is split into arguments at blanks, double quotes group
/// (a backslash escapes a quote), and the first argument names the program (searched on PATH when it has no
/// '/'). Standard input is the null device; standard output is collected into output (cleared first) and passed
/// in chunks of up to 4096 bytes to callback; standard error is drained and dropped, so a child that writes much
/// there cannot stall. Waits for the child; exitCode gets its exit status (1 when it cannot be read). Returns
/// false, with GetLastErrorText in output, when the pipes or the child cannot be made (a missing program
/// included).
bool RunProcess(std::string_view commandLine, int* exitCode = nullptr, std::string* output = nullptr,
                ProcessOutputCallback callback = nullptr, void* user = nullptr);

/// As RunProcess, with the arguments given one by one and passed to the program unchanged (no splitting, no
/// quoting, no shell): the first names the program, searched on PATH only when it has no '/'.
bool RunProcessArguments(std::vector<std::string> arguments, int* exitCode = nullptr, std::string* output = nullptr,
                         ProcessOutputCallback callback = nullptr, void* user = nullptr);

// Machine and memory --------------------------------------------------------------------------------------------

/// Number of logical processors.
std::uint32_t GetProcessorCount();
/// EAX, ECX and EDX of processor identification leaf 1; false, writing nothing, without leaf 1.
bool GetProcessorInfo(std::uint32_t info[3]);
/// Private memory of the process in KiB (resident pages not shared with others).
std::uint64_t GetProcessMemoryUsage();
/// GetProcessMemoryUsage as read at most once per millisecond of the monotonic clock: calls within the millisecond
/// of the last reading answer that reading (log records ask for every line, and the reading is a system call).
std::uint64_t GetRecentProcessMemoryUsage();
/// Bytes of memory the process can still get: the system's available memory (MemAvailable in /proc/meminfo,
/// else the free memory sysinfo reports), lowered to what the address-space limit (RLIMIT_AS) leaves beside the
/// process's mapped size when such a limit is set. UINT64_MAX when neither can be read.
std::uint64_t GetAvailableMemory();
/// Newly mapped read-write pages, released when the last owner lets go; null on failure.
std::shared_ptr<void> AllocatePages(std::size_t size);

// Floating point ------------------------------------------------------------------------------------------------

/// For the calling thread, unmasks (enable) or masks the division-by-zero exception; nothing else changes.
void EnableFloatingPointExceptions(bool enable);
/// The process-wide flag the host sets from its settings; FloatingPointExceptionsScope restores it.
bool GetFloatingPointExceptionsEnabled();
void SetFloatingPointExceptionsEnabled(bool enabled);

// Clipboard -----------------------------------------------------------------------------------------------------

/// No clipboard is reachable from the foundation on this system: both return false.
bool SetClipboardText(std::string_view text);
bool GetClipboardText(std::string& text);

// Diagnostics ---------------------------------------------------------------------------------------------------

/// Sends text to the debugger output (standard error here), without adding a line end.
void OutputDebugText(std::string_view text);
void OutputDebugText(std::wstring_view text);
/// Requests a break into an attached debugger; does nothing when no debugger traces the process.
void BreakIntoDebugger();
/// True when a debugger traces the process.
bool IsDebuggerAttached();
/// One-time set-up of symbol look-up; returns an opaque handle (null when look-up runs on exported symbols only).
void* InitializeSymbols();

/// Receives each frame's name with the user value; returning false stops the walk.
using StackFrameVisitor = bool (*)(void* user, const char* name);

/// The calling thread's stack, innermost first, one function name and a line feed per frame ("n/a" when a frame
/// has no symbol); depth 1 to 100 limits the frames, any other value means 100.
std::string GetStackTrace(int depth);
/// Walks the same frames; returns the visitor's last answer, or the number of frames when visitor is null.
int VisitStackFrames(StackFrameVisitor visitor, void* user, int depth);

/// The calling thread's last system error (errno) as "{} (0x{:x})": its text and code; empty when there is no
/// text.
std::string GetLastErrorText();

} // namespace Zantiv
