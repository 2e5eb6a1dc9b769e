// The call profiler: up to 100 code sections (typically functions, named by their compiler signature), a stack of
// up to 1000 open sections and a matrix of call cells counting, for every pair of a section and the section that
// called it, how often it was entered and how long it took; with its own account of the time during which
// profiling was on, per-section statistics, a trace of section entries and exits, and its reports (results table,
// call graph, report files rendered by Graphviz dot).
//
//   ZANTIV_PROFILE_FUNCTION()        opens a section named after the enclosing function for the rest of the block
//   ZANTIV_PROFILE_SECTION(name)     the same with a string literal as the name
//
// Sections are recorded only while the current profiler is enabled and only on the thread that made the profiler
// (the main thread for the built-in one); sections opened on other threads are left out and reported by the
// "Worker threads ignored!" flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Zantiv::Profile
{

/// Receives each trace line (indented, ending in a line feed).
using TraceCallback = void (*)(const char* text);

/// The statistics of one section over all its callers. Times in microseconds.
struct SectionStatistics
{
    std::string fullName;
    std::string shortName;
    std::int32_t calls = 0;
    /// Time inside the section, with the sections it called (a recursive call is counted once).
    std::int64_t inclusive = 0;
    /// Time inside the section without the sections it called.
    std::int64_t exclusive = 0;
    std::int32_t slowest = 0;
    std::int32_t fastest = 0;
};

/// One call cell: a section entered while another was the innermost open one. Times in microseconds; the
/// fastest time of a cell without calls is 2147483647.
struct CallCell
{
    std::int64_t inclusive;
    std::int64_t exclusive;
    std::int32_t calls;
    std::int32_t slowest;
    std::int32_t fastest;
    std::int32_t reserved;
};

/// The profiler's object is shared between the shared libraries that carry this code (a library adopts another's
/// instance through SetInstance), so its layout is plain and fixed: a layout version and the object's size come
/// first, every table is a fixed array of plain values, and nothing in it is a standard-library container, whose
/// layout could differ between builds. Names are pointers into the callers' string literals (which must outlive
/// the profiler); a copy of a profiler is a complete, independent value.
///
/// No lock: the profiler is driven from one thread. The three warning flags may be raised from any thread.
class Profiler
{
public:
    /// Raised whenever the layout below changes.
    static constexpr std::uint32_t LayoutVersion = 1;
    static constexpr std::int32_t MaxLocations = 100;
    static constexpr std::int32_t MaxDepth = 1000;
    static constexpr std::int32_t MaxPrefixes = 16;
    static constexpr std::int32_t MaxPrefixLength = 127;

    /// Location 0 is the root "Start" (empty short name), every call cell is zero, the root frame starts now.
    /// When enabled, the enabled span starts now. The calling thread becomes the profiling thread.
    explicit Profiler(bool enabled = false, TraceCallback traceCallback = nullptr);

    // Instances --------------------------------------------------------------------------------------------------

    /// The current profiler of this library: the built-in one (made disabled, without trace callback, when the
    /// library loads) until SetInstance installs another.
    static Profiler& GetInstance();

    /// Makes profiler current (null: the built-in one again) and returns the profiler now current. A profiler
    /// whose layout version or size differs from this library's (made by another build) is refused: the failed
    /// check is reported and the current profiler stays. Meant for start-up; not synchronised.
    static Profiler& SetInstance(Profiler* profiler);

    // Switching and time ------------------------------------------------------------------------------------------

    /// Nothing when the flag already has that value. Switching on starts an enabled span; switching off adds the
    /// span's length to the enabled time.
    void SetEnabled(bool enabled);
    bool IsEnabled() const;

    /// Microseconds: the finished enabled spans, plus the running one while enabled. Kept in 64 bits, so it does
    /// not wrap within any realistic session.
    std::int64_t GetEnabledTime() const;

    /// Microseconds spent inside top-level sections since construction or the last Reset.
    std::int64_t GetProfiledTime() const;

    /// Refused (false, nothing changed) while a section is open. Otherwise zeroes every call cell, the profiled
    /// and enabled times and the three flags, restarts the enabled span now and returns true. Locations, names,
    /// the enabled flag, the callback and the prefixes stay.
    bool Reset();

    // Locations and names -----------------------------------------------------------------------------------------

    /// Adds a location for fullName (a zero-terminated text that must outlive the profiler) with the short name
    /// GetShortName(fullName) when shorten is true, else the whole name. Returns its index, or -1 when 100
    /// locations exist already (the maximum-locations flag is then raised). Adding a name twice gives two
    /// locations.
    std::int32_t AddLocation(const char* fullName, bool shorten = true);

    /// The location first added for this very pointer, else a new one as AddLocation(fullName, true) makes.
    std::int32_t FindOrAddLocation(const char* fullName);

    std::int32_t GetLocationCount() const { return locationCount_; }
    const char* GetFullName(std::int32_t index) const;
    std::string_view GetLocationShortName(std::int32_t index) const;

    /// Appends namespace + "::" to the prefixes stripped from short names. A prefix beyond the sixteenth or longer
    /// than 125 characters is refused with a failed check and left out.
    void AddNamespacePrefix(std::string_view namespaceName);

    /// name without the first prefix (in the order added) that it begins with; unchanged when none matches.
    std::string_view StripNamespacePrefix(std::string_view name) const;

    /// The short name of a compiler signature: the qualified name before the first parenthesis, without the
    /// return type, without the function's own template arguments and without a namespace prefix. A text without
    /// a parenthesis is returned whole.
    std::string_view GetShortName(std::string_view fullName) const;

    // Statistics --------------------------------------------------------------------------------------------------

    /// Over all callers of one location (index below the location count; others give an all-zero record):
    /// calls, inclusive and exclusive summed, the largest slowest (from 0) and the smallest fastest (from
    /// 2147483647).
    SectionStatistics GetStatistics(std::int32_t index) const;
    /// Locations 1 to count - 1 in index order.
    std::vector<SectionStatistics> GetAllStatistics() const;
    /// The first location from 1 upward whose full or short name equals name; an all-zero record (fastest 0,
    /// empty names) when none does.
    SectionStatistics GetSectionStatistics(std::string_view name) const;
    /// The cell of callee entered from caller; a zero cell for indexes outside the table.
    CallCell GetCallCell(std::int32_t callee, std::int32_t caller) const;

    bool IsMaxDepthReached() const;
    bool IsMaxLocationsReached() const;
    bool AreWorkerThreadsIgnored() const;

    // Sections ----------------------------------------------------------------------------------------------------

    /// Opens a section of location; true when it was opened and ExitSection must follow. Nothing is opened while
    /// disabled, for an invalid location, on another thread than the profiling thread (the worker-threads flag
    /// is raised) or beyond the 1000th open section (the maximum-depth flag is raised).
    bool EnterSection(std::int32_t location);
    /// The same for the location of fullName (FindOrAddLocation), which is looked up or added only when the
    /// section is to be recorded, so that other threads never change the profiler.
    bool EnterSection(const char* fullName);
    /// Closes the innermost open section: charges its call cell (one call, inclusive and exclusive time, slowest
    /// and fastest) and adds its time to the enclosing section's nested time (the profiled time at top level).
    void ExitSection();
    /// Number of frames, 1 when no section is open.
    std::int32_t GetDepth() const { return depth_; }

    // Trace -------------------------------------------------------------------------------------------------------

    void SetTraceCallback(TraceCallback callback) { traceCallback_ = callback; }
    TraceCallback GetTraceCallback() const { return traceCallback_; }
    /// Two spaces per open level beyond the root, ">>> ", name and a line feed, handed to the trace callback.
    void LogEnter(std::string_view name) const;
    /// The same indentation, "<<< ", name, ": ", second, " / ", first and a line feed, each time t written as
    /// t / 1000, a point and (t mod 1000) / 10 in two digits (1050 gives 1.05).
    void LogExit(std::string_view name, std::int64_t first, std::int64_t second) const;

    // Reports -----------------------------------------------------------------------------------------------------

    /// The tab-separated results table, with its header line when withHeader is true; one line per location
    /// while the enabled time is above 0; then the footer with the build's revision and changeset, the profiled
    /// and enabled times and the warnings of the raised flags.
    std::string Dump(bool withHeader) const;

    /// The call graph as Graphviz dot text; empty when the enabled time is not above 0.
    std::string GetCallGraph() const;

    /// Writes prefix + "_Results.txt" (Dump(true)) and prefix + "_CallGraph.txt" (GetCallGraph()), each replacing
    /// its file whole. When pathToDotExe is not null, not empty and names an existing file, runs that program
    /// (by its full path, the arguments passed as a list, no shell) to render prefix + "_CallGraph.png". Returns
    /// true without writing anything when the enabled time is 0; false when a report file cannot be written, or
    /// when the program cannot be started or ends with an exit code other than 0 (the text files stay written,
    /// and no partial picture is left). A missing or empty program path only leaves the picture out.
    bool SaveToFiles(const std::string& pathAndFileNamePrefix, const char* pathToDotExe) const;

    /// SaveToFiles with prefix + "_" + the local time as "%Y-%m-%d_%H-%M-%S".
    bool SaveToTimestampedFiles(const std::string& prefix, const char* pathToDotExe) const;

private:
    struct NameView
    {
        const char* data;
        std::int64_t size;
    };

    struct Frame
    {
        std::int32_t location;
        std::int32_t caller;
        std::int64_t start;
        std::int64_t nestedTime;
    };

    struct LocationSlot
    {
        const char* fullName;
        std::int32_t index;
        std::int32_t reserved;
    };

    static constexpr std::int32_t LocationSlotCount = 256;

    void ResetCells();
    void RegisterLocation(const char* fullName, std::int32_t index);
    std::string_view NameForTrace(std::int32_t location) const;

    // The layout below is shared between libraries: see the class comment.
    std::uint32_t layoutVersion_;
    std::uint32_t layoutSize_;
    std::int32_t depth_;
    std::uint8_t enabled_;
    std::uint8_t maxDepthReached_;
    std::uint8_t maxLocationsReached_;
    std::uint8_t workerThreadsIgnored_;
    std::int32_t locationCount_;
    std::uint32_t profilingThreadId_;
    const char* fullNames_[MaxLocations];
    NameView shortNames_[MaxLocations];
    /// Open frames per location, so that a recursive section adds its inclusive time once.
    std::int32_t openCounts_[MaxLocations];
    Frame frames_[MaxDepth];
    CallCell cells_[MaxLocations][MaxLocations];
    /// Full-name pointer to location index, open addressing.
    LocationSlot locationSlots_[LocationSlotCount];
    std::int64_t enabledSince_;
    std::int64_t enabledTime_;
    TraceCallback traceCallback_;
    std::int32_t prefixCount_;
    std::int32_t prefixLengths_[MaxPrefixes];
    char prefixes_[MaxPrefixes][MaxPrefixLength + 1];
};

/// The current profiler of this library (Profiler::GetInstance).
Profiler& GetProfilerInstance();

/// Opens a section on the current profiler for its lifetime; the profiler it entered is the one it closes, even
/// when another is made current meanwhile.
class ProfileSection
{
public:
    /// fullName must outlive the profiler (a string literal or __PRETTY_FUNCTION__).
    explicit ProfileSection(const char* fullName)
    {
        Profiler& profiler = GetProfilerInstance();
        if (profiler.IsEnabled() && profiler.EnterSection(fullName))
        {
            profiler_ = &profiler;
        }
    }
    ~ProfileSection()
    {
        if (profiler_ != nullptr)
        {
            profiler_->ExitSection();
        }
    }
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

private:
    Profiler* profiler_ = nullptr;
};

} // namespace Zantiv::Profile

#define ZANTIV_PROFILE_CONCAT_(a, b) a##b
#define ZANTIV_PROFILE_NAME_(line) ZANTIV_PROFILE_CONCAT_(zantivProfileSection_, line)
#define ZANTIV_PROFILE_FUNCTION() ::Zantiv::Profile::ProfileSection ZANTIV_PROFILE_NAME_(__LINE__)(__PRETTY_FUNCTION__)
#define ZANTIV_PROFILE_SECTION(name) ::Zantiv::Profile::ProfileSection ZANTIV_PROFILE_NAME_(__LINE__)(name)
