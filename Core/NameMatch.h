// The one rule by which parameters, parameter indices and operator definitions are found by name.
#pragma once

namespace Zantiv
{
namespace Core
{

/// True when both names are empty (a null pointer counts as empty), or when both are non-empty with the same
/// length and the same bytes. Case-sensitive, no trimming. Never fails.
bool NamesMatch(const char* a, const char* b) noexcept;

} // namespace Core
} // namespace Zantiv
