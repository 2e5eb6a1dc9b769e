// Constraint islands: what joins two constraints, the order of an island's members, when islands count as balanced,
// and position passes island by island giving the bits of the passes group by group, for every kind of constraint
// the chains, rods and Elastons use.
#include "Zuvo/solver/ConstraintIslands.h"
#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/SolverParallelism.h"
#include "Zuvo/solver/TimeStepParticleController.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ConstraintIslandsTests
{

using namespace Zantiv::Zuvo::PBD;

// A constraint over the given particles and orientations that does nothing.
class Marker : public ScalarConstraint
{
public:
    Marker(std::initializer_list<std::uint32_t> particles, std::initializer_list<std::uint32_t> orientations)
        : ScalarConstraint(std::uint32_t(particles.size()), std::uint32_t(orientations.size()))
    {
        std::uint32_t i = 0;
        for (const std::uint32_t particle : particles)
        {
            m_bodies[i++] = particle;
        }
        i = 0;
        for (const std::uint32_t orientation : orientations)
        {
            m_orientations[i++] = orientation;
        }
    }
    std::int32_t GetTypeId() const override { return ConstraintType_PBD_Distance; }
};

std::unique_ptr<Constraint> MarkerOf(std::initializer_list<std::uint32_t> particles,
                                     std::initializer_list<std::uint32_t> orientations = {})
{
    return std::make_unique<Marker>(particles, orientations);
}

// Eight plain particles, then two Elastons (particles 8 and 9, orientations 0 and 1), then a free orientation 2.
void AddMarkerParticles(ParticleSimulationModel& model)
{
    for (int i = 0; i < 8; ++i)
    {
        model.AddParticle(Vector3(float(i), 0, 0), Vector3::Zero(), 1.0f, Vector3::Zero(), 0);
    }
    for (int i = 0; i < 2; ++i)
    {
        model.AddElaston(Vector3(float(i), 1, 0), Vector3::Zero(), 1.0f, Vector3::Zero(), 0, Quaternion::Identity(),
                         Vector3::Zero(), Vector3::Ones(), false);
    }
    model.AddOrientation(Quaternion::Identity(), Vector3::Zero(), Vector3::Ones());
}

std::vector<std::vector<std::uint32_t>> Members(const ConstraintIslands& islands)
{
    std::vector<std::vector<std::uint32_t>> members;
    for (std::size_t island = 0; island < islands.Count(); ++island)
    {
        members.emplace_back(islands.Begin(island), islands.End(island));
    }
    return members;
}

TEST(ConstraintIslands, ConstraintsSharingAParticleOrAnOrientationShareAnIsland)
{
    ParticleSimulationModel model;
    AddMarkerParticles(model);
    auto& constraints = model.GetConstraints();
    constraints.push_back(MarkerOf({0, 1}));   // 0
    constraints.push_back(MarkerOf({2}, {2})); // 1
    constraints.push_back(MarkerOf({1, 3}));   // 2: by 1
    constraints.push_back(MarkerOf({4}, {2})); // 3: by 2
    constraints.push_back(MarkerOf({8}));      // 4
    constraints.push_back(MarkerOf({5}, {0})); // 5: by 8's
    constraints.push_back(MarkerOf({9, 6}));   // 6
    constraints.push_back(MarkerOf({7}));      // 7
    constraints.push_back(MarkerOf({6, 3}));   // 8: joins 0, 6
    // Islands are numbered as the groups first meet them, and list their members group by group.
    const std::vector<std::vector<std::uint32_t>> groups = {{7, 0, 3, 5}, {2, 4, 6}, {1, 8}};
    ConstraintIslands islands;
    islands.Build(constraints, groups, model.GetParticles(), model.GetOrientations().Size());
    const std::vector<std::vector<std::uint32_t>> expected = {{7}, {0, 2, 6, 8}, {3, 1}, {5, 4}};
    EXPECT_EQ(Members(islands), expected);
}

TEST(ConstraintIslands, AnIdOutsideTheArraysLeavesNoIslands)
{
    const std::vector<std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>> outside = {
        {{10}, {}}, {{0, 1}, {3}}, {{0}, {~0u}}};
    for (const auto& [particles, orientations] : outside)
    {
        ParticleSimulationModel model;
        AddMarkerParticles(model);
        auto& constraints = model.GetConstraints();
        constraints.push_back(MarkerOf({2, 3}));
        std::unique_ptr<Constraint> odd = MarkerOf({});
        odd->m_bodies = IdList(std::uint32_t(particles.size()));
        std::copy(particles.begin(), particles.end(), &odd->m_bodies[0]);
        odd->m_orientations = IdList(std::uint32_t(orientations.size()));
        if (!orientations.empty())
        {
            std::copy(orientations.begin(), orientations.end(), &odd->m_orientations[0]);
        }
        constraints.push_back(std::move(odd));
        ConstraintIslands islands;
        islands.Build(constraints, {{0, 1}}, model.GetParticles(), model.GetOrientations().Size());
        EXPECT_EQ(islands.Count(), 0u) << particles[0];
        EXPECT_FALSE(islands.Balanced());
    }
}

TEST(ConstraintIslands, BalancedWhenNoIslandHoldsMoreThanAThirtySecondOfTheConstraints)
{
    struct Case
    {
        std::uint32_t chains;
        std::uint32_t longChain;
        bool balanced;
    };
    // Chains of four particles (three constraints each), and one chain of longChain constraints.
    const Case cases[] = {{0, 0, false},  {1, 0, false}, {40, 0, true},  {32, 0, true},
                          {31, 0, false}, {40, 3, true}, {40, 10, false}};
    for (const Case& c : cases)
    {
        ParticleSimulationModel model;
        std::vector<std::vector<std::uint32_t>> groups(1);
        auto& constraints = model.GetConstraints();
        const auto addChain = [&](std::uint32_t links)
        {
            const std::uint32_t first = model.GetParticles().Size();
            for (std::uint32_t i = 0; i <= links; ++i)
            {
                model.AddParticle(Vector3::Zero(), Vector3::Zero(), 1.0f, Vector3::Zero(), 0);
            }
            for (std::uint32_t i = 0; i < links; ++i)
            {
                groups[0].push_back(std::uint32_t(constraints.size()));
                constraints.push_back(MarkerOf({first + i, first + i + 1}));
            }
        };
        for (std::uint32_t chain = 0; chain < c.chains; ++chain)
        {
            addChain(3);
        }
        if (c.longChain > 0)
        {
            addChain(c.longChain);
        }
        ConstraintIslands islands;
        islands.Build(constraints, groups, model.GetParticles(), 0);
        EXPECT_EQ(islands.Balanced(), c.balanced) << c.chains << " chains, " << c.longChain;
    }
}

// Particles along chains of eight, with velocities that bend and stretch them.
void AddChainParticles(ParticleSimulationModel& model, std::uint32_t chains, bool elastons)
{
    for (std::uint32_t chain = 0; chain < chains; ++chain)
    {
        for (std::uint32_t i = 0; i < 8; ++i)
        {
            const Vector3 x(0.1f * float(chain) + 0.01f * std::cos(float(chain * i)), 0.1f * float(i),
                            0.01f * std::sin(float(chain + i)));
            const Vector3 v(std::cos(float(3 * chain + i)), -1.0f, 0.5f * std::sin(float(chain * i)));
            const float mass = i == 0 ? 0.0f : 1.0f + 0.1f * float(i);
            if (elastons)
            {
                const Quaternion q(Eigen::AngleAxisf(0.1f * float(i), Vector3(0.3f, 1.0f, 0.2f).normalized()));
                model.AddElaston(x, v, mass, Vector3::Constant(0.01f), 0, q, Vector3(0.5f, 0.0f, float(i % 3)),
                                 Vector3::Ones(), false);
            }
            else
            {
                model.AddParticle(x, v, mass, Vector3::Zero(), 0);
            }
        }
    }
}

void AddOverChains(ParticleSimulationModel& model, std::uint32_t chains, std::int32_t type, std::uint32_t span,
                   float stiffness)
{
    for (std::uint32_t chain = 0; chain < chains; ++chain)
    {
        for (std::uint32_t i = 0; i + span <= 8; ++i)
        {
            std::uint32_t ids[4] = {0, 0, 0, 0};
            for (std::uint32_t k = 0; k < span; ++k)
            {
                ids[k] = 8 * chain + i + k;
            }
            model.AddConstraint(type, ids, Vector3::Constant(stiffness), 5);
        }
    }
}

struct Scene
{
    const char* name;
    std::function<void(ParticleSimulationModel&)> build;
    bool balanced;
};

const std::vector<Scene>& Scenes()
{
    static const std::vector<Scene> scenes = {
        {"distance and bending",
         [](ParticleSimulationModel& m)
         {
             AddChainParticles(m, 64, false);
             AddOverChains(m, 64, ConstraintType_PBD_Distance, 2, 0.9f);
             AddOverChains(m, 64, ConstraintType_PBD_Bending, 3, 0.3f);
         },
         true},
        {"compliant distance and bending",
         [](ParticleSimulationModel& m)
         {
             AddChainParticles(m, 64, false);
             AddOverChains(m, 64, ConstraintType_XPBD_Distance, 2, 100.0f);
             AddOverChains(m, 64, ConstraintType_XPBD_DistanceX, 2, 50.0f);
             AddOverChains(m, 64, ConstraintType_XPBD_Bending, 3, 20.0f);
         },
         true},
        {"rods",
         [](ParticleSimulationModel& m)
         {
             AddChainParticles(m, 64, false);
             AddOverChains(m, 64, ConstraintType_PBD_StretchShear, 3, 0.8f);
             AddOverChains(m, 64, ConstraintType_XPBD_BendTwist, 4, 10.0f);
             AddOverChains(m, 64, ConstraintType_PBD_BendTwist, 4, 0.5f);
         },
         true},
        {"Elaston rods",
         [](ParticleSimulationModel& m)
         {
             AddChainParticles(m, 64, true);
             AddOverChains(m, 64, ConstraintType_PBD_ElastonStretchShear, 3, 0.8f);
             AddOverChains(m, 64, ConstraintType_XPBD_ElastonBendTwist, 2, 10.0f);
             AddOverChains(m, 64, ConstraintType_PBD_ElastonShapeMatching, 4, 0.4f);
         },
         true},
        {"one island of all chains",
         [](ParticleSimulationModel& m)
         {
             AddChainParticles(m, 64, false);
             AddOverChains(m, 64, ConstraintType_PBD_Distance, 2, 0.9f);
             AddOverChains(m, 64, ConstraintType_PBD_Bending, 3, 0.3f);
             for (std::uint32_t chain = 0; chain + 1 < 64; ++chain)
             {
                 const std::uint32_t tips[4] = {8 * chain + 7, 8 * chain + 15, 0, 0};
                 m.AddConstraint(ConstraintType_PBD_Distance, tips, Vector3::Constant(0.5f), 5);
             }
         },
         false},
    };
    return scenes;
}

// The order the islands must reproduce: every pass over the groups in turn, each group's constraints in order.
void ProjectGroupByGroup(ParticleSimulationModel& model, std::int32_t passes)
{
    model.InitConstraintGroups();
    for (std::int32_t pass = 0; pass < passes; ++pass)
    {
        for (const std::vector<std::uint32_t>& group : model.GetConstraintGroups())
        {
            for (const std::uint32_t c : group)
            {
                Constraint& constraint = *model.GetConstraints()[c];
                if (pass == 0)
                {
                    constraint.ResetLambda();
                }
                constraint.updateConstraint(model);
                constraint.solvePositionConstraint(model);
            }
        }
    }
}

template <class T>
void Append(std::string& bytes, const std::vector<T>& values)
{
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

std::string Snapshot(const ParticleSimulationModel& model)
{
    std::string bytes;
    Append(bytes, model.GetParticles().positions_);
    Append(bytes, model.GetOrientations().rotations_);
    for (const auto& constraint : model.GetConstraints())
    {
        const float lambda = constraint->GetLambda();
        bytes.append(reinterpret_cast<const char*>(&lambda), sizeof(lambda));
    }
    return bytes;
}

// Three steps of integration and position passes, through the controller or group by group; threads 0 turns the
// parallel switch off.
std::string Simulate(const Scene& scene, bool byGroups, int threads)
{
    ParticleSimulationModel model;
    scene.build(model);
    TimeStepParticleController controller;
    Zantiv::Zuvo::SetParallelEnabled(threads > 0);
    {
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(std::max(threads, 1)));
        for (int step = 0; step < 3; ++step)
        {
            controller.Step1_Integration(model, 0.02f);
            if (byGroups)
            {
                ProjectGroupByGroup(model, controller.m_positionIterCount);
            }
            else
            {
                controller.SolvePositionConstraints(model);
            }
        }
    }
    Zantiv::Zuvo::SetParallelEnabled(true);
    EXPECT_EQ(model.GetConstraintIslands().Balanced(), scene.balanced) << scene.name;
    return Snapshot(model);
}

TEST(ConstraintIslands, PassesIslandByIslandGiveTheBitsOfThePassesGroupByGroup)
{
    for (const Scene& scene : Scenes())
    {
        const std::string reference = Simulate(scene, true, 0);
        for (const int threads : {0, 1, 2, 8})
        {
            EXPECT_TRUE(Simulate(scene, false, threads) == reference) << scene.name << " on " << threads << " threads";
        }
    }
}

TEST(ConstraintIslands, TheScenesMoveTheirParticlesAndOrientations)
{
    for (const Scene& scene : Scenes())
    {
        ParticleSimulationModel model;
        scene.build(model);
        const auto positions = model.GetParticles().positions_;
        const auto rotations = model.GetOrientations().rotations_;
        TimeStepParticleController controller;
        controller.Step1_Integration(model, 0.02f);
        const auto integrated = model.GetParticles().positions_;
        controller.SolvePositionConstraints(model);
        EXPECT_NE(model.GetParticles().positions_, integrated) << scene.name << ": the passes move particles";
        bool turned = false;
        for (std::size_t o = 0; o < rotations.size(); ++o)
        {
            turned = turned || model.GetOrientations().rotations_[o].coeffs() != rotations[o].coeffs();
        }
        EXPECT_EQ(turned, !rotations.empty()) << scene.name;
        EXPECT_NE(positions, integrated);
    }
}

} // namespace ConstraintIslandsTests
