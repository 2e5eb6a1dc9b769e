// Compute trace lines.
#include "Plugins/Autodesk/Maya/Hirsuvel/LogCompute.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaScriptWriter.h"

#include "NativeTools/Log.h"
#include "NativeTools/ScratchText.h"
#include "NativeTools/StringTools.h"

#include <maya/MFnDependencyNode.h>

#include <fmt/format.h>

#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void LogCompute(const MPlug& plug, bool start, long long elapsedMilliseconds)
{
    DeliverPendingScriptErrors();
    Log::ILogger* logger = Log::GetLogger();
    if (logger->threshold < Log::Level::Verbose)
    {
        return;
    }
    // Both texts are built in the thread's spare storage: a compute's trace lines allocate nothing of their own.
    ScratchText<char> function;
    function.Text().append(MFnDependencyNode(plug.node()).typeName().asChar()).append("::compute");
    const Log::Location location(nullptr, function.Text().c_str(), 0);
    ScratchText<wchar_t> message;
    std::wstring& text = message.Text();
    text.append(start ? L"start for plug " : L"  end for plug ");
    AppendWideString(text, std::string_view(plug.info().asChar()));
    if (!start && elapsedMilliseconds >= 1)
    {
        text.append(L", time (ms): ");
        AppendWideString(text, std::string_view(fmt::format_int(elapsedMilliseconds).c_str()));
    }
    logger->Log(Log::Level::Verbose, std::wstring_view(text), location, Log::NoContext());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
