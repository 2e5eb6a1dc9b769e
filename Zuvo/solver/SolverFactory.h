// The engines of one solver, created on first use by engine id (0 the position-based dynamics engine, 1 the
// collider engine) and handed the solver's current parameters every time they are fetched.
#pragma once

#include "Zuvo/solver/ISolverEngine.h"
#include "Zuvo/solver/Zuvo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

/// Not locked: used under the solver's one-thread-at-a-time rule.
class SolverFactory
{
public:
    /// The engine of the id, created when missing. Throws std::runtime_error "Unknown SolverEngine type." (logged
    /// first as "SolverFactory: Unknown SolverEngine type") for ids other than 0 and 1, after growing the slots.
    std::shared_ptr<ISolverEngine>& GetSolver(std::uint32_t engineId);
    /// The engine of the id when it exists, else null; never creates one.
    ISolverEngine* FindSolver(std::uint32_t engineId) const;
    /// Keeps a share of the parameters and hands them to every existing engine.
    void SetParameters(std::shared_ptr<Zuvo_SolverParams> parameters);

    /// Iteration over existing engines in ascending id: Begin gives the first non-empty slot, Next the next
    /// non-empty slot at or after a position, End the position past the last slot.
    std::size_t Begin() const { return Next(0); }
    std::size_t Next(std::size_t position) const;
    std::size_t End() const { return engines_.size(); }
    ISolverEngine& At(std::size_t position) const { return *engines_[position]; }

private:
    std::vector<std::shared_ptr<ISolverEngine>> engines_;
    std::shared_ptr<Zuvo_SolverParams> parameters_;
};

} // namespace Zuvo
} // namespace Zantiv
