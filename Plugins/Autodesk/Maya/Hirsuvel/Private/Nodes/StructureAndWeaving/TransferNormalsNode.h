// TransferNormalsNode: a mesh node of the groom stack (linked into it only through the stack ports) that outputs a
// copy of its input mesh whose vertex normals come from other meshes, the distribution mesh and any external
// meshes, by nearest-vertex sampling in world space.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"

#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class TransferNormalsNode : public MPxNode, public IHairOperator
{
public:
    static constexpr unsigned TypeNumber = 50;
    static constexpr const char* TypeName = "TransferNormalsNode";

    static const AttributeTable Attributes;
    static void* Create();
    /// Creates the attributes; the first failed creation, add or dependency is reported and returned.
    static MStatus Initialize();

    /// Arranges the stack repair for when the node is deleted.
    void postConstructor() override;
    /// Computes outputMesh inside the plug-in's compute frame (log context, exception boundary); kUnknownParameter
    /// for any other plug.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;
    std::string GetOperatorName() const override { return "TransferNormals"; }

    static MObject InputStackAttribute;
    static MObject OutputStackAttribute;
    static MObject DistributionMeshAttribute;
    static MObject InputMeshAttribute;
    static MObject ExtMeshesAttribute;
    static MObject nSamplesAttribute;
    static MObject UseDistributionMeshNormalsAttribute;
    static MObject OutputMeshAttribute;

private:
    /// The output: a copy of the input mesh with the sampled normals. kFailure, after an error message and with
    /// the output left alone, when no mesh comes in.
    MStatus ComputeOutputMesh(const MPlug& plug, MDataBlock& data);

    StackNodeDeletedCallback stackNodeDeletedCallback_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
