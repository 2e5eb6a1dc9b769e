// GroundStrandsNode: the stack node that attaches strands to their distribution surface. When detachRoots is turned
// off it records where every strand root lies on the mesh (at rest) and from then on moves the strands with the
// mesh; the grounding itself is GroundStrandsNodeBase's. The version attribute decides whether turning detachRoots
// on again drops the stored grounding (nodes made by this version) or keeps it (nodes of older scenes).
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroundStrandsNodeBase.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GroundStrandsNode
    : public OperatorNode<GroundStrandsNode, GroundStrandsNodeBase<StrandsOperatorNode>, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 13;
    static constexpr const char* TypeName = "GroundStrandsNode";

    /// Creates the ports, the grounding attributes and version; the first failure is reported and returned.
    static MStatus Initialize();

    /// A node made outside file reading gets version 1; then the base's set-up.
    void postConstructor() override;
    std::string GetOperatorName() const override { return "GroundStrands"; }
    const GroundStrandsPorts& GetGroundStrandsPorts() const override { return GroundPorts; }
    /// True for version 1 nodes. Throws std::logic_error after a report when version cannot be read as a number.
    bool ShouldClearGroundingOnDetach(MDataBlock& block) override;
    /// Grounds the input when needed, then re-roots the output on the current mesh. A failed grounding is
    /// reported ("ComputeGrounding( data, input )") and returned, the output left the copy of the input.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject VersionAttribute;
    static StrandsPorts Ports;
    static GroundStrandsPorts GroundPorts;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
