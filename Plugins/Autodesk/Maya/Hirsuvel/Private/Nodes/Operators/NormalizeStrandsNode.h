// NormalizeStrandsNode: the stack node that evens out the directions of neighbouring strands, through a direction
// field on a grid or through each strand's nearest strands. The grid size the grid method chooses for a new node
// is stored back into the node, so that later evaluations keep the same grid however the hair moves.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class NormalizeStrandsNode
    : public OperatorNode<NormalizeStrandsNode, DirectionPlaneOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 53;
    static constexpr const char* TypeName = "NormalizeStrandsNode";

    std::string GetOperatorName() const override { return "NormalizeStrands"; }
    /// Evens out the output's directions; a grid size the operator chose is written to "gridSize". Always succeeds
    /// for the node's own attributes (the operator reports its own problems).
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject StrandGroupPatternAttribute;
    static MObject ResolutionAttribute;
    static MObject SmoothingRadiusAttribute;
    static MObject SmoothingIterationsAttribute;
    static MObject AmountAttribute;
    static MObject AmountMultiplierAttribute;
    static MObject AmountChannelAttribute;
    static MObject GridSizeAttribute;
    static MObject VersionAttribute;
    static MObject RadiusAttribute;
    static MObject NearestCountAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
