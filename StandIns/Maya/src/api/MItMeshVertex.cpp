// The vertex iterator of meshes.
#include <maya/MItMeshVertex.h>

#include <algorithm>
#include <set>

#include <maya/MFnMesh.h>
#include <maya/MFnSingleIndexedComponent.h>

#include "StandIns/Maya/src/api/ShapeFunctionSet.h"
#include "StandIns/Maya/src/nodes/MeshFileEncoding.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

using namespace MayaHost;

/// Per vertex: the faces it is a corner of and the edges it ends (ascending); per edge its two vertices.
struct MItMeshVertex::Around
{
    std::vector<std::vector<int>> faces;
    std::vector<std::vector<int>> edges;
    std::vector<int> edgeEnds;
    /// How many faces each edge borders.
    std::vector<int> edgeFaces;
};

namespace
{
std::shared_ptr<MeshGeometry> VertexMesh(const MObject& mesh)
{
    return mesh.isNull() ? nullptr : MeshGeometryForRead(mesh);
}

const UVSet* VertexUVSet(const MeshGeometry& g, const MString* uvSet)
{
    return g.findUVSet(uvSet ? std::string(uvSet->asChar()) : g.currentUVSet);
}

/// Calls visit(polygon, corner) for each corner of the vertex.
template <typename Visit>
void ForEachCorner(const MeshGeometry& g, const std::vector<int>& faces, int vertex, Visit visit)
{
    const auto& offsets = g.faceOffsets();
    for (int p : faces)
        for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(p)]; ++c)
            if (g.faceConnects()[static_cast<std::size_t>(offsets[static_cast<std::size_t>(p)] + c)] == vertex)
                visit(p, c);
}
} // namespace

MItMeshVertex::MItMeshVertex(const MObject& polyObject, MStatus* status)
{
    SetStatus(status, reset(polyObject));
}

MItMeshVertex::MItMeshVertex(const MDagPath& polyObject, const MObject& component, MStatus* status)
{
    SetStatus(status, reset(polyObject, component));
}

MItMeshVertex::~MItMeshVertex() = default;

MStatus MItMeshVertex::reset()
{
    position_ = 0;
    return MS::kSuccess;
}

MStatus MItMeshVertex::reset(const MObject& polyObject)
{
    auto g = VertexMesh(polyObject);
    mesh_ = g ? polyObject : MObject();
    vertices_.clear();
    around_.reset();
    position_ = 0;
    if (!g)
        return MStatus(MS::kInvalidParameter, "the object holds no mesh");
    world_ = polyObject.apiType() == MFn::kMesh ? MeshWorldMatrix(polyObject) : MMatrix();
    for (int v = 0; v < g->numVertices(); ++v)
        vertices_.push_back(v);
    return MS::kSuccess;
}

MStatus MItMeshVertex::reset(const MDagPath& polyObject, const MObject& component)
{
    MDagPath shape = ShapePath(polyObject, MFn::kMesh);
    auto g = VertexMesh(shape.node());
    mesh_ = g ? shape.node() : MObject();
    vertices_.clear();
    around_.reset();
    position_ = 0;
    if (!g)
        return MStatus(MS::kInvalidParameter, "the path leads to no mesh");
    world_ = shape.inclusiveMatrix();
    if (component.isNull())
        for (int v = 0; v < g->numVertices(); ++v)
            vertices_.push_back(v);
    else
    {
        MIntArray elements;
        MFnSingleIndexedComponent(component).getElements(elements);
        for (int v : elements)
            if (v >= 0 && v < g->numVertices())
                vertices_.push_back(v);
    }
    return MS::kSuccess;
}

bool MItMeshVertex::isDone(MStatus* status)
{
    SetStatus(status, MS::kSuccess);
    return position_ >= vertices_.size();
}

MStatus MItMeshVertex::next()
{
    if (position_ < vertices_.size())
        ++position_;
    return MS::kSuccess;
}

int MItMeshVertex::count(MStatus* status)
{
    SetStatus(status, mesh_.isNull() ? MStatus(MS::kFailure, "no mesh is iterated") : MStatus(MS::kSuccess));
    return static_cast<int>(vertices_.size());
}

MStatus MItMeshVertex::onVertex() const
{
    auto g = VertexMesh(mesh_);
    if (!g)
        return MStatus(MS::kFailure, "no mesh is iterated");
    if (position_ >= vertices_.size() || vertices_[position_] >= g->numVertices())
        return MStatus(MS::kFailure, "the iterator is past its vertices");
    return MS::kSuccess;
}

int MItMeshVertex::index(MStatus* status)
{
    MStatus s = onVertex();
    SetStatus(status, s);
    return s ? vertices_[position_] : -1;
}

MStatus MItMeshVertex::setIndex(int index, int& prevIndex)
{
    auto g = VertexMesh(mesh_);
    if (!g)
        return MStatus(MS::kFailure, "no mesh is iterated");
    if (index < 0 || index >= g->numVertices())
        return MStatus(MS::kInvalidParameter, "vertex index out of range");
    prevIndex = position_ < vertices_.size() ? vertices_[position_] : -1;
    // Iterating on from there follows the mesh's order.
    vertices_.clear();
    for (int v = 0; v < g->numVertices(); ++v)
        vertices_.push_back(v);
    position_ = static_cast<std::size_t>(index);
    return MS::kSuccess;
}

MObject MItMeshVertex::currentItem(MStatus* status)
{
    MStatus s = onVertex();
    SetStatus(status, s);
    if (!s)
        return MObject();
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(MFn::kMeshVertComponent);
    fn.addElement(vertices_[position_]);
    return component;
}

MMatrix MItMeshVertex::spaceMatrix(MSpace::Space space) const
{
    return space == MSpace::kWorld ? world_ : MMatrix();
}

MPoint MItMeshVertex::position(MSpace::Space space, MStatus* status)
{
    MStatus s = onVertex();
    SetStatus(status, s);
    if (!s)
        return MPoint();
    const MFloatPoint& p = VertexMesh(mesh_)->points()[static_cast<std::size_t>(vertices_[position_])];
    return MPoint(p.x, p.y, p.z) * spaceMatrix(space);
}

MStatus MItMeshVertex::setPosition(const MPoint& point, MSpace::Space space)
{
    MStatus s = onVertex();
    if (!s)
        return s;
    if (mesh_.apiType() != MFn::kMesh && space == MSpace::kWorld)
        return MStatus(MS::kInvalidParameter, "mesh data has no world space");
    const MPoint local = point * spaceMatrix(space).inverse();
    Node* node = NodeOf(mesh_);
    MFnMesh fn(mesh_, &s);
    if (!s)
        return s;
    if (!node || !fn.findPlug("inMesh", true).isDestination())
        return fn.setPoint(vertices_[position_], local, MSpace::kObject);
    // A mesh with history shows its input: the vertex moves by a tweak on top of it, as in Maya.
    const MPoint now = position(MSpace::kObject);
    MPlug tweak = fn.findPlug("pnts", true).elementByLogicalIndex(static_cast<unsigned>(vertices_[position_]));
    MFloatVector offset;
    for (unsigned axis = 0; axis < 3; ++axis)
        offset[axis] = tweak.child(axis).asFloat() + static_cast<float>(local[axis] - now[axis]);
    SetMeshNodeTweaks(*node, {{static_cast<unsigned>(vertices_[position_]), offset}});
    return MS::kSuccess;
}

MStatus MItMeshVertex::translateBy(const MVector& vector, MSpace::Space space)
{
    MStatus s;
    const MPoint at = position(space, &s);
    return s ? setPosition(at + vector, space) : s;
}

MStatus MItMeshVertex::getNormal(MVector& normal, MSpace::Space space)
{
    MStatus s = onVertex();
    if (!s)
        return s;
    const auto& normals = VertexMesh(mesh_)->vertexNormals(true);
    normal = (normals[static_cast<std::size_t>(vertices_[position_])] * spaceMatrix(space)).normal();
    return MS::kSuccess;
}

MStatus MItMeshVertex::getNormal(MVector& normal, int faceIndex, MSpace::Space space)
{
    if (!connectedToFace(faceIndex))
        return MStatus(MS::kInvalidParameter, "the vertex is not a corner of that face");
    normal = (VertexMesh(mesh_)->polygonNormal(faceIndex) * spaceMatrix(space)).normal();
    return MS::kSuccess;
}

MStatus MItMeshVertex::getNormals(MVectorArray& normals, MSpace::Space space)
{
    MIntArray faces;
    MStatus s = getConnectedFaces(faces);
    if (!s)
        return s;
    normals.clear();
    for (int f : faces)
        normals.append((VertexMesh(mesh_)->polygonNormal(f) * spaceMatrix(space)).normal());
    return MS::kSuccess;
}

const MItMeshVertex::Around& MItMeshVertex::around()
{
    if (around_)
        return *around_;
    auto made = std::make_shared<Around>();
    const MeshGeometry& g = *VertexMesh(mesh_);
    made->faces.resize(static_cast<std::size_t>(g.numVertices()));
    made->edges.resize(static_cast<std::size_t>(g.numVertices()));
    const auto& offsets = g.faceOffsets();
    for (int p = 0; p < g.numPolygons(); ++p)
        for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(p)]; ++c)
        {
            auto& faces = made->faces[static_cast<std::size_t>(
                g.faceConnects()[static_cast<std::size_t>(offsets[static_cast<std::size_t>(p)] + c)])];
            if (faces.empty() || faces.back() != p)
                faces.push_back(p);
        }
    // Edge ids as components name them: two vertices and a smoothing flag each.
    const std::vector<int> edges = MeshEdges(g);
    made->edgeFaces.assign(edges.size() / 3, 0);
    for (std::size_t e = 0; e < edges.size() / 3; ++e)
    {
        const int a = edges[3 * e], b = edges[3 * e + 1];
        made->edgeEnds.insert(made->edgeEnds.end(), {a, b});
        made->edges[static_cast<std::size_t>(a)].push_back(static_cast<int>(e));
        made->edges[static_cast<std::size_t>(b)].push_back(static_cast<int>(e));
        // The faces both ends are corners of and in which the two follow one another.
        for (int p : made->faces[static_cast<std::size_t>(a)])
            for (int c = 0; c < g.faceCounts()[static_cast<std::size_t>(p)]; ++c)
            {
                const int first = offsets[static_cast<std::size_t>(p)];
                const int here = g.faceConnects()[static_cast<std::size_t>(first + c)];
                const int there = g.faceConnects()[static_cast<std::size_t>(first + g.nextCorner(p, c))];
                if ((here == a && there == b) || (here == b && there == a))
                    ++made->edgeFaces[e];
            }
    }
    around_ = made;
    return *around_;
}

MStatus MItMeshVertex::getConnectedFaces(MIntArray& faceList)
{
    MStatus s = onVertex();
    if (!s)
        return s;
    faceList.clear();
    for (int f : around().faces[static_cast<std::size_t>(vertices_[position_])])
        faceList.append(f);
    return MS::kSuccess;
}

MStatus MItMeshVertex::getConnectedEdges(MIntArray& edgeList)
{
    MStatus s = onVertex();
    if (!s)
        return s;
    edgeList.clear();
    for (int e : around().edges[static_cast<std::size_t>(vertices_[position_])])
        edgeList.append(e);
    return MS::kSuccess;
}

MStatus MItMeshVertex::getConnectedVertices(MIntArray& vertexList)
{
    MStatus s = onVertex();
    if (!s)
        return s;
    const Around& a = around();
    const int vertex = vertices_[position_];
    vertexList.clear();
    for (int e : a.edges[static_cast<std::size_t>(vertex)])
    {
        const int first = a.edgeEnds[2 * static_cast<std::size_t>(e)];
        vertexList.append(first == vertex ? a.edgeEnds[2 * static_cast<std::size_t>(e) + 1] : first);
    }
    return MS::kSuccess;
}

MStatus MItMeshVertex::numConnectedEdges(int& edgeCount) const
{
    MStatus s = onVertex();
    if (s)
        edgeCount = static_cast<int>(
            const_cast<MItMeshVertex*>(this)->around().edges[static_cast<std::size_t>(vertices_[position_])].size());
    return s;
}

MStatus MItMeshVertex::numConnectedFaces(int& faceCount) const
{
    MStatus s = onVertex();
    if (s)
        faceCount = static_cast<int>(
            const_cast<MItMeshVertex*>(this)->around().faces[static_cast<std::size_t>(vertices_[position_])].size());
    return s;
}

bool MItMeshVertex::connectedToEdge(int edgeIndex, MStatus* status)
{
    MIntArray edges;
    MStatus s = getConnectedEdges(edges);
    SetStatus(status, s);
    return s && std::find(edges.begin(), edges.end(), edgeIndex) != edges.end();
}

bool MItMeshVertex::connectedToFace(int faceIndex, MStatus* status)
{
    MIntArray faces;
    MStatus s = getConnectedFaces(faces);
    SetStatus(status, s);
    return s && std::find(faces.begin(), faces.end(), faceIndex) != faces.end();
}

MStatus MItMeshVertex::getOppositeVertex(int& vertexId, int edgeId)
{
    if (!connectedToEdge(edgeId))
        return MStatus(MS::kInvalidParameter, "the vertex does not end that edge");
    const Around& a = around();
    const int first = a.edgeEnds[2 * static_cast<std::size_t>(edgeId)];
    vertexId = first == vertices_[position_] ? a.edgeEnds[2 * static_cast<std::size_t>(edgeId) + 1] : first;
    return MS::kSuccess;
}

bool MItMeshVertex::onBoundary(MStatus* status)
{
    MStatus s = onVertex();
    SetStatus(status, s);
    if (!s)
        return false;
    const Around& a = around();
    for (int e : a.edges[static_cast<std::size_t>(vertices_[position_])])
        if (a.edgeFaces[static_cast<std::size_t>(e)] < 2)
            return true;
    return false;
}

MStatus MItMeshVertex::getUVs(MFloatArray& uArray, MFloatArray& vArray, MIntArray& faceIds, const MString* uvSet)
{
    MStatus s = getConnectedFaces(faceIds);
    if (!s)
        return s;
    const MeshGeometry& g = *VertexMesh(mesh_);
    const UVSet* set = VertexUVSet(g, uvSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "the mesh has no such UV set");
    uArray.clear();
    vArray.clear();
    MIntArray mappedFaces;
    const std::vector<int> faces(faceIds.begin(), faceIds.end());
    ForEachCorner(
        g, faces, vertices_[position_],
        [&](int polygon, int corner)
        {
            if (set->counts()[static_cast<std::size_t>(polygon)] == 0)
                return;
            const int id =
                set->ids[static_cast<std::size_t>(set->idOffsets()[static_cast<std::size_t>(polygon)] + corner)];
            uArray.append(set->u[static_cast<std::size_t>(id)]);
            vArray.append(set->v[static_cast<std::size_t>(id)]);
            mappedFaces.append(polygon);
        });
    faceIds = mappedFaces;
    return MS::kSuccess;
}

MStatus MItMeshVertex::getUVIndices(MIntArray& uvIndices, const MString* uvSet)
{
    MIntArray faces;
    MStatus s = getConnectedFaces(faces);
    if (!s)
        return s;
    const MeshGeometry& g = *VertexMesh(mesh_);
    const UVSet* set = VertexUVSet(g, uvSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "the mesh has no such UV set");
    uvIndices.clear();
    ForEachCorner(
        g, std::vector<int>(faces.begin(), faces.end()), vertices_[position_],
        [&](int polygon, int corner)
        {
            if (set->counts()[static_cast<std::size_t>(polygon)] != 0)
                uvIndices.append(
                    set->ids[static_cast<std::size_t>(set->idOffsets()[static_cast<std::size_t>(polygon)] + corner)]);
        });
    return MS::kSuccess;
}

MStatus MItMeshVertex::numUVs(int& count, const MString* uvSet)
{
    MIntArray ids;
    MStatus s = getUVIndices(ids, uvSet);
    if (s)
        count = static_cast<int>(std::set<int>(ids.begin(), ids.end()).size());
    return s;
}

MStatus MItMeshVertex::getUV(float2& uvPoint, const MString* uvSet)
{
    MFloatArray u, v;
    MIntArray faces;
    MStatus s = getUVs(u, v, faces, uvSet);
    if (!s)
        return s;
    if (u.length() == 0)
        return MStatus(MS::kFailure, "the vertex has no UV in that set");
    uvPoint[0] = u[0];
    uvPoint[1] = v[0];
    return MS::kSuccess;
}

MStatus MItMeshVertex::updateSurface()
{
    return onVertex();
}

MStatus MItMeshVertex::geomChanged()
{
    around_.reset();
    return MS::kSuccess;
}
