// Stiff and Bend modes of the resolve-collisions operator: the whole strand turns about its root, away from the
// meshes it cuts, by the smallest angle step that frees it (trying backward turns too), and turns back toward its
// input over later evaluations once the obstacle has gone.
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisionsDetail.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{
namespace ResolveCollisionsDetail
{

namespace
{

using State = ResolveCollisions::StrandCollisionState;

class RigidSearch
{
public:
    RigidSearch(const StrandQuery& query, State& state, const std::vector<Vector3>& p, std::vector<Vector3>& q)
        : query_(query)
        , s_(query.settings)
        , state_(state)
        , p_(p)
        , q_(q)
    {
    }

    void Run()
    {
        if (query_.scene.IsInside(p_[0], query_.normal))
        {
            TurnOutOfInsideRoot();
            return;
        }
        if (state_.angle == 0.0f)
        {
            q_ = p_;
        }
        else
        {
            Rotate(state_.angle);
        }
        const bool hit = query_.scene.FirstHitAlongStrand(
            q_.data(), int(q_.size()), state_.angle == 0.0f ? &state_.rotationAxis : nullptr, nullptr);
        if (hit)
        {
            SearchFreeAngle();
        }
        else if (state_.angle > 0.0f && s_.recoveryRate != 0.0f &&
                 state_.collisionAngle > s_.plasticity * state_.maxAngle)
        {
            Recover();
        }
    }

private:
    void Rotate(float angle)
    {
        ResolveCollisions::RotateStrand(p_, state_.rotationAxis, angle, s_.Scale(angle),
                                        s_.mode == ResolveCollisions::ResolveMode_Bend, q_);
    }

    bool Hits() const { return query_.scene.FirstHitAlongStrand(q_.data(), int(q_.size()), nullptr, nullptr); }

    // The root-to-tip direction against the root's normal.
    float TipAlongNormal(const Vector3& root) const { return (q_.back() - root).Normalized().dot(query_.normal); }

    // A root inside a mesh: the strand is laid toward the surface's tangent plane.
    void TurnOutOfInsideRoot()
    {
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        const Vector3& n = query_.normal;
        if (state_.rotationAxis == zero || state_.angle == 0.0f)
        {
            const Vector3 t = (p_.back() - p_.front()).Normalized();
            const Vector3 across = t.cross(n);
            state_.rotationAxis = across.length() > 0.0001f ? across.Normalized() : Vector3(0.0f, -n[2], n[1]);
        }
        if (state_.rotationAxis == zero)
        {
            state_.rotationAxis = Vector3(1.0f, 0.0f, 0.0f);
        }
        for (int step = 0; step < MaximumSearchSteps; ++step)
        {
            state_.angle += s_.angleStep;
            Rotate(state_.angle);
            if (state_.angle > s_.angleMax || TipAlongNormal(p_[0]) <= 0.0001f)
            {
                break;
            }
        }
        state_.angle -= s_.angleStep;
        state_.maxAngle = std::max(state_.maxAngle, state_.angle);
        Rotate(state_.angle);
    }

    // The smallest turn from the current angle, forward or (within angleMaxBackward) backward, that frees the
    // strand; without one the strand keeps its angle.
    void SearchFreeAngle()
    {
        const float start = state_.angle;
        float found = start;
        float offset = 0.0f;
        for (int step = 0; step < MaximumSearchSteps; ++step)
        {
            offset += s_.angleStep;
            state_.angle = start + offset;
            if (state_.angle >= s_.angleMax)
            {
                break;
            }
            Rotate(state_.angle);
            if (TipAlongNormal(q_[0]) <= 0.0001f)
            {
                break;
            }
            if (!Hits())
            {
                found = state_.angle;
                break;
            }
            if (s_.angleMaxBackward > offset && start - offset > -s_.angleMax)
            {
                state_.angle = start - offset;
                Rotate(state_.angle);
                if (TipAlongNormal(q_[0]) > 0.0001f && !Hits())
                {
                    found = state_.angle;
                    break;
                }
            }
        }
        if (found < 0.0f)
        {
            found = -found;
            state_.rotationAxis = state_.rotationAxis * -1.0f;
        }
        state_.angle = std::min(found, s_.angleMax);
        state_.maxAngle = std::max(state_.maxAngle, state_.angle);
        Rotate(state_.angle);
        state_.recoveryProgress = 0.0f;
        state_.collisionAngle = state_.angle;
    }

    // Turns back toward plasticity · maxAngle along the recovery curve, stopping one step short of a collision.
    void Recover()
    {
        state_.recoveryProgress = std::min(state_.recoveryProgress + s_.recoveryRate, 1.0f);
        const float g = query_.recoveryFunction != nullptr ? query_.recoveryFunction->Evaluate(state_.recoveryProgress)
                                                           : state_.recoveryProgress;
        const float target = (s_.plasticity * state_.maxAngle - state_.collisionAngle) * g + state_.collisionAngle;
        for (int step = 0; step < MaximumSearchSteps && state_.angle > target; ++step)
        {
            state_.angle = std::max(state_.angle - s_.angleStep, target);
            Rotate(state_.angle);
            if (Hits())
            {
                state_.angle += s_.angleStep;
                Rotate(state_.angle);
                state_.recoveryProgress = 0.0f;
                state_.collisionAngle = state_.angle;
                break;
            }
        }
    }

    const StrandQuery& query_;
    const Settings& s_;
    State& state_;
    const std::vector<Vector3>& p_;
    std::vector<Vector3>& q_;
};

} // namespace

void ResolveRigid(const StrandQuery& query, ResolveCollisions::StrandCollisionState& state,
                  const std::vector<Vector3>& p, std::vector<Vector3>& q)
{
    RigidSearch(query, state, p, q).Run();
}

} // namespace ResolveCollisionsDetail
} // namespace Hirsuvel
} // namespace Zantiv
