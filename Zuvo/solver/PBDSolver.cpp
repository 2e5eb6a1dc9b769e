#include "Zuvo/solver/PBDSolver.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/GlobalId.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

using PBD::NoOrientation;
using PBD::Quaternion;
using PBD::ToQuaternion;
using PBD::ToVector3;
using PBD::ToZuvo;
using PBD::Vector3;

namespace
{

float InvertedMass(float value)
{
    return value == 0.0f ? 0.0f : 1.0f / value;
}

bool HasBit(std::uint32_t mask, std::uint32_t bit)
{
    return (mask & bit) != 0;
}

bool IsValidMass(float mass)
{
    return !(mass < 0.0f) && !std::isnan(mass);
}

[[noreturn]] void RefuseRequest(const char* logText, const char* errorText)
{
    ZANTIV_LOG_ERROR("{}", logText);
    throw std::runtime_error(errorText);
}

// The particles a constraint of the type is drawn through, and whether the strip is closed; none for types that
// are not drawn.
std::uint32_t DrawnParticles(std::int32_t type, const PBD::IdList& bodies, std::uint32_t points[4], bool& closed)
{
    closed = false;
    switch (type)
    {
    case ConstraintType_PBD_Bending:
    case ConstraintType_XPBD_Bending:
        points[0] = bodies[0];
        points[1] = bodies[2];
        return 2;
    case ConstraintType_PBD_StretchShear:
    case ConstraintType_XPBD_StretchShear:
        points[0] = bodies[1];
        points[1] = bodies[2];
        return 2;
    case ConstraintType_PBD_BendTwist:
    case ConstraintType_XPBD_BendTwist:
        points[0] = bodies[1];
        points[1] = bodies[3];
        return 2;
    case ConstraintType_PBD_ShapeMatching:
    case ConstraintType_PBD_ElastonShapeMatching:
        std::copy(bodies.begin(), bodies.end(), points);
        closed = true;
        return 4;
    case ConstraintType_ColliderCapsule:
        return 0;
    default:
        if (type < 0 || type > ConstraintType_PBD_ElastonStretchShear2)
        {
            return 0;
        }
        points[0] = bodies[0];
        points[1] = bodies[1];
        return 2;
    }
}

Zuvo_Vector3 Blend(const Zuvo_Vector3& from, const Zuvo_Vector3& to, float t)
{
    return ToZuvo(ToVector3(from) + t * (ToVector3(to) - ToVector3(from)));
}

} // namespace

PBDSolver::PBDSolver() = default;

void PBDSolver::Clear()
{
    model_.Clear();
}

void PBDSolver::Step(float dt)
{
    controller_.Step(model_, dt);
}

void PBDSolver::StepPositions(float dt)
{
    controller_.Step1_Integration(model_, dt);
    controller_.Step2_PositionConstraints(model_, dt);
    controller_.Step3_VelocityUpdate(model_, dt);
}

void PBDSolver::PrepareVelocitySolve(float)
{
    controller_.StorePreviousState(model_);
    controller_.PrepareVelocityConstraints(model_);
}

void PBDSolver::SolveVelocities()
{
    controller_.VelocityConstraintPass(model_);
}

bool PBDSolver::ReportInvalidParticle(std::uint32_t local)
{
    ZANTIV_LOG_WARNING("Invalid particle id: {}", local);
    return false;
}

std::uint32_t PBDSolver::PositionPasses() const
{
    return controller_.m_positionIterCount > 0 ? static_cast<std::uint32_t>(controller_.m_positionIterCount) : 0u;
}

Zuvo_Vector3 PBDSolver::GetPosition(std::uint32_t local)
{
    return CheckParticle(local) ? ToZuvo(model_.GetParticles().positions_[local]) : Zuvo_Vector3{};
}

void PBDSolver::SetPosition(std::uint32_t local, const Zuvo_Vector3& position)
{
    if (CheckParticle(local))
    {
        model_.GetParticles().positions_[local] = ToVector3(position);
    }
}

Zuvo_Vector3 PBDSolver::GetVelocity(std::uint32_t local)
{
    return CheckParticle(local) ? ToZuvo(model_.GetParticles().velocities_[local]) : Zuvo_Vector3{};
}

void PBDSolver::SetVelocity(std::uint32_t local, const Zuvo_Vector3& velocity)
{
    if (CheckParticle(local))
    {
        model_.GetParticles().velocities_[local] = ToVector3(velocity);
    }
}

Zuvo_Quaternion PBDSolver::GetRotation(std::uint32_t local)
{
    if (!CheckParticle(local) || model_.GetOrientationIndex(local) == NoOrientation)
    {
        return ToZuvo(Quaternion::Identity());
    }
    return ToZuvo(model_.GetOrientations().rotations_[model_.GetOrientationIndex(local)]);
}

void PBDSolver::SetRotation(std::uint32_t local, const Zuvo_Quaternion& rotation)
{
    if (CheckParticle(local) && model_.GetOrientationIndex(local) != NoOrientation)
    {
        model_.GetOrientations().rotations_[model_.GetOrientationIndex(local)] = ToQuaternion(rotation);
    }
}

Zuvo_Vector3 PBDSolver::GetAngularVelocity(std::uint32_t local)
{
    if (!CheckParticle(local) || model_.GetOrientationIndex(local) == NoOrientation)
    {
        return Zuvo_Vector3{};
    }
    return ToZuvo(model_.GetOrientations().angularVelocities_[model_.GetOrientationIndex(local)]);
}

void PBDSolver::SetAngularVelocity(std::uint32_t local, const Zuvo_Vector3& angularVelocity)
{
    if (CheckParticle(local) && model_.GetOrientationIndex(local) != NoOrientation)
    {
        model_.GetOrientations().angularVelocities_[model_.GetOrientationIndex(local)] = ToVector3(angularVelocity);
    }
}

Zuvo_Vector3 PBDSolver::GetPreviousPosition(std::uint32_t local)
{
    return CheckParticle(local) ? ToZuvo(model_.GetParticles().previousPositions_[local]) : Zuvo_Vector3{};
}

Zuvo_Quaternion PBDSolver::GetPreviousRotation(std::uint32_t local)
{
    if (!CheckParticle(local) || model_.GetOrientationIndex(local) == NoOrientation)
    {
        return ToZuvo(Quaternion::Identity());
    }
    return ToZuvo(model_.GetOrientations().previousRotations_[model_.GetOrientationIndex(local)]);
}

float PBDSolver::GetInverseMass(std::uint32_t local)
{
    return CheckParticle(local) ? model_.GetParticles().inverseMasses_[local] : 0.0f;
}

Zuvo_CollisionGroup PBDSolver::GetCollisionGroup(std::uint32_t local)
{
    return CheckParticle(local) ? model_.GetParticles().collisionGroups_[local] : 0u;
}

Zuvo_Vector3 PBDSolver::GetRadius(std::uint32_t local)
{
    return CheckParticle(local) ? ToZuvo(model_.GetParticles().radii_[local]) : Zuvo_Vector3{};
}

ParticleStore PBDSolver::GetParticleStore()
{
    auto& particles = model_.GetParticles();
    const std::size_t count =
        std::min({particles.positions_.size(), particles.velocities_.size(), particles.inverseMasses_.size()});
    return {particles.positions_.data(), particles.velocities_.data(), particles.inverseMasses_.data(),
            static_cast<std::uint32_t>(count)};
}

bool PBDSolver::ContainsParticle(std::uint32_t local)
{
    return model_.IsValidParticle(local);
}

bool PBDSolver::ContainsConstraint(std::uint32_t local)
{
    return model_.IsValidConstraint(local);
}

bool PBDSolver::GetDescription(std::uint32_t local, Zuvo_ConstraintDescription& description, std::uint32_t mask)
{
    if (!model_.IsValidConstraint(local))
    {
        ZANTIV_LOG_WARNING("Invalid constraint id: {}", local);
        return false;
    }
    const PBD::Constraint& constraint = *model_.GetConstraints()[local];
    if (HasBit(mask, ConstraintInformation_Id))
    {
        description.id = MakeGlobalId(local, GetSolverId());
    }
    if (HasBit(mask, ConstraintInformation_Type))
    {
        description.type = static_cast<Zuvo_ConstraintType>(constraint.GetTypeId());
    }
    if (HasBit(mask, ConstraintInformation_Stiffness))
    {
        description.stiffness = ToZuvo(constraint.GetStiffness());
    }
    if (HasBit(mask, ConstraintInformation_ParticleIds))
    {
        const std::uint32_t count =
            std::min(GetConstraintParticleCount(constraint.GetTypeId()), constraint.m_bodies.size());
        for (std::uint32_t i = 0; i < count; ++i)
        {
            description.particleIds[i] = constraint.m_bodies[i];
        }
    }
    return true;
}

bool PBDSolver::GetDescription(std::uint32_t local, Zuvo_ParticleDescription& description, std::uint32_t mask)
{
    if (!CheckParticle(local))
    {
        return false;
    }
    const PBD::ParticleData& particles = model_.GetParticles();
    if (HasBit(mask, ParticleInformation_Id))
    {
        description.id = MakeGlobalId(local, GetSolverId());
    }
    if (HasBit(mask, ParticleInformation_Position))
    {
        description.x = ToZuvo(particles.positions_[local]);
    }
    if (HasBit(mask, ParticleInformation_Velocity))
    {
        description.v = ToZuvo(particles.velocities_[local]);
    }
    if (HasBit(mask, ParticleInformation_Mass))
    {
        description.mass = InvertedMass(particles.inverseMasses_[local]);
    }
    if (HasBit(mask, ParticleInformation_CollisionGroup))
    {
        description.collisionGroup = particles.collisionGroups_[local];
    }
    if (HasBit(mask, ParticleInformation_Radius))
    {
        description.radius = ToZuvo(particles.radii_[local]);
    }
    if (HasBit(mask, ParticleInformation_FrictionCoefficient))
    {
        description.frictionCoefficient = particleFriction_;
    }
    if (HasBit(mask, ParticleInformation_RestitutionCoefficient))
    {
        description.restitutionCoefficient = particleRestitution_;
    }
    const std::uint32_t orientation = model_.GetOrientationIndex(local);
    if (HasBit(mask, ParticleInformation_Type))
    {
        description.type = orientation == NoOrientation       ? ParticleType_PBD_Particle
                           : particles.ellipsoidFlags_[local] ? ParticleType_PBD_ElastonEllipsoid
                                                              : ParticleType_PBD_Elaston;
    }
    if (orientation == NoOrientation)
    {
        return true;
    }
    const PBD::OrientationData& orientations = model_.GetOrientations();
    if (HasBit(mask, ParticleInformation_Rotation))
    {
        description.rotation = ToZuvo(orientations.rotations_[orientation]);
    }
    if (HasBit(mask, ParticleInformation_AngularVelocity))
    {
        description.angularVelocity = ToZuvo(orientations.angularVelocities_[orientation]);
    }
    if (HasBit(mask, ParticleInformation_InertiaMoment))
    {
        description.inertiaMoment = ToZuvo(Vector3::Constant(InvertedMass(orientations.inverseInertias_[orientation])));
    }
    return true;
}

bool PBDSolver::SetDescription(std::uint32_t local, const Zuvo_ConstraintDescription& description, std::uint32_t mask)
{
    if (!model_.IsValidConstraint(local))
    {
        ZANTIV_LOG_WARNING("Invalid constraint id: {}", local);
        return false;
    }
    PBD::Constraint& constraint = *model_.GetConstraints()[local];
    if (HasBit(mask, ConstraintInformation_ParticleIds))
    {
        const std::uint32_t count =
            std::min(GetConstraintParticleCount(constraint.GetTypeId()), constraint.m_bodies.size());
        for (std::uint32_t i = 0; i < count; ++i)
        {
            if (description.particleIds[i] != constraint.m_bodies[i])
            {
                ZANTIV_LOG_ERROR("Changing particle ids for existing constraints is not supported");
                return false;
            }
        }
    }
    if (HasBit(mask, ConstraintInformation_Type) && description.type != constraint.GetTypeId())
    {
        ZANTIV_LOG_ERROR("Changing constraint type for existing constraints is not supported");
        return false;
    }
    if (HasBit(mask, ConstraintInformation_Stiffness))
    {
        constraint.SetStiffness(ToVector3(description.stiffness), PositionPasses());
    }
    return true;
}

bool PBDSolver::SetDescription(std::uint32_t local, const Zuvo_ParticleDescription& description, std::uint32_t mask,
                               bool resetPrevious)
{
    if (!CheckParticle(local))
    {
        return false;
    }
    if (HasBit(mask, ParticleInformation_Mass) && !IsValidMass(description.mass))
    {
        ZANTIV_LOG_ERROR("Invalid particle mass: {}", description.mass);
        return false;
    }
    PBD::ParticleData& particles = model_.GetParticles();
    if (HasBit(mask, ParticleInformation_Position))
    {
        particles.positions_[local] = ToVector3(description.x);
        if (resetPrevious)
        {
            particles.previousPositions_[local] = particles.positions_[local];
        }
    }
    if (HasBit(mask, ParticleInformation_Velocity))
    {
        particles.velocities_[local] = ToVector3(description.v);
    }
    if (HasBit(mask, ParticleInformation_Radius))
    {
        particles.radii_[local] = ToVector3(description.radius);
    }
    if (HasBit(mask, ParticleInformation_CollisionGroup))
    {
        particles.collisionGroups_[local] = description.collisionGroup;
    }
    if (HasBit(mask, ParticleInformation_Mass))
    {
        particles.inverseMasses_[local] = InvertedMass(description.mass);
    }
    const std::uint32_t orientation = model_.GetOrientationIndex(local);
    if (orientation == NoOrientation)
    {
        return true;
    }
    PBD::OrientationData& orientations = model_.GetOrientations();
    if (HasBit(mask, ParticleInformation_Rotation))
    {
        orientations.rotations_[orientation] = ToQuaternion(description.rotation);
        if (resetPrevious)
        {
            orientations.previousRotations_[orientation] = orientations.rotations_[orientation];
        }
    }
    if (HasBit(mask, ParticleInformation_AngularVelocity))
    {
        orientations.angularVelocities_[orientation] = ToVector3(description.angularVelocity);
    }
    if (HasBit(mask, ParticleInformation_InertiaMoment))
    {
        orientations.inverseInertias_[orientation] = InvertedMass(ToVector3(description.inertiaMoment).mean());
    }
    return true;
}

void PBDSolver::GetConstraintDescriptions(const IdSet& ids, Zuvo_ConstraintDescription* out, std::uint32_t mask)
{
    GetEach(*this, ids, out, mask);
}

void PBDSolver::GetParticleDescriptions(const IdSet& ids, Zuvo_ParticleDescription* out, std::uint32_t mask)
{
    GetEach(*this, ids, out, mask);
}

void PBDSolver::UpdateConstraints(const IdSet& ids, const ConstraintFunction& function, std::uint32_t mask)
{
    UpdateEach(*this, ids, function, mask);
}

void PBDSolver::UpdateParticles(const IdSet& ids, const ParticleFunction& function, std::uint32_t mask)
{
    UpdateEach(*this, ids, function, mask);
}

void PBDSolver::SetParameters(const Zuvo_SolverParams& parameters)
{
    controller_.m_positionIterCount = parameters.positionIterCount;
    controller_.m_velocityIterCount = parameters.velocityIterCount;
    controller_.m_maxSpeed = parameters.maxSpeed;
    controller_.m_minSpeed = parameters.minSpeed;
    particleFriction_ = parameters.pbdParticleFrictionCoefficient;
    particleRestitution_ = parameters.pbdParticleRestitutionCoefficient;
}

std::uint32_t PBDSolver::Create(const Zuvo_ConstraintDescription& description, std::uint32_t mask)
{
    const std::int32_t type = HasBit(mask, ConstraintInformation_Type) ? description.type : ConstraintType_PBD_Distance;
    if (!HasBit(mask, ConstraintInformation_ParticleIds))
    {
        RefuseRequest("Requested creation of constraint without particle ids",
                      "Requested creation of constraint without particle ids.");
    }
    const std::uint32_t count = GetConstraintParticleCount(type);
    std::uint32_t locals[4] = {0, 0, 0, 0};
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (GetEngineId(description.particleIds[i]) != GetSolverId())
        {
            RefuseRequest("Requested creation of constraint with particle ids in different solvers",
                          "Requested creation of constraint with particle ids in different solvers.");
        }
        locals[i] = GetLocalId(description.particleIds[i]);
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (!model_.IsValidParticle(locals[i]))
        {
            RefuseRequest("Requested creation of constraint with invalid particle ids",
                          "Requested creation of constraint with invalid particle ids.");
        }
    }
    const Vector3 stiffness =
        HasBit(mask, ConstraintInformation_Stiffness) ? ToVector3(description.stiffness) : Vector3::Ones();
    return model_.AddConstraint(type, locals, stiffness, controller_.m_positionIterCount);
}

std::uint32_t PBDSolver::Create(const Zuvo_ParticleDescription& description, std::uint32_t mask)
{
    const std::int32_t type = HasBit(mask, ParticleInformation_Type) ? description.type : ParticleType_PBD_Particle;
    if (type != ParticleType_PBD_Particle && type != ParticleType_PBD_Elaston &&
        type != ParticleType_PBD_ElastonEllipsoid)
    {
        RefuseRequest("Requested creation of unknown particle type", "Requested creation of unknown particle type.");
    }
    const float mass = HasBit(mask, ParticleInformation_Mass) ? description.mass : 0.0f;
    if (!IsValidMass(mass))
    {
        ZANTIV_LOG_ERROR("Invalid particle mass: {}", mass);
        throw std::runtime_error("Invalid particle mass.");
    }
    const auto field = [&](std::uint32_t bit, const Zuvo_Vector3& value)
    { return HasBit(mask, bit) ? ToVector3(value) : Vector3::Zero(); };
    const Vector3 position = field(ParticleInformation_Position, description.x);
    const Vector3 velocity = field(ParticleInformation_Velocity, description.v);
    const Vector3 radius = field(ParticleInformation_Radius, description.radius);
    const std::uint32_t group = HasBit(mask, ParticleInformation_CollisionGroup) ? description.collisionGroup : 0u;
    if (type == ParticleType_PBD_Particle)
    {
        return model_.AddParticle(position, velocity, mass, radius, group);
    }
    const Quaternion rotation =
        HasBit(mask, ParticleInformation_Rotation) ? ToQuaternion(description.rotation) : Quaternion::Identity();
    return model_.AddElaston(position, velocity, mass, radius, group, rotation,
                             field(ParticleInformation_AngularVelocity, description.angularVelocity),
                             field(ParticleInformation_InertiaMoment, description.inertiaMoment),
                             type == ParticleType_PBD_ElastonEllipsoid);
}

void PBDSolver::RemoveParticle(std::uint32_t local)
{
    model_.RemoveParticle(local);
}

void PBDSolver::RemoveConstraint(std::uint32_t local)
{
    model_.RemoveConstraint(local);
}

IdSet PBDSolver::GetConstrainedParticles()
{
    IdSet constrained(GetSolverId());
    return model_.GetConstrainedParticles(constrained);
}

void PBDSolver::Visualize(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings, ISolverManager*)
{
    if (HasBit(settings.mode, VisualizerMode_ShowPBDParticles | VisualizerMode_ShowVelocity))
    {
        DrawParticles(visualizer, settings);
    }
    if (HasBit(settings.mode, VisualizerMode_ShowPBDConstraints))
    {
        DrawConstraints(visualizer, settings);
    }
}

void PBDSolver::DrawParticles(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings)
{
    const PBD::ParticleData& particles = model_.GetParticles();
    const auto sized = [&](float radius)
    {
        const float size = settings.particleSize * radius;
        return size == 0.0f ? settings.particleSize : size;
    };
    for (std::uint32_t i = 0; i < particles.Size(); ++i)
    {
        if (!model_.IsValidParticle(i))
        {
            continue;
        }
        const Vector3& x = particles.positions_[i];
        const Vector3& radius = particles.radii_[i];
        const std::uint32_t orientation = model_.GetOrientationIndex(i);
        if (HasBit(settings.mode, VisualizerMode_ShowPBDParticles) && orientation == NoOrientation)
        {
            const float s = sized(radius.x());
            const Zuvo_Vector3 triangle[3] = {ToZuvo(Vector3(x.x() - s, x.y() - s / 2, x.z())),
                                              ToZuvo(Vector3(x.x() + s, x.y() - s / 2, x.z())),
                                              ToZuvo(Vector3(x.x(), x.y() + s, x.z()))};
            visualizer.SetColor(settings.particleColor);
            visualizer.DrawLines(triangle, 3, true);
        }
        else if (HasBit(settings.mode, VisualizerMode_ShowPBDParticles))
        {
            const Quaternion& q = model_.GetOrientations().rotations_[orientation];
            visualizer.SetColor(settings.particleColor);
            for (int axis = 0; axis < 3; ++axis)
            {
                const Vector3 direction = q._transformVector(Vector3::Unit(axis));
                const Zuvo_Vector3 line[2] = {ToZuvo(x), ToZuvo(x + sized(radius[axis]) * direction)};
                visualizer.DrawLines(line, 2, false);
            }
        }
        if (HasBit(settings.mode, VisualizerMode_ShowVelocity))
        {
            const Zuvo_Vector3 line[2] = {ToZuvo(x), ToZuvo(x + settings.velocityScale * particles.velocities_[i])};
            visualizer.SetColor(settings.particleColorVelocity);
            visualizer.DrawLines(line, 2, false);
        }
    }
}

void PBDSolver::DrawConstraints(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings)
{
    const auto& constraints = model_.GetConstraints();
    const auto& positions = model_.GetParticles().positions_;
    for (std::uint32_t c = 0; c < constraints.size(); ++c)
    {
        if (!model_.IsValidConstraint(c))
        {
            continue;
        }
        const PBD::Constraint& constraint = *constraints[c];
        std::uint32_t particles[4];
        bool closed = false;
        const std::uint32_t count = DrawnParticles(constraint.GetTypeId(), constraint.m_bodies, particles, closed);
        if (count == 0)
        {
            continue;
        }
        const float lambda = std::fabs(constraint.GetLambda());
        const float strain = settings.constraintMaxForce > 0.0f ? std::min(1.0f, lambda / settings.constraintMaxForce)
                             : lambda > 0.0f                    ? 1.0f
                                                                : 0.0f;
        visualizer.SetColor(Blend(settings.constraintColor, settings.constraintColorStrained, strain));
        Zuvo_Vector3 points[4];
        for (std::uint32_t i = 0; i < count; ++i)
        {
            points[i] = ToZuvo(positions[particles[i]]);
        }
        visualizer.DrawLines(points, count, closed);
    }
}

} // namespace Zuvo
} // namespace Zantiv
