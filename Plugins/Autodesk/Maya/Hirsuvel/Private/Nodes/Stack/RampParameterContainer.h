// RampParameterContainer: the parameter container of an operator node whose float-array parameters may be ramp
// attributes. A ramp parameter travels as a flat list position, value, position, value, ... in the ramp's entry
// order; a float-array parameter on any other attribute is plain float-array data, as in MayaParameterContainer.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Only for classes that are also an MPxNode (the ramp is looked up on that node).
class RampParameterContainer : public MayaParameterContainer
{
public:
    /// Writes the pairs as the ramp's entries (exactly those; a trailing odd value is ignored), or plain array
    /// data. Throws std::out_of_range for an index the node does not bind; a ramp write of fewer than one pair is
    /// reported and changes nothing.
    void SetFloatArray(int index, Span<const float> values) override;
    /// Reads the ramp's entries as pairs (empty for an empty ramp), or plain array data. Throws std::out_of_range
    /// for an index the node does not bind.
    void GetFloatArray(int index, std::vector<float>& values) const override;

private:
    /// The node's object and the parameter's attribute; throws std::out_of_range for an unbound index.
    MObject GetBoundAttribute(int index, MObject& node) const;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
