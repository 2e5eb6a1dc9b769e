#include "NativeTools/ParallelFor.h"

#include "NativeTools/Log.h"

namespace Zantiv
{

std::atomic<bool> ParallelLoopsEnabled{true};

namespace ParallelForDetail
{
void ReportFailure(const char* what)
{
    try
    {
        ZANTIV_LOG_ERROR("A parallel loop stopped on an error: {}", what);
    }
    catch (...)
    {
        // A failing log writer must not carry the error out of the loop either.
    }
}
} // namespace ParallelForDetail

} // namespace Zantiv
