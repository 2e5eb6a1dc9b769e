#include "Zuvo/solver/RodConstraints.h"

#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/RodKernels.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

Quaternion RestDarbouxOfEdges(const ParticleSimulationModel& model, std::uint32_t o0, std::uint32_t o1)
{
    const auto& q = model.GetOrientations().rotations_;
    return ComputeDarbouxVector(q[o0], q[o1], Quaternion::Identity());
}

} // namespace

bool StretchShearConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                            std::uint32_t orientation, const Vector3& stiffness,
                                            std::uint32_t iterationCount)
{
    StoreBodies(ids);
    m_orientations[0] = orientation;
    SetStiffness(stiffness, iterationCount);
    m_restLength = model.Distance(ids[1], ids[2]) + 1e-6f;
    return true;
}

bool StretchShearConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveStretchShear(model, m_bodies[1], m_bodies[2], m_orientations[0], m_restLength, m_iterationStiffness);
    return true;
}

bool BendTwistConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                         std::uint32_t orientation0, std::uint32_t orientation1,
                                         const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    m_orientations[0] = orientation0;
    m_orientations[1] = orientation1;
    SetStiffness(stiffness, iterationCount);
    m_restDarbouxVector = RestDarbouxOfEdges(model, orientation0, orientation1);
    return true;
}

bool BendTwistConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveBendTwist(model, m_orientations[0], m_orientations[1], m_restDarbouxVector, m_iterationStiffness);
    return true;
}

bool CompliantStretchShearConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                     std::uint32_t orientation, const Vector3& stiffness,
                                                     std::uint32_t iterationCount)
{
    StoreBodies(ids);
    m_orientations[0] = orientation;
    SetStiffness(stiffness, iterationCount);
    m_lambda.setZero();
    m_restLength = model.Distance(ids[1], ids[2]) + 1e-6f;
    return true;
}

bool CompliantStretchShearConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveCompliantStretchShear(model, m_bodies[1], m_bodies[2], m_orientations[0], m_restLength, m_compliance,
                               m_lambda);
    return true;
}

bool CompliantBendTwistConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                  std::uint32_t orientation0, std::uint32_t orientation1,
                                                  const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    m_orientations[0] = orientation0;
    m_orientations[1] = orientation1;
    SetStiffness(stiffness, iterationCount);
    m_lambda.setZero();
    m_restDarbouxVector = RestDarbouxOfEdges(model, orientation0, orientation1);
    return true;
}

bool CompliantBendTwistConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveCompliantBendTwist(model, m_orientations[0], m_orientations[1], m_restDarbouxVector, m_compliance, m_lambda);
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
