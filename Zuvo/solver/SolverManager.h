// The solver behind a Zuvo_SolverManager handle: its engines (through the factory), the registry of set handles
// with the two all-sets, collision detection and the shared parameters. It routes descriptions to the engine of
// their type, runs the step across engines and collision detection, applies user kernels to descriptions, draws,
// and offers per-object accessors by global id.
#pragma once

#include "Zuvo/solver/GlobalIdSet.h"
#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/SolverFactory.h"
#include "Zuvo/solver/Zuvo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// The C handle's struct: the polymorphic base of the solver.
struct Zuvo_SolverManager
{
    virtual ~Zuvo_SolverManager() = default;
};

namespace Zantiv
{
namespace Zuvo
{

class CollisionDetection;
class OpenCLAdapter;
class OpenCLKernel;

/// No locks: one thread at a time per solver. Operations that end with an error log it at Error first and throw
/// std::runtime_error with the same text and a full stop; checks run before anything changes.
class SolverManager : public Zuvo_SolverManager, public ISolverManager
{
public:
    SolverManager();
    SolverManager(const SolverManager&) = delete;
    SolverManager& operator=(const SolverManager&) = delete;
    ~SolverManager() override;

    /// Copies the record (null: the defaults), sets hasOpenCL from the adapter and hands it to every engine.
    void SetParameters(const Zuvo_SolverParams* parameters);
    Zuvo_SolverParams GetParameters() const { return *parameters_; }
    const Zuvo_SolverParams& GetSolverParams() const override { return *parameters_; }
    static Zuvo_SolverParams DefaultParameters();

    /// Creates one object per description in the engine its type selects, writes the new global ids to outIds
    /// (when not null), registers the objects with collision detection and returns the new registered set. When an
    /// engine fails part way, every object this call made is removed again before the error passes on.
    GlobalIdSet* CreateParticles(const Zuvo_ParticleDescription* descriptions, std::uint32_t count, std::uint32_t mask,
                                 Zuvo_GlobalId* outIds);
    /// Checks every referenced particle id first ("Attempted creation of constraint with invalid particle id.").
    GlobalIdSet* CreateConstraints(const Zuvo_ConstraintDescription* descriptions, std::uint32_t count,
                                   std::uint32_t mask, Zuvo_GlobalId* outIds);
    /// The engine that owns a description's type; throws for unknown types.
    std::uint32_t GetSolverIdByDescription(const Zuvo_ParticleDescription& description, std::uint32_t mask) const;
    std::uint32_t GetSolverIdByDescription(const Zuvo_ConstraintDescription& description, std::uint32_t mask) const;

    /// The set behind a handle: an all-set, a registered set, or null.
    GlobalIdSet* FindParticleSet(const void* handle);
    GlobalIdSet* FindConstraintSet(const void* handle);
    GlobalIdSet& AllParticles() { return allParticles_; }
    GlobalIdSet& AllConstraints() { return allConstraints_; }
    /// Forgets a registered set; all-sets and unknown handles are ignored.
    void DiscardParticleSet(const void* handle);
    void DiscardConstraintSet(const void* handle);
    /// A new registered set: the union of the sets found (unknown handles skipped).
    GlobalIdSet* JoinParticleSets(const void* const* handles, int count);
    GlobalIdSet* JoinConstraintSets(const void* const* handles, int count);
    std::uint32_t GetParticleCount(const void* handle);
    std::uint32_t GetConstraintCount(const void* handle);
    void GetParticleInformation(const void* handle, Zuvo_ParticleDescription* out, std::uint32_t mask);
    void GetConstraintInformation(const void* handle, Zuvo_ConstraintDescription* out, std::uint32_t mask);
    GlobalIdSet* SelectParticles(const void* handle, const ParticlePredicate& predicate, std::uint32_t mask);
    GlobalIdSet* SelectConstraints(const void* handle, const ConstraintPredicate& predicate, std::uint32_t mask);
    void UpdateParticles(const void* handle, const ParticleFunction& function, std::uint32_t mask);
    void UpdateConstraints(const void* handle, const ConstraintFunction& function, std::uint32_t mask);
    /// Refuses ("Attempt to delete a constrained particle: delete constraints first.") before any change when a
    /// live constraint names one of the particles.
    void RemoveParticles(const void* handle);
    void RemoveConstraints(const void* handle);
    /// Kernel forms: one work item per element (the kernel contract: argument 0 the descriptions, for
    /// selections argument 1 the flag bytes). An empty set runs no kernel. The mesh field is never written back.
    GlobalIdSet* SelectParticlesCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask);
    GlobalIdSet* SelectConstraintsCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask);
    void UpdateParticlesCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask);
    void UpdateConstraintsCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask);
    /// A new kernel, or null after logging "Error during OpenCL kernel creation: {}".
    std::shared_ptr<OpenCLKernel> CreateKernel(const char* source, const char* kernelName, bool includeBasicTypes);

    void AddCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b);
    void RemoveCollidingGroupPair(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b);
    /// Drops every set, object, contact and group pair; engines and parameters stay.
    void Clear();
    /// Positions, detection, push-out of overlaps, velocity preparation, then contactIterCount velocity and contact
    /// passes.
    void Step(float dt);
    /// Null visualizer: nothing; null settings: the built-in defaults.
    void Visualize(IVisualizer* visualizer, const Zuvo_VisualizerSettings* settings);
    /// Whether any live constraint names the particle.
    bool IsParticleConstrained(Zuvo_GlobalId id);

    CollisionDetection& GetCollisionDetection() { return *collisionDetection_; }
    SolverFactory& GetFactory() { return factory_; }

    // Accessors by global id. An id whose engine does not exist, or whose object is not live, logs
    // "Invalid particle id: {}" (or constraint) at Warning and reads neutral values.
    Zuvo_Vector3 GetParticlePosition(Zuvo_GlobalId id) override;
    void SetParticlePosition(Zuvo_GlobalId id, const Zuvo_Vector3& position) override;
    Zuvo_Vector3 GetParticlePreviousPosition(Zuvo_GlobalId id) override;
    Zuvo_Vector3 GetParticleVelocity(Zuvo_GlobalId id) override;
    void SetParticleVelocity(Zuvo_GlobalId id, const Zuvo_Vector3& velocity) override;
    Zuvo_Quaternion GetParticleRotation(Zuvo_GlobalId id) override;
    void SetParticleRotation(Zuvo_GlobalId id, const Zuvo_Quaternion& rotation) override;
    Zuvo_Quaternion GetParticlePreviousRotation(Zuvo_GlobalId id) override;
    Zuvo_Vector3 GetParticleAngularVelocity(Zuvo_GlobalId id) override;
    void SetParticleAngularVelocity(Zuvo_GlobalId id, const Zuvo_Vector3& angularVelocity) override;
    float GetParticleInverseMass(Zuvo_GlobalId id) override;
    Zuvo_CollisionGroup GetParticleCollisionGroup(Zuvo_GlobalId id) override;
    Zuvo_Vector3 GetParticleRadius(Zuvo_GlobalId id) override;
    bool GetParticleDescription(Zuvo_GlobalId id, Zuvo_ParticleDescription& description, std::uint32_t mask) override;
    bool SetParticleDescription(Zuvo_GlobalId id, const Zuvo_ParticleDescription& description, std::uint32_t mask,
                                bool resetPrevious) override;
    bool GetConstraintDescription(Zuvo_GlobalId id, Zuvo_ConstraintDescription& description,
                                  std::uint32_t mask) override;
    bool SetConstraintDescription(Zuvo_GlobalId id, const Zuvo_ConstraintDescription& description,
                                  std::uint32_t mask) override;
    Zuvo_CollisionGroup GetConstraintCollisionGroup(Zuvo_GlobalId id) override;
    /// The first GetConstraintParticleCount ids of a constraint.
    std::vector<Zuvo_GlobalId> GetConstraintParticleIds(Zuvo_GlobalId id);
    bool ContainsParticle(Zuvo_GlobalId id) override;
    ParticleStore GetParticleStore(std::uint32_t engineId) override;
    bool ContainsConstraint(Zuvo_GlobalId id) override;

private:
    using Registry = std::map<const void*, std::unique_ptr<GlobalIdSet>>;

    GlobalIdSet* Register(Registry& registry, std::unique_ptr<GlobalIdSet> set);
    GlobalIdSet* FindSet(const void* handle, GlobalIdSet& all, Registry& registry);
    /// The engine that made the ids of an IdSet.
    ISolverEngine& EngineOf(const IdSet& ids);
    // The operations shared by particles and constraints; Kind is one of SolverSetKinds' records.
    template <class Kind>
    GlobalIdSet* GenericCreate(const typename Kind::Description* descriptions, std::uint32_t count, std::uint32_t mask,
                               std::vector<Zuvo_GlobalId>& created, GlobalIdSet& all, Registry& registry);
    template <class Kind>
    void RollBackCreation(const std::vector<Zuvo_GlobalId>& created) noexcept;
    template <class Kind>
    void GenericGetInformation(const void* handle, typename Kind::Description* out, std::uint32_t mask);
    template <class Kind>
    GlobalIdSet* GenericJoin(const void* const* handles, int count);
    template <class Kind>
    GlobalIdSet* GenericSelect(const void* handle, const typename Kind::Predicate& predicate, std::uint32_t mask);
    template <class Kind>
    void GenericUpdate(const void* handle, const typename Kind::Function& function, std::uint32_t mask);
    template <class Kind>
    GlobalIdSet* GenericSelectCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask);
    template <class Kind>
    void GenericUpdateCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask);
    template <class Kind>
    std::vector<typename Kind::Description> ReadDescriptions(const GlobalIdSet& set, std::uint32_t mask);
    /// Writes the masked fields of the set's members, the other fields zero, to out (room for the set's count).
    template <class Kind>
    void ReadKernelRecords(const GlobalIdSet& set, std::uint32_t mask, typename Kind::Description* out);
    template <class Kind>
    void GenericRemove(const void* handle);
    template <class Kind>
    GlobalIdSet& AllSet();
    template <class Kind>
    Registry& Sets();
    void CheckConstraintParticles(const Zuvo_ConstraintDescription* descriptions, std::uint32_t count,
                                  std::uint32_t mask);
    /// Refuses the removal when a live constraint names one of the particles (one pass over the constraints).
    void CheckParticlesUnconstrained(const GlobalIdSet& particles);
    /// The engine of a live object, or null after the Warning.
    ISolverEngine* ParticleEngine(Zuvo_GlobalId id);
    ISolverEngine* ConstraintEngine(Zuvo_GlobalId id);

    SolverFactory factory_;
    Registry particleSets_;
    Registry constraintSets_;
    GlobalIdSet allParticles_;
    GlobalIdSet allConstraints_;
    OpenCLAdapter* openCLAdapter_;
    std::unique_ptr<CollisionDetection> collisionDetection_;
    std::shared_ptr<Zuvo_SolverParams> parameters_;
};

/// The solver behind a C handle, for the entry points. A null handle throws std::invalid_argument
/// "<entry>: null solver handle".
SolverManager& SolverOfHandle(const char* entry, Zuvo_SolverManager* handle);

/// The built-in drawing settings used when a client gives none.
extern const Zuvo_VisualizerSettings Zuvo_DefaultVisualizerSettings;

} // namespace Zuvo
} // namespace Zantiv
