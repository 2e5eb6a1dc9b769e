// The guides-from-guide-mesh node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromGuideMeshNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MFnMessageAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject GuidesFromGuideMeshNode::InputStackAttribute, GuidesFromGuideMeshNode::OutputStackAttribute,
    GuidesFromGuideMeshNode::InputMeshAttribute, GuidesFromGuideMeshNode::OutputGuidesAttribute,
    GuidesFromGuideMeshNode::DistributionMeshAttribute;

void* GuidesFromGuideMeshNode::Create()
{
    return new GuidesFromGuideMeshNode();
}

const AttributeTable GuidesFromGuideMeshNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        TypedRow(HV_HANDLE(InputMeshAttribute), "inputMesh", "im", MFnData::kMesh).Hidden(),
        OutputGuidesRow(HV_HANDLE(OutputGuidesAttribute)).AffectsNothing(),
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)),
    },
    nullptr,
    {&OutputGuidesAttribute}};

MStatus GuidesFromGuideMeshNode::Initialize()
{
    return AddAttributeTable(Attributes, nullptr);
}

GuidesFromGuideMeshNode::~GuidesFromGuideMeshNode()
{
    distributionMesh_ = MObject();
    if (distributionAccess_ != nullptr)
    {
        ReleaseMeshAccess(distributionAccess_);
    }
}

void GuidesFromGuideMeshNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    if (plug.attribute() == InputMeshAttribute)
    {
        generator_.ResetCrossSectionVertexCount();
    }
}

MStatus GuidesFromGuideMeshNode::connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource)
{
    if (plug.attribute() == DistributionMeshAttribute)
    {
        FixMeshQuadSplit(otherPlug.node());
    }
    return MPxNode::connectionMade(plug, otherPlug, asSource);
}

MStatus GuidesFromGuideMeshNode::compute(const MPlug& plug, MDataBlock& block)
{
    if (plug != OutputGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeGuides(block); });
}

MStatus GuidesFromGuideMeshNode::ComputeGuides(MDataBlock& block)
{
    const MObject guideMesh = GetInputMeshWithTransform(block, InputMeshAttribute, 1);
    distributionMesh_ = GetInputMeshWithTransform(block, DistributionMeshAttribute, 1);
    if (distributionAccess_ != nullptr)
    {
        ReleaseMeshAccess(distributionAccess_);
    }
    if (!distributionMesh_.isNull())
    {
        distributionAccess_ = OpenMeshAccess(distributionMesh_);
    }
    HairData* output = GetOutputHairData(block, OutputGuidesAttribute);
    if (output == nullptr)
    {
        SetDataBlockOutputData(block, OutputGuidesAttribute,
                               SharedData<GuidesData>::CreateNew(GetMTypeId<GuidesData>()));
        output = GetOutputHairData(block, OutputGuidesAttribute);
    }
    if (!guideMesh.isNull())
    {
        MeshAccessHandle guideAccess(guideMesh, true);
        const PolygonMeshMaya guideView(guideAccess.GetAccess());
        const PolygonMeshMaya distributionView(distributionAccess_);
        generator_.Apply(guideView, distributionAccess_ != nullptr ? &distributionView : nullptr,
                         *output->GetHairPointer());
    }
    block.setClean(OutputGuidesAttribute);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
