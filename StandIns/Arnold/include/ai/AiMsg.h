// Messages to the renderer's log, formatted as printf formats them. The stand-in keeps every message (AiHost.h)
// and writes warnings and errors to standard error.
#pragma once

#include "ai/AiTypes.h"

AI_API void AiMsgInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
AI_API void AiMsgWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
AI_API void AiMsgError(const char* format, ...) __attribute__((format(printf, 1, 2)));
