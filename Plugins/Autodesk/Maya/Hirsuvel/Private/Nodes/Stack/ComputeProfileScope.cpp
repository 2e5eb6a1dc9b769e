// Compute timing with trace lines.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ComputeProfileScope.h"

namespace Zantiv::Plugins::Autodesk::Maya
{

ComputeProfileScope::ComputeProfileScope(const MPlug& plug)
    : plug_(&plug)
{
    if (timer_.IsActive())
    {
        Hirsuvel::LogCompute(*plug_, names_, true, -1);
    }
}

ComputeProfileScope::~ComputeProfileScope()
{
    Stop();
}

std::int32_t ComputeProfileScope::Stop()
{
    const std::int32_t elapsed = timer_.Stop();
    if (elapsed >= 0)
    {
        try
        {
            Hirsuvel::LogCompute(*plug_, names_, false, elapsed);
        }
        catch (...)
        {
            // A trace line that cannot be written (out of memory) is dropped.
        }
    }
    return elapsed;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
