// SymmetryNode: the stack node that adds mirrored copies of the strands across a plane through the origin of the
// hair's object space. A preset axis chooses the plane; the symmetry plane tool then turns it freely through the
// node's "rotate" angles, which a file keeps.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class SymmetryNode : public OperatorNode<SymmetryNode, DirectionPlaneOperatorNode, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 37;
    static constexpr const char* TypeName = "SymmetryNode";

    /// A new node grounds its mirrored strands; a node read from a file keeps its stored plane angles.
    void postConstructor() override;
    /// A mesh connected to "distributionMesh" gets its quad split fixed.
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// A dirtied "symmetryPlaneAxis" (outside file reading) makes the next compute write its preset into "rotate".
    void PreEvaluationDirtyPlug(const MPlug& plug) override;

    std::string GetOperatorName() const override { return "Symmetry"; }
    /// Appends the mirrored strands to the output. Without a stack shape (reported by the base) the plane tool
    /// has nothing to sit on, but the strands are mirrored all the same. A failed preset write is reported and
    /// returned.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;
    /// Writes the axis preset into "rotate" unless it is written already.
    MStatus ValidateSymmetryPlaneAxis(MDataBlock& data);

    static MObject DistributionMeshAttribute;
    static MObject RotateAttribute;
    static MObject RotatePivotAttribute;
    static MObject SymmetryDirectionAttribute;
    static MObject SymmetryPlaneAxisAttribute;
    static MObject UseIgnoreDistanceAttribute;
    static MObject IgnoreDistanceAttribute;
    static MObject GroundMirroredStrandsAttribute;
    static MObject StrandGroupAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    bool isPlaneAxisApplied_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
