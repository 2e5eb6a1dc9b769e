#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <algorithm>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

RampAttributeFunction::RampAttributeFunction(const MObject& rampNode, const MObject& rampAttribute)
    : node(rampNode)
    , attribute(rampAttribute)
{
}

void RampAttributeFunction::SetAttribute(const MObject& rampNode, const MObject& rampAttribute)
{
    node = rampNode;
    attribute = rampAttribute;
}

float RampAttributeFunction::Evaluate(float position) const
{
    MStatus status;
    MRampAttribute ramp(node, attribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return 0.0f;
    }
    float value = 0.0f;
    ramp.getValueAtPosition(position, value, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return 0.0f;
    }
    return value;
}

void RampAttributeFunction::Initialize(const float* positions, const float* values, const int* interpolations,
                                       int count)
{
    MStatus status;
    MRampAttribute ramp(node, attribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return;
    }
    const unsigned int length = static_cast<unsigned int>(std::max(count, 0));
    const MFloatArray rampValues(values, length);
    const MIntArray rampInterpolations(interpolations, length);
    const MFloatArray rampPositions(positions, length);
    ZANTIV_CHECK_MSTATUS_TEXT(ramp.setRamp(rampValues, rampPositions, rampInterpolations), "status");
}

void RampAttributeFunction::InitializeFalloff(bool falling)
{
    const float positions[] = {0.0f, 0.5f, 1.0f};
    const float values[] = {falling ? 1.0f : 0.0f, 0.45f, falling ? 0.0f : 1.0f};
    const int interpolations[] = {3, 3, 3};
    Initialize(positions, values, interpolations, 3);
}

void RampAttributeFunction::InitializeConstant(float value)
{
    const float positions[] = {0.0f, 1.0f};
    const float values[] = {value, value};
    const int interpolations[] = {3, 3};
    Initialize(positions, values, interpolations, 2);
}

unsigned int RampAttributeFunction::GetEntryCount() const
{
    MStatus status;
    MRampAttribute ramp(node, attribute, &status);
    if (!status)
    {
        return 0;
    }
    const unsigned int count = ramp.getNumEntries(&status);
    return status ? count : 0;
}

void DataRampAttributeFunction::Set(const MObject& rampNode, const MObject& rampAttribute, const MFloatArray& positions,
                                    const MFloatArray& values, const MIntArray& interpolations)
{
    SetAttribute(rampNode, rampAttribute);
    positions_ = positions;
    values_ = values;
    interpolations_ = interpolations;
    MStatus status;
    rampAttribute_ = std::make_shared<MRampAttribute>(node, attribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return;
    }
    ZANTIV_CHECK_MSTATUS(rampAttribute_->setRamp(values_, positions_, interpolations_));
}

float DataRampAttributeFunction::Evaluate(float position) const
{
    if (!rampAttribute_)
    {
        return 0.0f;
    }
    MStatus status;
    float value = 0.0f;
    rampAttribute_->getValueAtPosition(position, value, &status);
    return ZANTIV_CHECK_MSTATUS_TEXT(status, "status") ? value : 0.0f;
}

void CachedRampAttributeFunction::CacheRamp()
{
    MStatus status;
    MRampAttribute ramp(node, attribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return;
    }
    MIntArray indices, interpolations;
    MFloatArray positions, values;
    ramp.getEntries(indices, positions, values, interpolations, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return;
    }
    keys.clear();
    for (unsigned int i = 0; i < positions.length(); ++i)
    {
        keys.push_back({positions[i], values[i], indices[i], interpolations[i]});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Geometry::ProfileCurveKey& a, const Geometry::ProfileCurveKey& b)
                     { return a.position < b.position; });
}

float CachedRampAttributeFunction::Evaluate(float position) const
{
    return Geometry::EvaluateAsProfileCurve(keys, position);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
