// One frame of the stand-in engine's strand dynamics for up to eight strips of one point count at once: their
// points, velocities and targets are laid side by side (point l of strip g at l * Lanes + g), so that every pass of
// a sub-step runs over all the strips together and the compiler can keep them in vector registers.
#pragma once

#include "StandIns/PhysicsAdapter/Colliders.h"

#include "Geometry/Native/Matrix.h"

#include <array>
#include <vector>

namespace Zantiv::PhysicsAdapter
{

/// Not shared between threads: each thread steps with a StrandGroupStep of its own, reusing its scratch.
class StrandGroupStep
{
public:
    static constexpr int Lanes = 8;

    /// One strip of the group, in the simulation's arrays (world space).
    struct Strip
    {
        Geometry::Vector3* positions = nullptr;
        Geometry::Vector3* velocities = nullptr;
        /// The rest distance from each point to the next one and to the one after it.
        const float* restLengths = nullptr;
        const float* bendLengths = nullptr;
        /// Where each point goes when it keeps its prepared shape (held points go there).
        const Geometry::Vector3* targets = nullptr;
        /// Velocities the host set since the last step (three floats a point), or null.
        const float* givenVelocities = nullptr;
        /// How far free points are pulled towards their targets in each sub-step (0 to 1).
        float groupPull = 0.0f;
    };

    struct Settings
    {
        Geometry::Vector3 gravity = Geometry::Vector3(0.0f, 0.0f, 0.0f);
        Geometry::Vector3 wind = Geometry::Vector3(0.0f, 0.0f, 0.0f);
        float damping = 0.0f;
        float drag = 0.0f;
        float lift = 0.0f;
        float density = 1.0f;
        /// Bending stiffness, 0 to 1.
        float stiffness = 0.0f;
        /// 0: speeds are not limited.
        float maximumVelocity = 0.0f;
        int subStepCount = 1;
        int iterationCount = 1;
        float timeStep = 0.0f;
        /// The first heldCount points of every strip are held.
        int heldCount = 0;
        /// Points up to this place along a strip (0 to 1) are pulled by groupPull.
        float groupExtent = 1.0f;
        float collisionRadius = 0.0f;
    };

    /// Moves the strips by the settings' time step; every strip has pointCount points; at most Lanes strips.
    void Run(const Strip* strips, int stripCount, int pointCount, const Settings& settings,
             const std::vector<const Collider*>& colliders);

private:
    using Axes = std::array<std::vector<float>, 3>;

    void Load(const Strip* strips, int stripCount);
    void Store(const Strip* strips, int stripCount) const;
    void Predict(const Settings& settings, float h, int remainingSubSteps);
    void Bend(const Settings& settings);
    void RestoreLengths(const Settings& settings);
    void PullAndCollide(const Settings& settings, const std::vector<const Collider*>& colliders);
    void TakeMoves(const Settings& settings, float h);

    int count_ = 0;
    int held_ = 0;
    Axes x_;
    Axes v_;
    Axes predicted_;
    Axes targets_;
    Axes corrections_;
    std::vector<float> restLengths_;
    std::vector<float> bendLengths_;
    std::array<float, Lanes> pull_{};
};

} // namespace Zantiv::PhysicsAdapter
