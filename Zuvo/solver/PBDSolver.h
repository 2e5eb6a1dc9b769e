// Engine 0 of the solver: position-based dynamics of particles, Elastons (particles with their own orientation)
// and the constraints between them, mapping the C description records onto the particle model.
#pragma once

#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/SolverEngineBase.h"
#include "Zuvo/solver/TimeStepParticleController.h"

namespace Zantiv
{
namespace Zuvo
{

/// Local ids are the model's slot indices; particle ids inside constraints are local ids. Per-id accessors given a
/// dead id log "Invalid particle id: {}" at Warning and read zeros (the identity for rotations) or change
/// nothing.
class PBDSolver final : public SolverEngineBase
{
public:
    PBDSolver();

    std::uint32_t GetSolverId() const override { return PbdEngineIdValue; }
    /// Empties the model; parameters, friction and restitution stay.
    void Clear() override;
    void Step(float dt) override;
    void StepPositions(float dt) override;
    void PrepareVelocitySolve(float dt) override;
    void SolveVelocities() override;

    Zuvo_Vector3 GetPosition(std::uint32_t local) override;
    void SetPosition(std::uint32_t local, const Zuvo_Vector3& position) override;
    Zuvo_Vector3 GetVelocity(std::uint32_t local) override;
    void SetVelocity(std::uint32_t local, const Zuvo_Vector3& velocity) override;
    Zuvo_Quaternion GetRotation(std::uint32_t local) override;
    void SetRotation(std::uint32_t local, const Zuvo_Quaternion& rotation) override;
    Zuvo_Vector3 GetAngularVelocity(std::uint32_t local) override;
    void SetAngularVelocity(std::uint32_t local, const Zuvo_Vector3& angularVelocity) override;
    Zuvo_Vector3 GetPreviousPosition(std::uint32_t local) override;
    Zuvo_Quaternion GetPreviousRotation(std::uint32_t local) override;
    float GetInverseMass(std::uint32_t local) override;
    Zuvo_CollisionGroup GetCollisionGroup(std::uint32_t local) override;
    Zuvo_Vector3 GetRadius(std::uint32_t local) override;
    bool ContainsParticle(std::uint32_t local) override;
    ParticleStore GetParticleStore() override;
    bool ContainsConstraint(std::uint32_t local) override;

    /// Invalid ids log "Invalid constraint id: {}" or "Invalid particle id: {}" at Warning and give false.
    /// The batches and updates of the base, with this engine's accessors called directly.
    void GetConstraintDescriptions(const IdSet& ids, Zuvo_ConstraintDescription* out, std::uint32_t mask) override;
    void GetParticleDescriptions(const IdSet& ids, Zuvo_ParticleDescription* out, std::uint32_t mask) override;
    void UpdateConstraints(const IdSet& ids, const ConstraintFunction& function, std::uint32_t mask) override;
    void UpdateParticles(const IdSet& ids, const ParticleFunction& function, std::uint32_t mask) override;
    bool GetDescription(std::uint32_t local, Zuvo_ConstraintDescription& description, std::uint32_t mask) override;
    bool GetDescription(std::uint32_t local, Zuvo_ParticleDescription& description, std::uint32_t mask) override;
    /// Refuses (Error, false, nothing changed) a change of particle ids or type.
    bool SetDescription(std::uint32_t local, const Zuvo_ConstraintDescription& description,
                        std::uint32_t mask) override;
    /// Refuses (Error "Invalid particle mass: {}", false, nothing changed) a negative or NaN mass.
    bool SetDescription(std::uint32_t local, const Zuvo_ParticleDescription& description, std::uint32_t mask,
                        bool resetPrevious) override;
    using SolverEngineBase::SetDescription;
    void SetParameters(const Zuvo_SolverParams& parameters) override;
    void Visualize(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings, ISolverManager* solver) override;

    /// Throws std::runtime_error "Requested creation of constraint without particle ids.", "... with particle
    /// ids in different solvers.", "... with invalid particle ids." and the model's errors.
    std::uint32_t Create(const Zuvo_ConstraintDescription& description, std::uint32_t mask) override;
    /// Throws std::runtime_error "Requested creation of unknown particle type." and "Invalid particle mass." (a
    /// negative or NaN mass).
    std::uint32_t Create(const Zuvo_ParticleDescription& description, std::uint32_t mask) override;
    void RemoveParticle(std::uint32_t local) override;
    void RemoveConstraint(std::uint32_t local) override;
    IdSet GetConstrainedParticles() override;

    PBD::ParticleSimulationModel& GetModel() { return model_; }
    PBD::TimeStepParticleController& GetController() { return controller_; }

private:
    static constexpr std::uint32_t PbdEngineIdValue = 0;

    /// Whether the id names a live particle; a dead one is reported (ReportInvalidParticle) and false.
    bool CheckParticle(std::uint32_t local) const
    {
        return model_.IsValidParticle(local) || ReportInvalidParticle(local);
    }
    /// Logs "Invalid particle id: {}" at Warning; false.
    static bool ReportInvalidParticle(std::uint32_t local);
    /// Positive pass count handed to new constraints and stiffness changes.
    std::uint32_t PositionPasses() const;
    void DrawParticles(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings);
    void DrawConstraints(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings);

    PBD::ParticleSimulationModel model_;
    PBD::TimeStepParticleController controller_;
    float particleFriction_ = 0.0f;
    float particleRestitution_ = 0.0f;
};

} // namespace Zuvo
} // namespace Zantiv
