// MergeNode: the stack node that joins hairs: the strands of every hair connected to its "mergedStrands" array
// follow the stack's own strands, in element order. It has no operator parameters.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MergeNode : public OperatorNode<MergeNode>
{
public:
    static constexpr unsigned TypeNumber = 67;
    static constexpr const char* TypeName = "MergeNode";

    std::string GetOperatorName() const override { return "Merge"; }
    /// False while "mergedStrands" has no element: the stack's hair then passes through itself, uncopied.
    bool IsComputeEnabled(MDataBlock& data) override;
    /// Appends each element's hair to the output (element i with seed i); an element without hair is skipped with
    /// a warning. Throws std::logic_error "status" (after reporting it) when the array cannot be read.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject MergedStrandsAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
