// The plug-in's loggers: from library load four empty loggers exist (log file, script editor, Maya's error log,
// standard error); SetUpLogging, once per process at the plug-in's load, gives them their formatters and writers
// and installs an aggregator over them (and over a debugger logger) as the plug-in's global logger.
#pragma once

#include "NativeTools/Logger.h"

#include <string>
#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The log file HirsuvelMaya.log in the temporary folder.
Log::Logger& GetFileLogger();
/// Maya's script editor.
Log::Logger& GetScriptLogger();
/// Maya's error log.
Log::Logger& GetMayaLogger();
/// Standard error (std::clog), joined only outside batch mode.
Log::Logger& GetConsoleLogger();
/// The debugger output, which is standard error on this platform; joined in every mode from the set-up on.
Log::Logger& GetDebuggerLogger();

/// Builds and installs the plug-in's logging: writers and formatters, the log file's first line (a file of
/// 1,000,000 bytes or more is started afresh, a smaller one appended to), the aggregator, the assertion-failure
/// box and the levels "LogLevelFile" and "LogLevelScript" of the settings file. Runs once per process; later calls
/// do nothing. Records the calling thread as the message-box thread.
void SetUpLogging(const std::wstring& loadPath);
/// Whether the set-up appends to the log file at the path: only while it is smaller than 1,000,000 bytes (a
/// missing file counts as empty).
bool ShouldAppendToLog(const std::wstring& path);
/// Sets the logger's threshold to the level the settings key names (a level name or a leading part of one, in any
/// case); a missing key or a value that names no level changes nothing.
void ApplyLogLevelSetting(const char* key, Log::Logger& logger);
/// The first line of the log file (beginning with a line feed).
std::string MakeLogFirstLine(const std::wstring& loadPath);

/// The profiler's trace callback: the text goes to the log file at Verbose when its threshold lets it through.
void ForwardProfilerMessage(const char* text);

/// The id of the thread on which message boxes may appear (0 before the set-up).
std::uint32_t GetMessageBoxThreadId();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
