// ContainerNode: the stack node that blends the strands flowing through it towards a set of strands connected from
// outside: each stack strand whose id the connected strands share moves towards the connected strand of that id by
// the blend amount (0 passes the stack unchanged, 1 takes the connected shapes). It has no operator parameters.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ContainerNode : public OperatorNode<ContainerNode, StrandsOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 68;
    static constexpr const char* TypeName = "ContainerNode";

    std::string GetOperatorName() const override { return "Container"; }
    /// Blends the output towards the connected strands. kFailure, the output left the input's copy, when nothing
    /// holding hair is connected or a range of strands could not be blended (reported); a "blendAmount" that is no
    /// number throws std::logic_error "handle.isNumeric()" after a report.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject BlendedStrandsAttribute;
    static MObject BlendAmountAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
