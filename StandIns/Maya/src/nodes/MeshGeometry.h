// Polygon mesh geometry: points, polygons (with holes), UV sets, colour sets, user normals and blind data;
// triangulation with the quad split of the mesh, normals, and the scene forms of mesh data.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <maya/MColor.h>
#include <maya/MFloatPoint.h>
#include <maya/MFn.h>
#include <maya/MStatus.h>
#include <maya/MVector.h>

#include "StandIns/Maya/src/nodes/MeshDerivedData.h"
#include "StandIns/Maya/src/nodes/MeshUVSet.h"

class MArgList;

namespace MayaHost
{

struct ColorSet
{
    std::string name;
    std::vector<MColor> colors;
    std::vector<char> assigned;
};

struct BlindDataType
{
    int id = 0;
    std::vector<std::string> longNames;
    std::vector<std::string> shortNames;
    std::vector<std::string> formats;
};

/// A hole of a polygon: a loop of corners that follows the polygon's outer loop (and its earlier holes) in the
/// polygon's corners, so face-vertex data (UVs, normals) covers hole corners as any other.
struct PolygonHole
{
    int polygon = 0;
    int count = 0;
};

/// The geometry behind mesh nodes and mesh data. What the normals and the polygon offsets derive from (points,
/// polygons, holes, user normals) is read through const accessors and changed only through the edit accessors,
/// which drop what was derived from it; the rest is plain data.
class MeshGeometry
{
public:
    std::vector<UVSet> uvSets;
    std::string currentUVSet = "map1";
    std::vector<ColorSet> colorSets;
    std::string currentColorSet;
    std::map<int, BlindDataType> blindDataTypes;
    /// Blind data values: (component type, type id) -> component id -> attribute long name -> text.
    std::map<std::pair<int, int>, std::map<int, std::map<std::string, std::string>>> blindData;
    /// The edges as a scene file listed them: two vertices and a smoothing flag (0 hard) each. Files list them so
    /// again, in that order, while they still match the polygons.
    std::vector<int> fileEdges;

    const std::vector<MFloatPoint>& points() const { return points_; }
    const std::vector<int>& faceCounts() const { return faceCounts_; }
    const std::vector<int>& faceConnects() const { return faceConnects_; }
    /// The holes, by polygon; a polygon's entry in faceCounts counts the corners of all its loops.
    const std::vector<PolygonHole>& holes() const { return holes_; }
    /// Normals set by the user, one per vertex, where userNormalSet is 1 (empty: computed normals).
    const std::vector<MVector>& userNormals() const { return userNormals_; }
    const std::vector<char>& userNormalSet() const { return userNormalSet_; }
    /// 0: split quads along the 1-3 diagonal, 1: along 0-2, 2: along the shorter diagonal.
    int quadSplit() const { return quadSplit_; }
    /// Drops the triangles when the split changes.
    void setQuadSplit(int split);

    /// The edit accessors: each drops what was derived from the array (the normals; the triangles too for points;
    /// everything for polygons, corners and holes). Change the array through the reference before the next query of the
    /// geometry; a query in between derives from the array as it is then.
    std::vector<MFloatPoint>& editPoints();
    std::vector<int>& editFaceCounts();
    std::vector<int>& editFaceConnects();
    std::vector<PolygonHole>& editHoles();
    std::vector<MVector>& editUserNormals();
    std::vector<char>& editUserNormalSet();

    int numVertices() const { return static_cast<int>(points_.size()); }
    int numPolygons() const { return static_cast<int>(faceCounts_.size()); }
    /// Position of each polygon's first corner in faceConnects; computed once per topology.
    const std::vector<int>& faceOffsets() const;
    /// Checks counts and indices; a clear message on failure.
    MStatus validate() const;

    /// The corner counts of a polygon's loops: the outer loop, then each hole.
    void polygonLoops(int polygon, std::vector<int>& sizes) const;
    bool polygonHasHoles(int polygon) const;
    /// The corner after (before) a corner of a polygon along the corner's loop (positions within the polygon).
    int nextCorner(int polygon, int corner) const;
    int previousCorner(int polygon, int corner) const;
    /// Adds hole loops (vertex ids, counts per loop) to a polygon, after its corners; UV sets that map the polygon
    /// lose its UVs. Fails with kInvalidParameter for a bad polygon, loop or vertex; nothing changes then.
    MStatus addHoles(int polygon, const std::vector<int>& loopCounts, const std::vector<int>& vertices);

    /// Triangles of one polygon as corner positions within the polygon (three per triangle); holes stay open.
    void polygonTriangles(int polygon, std::vector<int>& corners) const;
    /// The normal of the polygon's outer loop.
    MVector polygonNormal(int polygon) const;
    /// Per-vertex normals: user normals where set, else area-weighted (or angle-weighted) face normals. Computed
    /// once per geometry and weighting (also when threads ask at the same time); the reference stays valid until
    /// the geometry is edited.
    const std::vector<MVector>& vertexNormals(bool angleWeighted) const;
    /// The number of distinct edges; computed once per topology.
    int numEdges() const;
    /// The triangles of all polygons, as polygonTriangles splits them; computed once per geometry.
    const MeshTriangulation& triangulation() const;
    /// The tree of the triangles in object space; made once per geometry. The holder may keep it after an edit.
    std::shared_ptr<const TriangleTree> triangleTree() const;

    UVSet* findUVSet(const std::string& name);
    const UVSet* findUVSet(const std::string& name) const;
    ColorSet* findColorSet(const std::string& name);

    MStatus writeASCII(std::ostream& out) const;
    MStatus readASCII(const MArgList& args, unsigned& index);
    MStatus writeBinary(std::ostream& out) const;
    MStatus readBinary(const char* data, std::size_t size);

private:
    MStatus validateHoles() const;
    std::vector<MVector> computeVertexNormals(bool angleWeighted) const;
    int countEdges() const;

    std::vector<MFloatPoint> points_;
    std::vector<int> faceCounts_;
    std::vector<int> faceConnects_;
    std::vector<PolygonHole> holes_;
    std::vector<MVector> userNormals_;
    std::vector<char> userNormalSet_;
    int quadSplit_ = 0;
    MeshDerivedData derived_;
};

} // namespace MayaHost
