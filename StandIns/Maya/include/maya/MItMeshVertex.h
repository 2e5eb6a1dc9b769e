// Iterator over the vertices of a mesh (all of them, or those of a vertex component): positions (read and moved),
// normals, the vertices, edges and faces around each, whether it is on a border, and its UVs.
#pragma once

#include <memory>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>
#include <maya/MVectorArray.h>

class OPENMAYA_EXPORT MItMeshVertex
{
public:
    /// Iterates every vertex of a mesh node or mesh data; *status is kInvalidParameter when the object holds no
    /// mesh (the iterator is then done).
    MItMeshVertex(const MObject& polyObject, MStatus* status = nullptr);
    /// Iterates the vertices of a vertex component of the mesh the path leads to (every vertex with a null
    /// component); indices out of range are skipped.
    MItMeshVertex(const MDagPath& polyObject, const MObject& component = MObject::kNullObj, MStatus* status = nullptr);
    virtual ~MItMeshVertex();

    bool isDone(MStatus* status = nullptr);
    MStatus next();
    MStatus reset();
    MStatus reset(const MObject& polyObject);
    MStatus reset(const MDagPath& polyObject, const MObject& component = MObject::kNullObj);
    /// The number of vertices iterated.
    int count(MStatus* status = nullptr);
    /// The vertex the iterator is on.
    int index(MStatus* status = nullptr);
    /// Moves to a vertex of the mesh; prevIndex receives the one it was on. kInvalidParameter when out of range.
    MStatus setIndex(int index, int& prevIndex);
    /// The current vertex as a vertex component.
    MObject currentItem(MStatus* status = nullptr);

    MPoint position(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr);
    /// Moves the vertex: in the mesh's own geometry, or for a mesh with history by a tweak (pnts) on its input.
    MStatus setPosition(const MPoint& point, MSpace::Space space = MSpace::kObject);
    MStatus translateBy(const MVector& vector, MSpace::Space space = MSpace::kObject);
    /// The vertex normal (the angle-weighted average of the faces'); with a face, that face's normal at the vertex.
    MStatus getNormal(MVector& normal, MSpace::Space space = MSpace::kObject);
    MStatus getNormal(MVector& normal, int faceIndex, MSpace::Space space = MSpace::kObject);
    /// One normal per face around the vertex, in the order of getConnectedFaces.
    MStatus getNormals(MVectorArray& normals, MSpace::Space space = MSpace::kObject);

    /// The vertices sharing an edge with this one, the edges it ends and the faces it is a corner of (ascending).
    MStatus getConnectedVertices(MIntArray& vertexList);
    MStatus getConnectedEdges(MIntArray& edgeList);
    MStatus getConnectedFaces(MIntArray& faceList);
    MStatus numConnectedEdges(int& edgeCount) const;
    MStatus numConnectedFaces(int& faceCount) const;
    bool connectedToEdge(int edgeIndex, MStatus* status = nullptr);
    bool connectedToFace(int faceIndex, MStatus* status = nullptr);
    /// The other end of an edge of the vertex; kInvalidParameter when the vertex does not end that edge.
    MStatus getOppositeVertex(int& vertexId, int edgeId);
    /// Whether an edge of the vertex belongs to one face only.
    bool onBoundary(MStatus* status = nullptr);

    /// UVs of the vertex in a UV set (the current one when null): its first UV, the number of distinct UVs, and one
    /// UV per mapped face corner with the faces.
    MStatus getUV(float2& uvPoint, const MString* uvSet = nullptr);
    MStatus numUVs(int& count, const MString* uvSet = nullptr);
    MStatus getUVs(MFloatArray& uArray, MFloatArray& vArray, MIntArray& faceIds, const MString* uvSet = nullptr);
    MStatus getUVIndices(MIntArray& uvIndices, const MString* uvSet = nullptr);

    /// The mesh shows moved vertices already: nothing is left to do.
    MStatus updateSurface();
    /// The mesh's topology changed by other means: what the iterator derived from it is made again.
    MStatus geomChanged();

private:
    struct Around;
    MStatus onVertex() const;
    MMatrix spaceMatrix(MSpace::Space space) const;
    /// The faces and edges around each vertex, made on first use.
    const Around& around();

    MObject mesh_;
    MMatrix world_;
    std::vector<int> vertices_;
    std::size_t position_ = 0;
    std::shared_ptr<Around> around_;
};
