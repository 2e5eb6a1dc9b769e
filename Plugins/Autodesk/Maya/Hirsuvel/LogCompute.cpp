// Compute trace lines.
#include "Plugins/Autodesk/Maya/Hirsuvel/LogCompute.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaScriptWriter.h"

#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"

#include <maya/MFnDependencyNode.h>

#include <fmt/format.h>

#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void LogCompute(const MPlug& plug, bool start, long long elapsedMilliseconds)
{
    ComputeTraceNames names;
    LogCompute(plug, names, start, elapsedMilliseconds);
}

void LogCompute(const MPlug& plug, ComputeTraceNames& names, bool start, long long elapsedMilliseconds)
{
    DeliverPendingScriptErrors();
    Log::ILogger* logger = Log::GetLogger();
    if (logger->threshold < Log::Level::Verbose)
    {
        return;
    }
    // The texts are built in the thread's spare storage: a compute's trace lines allocate nothing of their own.
    if (names.function.Text().empty())
    {
        names.function.Text().append(MFnDependencyNode(plug.node()).typeName().asChar()).append("::compute");
        AppendWideString(names.plug.Text(), std::string_view(plug.info().asChar()));
    }
    const Log::Location location(nullptr, names.function.Text().c_str(), 0);
    ScratchText<wchar_t> message;
    std::wstring& text = message.Text();
    text.append(start ? L"start for plug " : L"  end for plug ").append(names.plug.Text());
    if (!start && elapsedMilliseconds >= 1)
    {
        text.append(L", time (ms): ");
        AppendWideString(text, std::string_view(fmt::format_int(elapsedMilliseconds).c_str()));
    }
    logger->Log(Log::Level::Verbose, std::wstring_view(text), location, Log::NoContext());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
