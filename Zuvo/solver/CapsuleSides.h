// The capsules of one detection's capsule contacts, each read once: a contact's set-up takes both of its capsules
// from here instead of reading the capsule constraints and their particles again for every contact they are in.
#pragma once

#include "Zuvo/solver/RigidContactConstraints.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

/// Filled on the solver's thread (the reads side by side) and read from any thread until the next Load or Clear.
/// What it holds stays true only while no particle or constraint changes.
class CapsuleSides
{
public:
    /// Reads every capsule of the list (global ids of collider capsule constraints), in place of what it held.
    void Load(ISolverManager& manager, const std::vector<std::uint32_t>& capsuleIds);
    /// The capsule as Load read it; null for an id Load did not read.
    const CapsuleSide* Find(std::uint32_t capsuleId) const;
    void Clear();

private:
    std::vector<CapsuleSide> sides_;
    /// By engine and local id: the capsule's place in sides_ plus 1, 0 for none.
    std::array<std::vector<std::uint32_t>, 4> places_;
};

} // namespace Zuvo
} // namespace Zantiv
