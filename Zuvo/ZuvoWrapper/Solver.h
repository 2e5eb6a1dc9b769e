// Solver: a solver of the solver library held in shared ownership (destroyed through Zuvo_DestroySolver with all its
// objects when the last copy goes), with every operation on its particles, constraints, sets, kernels and captures.
// Failures the library reports come back as std::runtime_error with the library's text; functions handed to the
// update and select operations may throw: the library's frames are never unwound (the first exception is kept, the
// remaining objects are passed over unchanged, and the exception is raised again once the library has returned).
#pragma once

#include "Zuvo/ZuvoWrapper/CaptureHandle.h"
#include "Zuvo/ZuvoWrapper/GenericSet.h"
#include "Zuvo/ZuvoWrapper/KernelHandle.h"
#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"

#include <climits>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Zuvo
{

namespace Detail
{

/// Carries a caller's function through the library's plain callbacks (the user data is this record).
template <class Function>
struct CallbackCall
{
    Function& function;
    std::exception_ptr error;

    template <class Description>
    static void Update(void* data, Description* description) noexcept
    {
        auto& call = *static_cast<CallbackCall*>(data);
        if (call.error)
        {
            return;
        }
        try
        {
            call.function(*description);
        }
        catch (...)
        {
            call.error = std::current_exception();
        }
    }

    template <class Description>
    static bool Select(void* data, const Description* description) noexcept
    {
        auto& call = *static_cast<CallbackCall*>(data);
        if (call.error)
        {
            return false;
        }
        try
        {
            return static_cast<bool>(call.function(*description));
        }
        catch (...)
        {
            call.error = std::current_exception();
            return false;
        }
    }

    void Rethrow() const
    {
        if (error)
        {
            std::rethrow_exception(error);
        }
    }
};

/// The entries and texts of one kind of solver object.
struct ParticleKind
{
    using Set = ParticleSet;
    using RawSet = Zuvo_ParticleSet;
    using Description = Zuvo_ParticleDescription;
    using Information = Zuvo_ParticleInformation;
    static constexpr auto Create = &Library::Zuvo_Solver_CreateParticles;
    static constexpr auto Update = &Library::Zuvo_Solver_UpdateParticles;
    static constexpr auto Select = &Library::Zuvo_Solver_SelectParticles;
    static constexpr auto Remove = &Library::Zuvo_Solver_RemoveParticles;
    static constexpr auto Join = &Library::Zuvo_Solver_JoinParticleSets;
    static constexpr auto GetInformation = &Library::Zuvo_Solver_GetParticleInformation;
    static constexpr auto GetAll = &Library::Zuvo_Solver_GetAllParticles;
    static constexpr auto UpdateCL = &Library::Zuvo_Solver_UpdateParticlesCL;
    static constexpr auto SelectCL = &Library::Zuvo_Solver_SelectParticlesCL;
    static constexpr const char* Name = "Particle";
};

struct ConstraintKind
{
    using Set = ConstraintSet;
    using RawSet = Zuvo_ConstraintSet;
    using Description = Zuvo_ConstraintDescription;
    using Information = Zuvo_ConstraintInformation;
    static constexpr auto Create = &Library::Zuvo_Solver_CreateConstraints;
    static constexpr auto Update = &Library::Zuvo_Solver_UpdateConstraints;
    static constexpr auto Select = &Library::Zuvo_Solver_SelectConstraints;
    static constexpr auto Remove = &Library::Zuvo_Solver_RemoveConstraints;
    static constexpr auto Join = &Library::Zuvo_Solver_JoinConstraintSets;
    static constexpr auto GetInformation = &Library::Zuvo_Solver_GetConstraintInformation;
    static constexpr auto GetAll = &Library::Zuvo_Solver_GetAllConstraints;
    static constexpr auto UpdateCL = &Library::Zuvo_Solver_UpdateConstraintsCL;
    static constexpr auto SelectCL = &Library::Zuvo_Solver_SelectConstraintsCL;
    static constexpr const char* Name = "Constraint";
};

inline std::string Failure(const char* kind, const char* what)
{
    return std::string(kind) + " " + what + " failed";
}

} // namespace Detail

class Solver
{
public:
    /// A new solver of the library. Throws std::runtime_error "Library not loaded", "Unsupported version" or
    /// "Solver creation failed"; a failed creation leaves no solver behind.
    Solver()
    {
        const Library& library = GetSolverLibrary();
        library.CheckVersion();
        handle_ =
            std::shared_ptr<Zuvo_SolverManager>(library.Zuvo_CreateSolver(), Deleter{library.Zuvo_DestroySolver, {}});
        if (!handle_)
        {
            throw std::runtime_error("Solver creation failed");
        }
    }

    Zuvo_SolverManager* GetHandle() const { return handle_.get(); }
    const std::shared_ptr<Zuvo_SolverManager>& GetSharedHandle() const { return handle_; }

    /// Null restores the library's defaults; hasOpenCL always stays the library's.
    void SetParameters(const Zuvo_SolverParams* parameters) const
    {
        const LibraryErrorScope errors;
        Table().Zuvo_Solver_SetParameters(GetHandle(), parameters);
        errors.ThrowIfFailed("Setting the solver parameters failed");
    }
    Zuvo_SolverParams GetParameters() const
    {
        Zuvo_SolverParams parameters{};
        const LibraryErrorScope errors;
        Table().Zuvo_Solver_GetParameters(GetHandle(), &parameters);
        errors.ThrowIfFailed("Reading the solver parameters failed");
        return parameters;
    }

    /// New objects from the masked fields of count descriptions; their global ids go to ids when it is not null.
    ParticleSet CreateParticles(const Zuvo_ParticleDescription* descriptions, std::size_t count,
                                Zuvo_ParticleInformation information, Zuvo_GlobalId* ids) const
    {
        return Create<Detail::ParticleKind>(descriptions, count, information, ids);
    }
    ConstraintSet CreateConstraints(const Zuvo_ConstraintDescription* descriptions, std::size_t count,
                                    Zuvo_ConstraintInformation information, Zuvo_GlobalId* ids) const
    {
        return Create<Detail::ConstraintKind>(descriptions, count, information, ids);
    }

    /// Removes the set's objects from the solver and from every set; the set is freed (it counts 0 from then on
    /// and may not be used). Particles a constraint still uses are refused, with nothing removed.
    void RemoveParticles(const ParticleSet& set) const { Remove<Detail::ParticleKind>(set); }
    void RemoveConstraints(const ConstraintSet& set) const { Remove<Detail::ConstraintKind>(set); }

    /// Calls function(description&) for every object of the set with all its fields, and writes back the masked
    /// fields. The function changes the description only when it returns normally.
    template <class Function>
    void UpdateParticles(const ParticleSet& set, Function& function, Zuvo_ParticleInformation information) const
    {
        Update<Detail::ParticleKind>(set, function, information);
    }
    template <class Function>
    void UpdateConstraints(const ConstraintSet& set, Function& function, Zuvo_ConstraintInformation information) const
    {
        Update<Detail::ConstraintKind>(set, function, information);
    }

    /// A new set of the objects for which predicate(const description&) is true; the description holds the
    /// masked fields, the others zero.
    template <class Predicate>
    ParticleSet SelectParticles(const ParticleSet& set, Predicate& predicate,
                                Zuvo_ParticleInformation information) const
    {
        return Select<Detail::ParticleKind>(set, predicate, information);
    }
    template <class Predicate>
    ConstraintSet SelectConstraints(const ConstraintSet& set, Predicate& predicate,
                                    Zuvo_ConstraintInformation information) const
    {
        return Select<Detail::ConstraintKind>(set, predicate, information);
    }

    /// A new set, the union of the sets (each of this solver).
    ParticleSet JoinParticleSets(const std::vector<ParticleSet>& sets) const
    {
        return Join<Detail::ParticleKind>(sets);
    }
    ConstraintSet JoinConstraintSets(const std::vector<ConstraintSet>& sets) const
    {
        return Join<Detail::ConstraintKind>(sets);
    }

    /// One description per member, in the set's order, with the masked fields (the others zero).
    std::vector<Zuvo_ParticleDescription> GetParticleInformation(const ParticleSet& set,
                                                                 Zuvo_ParticleInformation information) const
    {
        return GetInformation<Detail::ParticleKind>(set, information);
    }
    std::vector<Zuvo_ConstraintDescription> GetConstraintInformation(const ConstraintSet& set,
                                                                     Zuvo_ConstraintInformation information) const
    {
        return GetInformation<Detail::ConstraintKind>(set, information);
    }

    /// The solver's own set of all particles or constraints (never freed by the solver).
    ParticleSet GetAllParticles() const { return GetAll<Detail::ParticleKind>(); }
    ConstraintSet GetAllConstraints() const { return GetAll<Detail::ConstraintKind>(); }

    /// Removes every object, set and contact; every set the solver registered is freed.
    void Clear() const
    {
        const LibraryErrorScope errors;
        Table().Zuvo_Solver_Clear(GetHandle());
        FreeRegisteredSets();
        errors.ThrowIfFailed("Clearing the solver failed");
    }
    void Step(float dt) const
    {
        const LibraryErrorScope errors;
        Table().Zuvo_Solver_Step(GetHandle(), dt);
        errors.ThrowIfFailed("Solver step failed");
    }
    void AddCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b) const
    {
        const LibraryErrorScope errors;
        Table().Zuvo_Solver_AddCollidingGroupPair(GetHandle(), a, b);
        errors.ThrowIfFailed("Adding a colliding group pair failed");
    }
    void RemoveCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b) const
    {
        const LibraryErrorScope errors;
        Table().Zuvo_Solver_RemoveCollidingGroupPair(GetHandle(), a, b);
        errors.ThrowIfFailed("Removing a colliding group pair failed");
    }

    /// Runs the kernel once per member with the masked fields of the descriptions as its argument 0, and writes
    /// the masked fields back; the select forms return the members whose flag (argument 1) the kernel set.
    void UpdateParticlesCL(const ParticleSet& set, const KernelHandle& kernel,
                           Zuvo_ParticleInformation information) const
    {
        UpdateCL<Detail::ParticleKind>(set, kernel, information);
    }
    void UpdateConstraintsCL(const ConstraintSet& set, const KernelHandle& kernel,
                             Zuvo_ConstraintInformation information) const
    {
        UpdateCL<Detail::ConstraintKind>(set, kernel, information);
    }
    ParticleSet SelectParticlesCL(const ParticleSet& set, const KernelHandle& kernel,
                                  Zuvo_ParticleInformation information) const
    {
        return SelectCL<Detail::ParticleKind>(set, kernel, information);
    }
    ConstraintSet SelectConstraintsCL(const ConstraintSet& set, const KernelHandle& kernel,
                                      Zuvo_ConstraintInformation information) const
    {
        return SelectCL<Detail::ConstraintKind>(set, kernel, information);
    }

    /// A kernel built from the source (with the library's basic-types header ahead of it when asked), the
    /// program's first kernel or the one named (an empty name: the first). Throws the version check's errors or
    /// "Kernel creation failed" (the library has logged why).
    KernelHandle CreateKernel(const std::string& source, bool useBuiltInHeaders) const
    {
        return BuildKernel(source.c_str(), nullptr, useBuiltInHeaders);
    }
    KernelHandle CreateKernel(const std::string& source, const std::string& kernelName, bool useBuiltInHeaders) const
    {
        return BuildKernel(source.c_str(), kernelName.c_str(), useBuiltInHeaders);
    }

    /// Captures the sets' objects (null sets: all particles and constraints, without filtering); with
    /// filterConstraints only constraints whose particles are all captured; with copyMeshData the meshes too.
    /// Throws the version check's errors or "Creation of state capture failed".
    CaptureHandle CreateCapture(const ParticleSet* particles, const ConstraintSet* constraints, bool filterConstraints,
                                bool copyMeshData) const
    {
        const Library& library = Table();
        library.CheckVersion();
        Zuvo_ParticleSet* particleHandle = particles != nullptr ? particles->GetHandleFor(handle_) : nullptr;
        Zuvo_ConstraintSet* constraintHandle = constraints != nullptr ? constraints->GetHandleFor(handle_) : nullptr;
        return CaptureHandle::Adopt(
            library.Zuvo_CreateCapture(GetHandle(), particleHandle, constraintHandle, filterConstraints, copyMeshData),
            library);
    }
    /// The particles of the set and no constraints.
    CaptureHandle CreateCapture(const ParticleSet& particles, bool copyMeshData) const
    {
        const ConstraintSet none = CreateConstraints(nullptr, 0, ConstraintInformation_None, nullptr);
        return CreateCapture(&particles, &none, false, copyMeshData);
    }
    /// Every particle and constraint of the solver.
    CaptureHandle CreateCapture(bool copyMeshData) const
    {
        return CreateCapture(nullptr, nullptr, false, copyMeshData);
    }

    /// New objects from the capture (new global ids), as the sets of the new particles and constraints (empty sets
    /// for an empty capture).
    std::pair<ParticleSet, ConstraintSet> CreateObjectsFromCapture(const CaptureHandle& capture) const
    {
        Zuvo_ParticleSet* particles = nullptr;
        Zuvo_ConstraintSet* constraints = nullptr;
        const LibraryErrorScope errors;
        Table().Zuvo_Solver_CreateObjectsFromCapture(GetHandle(), capture.Get(), &particles, &constraints);
        std::pair<ParticleSet, ConstraintSet> sets(WrapSet<ParticleSet>(particles, true),
                                                   WrapSet<ConstraintSet>(constraints, true));
        errors.ThrowIfFailed("Creating objects from a capture failed");
        if (particles == nullptr)
        {
            sets.first = CreateParticles(nullptr, 0, ParticleInformation_None, nullptr);
        }
        if (constraints == nullptr)
        {
            sets.second = CreateConstraints(nullptr, 0, ConstraintInformation_None, nullptr);
        }
        return sets;
    }
    /// Writes the captured descriptions' masked fields onto the objects of the same ids; false when a write
    /// failed (with exitOnError at once, the later objects untouched).
    bool UpdateObjectsFromCapture(const CaptureHandle& capture, Zuvo_ParticleInformation particleInformation,
                                  Zuvo_ConstraintInformation constraintInformation, bool resetKinematicData,
                                  bool exitOnError) const
    {
        return Table().Zuvo_Solver_UpdateObjectsFromCapture(GetHandle(), capture.Get(), particleInformation,
                                                            constraintInformation, resetKinematicData, exitOnError);
    }

private:
    /// Destroys the solver through the entry read when it was made, and keeps the ownership records of the sets
    /// the solver registered, so that clearing the solver can mark them freed.
    struct Deleter
    {
        decltype(&::Zuvo_DestroySolver) destroy;
        std::vector<std::weak_ptr<SetOwnership>> sets;
        void operator()(Zuvo_SolverManager* solver) const
        {
            if (destroy != nullptr && solver != nullptr)
            {
                destroy(solver);
            }
        }
    };

    static const Library& Table() { return GetSolverLibrary(); }

    static unsigned CheckedCount(std::size_t count)
    {
        if (count > static_cast<std::size_t>(INT_MAX))
        {
            throw std::length_error("Too many objects for one solver call");
        }
        return static_cast<unsigned>(count);
    }

    template <class Set, class RawSet>
    Set WrapSet(RawSet* set, bool registered) const
    {
        auto ownership = std::make_shared<SetOwnership>();
        ownership->registered = registered;
        if (registered)
        {
            RegisterSet(ownership);
        }
        return Set::Wrap(handle_, set, std::move(ownership));
    }

    void RegisterSet(const std::shared_ptr<SetOwnership>& ownership) const
    {
        Deleter* deleter = std::get_deleter<Deleter>(handle_);
        if (deleter == nullptr)
        {
            return;
        }
        if (deleter->sets.size() >= 64 && deleter->sets.size() == deleter->sets.capacity())
        {
            std::vector<std::weak_ptr<SetOwnership>> live;
            for (const auto& set : deleter->sets)
            {
                if (!set.expired())
                {
                    live.push_back(set);
                }
            }
            deleter->sets.swap(live);
        }
        deleter->sets.push_back(ownership);
    }

    void FreeRegisteredSets() const
    {
        Deleter* deleter = std::get_deleter<Deleter>(handle_);
        if (deleter == nullptr)
        {
            return;
        }
        for (const auto& set : deleter->sets)
        {
            if (const std::shared_ptr<SetOwnership> ownership = set.lock())
            {
                ownership->freed = true;
            }
        }
        deleter->sets.clear();
    }

    template <class Kind>
    typename Kind::Set Create(const typename Kind::Description* descriptions, std::size_t count,
                              typename Kind::Information information, Zuvo_GlobalId* ids) const
    {
        const LibraryErrorScope errors;
        typename Kind::RawSet* set =
            (Table().*Kind::Create)(GetHandle(), descriptions, CheckedCount(count), information, ids);
        typename Kind::Set result = WrapSet<typename Kind::Set>(set, true);
        errors.ThrowIfFailed(set == nullptr, Detail::Failure(Kind::Name, "creation"));
        return result;
    }

    template <class Kind>
    void Remove(const typename Kind::Set& set) const
    {
        typename Kind::RawSet* handle = set.GetHandleFor(handle_);
        const LibraryErrorScope errors;
        (Table().*Kind::Remove)(GetHandle(), handle);
        errors.ThrowIfFailed(Detail::Failure(Kind::Name, "removal"));
        set.MarkFreed();
    }

    template <class Kind, class Function>
    void Update(const typename Kind::Set& set, Function& function, typename Kind::Information information) const
    {
        typename Kind::RawSet* handle = set.GetHandleFor(handle_);
        Detail::CallbackCall<Function> call{function, nullptr};
        const LibraryErrorScope errors;
        (Table().*Kind::Update)(GetHandle(), handle, information, &call,
                                &Detail::CallbackCall<Function>::template Update<typename Kind::Description>);
        call.Rethrow();
        errors.ThrowIfFailed(Detail::Failure(Kind::Name, "update"));
    }

    template <class Kind, class Predicate>
    typename Kind::Set Select(const typename Kind::Set& set, Predicate& predicate,
                              typename Kind::Information information) const
    {
        typename Kind::RawSet* handle = set.GetHandleFor(handle_);
        Detail::CallbackCall<Predicate> call{predicate, nullptr};
        const LibraryErrorScope errors;
        typename Kind::RawSet* selected =
            (Table().*Kind::Select)(GetHandle(), handle, information, &call,
                                    &Detail::CallbackCall<Predicate>::template Select<typename Kind::Description>);
        typename Kind::Set result = WrapSet<typename Kind::Set>(selected, true);
        call.Rethrow();
        errors.ThrowIfFailed(selected == nullptr, Detail::Failure(Kind::Name, "selection"));
        return result;
    }

    template <class Kind>
    typename Kind::Set Join(const std::vector<typename Kind::Set>& sets) const
    {
        std::vector<typename Kind::RawSet*> handles;
        handles.reserve(sets.size());
        for (const auto& set : sets)
        {
            handles.push_back(set.GetHandleFor(handle_));
        }
        const LibraryErrorScope errors;
        typename Kind::RawSet* joined =
            (Table().*Kind::Join)(GetHandle(), handles.data(), static_cast<int>(CheckedCount(handles.size())));
        typename Kind::Set result = WrapSet<typename Kind::Set>(joined, true);
        errors.ThrowIfFailed(joined == nullptr, Detail::Failure(Kind::Name, "join"));
        return result;
    }

    template <class Kind>
    std::vector<typename Kind::Description> GetInformation(const typename Kind::Set& set,
                                                           typename Kind::Information information) const
    {
        typename Kind::RawSet* handle = set.GetHandleFor(handle_);
        std::vector<typename Kind::Description> descriptions(set.size(), typename Kind::Description{});
        const LibraryErrorScope errors;
        (Table().*Kind::GetInformation)(GetHandle(), handle, descriptions.data(), information);
        errors.ThrowIfFailed(Detail::Failure(Kind::Name, "read-back"));
        return descriptions;
    }

    template <class Kind>
    typename Kind::Set GetAll() const
    {
        const LibraryErrorScope errors;
        typename Kind::RawSet* all = (Table().*Kind::GetAll)(GetHandle());
        typename Kind::Set result = WrapSet<typename Kind::Set>(all, false);
        errors.ThrowIfFailed(all == nullptr, Detail::Failure(Kind::Name, "set look-up"));
        return result;
    }

    template <class Kind>
    void UpdateCL(const typename Kind::Set& set, const KernelHandle& kernel,
                  typename Kind::Information information) const
    {
        typename Kind::RawSet* handle = set.GetHandleFor(handle_);
        const LibraryErrorScope errors;
        (Table().*Kind::UpdateCL)(GetHandle(), handle, information, kernel.Get());
        errors.ThrowIfFailed(Detail::Failure(Kind::Name, "kernel update"));
    }

    template <class Kind>
    typename Kind::Set SelectCL(const typename Kind::Set& set, const KernelHandle& kernel,
                                typename Kind::Information information) const
    {
        typename Kind::RawSet* handle = set.GetHandleFor(handle_);
        const LibraryErrorScope errors;
        typename Kind::RawSet* selected = (Table().*Kind::SelectCL)(GetHandle(), handle, information, kernel.Get());
        typename Kind::Set result = WrapSet<typename Kind::Set>(selected, true);
        errors.ThrowIfFailed(selected == nullptr, Detail::Failure(Kind::Name, "kernel selection"));
        return result;
    }

    KernelHandle BuildKernel(const char* source, const char* kernelName, bool useBuiltInHeaders) const
    {
        const Library& library = Table();
        library.CheckVersion();
        return KernelHandle::Adopt(library.Zuvo_CreateKernel(GetHandle(), source, kernelName, useBuiltInHeaders),
                                   library);
    }

    std::shared_ptr<Zuvo_SolverManager> handle_;
};

inline void CaptureHandle::CreateObjects(const Solver& solver) const
{
    (void)solver.CreateObjectsFromCapture(*this);
}

} // namespace Zantiv::Zuvo
