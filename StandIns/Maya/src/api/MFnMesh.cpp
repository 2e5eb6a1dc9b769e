// The mesh function set and the mesh intersector.
#include <maya/MFnMesh.h>
#include <maya/MMeshIntersector.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "StandIns/Maya/src/api/ShapeFunctionSet.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"
#include "StandIns/Maya/src/nodes/MeshSmooth.h"
#include "StandIns/Maya/src/nodes/MeshSurfaceQueries.h"
#include "StandIns/Maya/src/nodes/TriangleTree.h"

using namespace MayaHost;

namespace
{
MStatus NoMesh()
{
    return MStatus(MS::kFailure, "no mesh is attached");
}

MMatrix SpaceMatrix(const MObject& object, MSpace::Space space)
{
    return space == MSpace::kWorld ? MeshWorldMatrix(object) : MMatrix();
}

/// A value of the attached mesh; `otherwise` and a failed status when none is attached.
template <typename T, typename Read>
T ReadMesh(const MObject& object, MStatus* status, T otherwise, Read read)
{
    return ReadGeometry(MeshGeometryForRead(object), status, NoMesh(), otherwise, read);
}

UVSet* FindUV(MeshGeometry& g, const MString* name)
{
    return g.findUVSet(name ? std::string(name->asChar()) : g.currentUVSet);
}

/// UV sets and colour sets alike: named sets of a mesh with a current one.
template <typename Set>
struct NamedSets
{
    std::vector<Set> MeshGeometry::*sets;
    std::string MeshGeometry::*current;
    /// "UV set" or "colour set", for messages.
    const char* what;
    /// The name of a new set when none is asked for.
    const char* defaultName;
    /// The current set's name once the current set is deleted and none is left.
    const char* noneLeft;
};
const NamedSets<UVSet> kUVSets{&MeshGeometry::uvSets, &MeshGeometry::currentUVSet, "UV set", "uvSet", "map1"};
const NamedSets<ColorSet> kColorSets{&MeshGeometry::colorSets, &MeshGeometry::currentColorSet, "colour set", "colorSet",
                                     ""};

template <typename Set>
MStatus NoSetNamed(const NamedSets<Set>& kind, const MString& name)
{
    return MStatus(MS::kInvalidParameter, "no " + std::string(kind.what) + " named " + std::string(name.asChar()));
}

template <typename Set>
MStatus GetSetNames(const MObject& mesh, const NamedSets<Set>& kind, MStringArray& names)
{
    auto g = MeshGeometryForRead(mesh);
    if (!g)
        return NoMesh();
    names.clear();
    for (const auto& set : (*g).*kind.sets)
        names.append(MString(set.name.c_str()));
    return MS::kSuccess;
}

template <typename Set>
MStatus SetCurrentSet(const MObject& mesh, const NamedSets<Set>& kind, const MString& name)
{
    auto g = MeshGeometryForWrite(mesh);
    if (!g)
        return NoMesh();
    const auto& sets = (*g).*kind.sets;
    if (std::none_of(sets.begin(), sets.end(), [&](const Set& set) { return set.name == name.asChar(); }))
        return NoSetNamed(kind, name);
    (*g).*kind.current = name.asChar();
    MeshGeometryChanged(mesh);
    return MS::kSuccess;
}

/// The name a new set gets: the one asked for (or the default), numbered when a set already has it.
template <typename Set>
std::string NewSetName(const MeshGeometry& g, const NamedSets<Set>& kind, const MString& wanted)
{
    const auto& sets = g.*kind.sets;
    auto taken = [&](const std::string& name)
    { return std::any_of(sets.begin(), sets.end(), [&](const Set& set) { return set.name == name; }); };
    std::string name = wanted.length() ? wanted.asChar() : kind.defaultName;
    for (int n = 1; taken(name); ++n)
        name = (wanted.length() ? wanted.asChar() : kind.defaultName) + std::to_string(n);
    return name;
}

template <typename Set>
MStatus DeleteSet(const MObject& mesh, const NamedSets<Set>& kind, const MString& name)
{
    auto g = MeshGeometryForWrite(mesh);
    if (!g)
        return NoMesh();
    auto& sets = (*g).*kind.sets;
    auto it = std::find_if(sets.begin(), sets.end(), [&](const Set& set) { return set.name == name.asChar(); });
    if (it == sets.end())
        return NoSetNamed(kind, name);
    sets.erase(it);
    std::string& current = (*g).*kind.current;
    if (current == name.asChar())
        current = sets.empty() ? std::string(kind.noneLeft) : sets.front().name;
    MeshGeometryChanged(mesh);
    return MS::kSuccess;
}

MStatus BuildGeometry(int numVertices, int numPolygons, const std::vector<MFloatPoint>& points, const MIntArray& counts,
                      const MIntArray& connects, MeshGeometry& g)
{
    if (numVertices < 0 || numPolygons < 0 || static_cast<unsigned>(numVertices) > points.size() ||
        static_cast<unsigned>(numPolygons) != counts.length())
        return MStatus(MS::kInvalidParameter, "the vertex or polygon count does not match the arrays");
    g = MeshGeometry();
    g.editPoints().assign(points.begin(), points.begin() + numVertices);
    g.editFaceCounts().assign(counts.begin(), counts.end());
    g.editFaceConnects().assign(connects.begin(), connects.end());
    MStatus s = g.validate();
    if (!s)
        return s;
    for (int c : g.faceCounts())
        if (c < 3)
            return MStatus(MS::kInvalidParameter, "a polygon needs at least three corners");
    return MS::kSuccess;
}

std::vector<MFloatPoint> ToFloat(const MPointArray& points)
{
    std::vector<MFloatPoint> result;
    for (const MPoint& p : points)
        result.emplace_back(p);
    return result;
}
} // namespace

MFnMesh::MFnMesh(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}
MFnMesh::MFnMesh(const MDagPath& path, MStatus* status)
{
    SetStatus(status, setObject(path));
}

bool MFnMesh::accepts(const MObject& object) const
{
    return object.apiType() == MFn::kMesh || object.apiType() == MFn::kMeshData;
}

MStatus MFnMesh::setObject(const MObject& object)
{
    return MFnDagNode::setObject(object);
}

MStatus MFnMesh::setObject(const MDagPath& path)
{
    return MFnDagNode::setObject(ShapePath(path, MFn::kMesh));
}

MObject MFnMesh::create(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                        const MIntArray& polygonCounts, const MIntArray& polygonConnects, MObject parentOrOwner,
                        MStatus* status)
{
    return create(numVertices, numPolygons, vertexArray, polygonCounts, polygonConnects, MFloatArray(), MFloatArray(),
                  parentOrOwner, status);
}

MObject MFnMesh::create(int numVertices, int numPolygons, const MPointArray& vertexArray,
                        const MIntArray& polygonCounts, const MIntArray& polygonConnects, MObject parentOrOwner,
                        MStatus* status)
{
    return create(numVertices, numPolygons, MFloatPointArray(ToFloat(vertexArray).data(), vertexArray.length()),
                  polygonCounts, polygonConnects, MFloatArray(), MFloatArray(), parentOrOwner, status);
}

MObject MFnMesh::create(int numVertices, int numPolygons, const MPointArray& vertexArray,
                        const MIntArray& polygonCounts, const MIntArray& polygonConnects, const MFloatArray& uArray,
                        const MFloatArray& vArray, MObject parentOrOwner, MStatus* status)
{
    return create(numVertices, numPolygons, MFloatPointArray(ToFloat(vertexArray).data(), vertexArray.length()),
                  polygonCounts, polygonConnects, uArray, vArray, parentOrOwner, status);
}

MObject MFnMesh::create(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                        const MIntArray& polygonCounts, const MIntArray& polygonConnects, const MFloatArray& uArray,
                        const MFloatArray& vArray, MObject parentOrOwner, MStatus* status)
{
    auto geometry = std::make_shared<MeshGeometry>();
    MStatus s =
        BuildGeometry(numVertices, numPolygons, vertexArray.vector(), polygonCounts, polygonConnects, *geometry);
    if (!s)
    {
        SetStatus(status, s);
        return MObject();
    }
    if (uArray.length() != vArray.length())
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "the u and v arrays differ in length"));
        return MObject();
    }
    UVSet uv;
    uv.name = "map1";
    uv.u.assign(uArray.begin(), uArray.end());
    uv.v.assign(vArray.begin(), vArray.end());
    geometry->uvSets.push_back(uv);
    static const ShapeCreation<MeshData> how{"mesh", "polySurface#", "polySurfaceShape#", "mesh data",
                                             SetMeshNodeGeometry};
    MObject attached;
    MObject result = CreateShape(geometry, parentOrOwner, how, attached, status);
    if (!attached.isNull())
        setObject(attached);
    return result;
}

MStatus MFnMesh::createInPlace(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                               const MIntArray& polygonCounts, const MIntArray& polygonConnects)
{
    auto target = MeshGeometryForWrite(object_);
    if (!target)
        return NoMesh();
    MeshGeometry g;
    MStatus s = BuildGeometry(numVertices, numPolygons, vertexArray.vector(), polygonCounts, polygonConnects, g);
    if (!s)
        return s;
    g.setQuadSplit(target->quadSplit());
    // UV set names survive with empty contents; colours, normals and blind data go.
    for (const auto& set : target->uvSets)
    {
        UVSet empty;
        empty.name = set.name;
        g.uvSets.push_back(empty);
    }
    g.currentUVSet = target->currentUVSet;
    // The new geometry is moved in: a large mesh is not copied a second time.
    *target = std::move(g);
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::createInPlace(int numVertices, int numPolygons, const MPointArray& vertexArray,
                               const MIntArray& polygonCounts, const MIntArray& polygonConnects)
{
    return createInPlace(numVertices, numPolygons, MFloatPointArray(ToFloat(vertexArray).data(), vertexArray.length()),
                         polygonCounts, polygonConnects);
}

MStatus MFnMesh::copyInPlace(const MObject& source)
{
    auto from = MeshGeometryForRead(source);
    auto target = MeshGeometryForWrite(object_);
    if (!from || !target)
        return NoMesh();
    *target = *from;
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MObject MFnMesh::generateSmoothMesh(MObject parentOrOwner, MMeshSmoothOptions* options, MStatus* status)
{
    auto source = MeshGeometryForRead(object_);
    if (!source)
    {
        SetStatus(status, NoMesh());
        return MObject();
    }
    auto geometry = std::make_shared<MeshGeometry>();
    MStatus s = SmoothMesh(*source, options ? options->divisions() : 1, *geometry);
    if (!s)
    {
        SetStatus(status, s);
        return MObject();
    }
    static const ShapeCreation<MeshData> how{"mesh", "polySurface#", "polySurfaceShape#", "mesh data",
                                             SetMeshNodeGeometry};
    MObject attached;
    return CreateShape(geometry, parentOrOwner, how, attached, status);
}

int MFnMesh::numVertices(MStatus* status) const
{
    return ReadMesh(object_, status, 0, [](const MeshGeometry& g) { return g.numVertices(); });
}

int MFnMesh::numPolygons(MStatus* status) const
{
    return ReadMesh(object_, status, 0, [](const MeshGeometry& g) { return g.numPolygons(); });
}

int MFnMesh::numEdges(MStatus* status) const
{
    return ReadMesh(object_, status, 0, [](const MeshGeometry& g) { return g.numEdges(); });
}

int MFnMesh::numFaceVertices(MStatus* status) const
{
    return ReadMesh(object_, status, 0, [](const MeshGeometry& g) { return g.faceConnects().size(); });
}

int MFnMesh::polygonVertexCount(int polygonId, MStatus* status) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g || polygonId < 0 || polygonId >= g->numPolygons())
    {
        SetStatus(status, g ? MStatus(MS::kInvalidParameter, "polygon index out of range") : NoMesh());
        return 0;
    }
    SetStatus(status, MS::kSuccess);
    return g->faceCounts()[static_cast<std::size_t>(polygonId)];
}

MStatus MFnMesh::getPolygonVertices(int polygonId, MIntArray& vertexList) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    if (polygonId < 0 || polygonId >= g->numPolygons())
        return MStatus(MS::kInvalidParameter, "polygon index out of range");
    vertexList.clear();
    int start = g->faceOffsets()[static_cast<std::size_t>(polygonId)];
    for (int k = 0; k < g->faceCounts()[static_cast<std::size_t>(polygonId)]; ++k)
        vertexList.append(g->faceConnects()[static_cast<std::size_t>(start + k)]);
    return MS::kSuccess;
}

MStatus MFnMesh::getVertices(MIntArray& vertexCount, MIntArray& vertexList) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    vertexCount = MIntArray(g->faceCounts().data(), static_cast<unsigned>(g->faceCounts().size()));
    vertexList = MIntArray(g->faceConnects().data(), static_cast<unsigned>(g->faceConnects().size()));
    return MS::kSuccess;
}

int MFnMesh::getHoles(MIntArray& holeInfoArray, MIntArray& holeVertexArray, MStatus* status) const
{
    auto g = MeshGeometryForRead(object_);
    holeInfoArray.clear();
    holeVertexArray.clear();
    if (!g)
    {
        SetStatus(status, NoMesh());
        return 0;
    }
    std::vector<int> loops;
    int previous = -1;
    for (const PolygonHole& hole : g->holes())
    {
        if (hole.polygon == previous)
            continue;
        previous = hole.polygon;
        g->polygonLoops(hole.polygon, loops);
        int corner = g->faceOffsets()[static_cast<std::size_t>(hole.polygon)] + loops.front();
        for (std::size_t l = 1; l < loops.size(); ++l)
        {
            holeInfoArray.append(hole.polygon);
            holeInfoArray.append(loops[l]);
            holeInfoArray.append(static_cast<int>(holeVertexArray.length()));
            for (int k = 0; k < loops[l]; ++k)
                holeVertexArray.append(g->faceConnects()[static_cast<std::size_t>(corner++)]);
        }
    }
    SetStatus(status, MS::kSuccess);
    return static_cast<int>(g->holes().size());
}

MStatus MFnMesh::addHoles(int faceIndex, const MPointArray& vertexArray, const MIntArray& loopCounts,
                          bool mergeVertices, double pointTolerance)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    MeshGeometry changed = *g;
    std::vector<int> vertices;
    for (const MPoint& point : vertexArray)
    {
        int found = -1;
        for (int v = 0; mergeVertices && found < 0 && v < changed.numVertices(); ++v)
            if (point.distanceTo(MPoint(changed.points()[static_cast<std::size_t>(v)])) <= pointTolerance)
                found = v;
        if (found < 0)
        {
            found = changed.numVertices();
            changed.editPoints().emplace_back(point);
            // Per-vertex data grows with the points (unset for the new vertex).
            if (!changed.userNormals().empty())
            {
                changed.editUserNormals().emplace_back();
                changed.editUserNormalSet().push_back(0);
            }
            for (auto& set : changed.colorSets)
                if (!set.colors.empty())
                {
                    set.colors.emplace_back();
                    set.assigned.push_back(0);
                }
        }
        vertices.push_back(found);
    }
    MStatus status = changed.addHoles(faceIndex, std::vector<int>(loopCounts.begin(), loopCounts.end()), vertices);
    if (!status)
        return status;
    *g = std::move(changed);
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::addHoles(int faceIndex, const MFloatPointArray& vertexArray, const MIntArray& loopCounts,
                          bool mergeVertices, float pointTolerance)
{
    MPointArray points;
    for (const MFloatPoint& p : vertexArray)
        points.append(MPoint(p));
    return addHoles(faceIndex, points, loopCounts, mergeVertices, static_cast<double>(pointTolerance));
}

namespace
{
/// The triangles of every polygon: their number per polygon, and for each triangle corner its face-vertex (its
/// position in the polygons' vertex list).
void Triangulate(const MeshGeometry& g, MIntArray& triangleCounts, std::vector<int>& faceVertices)
{
    triangleCounts.clear();
    faceVertices.clear();
    std::vector<int> corners;
    const auto& offsets = g.faceOffsets();
    for (int p = 0; p < g.numPolygons(); ++p)
    {
        g.polygonTriangles(p, corners);
        triangleCounts.append(static_cast<int>(corners.size() / 3));
        for (int c : corners)
            faceVertices.push_back(offsets[static_cast<std::size_t>(p)] + c);
    }
}
} // namespace

MStatus MFnMesh::getTriangles(MIntArray& triangleCounts, MIntArray& triangleVertices) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    std::vector<int> faceVertices;
    Triangulate(*g, triangleCounts, faceVertices);
    triangleVertices.clear();
    for (int f : faceVertices)
        triangleVertices.append(g->faceConnects()[static_cast<std::size_t>(f)]);
    return MS::kSuccess;
}

MStatus MFnMesh::getTriangleOffsets(MIntArray& triangleCounts, MIntArray& triangleIndices) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    std::vector<int> faceVertices;
    Triangulate(*g, triangleCounts, faceVertices);
    triangleIndices = MIntArray(faceVertices.data(), static_cast<unsigned>(faceVertices.size()));
    return MS::kSuccess;
}

MStatus MFnMesh::getPolygonTriangleVertices(int polygonId, int triangleId, int vertexList[3]) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    std::vector<int> corners;
    g->polygonTriangles(polygonId, corners);
    if (triangleId < 0 || static_cast<std::size_t>(triangleId) * 3 + 2 >= corners.size())
        return MStatus(MS::kInvalidParameter, "triangle index out of range");
    int start = g->faceOffsets()[static_cast<std::size_t>(polygonId)];
    for (int k = 0; k < 3; ++k)
        vertexList[k] =
            g->faceConnects()[static_cast<std::size_t>(start + corners[static_cast<std::size_t>(3 * triangleId + k)])];
    return MS::kSuccess;
}

MStatus MFnMesh::getPoints(MFloatPointArray& vertexArray, MSpace::Space space) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    MMatrix m = SpaceMatrix(object_, space);
    vertexArray.clear();
    for (const auto& p : g->points())
        vertexArray.append(space == MSpace::kWorld ? MFloatPoint(MPoint(p) * m) : p);
    return MS::kSuccess;
}

MStatus MFnMesh::getPoints(MPointArray& vertexArray, MSpace::Space space) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    MMatrix m = SpaceMatrix(object_, space);
    vertexArray.clear();
    for (const auto& p : g->points())
        vertexArray.append(MPoint(p) * m);
    return MS::kSuccess;
}

MStatus MFnMesh::setPoints(const MFloatPointArray& vertexArray, MSpace::Space space)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    if (vertexArray.length() != g->points().size())
        return MStatus(MS::kInvalidParameter, "the point count does not match the mesh");
    MMatrix inverse = SpaceMatrix(object_, space).inverse();
    auto& points = g->editPoints();
    for (unsigned i = 0; i < vertexArray.length(); ++i)
        points[i] = space == MSpace::kWorld ? MFloatPoint(MPoint(vertexArray[i]) * inverse) : vertexArray[i];
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::setPoints(const MPointArray& vertexArray, MSpace::Space space)
{
    return setPoints(MFloatPointArray(ToFloat(vertexArray).data(), vertexArray.length()), space);
}

MStatus MFnMesh::getPoint(int vertexId, MPoint& pos, MSpace::Space space) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    if (vertexId < 0 || vertexId >= g->numVertices())
        return MStatus(MS::kInvalidParameter, "vertex index out of range");
    pos = MPoint(g->points()[static_cast<std::size_t>(vertexId)]) * SpaceMatrix(object_, space);
    return MS::kSuccess;
}

MStatus MFnMesh::setPoint(int vertexId, const MPoint& pos, MSpace::Space space)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    if (vertexId < 0 || vertexId >= g->numVertices())
        return MStatus(MS::kInvalidParameter, "vertex index out of range");
    g->editPoints()[static_cast<std::size_t>(vertexId)] = MFloatPoint(pos * SpaceMatrix(object_, space).inverse());
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MBoundingBox MFnMesh::boundingBox(MStatus* status) const
{
    return ReadMesh(object_, status, MBoundingBox(),
                    [](const MeshGeometry& g)
                    {
                        MBoundingBox box;
                        for (const auto& p : g.points())
                            box.expand(MPoint(p));
                        return box;
                    });
}

MStatus MFnMesh::getVertexNormal(int vertexId, bool angleWeighted, MVector& normal, MSpace::Space space) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    if (vertexId < 0 || vertexId >= g->numVertices())
        return MStatus(MS::kInvalidParameter, "vertex index out of range");
    normal = g->vertexNormals(angleWeighted)[static_cast<std::size_t>(vertexId)];
    if (space == MSpace::kWorld)
        normal = normal.transformAsNormal(SpaceMatrix(object_, space));
    return MS::kSuccess;
}

MStatus MFnMesh::getVertexNormals(bool angleWeighted, MFloatVectorArray& normals, MSpace::Space space) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    const std::vector<MVector>& computed = g->vertexNormals(angleWeighted);
    normals.setLength(static_cast<unsigned>(computed.size()));
    // Normals turn with the inverse transpose, taken once for all of them.
    const bool world = space == MSpace::kWorld;
    const MMatrix turn = world ? SpaceMatrix(object_, space).inverse().transpose() : MMatrix();
    for (unsigned i = 0; i < normals.length(); ++i)
        normals[i] = MFloatVector(world ? (computed[i] * turn).normal() : computed[i]);
    return MS::kSuccess;
}

MStatus MFnMesh::getNormals(MFloatVectorArray& normals, MSpace::Space space) const
{
    return getVertexNormals(false, normals, space);
}

MStatus MFnMesh::setVertexNormals(MVectorArray& normals, MIntArray& vertexList, MSpace::Space space)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    if (normals.length() != vertexList.length())
        return MStatus(MS::kInvalidParameter, "one normal per listed vertex is needed");
    // A list with a vertex out of range changes nothing.
    for (int v : vertexList)
        if (v < 0 || v >= g->numVertices())
            return MStatus(MS::kInvalidParameter, "vertex index out of range");
    auto& userNormals = g->editUserNormals();
    auto& userNormalSet = g->editUserNormalSet();
    userNormals.resize(g->points().size());
    userNormalSet.resize(g->points().size(), 0);
    MMatrix inverse = SpaceMatrix(object_, space).inverse();
    for (unsigned i = 0; i < vertexList.length(); ++i)
    {
        auto v = static_cast<std::size_t>(vertexList[i]);
        userNormals[v] = space == MSpace::kWorld ? normals[i].transformAsNormal(inverse) : normals[i];
        userNormalSet[v] = 1;
    }
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::setVertexNormal(MVector& normal, int vertexId, MSpace::Space space)
{
    MVectorArray normals(1, normal);
    MIntArray vertices(1, vertexId);
    return setVertexNormals(normals, vertices, space);
}

MStatus MFnMesh::unlockVertexNormals(MIntArray& vertexList)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    auto& userNormalSet = g->editUserNormalSet();
    for (int v : vertexList)
        if (v >= 0 && static_cast<std::size_t>(v) < userNormalSet.size())
            userNormalSet[static_cast<std::size_t>(v)] = 0;
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::getPolygonNormal(int polygonId, MVector& normal, MSpace::Space space) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    if (polygonId < 0 || polygonId >= g->numPolygons())
        return MStatus(MS::kInvalidParameter, "polygon index out of range");
    normal = g->polygonNormal(polygonId);
    if (space == MSpace::kWorld)
        normal = normal.transformAsNormal(SpaceMatrix(object_, space));
    return MS::kSuccess;
}

// ---- UV sets --------------------------------------------------------------------------------------------------

int MFnMesh::numUVSets(MStatus* status) const
{
    return ReadMesh(object_, status, 0, [](const MeshGeometry& g) { return g.uvSets.size(); });
}

int MFnMesh::numUVs(MStatus* status) const
{
    return ReadMesh(object_, status, 0,
                    [](MeshGeometry& g)
                    {
                        const UVSet* set = FindUV(g, nullptr);
                        return set ? set->u.size() : 0;
                    });
}

int MFnMesh::numUVs(const MString& uvSet, MStatus* status) const
{
    auto g = MeshGeometryForRead(object_);
    const UVSet* set = g ? FindUV(*g, &uvSet) : nullptr;
    SetStatus(status, set ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "no such UV set"));
    return set ? static_cast<int>(set->u.size()) : 0;
}

MStatus MFnMesh::getUVSetNames(MStringArray& setNames) const
{
    return GetSetNames(object_, kUVSets, setNames);
}

MStatus MFnMesh::getCurrentUVSetName(MString& setName, int) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    setName = g->uvSets.empty() ? MString() : MString(g->currentUVSet.c_str());
    return MS::kSuccess;
}

MString MFnMesh::currentUVSetName(MStatus* status, int instance) const
{
    MString name;
    SetStatus(status, getCurrentUVSetName(name, instance));
    return name;
}

MStatus MFnMesh::setCurrentUVSetName(const MString& setName, MDGModifier*, int)
{
    return SetCurrentSet(object_, kUVSets, setName);
}

MStatus MFnMesh::createUVSet(MString& uvSetName, MDGModifier*, int)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    UVSet set;
    set.name = NewSetName(*g, kUVSets, uvSetName);
    g->uvSets.push_back(set);
    if (g->uvSets.size() == 1)
        g->currentUVSet = set.name;
    uvSetName = MString(set.name.c_str());
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::createUVSetDataMesh(MString& uvSetName)
{
    if (object_.apiType() != MFn::kMeshData)
        return MStatus(MS::kInvalidParameter, "createUVSetDataMesh needs mesh data");
    return createUVSet(uvSetName);
}

MString MFnMesh::createUVSetWithName(const MString& uvSetName, MDGModifier* modifier, int instance, MStatus* status)
{
    MString name = uvSetName;
    SetStatus(status, createUVSet(name, modifier, instance));
    return name;
}

MStatus MFnMesh::deleteUVSet(const MString& setName, MDGModifier*, MStringArray*)
{
    return DeleteSet(object_, kUVSets, setName);
}

MStatus MFnMesh::clearUVs(const MString* uvSet)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    UVSet* set = FindUV(*g, uvSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "no such UV set");
    set->u.clear();
    set->v.clear();
    set->editCounts().clear();
    set->ids.clear();
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::setUVs(const MFloatArray& uArray, const MFloatArray& vArray, const MString* uvSet)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    if (uArray.length() != vArray.length())
        return MStatus(MS::kInvalidParameter, "the u and v arrays differ in length");
    UVSet* set = FindUV(*g, uvSet);
    if (!set && !uvSet && g->uvSets.empty())
    {
        g->uvSets.push_back(UVSet("map1"));
        g->currentUVSet = "map1";
        set = &g->uvSets.back();
    }
    if (!set)
        return MStatus(MS::kInvalidParameter, "no such UV set");
    for (int id : set->ids)
        if (id >= static_cast<int>(uArray.length()))
            return MStatus(MS::kInvalidParameter, "fewer UVs than the assigned UV ids need");
    set->u.assign(uArray.begin(), uArray.end());
    set->v.assign(vArray.begin(), vArray.end());
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    const UVSet* set = FindUV(*g, uvSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "no such UV set");
    uArray = MFloatArray(set->u.data(), static_cast<unsigned>(set->u.size()));
    vArray = MFloatArray(set->v.data(), static_cast<unsigned>(set->v.size()));
    return MS::kSuccess;
}

MStatus MFnMesh::setUV(int uvId, float u, float v, const MString* uvSet)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    UVSet* set = FindUV(*g, uvSet);
    if (!set || uvId < 0)
        return MStatus(MS::kInvalidParameter, "no such UV set or UV");
    if (static_cast<std::size_t>(uvId) >= set->u.size())
    {
        set->u.resize(static_cast<std::size_t>(uvId) + 1);
        set->v.resize(static_cast<std::size_t>(uvId) + 1);
    }
    set->u[static_cast<std::size_t>(uvId)] = u;
    set->v[static_cast<std::size_t>(uvId)] = v;
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::getUV(int uvId, float& u, float& v, const MString* uvSet) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    const UVSet* set = FindUV(*g, uvSet);
    if (!set || uvId < 0 || static_cast<std::size_t>(uvId) >= set->u.size())
        return MStatus(MS::kInvalidParameter, "no such UV set or UV");
    u = set->u[static_cast<std::size_t>(uvId)];
    v = set->v[static_cast<std::size_t>(uvId)];
    return MS::kSuccess;
}

MStatus MFnMesh::assignUVs(const MIntArray& uvCounts, const MIntArray& uvIds, const MString* uvSet)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    UVSet* set = FindUV(*g, uvSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "no such UV set");
    if (uvCounts.length() != g->faceCounts().size())
        return MStatus(MS::kInvalidParameter, "one UV count per polygon is needed");
    long long total = 0;
    for (unsigned p = 0; p < uvCounts.length(); ++p)
    {
        if (uvCounts[p] != 0 && uvCounts[p] != g->faceCounts()[p])
            return MStatus(MS::kInvalidParameter, "a polygon gets UVs for some of its corners only");
        total += uvCounts[p];
    }
    if (total != static_cast<long long>(uvIds.length()))
        return MStatus(MS::kInvalidParameter, "the UV ids do not match the UV counts");
    for (int id : uvIds)
        if (id < 0 || static_cast<std::size_t>(id) >= set->u.size())
            return MStatus(MS::kInvalidParameter, "a UV id refers to a missing UV");
    set->editCounts().assign(uvCounts.begin(), uvCounts.end());
    set->ids.assign(uvIds.begin(), uvIds.end());
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    const UVSet* set = FindUV(*g, uvSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "no such UV set");
    uvCounts.clear();
    if (set->counts().empty())
        for (std::size_t p = 0; p < g->faceCounts().size(); ++p)
            uvCounts.append(0);
    else
        uvCounts = MIntArray(set->counts().data(), static_cast<unsigned>(set->counts().size()));
    uvIds = MIntArray(set->ids.data(), static_cast<unsigned>(set->ids.size()));
    return MS::kSuccess;
}

MStatus MFnMesh::getPolygonUVid(int polygonId, int vertexIndex, int& uvId, const MString* uvSet) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    const UVSet* set = FindUV(*g, uvSet);
    if (!set || polygonId < 0 || polygonId >= g->numPolygons() ||
        static_cast<std::size_t>(polygonId) >= set->counts().size())
        return MStatus(MS::kInvalidParameter, "no UV is assigned there");
    const auto p = static_cast<std::size_t>(polygonId);
    const std::size_t position = static_cast<std::size_t>(set->idOffsets()[p]) + static_cast<std::size_t>(vertexIndex);
    if (vertexIndex < 0 || vertexIndex >= set->counts()[p] || position >= set->ids.size())
        return MStatus(MS::kInvalidParameter, "no UV is assigned there");
    uvId = set->ids[position];
    return MS::kSuccess;
}

MStatus MFnMesh::getPolygonUV(int polygonId, int vertexIndex, float& u, float& v, const MString* uvSet) const
{
    int id = 0;
    MStatus s = getPolygonUVid(polygonId, vertexIndex, id, uvSet);
    return s ? getUV(id, u, v, uvSet) : s;
}

// ---- Colour sets ------------------------------------------------------------------------------------------------

int MFnMesh::numColorSets(MStatus* status) const
{
    return ReadMesh(object_, status, 0, [](const MeshGeometry& g) { return g.colorSets.size(); });
}

int MFnMesh::numColors(MStatus* status) const
{
    return numColors(currentColorSetName(), status);
}

int MFnMesh::numColors(const MString& colorSet, MStatus* status) const
{
    auto g = MeshGeometryForRead(object_);
    ColorSet* set = g ? g->findColorSet(colorSet.asChar()) : nullptr;
    SetStatus(status, set ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter, "no such colour set"));
    return set ? static_cast<int>(set->colors.size()) : 0;
}

MStatus MFnMesh::getColorSetNames(MStringArray& setNames) const
{
    return GetSetNames(object_, kColorSets, setNames);
}

MString MFnMesh::currentColorSetName(int, MStatus* status) const
{
    return ReadMesh(object_, status, MString(),
                    [](const MeshGeometry& g) { return MString(g.currentColorSet.c_str()); });
}

MStatus MFnMesh::getCurrentColorSetName(MString& setName, int instance) const
{
    MStatus s;
    setName = currentColorSetName(instance, &s);
    return s;
}

MStatus MFnMesh::setCurrentColorSetName(const MString& setName, MDGModifier*, int)
{
    return SetCurrentSet(object_, kColorSets, setName);
}

MStatus MFnMesh::createColorSet(MString& colorSetName, MDGModifier*, int)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    ColorSet set;
    set.name = NewSetName(*g, kColorSets, colorSetName);
    set.colors.assign(g->points().size(), MColor(0, 0, 0, 1));
    set.assigned.assign(g->points().size(), 0);
    g->colorSets.push_back(set);
    if (g->currentColorSet.empty())
        g->currentColorSet = set.name;
    colorSetName = MString(set.name.c_str());
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::createColorSetDataMesh(const MString& colorSetName)
{
    MString name = colorSetName;
    return createColorSet(name);
}

MString MFnMesh::createColorSetWithName(const MString& colorSetName, MDGModifier* modifier, int instance,
                                        MStatus* status)
{
    MString name = colorSetName;
    SetStatus(status, createColorSet(name, modifier, instance));
    return name;
}

MStatus MFnMesh::deleteColorSet(const MString& colorSetName, MDGModifier*, MStringArray*)
{
    return DeleteSet(object_, kColorSets, colorSetName);
}

MStatus MFnMesh::getVertexColors(MColorArray& colors, const MString* colorSet, const MColor* defaultUnsetColor) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    ColorSet* set = g->findColorSet(colorSet ? std::string(colorSet->asChar()) : g->currentColorSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "no such colour set");
    MColor unset = defaultUnsetColor ? *defaultUnsetColor : MColor(0, 0, 0, -1);
    colors.clear();
    for (std::size_t v = 0; v < g->points().size(); ++v)
        colors.append(v < set->colors.size() && v < set->assigned.size() && set->assigned[v] ? set->colors[v] : unset);
    return MS::kSuccess;
}

MStatus MFnMesh::getColors(MColorArray& colors, const MString* colorSet, const MColor* defaultUnsetColor) const
{
    return getVertexColors(colors, colorSet, defaultUnsetColor);
}

MStatus MFnMesh::setVertexColors(const MColorArray& colors, const MIntArray& vertexList, MDGModifier*,
                                 MColorRepresentation)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    if (colors.length() != vertexList.length())
        return MStatus(MS::kInvalidParameter, "one colour per listed vertex is needed");
    if (g->colorSets.empty())
    {
        MString name("colorSet1");
        createColorSet(name);
        g = MeshGeometryForWrite(object_);
    }
    ColorSet* set = g->findColorSet(g->currentColorSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, "no current colour set");
    set->colors.resize(g->points().size(), MColor(0, 0, 0, 1));
    set->assigned.resize(g->points().size(), 0);
    for (unsigned i = 0; i < vertexList.length(); ++i)
    {
        int v = vertexList[i];
        if (v < 0 || v >= g->numVertices())
            return MStatus(MS::kInvalidParameter, "vertex index out of range");
        set->colors[static_cast<std::size_t>(v)] = colors[i];
        set->assigned[static_cast<std::size_t>(v)] = 1;
    }
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

MStatus MFnMesh::setVertexColor(const MColor& color, int vertexId, MDGModifier* modifier,
                                MColorRepresentation representation)
{
    return setVertexColors(MColorArray(1, color), MIntArray(1, vertexId), modifier, representation);
}

// ---- Blind data -------------------------------------------------------------------------------------------------

MStatus MFnMesh::createBlindDataType(int blindDataId, MStringArray longNames, MStringArray shortNames,
                                     MStringArray formatNames)
{
    auto g = MeshGeometryForWrite(object_);
    if (!g)
        return NoMesh();
    if (g->blindDataTypes.count(blindDataId))
        return MStatus(MS::kFailure, "the blind data type " + std::to_string(blindDataId) + " is already in use");
    if (longNames.length() == 0 || longNames.length() != shortNames.length() ||
        longNames.length() != formatNames.length())
        return MStatus(MS::kInvalidParameter, "each blind data attribute needs a long name, a short name and a format");
    BlindDataType type;
    type.id = blindDataId;
    for (unsigned i = 0; i < longNames.length(); ++i)
    {
        std::string format = formatNames[i].asChar();
        if (format != "int" && format != "float" && format != "double" && format != "boolean" && format != "string" &&
            format != "binary")
            return MStatus(MS::kInvalidParameter, "unknown blind data format " + format);
        type.longNames.push_back(longNames[i].asChar());
        type.shortNames.push_back(shortNames[i].asChar());
        type.formats.push_back(format);
    }
    g->blindDataTypes[blindDataId] = type;
    MeshGeometryChanged(object_);
    return MS::kSuccess;
}

bool MFnMesh::isBlindDataTypeUsed(int blindDataId, MStatus* status) const
{
    return ReadMesh(object_, status, false,
                    [&](const MeshGeometry& g) { return g.blindDataTypes.count(blindDataId) != 0; });
}

namespace
{
/// Whether a group of blind data of the component type (and of the type id, any when it is negative) has values
/// that `has` accepts (component id -> attribute values).
template <typename Has>
bool AnyBlindData(const MObject& mesh, MFn::Type compType, int blindDataId, MStatus* status, Has has)
{
    return ReadMesh(mesh, status, false,
                    [&](const MeshGeometry& g)
                    {
                        for (const auto& group : g.blindData)
                            if (group.first.first == compType &&
                                (blindDataId < 0 || group.first.second == blindDataId) && has(group.second))
                                return true;
                        return false;
                    });
}
} // namespace

bool MFnMesh::hasBlindData(MFn::Type compType, int blindDataId, MStatus* status) const
{
    return AnyBlindData(object_, compType, blindDataId, status, [](const auto& values) { return !values.empty(); });
}

bool MFnMesh::hasBlindDataComponentId(int compId, MFn::Type compType, int blindDataId, MStatus* status) const
{
    return AnyBlindData(object_, compType, blindDataId, status,
                        [&](const auto& values) { return values.count(compId) != 0; });
}

MStatus MFnMesh::getBlindDataTypes(MFn::Type compType, MIntArray& blindDataIds) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    blindDataIds.clear();
    for (const auto& group : g->blindData)
        if (group.first.first == compType)
            blindDataIds.append(group.first.second);
    return MS::kSuccess;
}

namespace
{
MStatus SetBlind(const MObject& object, int compId, MFn::Type compType, int id, const MString& attr,
                 const std::string& value, const char* format)
{
    auto g = MeshGeometryForWrite(object);
    if (!g)
        return NoMesh();
    auto type = g->blindDataTypes.find(id);
    if (type == g->blindDataTypes.end())
        return MStatus(MS::kInvalidParameter, "the blind data type " + std::to_string(id) + " does not exist");
    std::string name = attr.asChar();
    const auto& t = type->second;
    bool found = false;
    for (std::size_t i = 0; i < t.longNames.size(); ++i)
        if (t.longNames[i] == name || t.shortNames[i] == name)
        {
            bool numeric = std::string(format) != "string";
            bool typeNumeric = t.formats[i] != "string" && t.formats[i] != "binary";
            if (numeric != typeNumeric)
                return MStatus(MS::kInvalidParameter,
                               "the blind data attribute " + name + " has the format " + t.formats[i]);
            name = t.longNames[i];
            found = true;
        }
    if (!found)
        return MStatus(MS::kInvalidParameter, "the blind data type has no attribute " + name);
    int limit = compType == MFn::kMeshVertComponent      ? g->numVertices()
                : compType == MFn::kMeshPolygonComponent ? g->numPolygons()
                : compType == MFn::kMeshEdgeComponent    ? g->numEdges()
                                                         : -1;
    if (compId < 0 || (limit >= 0 && compId >= limit))
        return MStatus(MS::kInvalidParameter, "component index out of range");
    g->blindData[{compType, id}][compId][name] = value;
    MeshGeometryChanged(object);
    return MS::kSuccess;
}

MStatus GetBlind(const MObject& object, int compId, MFn::Type compType, int id, const MString& attr, std::string& value)
{
    auto g = MeshGeometryForRead(object);
    if (!g)
        return NoMesh();
    auto type = g->blindDataTypes.find(id);
    if (type == g->blindDataTypes.end())
        return MStatus(MS::kInvalidParameter, "the blind data type " + std::to_string(id) + " does not exist");
    std::string name = attr.asChar();
    for (std::size_t i = 0; i < type->second.longNames.size(); ++i)
        if (type->second.shortNames[i] == name)
            name = type->second.longNames[i];
    auto group = g->blindData.find({compType, id});
    if (group == g->blindData.end())
        return MStatus(MS::kFailure, "no blind data of that type on that component");
    auto component = group->second.find(compId);
    if (component == group->second.end())
        return MStatus(MS::kFailure, "no blind data of that type on that component");
    auto it = component->second.find(name);
    if (it == component->second.end())
        return MStatus(MS::kFailure, "no blind data value " + name + " on that component");
    value = it->second;
    return MS::kSuccess;
}
} // namespace

MStatus MFnMesh::setStringBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, MString data)
{
    return SetBlind(object_, compId, compType, blindDataId, attrName, data.asChar(), "string");
}
MStatus MFnMesh::getStringBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName,
                                    MString& data) const
{
    std::string value;
    MStatus s = GetBlind(object_, compId, compType, blindDataId, attrName, value);
    if (s)
        data = MString(value.c_str());
    return s;
}
MStatus MFnMesh::setIntBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, int data)
{
    return SetBlind(object_, compId, compType, blindDataId, attrName, std::to_string(data), "int");
}
MStatus MFnMesh::getIntBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, int& data) const
{
    std::string value;
    MStatus s = GetBlind(object_, compId, compType, blindDataId, attrName, value);
    if (s)
        data = std::atoi(value.c_str());
    return s;
}
MStatus MFnMesh::setDoubleBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, double data)
{
    std::ostringstream os;
    os.precision(17);
    os << data;
    return SetBlind(object_, compId, compType, blindDataId, attrName, os.str(), "double");
}
MStatus MFnMesh::getDoubleBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName,
                                    double& data) const
{
    std::string value;
    MStatus s = GetBlind(object_, compId, compType, blindDataId, attrName, value);
    if (s)
        data = std::atof(value.c_str());
    return s;
}
MStatus MFnMesh::setBoolBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, bool data)
{
    return SetBlind(object_, compId, compType, blindDataId, attrName, data ? "1" : "0", "boolean");
}
MStatus MFnMesh::getBoolBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, bool& data) const
{
    std::string value;
    MStatus s = GetBlind(object_, compId, compType, blindDataId, attrName, value);
    if (s)
        data = value == "1";
    return s;
}

// ---- Intersections ----------------------------------------------------------------------------------------------

namespace
{
/// A ray cast of the function set's arguments; `polygons` receives the face ids to test, sorted and unique.
MeshRayCast RayCastOf(const MObject& object, const MFloatPoint& raySource, const MFloatVector& rayDirection,
                      const MIntArray* faceIds, MSpace::Space space, float maxParam, bool bothWays, float tolerance,
                      const MMeshIsectAccelParams* accelParams, std::vector<int>& polygons)
{
    MeshRayCast cast;
    cast.origin = MPoint(raySource);
    cast.direction = MVector(rayDirection);
    cast.maxParam = maxParam;
    cast.bothWays = bothWays;
    cast.tolerance = tolerance;
    cast.placement = SpaceMatrix(object, space);
    cast.accelerated = accelParams != nullptr;
    if (faceIds)
    {
        polygons.assign(faceIds->begin(), faceIds->end());
        std::sort(polygons.begin(), polygons.end());
        polygons.erase(std::unique(polygons.begin(), polygons.end()), polygons.end());
        cast.polygons = &polygons;
    }
    return cast;
}

template <typename T>
void ClearIfGiven(T* array)
{
    if (array)
        array->clear();
}
} // namespace

bool MFnMesh::closestIntersection(const MFloatPoint& raySource, const MFloatVector& rayDirection,
                                  const MIntArray* faceIds, const MIntArray*, bool, MSpace::Space space, float maxParam,
                                  bool testBothDirections, MMeshIsectAccelParams* accelParams, MFloatPoint& hitPoint,
                                  float* hitRayParam, int* hitFace, int* hitTriangle, float* hitBary1, float* hitBary2,
                                  float tolerance, MStatus* status)
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
    {
        SetStatus(status, NoMesh());
        return false;
    }
    std::vector<int> polygons;
    TreeHit hit;
    SetStatus(status, MS::kSuccess);
    if (!NearestMeshHit(*g,
                        RayCastOf(object_, raySource, rayDirection, faceIds, space, maxParam, testBothDirections,
                                  tolerance, accelParams, polygons),
                        hit))
        return false;
    const MeshTriangulation& triangles = g->triangulation();
    hitPoint = MFloatPoint(hit.point);
    if (hitRayParam)
        *hitRayParam = static_cast<float>(hit.distance);
    if (hitFace)
        *hitFace = triangles.polygons[static_cast<std::size_t>(hit.triangle)];
    if (hitTriangle)
        *hitTriangle = triangles.localIndex(hit.triangle);
    if (hitBary1)
        *hitBary1 = static_cast<float>(hit.w0);
    if (hitBary2)
        *hitBary2 = static_cast<float>(hit.w1);
    return true;
}

bool MFnMesh::anyIntersection(const MFloatPoint& raySource, const MFloatVector& rayDirection, const MIntArray* faceIds,
                              const MIntArray* triIds, bool idsSorted, MSpace::Space space, float maxParam,
                              bool testBothDirections, MMeshIsectAccelParams* accelParams, MFloatPoint& hitPoint,
                              float* hitRayParam, int* hitFace, int* hitTriangle, float* hitBary1, float* hitBary2,
                              float tolerance, MStatus* status)
{
    return closestIntersection(raySource, rayDirection, faceIds, triIds, idsSorted, space, maxParam, testBothDirections,
                               accelParams, hitPoint, hitRayParam, hitFace, hitTriangle, hitBary1, hitBary2, tolerance,
                               status);
}

bool MFnMesh::allIntersections(const MFloatPoint& raySource, const MFloatVector& rayDirection, const MIntArray* faceIds,
                               const MIntArray*, bool, MSpace::Space space, float maxParam, bool testBothDirections,
                               MMeshIsectAccelParams* accelParams, bool, MFloatPointArray& hitPoints,
                               MFloatArray* hitRayParams, MIntArray* hitFaces, MIntArray* hitTriangles,
                               MFloatArray* hitBary1, MFloatArray* hitBary2, float tolerance, MStatus* status)
{
    hitPoints.clear();
    ClearIfGiven(hitRayParams);
    ClearIfGiven(hitBary1);
    ClearIfGiven(hitBary2);
    ClearIfGiven(hitFaces);
    ClearIfGiven(hitTriangles);
    auto g = MeshGeometryForRead(object_);
    if (!g)
    {
        SetStatus(status, NoMesh());
        return false;
    }
    std::vector<int> polygons;
    std::vector<TreeHit> hits;
    AllMeshHits(*g,
                RayCastOf(object_, raySource, rayDirection, faceIds, space, maxParam, testBothDirections, tolerance,
                          accelParams, polygons),
                hits);
    const MeshTriangulation& triangles = g->triangulation();
    for (const auto& hit : hits)
    {
        hitPoints.append(MFloatPoint(hit.point));
        if (hitRayParams)
            hitRayParams->append(static_cast<float>(hit.distance));
        if (hitFaces)
            hitFaces->append(triangles.polygons[static_cast<std::size_t>(hit.triangle)]);
        if (hitTriangles)
            hitTriangles->append(triangles.localIndex(hit.triangle));
        if (hitBary1)
            hitBary1->append(static_cast<float>(hit.w0));
        if (hitBary2)
            hitBary2->append(static_cast<float>(hit.w1));
    }
    SetStatus(status, MS::kSuccess);
    return !hits.empty();
}

MStatus MFnMesh::getClosestPoint(const MPoint& toThisPoint, MPoint& theClosestPoint, MSpace::Space space,
                                 int* closestPolygon) const
{
    MVector normal;
    return getClosestPointAndNormal(toThisPoint, theClosestPoint, normal, space, closestPolygon);
}

MStatus MFnMesh::getClosestNormal(const MPoint& toThisPoint, MVector& theNormal, MSpace::Space space,
                                  int* closestPolygon) const
{
    MPoint point;
    return getClosestPointAndNormal(toThisPoint, point, theNormal, space, closestPolygon);
}

MStatus MFnMesh::getClosestPointAndNormal(const MPoint& toThisPoint, MPoint& theClosestPoint, MVector& theNormal,
                                          MSpace::Space space, int* closestPolygon) const
{
    auto g = MeshGeometryForRead(object_);
    if (!g)
        return NoMesh();
    const MMatrix m = SpaceMatrix(object_, space);
    TreeHit hit;
    if (!ClosestMeshPoint(*g, toThisPoint, m, std::numeric_limits<double>::infinity(), hit))
        return MStatus(MS::kFailure, "the mesh has no triangles");
    const int face = g->triangulation().polygons[static_cast<std::size_t>(hit.triangle)];
    theClosestPoint = hit.point;
    theNormal = g->polygonNormal(face);
    if (space == MSpace::kWorld)
        theNormal = theNormal.transformAsNormal(m);
    if (closestPolygon)
        *closestPolygon = face;
    return MS::kSuccess;
}

MMeshIsectAccelParams MFnMesh::autoUniformGridParams()
{
    return MMeshIsectAccelParams();
}
MMeshIsectAccelParams MFnMesh::uniformGridParams(int, int, int)
{
    return MMeshIsectAccelParams();
}

// ---- Intersector ------------------------------------------------------------------------------------------------

MMeshIntersector::MMeshIntersector() = default;
MMeshIntersector::~MMeshIntersector() = default;

MStatus MMeshIntersector::create(MObject& meshObject, const MMatrix& matrix)
{
    auto g = MeshGeometryForRead(meshObject);
    if (!g)
        return MStatus(MS::kInvalidParameter, "the object is not a mesh");
    // Queries take points in the matrix's space and answer in the mesh's object space, through the tree the
    // geometry keeps (this intersector holds on to it when the geometry changes).
    tree_ = g->triangleTree();
    matrix_ = matrix;
    inverse_ = matrix.inverse();
    mesh_ = g;
    return MS::kSuccess;
}

bool MMeshIntersector::isCreated() const
{
    return tree_ != nullptr;
}

MStatus MMeshIntersector::getClosestPoint(MPoint& point, MPointOnMesh& meshPoint, double maxDistance) const
{
    if (!tree_)
        return MStatus(MS::kFailure, "the intersector is not created");
    TreeHit hit;
    if (!tree_->closest(point * inverse_, maxDistance, hit))
        return MStatus(MS::kFailure, "no point of the mesh is that close");
    const auto& tri = tree_->triangles()[static_cast<std::size_t>(hit.triangle)];
    const MVector normal = static_cast<const MeshGeometry*>(mesh_.get())->polygonNormal(tri.face);
    meshPoint.set(hit.point, normal, tri.face, tri.local, static_cast<float>(hit.w0), static_cast<float>(hit.w1));
    return MS::kSuccess;
}
