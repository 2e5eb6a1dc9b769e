// The solver library's process-wide parallel switch: on at start; the time-step controller's constraint groups and
// collision detection's pair tests run as TBB loops while it is on, serially otherwise, with the same results.
#pragma once

namespace Zantiv
{
namespace Zuvo
{

bool IsParallelEnabled();
/// Meant for tests and benchmarks that compare the serial path with the parallel one.
void SetParallelEnabled(bool enabled);

} // namespace Zuvo
} // namespace Zantiv
