// The built-in mesh shape node and the access to the geometry behind a mesh object (node or data) that MFnMesh
// and the intersector use.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <maya/MFloatVector.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>

#include "StandIns/Maya/src/nodes/MeshGeometry.h"

namespace MayaHost
{

class Node;

class MeshNode : public MPxNode
{
public:
    static void* Create();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    /// A disconnected input leaves the shape with the geometry it last received.
    MStatus connectionBroken(const MPlug& plug, const MPlug& otherPlug, bool asSrc) override;
};

/// The geometry to read: of mesh data, or the evaluated output of a mesh node. Null for other objects.
std::shared_ptr<MeshGeometry> MeshGeometryForRead(const MObject& object);
/// The geometry to edit: of mesh data, or the mesh node's own geometry (made from its current output when it has
/// none). Call MeshGeometryChanged afterwards.
std::shared_ptr<MeshGeometry> MeshGeometryForWrite(const MObject& object);
void MeshGeometryChanged(const MObject& object);
/// The matrix of a mesh object's world space: the data's matrix, or the node's first instance.
MMatrix MeshWorldMatrix(const MObject& object);
/// Sets a mesh node's own geometry (as MFnMesh::create does): the whole of what it shows, its tweaks (pnts) going.
void SetMeshNodeGeometry(Node& node, std::shared_ptr<MeshGeometry> geometry);
/// Gives a mesh node tweaks (pnts elements: offsets of vertices, in object space, on top of its geometry).
void SetMeshNodeTweaks(Node& node, const std::vector<std::pair<unsigned, MFloatVector>>& tweaks);

} // namespace MayaHost
