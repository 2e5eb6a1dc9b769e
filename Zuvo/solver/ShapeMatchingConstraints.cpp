#include "Zuvo/solver/ShapeMatchingConstraints.h"

#include "NativeTools/RaiseAssertFailure.h"
#include "Zuvo/solver/MatrixDecompositions.h"
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/ShapeMatchingKernels.h"

#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace ShapeMatchingConstraintsDetail
{

// The weight of a particle in the cluster's sums: an immovable particle weighs 1e6.
float MassOf(float inverseMass)
{
    return 1.0f / (inverseMass + 1e-6f);
}

// The share of an orientation in the moment matrices.
Matrix3 OrientationMoment(const OrientationData& orientations, std::uint32_t orientation)
{
    return (0.2f / (orientations.inverseInertias_[orientation] + 1e-6f)) *
           orientations.rotations_[orientation].toRotationMatrix();
}

void CheckIdCount(Span<const std::uint32_t> particleIds, const IdList& bodies, const Log::Location& location)
{
    if (particleIds.size() != static_cast<std::int32_t>(bodies.size()))
    {
        RaiseAssertFailure<std::logic_error>("particleIds.size() == int( m_bodies.size() )", "", location);
    }
}

} // namespace ShapeMatchingConstraintsDetail

using namespace ShapeMatchingConstraintsDetail;

ShapeMatchingConstraint::ShapeMatchingConstraint(std::uint32_t particleCount)
    : ScalarConstraint(particleCount, 0)
    , m_inverseMasses(particleCount)
    , m_restPositions(particleCount)
    , m_positions(particleCount)
    , m_corrections(particleCount)
    , m_clusterCounts(particleCount)
{
}

bool ShapeMatchingConstraint::initConstraint(ParticleSimulationModel& model, Span<const std::uint32_t> particleIds,
                                             const Vector3& stiffness, std::uint32_t iterationCount)
{
    CheckIdCount(particleIds, m_bodies, ZANTIV_LOCATION);
    const ParticleData& particles = model.GetParticles();
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i)
    {
        m_bodies[i] = particleIds[static_cast<std::int32_t>(i)];
        m_restPositions[i] = particles.positions_[m_bodies[i]];
        m_inverseMasses[i] = particles.inverseMasses_[m_bodies[i]];
        m_clusterCounts[i] = 1;
    }
    SetStiffness(stiffness, iterationCount);
    return InitShapeMatching(m_restPositions.data(), m_inverseMasses.data(), static_cast<int>(m_bodies.size()),
                             m_restCenter, m_inverseRestMatrix);
}

bool ShapeMatchingConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    ParticleData& particles = model.GetParticles();
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i)
    {
        m_positions[i] = particles.positions_[m_bodies[i]];
    }
    if (!ProjectShapeMatching(m_restPositions.data(), m_positions.data(), m_inverseMasses.data(),
                              static_cast<int>(m_bodies.size()), m_restCenter, m_inverseRestMatrix,
                              m_iterationStiffness, false, m_corrections.data(), nullptr))
    {
        return false;
    }
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i)
    {
        if (m_inverseMasses[i] != 0.0f)
        {
            particles.positions_[m_bodies[i]] += m_corrections[i] / static_cast<float>(m_clusterCounts[i]);
        }
    }
    return true;
}

ElastonShapeMatchingConstraint::ElastonShapeMatchingConstraint(std::uint32_t particleCount)
    : ScalarConstraint(particleCount, particleCount)
    , m_inverseMasses(particleCount)
    , m_restPositions(particleCount)
    , m_positions(particleCount)
    , m_clusterCounts(particleCount)
    , m_restRotations(particleCount, Quaternion::Identity())
{
}

bool ElastonShapeMatchingConstraint::initConstraint(ParticleSimulationModel& model,
                                                    Span<const std::uint32_t> particleIds, const Vector3& stiffness,
                                                    std::uint32_t iterationCount)
{
    CheckIdCount(particleIds, m_bodies, ZANTIV_LOCATION);
    SetStiffness(stiffness, iterationCount);
    m_inverseRestMatrix.setIdentity();
    m_restCenter.setZero();
    if (m_bodies.size() == 0)
    {
        return false;
    }
    const ParticleData& particles = model.GetParticles();
    const OrientationData& orientations = model.GetOrientations();
    Matrix3 moments = Matrix3::Zero();
    float totalMass = 0.0f;
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i)
    {
        m_bodies[i] = particleIds[static_cast<std::int32_t>(i)];
        m_orientations[i] = particles.orientationIndices_[m_bodies[i]];
        const Vector3& x0 = particles.positions_[m_bodies[i]];
        m_restPositions[i] = x0;
        m_inverseMasses[i] = particles.inverseMasses_[m_bodies[i]];
        m_clusterCounts[i] = 1;
        const float mass = MassOf(m_inverseMasses[i]);
        m_restCenter += mass * x0;
        moments += mass * x0 * x0.transpose();
        totalMass += mass;
        if (m_orientations[i] != NoOrientation)
        {
            moments += OrientationMoment(orientations, m_orientations[i]);
            m_restRotations[i] = orientations.rotations_[m_orientations[i]];
        }
    }
    if (totalMass == 0.0f)
    {
        return false;
    }
    m_restCenter /= totalMass;
    moments -= totalMass * m_restCenter * m_restCenter.transpose();
    if (std::abs(moments.determinant()) < 1e-6f)
    {
        return false;
    }
    m_inverseRestMatrix = moments.inverse();
    return true;
}

bool ElastonShapeMatchingConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    if (m_bodies.size() == 0)
    {
        return false;
    }
    ParticleData& particles = model.GetParticles();
    OrientationData& orientations = model.GetOrientations();
    Vector3 centre = Vector3::Zero();
    Matrix3 moments = Matrix3::Zero();
    float totalMass = 0.0f;
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i)
    {
        const Vector3& x = particles.positions_[m_bodies[i]];
        m_positions[i] = x;
        const float mass = MassOf(m_inverseMasses[i]);
        centre += mass * x;
        moments += mass * x * m_restPositions[i].transpose();
        totalMass += mass;
        if (m_orientations[i] != NoOrientation)
        {
            moments += OrientationMoment(orientations, m_orientations[i]);
        }
    }
    if (totalMass == 0.0f)
    {
        return false;
    }
    centre /= totalMass;
    moments -= totalMass * centre * m_restCenter.transpose();
    Matrix3 rotation;
    PolarDecompositionIterative(moments * m_inverseRestMatrix, 1e-6f, rotation);
    const Quaternion clusterRotation(rotation);
    const float k = m_iterationStiffness;
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i)
    {
        if (m_inverseMasses[i] == 0.0f)
        {
            continue;
        }
        const Vector3 goal = rotation * (m_restPositions[i] - m_restCenter) + centre;
        particles.positions_[m_bodies[i]] += k * (goal - m_positions[i]) / static_cast<float>(m_clusterCounts[i]);
        if (m_orientations[i] != NoOrientation)
        {
            Quaternion& q = orientations.rotations_[m_orientations[i]];
            Quaternion goalRotation = clusterRotation * m_restRotations[i];
            if (goalRotation.dot(q) < 0.0f)
            {
                goalRotation.coeffs() = -goalRotation.coeffs();
            }
            q.coeffs() += k * (goalRotation.coeffs() - q.coeffs());
            if (q.squaredNorm() > 0.0f)
            {
                q.normalize();
            }
        }
    }
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
