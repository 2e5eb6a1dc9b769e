// The compute frame of the plug-in's nodes.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"

#include "NativeTools/Log.h"
#include "NativeTools/LogContext.h"
#include "NativeTools/ProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ComputeProfileScope.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <exception>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya
{

namespace
{

void ReportFailedCompute(const MPlug& plug, const char* what)
{
    try
    {
        ZANTIV_LOG_ERROR("Compute of {} failed: {}", plug.info().asChar(), what);
    }
    catch (...)
    {
        // Nothing more can be said when even the report fails.
    }
}

} // namespace

MStatus RunNodeCompute(const MObject& node, const MPlug& plug, const std::function<MStatus()>& work)
{
    return RunTimedNodeCompute(node, plug, [&work](ComputeProfileScope&) { return work(); });
}

MStatus RunTimedNodeCompute(const MObject& node, const MPlug& plug,
                            const std::function<MStatus(ComputeProfileScope&)>& work)
{
    std::vector<std::wstring>& contexts = Log::GetThreadContextStack();
    const std::size_t depth = contexts.size();
    std::string failure;
    try
    {
        const Log::ScopedLogContext context(GetObjectName(node, true).asChar());
        ComputeProfileScope scope(plug);
        return work(scope);
    }
    catch (const std::exception& e)
    {
        failure = e.what();
    }
    catch (...)
    {
        failure = "unknown exception";
    }
    // Frames opened inside work without guards of their own are closed here.
    if (contexts.size() > depth)
    {
        contexts.resize(depth);
    }
    ReportFailedCompute(plug, failure.c_str());
    return MS::kFailure;
}

void RecordComputeTime(Profile::ProfileTarget& target, std::string_view attributeName, std::int32_t milliseconds)
{
    if (milliseconds >= 0)
    {
        target.SetValue(attributeName, Profile::CounterId_ComputeTime, milliseconds);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya
