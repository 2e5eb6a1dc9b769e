// GenericSet: a particle or constraint set handle of one solver, shared by its copies and discarded in the solver
// when the last copy goes. A set keeps only a weak reference to its solver: once the solver is gone, or once the
// solver freed the set (its objects removed, the solver cleared), the set counts 0 members and is never handed to
// the library again.
#pragma once

#include "Zuvo/ZuvoWrapper/Library.h"

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Zantiv::Zuvo
{

/// What a set's deleter knows of its solver.
struct SetOwnership
{
    std::weak_ptr<Zuvo_SolverManager> solver;
    /// The set is one the solver registered (not its set of all objects, which it never frees).
    bool registered = true;
    /// The solver freed the set: it is not discarded again and may not be used.
    bool freed = false;
};

/// SetType is Zuvo_ParticleSet or Zuvo_ConstraintSet; Discard and Count are the table's entries that discard a set
/// of that kind and count its members.
template <class SetType, auto Discard, auto Count>
class GenericSet
{
public:
    /// Holds no set; counts 0.
    GenericSet() = default;

    /// Takes over a set the library just returned for the solver. The ownership record is shared with the
    /// solver's list of its sets, so that the solver can mark it freed.
    static GenericSet Wrap(const std::shared_ptr<Zuvo_SolverManager>& solver, SetType* set,
                           std::shared_ptr<SetOwnership> ownership)
    {
        const Library& library = GetSolverLibrary();
        ownership->solver = solver;
        GenericSet result;
        result.set_ =
            std::shared_ptr<const SetType>(set, Deleter{std::move(ownership), library.*Discard, library.*Count});
        return result;
    }

    /// The library handle, for an operation of the solver that made the set. Throws std::runtime_error "The set
    /// belongs to another solver" or "The set was removed from its solver" otherwise; nothing is handed on then.
    SetType* GetHandleFor(const std::shared_ptr<Zuvo_SolverManager>& solver) const
    {
        const Deleter* deleter = GetDeleter();
        if (deleter == nullptr || deleter->ownership->solver.owner_before(solver) ||
            solver.owner_before(deleter->ownership->solver))
        {
            throw std::runtime_error("The set belongs to another solver");
        }
        if (deleter->ownership->freed)
        {
            throw std::runtime_error("The set was removed from its solver");
        }
        return const_cast<SetType*>(set_.get());
    }

    /// The number of members; 0 when the set holds no handle, its solver is gone or freed it.
    std::size_t size() const
    {
        const Deleter* deleter = GetDeleter();
        if (deleter == nullptr || deleter->ownership->freed)
        {
            return 0;
        }
        const std::shared_ptr<Zuvo_SolverManager> solver = deleter->ownership->solver.lock();
        return solver ? deleter->count(solver.get(), const_cast<SetType*>(set_.get())) : 0;
    }

    /// Marks a registered set as freed by its solver (the library no longer holds it).
    void MarkFreed() const
    {
        const Deleter* deleter = GetDeleter();
        if (deleter != nullptr && deleter->ownership->registered)
        {
            deleter->ownership->freed = true;
        }
    }

private:
    /// Discards the set in its solver while the solver lives and has not freed it; else calls nothing.
    struct Deleter
    {
        std::shared_ptr<SetOwnership> ownership;
        std::remove_reference_t<decltype(std::declval<Library&>().*Discard)> discard;
        std::remove_reference_t<decltype(std::declval<Library&>().*Count)> count;
        void operator()(const SetType* set) const
        {
            if (ownership->freed || set == nullptr)
            {
                return;
            }
            if (const std::shared_ptr<Zuvo_SolverManager> solver = ownership->solver.lock())
            {
                discard(solver.get(), const_cast<SetType*>(set));
            }
        }
    };

    const Deleter* GetDeleter() const { return set_ ? std::get_deleter<Deleter>(set_) : nullptr; }

    std::shared_ptr<const SetType> set_;
};

using ParticleSet =
    GenericSet<Zuvo_ParticleSet, &Library::Zuvo_Solver_DiscardParticleSet, &Library::Zuvo_Solver_GetParticleCount>;
using ConstraintSet = GenericSet<Zuvo_ConstraintSet, &Library::Zuvo_Solver_DiscardConstraintSet,
                                 &Library::Zuvo_Solver_GetConstraintCount>;

} // namespace Zantiv::Zuvo
