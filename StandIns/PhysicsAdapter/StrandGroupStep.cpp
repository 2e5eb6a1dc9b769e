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

/// Added to the squared lengths the passes divide by: a zero-length segment gets a huge but finite inverse, which its
/// zero components turn into a zero correction, and any length of more than 1e-11 is not changed by it (no branch,
/// so the passes stay vector code).
constexpr float TinySquared = 1e-30f;

/// 1 / length, of a squared length that is not negative.
float InverseLength(float lengthSquared)
{
    return 1.0f / std::sqrt(lengthSquared + TinySquared);
}

/// One length-across-two-segments constraint in every lane: the points a and b (the coordinates of the lanes side
/// by side, never overlapping) move towards their rest distance by strength, weighted by wa and wb.
void BendLanes(float* __restrict ax, float* __restrict ay, float* __restrict az, float* __restrict bx,
               float* __restrict by, float* __restrict bz, const float* __restrict rest, float wa, float wb,
               float strength)
{
    for (int g = 0; g < L; ++g)
    {
        const float dx = bx[g] - ax[g];
        const float dy = by[g] - ay[g];
        const float dz = bz[g] - az[g];
        const float c = strength * (1.0f - rest[g] * InverseLength(dx * dx + dy * dy + dz * dz));
        ax[g] += dx * c * wa;
        ay[g] += dy * c * wa;
        az[g] += dz * c * wa;
        bx[g] -= dx * c * wb;
        by[g] -= dy * c * wb;
        bz[g] -= dz * c * wb;
    }
}

/// Puts point b of every lane at its rest length from point a, keeping the move in moved.
void RestoreLanes(const float* __restrict ax, const float* __restrict ay, const float* __restrict az,
                  float* __restrict bx, float* __restrict by, float* __restrict bz, const float* __restrict rest,
                  float* __restrict movedX, float* __restrict movedY, float* __restrict movedZ)
{
    for (int g = 0; g < L; ++g)
    {
        const float dx = bx[g] - ax[g];
        const float dy = by[g] - ay[g];
        const float dz = bz[g] - az[g];
        const float scale = rest[g] * InverseLength(dx * dx + dy * dy + dz * dz);
        const float nx = ax[g] + dx * scale;
        const float ny = ay[g] + dy * scale;
        const float nz = az[g] + dz * scale;
        movedX[g] = nx - bx[g];
        movedY[g] = ny - by[g];
        movedZ[g] = nz - bz[g];
        bx[g] = nx;
        by[g] = ny;
        bz[g] = nz;
    }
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
    for (int l = 0; l + 2 < count_; ++l)
    {
        const float wa = l < held_ ? 0.0f : 1.0f;
        const float wb = l + 2 < held_ ? 0.0f : 1.0f;
        if (wa + wb == 0.0f)
        {
            continue;
        }
        const std::size_t a = std::size_t(l) * L;
        const std::size_t b = std::size_t(l + 2) * L;
        BendLanes(predicted_[0].data() + a, predicted_[1].data() + a, predicted_[2].data() + a,
                  predicted_[0].data() + b, predicted_[1].data() + b, predicted_[2].data() + b, bendLengths_.data() + a,
                  wa, wb, settings.stiffness / (wa + wb));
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
    for (int l = std::max(held_, 1); l < count_; ++l)
    {
        const std::size_t a = std::size_t(l - 1) * L;
        const std::size_t b = std::size_t(l) * L;
        RestoreLanes(predicted_[0].data() + a, predicted_[1].data() + a, predicted_[2].data() + a,
                     predicted_[0].data() + b, predicted_[1].data() + b, predicted_[2].data() + b,
                     restLengths_.data() + a, corrections_[0].data() + b, corrections_[1].data() + b,
                     corrections_[2].data() + b);
    }
}

void StrandGroupStep::PullAndCollide(const Settings& settings, const std::vector<const Collider*>& colliders)
{
    const float reach = settings.groupExtent * float(count_ - 1);
    const bool pulled = std::any_of(pull_.begin(), pull_.end(), [](float pull) { return pull > 0.0f; });
    for (int l = held_; pulled && l < count_ && float(l) <= reach; ++l)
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
            const float scale = std::min(1.0f, limit * InverseLength(squared));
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
