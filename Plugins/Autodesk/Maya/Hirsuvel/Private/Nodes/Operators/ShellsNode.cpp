// The shells node's attributes and evaluation.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ShellsNode.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"
#include "Private/Operators/Strands/HairShells.h"

#include <maya/MDagPath.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MPlugArray.h>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

/// A shell's mesh as the operator reads it, with the access it reads through.
struct ShellMesh
{
    explicit ShellMesh(const MObject& mesh)
        : access(mesh, true)
        , view(access.GetAccess())
    {
    }
    MeshAccessHandle access;
    PolygonMeshMaya view;
};

std::shared_ptr<const ::Zantiv::Hirsuvel::IPolygonMeshSA> OpenShellMesh(const MObject& mesh)
{
    auto holder = std::make_shared<ShellMesh>(mesh);
    return std::shared_ptr<const ::Zantiv::Hirsuvel::IPolygonMeshSA>(holder, &holder->view);
}

/// Adds the shells connected to the node's array in ascending index order. False, after a report, when an element
/// has more than one source.
bool AddShells(const MObject& node, ::Zantiv::Plugins::Hirsuvel::HairShells& shells)
{
    MPlug array(node, ShellsNode::ShellMeshesAttribute);
    MIntArray indices;
    array.getExistingArrayAttributeIndices(indices);
    for (unsigned i = 0; i < indices.length(); ++i)
    {
        const MPlug element = array.elementByLogicalIndex(unsigned(indices[i]));
        MPlugArray srcPlugs;
        element.connectedTo(srcPlugs, true, false);
        if (srcPlugs.length() == 0)
        {
            continue;
        }
        if (!ZANTIV_CHECK(srcPlugs.length() == 1))
        {
            return false;
        }
        const MObject shape = srcPlugs[0].node();
        MDagPath path;
        MDagPath::getAPathTo(shape, path);
        shells.AddShell(OpenShellMesh(shape), ToXform3(path.inclusiveMatrix()));
    }
    return true;
}

} // namespace

MObject ShellsNode::ShellMeshesAttribute;
MObject ShellsNode::ShellMeshTransformsAttribute;
MObject ShellsNode::CutPenetratingStrAttribute;
ShellsNode::StrandsPorts ShellsNode::Ports;
std::map<std::int32_t, MObject> ShellsNode::ParameterMap;

const AttributeTable ShellsNode::Attributes = {
    {
        TypedRow(HV_HANDLE(ShellMeshesAttribute), "shellMeshes", "shm", MFnData::kMesh)
            .Array()
            .NotReadable()
            .Hidden()
            .On(AttributeFlag::ArrayDataBuilder)
            .Off(AttributeFlag::IndexMatters)
            .Parameter(0),
        MatrixRow(HV_HANDLE(ShellMeshTransformsAttribute), "shellMeshTransforms", "sht")
            .Array()
            .NotReadable()
            .Hidden()
            .Off(AttributeFlag::IndexMatters),
        SwitchRow(HV_HANDLE(CutPenetratingStrAttribute), "cutPenetratingStrands", "cps", false).Parameter(1),
    },
    &GetNoParameters()};

const std::map<std::string, int>& ShellsNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = {{"shellObjects", 0}, {"cutPenetratingStrands", 1}};
    return names;
}

MStatus ShellsNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    // The reads pull the connected shells and transforms, which the result depends on.
    data.inputArrayValue(ShellMeshesAttribute);
    data.inputArrayValue(ShellMeshTransformsAttribute);
    const bool cut = GetDataHandleValue<bool>(data, CutPenetratingStrAttribute);
    if (!output.HasSurfaceDependency())
    {
        MGlobal::displayError("Hair shells: surface dependency info needed!\n");
        return MS::kSuccess;
    }
    ::Zantiv::Plugins::Hirsuvel::HairShells shells(input, output);
    shells.SetCutPenetratingStrands(cut);
    const MObject hairTm = FindStackShapeTransform(thisMObject());
    if (!ZANTIV_CHECK(MObject::kNullObj != hairTm))
    {
        return MS::kFailure;
    }
    MDagPath hairPath;
    MDagPath::getAPathTo(hairTm, hairPath);
    shells.SetHairTransform(ToXform3(hairPath.inclusiveMatrix()));
    if (!AddShells(thisMObject(), shells))
    {
        return MS::kFailure;
    }
    shells.Apply();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
