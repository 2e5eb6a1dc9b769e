#include "Private/Operators/OperatorLimits.h"

#include "NativeTools/SystemTools.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
std::string FormatBytes(double bytes)
{
    const char* const units[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    int unit = 0;
    while (bytes >= 1024.0 && unit < 6)
    {
        bytes /= 1024.0;
        ++unit;
    }
    return unit == 0 ? fmt::format("{:.0f} {}", bytes, units[unit]) : fmt::format("{:.1f} {}", bytes, units[unit]);
}
} // namespace

std::string CheckMemory(double bytes)
{
    return CheckMemory(bytes, double(GetAvailableMemory()));
}

std::string CheckMemory(double bytes, double available)
{
    if (bytes <= available)
    {
        return {};
    }
    return fmt::format("would need {} of memory, more than the {} available",
                       std::isfinite(bytes) ? FormatBytes(bytes) : std::string("unbounded amounts"),
                       FormatBytes(available));
}

std::string CheckHairSize(double strands, double points)
{
    const double most = double(std::numeric_limits<int>::max());
    if (!(strands <= most && points <= most))
    {
        return fmt::format("would need {:.0f} strands and {:.0f} points, more than the {:.0f} a hair holds", strands,
                           points, most);
    }
    return CheckMemory(strands * HairBytesPerStrand + points * HairBytesPerPoint);
}

std::string CheckSteps(double steps)
{
    if (steps <= MaximumOperatorSteps)
    {
        return {};
    }
    return fmt::format("would take {:.2g} steps, more than the {:.2g} an evaluation may take", steps,
                       MaximumOperatorSteps);
}

std::string DescribeExcess(const char* parameter, double value, const std::string& reason)
{
    return fmt::format("{}: the value {} {}", parameter, value, reason);
}

} // namespace Hirsuvel
} // namespace Zantiv
