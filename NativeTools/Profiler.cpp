// The call profiler: instances, switching, locations, names, sections, statistics and the trace.
#include "NativeTools/Profiler.h"

#include "NativeTools/Assert.h"
#include "NativeTools/SystemTools.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Zantiv::Profile
{

namespace
{

constexpr std::int32_t FastestOfNone = std::numeric_limits<std::int32_t>::max();

std::int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint32_t CallingThreadId()
{
    thread_local const std::uint32_t id = GetThreadId();
    return id;
}

std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(value, 0), std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t SlotOf(const char* pointer)
{
    const auto value = reinterpret_cast<std::uintptr_t>(pointer);
    return static_cast<std::uint32_t>((value * 0x9E3779B97F4A7C15ULL) >> 56); // 8 bits: 256 slots
}

// Flags are raised from any thread, so they are written and read atomically.
void Raise(std::uint8_t& flag)
{
    __atomic_store_n(&flag, std::uint8_t{1}, __ATOMIC_RELAXED);
}

bool IsRaised(const std::uint8_t& flag)
{
    return __atomic_load_n(&flag, __ATOMIC_RELAXED) != 0;
}

void AppendTime(std::string& text, std::int64_t t)
{
    text += std::to_string(t / 1000);
    text += '.';
    const std::int64_t hundredths = (t % 1000) / 10;
    if (hundredths < 10)
    {
        text += '0';
    }
    text += std::to_string(hundredths);
}

Profiler& BuiltInProfiler()
{
    static Profiler* builtIn = new Profiler(false, nullptr);
    return *builtIn;
}

Profiler* s_current = nullptr;

// The built-in profiler is made while the library loads, on the loading (main) thread.
const bool s_builtInMade = (BuiltInProfiler(), true);

} // namespace

static_assert(sizeof(CallCell) == 32, "call cells are part of the shared layout");
static_assert(std::is_standard_layout_v<Profiler> && std::is_trivially_copyable_v<Profiler>,
              "the profiler is shared between libraries as plain memory");

Profiler::Profiler(bool enabled, TraceCallback traceCallback)
    : layoutVersion_(LayoutVersion)
    , layoutSize_(sizeof(Profiler))
    , depth_(1)
    , enabled_(enabled ? 1 : 0)
    , maxDepthReached_(0)
    , maxLocationsReached_(0)
    , workerThreadsIgnored_(0)
    , locationCount_(0)
    , profilingThreadId_(CallingThreadId())
    , fullNames_{}
    , shortNames_{}
    , openCounts_{}
    , frames_{}
    , cells_{}
    , locationSlots_{}
    , enabledSince_(0)
    , enabledTime_(0)
    , traceCallback_(traceCallback)
    , prefixCount_(0)
    , prefixLengths_{}
    , prefixes_{}
{
    AddLocation("Start", false);
    shortNames_[0] = NameView{fullNames_[0], 0};
    ResetCells();
    frames_[0] = Frame{0, 0, NowNanoseconds(), 0};
    if (enabled)
    {
        enabledSince_ = NowNanoseconds();
    }
}

// Instances -----------------------------------------------------------------------------------------------------

Profiler& Profiler::GetInstance()
{
    return s_current != nullptr ? *s_current : BuiltInProfiler();
}

Profiler& Profiler::SetInstance(Profiler* profiler)
{
    if (profiler == nullptr)
    {
        s_current = nullptr;
    }
    else if (ZANTIV_CHECK_MSG(profiler->layoutVersion_ == LayoutVersion && profiler->layoutSize_ == sizeof(Profiler),
                              "the profiler was made by a build with another layout and is not used"))
    {
        s_current = profiler;
    }
    return GetInstance();
}

Profiler& GetProfilerInstance()
{
    return Profiler::GetInstance();
}

// Switching and time --------------------------------------------------------------------------------------------

void Profiler::SetEnabled(bool enabled)
{
    if (IsEnabled() == enabled)
    {
        return;
    }
    const std::int64_t now = NowNanoseconds();
    if (enabled)
    {
        enabledSince_ = now;
    }
    else
    {
        enabledTime_ += (now - enabledSince_) / 1000;
    }
    __atomic_store_n(&enabled_, static_cast<std::uint8_t>(enabled ? 1 : 0), __ATOMIC_RELAXED);
}

bool Profiler::IsEnabled() const
{
    return __atomic_load_n(&enabled_, __ATOMIC_RELAXED) != 0;
}

std::int64_t Profiler::GetEnabledTime() const
{
    std::int64_t time = enabledTime_;
    if (IsEnabled())
    {
        time += (NowNanoseconds() - enabledSince_) / 1000;
    }
    return time;
}

std::int64_t Profiler::GetProfiledTime() const
{
    return frames_[0].nestedTime;
}

bool Profiler::Reset()
{
    if (depth_ != 1)
    {
        return false;
    }
    ResetCells();
    frames_[0].nestedTime = 0;
    enabledTime_ = 0;
    __atomic_store_n(&maxDepthReached_, std::uint8_t{0}, __ATOMIC_RELAXED);
    __atomic_store_n(&maxLocationsReached_, std::uint8_t{0}, __ATOMIC_RELAXED);
    __atomic_store_n(&workerThreadsIgnored_, std::uint8_t{0}, __ATOMIC_RELAXED);
    enabledSince_ = NowNanoseconds();
    return true;
}

void Profiler::ResetCells()
{
    for (auto& row : cells_)
    {
        for (CallCell& cell : row)
        {
            cell = CallCell{0, 0, 0, 0, FastestOfNone, 0};
        }
    }
}

// Locations and names -------------------------------------------------------------------------------------------

std::int32_t Profiler::AddLocation(const char* fullName, bool shorten)
{
    if (locationCount_ >= MaxLocations)
    {
        Raise(maxLocationsReached_);
        return -1;
    }
    if (fullName == nullptr)
    {
        fullName = "";
    }
    const std::string_view shortName = shorten ? GetShortName(fullName) : std::string_view(fullName);
    const std::int32_t index = locationCount_++;
    fullNames_[index] = fullName;
    shortNames_[index] = NameView{shortName.data(), static_cast<std::int64_t>(shortName.size())};
    openCounts_[index] = 0;
    RegisterLocation(fullName, index);
    return index;
}

void Profiler::RegisterLocation(const char* fullName, std::int32_t index)
{
    // At most 100 of 256 slots are ever taken, so a free slot is always found.
    for (std::uint32_t slot = SlotOf(fullName);; slot = (slot + 1) % LocationSlotCount)
    {
        LocationSlot& entry = locationSlots_[slot];
        if (entry.fullName == fullName)
        {
            return; // the first location of a name stays the one found
        }
        if (entry.fullName == nullptr)
        {
            entry = LocationSlot{fullName, index, 0};
            return;
        }
    }
}

std::int32_t Profiler::FindOrAddLocation(const char* fullName)
{
    if (fullName == nullptr)
    {
        return -1;
    }
    for (std::uint32_t slot = SlotOf(fullName);; slot = (slot + 1) % LocationSlotCount)
    {
        const LocationSlot& entry = locationSlots_[slot];
        if (entry.fullName == fullName)
        {
            return entry.index;
        }
        if (entry.fullName == nullptr)
        {
            return AddLocation(fullName, true);
        }
    }
}

const char* Profiler::GetFullName(std::int32_t index) const
{
    return index >= 0 && index < locationCount_ ? fullNames_[index] : nullptr;
}

std::string_view Profiler::GetLocationShortName(std::int32_t index) const
{
    if (index < 0 || index >= locationCount_)
    {
        return {};
    }
    return std::string_view(shortNames_[index].data, static_cast<std::size_t>(shortNames_[index].size));
}

void Profiler::AddNamespacePrefix(std::string_view namespaceName)
{
    if (!ZANTIV_CHECK(prefixCount_ < MaxPrefixes) ||
        !ZANTIV_CHECK(namespaceName.size() + 2 <= static_cast<std::size_t>(MaxPrefixLength)))
    {
        return;
    }
    char* prefix = prefixes_[prefixCount_];
    std::memcpy(prefix, namespaceName.data(), namespaceName.size());
    std::memcpy(prefix + namespaceName.size(), "::", 3);
    prefixLengths_[prefixCount_] = static_cast<std::int32_t>(namespaceName.size() + 2);
    ++prefixCount_;
}

std::string_view Profiler::StripNamespacePrefix(std::string_view name) const
{
    for (std::int32_t i = 0; i < prefixCount_; ++i)
    {
        const std::string_view prefix(prefixes_[i], static_cast<std::size_t>(prefixLengths_[i]));
        if (name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
        {
            return name.substr(prefix.size());
        }
    }
    return name;
}

std::string_view Profiler::GetShortName(std::string_view text) const
{
    const std::size_t parenthesis = text.find('(');
    if (parenthesis == std::string_view::npos)
    {
        return text;
    }
    // Leave out the function's own template arguments.
    std::size_t end = parenthesis;
    if (end > 0 && text[end - 1] == '>')
    {
        std::size_t i = end - 1;
        int count = 0;
        for (;;)
        {
            if (text[i] == '>')
            {
                ++count;
            }
            else if (text[i] == '<')
            {
                --count;
            }
            if (count == 0 || i == 0)
            {
                break;
            }
            --i;
        }
        end = i;
    }
    // Walk back to the blank before the name, stepping over blanks inside template arguments.
    std::size_t start = end;
    int nesting = 0;
    while (start > 0)
    {
        const char c = text[start - 1];
        if (c == ' ' && nesting <= 0)
        {
            break;
        }
        if (c == '>')
        {
            ++nesting;
        }
        else if (c == '<')
        {
            --nesting;
        }
        --start;
    }
    const std::string_view name = text.substr(start, end - start);
    return StripNamespacePrefix(name);
}

// Statistics ----------------------------------------------------------------------------------------------------

SectionStatistics Profiler::GetStatistics(std::int32_t index) const
{
    SectionStatistics statistics;
    if (index < 0 || index >= locationCount_)
    {
        return statistics;
    }
    statistics.fullName = fullNames_[index];
    statistics.shortName = std::string(GetLocationShortName(index));
    statistics.fastest = FastestOfNone;
    for (std::int32_t caller = 0; caller < locationCount_; ++caller)
    {
        const CallCell& cell = cells_[index][caller];
        statistics.calls += cell.calls;
        statistics.inclusive += cell.inclusive;
        statistics.exclusive += cell.exclusive;
        statistics.slowest = std::max(statistics.slowest, cell.slowest);
        statistics.fastest = std::min(statistics.fastest, cell.fastest);
    }
    return statistics;
}

std::vector<SectionStatistics> Profiler::GetAllStatistics() const
{
    std::vector<SectionStatistics> all;
    all.reserve(static_cast<std::size_t>(std::max(locationCount_ - 1, 0)));
    for (std::int32_t index = 1; index < locationCount_; ++index)
    {
        all.push_back(GetStatistics(index));
    }
    return all;
}

SectionStatistics Profiler::GetSectionStatistics(std::string_view name) const
{
    for (std::int32_t index = 1; index < locationCount_; ++index)
    {
        if (name == fullNames_[index] || name == GetLocationShortName(index))
        {
            return GetStatistics(index);
        }
    }
    return SectionStatistics();
}

CallCell Profiler::GetCallCell(std::int32_t callee, std::int32_t caller) const
{
    if (callee < 0 || callee >= MaxLocations || caller < 0 || caller >= MaxLocations)
    {
        return CallCell{0, 0, 0, 0, FastestOfNone, 0};
    }
    return cells_[callee][caller];
}

bool Profiler::IsMaxDepthReached() const
{
    return IsRaised(maxDepthReached_);
}

bool Profiler::IsMaxLocationsReached() const
{
    return IsRaised(maxLocationsReached_);
}

bool Profiler::AreWorkerThreadsIgnored() const
{
    return IsRaised(workerThreadsIgnored_);
}

// Sections ------------------------------------------------------------------------------------------------------

bool Profiler::EnterSection(const char* fullName)
{
    if (!IsEnabled())
    {
        return false;
    }
    if (CallingThreadId() != profilingThreadId_)
    {
        Raise(workerThreadsIgnored_);
        return false;
    }
    return EnterSection(FindOrAddLocation(fullName));
}

bool Profiler::EnterSection(std::int32_t location)
{
    if (!IsEnabled())
    {
        return false;
    }
    if (CallingThreadId() != profilingThreadId_)
    {
        Raise(workerThreadsIgnored_);
        return false;
    }
    if (location <= 0 || location >= locationCount_)
    {
        return false;
    }
    if (depth_ >= MaxDepth)
    {
        Raise(maxDepthReached_);
        return false;
    }
    if (traceCallback_ != nullptr)
    {
        LogEnter(NameForTrace(location));
    }
    ++openCounts_[location];
    Frame& frame = frames_[depth_];
    frame.location = location;
    frame.caller = frames_[depth_ - 1].location;
    frame.nestedTime = 0;
    ++depth_;
    frame.start = NowNanoseconds();
    return true;
}

void Profiler::ExitSection()
{
    const std::int64_t now = NowNanoseconds();
    if (depth_ <= 1)
    {
        return;
    }
    const Frame& frame = frames_[--depth_];
    const std::int64_t elapsed = (now - frame.start) / 1000;
    const std::int64_t exclusive = elapsed - frame.nestedTime;
    CallCell& cell = cells_[frame.location][frame.caller];
    ++cell.calls;
    if (--openCounts_[frame.location] == 0)
    {
        cell.inclusive += elapsed;
    }
    cell.exclusive += exclusive;
    cell.slowest = std::max(cell.slowest, Clamp32(elapsed));
    cell.fastest = std::min(cell.fastest, Clamp32(elapsed));
    frames_[depth_ - 1].nestedTime += elapsed;
    if (traceCallback_ != nullptr)
    {
        LogExit(NameForTrace(frame.location), elapsed, exclusive);
    }
}

std::string_view Profiler::NameForTrace(std::int32_t location) const
{
    const std::string_view shortName = GetLocationShortName(location);
    return shortName.empty() ? std::string_view(fullNames_[location]) : shortName;
}

// Trace ---------------------------------------------------------------------------------------------------------

void Profiler::LogEnter(std::string_view name) const
{
    if (traceCallback_ == nullptr)
    {
        return;
    }
    std::string line(static_cast<std::size_t>(2 * std::max(depth_ - 1, 0)), ' ');
    line += ">>> ";
    line += name;
    line += '\n';
    traceCallback_(line.c_str());
}

void Profiler::LogExit(std::string_view name, std::int64_t first, std::int64_t second) const
{
    if (traceCallback_ == nullptr)
    {
        return;
    }
    std::string line(static_cast<std::size_t>(2 * std::max(depth_ - 1, 0)), ' ');
    line += "<<< ";
    line += name;
    line += ": ";
    AppendTime(line, second);
    line += " / ";
    AppendTime(line, first);
    line += '\n';
    traceCallback_(line.c_str());
}

} // namespace Zantiv::Profile
