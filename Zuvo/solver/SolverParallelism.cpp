#include "Zuvo/solver/SolverParallelism.h"

#include <atomic>

namespace Zantiv
{
namespace Zuvo
{

namespace
{
std::atomic<bool> parallelEnabled{true};
} // namespace

bool IsParallelEnabled()
{
    return parallelEnabled.load(std::memory_order_relaxed);
}

void SetParallelEnabled(bool enabled)
{
    parallelEnabled.store(enabled, std::memory_order_relaxed);
}

} // namespace Zuvo
} // namespace Zantiv
