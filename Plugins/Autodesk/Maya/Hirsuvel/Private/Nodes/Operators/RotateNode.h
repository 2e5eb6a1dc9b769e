// RotateNode: the stack node that turns each strand about its own axis, by an angle and a random chaos, each
// scaled per strand by a map (inverted when asked) and a data channel.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class RotateNode : public OperatorNode<RotateNode, StrandsOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 27;
    static constexpr const char* TypeName = "RotateNode";

    std::string GetOperatorName() const override { return "Rotate"; }
    /// Turns the output's strands; always succeeds for the node's own attributes (the operator reports its own
    /// problems).
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject OrientBasedOnStrandShapeAttribute;
    static MObject AngleAttribute;
    static MObject AngleMultiplierAttribute;
    static MObject AngleChannelAttribute;
    static MObject InvertAngleMultiplierAttribute;
    static MObject FaceCoordinateAttribute;
    static MObject ChaosAttribute;
    static MObject ChaosMultiplierAttribute;
    static MObject ChaosChannelAttribute;
    static MObject InvertChaosMultiplierAttribute;
    static MObject RandomSeedAttribute;
    static MObject GroupIdAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject PointIndexForStrandDirectionVectorAttribute;
    static MObject UseLastPointIndexForStrandDirectionVectorAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
