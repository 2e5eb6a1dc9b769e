// This library's current logger and its built-in default.
#pragma once

#include "NativeTools/ILogger.h"

namespace Zantiv::Log
{

/// The current logger; never null. The default logger until SetLogger installs another.
ILogger* GetLogger();

/// Makes logger current; null makes the default logger current again. Not synchronised with GetLogger: meant
/// for start-up and shut-down.
void SetLogger(ILogger* logger);

/// The built-in default logger, made on first use and kept until the process ends: threshold Info, the
/// template "[{level:{0}}] {message}", debugger output.
ILogger* GetDefaultLogger();

} // namespace Zantiv::Log
