#include "Zuvo/solver/TimeStepParticleController.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/SolverParallelism.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

constexpr std::size_t PrefetchDistance = 16;
// Islands a task of the position passes takes.
constexpr std::size_t IslandBlock = 16;

// Calls function for every constraint of one group, the group's constraints side by side: they share no
// particle.
template <class Function>
void ForEachInGroup(ParticleSimulationModel& model, const std::vector<std::uint32_t>& group, Function function)
{
    auto& constraints = model.GetConstraints();
    auto visit = [&](std::size_t begin, std::size_t end)
    {
        for (std::size_t j = begin; j < end; ++j)
        {
            // Constraint objects of one group lie far apart: fetch the ones a few steps ahead early.
            if (j + PrefetchDistance < end)
            {
                __builtin_prefetch(constraints[group[j + PrefetchDistance]].get());
            }
            function(*constraints[group[j]]);
        }
    };
    if (IsParallelEnabled() && group.size() > 1)
    {
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, group.size(), 1),
            [&](const tbb::blocked_range<std::size_t>& range) { visit(range.begin(), range.end()); },
            tbb::auto_partitioner());
    }
    else
    {
        visit(0, group.size());
    }
}

// One position pass over one group: ResetLambda first in pass 0, then updateConstraint and
// solvePositionConstraint, each constraint on one thread.
void ProjectGroup(ParticleSimulationModel& model, const std::vector<std::uint32_t>& group, bool firstPass)
{
    ForEachInGroup(model, group,
                   [&](Constraint& constraint)
                   {
                       if (firstPass)
                       {
                           constraint.ResetLambda();
                       }
                       constraint.updateConstraint(model);
                       constraint.solvePositionConstraint(model);
                   });
}

// Every position pass over each island in turn, islands side by side: an island's constraints share nothing with
// another island's, and run in the order the passes over the groups give them.
void ProjectIslands(ParticleSimulationModel& model, std::int32_t passes)
{
    const ConstraintIslands& islands = model.GetConstraintIslands();
    auto& constraints = model.GetConstraints();
    ForEachBlock(islands.Count(), IslandBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t island = begin; island < end; ++island)
                     {
                         for (std::int32_t pass = 0; pass < passes; ++pass)
                         {
                             for (const std::uint32_t* c = islands.Begin(island); c != islands.End(island); ++c)
                             {
                                 Constraint& constraint = *constraints[*c];
                                 if (pass == 0)
                                 {
                                     constraint.ResetLambda();
                                 }
                                 constraint.updateConstraint(model);
                                 constraint.solvePositionConstraint(model);
                             }
                         }
                     }
                 });
}

// Calls function for every grouped constraint with a velocity pass, group after group; the others' velocity
// calls do nothing.
template <class Function>
void ForEachVelocityConstraint(ParticleSimulationModel& model, Function function)
{
    for (const auto& group : model.GetVelocityConstraintGroups())
    {
        ForEachInGroup(model, group, function);
    }
}

void ClampSpeed(ParticleData& particles, std::uint32_t i, float dt, float maxSpeed, float minSpeed)
{
    Vector3& velocity = particles.velocities_[i];
    const float speed = velocity.norm();
    if (speed > maxSpeed)
    {
        velocity *= maxSpeed / speed;
        particles.positions_[i] = particles.previousPositions_[i] + dt * velocity;
        ZANTIV_LOG_DEBUG("Velocity of particle {} too large: v = {}, clipping", i, speed);
    }
    else if (speed < minSpeed)
    {
        velocity.setZero();
        ZANTIV_LOG_DEBUG("Velocity of particle {} too small: v = {}, setting to zero", i, speed);
    }
}

} // namespace

void TimeStepParticleController::Step1_Integration(ParticleSimulationModel& model, float dt)
{
    if (!(dt > 0.0f))
    {
        return;
    }
    ParticleData& particles = model.GetParticles();
    ForEachBlock(particles.Size(), ParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (auto i = static_cast<std::uint32_t>(begin); i < end; ++i)
                     {
                         if (model.IsValidParticle(i) && particles.inverseMasses_[i] != 0.0f)
                         {
                             particles.positions_[i] += dt * particles.velocities_[i];
                         }
                     }
                 });
    OrientationData& orientations = model.GetOrientations();
    ForEachBlock(orientations.Size(), ParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (auto i = static_cast<std::uint32_t>(begin); i < end; ++i)
                     {
                         if (model.IsValidOrientation(i) && orientations.inverseInertias_[i] != 0.0f)
                         {
                             Quaternion& q = orientations.rotations_[i];
                             AddScaledAndNormalize(q, PureQuaternion(orientations.angularVelocities_[i]) * q,
                                                   0.5f * dt);
                         }
                     }
                 });
}

void TimeStepParticleController::Step2_PositionConstraints(ParticleSimulationModel& model, float)
{
    SolvePositionConstraints(model);
}

void TimeStepParticleController::Step3_VelocityUpdate(ParticleSimulationModel& model, float dt)
{
    if (!(dt > 0.0f))
    {
        return;
    }
    const float inverseDt = 1.0f / dt;
    ParticleData& particles = model.GetParticles();
    ForEachBlock(particles.Size(), ParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (auto i = static_cast<std::uint32_t>(begin); i < end; ++i)
                     {
                         if (!model.IsValidParticle(i))
                         {
                             continue;
                         }
                         particles.velocities_[i] =
                             (particles.positions_[i] - particles.previousPositions_[i]) * inverseDt;
                         if (particles.inverseMasses_[i] != 0.0f)
                         {
                             ClampSpeed(particles, i, dt, m_maxSpeed, m_minSpeed);
                         }
                     }
                 });
    OrientationData& orientations = model.GetOrientations();
    ForEachBlock(orientations.Size(), ParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (auto i = static_cast<std::uint32_t>(begin); i < end; ++i)
                     {
                         if (model.IsValidOrientation(i) && orientations.inverseInertias_[i] != 0.0f)
                         {
                             const Quaternion r =
                                 orientations.rotations_[i] * orientations.previousRotations_[i].conjugate();
                             orientations.angularVelocities_[i] = (2.0f * inverseDt) * r.vec();
                         }
                     }
                 });
}

void TimeStepParticleController::StorePreviousState(ParticleSimulationModel& model)
{
    ParticleData& particles = model.GetParticles();
    ForEachBlock(particles.Size(), ParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (auto i = static_cast<std::uint32_t>(begin); i < end; ++i)
                     {
                         if (model.IsValidParticle(i))
                         {
                             particles.previousPositions_[i] = particles.positions_[i];
                         }
                     }
                 });
    OrientationData& orientations = model.GetOrientations();
    ForEachBlock(orientations.Size(), ParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (auto i = static_cast<std::uint32_t>(begin); i < end; ++i)
                     {
                         if (model.IsValidOrientation(i))
                         {
                             orientations.previousRotations_[i] = orientations.rotations_[i];
                         }
                     }
                 });
}

void TimeStepParticleController::PrepareVelocityConstraints(ParticleSimulationModel& model)
{
    model.InitConstraintGroups();
    ForEachVelocityConstraint(model, [&](Constraint& constraint) { constraint.updateConstraint(model); });
}

void TimeStepParticleController::VelocityConstraintPass(ParticleSimulationModel& model)
{
    ForEachVelocityConstraint(model, [&](Constraint& constraint) { constraint.solveVelocityConstraint(model); });
}

void TimeStepParticleController::SolvePositionConstraints(ParticleSimulationModel& model)
{
    model.InitConstraintGroups();
    if (model.GetConstraintIslands().Balanced())
    {
        ProjectIslands(model, m_positionIterCount);
        return;
    }
    for (std::int32_t pass = 0; pass < m_positionIterCount; ++pass)
    {
        for (const auto& group : model.GetConstraintGroups())
        {
            ProjectGroup(model, group, pass == 0);
        }
    }
}

void TimeStepParticleController::Step(ParticleSimulationModel& model, float dt)
{
    Step1_Integration(model, dt);
    SolvePositionConstraints(model);
    Step3_VelocityUpdate(model, dt);
    StorePreviousState(model);
    PrepareVelocityConstraints(model);
    for (std::int32_t pass = 0; pass < m_velocityIterCount; ++pass)
    {
        VelocityConstraintPass(model);
    }
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
