#include "Zuvo/solver/CapsuleContactLanes.h"

#include "NativeTools/Log.h"

#include <cstring>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

using LaneFloats = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));
constexpr std::size_t LanesOfBlock = CapsuleContactLanes::Lanes;

LaneFloats LaneSplat(float value)
{
    return LaneFloats{value, value, value, value};
}

LaneMask LaneBits(LaneFloats value)
{
    LaneMask bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

LaneFloats LaneFromBits(LaneMask bits)
{
    LaneFloats value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Lane by lane: yes where the mask is set, no elsewhere.
LaneFloats LaneSelect(LaneMask mask, LaneFloats yes, LaneFloats no)
{
    return LaneFromBits((mask & LaneBits(yes)) | (~mask & LaneBits(no)));
}

LaneMask LaneFinite(LaneFloats value)
{
    const LaneMask magnitude = LaneBits(value) & LaneMask{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
    return magnitude < LaneMask{0x7F800000, 0x7F800000, 0x7F800000, 0x7F800000};
}

// std::min(value, 1.0f), lane by lane.
LaneFloats LaneAtMostOne(LaneFloats value)
{
    const LaneFloats one = LaneSplat(1.0f);
    return LaneSelect(one < value, one, value);
}

// Three lanes of vectors; the operations add, multiply and sum in the order Eigen takes for PBD::Vector3.
struct LaneVector
{
    LaneFloats x, y, z;

    friend LaneVector operator+(const LaneVector& a, const LaneVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend LaneVector operator-(const LaneVector& a, const LaneVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend LaneVector operator-(const LaneVector& a) { return {-a.x, -a.y, -a.z}; }
    friend LaneVector operator*(LaneFloats s, const LaneVector& a) { return {s * a.x, s * a.y, s * a.z}; }
};

LaneFloats LaneDot(const LaneVector& a, const LaneVector& b)
{
    return a.x * b.x + (a.y * b.y + a.z * b.z);
}

LaneVector LaneCross(const LaneVector& a, const LaneVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A column-major 3 × 3 matrix times a vector.
LaneVector LaneTimes(const LaneFloats m[9], const LaneVector& v)
{
    return {m[0] * v.x + (m[3] * v.y + m[6] * v.z), m[1] * v.x + (m[4] * v.y + m[7] * v.z),
            m[2] * v.x + (m[5] * v.y + m[8] * v.z)};
}

LaneVector LaneSelect(LaneMask mask, const LaneVector& yes, const LaneVector& no)
{
    return {LaneSelect(mask, yes.x, no.x), LaneSelect(mask, yes.y, no.y), LaneSelect(mask, yes.z, no.z)};
}

LaneMask LaneFinite(const LaneVector& v)
{
    return LaneFinite(v.x) & LaneFinite(v.y) & LaneFinite(v.z);
}

LaneMask LaneIsZero(const LaneVector& v)
{
    const LaneFloats zero = LaneSplat(0.0f);
    return (v.x == zero) & (v.y == zero) & (v.z == zero);
}

template <class Vector>
LaneVector LaneGet(const Vector& v)
{
    return {v.v[0], v.v[1], v.v[2]};
}

template <class Vector>
void LanePut(Vector& v, const LaneVector& value)
{
    v.v[0] = value.x;
    v.v[1] = value.y;
    v.v[2] = value.z;
}

template <class Vector>
void SetLane(Vector& v, std::size_t lane, const PBD::Vector3& value)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        v.v[axis][lane] = value[axis];
    }
}

template <class Vector>
PBD::Vector3 GetLane(const Vector& v, std::size_t lane)
{
    return PBD::Vector3(v.v[0][lane], v.v[1][lane], v.v[2][lane]);
}

// Lanes 0 and 1 of a and b, interleaved (a0, b0, a1, b1), and lanes 2 and 3 (a2, b2, a3, b3).
LaneFloats LowHalves(LaneFloats a, LaneFloats b)
{
    return __builtin_shufflevector(a, b, 0, 4, 1, 5);
}

LaneFloats HighHalves(LaneFloats a, LaneFloats b)
{
    return __builtin_shufflevector(a, b, 2, 6, 3, 7);
}

// The corrections of one side of the block's contacts, -0 where the mask is clear: first for both ends, second
// for each end. Each lane's six floats go out in two stores: first and second's x, then second's y and z.
void PutLaneCorrections(LaneCorrection* corrections, const std::uint32_t slots[], int side, LaneMask applied,
                        const LaneVector& first, const LaneVector seconds[2])
{
    static_assert(sizeof(LaneCorrection) == 6 * sizeof(float), "a correction is six floats");
    const LaneFloats none = LaneSplat(-0.0f);
    const LaneVector unchanged = {none, none, none};
    const LaneVector firsts = LaneSelect(applied, first, unchanged);
    for (int end = 0; end < 2; ++end)
    {
        const LaneVector second = LaneSelect(applied, seconds[end], unchanged);
        const LaneFloats xy[2] = {LowHalves(firsts.x, firsts.y), HighHalves(firsts.x, firsts.y)};
        const LaneFloats zx[2] = {LowHalves(firsts.z, second.x), HighHalves(firsts.z, second.x)};
        const LaneFloats rows[4] = {
            __builtin_shufflevector(xy[0], zx[0], 0, 1, 4, 5), __builtin_shufflevector(xy[0], zx[0], 2, 3, 6, 7),
            __builtin_shufflevector(xy[1], zx[1], 0, 1, 4, 5), __builtin_shufflevector(xy[1], zx[1], 2, 3, 6, 7)};
        const LaneFloats yz[2] = {LowHalves(second.y, second.z), HighHalves(second.y, second.z)};
        for (std::size_t lane = 0; lane < LanesOfBlock; ++lane)
        {
            auto* target = reinterpret_cast<unsigned char*>(&corrections[slots[4 * lane + 2 * side + end]]);
            std::memcpy(target, &rows[lane], 4 * sizeof(float));
            std::memcpy(target + 4 * sizeof(float),
                        reinterpret_cast<const unsigned char*>(&yz[lane / 2]) + (lane % 2) * 2 * sizeof(float),
                        2 * sizeof(float));
        }
    }
}

} // namespace

void CapsuleContactLanes::Resize(std::size_t count)
{
    blockCount_ = (count + Lanes - 1) / Lanes;
    if (blockCount_ > capacity_)
    {
        // Left uninitialised: Load fills every lane the passes read.
        capacity_ = blockCount_ + blockCount_ / 2;
        blocks_.reset(new Hot[capacity_]);
        colds_.reset(new Cold[capacity_]);
    }
    if (count % Lanes != 0)
    {
        blocks_[blockCount_ - 1] = Hot{};
        colds_[blockCount_ - 1] = Cold{};
    }
}

void CapsuleContactLanes::Load(std::size_t block, const CapsuleCapsuleContactConstraint* const contacts[],
                               std::size_t count)
{
    for (std::size_t lane = 0; lane < count; ++lane)
    {
        LoadLane(blocks_[block], colds_[block], lane, *contacts[lane]);
    }
    Derive(block);
}

void CapsuleContactLanes::LoadLane(Hot& hot, Cold& cold, std::size_t lane,
                                   const CapsuleCapsuleContactConstraint& contact)
{
    hot.accumulatedNormalImpulse[lane] = contact.accumulatedNormalImpulse;
    hot.frictionCoefficient[lane] = contact.frictionCoefficient;
    hot.normalEffectiveMass[lane] = contact.data.normalEffectiveMass;
    hot.tangentialStopImpulse[lane] = contact.data.tangentialStopImpulse;
    hot.targetNormalVelocity[lane] = contact.data.targetNormalVelocity;
    SetLane(hot.normal, lane, contact.data.normal);
    SetLane(hot.tangent, lane, contact.data.tangent);
    cold.stiffness[lane] = contact.stiffness;
    SetLane(cold.contactPoint[0], lane, contact.data.contactPoint0);
    SetLane(cold.contactPoint[1], lane, contact.data.contactPoint1);
    for (int side = 0; side < 2; ++side)
    {
        const PBD::RigidBodyState& body = contact.bodies[side];
        hot.inverseMass[side][lane] = body.inverseMass;
        SetLane(hot.velocity[side], lane, body.velocity);
        SetLane(hot.angularVelocity[side], lane, body.angularVelocity);
        SetLane(cold.position[side], lane, body.position);
        for (int k = 0; k < 9; ++k)
        {
            hot.inverseInertia[side][k][lane] = body.inverseInertia.data()[k];
        }
    }
    for (std::size_t i = 0; i < 4; ++i)
    {
        SetLane(hot.leverArms[i], lane, contact.leverArms[i]);
    }
}

void CapsuleContactLanes::Store(std::size_t block, CapsuleCapsuleContactConstraint* const contacts[],
                                std::size_t count) const
{
    const Hot& hot = blocks_[block];
    const Cold& cold = colds_[block];
    for (std::size_t lane = 0; lane < count; ++lane)
    {
        CapsuleCapsuleContactConstraint& contact = *contacts[lane];
        contact.accumulatedNormalImpulse = hot.accumulatedNormalImpulse[lane];
        contact.data.contactPoint0 = GetLane(cold.contactPoint[0], lane);
        contact.data.contactPoint1 = GetLane(cold.contactPoint[1], lane);
        for (int side = 0; side < 2; ++side)
        {
            PBD::RigidBodyState& body = contact.bodies[side];
            body.velocity = GetLane(hot.velocity[side], lane);
            body.angularVelocity = GetLane(hot.angularVelocity[side], lane);
            body.position = GetLane(cold.position[side], lane);
        }
    }
}

void CapsuleContactLanes::Derive(std::size_t block)
{
    Hot& hot = blocks_[block];
    const Cold& cold = colds_[block];
    for (int side = 0; side < 2; ++side)
    {
        LanePut(hot.arm[side], LaneGet(cold.contactPoint[side]) - LaneGet(cold.position[side]));
    }
    hot.separation = LaneDot(LaneGet(cold.contactPoint[0]) - LaneGet(cold.contactPoint[1]), LaneGet(hot.normal));
}

void CapsuleContactLanes::PushOut(std::size_t block, float dt, LaneCorrection* corrections, const std::uint32_t slots[])
{
    Hot& hot = blocks_[block];
    Cold& cold = colds_[block];
    const LaneFloats zero = LaneSplat(0.0f);
    const LaneFloats fraction = LaneAtMostOne(cold.stiffness * LaneSplat(dt));
    const LaneVector contactPoints[2] = {LaneGet(cold.contactPoint[0]), LaneGet(cold.contactPoint[1])};
    const LaneVector normal = LaneGet(hot.normal);
    const LaneFloats separation = LaneDot(contactPoints[0] - contactPoints[1], normal);
    const LaneFloats inverseMassSum = hot.inverseMass[0] + hot.inverseMass[1];
    const LaneVector push = (-separation * LaneAtMostOne(fraction)) * normal;
    LaneVector moves[2] = {(hot.inverseMass[0] / inverseMassSum) * push, (-hot.inverseMass[1] / inverseMassSum) * push};
    const LaneMask separate =
        (separation < zero) & (fraction > zero) & (inverseMassSum > zero) & LaneFinite(moves[0]) & LaneFinite(moves[1]);
    const LaneVector none = {zero, zero, zero};
    for (int side = 0; side < 2; ++side)
    {
        moves[side] = LaneSelect(separate, moves[side], none);
        LanePut(cold.contactPoint[side], LaneSelect(separate, contactPoints[side] + moves[side], contactPoints[side]));
        const LaneMask movable = hot.inverseMass[side] != zero;
        const LaneVector position = LaneGet(cold.position[side]);
        LanePut(cold.position[side], LaneSelect(movable, position + moves[side], position));
        // A zero move leaves the particle as it is (adding it would turn a -0 into +0).
        const LaneVector seconds[2] = {none, none};
        PutLaneCorrections(corrections, slots, side, movable & ~LaneIsZero(moves[side]), moves[side], seconds);
    }
    Derive(block);
}

void CapsuleContactLanes::SolveVelocities(std::size_t block, LaneCorrection* corrections, const std::uint32_t slots[])
{
    Hot& hot = blocks_[block];
    const LaneFloats zero = LaneSplat(0.0f);
    const LaneVector normal = LaneGet(hot.normal);
    const LaneVector tangent = LaneGet(hot.tangent);
    const LaneVector arms[2] = {LaneGet(hot.arm[0]), LaneGet(hot.arm[1])};
    const LaneVector velocities[2] = {LaneGet(hot.velocity[0]), LaneGet(hot.velocity[1])};
    const LaneVector angularVelocities[2] = {LaneGet(hot.angularVelocity[0]), LaneGet(hot.angularVelocity[1])};
    const LaneMask movable[2] = {hot.inverseMass[0] != zero, hot.inverseMass[1] != zero};
    const LaneMask active = movable[0] | movable[1];
    // The pass's impulse, as the kernels' velocity pass works it out.
    const LaneVector relative = (velocities[0] + LaneCross(angularVelocities[0], arms[0])) -
                                (velocities[1] + LaneCross(angularVelocities[1], arms[1]));
    LaneFloats increment = hot.normalEffectiveMass * (hot.targetNormalVelocity - LaneDot(normal, relative));
    const LaneFloats floor = -hot.accumulatedNormalImpulse;
    increment = LaneSelect(floor < increment, increment, floor);
    increment =
        LaneSelect(hot.separation < zero, increment - hot.normalEffectiveMass * zero * hot.separation, increment);
    hot.accumulatedNormalImpulse =
        LaneSelect(active, hot.accumulatedNormalImpulse + increment, hot.accumulatedNormalImpulse);
    LaneVector p = increment * normal;
    const LaneFloats friction = hot.frictionCoefficient * LaneDot(normal, p);
    const LaneFloats stop = hot.tangentialStopImpulse;
    p = p - LaneSelect(friction > stop, stop, LaneSelect(friction < -stop, -stop, friction)) * tangent;
    const LaneVector dv[2] = {hot.inverseMass[0] * p, -hot.inverseMass[1] * p};
    const LaneVector domega[2] = {LaneTimes(hot.inverseInertia[0], LaneCross(arms[0], p)),
                                  LaneTimes(hot.inverseInertia[1], LaneCross(arms[1], -p))};
    LaneMask finite = active;
    for (int side = 0; side < 2; ++side)
    {
        finite &= ~movable[side] | (LaneFinite(dv[side]) & LaneFinite(domega[side]));
    }
    for (std::size_t lane = 0; lane < LanesOfBlock; ++lane)
    {
        if (active[lane] != 0 && finite[lane] == 0)
        {
            ZANTIV_LOG_WARNING("Contact velocity correction not finite");
        }
    }
    for (int side = 0; side < 2; ++side)
    {
        const LaneMask applied = finite & movable[side];
        LanePut(hot.velocity[side], LaneSelect(applied, velocities[side] + dv[side], velocities[side]));
        LanePut(hot.angularVelocity[side],
                LaneSelect(applied, angularVelocities[side] + domega[side], angularVelocities[side]));
        const LaneVector seconds[2] = {LaneCross(domega[side], LaneGet(hot.leverArms[2 * side])),
                                       LaneCross(domega[side], LaneGet(hot.leverArms[2 * side + 1]))};
        PutLaneCorrections(corrections, slots, side, applied, dv[side], seconds);
    }
}

} // namespace Zuvo
} // namespace Zantiv
