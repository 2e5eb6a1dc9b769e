// The shading groups of a mesh: the shading-engine sets whose member arrays hold the mesh node.
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

MStatus MFnMesh::getConnectedShaders(unsigned int, MObjectArray& shaders, MIntArray& indices) const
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
    MPlugArray destinations;
    MFnDependencyNode(node).findPlug("message", true).connectedTo(destinations, false, true);
    for (unsigned int i = 0; i < destinations.length(); ++i)
    {
        const MObject set = destinations[i].node();
        if (set.hasFn(MFn::kShadingEngine) && shaders.length() == 0)
        {
            shaders.append(set);
        }
    }
    if (shaders.length() > 0)
    {
        for (unsigned int p = 0; p < indices.length(); ++p)
        {
            indices[p] = 0;
        }
    }
    return MS::kSuccess;
}
