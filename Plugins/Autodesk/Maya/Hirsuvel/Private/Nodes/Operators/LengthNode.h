// LengthNode: the stack node that makes strands longer or shorter, by a factor or to an absolute length, per strand
// lowered at random, scaled by a map and a data channel and clamped to a range. Its operator parameters are its
// attributes, read through its parameter container.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class LengthNode : public OperatorNode<LengthNode, StrandsOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 17;
    static constexpr const char* TypeName = "LengthNode";

    std::string GetOperatorName() const override { return "Length"; }
    /// Lengthens the output hair in place; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject ValueAttribute;
    static MObject MinimumValueAttribute;
    static MObject MaximumValueAttribute;
    static MObject ValueMultiplierAttribute;
    static MObject ValueChannelAttribute;
    static MObject InvertValueMultiplierAttribute;
    static MObject UseScalingAttribute;
    static MObject SetAbsoluteLengthAttribute;
    static MObject RandomizeAttribute;
    static MObject RandomSeedAttribute;
    static MObject GroupIndexAttribute;
    static MObject StrandGroupPatternAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
