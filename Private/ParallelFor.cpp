#include "Private/ParallelFor.h"

namespace Zantiv
{
namespace Hirsuvel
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

} // namespace Hirsuvel
} // namespace Zantiv
