// The shading groups of a mesh: the shading-engine sets that hold an instance of the mesh, whole (a connection from
// instObjGroups[i]) or a group of its faces (a connection from instObjGroups[i].objectGroups[k], whose component
// list names the faces).
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

namespace
{
/// The first shading engine the plug feeds; null when it feeds none.
MObject ShadingEngineFedBy(const MPlug& plug)
{
    MPlugArray destinations;
    plug.connectedTo(destinations, false, true);
    for (unsigned int i = 0; i < destinations.length(); ++i)
        if (destinations[i].node().hasFn(MFn::kShadingEngine))
            return destinations[i].node();
    return MObject();
}

/// The index of the shader in the list, appending it when it is new.
int ShaderIndex(MObjectArray& shaders, const MObject& shader)
{
    for (unsigned int i = 0; i < shaders.length(); ++i)
        if (shaders[i] == shader)
            return static_cast<int>(i);
    shaders.append(shader);
    return static_cast<int>(shaders.length() - 1);
}

/// Gives the faces of a component list (the host holds one component in it) the shader's index.
void AssignFaces(const MObject& component, int shader, MIntArray& indices)
{
    if (!component.hasFn(MFn::kMeshPolygonComponent))
        return;
    MFnSingleIndexedComponent faces(component);
    MIntArray elements;
    faces.getElements(elements);
    bool all = faces.isComplete();
    for (unsigned int f = 0; all && f < indices.length(); ++f)
        indices[f] = shader;
    for (unsigned int k = 0; k < elements.length(); ++k)
        if (elements[k] >= 0 && static_cast<unsigned int>(elements[k]) < indices.length())
            indices[static_cast<unsigned int>(elements[k])] = shader;
}
} // namespace

MStatus MFnMesh::getConnectedShaders(unsigned int instanceNumber, MObjectArray& shaders, MIntArray& indices) const
{
    shaders.clear();
    indices.clear();
    MStatus status;
    const int polygonCount = numPolygons(&status);
    if (!status)
    {
        return MStatus(MS::kFailure, "no mesh is attached");
    }
    indices = MIntArray(static_cast<unsigned int>(polygonCount), -1);
    const MObject node = object();
    if (!node.hasFn(MFn::kMesh) || node.hasFn(MFn::kMeshData))
    {
        return MS::kSuccess;
    }
    MPlug instance = MFnDependencyNode(node).findPlug("instObjGroups", false).elementByLogicalIndex(instanceNumber);
    MObject whole = ShadingEngineFedBy(instance);
    if (!whole.isNull())
    {
        int shader = ShaderIndex(shaders, whole);
        for (unsigned int p = 0; p < indices.length(); ++p)
            indices[p] = shader;
    }
    MPlug groups = instance.child(0);
    for (unsigned int k = 0; k < groups.numElements(); ++k)
    {
        MPlug group = groups.elementByPhysicalIndex(k);
        MObject engine = ShadingEngineFedBy(group);
        MObject faces = group.child(0).asMObject();
        if (!engine.isNull() && !faces.isNull())
            AssignFaces(faces, ShaderIndex(shaders, engine), indices);
    }
    return MS::kSuccess;
}
