// The plug-in's logging set-up.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoggers.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaErrorLogWriter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaScriptWriter.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MessageBoxes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/AssertManager.h"
#include "NativeTools/DateTime.h"
#include "NativeTools/ErrorCounter.h"
#include "NativeTools/FileWriter.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/LogLevel.h"
#include "NativeTools/LoggerAggregator.h"
#include "NativeTools/NullDeleter.h"
#include "NativeTools/PathTools.h"
#include "NativeTools/StreamWriter.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemDebugWriter.h"
#include "NativeTools/SystemTools.h"
#include "NativeTools/TemplateFormatter.h"

#include <maya/MGlobal.h>

#include <fmt/format.h>

#include <atomic>
#include <iostream>
#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
/// A log file at least this large is started afresh.
constexpr std::uint64_t MaxAppendedLogSize = 1000000;

Log::Logger FileLogger;
Log::Logger ScriptLogger;
Log::Logger MayaLogger;
Log::Logger ConsoleLogger;
std::atomic<std::uint32_t> MessageBoxThreadId{0};

Log::LoggerAggregator& GetPluginLogger()
{
    static Log::LoggerAggregator logger(&FileLogger, &MayaLogger, &ScriptLogger);
    return logger;
}

void InsertFormatter(Log::Logger& logger, std::shared_ptr<Log::IModifier> formatter)
{
    logger.modifiers.insert(logger.modifiers.begin(), std::move(formatter));
}

void SetUpScriptAndMayaLoggers()
{
    ScriptLogger.AddTemplateFormatter("Hirsuvel: [context]{message}");
    ScriptLogger.writers.push_back(std::make_shared<MayaScriptWriter>());
    const std::shared_ptr<Log::TemplateFormatter> applicationFormatter = Log::MakeApplicationFormatter(L"Hirsuvel");
    InsertFormatter(ConsoleLogger, applicationFormatter);
    ConsoleLogger.writers.push_back(std::make_shared<Log::StreamWriter>(&std::clog));
    InsertFormatter(MayaLogger, applicationFormatter);
    MayaLogger.writers.push_back(std::make_shared<MayaErrorLogWriter>(false));
}

void SetUpFileLogger(const std::wstring& loadPath)
{
    const std::wstring path = GetTemporaryFilePath(L"HirsuvelMaya.log");
    InsertFormatter(FileLogger, std::make_shared<Log::TemplateFormatter>());
    FileLogger.writers.push_back(std::shared_ptr<Log::IWriter>(&Log::GetErrorCounter(), NullDeleter()));
    const std::string firstLine = MakeLogFirstLine(loadPath);
    const bool append = ShouldAppendToLog(path);
    FileLogger.writers.push_back(std::make_shared<Log::FileWriter>(path, append, std::string_view(firstLine)));
}

void SetUpLoggingOnce(const std::wstring& loadPath)
{
    MessageBoxThreadId = GetThreadId();
    SetUpScriptAndMayaLoggers();
    SetUpFileLogger(loadPath);
    Log::LoggerAggregator& pluginLogger = GetPluginLogger();
    Log::Logger& debuggerLogger = GetDebuggerLogger();
    debuggerLogger.writers.push_back(std::make_shared<Log::SystemDebugWriter>());
    InsertFormatter(debuggerLogger, std::make_shared<Log::TemplateFormatter>());
    pluginLogger.AddLogger(&debuggerLogger);
    if (!IsBatchMode())
    {
        pluginLogger.AddLogger(&ConsoleLogger);
    }
    Log::SetLogger(&pluginLogger);
    if (AssertManager* manager = *AssertManager::Instance())
    {
        manager->callback = &ShowAssertionFailure;
    }
    ApplyLogLevelSetting("LogLevelFile", FileLogger);
    ApplyLogLevelSetting("LogLevelScript", ScriptLogger);
}
} // namespace

Log::Logger& GetFileLogger()
{
    return FileLogger;
}
Log::Logger& GetScriptLogger()
{
    return ScriptLogger;
}
Log::Logger& GetMayaLogger()
{
    return MayaLogger;
}
Log::Logger& GetConsoleLogger()
{
    return ConsoleLogger;
}
Log::Logger& GetDebuggerLogger()
{
    static Log::Logger logger(Log::Level::Verbose);
    return logger;
}

bool ShouldAppendToLog(const std::wstring& path)
{
    return GetFileSize(path) < MaxAppendedLogSize;
}

void ApplyLogLevelSetting(const char* key, Log::Logger& logger)
{
    std::string value;
    if (!GetConfigFile().GetValue(key, value))
    {
        return;
    }
    const Log::Level level = Log::ParseLevel(value);
    if (level != Log::Level::Undefined)
    {
        logger.threshold = level;
    }
}

std::string MakeLogFirstLine(const std::wstring& loadPath)
{
    const std::string batch = IsBatchMode() ? "yes" : "no";
    const std::string os = MGlobal::executeCommandStringResult("about -os").asChar();
    const std::string installed = MGlobal::executeCommandStringResult("about -iv").asChar();
    const std::string now = ToNarrowStringLossy(DateTime::Now().Format(L"%Y-%m-%d %H:%M:%S"));
    return fmt::format("\nLog starts on {}, Hirsuvel {} built with {}, {} {}, batch mode: {}, loaded from: {}", now,
                       HV_PRODUCT_VERSION, HV_COMPILER_TEXT, installed, os, batch, ToNarrowString(loadPath));
}

void SetUpLogging(const std::wstring& loadPath)
{
    static const bool done = (SetUpLoggingOnce(loadPath), true);
    (void)done;
}

void ForwardProfilerMessage(const char* text)
{
    if (text != nullptr && FileLogger.threshold >= Log::Level::Verbose)
    {
        FileLogger.Log(Log::Level::Verbose, std::string_view(text), Log::Location(), Log::NoContext());
    }
}

std::uint32_t GetMessageBoxThreadId()
{
    return MessageBoxThreadId.load();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
