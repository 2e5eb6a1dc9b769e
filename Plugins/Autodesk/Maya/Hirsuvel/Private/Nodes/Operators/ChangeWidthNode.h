// ChangeWidthNode: the stack node that gives strands their widths along their length: a width, lowered at random
// per strand, shaped by a ramp from root to tip (or over an absolute length) and scaled by maps and data channels.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ChangeWidthNode : public OperatorNode<ChangeWidthNode>
{
public:
    static constexpr unsigned TypeNumber = 64;
    static constexpr const char* TypeName = "ChangeWidthNode";

    ChangeWidthNode();

    std::string GetOperatorName() const override { return "ChangeWidth"; }
    /// Gives the output hair its widths; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject StrandGroupPatternAttribute;
    static MObject WidthAttribute;
    static MObject WidthRampAttribute;
    static MObject WidthMultiplierAttribute;
    static MObject InvertWidthMultiplierAttribute;
    static MObject WidthChannelAttribute;
    static MObject RandomizeAttribute;
    static MObject RandomSeedAttribute;
    static MObject RandomizeMultAttribute;
    static MObject RandomizeChannelAttribute;
    static MObject UseAbsoluteLengthAttribute;
    static MObject UseLongestStrandLengthAttribute;
    static MObject AbsoluteLengthAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    // Ramps copied at each evaluation, so that the operator's threads read them without Maya.
    CachedRampAttributeFunction widthCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
