// Look-ups on the scene mesh behind a distribution mesh: the source tag, face selection and material ids.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/Assert.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MItSelectionList.h>
#include <maya/MObjectArray.h>
#include <maya/MSelectionList.h>

#include <algorithm>

namespace Zantiv::Plugins
{
using Autodesk::Maya::CheckStatus;

MStatus MayaFindObjectOfTypeInNode(const MObject& node, MFn::Type type, MObject& out)
{
    if (node.apiType() == type)
    {
        out = node;
        return MS::kSuccess;
    }
    MStatus status;
    MFnDagNode dagNode(node, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "MayaFindObjectOfTypeInNode: MFnDagNode error"))
    {
        return status;
    }
    for (unsigned int i = 0; i < dagNode.childCount(); ++i)
    {
        if (MayaFindObjectOfTypeInNode(dagNode.child(i), type, out))
        {
            return MS::kSuccess;
        }
    }
    return MS::kFailure;
}

MStatus MayaGetActualMesh(const MObject& mesh, MObject& out)
{
    MStatus status;
    MFnMesh fnMesh(mesh, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "MayaGetActualMesh: MFnMesh error"))
    {
        return status;
    }
    MString meshDagName;
    status = fnMesh.getStringBlindData(0, MFn::kMeshVertComponent, 88880, "dagName", meshDagName);
    if (!CheckStatus(status, ZANTIV_LOCATION,
                     "fnMesh.getStringBlindData( 0, MFn::kMeshVertComponent, 88880, \"dagName\", meshDagName )",
                     "MayaGetActualMesh: Error getting DAG name"))
    {
        return status;
    }
    MSelectionList meshList;
    status = meshList.add(meshDagName);
    if (!CheckStatus(status, ZANTIV_LOCATION, "meshList.add( meshDagName )"))
    {
        return status;
    }
    MDagPath dag;
    MObject components;
    status = meshList.getDagPath(0, dag, components);
    if (!CheckStatus(status, ZANTIV_LOCATION, "meshList.getDagPath( 0, dag, components )",
                     "MayaGetActualMesh: getDagPath() error"))
    {
        return status;
    }
    MObject theMesh;
    status = MayaFindObjectOfTypeInNode(dag.node(), MFn::kMesh, theMesh);
    if (!CheckStatus(status, ZANTIV_LOCATION, "MayaFindObjectOfTypeInNode( node, MFn::kMesh, theMesh )",
                     "MayaGetActualMesh: Mesh not Found!"))
    {
        return status;
    }
    out = theMesh;
    return MS::kSuccess;
}

int GetPolygonOfTriangle(const MObject& mesh, int triangle)
{
    // Triangles are numbered as the mesh access numbers them: polygon after polygon, n - 2 per polygon of n
    // corners.
    MFnMesh fnMesh(mesh);
    MIntArray counts, vertices;
    if (triangle < 0 || !fnMesh.getVertices(counts, vertices))
    {
        return -1;
    }
    int sum = 0;
    for (unsigned int p = 0; p < counts.length(); ++p)
    {
        const int count = std::max(counts[p] - 2, 0);
        if (triangle < sum + count)
        {
            return static_cast<int>(p);
        }
        sum += count;
    }
    return -1;
}

namespace
{

bool IsSceneMeshOrBelow(const MDagPath& path, const MObject& sceneMesh)
{
    const MObject node = path.node();
    if (node == sceneMesh)
    {
        return true;
    }
    MFnDagNode dagNode(sceneMesh);
    return dagNode.isParentOf(node);
}

} // namespace

std::vector<bool> MayaGetSelectedPolyElements(const MObject& mesh)
{
    MObject sceneMesh;
    const MStatus found = MayaGetActualMesh(mesh, sceneMesh);
    if (!CheckStatus(found, ZANTIV_LOCATION, "MayaGetActualMesh( mesh, actualMesh )",
                     "Selected Faces: Actual mesh not found!"))
    {
        return {};
    }
    std::vector<bool> flags(static_cast<std::size_t>(std::max(MFnMesh(mesh).numPolygons(), 0)), false);
    MSelectionList selection;
    MGlobal::getActiveSelectionList(selection);
    for (MItSelectionList it(selection, MFn::kMeshPolygonComponent); !it.isDone(); it.next())
    {
        MDagPath path;
        MObject component;
        if (!it.hasComponents() || !it.getDagPath(path, component) || !IsSceneMeshOrBelow(path, sceneMesh))
        {
            continue;
        }
        MIntArray elements;
        MFnSingleIndexedComponent(component).getElements(elements);
        for (unsigned int i = 0; i < elements.length(); ++i)
        {
            if (elements[i] >= 0 && static_cast<std::size_t>(elements[i]) < flags.size())
            {
                flags[static_cast<std::size_t>(elements[i])] = true;
            }
        }
    }
    return flags;
}

bool IsFaceSelected(MeshAccessPointer& h, int triangle)
{
    if (h->GetCachedFaceSelection() == nullptr)
    {
        h->SetCachedFaceSelection(MayaGetSelectedPolyElements(h->GetObject()));
    }
    const std::vector<bool>& polySelection = *h->GetCachedFaceSelection();
    const int polyIndex = h->GetTrianglePolygonIndex(triangle);
    if (!ZANTIV_CHECK_MSG(polyIndex >= 0, "IsFaceSelected() Triangle does not exist!") ||
        !ZANTIV_CHECK_MSG(polyIndex < int(polySelection.size()), "IsFaceSelected() Triangle does not exist!"))
    {
        return false;
    }
    return polySelection[static_cast<std::size_t>(polyIndex)];
}

namespace
{

/// The shader index of every polygon of the scene mesh behind the access; false after a reported failure.
bool ReadPolygonShaders(MeshAccessPointer& h, MIntArray& polyShaders)
{
    MObject sceneMesh;
    if (!CheckStatus(MayaGetActualMesh(h->GetObject(), sceneMesh), ZANTIV_LOCATION,
                     "MayaGetActualMesh( mesh, actualMesh )", "GetMaterialID: Actual mesh not found!"))
    {
        return false;
    }
    MStatus status;
    MFnMesh fnMesh(sceneMesh, &status);
    if (!CheckStatus(status, ZANTIV_LOCATION, "status", "GetMaterialID: MFnMesh error"))
    {
        return false;
    }
    MObjectArray shaders;
    return static_cast<bool>(CheckStatus(fnMesh.getConnectedShaders(0, shaders, polyShaders), ZANTIV_LOCATION,
                                         "fnMesh.getConnectedShaders( 0, shaders, polyShaders )",
                                         "GetMaterialID: getConnectedShaders() error"));
}

} // namespace

std::uint16_t GetMaterialID(MeshAccessPointer& h, int triangle)
{
    if (h->GetCachedPolygonShaders() == nullptr)
    {
        MIntArray shaders;
        if (!ReadPolygonShaders(h, shaders))
        {
            return 0;
        }
        h->SetCachedPolygonShaders(shaders);
    }
    const MIntArray& polyShaders = *h->GetCachedPolygonShaders();
    const int polyIndex = h->GetTrianglePolygonIndex(triangle);
    if (!ZANTIV_CHECK_MSG(polyIndex >= 0, "GetMaterialID() Triangle does not exist!") ||
        !ZANTIV_CHECK_MSG(polyIndex < int(polyShaders.length()), "GetMaterialID() Triangle does not exist!"))
    {
        return 0;
    }
    return static_cast<std::uint16_t>(polyShaders[static_cast<unsigned int>(polyIndex)]);
}

} // namespace Zantiv::Plugins
