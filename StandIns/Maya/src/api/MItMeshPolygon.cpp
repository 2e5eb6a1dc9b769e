// The polygon iterator of meshes.
#include <maya/MItMeshPolygon.h>

#include <maya/MFnSingleIndexedComponent.h>

#include "StandIns/Maya/src/api/ShapeFunctionSet.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

using namespace MayaHost;

namespace
{
std::shared_ptr<MeshGeometry> IteratedMesh(const MObject& mesh)
{
    return mesh.isNull() ? nullptr : MeshGeometryForRead(mesh);
}

const UVSet* IteratedUVSet(const MeshGeometry& g, const MString* uvSet)
{
    return g.findUVSet(uvSet ? std::string(uvSet->asChar()) : g.currentUVSet);
}
} // namespace

MItMeshPolygon::MItMeshPolygon(const MObject& polyObject, MStatus* status)
{
    auto g = IteratedMesh(polyObject);
    if (!g)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the object holds no mesh"));
        return;
    }
    mesh_ = polyObject;
    world_ = polyObject.apiType() == MFn::kMesh ? MeshWorldMatrix(polyObject) : MMatrix();
    for (int p = 0; p < g->numPolygons(); ++p)
        polygons_.push_back(p);
    SetStatus(status, MS::kSuccess);
}

MItMeshPolygon::MItMeshPolygon(const MDagPath& polyObject, const MObject& component, MStatus* status)
{
    MDagPath shape = ShapePath(polyObject, MFn::kMesh);
    auto g = IteratedMesh(shape.node());
    if (!g)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the path leads to no mesh"));
        return;
    }
    mesh_ = shape.node();
    world_ = shape.inclusiveMatrix();
    if (component.isNull())
        for (int p = 0; p < g->numPolygons(); ++p)
            polygons_.push_back(p);
    else
    {
        MIntArray elements;
        MFnSingleIndexedComponent(component).getElements(elements);
        for (int p : elements)
            if (p >= 0 && p < g->numPolygons())
                polygons_.push_back(p);
    }
    SetStatus(status, MS::kSuccess);
}

MStatus MItMeshPolygon::reset()
{
    position_ = 0;
    return MS::kSuccess;
}

bool MItMeshPolygon::isDone(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return position_ >= polygons_.size();
}

MStatus MItMeshPolygon::next()
{
    if (position_ < polygons_.size())
        ++position_;
    return MS::kSuccess;
}

MStatus MItMeshPolygon::onPolygon() const
{
    auto g = IteratedMesh(mesh_);
    if (!g)
        return MStatus(MS::kFailure, "no mesh is iterated");
    if (position_ >= polygons_.size() || polygons_[position_] >= g->numPolygons())
        return MStatus(MS::kFailure, "the iterator is past its polygons");
    return MS::kSuccess;
}

unsigned int MItMeshPolygon::index(MStatus* status) const
{
    MStatus s = onPolygon();
    SetStatus(status, s);
    return s ? static_cast<unsigned>(polygons_[position_]) : 0u;
}

MStatus MItMeshPolygon::setIndex(int index, int& prevIndex)
{
    auto g = IteratedMesh(mesh_);
    if (!g)
        return MStatus(MS::kFailure, "no mesh is iterated");
    if (index < 0 || index >= g->numPolygons())
        return MStatus(MS::kInvalidParameter, "polygon index out of range");
    prevIndex = position_ < polygons_.size() ? polygons_[position_] : -1;
    // Iterating on from there follows the mesh's order.
    polygons_.clear();
    for (int p = 0; p < g->numPolygons(); ++p)
        polygons_.push_back(p);
    position_ = static_cast<std::size_t>(index);
    return MS::kSuccess;
}

unsigned int MItMeshPolygon::count(MStatus* status) const
{
    SetStatus(status, mesh_.isNull() ? MStatus(MS::kFailure, "no mesh is iterated") : MStatus(MS::kSuccess));
    return static_cast<unsigned>(polygons_.size());
}

MMatrix MItMeshPolygon::spaceMatrix(MSpace::Space space) const
{
    return space == MSpace::kWorld ? world_ : MMatrix();
}

unsigned int MItMeshPolygon::polygonVertexCount(MStatus* status) const
{
    MStatus s = onPolygon();
    SetStatus(status, s);
    return s ? static_cast<unsigned>(IteratedMesh(mesh_)->faceCounts()[static_cast<std::size_t>(polygons_[position_])])
             : 0u;
}

MStatus MItMeshPolygon::getVertices(MIntArray& vertices) const
{
    MStatus s = onPolygon();
    if (!s)
        return s;
    auto g = IteratedMesh(mesh_);
    auto p = static_cast<std::size_t>(polygons_[position_]);
    vertices.clear();
    for (int k = 0; k < g->faceCounts()[p]; ++k)
        vertices.append(g->faceConnects()[static_cast<std::size_t>(g->faceOffsets()[p] + k)]);
    return MS::kSuccess;
}

int MItMeshPolygon::vertexIndex(int index, MStatus* status) const
{
    MIntArray vertices;
    MStatus s = getVertices(vertices);
    if (s && (index < 0 || index >= static_cast<int>(vertices.length())))
        s = MStatus(MS::kInvalidParameter, "vertex index out of range");
    SetStatus(status, s);
    return s ? vertices[static_cast<unsigned>(index)] : -1;
}

MPoint MItMeshPolygon::point(int index, MSpace::Space space, MStatus* status) const
{
    int vertex = vertexIndex(index, status);
    if (vertex < 0)
        return MPoint();
    return MPoint(IteratedMesh(mesh_)->points()[static_cast<std::size_t>(vertex)]) * spaceMatrix(space);
}

MStatus MItMeshPolygon::getPoints(MPointArray& pointArray, MSpace::Space space) const
{
    MIntArray vertices;
    MStatus s = getVertices(vertices);
    if (!s)
        return s;
    auto g = IteratedMesh(mesh_);
    MMatrix m = spaceMatrix(space);
    pointArray.clear();
    for (int v : vertices)
        pointArray.append(MPoint(g->points()[static_cast<std::size_t>(v)]) * m);
    return MS::kSuccess;
}

MPoint MItMeshPolygon::center(MSpace::Space space, MStatus* status) const
{
    MPointArray points;
    MStatus s = getPoints(points, space);
    SetStatus(status, s);
    if (!s)
        return MPoint();
    std::vector<int> loops;
    IteratedMesh(mesh_)->polygonLoops(polygons_[position_], loops);
    MVector sum;
    for (int k = 0; k < loops.front(); ++k)
        sum += MVector(points[static_cast<unsigned>(k)]);
    return MPoint(sum / loops.front());
}

MStatus MItMeshPolygon::getNormal(MVector& normal, MSpace::Space space) const
{
    MStatus s = onPolygon();
    if (!s)
        return s;
    normal = IteratedMesh(mesh_)->polygonNormal(polygons_[position_]);
    if (space == MSpace::kWorld)
        normal = (normal * world_.inverse().transpose()).normal();
    return MS::kSuccess;
}

MStatus MItMeshPolygon::getArea(double& area, MSpace::Space space) const
{
    MPointArray points;
    MIntArray vertices;
    MStatus s = getTriangles(points, vertices, space);
    if (!s)
        return s;
    area = 0;
    for (unsigned t = 0; t + 2 < points.length(); t += 3)
        area += ((points[t + 1] - points[t]) ^ (points[t + 2] - points[t])).length() / 2;
    return MS::kSuccess;
}

bool MItMeshPolygon::isHoled(MStatus* status) const
{
    MStatus s = onPolygon();
    SetStatus(status, s);
    return s && IteratedMesh(mesh_)->polygonHasHoles(polygons_[position_]);
}

MStatus MItMeshPolygon::numTriangles(int& triCount) const
{
    MStatus s = onPolygon();
    if (!s)
        return s;
    std::vector<int> corners;
    IteratedMesh(mesh_)->polygonTriangles(polygons_[position_], corners);
    triCount = static_cast<int>(corners.size() / 3);
    return MS::kSuccess;
}

MStatus MItMeshPolygon::getTriangles(MPointArray& points, MIntArray& vertexList, MSpace::Space space) const
{
    MStatus s = onPolygon();
    if (!s)
        return s;
    auto g = IteratedMesh(mesh_);
    int polygon = polygons_[position_];
    std::vector<int> corners;
    g->polygonTriangles(polygon, corners);
    int start = g->faceOffsets()[static_cast<std::size_t>(polygon)];
    MMatrix m = spaceMatrix(space);
    points.clear();
    vertexList.clear();
    for (int c : corners)
    {
        int v = g->faceConnects()[static_cast<std::size_t>(start + c)];
        vertexList.append(v);
        points.append(MPoint(g->points()[static_cast<std::size_t>(v)]) * m);
    }
    return MS::kSuccess;
}

MStatus MItMeshPolygon::getTriangle(int localTriIndex, MPointArray& points, MIntArray& vertexList,
                                    MSpace::Space space) const
{
    MPointArray all;
    MIntArray vertices;
    MStatus s = getTriangles(all, vertices, space);
    if (!s)
        return s;
    if (localTriIndex < 0 || static_cast<unsigned>(localTriIndex) * 3 + 2 >= vertices.length())
        return MStatus(MS::kInvalidParameter, "triangle index out of range");
    points.clear();
    vertexList.clear();
    for (unsigned k = 0; k < 3; ++k)
    {
        points.append(all[static_cast<unsigned>(localTriIndex) * 3 + k]);
        vertexList.append(vertices[static_cast<unsigned>(localTriIndex) * 3 + k]);
    }
    return MS::kSuccess;
}

bool MItMeshPolygon::hasUVs(MStatus* status) const
{
    MStatus s = onPolygon();
    SetStatus(status, s);
    if (!s)
        return false;
    auto g = IteratedMesh(mesh_);
    MString current(g->currentUVSet.c_str());
    return hasUVs(current, status);
}

bool MItMeshPolygon::hasUVs(const MString& uvSet, MStatus* status) const
{
    MStatus s = onPolygon();
    SetStatus(status, s);
    if (!s)
        return false;
    auto g = IteratedMesh(mesh_);
    const UVSet* set = IteratedUVSet(*g, &uvSet);
    auto p = static_cast<std::size_t>(polygons_[position_]);
    return set && p < set->counts().size() && set->counts()[p] > 0;
}

MStatus MItMeshPolygon::getUVIndex(int vertex, int& index, const MString* uvSet) const
{
    MStatus s = onPolygon();
    if (!s)
        return s;
    auto g = IteratedMesh(mesh_);
    const UVSet* set = IteratedUVSet(*g, uvSet);
    auto p = static_cast<std::size_t>(polygons_[position_]);
    if (!set)
        return MStatus(MS::kInvalidParameter, "no such UV set");
    if (p >= set->counts().size() || set->counts()[p] == 0)
        return MStatus(MS::kFailure, "the polygon has no UVs in the set");
    if (vertex < 0 || vertex >= set->counts()[p])
        return MStatus(MS::kInvalidParameter, "vertex index out of range");
    index = set->ids[static_cast<std::size_t>(set->idOffsets()[p] + vertex)];
    return MS::kSuccess;
}

MStatus MItMeshPolygon::getUV(int vertex, float2& uvPoint, const MString* uvSet) const
{
    int id = 0;
    MStatus s = getUVIndex(vertex, id, uvSet);
    if (!s)
        return s;
    auto g = IteratedMesh(mesh_);
    const UVSet* set = IteratedUVSet(*g, uvSet);
    uvPoint[0] = set->u[static_cast<std::size_t>(id)];
    uvPoint[1] = set->v[static_cast<std::size_t>(id)];
    return MS::kSuccess;
}

MStatus MItMeshPolygon::getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet) const
{
    uArray.clear();
    vArray.clear();
    MStatus s;
    unsigned n = polygonVertexCount(&s);
    for (unsigned k = 0; s && k < n; ++k)
    {
        float2 uv;
        s = getUV(static_cast<int>(k), uv, uvSet);
        if (s)
        {
            uArray.append(uv[0]);
            vArray.append(uv[1]);
        }
    }
    return s;
}
