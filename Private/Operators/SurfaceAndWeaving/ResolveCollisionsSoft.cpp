// Soft mode of the resolve-collisions operator: every colliding segment turns a little further, sharing the turn
// with the segments before it; a segment that reaches its largest turn and still collides makes the strand lie
// along the root's tangent plane instead. The resolved shape follows the root and recovers toward the input.
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisionsDetail.h"

#include "Geometry/Native/LineStrip.h"
#include "Private/Frames/AxisAngleRotation.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{
namespace ResolveCollisionsDetail
{

namespace
{

using State = ResolveCollisions::StrandCollisionState;
using Matrix3 = Geometry::Matrix<3, 3, float>;

bool IsSameTransform(const StrandTransform& a, const StrandTransform& b)
{
    for (int k = 0; k < 12; ++k)
    {
        if (a[k] != b[k])
        {
            return false;
        }
    }
    return true;
}

float LengthAlong(const std::vector<Vector3>& points)
{
    float length = 0.0f;
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        length += (points[k] - points[k - 1]).length();
    }
    return length;
}

bool DiffersBy(const Vector3& a, const Vector3& b, float tolerance)
{
    for (int k = 0; k < 3; ++k)
    {
        if (std::fabs(a[k] - b[k]) > tolerance)
        {
            return true;
        }
    }
    return false;
}

// The turning rule as a matrix: column j is unit vector j turned.
Matrix3 TurnMatrix(const Vector3& axis, float angle)
{
    Matrix3 m;
    for (int j = 0; j < 3; ++j)
    {
        Vector3 unit(0.0f, 0.0f, 0.0f);
        unit[j] = 1.0f;
        const Vector3 turned = AxisAngleRotationMatrix(unit, axis, angle);
        for (int i = 0; i < 3; ++i)
        {
            m(i, j) = turned[i];
        }
    }
    return m;
}

class SoftSolve
{
public:
    SoftSolve(const StrandQuery& query, State& state, const std::vector<Vector3>& p, std::vector<Vector3>& q)
        : query_(query)
        , s_(query.settings)
        , state_(state)
        , p_(p)
        , q_(q)
        , count_(int(p.size()))
    {
    }

    void Run(const StrandTransform& transform)
    {
        FollowOrRestart(transform);
        const std::vector<Vector3> rest = state_.currentShape;
        q_ = rest;
        const bool anyHit = BendSegments(rest);
        UpdateState(anyHit);
    }

private:
    // The kept shapes follow the root's frame; a point count change restarts them from the input, without
    // repeated points, resampled to the input's count.
    void FollowOrRestart(const StrandTransform& transform)
    {
        if (int(state_.currentShape.size()) == count_)
        {
            if (!IsSameTransform(state_.strandToObjectTransform, transform))
            {
                StrandTransform inverse;
                Geometry::InvertTransform(inverse, state_.strandToObjectTransform, true);
                const StrandTransform follow = transform * inverse;
                for (std::vector<Vector3>* shape : {&state_.resolvedShape, &state_.currentShape})
                {
                    for (Vector3& point : *shape)
                    {
                        point = follow.transformPoint(point);
                    }
                }
                state_.strandToObjectTransform = transform;
            }
            return;
        }
        std::vector<Vector3> kept{p_[0]};
        for (int k = 1; k < count_; ++k)
        {
            if (DiffersBy(p_[std::size_t(k)], kept.back(), 0.0001f))
            {
                kept.push_back(p_[std::size_t(k)]);
            }
        }
        if (int(kept.size()) < count_)
        {
            Geometry::LineStrip<3, float>::ResampleByIndex(kept, count_);
        }
        state_.currentShape = kept;
        state_.resolvedShape = kept;
        state_.strandToObjectTransform = transform;
    }

    // Turns colliding segments step by step, sharing each step with up to affectedSegmentCount segments; true
    // when any segment collided. Falls back to the tangent-plane shape when a segment collides at its largest
    // turn.
    bool BendSegments(const std::vector<Vector3>& rest)
    {
        const int segmentCount = count_ - 1;
        std::vector<State> segments(std::size_t(std::max(segmentCount, 0)));
        std::vector<float> weights(segments.size(), 0.0f);
        bool anyHit = false;
        for (int i = 0; i < segmentCount; ++i)
        {
            State& segment = segments[std::size_t(i)];
            bool hit = query_.scene.FirstHitInSegmentRange(q_.data(), i, i, &segment.rotationAxis);
            anyHit = anyHit || hit;
            int first = 0;
            const float share =
                s_.angleStep / ShareTurn(i, s_.affectedSegmentCount, s_.affectedFalloff, weights, first);
            for (int step = 0; hit; ++step)
            {
                if (!(segment.angle < s_.angleSegmentMax) || step >= MaximumSearchSteps)
                {
                    LayAlongTangentPlane(rest);
                    return true;
                }
                for (int k = i; k >= first; --k)
                {
                    State& shared = segments[std::size_t(k)];
                    if (shared.angle == 0.0f)
                    {
                        shared.rotationAxis = segment.rotationAxis;
                    }
                    shared.angle = std::min(s_.angleSegmentMax, segment.angle + share * weights[std::size_t(k)]);
                    segment.maxAngle = std::max(segment.maxAngle, segment.angle);
                }
                Chain(rest, segments);
                hit = query_.scene.FirstHitInSegmentRange(q_.data(), first, i, nullptr);
            }
        }
        return anyHit;
    }

    // q from the rest shape with every segment turned by the running product of the segment turns.
    void Chain(const std::vector<Vector3>& rest, const std::vector<State>& segments)
    {
        q_[0] = rest[0];
        Matrix3 running = Matrix3::Identity();
        for (std::size_t k = 0; k + 1 < rest.size(); ++k)
        {
            if (segments[k].angle != 0.0f)
            {
                running = running * TurnMatrix(segments[k].rotationAxis, segments[k].angle);
            }
            q_[k + 1] = q_[k] + running * (rest[k + 1] - rest[k]);
        }
    }

    // The colliding segments, and those after them up to affectedSegmentCount, are laid along the root's tangent
    // plane, blending back into the strand's own direction.
    void LayAlongTangentPlane(const std::vector<Vector3>& rest)
    {
        q_ = rest;
        const Vector3& n = query_.normal;
        const float nn = n.dot(n);
        const int K = s_.affectedSegmentCount;
        for (int i = 0; i + 1 < count_; ++i)
        {
            if (!query_.scene.FirstHitInSegmentRange(q_.data(), i, i, nullptr) &&
                !query_.scene.IsInside(q_[std::size_t(i)], n))
            {
                continue;
            }
            const Vector3 d = q_[std::size_t(i) + 1u] - q_[std::size_t(i)];
            Vector3 tangent = nn > 0.0f ? d - n * (d.dot(n) / nn) + n * 0.0001f : d;
            const Vector3 zero(0.0f, 0.0f, 0.0f);
            if (!DiffersBy(tangent, zero, 0.0001f))
            {
                tangent = n.cross(Vector3(1.0f, 0.0f, 0.0f));
                if (!DiffersBy(tangent, zero, 0.0001f))
                {
                    tangent = n.cross(Vector3(0.0f, 1.0f, 0.0f));
                }
            }
            const float tangentLength = tangent.length();
            const Vector3 e = tangentLength > 0.0f ? tangent * (d.length() / tangentLength) : d;
            const int last = std::min(i + K, count_ - 2);
            const Vector3 strandDirection = q_[std::size_t(last) + 1u] - q_[std::size_t(last)];
            std::vector<Vector3> vectors;
            for (int j = i; j + 1 < count_; ++j)
            {
                vectors.push_back(q_[std::size_t(j) + 1u] - q_[std::size_t(j)]);
            }
            for (int j = i; j + 1 < count_; ++j)
            {
                const int k = j - i;
                Vector3 vector = vectors[std::size_t(k)];
                if (k <= last - i)
                {
                    const float x = 1.0f - float(k) / float(K);
                    const Vector3 blend = e * x + strandDirection * (1.0f - x);
                    const float blendLength = blend.length();
                    vector = blendLength > 0.0f ? blend * (vector.length() / blendLength) : vector;
                }
                q_[std::size_t(j) + 1u] = q_[std::size_t(j)] + vector;
            }
        }
    }

    void UpdateState(bool anyHit)
    {
        if (anyHit)
        {
            state_.resolvedShape = q_;
            state_.recoveryProgress = 0.0f;
            state_.recoveryDone = false;
        }
        else if (state_.recoveryDone)
        {
            state_.currentShape = p_;
            state_.recoveryProgress = 0.0f;
            state_.resolvedShape = q_;
            q_ = p_;
            return;
        }
        else if (s_.plasticity != 1.0f && Differs(q_, p_))
        {
            Recover();
        }
        state_.currentShape = q_;
    }

    static bool Differs(const std::vector<Vector3>& a, const std::vector<Vector3>& b)
    {
        for (std::size_t k = 0; k < a.size(); ++k)
        {
            if (DiffersBy(a[k], b[k], 0.0f))
            {
                return true;
            }
        }
        return false;
    }

    // Moves toward the input in small progress steps up to this evaluation's share, keeping the last candidate
    // that collides with nothing.
    void Recover()
    {
        const float end = std::min(s_.recoveryRate + state_.recoveryProgress, 1.0f);
        const float inputLength = LengthAlong(p_);
        std::vector<Vector3> candidate(p_.size());
        // Progress steps of 0.003 from the current progress; at most one pass over [0, 1] of them.
        for (int step = 1; step <= 400; ++step)
        {
            const float g = std::min(state_.recoveryProgress + 0.003f * float(step), end);
            const float curve = query_.recoveryFunction != nullptr ? query_.recoveryFunction->Evaluate(g) : g;
            const float h = (1.0f - s_.plasticity) * curve;
            candidate[0] = p_[0];
            for (std::size_t j = 1; j < p_.size(); ++j)
            {
                candidate[j] = p_[j] * h + state_.resolvedShape[j] * (1.0f - h);
            }
            const float candidateLength = LengthAlong(candidate);
            if (candidateLength > 0.0f)
            {
                const float scale = inputLength / candidateLength;
                Vector3 previous = candidate[0];
                for (std::size_t j = 1; j < candidate.size(); ++j)
                {
                    const Vector3 segment = candidate[j] - previous;
                    previous = candidate[j];
                    candidate[j] = candidate[j - 1] + segment * scale;
                }
            }
            if (!query_.scene.FirstHitAlongStrand(candidate.data(), int(candidate.size()), nullptr, nullptr))
            {
                q_ = candidate;
                state_.recoveryProgress = g;
            }
            if (!(g < end))
            {
                break;
            }
        }
        if (state_.recoveryProgress == 1.0f)
        {
            state_.recoveryDone = true;
            state_.recoveryProgress = 0.0f;
        }
    }

    const StrandQuery& query_;
    const Settings& s_;
    State& state_;
    const std::vector<Vector3>& p_;
    std::vector<Vector3>& q_;
    int count_;
};

} // namespace

float ShareTurn(int i, int affectedCount, float falloff, std::vector<float>& weights, int& first)
{
    first = std::max(0, i + 1 - affectedCount);
    float weight = 1.0f;
    float sum = 0.0f;
    for (int k = i; k >= first; --k)
    {
        weights[std::size_t(k)] = weight;
        sum += weight;
        weight *= falloff;
    }
    return sum;
}

void ResolveSoft(const StrandQuery& query, ResolveCollisions::StrandCollisionState& state,
                 const StrandTransform& transform, const std::vector<Vector3>& p, std::vector<Vector3>& q)
{
    if (p.size() < 2u)
    {
        q = p;
        return;
    }
    SoftSolve(query, state, p, q).Run(transform);
}

} // namespace ResolveCollisionsDetail
} // namespace Hirsuvel
} // namespace Zantiv
