// ShellsNode: the stack node that rebuilds every strand as a chain of points through a stack of shell meshes: the
// strand keeps its root and then passes through each connected shell, in the order of the shell array's indices, at
// the strand's place on the distribution mesh; optionally a strand ends where it would enter a shell from behind.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ShellsNode : public OperatorNode<ShellsNode, StrandsOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 35;
    static constexpr const char* TypeName = "ShellsNode";

    std::string GetOperatorName() const override { return "HairShells"; }
    /// Rebuilds the output strands through the shells. A hair without surface dependencies is passed through with
    /// an error shown; a stack without a shape under a transform is reported once ("MObject::kNullObj != hairTm")
    /// and fails with the output the copy of the input; so does a shell element fed by more than one plug.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// "shellObjects" 0 and "cutPenetratingStrands" 1.
    const std::map<std::string, int>& GetParameterIndexMap() const override;

    static MObject ShellMeshesAttribute;
    static MObject ShellMeshTransformsAttribute;
    static MObject CutPenetratingStrAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
