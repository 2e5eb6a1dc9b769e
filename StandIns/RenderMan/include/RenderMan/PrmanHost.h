// The RenderMan stand-in's own calls, beside the renderer's API: the RIB text of the last stream, the messages
// kept, and running a dynamically loaded procedural as a render does.
#pragma once

#include "ri.h"

#include <string>
#include <vector>

namespace PrmanHost
{

enum class Severity
{
    Info,
    Warning,
    Error,
};

struct Message
{
    Severity severity;
    std::string text;
};

/// The text of the stream begun last (the one running, or the last one ended).
RI_API std::string RibText();
/// The messages since the last ClearMessages, oldest first, and the texts of one severity.
RI_API std::vector<Message> Messages();
RI_API std::vector<std::string> MessageTexts(Severity severity);
RI_API void ClearMessages();
/// Records a message (the message service and the Ri calls report through it).
RI_API void Report(Severity severity, const std::string& text);

/// Loads the procedural library by path and, between RiBegin(ribFile) (null: in memory) and RiEnd, runs
/// ConvertParameters with the parameter text, Subdivide with the blind data it returned and Free. False with the
/// reason when the library cannot be loaded or lacks one of the three entry points; exceptions let through are
/// caught and reported.
RI_API bool RunProcedural(const std::string& library, const std::string& parameters, const char* ribFile,
                          std::string& error);

} // namespace PrmanHost
