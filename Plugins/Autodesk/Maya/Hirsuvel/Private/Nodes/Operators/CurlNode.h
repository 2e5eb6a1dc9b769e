// CurlNode: the stack node that bends strands into a wave, flat (sine) or winding (helix), with the amplitude shaped
// by a ramp along the strand and phase, amplitude and stretch scaled per strand by maps, data channels and noise.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapAttribute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampParameterContainer.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class CurlNode : public StrandsOperatorNode,
                 public RampParameterContainer,
                 public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 15;
    static constexpr const char* TypeName = "CurlNode";

    static void* Create();
    /// Creates the ports and attributes; the first failed create, enum field or add is reported and returned.
    static MStatus Initialize();

    /// Binds the magnitude ramp; a new node (not read from a file) gets the rising default keys.
    void postConstructor() override;

    std::string GetOperatorName() const override { return "Curl"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    /// Curls the output hair in place; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<CurlNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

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

private:
    // Ramps copied at each evaluation, so that the operator's threads read them without Maya.
    CachedRampAttributeFunction magnitudeCurve_;
    // The maps of the last evaluation: the operator's samplers point into them.
    std::unique_ptr<TextureMapAttribute> magnitudeMap_;
    std::unique_ptr<TextureMapAttribute> phaseMap_;
    std::unique_ptr<TextureMapAttribute> stretchMap_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
