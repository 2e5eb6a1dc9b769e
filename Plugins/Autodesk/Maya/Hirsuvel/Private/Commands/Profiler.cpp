#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/Profiler.h"

#include "NativeTools/Assert.h"
#include "NativeTools/AssertManager.h"
#include "NativeTools/ErrorCounter.h"
#include "NativeTools/IActiveComponent.h"
#include "NativeTools/Log.h"
#include "NativeTools/MemoryUsageRegistry.h"
#include "NativeTools/ParallelFor.h"
#include "NativeTools/Profiler.h"
#include "NativeTools/ScopedTimer.h"
#include "NativeTools/SettingsFile.h"
#include "NativeTools/SystemTools.h"
#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairRegistry.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MArgDatabase.h>
#include <maya/MGlobal.h>
#include <maya/MItDependencyNodes.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
using Profile::CounterId_ComputeTime;
using Profile::CounterId_Memory;

/// The flags with a bool value: true when it cannot be read.
bool ReadBool(const MArgDatabase& argDb, const char* flag)
{
    bool value = true;
    if (!argDb.getFlagArgument(flag, 0, value))
    {
        value = true;
    }
    return value;
}

void ReportFailure(const Log::Location& location, const char* expression)
{
    ReportCheckFailure(location, expression, "");
}

/// "-getLocation": five statistics of the named section.
void AnswerLocation(const MArgDatabase& argDb)
{
    MString name;
    if (!argDb.getFlagArgument("-getLocation", 0, name) || name.length() == 0)
    {
        ThrowDisplayedLogicError("Expected non-empty string argument for -getLocation");
    }
    const Profile::SectionStatistics statistics =
        Profile::GetProfilerInstance().GetSectionStatistics(std::string_view(name.asChar()));
    MIntArray values;
    values.append(statistics.calls);
    values.append(static_cast<int>(statistics.inclusive));
    values.append(static_cast<int>(statistics.exclusive));
    values.append(statistics.slowest);
    values.append(statistics.fastest);
    MPxCommand::setResult(values);
}

/// "-hvMemoryUsage": the memory of every profile-target node, KiB.
int SumNodeMemory()
{
    std::int64_t total = 0;
    for (MItDependencyNodes it(MFn::kDependencyNode); !it.isDone(); it.next())
    {
        if (const Profile::IProfileTarget* target = GetProfileTarget(it.thisNode()))
        {
            const std::int64_t value = target->GetTotalValue(CounterId_Memory);
            if (value != -1)
            {
                total += value;
            }
        }
    }
    return static_cast<int>(total / 1024);
}

/// The counter and switch flags: the first given of them answers.
void AnswerOne(const MArgDatabase& argDb)
{
    const auto text = [&argDb](const char* flag, MString& value)
    { return bool(argDb.getFlagArgument(flag, 0, value)); };
    MString value;
    if (argDb.isFlagSet("-assertCount"))
    {
        MPxCommand::setResult((*AssertManager::Instance())->GetFailureCount());
    }
    else if (argDb.isFlagSet("-errorCount"))
    {
        MPxCommand::setResult(static_cast<int>(Log::GetErrorCounter().errorCount.exchange(0)));
    }
    else if (argDb.isFlagSet("-warningCount"))
    {
        MPxCommand::setResult(static_cast<int>(Log::GetErrorCounter().warningCount.exchange(0)));
    }
    else if (argDb.isFlagSet("-processMemoryUsage"))
    {
        MPxCommand::setResult(static_cast<unsigned>(GetProcessMemoryUsage()));
    }
    else if (argDb.isFlagSet("-hairObjectCount"))
    {
        MPxCommand::setResult(GetHairObjectCount());
    }
    else if (argDb.isFlagSet("-printHairObjects"))
    {
        const std::string description = GetHairObjectsText();
        ZANTIV_LOG_INFO("Registry: {}", description);
        MPxCommand::setResult(MString(description.c_str()));
    }
    else if (argDb.isFlagSet("-hairStrandCount"))
    {
        MPxCommand::setResult(GetHairStrandCount());
    }
    else if (argDb.isFlagSet("-hairMemoryUsage"))
    {
        MPxCommand::setResult(GetHairMemoryUsage());
    }
    else if (argDb.isFlagSet("-enableNodeTimer"))
    {
        if (argDb.isQuery())
        {
            MPxCommand::setResult(Profile::TimersEnabled.load());
        }
        else
        {
            Profile::TimersEnabled = ReadBool(argDb, "-enableNodeTimer");
        }
    }
    else if (argDb.isFlagSet("-nodeComputeTime"))
    {
        if (text("-nodeComputeTime", value))
        {
            MPxCommand::setResult(static_cast<int>(GetNodeProfileValue(value, CounterId_ComputeTime)));
        }
    }
    else if (argDb.isFlagSet("-nodeMemoryUsage"))
    {
        if (text("-nodeMemoryUsage", value))
        {
            const std::int64_t bytes = GetNodeProfileValue(value, CounterId_Memory);
            MPxCommand::setResult(static_cast<int>(bytes < 0 ? bytes : bytes / 1024));
        }
    }
    else if (argDb.isFlagSet("-hvMemoryUsage"))
    {
        MPxCommand::setResult(SumNodeMemory());
    }
    else if (argDb.isFlagSet("-dumpNodeProfileData"))
    {
        text("-dumpNodeProfileData", value);
        MGlobal::displayInfo(MString(Profiler::DumpNodeProfileData(value.asChar()).c_str()));
    }
    else if (argDb.isFlagSet("-configuration"))
    {
        MPxCommand::setResult(MString("Release"));
    }
    else if (argDb.isFlagSet("-parallelFor"))
    {
        if (argDb.isQuery())
        {
            MPxCommand::setResult(ParallelLoopsEnabled.load());
        }
        else
        {
            ParallelLoopsEnabled = ReadBool(argDb, "-parallelFor");
        }
    }
}

/// The node of the name and the nodes below it in its stack, each once, with their profile parts.
std::vector<ProfileTargetEntry> CollectStackTargets(const std::string& nodeName)
{
    std::vector<ProfileTargetEntry> entries;
    std::set<std::string> seen;
    std::string current = nodeName;
    while (seen.insert(current).second)
    {
        const MObject node = GetDepNodeByName(current);
        if (node.isNull())
        {
            break;
        }
        if (const Profile::IProfileTarget* target = GetProfileTarget(node))
        {
            entries.push_back({target, current});
        }
        MString below;
        if (!MGlobal::executeCommand(MString("HvGetStackBelow ") + ToMelStringLiteral(current).c_str(), below, false,
                                     false))
        {
            break;
        }
        current = below.asChar();
    }
    return entries;
}

/// Logs at Warning how many shared blocks reported by the nodes have owners that no node accounts for.
void CheckSharedBlocks(const std::vector<ProfileTargetEntry>& entries)
{
    Profile::MemoryUsageRegistry registry;
    for (const ProfileTargetEntry& entry : entries)
    {
        for (const std::string& name : entry.target->GetEntryNames())
        {
            entry.target->GetValue(name, CounterId_Memory, &registry);
        }
    }
    if (const std::size_t unaccounted = registry.CountUnaccountedHolders(); unaccounted > 0)
    {
        ZANTIV_LOG_WARNING("Unaccounted shared pointers: {}", unaccounted);
    }
}

std::string NumberOrEmpty(std::int64_t value)
{
    return value < 0 ? std::string() : std::to_string(value);
}
} // namespace

MSyntax Profiler::CreateSyntax()
{
    MSyntax syntax;
    syntax.enableQuery(true);
    const std::pair<const char*, MSyntax::MArgType> flags[] = {
        {"-getLocation", MSyntax::kString},
        {"-stop", MSyntax::kNoArg},
        {"-save", MSyntax::kString},
        {"-reset", MSyntax::kNoArg},
        {"-start", MSyntax::kNoArg},
        {"-enableHairRegistry", MSyntax::kBoolean},
        {"-assertCount", MSyntax::kNoArg},
        {"-errorCount", MSyntax::kNoArg},
        {"-warningCount", MSyntax::kNoArg},
        {"-processMemoryUsage", MSyntax::kNoArg},
        {"-hairObjectCount", MSyntax::kNoArg},
        {"-printHairObjects", MSyntax::kNoArg},
        {"-hairStrandCount", MSyntax::kNoArg},
        {"-hairMemoryUsage", MSyntax::kNoArg},
        {"-configuration", MSyntax::kNoArg},
        {"-parallelFor", MSyntax::kBoolean},
        {"-enableNodeTimer", MSyntax::kBoolean},
        {"-nodeComputeTime", MSyntax::kString},
        {"-nodeMemoryUsage", MSyntax::kString},
        {"-hvMemoryUsage", MSyntax::kString},
        {"-dumpNodeProfileData", MSyntax::kString},
    };
    for (const auto& [name, type] : flags)
    {
        syntax.addFlag("", name, type);
    }
    return syntax;
}

MStatus Profiler::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus Profiler::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!status)
    {
        ThrowDisplayedLogicError("Invalid syntax");
    }
    Profile::Profiler& profiler = Profile::GetProfilerInstance();
    if (argDb.isFlagSet("-getLocation"))
    {
        AnswerLocation(argDb);
    }
    if (argDb.isFlagSet("-stop"))
    {
        profiler.SetEnabled(false);
    }
    MString path;
    if (argDb.isFlagSet("-save"))
    {
        // A report name that cannot be read is an error, not a save silently skipped.
        if (!argDb.getFlagArgument("-save", 0, path))
        {
            ReportFailure(ZANTIV_LOCATION, "argDb.getFlagArgument( \"-save\", 0, path )");
            return MS::kFailure;
        }
        if (!profiler.SaveToFiles(path.asChar(), GetConfigFile().ReadString("DotPath").c_str()))
        {
            ReportFailure(ZANTIV_LOCATION, "Profile::GetProfilerInstance().SaveToFiles( path.asChar(), "
                                           "GetConfigFile().ReadString( \"DotPath\" ).c_str() )");
            return MS::kFailure;
        }
    }
    if (argDb.isFlagSet("-reset") && !profiler.Reset())
    {
        ReportFailure(ZANTIV_LOCATION, "Profile::GetProfilerInstance().Reset()");
        return MS::kFailure;
    }
    if (argDb.isFlagSet("-start"))
    {
        profiler.SetEnabled(true);
    }
    if (argDb.isFlagSet("-enableHairRegistry"))
    {
        EnableHairRegistry(ReadBool(argDb, "-enableHairRegistry"));
    }
    AnswerOne(argDb);
    return MS::kSuccess;
}

std::string Profiler::DumpNodeProfileData(const std::string& nodeName)
{
    std::vector<ProfileTargetEntry> entries;
    Profile::MemoryUsageRegistry counted;
    void* memoryContext = nullptr;
    if (nodeName.empty())
    {
        CollectProfileTargets(entries);
        std::sort(entries.begin(), entries.end(),
                  [](const ProfileTargetEntry& a, const ProfileTargetEntry& b) { return a.nodeName < b.nodeName; });
    }
    else
    {
        entries = CollectStackTargets(nodeName);
        memoryContext = &counted;
    }
    std::string table = "\nNode\n\tComponent\tTime (ms)\tMemory (KB)\n----------------------------------\n";
    std::int64_t totalBytes = 0;
    for (const ProfileTargetEntry& entry : entries)
    {
        table += entry.nodeName + "\n";
        for (const std::string& name : entry.target->GetEntryNames())
        {
            const std::int64_t time = entry.target->GetValue(name, CounterId_ComputeTime, nullptr);
            const std::int64_t memory = entry.target->GetValue(name, CounterId_Memory, memoryContext);
            if (memory != -1)
            {
                totalBytes += memory;
            }
            if (time != -1 || memory != -1)
            {
                table += fmt::format("\t{}\t{}\t{}\n", name, NumberOrEmpty(time),
                                     NumberOrEmpty(memory < 0 ? memory : memory / 1024));
            }
        }
    }
    if (nodeName.empty())
    {
        CheckSharedBlocks(entries);
    }
    return table + fmt::format("\nTotal\t\t\t{}\n", totalBytes / 1024);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
