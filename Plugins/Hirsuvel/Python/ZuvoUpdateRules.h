// The per-object functions zantiv_zuvo hands the solver's update and select operations: a script's Python callable
// (called with a ParticleDescription or ConstraintDescription object of its own, whose changes are copied onto the
// solver's record only when the call returns normally), and the built-in particle rules, which run without a Python
// call per particle (the two force-field rules look up one dictionary item per particle with mass).
#pragma once

#include "Plugins/Hirsuvel/Python/ZuvoModule.h"

#include <cstdint>
#include <initializer_list>

namespace Zantiv::Zuvo
{

/// The union of particle masks, as a constant.
constexpr Zuvo_ParticleInformation ParticleMask(std::initializer_list<Zuvo_ParticleInformation> bits)
{
    std::uint32_t mask = 0;
    for (const Zuvo_ParticleInformation bit : bits)
    {
        mask |= static_cast<std::uint32_t>(bit);
    }
    return static_cast<Zuvo_ParticleInformation>(mask);
}

/// The description object a script's callable receives, object after object: the same Python object while the
/// script keeps no reference to it (the next record replaces its value), a new one once it does, so that a
/// description the script kept holds the last record it was given. Use it with the interpreter lock held.
template <class Value, class Record>
class CallbackDescription
{
public:
    /// The object, holding a copy of the record (and no mesh of its own).
    pybind11::handle Hold(const Record& record)
    {
        if (!object_ || Py_REFCNT(object_.ptr()) != 1)
        {
            object_ = pybind11::cast(Value{});
            value_ = &object_.cast<Value&>();
        }
        Assign(*value_, record);
        return object_;
    }
    /// The record the object holds now.
    const Record& Get() const { return RecordOf(*value_); }

private:
    static void Assign(ParticleDescriptionValue& value, const Zuvo_ParticleDescription& record)
    {
        value.record = record;
        value.mesh.reset();
    }
    static void Assign(Zuvo_ConstraintDescription& value, const Zuvo_ConstraintDescription& record) { value = record; }
    static const Zuvo_ParticleDescription& RecordOf(const ParticleDescriptionValue& value) { return value.record; }
    static const Zuvo_ConstraintDescription& RecordOf(const Zuvo_ConstraintDescription& value) { return value; }

    pybind11::object object_;
    Value* value_ = nullptr;
};

using ParticleCallbackDescription = CallbackDescription<ParticleDescriptionValue, Zuvo_ParticleDescription>;
using ConstraintCallbackDescription = CallbackDescription<Zuvo_ConstraintDescription, Zuvo_ConstraintDescription>;

/// Calls the callable with a description object of the record; writes the object's record back when it returns.
/// A Python error leaves the record unchanged and propagates.
struct PythonParticleUpdate
{
    pybind11::handle callable;
    ParticleCallbackDescription description{};
    void operator()(Zuvo_ParticleDescription& record);
};
struct PythonConstraintUpdate
{
    pybind11::handle callable;
    ConstraintCallbackDescription description{};
    void operator()(Zuvo_ConstraintDescription& record);
};

/// Calls the predicate with a description object of the record and reads its result: True keeps, False and None
/// drop, a number keeps when it is not zero; anything else throws the cast error (RuntimeError).
struct PythonParticleSelect
{
    pybind11::handle predicate;
    ParticleCallbackDescription description{};
    bool operator()(const Zuvo_ParticleDescription& record);
};
struct PythonConstraintSelect
{
    pybind11::handle predicate;
    ConstraintCallbackDescription description{};
    bool operator()(const Zuvo_ConstraintDescription& record);
};

/// x = x + d (mask Position).
struct DisplacementRule
{
    static constexpr Zuvo_ParticleInformation Mask = ParticleInformation_Position;
    Vector<float, 3> d;
    void operator()(Zuvo_ParticleDescription& p) const
    {
        for (int k = 0; k < 3; ++k)
        {
            p.x[k] = p.x[k] + d[k];
        }
    }
};

/// v = v * m + add (mask Velocity).
struct VelocityMulAddRule
{
    static constexpr Zuvo_ParticleInformation Mask = ParticleInformation_Velocity;
    float m;
    Vector<float, 3> add;
    void operator()(Zuvo_ParticleDescription& p) const
    {
        for (int k = 0; k < 3; ++k)
        {
            p.v[k] = p.v[k] * m + add[k];
        }
    }
};

/// v = v + a * dt (mask Velocity).
struct AccelerationRule
{
    static constexpr Zuvo_ParticleInformation Mask = ParticleInformation_Velocity;
    Vector<float, 3> a;
    float dt;
    void operator()(Zuvo_ParticleDescription& p) const
    {
        for (int k = 0; k < 3; ++k)
        {
            p.v[k] = p.v[k] + a[k] * dt;
        }
    }
};

/// v = v + f * (dt / mass) for a particle with mass (masks Velocity and Mass).
struct ForceRule
{
    static constexpr Zuvo_ParticleInformation Mask =
        ParticleMask({ParticleInformation_Velocity, ParticleInformation_Mass});
    Vector<float, 3> f;
    float dt;
    void operator()(Zuvo_ParticleDescription& p) const
    {
        if (p.mass == 0.0f)
        {
            return;
        }
        const float scale = dt / p.mass;
        for (int k = 0; k < 3; ++k)
        {
            p.v[k] = p.v[k] + f[k] * scale;
        }
    }
};

/// v = v + forces[id] * (dt / mass) for a particle with mass; a missing id raises KeyError (masks Id, Velocity
/// and Mass).
struct ForceFieldRule
{
    static constexpr Zuvo_ParticleInformation Mask =
        ParticleMask({ParticleInformation_Id, ParticleInformation_Velocity, ParticleInformation_Mass});
    pybind11::dict forces;
    float dt;
    void operator()(Zuvo_ParticleDescription& p) const;
};

/// v = v + (targets[id] - x) * (a * b / mass) for a particle with mass (masks Id, Position, Velocity and Mass).
struct ElasticForceFieldRule
{
    static constexpr Zuvo_ParticleInformation Mask = ParticleMask(
        {ParticleInformation_Id, ParticleInformation_Position, ParticleInformation_Velocity, ParticleInformation_Mass});
    pybind11::dict targets;
    float a;
    float b;
    void operator()(Zuvo_ParticleDescription& p) const;
};

} // namespace Zantiv::Zuvo
