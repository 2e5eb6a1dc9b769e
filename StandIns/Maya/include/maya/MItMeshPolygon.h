// Iterator over the polygons of a mesh (all of them, or those of a face component): their vertices, points,
// normal, centre, area, holes, triangles and UVs.
#pragma once

#include <vector>

#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class OPENMAYA_EXPORT MItMeshPolygon
{
public:
    /// Iterates every polygon of a mesh node or mesh data; *status is kInvalidParameter when the object holds no
    /// mesh (the iterator is then done).
    MItMeshPolygon(const MObject& polyObject, MStatus* status = nullptr);
    /// Iterates the polygons of a face component of the mesh the path leads to (every polygon with a null
    /// component); indices out of range are skipped.
    MItMeshPolygon(const MDagPath& polyObject, const MObject& component = MObject::kNullObj, MStatus* status = nullptr);

    MStatus reset();
    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    /// The polygon the iterator is on.
    unsigned int index(MStatus* status = nullptr) const;
    /// Moves to a polygon of the mesh; prevIndex receives the polygon it was on. kInvalidParameter when out of range.
    MStatus setIndex(int index, int& prevIndex);
    /// The number of polygons iterated.
    unsigned int count(MStatus* status = nullptr) const;

    /// Vertices of the polygon: its outer loop's, then its holes'.
    unsigned int polygonVertexCount(MStatus* status = nullptr) const;
    MStatus getVertices(MIntArray& vertices) const;
    int vertexIndex(int index, MStatus* status = nullptr) const;
    MPoint point(int index, MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MStatus getPoints(MPointArray& pointArray, MSpace::Space space = MSpace::kObject) const;
    /// The average of the outer loop's points.
    MPoint center(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    /// The normal of the outer loop.
    MStatus getNormal(MVector& normal, MSpace::Space space = MSpace::kObject) const;
    /// The area of the polygon less its holes.
    MStatus getArea(double& area, MSpace::Space space = MSpace::kObject) const;
    bool isHoled(MStatus* status = nullptr) const;

    /// Triangles of the polygon (holes stay open).
    MStatus numTriangles(int& triCount) const;
    MStatus getTriangle(int localTriIndex, MPointArray& points, MIntArray& vertexList,
                        MSpace::Space space = MSpace::kObject) const;
    MStatus getTriangles(MPointArray& points, MIntArray& vertexList, MSpace::Space space = MSpace::kObject) const;

    /// UVs of the polygon's corners in a UV set (the current one when null).
    bool hasUVs(MStatus* status = nullptr) const;
    bool hasUVs(const MString& uvSet, MStatus* status = nullptr) const;
    MStatus getUVIndex(int vertex, int& index, const MString* uvSet = nullptr) const;
    MStatus getUV(int vertex, float2& uvPoint, const MString* uvSet = nullptr) const;
    MStatus getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet = nullptr) const;

private:
    MStatus onPolygon() const;
    MMatrix spaceMatrix(MSpace::Space space) const;

    MObject mesh_;
    MMatrix world_;
    std::vector<int> polygons_;
    std::size_t position_ = 0;
};
