// The stand-in engine's strand sub-steps, over strips side by side.
#include "StandIns/PhysicsAdapter/StrandGroupStep.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::PhysicsAdapter
{

using Geometry::Vector3;

namespace
{

constexpr int L = StrandGroupStep::Lanes;
/// The share of its successor's length correction a point's velocity leaves out.
constexpr float CorrectionDamping = 0.9f;

/// 1 / length, or 0 for a zero length.
float InverseLength(float lengthSquared)
{
    return lengthSquared > 0.0f ? 1.0f / std::sqrt(lengthSquared) : 0.0f;
}

} // namespace

void StrandGroupStep::Load(const Strip* strips, int stripCount)
{
    const std::size_t size = std::size_t(count_) * L;
    for (Axes* axes : {&x_, &v_, &predicted_, &targets_, &corrections_})
    {
        for (std::vector<float>& axis : *axes)
        {
            axis.resize(size);
        }
    }
    restLengths_.resize(size);
    bendLengths_.resize(size);
    // Lanes without a strip repeat the last strip; they are never stored.
    for (int g = 0; g < L; ++g)
    {
        const Strip& strip = strips[std::min(g, stripCount - 1)];
        pull_[std::size_t(g)] = strip.groupPull;
        for (int l = 0; l < count_; ++l)
        {
            const std::size_t i = std::size_t(l * L + g);
            const bool given = strip.givenVelocities != nullptr && l >= held_;
            for (int k = 0; k < 3; ++k)
            {
                x_[k][i] = strip.positions[l][k];
                v_[k][i] = given ? strip.givenVelocities[l * 3 + k] : strip.velocities[l][k];
                targets_[k][i] = strip.targets[l][k];
            }
            restLengths_[i] = strip.restLengths[l];
            bendLengths_[i] = strip.bendLengths[l];
        }
    }
}

void StrandGroupStep::Store(const Strip* strips, int stripCount) const
{
    for (int g = 0; g < stripCount; ++g)
    {
        for (int l = 0; l < count_; ++l)
        {
            const std::size_t i = std::size_t(l * L + g);
            strips[g].positions[l] = Vector3(x_[0][i], x_[1][i], x_[2][i]);
            strips[g].velocities[l] = Vector3(v_[0][i], v_[1][i], v_[2][i]);
        }
    }
}

void StrandGroupStep::Predict(const Settings& settings, float h, int remainingSubSteps)
{
    // Held points reach their targets at the last sub-step, in equal moves.
    const float share = 1.0f / float(remainingSubSteps);
    const std::size_t heldEnd = std::size_t(held_) * L;
    for (int k = 0; k < 3; ++k)
    {
        for (std::size_t i = 0; i < heldEnd; ++i)
        {
            predicted_[k][i] = x_[k][i] + (targets_[k][i] - x_[k][i]) * share;
        }
    }
    const float keep = std::max(0.0f, 1.0f - settings.damping * h);
    const std::size_t end = std::size_t(count_) * L;
    if (settings.drag != 0.0f || settings.lift != 0.0f)
    {
        // Air acts on the velocity relative to the wind: drag on all of it, lift on the part across the strip.
        const float toAcceleration = 1.0f / settings.density;
        for (std::size_t i = heldEnd; i < end; ++i)
        {
            const std::size_t l = i / L;
            const std::size_t a = l + 1 < std::size_t(count_) ? i : i - L;
            const std::size_t b = a + L;
            float tangent[3] = {0.0f, 0.0f, 0.0f};
            for (int k = 0; count_ > 1 && k < 3; ++k)
            {
                tangent[k] = x_[k][b] - x_[k][a];
            }
            const float inverse =
                InverseLength(tangent[0] * tangent[0] + tangent[1] * tangent[1] + tangent[2] * tangent[2]);
            float relative[3];
            float along = 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                tangent[k] *= inverse;
                relative[k] = v_[k][i] - settings.wind[k];
                along += relative[k] * tangent[k];
            }
            for (int k = 0; k < 3; ++k)
            {
                const float across = relative[k] - tangent[k] * along;
                const float air = (relative[k] * settings.drag + across * settings.lift) * toAcceleration;
                v_[k][i] = (v_[k][i] + (settings.gravity[k] - air) * h) * keep;
            }
        }
    }
    else
    {
        for (int k = 0; k < 3; ++k)
        {
            const float gravity = settings.gravity[k];
            for (std::size_t i = heldEnd; i < end; ++i)
            {
                v_[k][i] = (v_[k][i] + gravity * h) * keep;
            }
        }
    }
    for (int k = 0; k < 3; ++k)
    {
        for (std::size_t i = heldEnd; i < end; ++i)
        {
            predicted_[k][i] = x_[k][i] + v_[k][i] * h;
        }
    }
}

void StrandGroupStep::Bend(const Settings& settings)
{
    float* px = predicted_[0].data();
    float* py = predicted_[1].data();
    float* pz = predicted_[2].data();
    for (int l = 0; l + 2 < count_; ++l)
    {
        const float wa = l < held_ ? 0.0f : 1.0f;
        const float wb = l + 2 < held_ ? 0.0f : 1.0f;
        if (wa + wb == 0.0f)
        {
            continue;
        }
        const float strength = settings.stiffness / (wa + wb);
        const int a = l * L;
        const int b = (l + 2) * L;
        for (int g = 0; g < L; ++g)
        {
            const float dx = px[b + g] - px[a + g];
            const float dy = py[b + g] - py[a + g];
            const float dz = pz[b + g] - pz[a + g];
            const float squared = dx * dx + dy * dy + dz * dz;
            const float inverse = InverseLength(squared);
            const float c = strength * (1.0f - bendLengths_[std::size_t(a + g)] * inverse);
            const float cx = squared > 0.0f ? dx * c : 0.0f;
            const float cy = squared > 0.0f ? dy * c : 0.0f;
            const float cz = squared > 0.0f ? dz * c : 0.0f;
            px[a + g] += cx * wa;
            py[a + g] += cy * wa;
            pz[a + g] += cz * wa;
            px[b + g] -= cx * wb;
            py[b + g] -= cy * wb;
            pz[b + g] -= cz * wb;
        }
    }
}

void StrandGroupStep::RestoreLengths(const Settings&)
{
    // Every free point goes back to its segment's rest length from the point before it, from the root to the tip:
    // strands do not stretch. The moves are kept: the velocities take them back in part (TakeMoves).
    for (std::vector<float>& axis : corrections_)
    {
        std::fill(axis.begin(), axis.end(), 0.0f);
    }
    float* px = predicted_[0].data();
    float* py = predicted_[1].data();
    float* pz = predicted_[2].data();
    for (int l = std::max(held_, 1); l < count_; ++l)
    {
        const int a = (l - 1) * L;
        const int b = l * L;
        for (int g = 0; g < L; ++g)
        {
            const float dx = px[b + g] - px[a + g];
            const float dy = py[b + g] - py[a + g];
            const float dz = pz[b + g] - pz[a + g];
            const float squared = dx * dx + dy * dy + dz * dz;
            const float scale = squared > 0.0f ? restLengths_[std::size_t(a + g)] * InverseLength(squared) : 1.0f;
            const float nx = px[a + g] + dx * scale;
            const float ny = py[a + g] + dy * scale;
            const float nz = pz[a + g] + dz * scale;
            corrections_[0][std::size_t(b + g)] = nx - px[b + g];
            corrections_[1][std::size_t(b + g)] = ny - py[b + g];
            corrections_[2][std::size_t(b + g)] = nz - pz[b + g];
            px[b + g] = nx;
            py[b + g] = ny;
            pz[b + g] = nz;
        }
    }
}

void StrandGroupStep::PullAndCollide(const Settings& settings, const std::vector<const Collider*>& colliders)
{
    const float reach = settings.groupExtent * float(count_ - 1);
    for (int l = held_; l < count_ && float(l) <= reach; ++l)
    {
        for (int g = 0; g < L; ++g)
        {
            const std::size_t i = std::size_t(l * L + g);
            for (int k = 0; k < 3; ++k)
            {
                predicted_[k][i] += (targets_[k][i] - predicted_[k][i]) * pull_[std::size_t(g)];
            }
        }
    }
    if (colliders.empty())
    {
        return;
    }
    for (std::size_t i = std::size_t(held_) * L; i < std::size_t(count_) * L; ++i)
    {
        Vector3 position(predicted_[0][i], predicted_[1][i], predicted_[2][i]);
        Vector3 move = position - Vector3(x_[0][i], x_[1][i], x_[2][i]);
        CollideWithAll(colliders, position, move, settings.collisionRadius);
        for (int k = 0; k < 3; ++k)
        {
            predicted_[k][i] = position[k];
        }
    }
}

void StrandGroupStep::TakeMoves(const Settings& settings, float h)
{
    // A point's velocity leaves out most of the length correction its successor took: without it, restoring the
    // lengths from the root outwards would feed the strand energy.
    const std::size_t end = std::size_t(count_) * L;
    const float inverseH = 1.0f / h;
    for (int k = 0; k < 3; ++k)
    {
        for (std::size_t i = 0; i < end; ++i)
        {
            const float next = i + L < end ? corrections_[k][i + L] : 0.0f;
            v_[k][i] = (predicted_[k][i] - x_[k][i] - next * CorrectionDamping) * inverseH;
            x_[k][i] = predicted_[k][i];
        }
    }
    if (settings.maximumVelocity > 0.0f)
    {
        const float limit = settings.maximumVelocity;
        for (std::size_t i = 0; i < end; ++i)
        {
            const float squared = v_[0][i] * v_[0][i] + v_[1][i] * v_[1][i] + v_[2][i] * v_[2][i];
            const float scale = squared > limit * limit ? limit / std::sqrt(squared) : 1.0f;
            for (int k = 0; k < 3; ++k)
            {
                v_[k][i] *= scale;
            }
        }
    }
}

void StrandGroupStep::Run(const Strip* strips, int stripCount, int pointCount, const Settings& settings,
                          const std::vector<const Collider*>& colliders)
{
    if (stripCount <= 0 || stripCount > L || pointCount <= 0 || !(settings.timeStep > 0.0f))
    {
        return;
    }
    count_ = pointCount;
    held_ = std::min(settings.heldCount, pointCount);
    Load(strips, stripCount);
    const int subSteps = std::max(settings.subStepCount, 1);
    const float h = settings.timeStep / float(subSteps);
    for (int sub = 0; sub < subSteps; ++sub)
    {
        Predict(settings, h, subSteps - sub);
        for (int iteration = 0; settings.stiffness > 0.0f && iteration < std::max(settings.iterationCount, 1);
             ++iteration)
        {
            Bend(settings);
        }
        RestoreLengths(settings);
        PullAndCollide(settings, colliders);
        TakeMoves(settings, h);
    }
    Store(strips, stripCount);
}

} // namespace Zantiv::PhysicsAdapter
