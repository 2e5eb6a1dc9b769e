// The plug-in's logging: the log file's size rule and first line, level settings, what reaches the script editor
// from worker threads, the compute trace.
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/LogCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaScriptWriter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoggers.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ComputeProfileScope.h"

#include "NativeTools/Log.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MSelectionList.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace PluginLoggingTests
{
using namespace Zantiv;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;

class PluginLogging : public Testing::PluginTest
{
};

TEST_F(PluginLogging, ALogFileBelowAMillionBytesIsAppendedTo)
{
    const struct
    {
        std::size_t size;
        bool append;
    } cases[] = {{0, true}, {999999, true}, {1000000, false}, {1000001, false}};
    const std::string path = scratch_.File("sized.log");
    for (const auto& c : cases)
    {
        std::ofstream(path, std::ios::binary) << std::string(c.size, 'x');
        EXPECT_EQ(ShouldAppendToLog(scratch_.WideFile("sized.log")), c.append) << c.size;
    }
    EXPECT_TRUE(ShouldAppendToLog(scratch_.WideFile("missing.log")));
}

TEST_F(PluginLogging, TheLoadStartsTheLogWithItsFirstLine)
{
    std::ofstream(scratch_.File("HirsuvelMaya.log"), std::ios::binary) << std::string(1000000, 'x');
    ASSERT_TRUE(Load());
    const std::string log = ReadLogFile();
    EXPECT_EQ(log.rfind("\nLog starts on ", 0), 0u) << "a full log is started afresh";
    EXPECT_NE(log.find("batch mode: yes, loaded from: "), std::string::npos);
    EXPECT_NE(log.find("Hirsuvel 1.0.0 initialized"), std::string::npos);
    ASSERT_TRUE(Unload());
}

TEST_F(PluginLogging, LevelSettingsAcceptLevelNamesAndTheirBeginnings)
{
    const struct
    {
        const char* value;
        Log::Level level;
    } cases[] = {{"v", Log::Level::Verbose},    {"VERB", Log::Level::Verbose}, {"none", Log::Level::None},
                 {"Warn", Log::Level::Warning}, {"5", Log::Level::Info},       {"Infos", Log::Level::Info}};
    for (const auto& c : cases)
    {
        WriteSettings({std::string("LogLevelScript=") + c.value});
        Log::Logger logger(Log::Level::Info);
        ApplyLogLevelSetting("LogLevelScript", logger);
        EXPECT_EQ(logger.threshold, c.level) << c.value;
    }
}

TEST_F(PluginLogging, WorkerWarningsStayOutOfTheScriptEditorWhileErrorsArriveOnTheMainThread)
{
    MayaScriptWriter writer;
    auto record = [](Log::Level level, const wchar_t* text)
    {
        Log::Record r;
        r.level = level;
        r.message = text;
        return r;
    };
    std::thread worker(
        [&]
        {
            writer.Write(record(Log::Level::Warning, L"worker warning"));
            writer.Write(record(Log::Level::Error, L"worker error"));
        });
    worker.join();
    EXPECT_TRUE(messages.empty()) << "nothing is shown from a worker thread";
    writer.Write(record(Log::Level::Info, L"main info"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::make_pair(2, std::string("worker error")));
    EXPECT_EQ(messages[1], std::make_pair(0, std::string("main info")));
}

TEST_F(PluginLogging, ComputesTraceTheirStartAndEnd)
{
    WriteSettings({"LogLevelScript=verbose"});
    ASSERT_TRUE(Load());
    MSelectionList list;
    list.add("time1.outTime");
    MPlug plug;
    ASSERT_TRUE(list.getPlug(0, plug));
    messages.clear();
    LogCompute(plug, true, 0);
    LogCompute(plug, false, 0);
    LogCompute(plug, false, 12);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].second, "Hirsuvel: start for plug time1.outTime");
    EXPECT_EQ(messages[1].second, "Hirsuvel:   end for plug time1.outTime");
    EXPECT_EQ(messages[2].second, "Hirsuvel:   end for plug time1.outTime, time (ms): 12");
    ASSERT_TRUE(Unload());
}

TEST_F(PluginLogging, TraceLinesOfNestedComputesReachTheDebuggerOutputWhenTheOutermostEnds)
{
    ASSERT_TRUE(Load());
    MSelectionList list;
    list.add("time1.outTime");
    list.add("time1.nodeState");
    MPlug outer;
    MPlug inner;
    ASSERT_TRUE(list.getPlug(0, outer));
    ASSERT_TRUE(list.getPlug(1, inner));
    std::string during;
    std::string atEnd;
    {
        Plugins::Autodesk::Maya::ComputeProfileScope outerCompute(outer);
        testing::internal::CaptureStderr();
        {
            Plugins::Autodesk::Maya::ComputeProfileScope innerCompute(inner);
        }
        during = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
    }
    atEnd = testing::internal::GetCapturedStderr();
    EXPECT_EQ(during, "");
    std::vector<std::string> lines;
    std::istringstream in(atEnd);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    const char* const endings[] = {"] start for plug time1.outTime", "] start for plug time1.nodeState",
                                   "]   end for plug time1.nodeState", "]   end for plug time1.outTime"};
    ASSERT_EQ(lines.size(), 4u) << atEnd;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::string ending = endings[i];
        // A compute slow enough (a loaded machine) adds its time to the end line.
        const std::string line = lines[i].substr(0, lines[i].find(", time (ms): "));
        EXPECT_EQ(line.rfind("[Verbose] [t ", 0), 0u) << lines[i];
        ASSERT_GE(line.size(), ending.size());
        EXPECT_EQ(line.substr(line.size() - ending.size()), ending) << lines[i];
    }
    ASSERT_TRUE(Unload());
}

TEST_F(PluginLogging, EachSetLogLevelTargetKeepsTheComputeTraceOutBelowVerbose)
{
    ASSERT_TRUE(Load());
    const std::string errorLog = scratch_.File("maya-errors.log");
    ASSERT_TRUE(MGlobal::setErrorLogPathName(errorLog.c_str()));
    ASSERT_TRUE(MGlobal::startErrorLogging());
    MSelectionList list;
    list.add("time1.outTime");
    MPlug plug;
    ASSERT_TRUE(list.getPlug(0, plug));
    const std::string trace = "start for plug time1.outTime";
    const auto read = [](const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Where one compute's trace shows: script editor, log file, Maya's error log, standard error.
    const auto traced = [&]
    {
        messages.clear();
        const std::size_t fileBefore = ReadLogFile().size();
        const std::size_t errorsBefore = read(errorLog).size();
        testing::internal::CaptureStderr();
        {
            Plugins::Autodesk::Maya::ComputeProfileScope compute(plug);
        }
        const std::string console = testing::internal::GetCapturedStderr();
        const auto has = [&](const std::string& text) { return text.find(trace) != std::string::npos; };
        return std::string(Shown(0, trace) ? "s" : "") + (has(ReadLogFile().substr(fileBefore)) ? "f" : "") +
               (has(read(errorLog).substr(errorsBefore)) ? "m" : "") + (has(console) ? "c" : "");
    };
    const struct
    {
        const char* verboseFlag;
        const char* shownIn;
    } cases[] = {{"", ""}, {"-script", "s"}, {"-file", "f"}, {"-maya", "m"}, {"-console", "c"}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel("HvSetLogLevel -script warning -file warning -maya warning -console warning"));
        if (*c.verboseFlag != '\0')
        {
            ASSERT_TRUE(Mel(std::string("HvSetLogLevel ") + c.verboseFlag + " verbose"));
        }
        EXPECT_EQ(traced(), c.shownIn) << "verbose: " << c.verboseFlag;
    }
    ASSERT_TRUE(Mel("HvSetLogLevel -script info -file info -maya info -console verbose"));
    MGlobal::stopErrorLogging();
    ASSERT_TRUE(Unload());
}

TEST_F(PluginLogging, RecordsReachTheScriptEditorWithTheApplicationPrefix)
{
    ASSERT_TRUE(Load());
    messages.clear();
    ZANTIV_LOG_WARNING("a {} warning", "plain");
    ZANTIV_LOG_VERBOSE("not shown at the Info threshold");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::make_pair(1, std::string("Hirsuvel: a plain warning")));
    ASSERT_TRUE(Unload());
}
} // namespace PluginLoggingTests
