#include "Core/NameMatch.h"

#include <cstring>

namespace Zantiv
{
namespace Core
{

bool NamesMatch(const char* a, const char* b) noexcept
{
    const bool aEmpty = a == nullptr || a[0] == '\0';
    const bool bEmpty = b == nullptr || b[0] == '\0';
    if (aEmpty || bEmpty)
    {
        return aEmpty && bEmpty;
    }
    return std::strcmp(a, b) == 0;
}

} // namespace Core
} // namespace Zantiv
