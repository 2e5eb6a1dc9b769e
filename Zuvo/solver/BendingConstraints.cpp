#include "Zuvo/solver/BendingConstraints.h"

#include "Zuvo/solver/ParticleSimulationModel.h"

#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// The edges from the middle particle as unit vectors, and the cosine between them.
struct Angle
{
    Vector3 u1;
    Vector3 u2;
    float length1;
    float length2;
    float cosine;
};

Vector3 NormalizedOrZero(const Vector3& v)
{
    const float squared = v.squaredNorm();
    return squared > 0.0f ? Vector3(v / std::sqrt(squared)) : v;
}

bool StoreRest(const ParticleSimulationModel& model, Constraint& constraint, const std::uint32_t ids[],
               float& restCosine)
{
    constraint.StoreBodies(ids);
    const auto& x = model.GetParticles().positions_;
    const Vector3 e1 = NormalizedOrZero(x[ids[0]] - x[ids[1]]);
    const Vector3 e2 = NormalizedOrZero(x[ids[2]] - x[ids[1]]);
    restCosine = e1.dot(e2);
    return !std::isnan(restCosine);
}

// False when an edge is shorter than 1e-6.
bool MeasureAngle(const ParticleSimulationModel& model, const Constraint& constraint, Angle& angle)
{
    const auto& x = model.GetParticles().positions_;
    const Vector3 e1 = x[constraint.m_bodies[0]] - x[constraint.m_bodies[1]];
    const Vector3 e2 = x[constraint.m_bodies[2]] - x[constraint.m_bodies[1]];
    angle.length1 = e1.norm();
    angle.length2 = e2.norm();
    if (angle.length1 < 1e-6f || angle.length2 < 1e-6f)
    {
        return false;
    }
    angle.u1 = e1 / angle.length1;
    angle.u2 = e2 / angle.length2;
    angle.cosine = angle.u1.dot(angle.u2);
    return true;
}

// Moves each movable particle i by scale * w_i * g_i.
void ApplyGradients(ParticleSimulationModel& model, const Constraint& constraint, const Vector3 gradients[3],
                    const float inverseMasses[3], float scale)
{
    auto& x = model.GetParticles().positions_;
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        if (inverseMasses[i] != 0.0f)
        {
            x[constraint.m_bodies[i]] += scale * inverseMasses[i] * gradients[i];
        }
    }
}

void ReadInverseMasses(const ParticleSimulationModel& model, const Constraint& constraint, float inverseMasses[3])
{
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        inverseMasses[i] = model.GetParticles().inverseMasses_[constraint.m_bodies[i]];
    }
}

float WeightedSquaredNorm(const Vector3 gradients[3], const float inverseMasses[3])
{
    return inverseMasses[0] * gradients[0].squaredNorm() + inverseMasses[1] * gradients[1].squaredNorm() +
           inverseMasses[2] * gradients[2].squaredNorm();
}

} // namespace

bool BendingConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                       const Vector3& stiffness, std::uint32_t iterationCount)
{
    const bool valid = StoreRest(model, *this, ids, m_restCosine);
    SetStiffness(stiffness, iterationCount);
    return valid;
}

bool BendingConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    Angle angle;
    if (!MeasureAngle(model, *this, angle))
    {
        return false;
    }
    const float deviation = angle.cosine - m_restCosine;
    Vector3 gradients[3];
    gradients[0] = (angle.u2 - angle.cosine * angle.u1) * (2.0f * deviation / angle.length1);
    gradients[2] = (angle.u1 - angle.cosine * angle.u2) * (2.0f * deviation / angle.length2);
    gradients[1] = -gradients[0] - gradients[2];
    float inverseMasses[3];
    ReadInverseMasses(model, *this, inverseMasses);
    const float scale =
        -(deviation * deviation * m_iterationStiffness) / (WeightedSquaredNorm(gradients, inverseMasses) + 1e-6f);
    ApplyGradients(model, *this, gradients, inverseMasses, scale);
    return true;
}

bool CompliantBendingConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                const Vector3& stiffness, std::uint32_t iterationCount)
{
    const bool valid = StoreRest(model, *this, ids, m_restCosine);
    SetStiffness(stiffness, iterationCount);
    m_lambda = 0.0f;
    return valid;
}

bool CompliantBendingConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    Angle angle;
    if (!MeasureAngle(model, *this, angle))
    {
        return false;
    }
    Vector3 gradients[3];
    gradients[0] = (angle.u2 - angle.cosine * angle.u1) / angle.length1;
    gradients[2] = (angle.u1 - angle.cosine * angle.u2) / angle.length2;
    gradients[1] = -gradients[0] - gradients[2];
    float inverseMasses[3];
    ReadInverseMasses(model, *this, inverseMasses);
    const float deltaLambda = (-(angle.cosine - m_restCosine) - m_compliance * m_lambda) /
                              (WeightedSquaredNorm(gradients, inverseMasses) + 1e-6f + m_compliance);
    m_lambda += deltaLambda;
    ApplyGradients(model, *this, gradients, inverseMasses, deltaLambda);
    return true;
}

void CompliantBendingConstraint::SetStiffness(const Vector3& stiffness, std::uint32_t iterationCount)
{
    CompliantScalarConstraint::SetStiffness(stiffness, iterationCount);
    m_compliance /= 100.0f;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
