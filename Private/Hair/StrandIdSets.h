// The selected, hidden and frozen strand-id sets of a hair, gathered into hash sets for quick membership tests by
// operators, simulators and mesh builders.
#pragma once

#include <unordered_set>

namespace Zantiv
{
namespace Hirsuvel
{

class IHair;

/// Replaces out with the hair's hidden strand ids. A failed read leaves out empty.
void GetHiddenStrandIdSet(const IHair& hair, std::unordered_set<unsigned>& out);

/// Replaces out with the hair's frozen strand ids. A failed read leaves out empty.
void GetFrozenStrandIdSet(const IHair& hair, std::unordered_set<unsigned>& out);

/// Replaces out with the hair's selected strand ids. A failed read leaves out empty.
void CollectSelectedStrandIds(const IHair& hair, std::unordered_set<unsigned>& out);

} // namespace Hirsuvel
} // namespace Zantiv
