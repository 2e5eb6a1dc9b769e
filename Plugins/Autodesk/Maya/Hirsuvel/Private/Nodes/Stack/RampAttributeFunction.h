// A node's float ramp attribute seen as a curve from a position in [0, 1] to a value: RampAttributeFunction asks
// Maya on every evaluation, DataRampAttributeFunction also writes a given set of entries into the ramp and keeps
// them, CachedRampAttributeFunction copies the entries once and evaluates the copy without Maya (from any
// thread). Set-up helpers give a ramp default entries. Interpolation codes are Maya's: 0 step, 1 linear, 2
// smooth, 3 spline.
//
// Failed Maya calls are reported through the assertion manager in the CheckStatus form; nothing throws. A failed
// evaluation answers 0, a failed set-up leaves the ramp as it was, a failed cache keeps the previous keys.
#pragma once

#include "Geometry/Native/Interpolation.h"
#include "Private/IFunction.h"

#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MRampAttribute.h>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class RampAttributeFunction : public ::Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    RampAttributeFunction() = default;
    RampAttributeFunction(const MObject& rampNode, const MObject& rampAttribute);
    virtual ~RampAttributeFunction() = default;

    /// The live ramp's value at the position.
    float Evaluate(float position) const override;

    void SetAttribute(const MObject& rampNode, const MObject& rampAttribute);
    /// Replaces the ramp's entries with count (position, value, interpolation) triples.
    void Initialize(const float* positions, const float* values, const int* interpolations, int count);
    /// Spline entries (0, 1), (0.5, 0.45), (1, 0) when falling, else (0, 0), (0.5, 0.45), (1, 1).
    void InitializeFalloff(bool falling);
    /// Spline entries (0, value) and (1, value).
    void InitializeConstant(float value);
    /// The ramp's entry count; 0 (unreported) when it is no ramp.
    unsigned int GetEntryCount() const;

    MObject node;
    MObject attribute;
};

class DataRampAttributeFunction : public RampAttributeFunction
{
public:
    /// Binds, keeps the arrays and writes them into the ramp.
    void Set(const MObject& rampNode, const MObject& rampAttribute, const MFloatArray& positions,
             const MFloatArray& values, const MIntArray& interpolations);
    /// The held ramp's value; 0 before the first Set.
    float Evaluate(float position) const override;

private:
    MFloatArray positions_;
    MFloatArray values_;
    MIntArray interpolations_;
    std::shared_ptr<MRampAttribute> rampAttribute_;
};

class CachedRampAttributeFunction : public RampAttributeFunction
{
public:
    using RampAttributeFunction::RampAttributeFunction;

    /// Copies the bound ramp's entries, sorted by position (entries at equal positions keep Maya's order).
    void CacheRamp();
    /// The copied curve's value; 0 without keys.
    float Evaluate(float position) const override;

    std::vector<Geometry::ProfileCurveKey> keys;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
