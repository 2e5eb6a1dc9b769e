// GuidesFromGuideMeshNode: rebuilds guides from a guide mesh (the mesh the mesh-from-strands operator writes with
// its guide data), optionally attached to a distribution mesh.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Private/Operators/Generators/GuidesFromGuideMeshGenerator.h"

#include <maya/MPxNode.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuidesFromGuideMeshNode : public MayaPreEvaluationHelper<MPxNodeExtensions<MPxNode>>, public IHairOperator
{
public:
    static constexpr unsigned TypeNumber = 26;
    static constexpr const char* TypeName = "GuidesFromGuideMeshNode";

    static const AttributeTable Attributes;
    static void* Create();
    /// Adds the attributes and their relations; the first failing step is reported and its status returned.
    static MStatus Initialize();

    ~GuidesFromGuideMeshNode() override;

    /// A new guide mesh is measured again: its cross-section size is detected at the next compute.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    /// A mesh connected as distribution mesh keeps its quads whole (unless a file is being read).
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;
    /// outputGuides only (kUnknownParameter otherwise), inside the compute frame. A guide mesh the generator cannot
    /// read leaves its Warning and the guides as they were; the compute still succeeds.
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    std::string GetOperatorName() const override { return "GuidesFromGuideMesh"; }
    const Plugins::Hirsuvel::GuidesFromGuideMeshGenerator& GetGenerator() const { return generator_; }

    static MObject InputStackAttribute, OutputStackAttribute, InputMeshAttribute, OutputGuidesAttribute,
        DistributionMeshAttribute;

private:
    MStatus ComputeGuides(MDataBlock& block);

    Plugins::Hirsuvel::GuidesFromGuideMeshGenerator generator_;
    MeshAccessPointer distributionAccess_ = nullptr;
    MObject distributionMesh_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
