// The transfer normals node's attributes and evaluation.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/TransferNormalsNode.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>

#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject TransferNormalsNode::InputStackAttribute;
MObject TransferNormalsNode::OutputStackAttribute;
MObject TransferNormalsNode::DistributionMeshAttribute;
MObject TransferNormalsNode::InputMeshAttribute;
MObject TransferNormalsNode::ExtMeshesAttribute;
MObject TransferNormalsNode::nSamplesAttribute;
MObject TransferNormalsNode::UseDistributionMeshNormalsAttribute;
MObject TransferNormalsNode::OutputMeshAttribute;

void* TransferNormalsNode::Create()
{
    return new TransferNormalsNode();
}

// The distribution mesh is a source of normals: a changed mesh changes the result.
const AttributeTable TransferNormalsNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        DistributionMeshRow(HV_HANDLE(DistributionMeshAttribute)),
        TypedRow(HV_HANDLE(InputMeshAttribute), "inputMesh", "im", MFnData::kMesh).Hidden(),
        TypedRow(HV_HANDLE(ExtMeshesAttribute), "extMeshes", "em", MFnData::kMesh)
            .Array()
            .NotReadable()
            .Off(AttributeFlag::IndexMatters),
        NumericRow(HV_HANDLE(nSamplesAttribute), "numSamples", "ns", MFnNumericData::kInt, 1.0).Min(1.0),
        SwitchRow(HV_HANDLE(UseDistributionMeshNormalsAttribute), "useDistributionMeshNormals", "udm", true),
        TypedRow(HV_HANDLE(OutputMeshAttribute), "outputMesh", "om", MFnData::kMesh)
            .NotWritable()
            .NotStorable()
            .Hidden()
            .AffectsNothing(),
    },
    nullptr,
    {&OutputMeshAttribute}};

MStatus TransferNormalsNode::Initialize()
{
    return AddAttributeTable(Attributes, nullptr);
}

void TransferNormalsNode::postConstructor()
{
    stackNodeDeletedCallback_.Register(thisMObject());
}

MStatus TransferNormalsNode::compute(const MPlug& plug, MDataBlock& data)
{
    if (plug != OutputMeshAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeOutputMesh(plug, data); });
}

MStatus TransferNormalsNode::ComputeOutputMesh(const MPlug& plug, MDataBlock& data)
{
    MMatrix inputMatrix;
    const MObject input = GetInputMeshWithTransform(data, InputMeshAttribute, 0, &inputMatrix);
    MDataHandle output = GetDataBlockOutputHandle(data, OutputMeshAttribute);
    if (input.isNull())
    {
        // No stale mesh stays on the output.
        output.set(MFnMeshData().create());
        ZANTIV_LOG_ERROR("Transfer normals needs a mesh on inputMesh");
        return MS::kFailure;
    }
    // The normals are written into a mesh of the output's own: the input's data is shared upstream.
    MFnMeshData copyOwner;
    const MObject copy = copyOwner.create();
    MFnMesh copyFn;
    copyFn.create(0, 0, MFloatPointArray(), MIntArray(), MIntArray(), copy);
    copyFn.copyInPlace(input);
    output.set(copy);
    MeshAccessHandle target(output.asMesh());

    // Sources with their world matrices: the distribution mesh when asked, then the external meshes in order.
    std::vector<std::unique_ptr<MeshAccessHandle>> sourceHandles;
    std::vector<MeshAccessPointer> sources;
    std::vector<MMatrix> matrices;
    const auto addSource = [&](const MObject& mesh, const MMatrix& matrix)
    {
        sourceHandles.push_back(std::make_unique<MeshAccessHandle>(mesh, true));
        sources.push_back(sourceHandles.back()->GetAccess());
        matrices.push_back(matrix);
    };
    if (GetDataHandleValue<bool>(data, UseDistributionMeshNormalsAttribute))
    {
        MMatrix matrix;
        const MObject mesh = GetInputMeshWithTransform(data, DistributionMeshAttribute, 0, &matrix);
        if (!mesh.isNull())
        {
            addSource(mesh, matrix);
        }
    }
    MArrayDataHandle externals = GetDataBlockInputArrayHandle(data, ExtMeshesAttribute);
    std::vector<MMatrix> externalMatrices;
    const std::vector<MObject> externalMeshes = GetMeshArrayFromDataHandle(externals, &externalMatrices);
    for (std::size_t i = 0; i < externalMeshes.size(); ++i)
    {
        addSource(externalMeshes[i], externalMatrices[i]);
    }

    ComputeVertexNormals(target.GetAccess(), inputMatrix, sources, matrices,
                         GetDataHandleValue<int>(data, nSamplesAttribute));
    output.set(target.GetAccess()->GetObject());
    data.setClean(plug);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
