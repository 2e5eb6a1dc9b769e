// The profiler's reports: the results table, the call graph in Graphviz dot text, and the report files with the
// graph rendered to a picture by the dot program.
#include "NativeTools/AtomicFile.h"
#include "NativeTools/DateTime.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/Profiler.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"

#include <cstdio>
#include <iomanip>
#include <sstream>

#ifndef HV_BUILD_REVISION
#define HV_BUILD_REVISION 0
#endif
#ifndef HV_BUILD_CHANGESET
#define HV_BUILD_CHANGESET "000000000000"
#endif

namespace Zantiv::Profile
{

namespace
{

const char* const DumpHeader =
    "Short Name\tFull Name\tCalls\tInclusive\tIncl.%\tExclusive\tExcl.%\tFastest\tAverage\tSlowest\n";

/// The low 8 bits of value as two lowercase hexadecimal digits.
std::string HexByte(long long value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(value & 0xff));
    return text;
}

/// A name inside a double-quoted dot string: quotes and backslashes are escaped so the string stays closed.
std::string DotQuoted(std::string_view name)
{
    std::string text;
    text.reserve(name.size());
    for (const char c : name)
    {
        if (c == '"' || c == '\\')
        {
            text += '\\';
        }
        text += c;
    }
    return text;
}

double Percent(std::int64_t part, std::int64_t whole)
{
    return whole > 0 ? static_cast<double>(part) * 100.0 / static_cast<double>(whole) : 0.0;
}

double Milliseconds(std::int64_t microseconds)
{
    return static_cast<double>(microseconds) / 1000.0;
}

} // namespace

std::string Profiler::Dump(bool withHeader) const
{
    const std::int64_t enabled = GetEnabledTime();
    const std::int64_t profiled = GetProfiledTime();
    std::ostringstream out;
    if (withHeader)
    {
        out << DumpHeader;
    }
    if (enabled > 0)
    {
        // Without any line the footer keeps the stream's default notation.
        for (const SectionStatistics& s : GetAllStatistics())
        {
            out << std::fixed << std::setprecision(2);
            const bool called = s.calls > 0;
            out << s.shortName << '\t' << s.fullName << '\t' << s.calls << '\t' << Milliseconds(s.inclusive) << '\t'
                << Percent(s.inclusive, enabled) << '\t' << Milliseconds(s.exclusive) << '\t'
                << Percent(s.exclusive, enabled) << '\t' << (called ? Milliseconds(s.fastest) : 0.0) << '\t'
                << (called ? Milliseconds(s.exclusive) / s.calls : 0.0) << '\t' << Milliseconds(s.slowest) << '\n';
        }
    }
    out << "Revision\t" << HV_BUILD_REVISION << "\tProfiled time\t" << Milliseconds(profiled) << '\t'
        << Percent(profiled, enabled) << "\nChangeset\t" << HV_BUILD_CHANGESET << "\tEnabled time\t"
        << Milliseconds(enabled);
    if (IsMaxDepthReached())
    {
        out << "\nMax Depth Reached!";
    }
    if (IsMaxLocationsReached())
    {
        out << "\nMax Locations Reached!";
    }
    if (AreWorkerThreadsIgnored())
    {
        out << "\nWorker threads ignored!";
    }
    out << '\n';
    return out.str();
}

std::string Profiler::GetCallGraph() const
{
    const std::int64_t enabled = GetEnabledTime();
    if (enabled <= 0)
    {
        return {};
    }
    const std::int64_t profiled = GetProfiledTime();
    const double whole = static_cast<double>(enabled);
    const bool warned = IsMaxDepthReached() || IsMaxLocationsReached() || AreWorkerThreadsIgnored();

    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    const std::string rootShade = HexByte(static_cast<long long>(static_cast<double>(profiled) / whole * 255));
    const std::string rootColour = warned ? "ffff00" : "ff" + rootShade + rootShade;
    out << "strict digraph {\n\tnode [shape=box, style=filled]\n\t0 [label=\"Profiled Time: " << Milliseconds(profiled)
        << " / " << Percent(profiled, enabled) << "%\nEnabled Time: " << Milliseconds(enabled);
    if (warned)
    {
        out << "\nCheck the end of _Results.txt for warnings!";
    }
    out << "\", fillcolor=\"#" << rootColour << "\"]\n";

    const std::vector<SectionStatistics> all = GetAllStatistics();
    for (std::size_t k = 0; k < all.size(); ++k)
    {
        const SectionStatistics& s = all[k];
        if (s.calls <= 0)
        {
            continue;
        }
        out << '\t' << k + 1 << " [label=\"" << DotQuoted(s.shortName) << '\n'
            << s.calls << ": " << Milliseconds(s.exclusive);
        const long long percent = static_cast<long long>(Percent(s.exclusive, enabled));
        if (percent >= 1)
        {
            out << " / " << percent << '%';
        }
        if (s.calls > 1 && s.exclusive > 0)
        {
            out << " = " << Milliseconds(s.fastest) << " / " << Milliseconds(s.exclusive) / s.calls << " / "
                << Milliseconds(s.slowest);
        }
        const std::string shade = HexByte(~static_cast<long long>(static_cast<double>(s.exclusive) / whole * 255));
        out << "\", fillcolor=\"#ff" << shade << shade << "\"]\n";
    }

    for (std::int32_t callee = 1; callee < locationCount_; ++callee)
    {
        for (std::int32_t caller = 0; caller < locationCount_; ++caller)
        {
            const CallCell& cell = cells_[callee][caller];
            if (cell.calls <= 0)
            {
                continue;
            }
            out << '\t' << caller << " -> " << callee << " [label=\"" << cell.calls;
            if (cell.inclusive > 0)
            {
                out << " / " << Milliseconds(cell.inclusive);
            }
            out << "\", color=\"#" << HexByte(static_cast<long long>(static_cast<double>(cell.inclusive) / whole * 255))
                << "0000\"]\n";
        }
    }
    out << "}\n";
    return out.str();
}

bool Profiler::SaveToFiles(const std::string& pathAndFileNamePrefix, const char* pathToDotExe) const
{
    if (GetEnabledTime() == 0)
    {
        return true;
    }
    const std::string resultsPath = pathAndFileNamePrefix + "_Results.txt";
    const std::string graphPath = pathAndFileNamePrefix + "_CallGraph.txt";
    const bool resultsWritten = WriteFileAtomically(ToWideString(resultsPath), Dump(true));
    const bool graphWritten = WriteFileAtomically(ToWideString(graphPath), GetCallGraph());
    if (!resultsWritten || !graphWritten)
    {
        return false;
    }
    if (pathToDotExe == nullptr || pathToDotExe[0] == '\0' || !FileExists(ToWideString(pathToDotExe)))
    {
        return true;
    }

    // The program is run by its full path, never looked up on a search path; its picture is rendered beside the
    // target and moved into place once the program has succeeded.
    std::wstring program = ToWideString(pathToDotExe);
    if (!IsRootedPath(program))
    {
        program = GetAbsolutePath(program);
    }
    AtomicFileWriter picture(graphPath.substr(0, graphPath.size() - 4) + ".png");
    int exitCode = 1;
    const bool ran =
        picture.Open() &&
        RunProcessArguments({ToNarrowString(program), graphPath, "-o" + picture.TemporaryPath(), "-Tpng"}, &exitCode);
    return ran && exitCode == 0 && picture.Commit();
}

bool Profiler::SaveToTimestampedFiles(const std::string& prefix, const char* pathToDotExe) const
{
    const std::string time = ToNarrowStringLossy(DateTime::Now().Format(L"%Y-%m-%d_%H-%M-%S"));
    return SaveToFiles(prefix + "_" + time, pathToDotExe);
}

} // namespace Zantiv::Profile
