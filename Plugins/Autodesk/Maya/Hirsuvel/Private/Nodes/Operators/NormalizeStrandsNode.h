// NormalizeStrandsNode: the stack node that evens out the directions of neighbouring strands, through a direction
// field on a grid or through each strand's nearest strands. The grid size the grid method chooses for a new node
// is stored back into the node, so that later evaluations keep the same grid however the hair moves.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class NormalizeStrandsNode : public DirectionPlaneOperatorNode,
                             public MayaParameterContainer,
                             public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 53;
    static constexpr const char* TypeName = "NormalizeStrandsNode";

    static void* Create();
    /// Creates the ports and attributes; the first failed creation or add is reported and returned.
    static MStatus Initialize();

    std::string GetOperatorName() const override { return "NormalizeStrands"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    /// Evens out the output's directions; a grid size the operator chose is written to "gridSize". Always succeeds
    /// for the node's own attributes (the operator reports its own problems).
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<NormalizeStrandsNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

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
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
