// Everything a log site needs, and the log macros.
//
//   ZANTIV_LOG(level, fmtString, args...)  compares level with the current logger's threshold first; only when
//                                          it passes formats the message with fmt ("{}" placeholders; the
//                                          format string is checked at compile time, so it must be a literal:
//                                          pass other text as ZANTIV_LOG_INFO("{}", text)) and calls ILogger::Log
//                                          with ZANTIV_LOCATION and context 1 (no object). Narrow formats are
//                                          UTF-8; wide formats (L"...") work as well.
//   ZANTIV_LOG_ERROR(...), ZANTIV_LOG_WARNING(...), ZANTIV_LOG_INFO(...), ZANTIV_LOG_VERBOSE(...),
//   ZANTIV_LOG_DEBUG(...)                  the same at a fixed level.
//
// Exceptions of formatters and writers reach the log site.
#pragma once

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/ILogger.h"
#include "NativeTools/LogContext.h"
#include "NativeTools/LogLevel.h"
#include "NativeTools/LogLocation.h"
#include "NativeTools/LogRecord.h"
#include "NativeTools/Logger.h"
#include "NativeTools/LoggerAggregator.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#define ZANTIV_LOG(level, ...)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        ::Zantiv::Log::ILogger* const zantivLogger_ = ::Zantiv::Log::GetLogger();                                      \
        if ((level) <= zantivLogger_->threshold)                                                                       \
        {                                                                                                              \
            zantivLogger_->Log((level), ::fmt::format(__VA_ARGS__), ZANTIV_LOCATION, ::Zantiv::Log::NoContext());      \
        }                                                                                                              \
    } while (false)

#define ZANTIV_LOG_ERROR(...) ZANTIV_LOG(::Zantiv::Log::Level::Error, __VA_ARGS__)
#define ZANTIV_LOG_WARNING(...) ZANTIV_LOG(::Zantiv::Log::Level::Warning, __VA_ARGS__)
#define ZANTIV_LOG_INFO(...) ZANTIV_LOG(::Zantiv::Log::Level::Info, __VA_ARGS__)
#define ZANTIV_LOG_VERBOSE(...) ZANTIV_LOG(::Zantiv::Log::Level::Verbose, __VA_ARGS__)
#define ZANTIV_LOG_DEBUG(...) ZANTIV_LOG(::Zantiv::Log::Level::Debug, __VA_ARGS__)
