#include "Zuvo/solver/ParticleSimulationModel.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/BendingConstraints.h"
#include "Zuvo/solver/DistanceConstraints.h"
#include "Zuvo/solver/ElastonConstraints.h"
#include "Zuvo/solver/RodConstraints.h"
#include "Zuvo/solver/RodKernels.h"
#include "Zuvo/solver/ShapeMatchingConstraints.h"
#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

float InverseMassOf(float value)
{
    return value == 0.0f ? 0.0f : 1.0f / value;
}

[[noreturn]] void FailInitialization()
{
    ZANTIV_LOG_ERROR("Constraint initialization failed");
    throw std::runtime_error("Constraint initialization failed.");
}

// A constraint of class T initialised through its (model, ids, stiffness, count) form.
template <class T>
std::unique_ptr<Constraint> MakeInitialised(ParticleSimulationModel& model, const std::uint32_t ids[],
                                            const Vector3& stiffness, std::uint32_t iterationCount)
{
    auto constraint = std::make_unique<T>();
    if (!constraint->initConstraint(model, ids, stiffness, iterationCount))
    {
        return nullptr;
    }
    return constraint;
}

// The same for the compliant distance classes, whose initialisation takes no count.
template <class T>
std::unique_ptr<Constraint> MakeCompliantDistance(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                  const Vector3& stiffness)
{
    auto constraint = std::make_unique<T>();
    constraint->initConstraint(model, ids, stiffness);
    return constraint;
}

// The same for the shape-matching clusters, initialised from a span of their four particle ids.
template <class T>
std::unique_ptr<Constraint> MakeCluster(ParticleSimulationModel& model, const std::uint32_t ids[4],
                                        const Vector3& stiffness, std::uint32_t iterationCount)
{
    auto constraint = std::make_unique<T>();
    if (!constraint->initConstraint(model, Span<const std::uint32_t>(ids, 4), stiffness, iterationCount))
    {
        return nullptr;
    }
    return constraint;
}

} // namespace

void ParticleData::AddVertex(const Vector3& position)
{
    inverseMasses_.push_back(1.0f);
    positions_.push_back(position);
    velocities_.push_back(Vector3::Zero());
    previousPositions_.push_back(position);
    radii_.push_back(Vector3::Zero());
    collisionGroups_.push_back(0);
    orientationIndices_.push_back(NoOrientation);
    ellipsoidFlags_.push_back(false);
}

void ParticleData::Clear()
{
    inverseMasses_.clear();
    positions_.clear();
    velocities_.clear();
    previousPositions_.clear();
    radii_.clear();
    collisionGroups_.clear();
    orientationIndices_.clear();
    ellipsoidFlags_.clear();
}

void OrientationData::AddOrientation(const Quaternion& rotation)
{
    inverseInertias_.push_back(1.0f);
    rotations_.push_back(rotation);
    angularVelocities_.push_back(Vector3::Zero());
    previousRotations_.push_back(rotation);
}

void OrientationData::Clear()
{
    inverseInertias_.clear();
    rotations_.clear();
    angularVelocities_.clear();
    previousRotations_.clear();
}

std::uint32_t ParticleSimulationModel::AddParticle(const Vector3& position, const Vector3& velocity, float mass,
                                                   const Vector3& radius, std::uint32_t collisionGroup)
{
    return AllocateParticle(position, velocity, mass, radius, collisionGroup);
}

std::uint32_t ParticleSimulationModel::AddElaston(const Vector3& position, const Vector3& velocity, float mass,
                                                  const Vector3& radius, std::uint32_t collisionGroup,
                                                  const Quaternion& rotation, const Vector3& angularVelocity,
                                                  const Vector3& inertiaMoment, bool ellipsoid)
{
    const std::uint32_t id = AllocateParticle(position, velocity, mass, radius, collisionGroup);
    particles_.orientationIndices_[id] = AddOrientation(rotation, angularVelocity, inertiaMoment);
    particles_.ellipsoidFlags_[id] = ellipsoid;
    return id;
}

std::uint32_t ParticleSimulationModel::AllocateParticle(const Vector3& position, const Vector3& velocity, float mass,
                                                        const Vector3& radius, std::uint32_t collisionGroup)
{
    const std::uint32_t id = validParticles_.AllocateId();
    if (id < particles_.Size())
    {
        particles_.positions_[id] = position;
        particles_.previousPositions_[id] = position;
    }
    else
    {
        particles_.AddVertex(position);
    }
    validParticles_.Set(id, true);
    particles_.velocities_[id] = velocity;
    particles_.inverseMasses_[id] = InverseMassOf(mass);
    particles_.radii_[id] = radius;
    particles_.collisionGroups_[id] = collisionGroup;
    particles_.orientationIndices_[id] = NoOrientation;
    particles_.ellipsoidFlags_[id] = false;
    return id;
}

std::uint32_t ParticleSimulationModel::AddOrientation(const Quaternion& rotation, const Vector3& angularVelocity,
                                                      const Vector3& inertiaMoment)
{
    const std::uint32_t id = validOrientations_.AllocateId();
    if (id < orientations_.Size())
    {
        orientations_.rotations_[id] = rotation;
        orientations_.previousRotations_[id] = rotation;
    }
    else
    {
        orientations_.AddOrientation(rotation);
    }
    validOrientations_.Set(id, true);
    orientations_.angularVelocities_[id] = angularVelocity;
    orientations_.inverseInertias_[id] = InverseMassOf(inertiaMoment.mean());
    return id;
}

std::uint32_t ParticleSimulationModel::GetEdgeOrientation(std::uint32_t p0, std::uint32_t p1, std::uint32_t p2)
{
    const auto existing = edgeOrientations_.find(EdgeKey(p1, p2));
    if (existing != edgeOrientations_.end())
    {
        return existing->second;
    }
    const Vector3& x1 = particles_.positions_[p1];
    const Vector3& x2 = particles_.positions_[p2];

    Vector3 d1(0.0f, 0.0f, 1.0f);
    const Quaternion* predecessor = nullptr;
    const auto previous = p0 != p1 ? edgeOrientations_.find(EdgeKey(p0, p1)) : edgeOrientations_.end();
    if (previous != edgeOrientations_.end())
    {
        d1 = x1 - particles_.positions_[p0];
        predecessor = &orientations_.rotations_[previous->second];
    }
    const Vector3 d2 = x2 - x1;

    // A zero edge has no direction: the rotation stays the identity rather than a non-unit quaternion.
    const Quaternion turn = ShortestArc(d1, d2);
    const Quaternion q = predecessor != nullptr ? Quaternion(turn * *predecessor) : turn;

    const Vector3 edge = x2 - x1;
    const float s = edge.squaredNorm() + 1e-6f;
    const Vector3 omega0 =
        (4.0f / s) * (edge.cross(particles_.velocities_[p2]) - edge.cross(particles_.velocities_[p1]));
    const Vector3 t = 2.0f * q.vec().cross(omega0);
    const Vector3 omega = omega0 + q.w() * t + q.vec().cross(t);

    const float w1 = particles_.inverseMasses_[p1];
    const float w2 = particles_.inverseMasses_[p2];
    const float masses = InverseMassOf(w1) + InverseMassOf(w2);
    const float inertia = masses != 0.0f ? s / (w1 + w2) : 0.0f;

    const std::uint32_t id = AddOrientation(q, omega, Vector3::Constant(inertia));
    edgeOrientations_[EdgeKey(p1, p2)] = id;
    return id;
}

std::uint32_t ParticleSimulationModel::AddConstraint(std::int32_t type, const std::uint32_t ids[4],
                                                     const Vector3& stiffness, std::int32_t iterationCount)
{
    const std::uint32_t passes = iterationCount > 0 ? static_cast<std::uint32_t>(iterationCount) : 0u;
    switch (type)
    {
    case ConstraintType_PBD_StretchShear:
    case ConstraintType_XPBD_StretchShear:
        return AddStretchShearConstraint(type, ids, stiffness, passes);
    case ConstraintType_PBD_BendTwist:
    case ConstraintType_XPBD_BendTwist:
        return AddBendTwistConstraint(type, ids, stiffness, passes);
    default:
        break;
    }
    std::unique_ptr<Constraint> constraint = MakeConstraint(type, ids, stiffness, passes);
    if (!constraint)
    {
        FailInitialization();
    }
    return StoreConstraint(std::move(constraint));
}

std::unique_ptr<Constraint> ParticleSimulationModel::MakeConstraint(std::int32_t type, const std::uint32_t ids[4],
                                                                    const Vector3& stiffness,
                                                                    std::uint32_t iterationCount)
{
    switch (type)
    {
    case ConstraintType_PBD_Distance:
        return MakeInitialised<DistanceConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_PBD_Bending:
        return MakeInitialised<BendingConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_XPBD_Distance:
        return MakeCompliantDistance<CompliantDistanceConstraint>(*this, ids, stiffness);
    case ConstraintType_XPBD_Bending:
        return MakeInitialised<CompliantBendingConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_XPBD_DistanceX:
        return MakeCompliantDistance<CompliantDistanceConstraintExtended>(*this, ids, stiffness);
    case ConstraintType_PBD_ElastonStretchShear:
        return MakeInitialised<ElastonStretchShearConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_PBD_ElastonBendTwist:
        return MakeInitialised<ElastonBendTwistConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_XPBD_ElastonStretchShear:
        return MakeInitialised<CompliantElastonStretchShearConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_XPBD_ElastonBendTwist:
        return MakeInitialised<CompliantElastonBendTwistConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_PBD_ElastonCosserat:
        return MakeInitialised<ElastonCosseratConstraint>(*this, ids, stiffness, iterationCount);
    case ConstraintType_PBD_ElastonStretchShear2:
        return MakeInitialised<ElastonStretchShearConstraint2>(*this, ids, stiffness, iterationCount);
    case ConstraintType_PBD_ShapeMatching:
        return MakeCluster<ShapeMatchingConstraint4>(*this, ids, stiffness, iterationCount);
    case ConstraintType_PBD_ElastonShapeMatching:
        return MakeCluster<ElastonShapeMatchingConstraint4>(*this, ids, stiffness, iterationCount);
    default:
        ZANTIV_LOG_ERROR("Requested creation of unknown constraint type");
        throw std::runtime_error("Requested creation of unknown constraint type.");
    }
}

std::uint32_t ParticleSimulationModel::AddStretchShearConstraint(std::int32_t type, const std::uint32_t ids[4],
                                                                 const Vector3& stiffness, std::uint32_t iterationCount)
{
    const std::uint32_t orientation = GetEdgeOrientation(ids[0], ids[1], ids[2]);
    std::unique_ptr<Constraint> constraint;
    if (type == ConstraintType_PBD_StretchShear)
    {
        auto stretchShear = std::make_unique<StretchShearConstraint>();
        stretchShear->initConstraint(*this, ids, orientation, stiffness, iterationCount);
        constraint = std::move(stretchShear);
    }
    else
    {
        auto stretchShear = std::make_unique<CompliantStretchShearConstraint>();
        stretchShear->initConstraint(*this, ids, orientation, stiffness, iterationCount);
        constraint = std::move(stretchShear);
    }
    return StoreConstraint(std::move(constraint));
}

std::uint32_t ParticleSimulationModel::AddBendTwistConstraint(std::int32_t type, const std::uint32_t ids[4],
                                                              const Vector3& stiffness, std::uint32_t iterationCount)
{
    const std::uint32_t orientation0 = GetEdgeOrientation(ids[0], ids[1], ids[2]);
    const std::uint32_t orientation1 = GetEdgeOrientation(ids[1], ids[2], ids[3]);
    std::unique_ptr<Constraint> constraint;
    if (type == ConstraintType_PBD_BendTwist)
    {
        auto bendTwist = std::make_unique<BendTwistConstraint>();
        bendTwist->initConstraint(*this, ids, orientation0, orientation1, stiffness, iterationCount);
        constraint = std::move(bendTwist);
    }
    else
    {
        auto bendTwist = std::make_unique<CompliantBendTwistConstraint>();
        bendTwist->initConstraint(*this, ids, orientation0, orientation1, stiffness, iterationCount);
        constraint = std::move(bendTwist);
    }
    return StoreConstraint(std::move(constraint));
}

std::uint32_t ParticleSimulationModel::StoreConstraint(std::unique_ptr<Constraint> constraint)
{
    const std::uint32_t id = validConstraints_.AllocateId();
    if (id < constraints_.size())
    {
        constraints_[id] = std::move(constraint);
    }
    else
    {
        constraints_.push_back(std::move(constraint));
    }
    validConstraints_.Set(id, true);
    groupsInitialized_ = false;
    return id;
}

void ParticleSimulationModel::RemoveParticle(std::uint32_t id)
{
    if (!validParticles_.IsValid(id))
    {
        return;
    }
    validParticles_.Set(id, false);
    const std::uint32_t orientation = particles_.orientationIndices_[id];
    if (orientation != NoOrientation && validOrientations_.IsValid(orientation))
    {
        validOrientations_.Set(orientation, false);
    }
}

void ParticleSimulationModel::RemoveConstraint(std::uint32_t id)
{
    if (!validConstraints_.IsValid(id))
    {
        return;
    }
    validConstraints_.Set(id, false);
    std::unique_ptr<Constraint> constraint = std::move(constraints_[id]);
    switch (constraint->GetTypeId())
    {
    case ConstraintType_PBD_StretchShear:
    case ConstraintType_XPBD_StretchShear:
    case ConstraintType_PBD_BendTwist:
    case ConstraintType_XPBD_BendTwist:
        for (std::uint32_t i = 0; i < constraint->m_orientations.size(); ++i)
        {
            ReleaseEdgeOrientation(constraint->m_bodies[i + 1], constraint->m_bodies[i + 2]);
        }
        break;
    default:
        break;
    }
    groupsInitialized_ = false;
}

void ParticleSimulationModel::ReleaseEdgeOrientation(std::uint32_t p1, std::uint32_t p2)
{
    const auto edge = edgeOrientations_.find(EdgeKey(p1, p2));
    if (edge == edgeOrientations_.end() || !FindConstraintsUsingOrientation(edge->second, true).empty())
    {
        return;
    }
    validOrientations_.Set(edge->second, false);
    edgeOrientations_.erase(edge);
}

void ParticleSimulationModel::Clear()
{
    groupsInitialized_ = false;
    validParticles_.Clear();
    validOrientations_.Clear();
    validConstraints_.Clear();
    edgeOrientations_.clear();
    constraints_.clear();
    constraintGroups_.clear();
    velocityConstraintGroups_.clear();
    constraintIslands_.Clear();
    particles_.Clear();
    orientations_.Clear();
}

void ParticleSimulationModel::InitConstraintGroups()
{
    if (groupsInitialized_)
    {
        return;
    }
    const std::uint32_t particleCount = particles_.Size();
    constraintGroups_.clear();
    std::vector<std::vector<std::uint8_t>> marks;
    for (std::uint32_t c = 0; c < constraints_.size(); ++c)
    {
        if (!validConstraints_.IsValid(c))
        {
            continue;
        }
        const IdList& bodies = constraints_[c]->m_bodies;
        std::size_t group = 0;
        for (; group < constraintGroups_.size(); ++group)
        {
            const std::vector<std::uint8_t>& groupMarks = marks[group];
            bool free = true;
            for (const std::uint32_t particle : bodies)
            {
                free = free && groupMarks[particle] == 0;
            }
            if (free)
            {
                break;
            }
        }
        if (group == constraintGroups_.size())
        {
            constraintGroups_.emplace_back();
            marks.emplace_back(particleCount, std::uint8_t(0));
        }
        constraintGroups_[group].push_back(c);
        for (const std::uint32_t particle : bodies)
        {
            marks[group][particle] = 1;
        }
    }
    velocityConstraintGroups_.clear();
    for (const std::vector<std::uint32_t>& group : constraintGroups_)
    {
        std::vector<std::uint32_t> withPass;
        std::copy_if(group.begin(), group.end(), std::back_inserter(withPass),
                     [&](std::uint32_t c) { return constraints_[c]->HasVelocityPass(); });
        if (!withPass.empty())
        {
            velocityConstraintGroups_.push_back(std::move(withPass));
        }
    }
    constraintIslands_.Build(constraints_, constraintGroups_, particles_, orientations_.Size());
    groupsInitialized_ = true;
}

IdSet& ParticleSimulationModel::GetConstrainedParticles(IdSet& ids) const
{
    for (std::uint32_t c = 0; c < constraints_.size(); ++c)
    {
        if (validConstraints_.IsValid(c))
        {
            for (const std::uint32_t particle : constraints_[c]->m_bodies)
            {
                ids.Insert(particle);
            }
        }
    }
    return ids;
}

std::vector<std::uint32_t> ParticleSimulationModel::FindConstraintsUsingOrientation(std::uint32_t orientation,
                                                                                    bool stopAtFirst) const
{
    std::vector<std::uint32_t> found;
    for (std::uint32_t c = 0; c < constraints_.size(); ++c)
    {
        if (!validConstraints_.IsValid(c))
        {
            continue;
        }
        const IdList& orientations = constraints_[c]->m_orientations;
        if (std::find(orientations.begin(), orientations.end(), orientation) != orientations.end())
        {
            found.push_back(c);
            if (stopAtFirst)
            {
                break;
            }
        }
    }
    return found;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
