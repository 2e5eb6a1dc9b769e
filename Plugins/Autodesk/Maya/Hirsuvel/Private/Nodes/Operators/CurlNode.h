// CurlNode: the stack node that bends strands into a wave, flat (sine) or winding (helix), with the amplitude shaped
// by a ramp along the strand and phase, amplitude and stretch scaled per strand by maps, data channels and noise.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class CurlNode : public OperatorNode<CurlNode>
{
public:
    static constexpr unsigned TypeNumber = 15;
    static constexpr const char* TypeName = "CurlNode";

    CurlNode();

    std::string GetOperatorName() const override { return "Curl"; }
    /// Curls the output hair in place; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject FormTypeAttribute;
    static MObject MagnitudeAttribute;
    static MObject MagnitudeMultiplierAttribute;
    static MObject MagnitudeRampAttribute;
    static MObject MagnitudeChannelAttribute;
    static MObject PhaseAttribute;
    static MObject PhaseMultiplierAttribute;
    static MObject PhaseChannelAttribute;
    static MObject PhaseOffsetAttribute;
    static MObject StretchAttribute;
    static MObject StretchMultiplierAttribute;
    static MObject StretchChannelAttribute;
    static MObject DeviationScaleAttribute;
    static MObject DeviationAmountAttribute;
    static MObject IsProportionalToLengthAttribute;
    static MObject GroupIdAttribute;
    static MObject StrandGroupAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    // Copied at each evaluation (rising keys on a new node).
    CachedRampAttributeFunction magnitudeCurve_;
    // The maps of the last evaluation: the operator's samplers point into them.
    std::unique_ptr<MayaMapUser> magnitudeMap_;
    std::unique_ptr<MayaMapUser> phaseMap_;
    std::unique_ptr<MayaMapUser> stretchMap_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
