// Function set of polygon meshes (mesh nodes and mesh data): creation, points, polygons, triangulation, normals,
// UV sets, colour sets, blind data and intersection queries.
#pragma once

#include <maya/MColor.h>
#include <maya/MColorArray.h>
#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPoint.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFloatVector.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MPointArray.h>
#include <maya/MStringArray.h>
#include <maya/MVectorArray.h>

class MDGModifier;

/// Default distance under which addHoles merges a new point with an existing vertex.
#define kMFnMeshPointTolerance 1.0e-10

/// Asks the ray queries for an accelerator kept with the mesh. The host's accelerator is a tree, the same whatever
/// the parameters say: made by the first query that passes parameters, kept until the mesh's geometry changes.
class OPENMAYA_EXPORT MMeshIsectAccelParams
{
public:
    MMeshIsectAccelParams() = default;
};

class OPENMAYA_EXPORT MMeshSmoothOptions
{
public:
    MMeshSmoothOptions() = default;
    int divisions() const { return divisions_; }
    void setDivisions(int divisions) { divisions_ = divisions; }

private:
    int divisions_ = 1;
};

class OPENMAYA_EXPORT MFnMesh : public MFnDagNode
{
public:
    enum MColorRepresentation
    {
        kAlpha = 1,
        kRGB = 3,
        kRGBA = 4
    };

    MFnMesh() = default;
    MFnMesh(const MObject& object, MStatus* status = nullptr);
    MFnMesh(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kMesh; }
    MStatus setObject(const MObject& object) override;
    MStatus setObject(const MDagPath& path);

    /// A new mesh: into mesh data when parentOrOwner is mesh data (returned), below a transform when it is one
    /// (the shape is returned), else under a new transform (returned). Fails with kInvalidParameter for bad counts
    /// or indices.
    MObject create(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                   const MIntArray& polygonCounts, const MIntArray& polygonConnects,
                   MObject parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);
    MObject create(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                   const MIntArray& polygonCounts, const MIntArray& polygonConnects, const MFloatArray& uArray,
                   const MFloatArray& vArray, MObject parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);
    MObject create(int numVertices, int numPolygons, const MPointArray& vertexArray, const MIntArray& polygonCounts,
                   const MIntArray& polygonConnects, MObject parentOrOwner = MObject::kNullObj,
                   MStatus* status = nullptr);
    MObject create(int numVertices, int numPolygons, const MPointArray& vertexArray, const MIntArray& polygonCounts,
                   const MIntArray& polygonConnects, const MFloatArray& uArray, const MFloatArray& vArray,
                   MObject parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);
    /// Replaces the geometry of the attached mesh (UVs, colours and blind data are dropped).
    MStatus createInPlace(int numVertices, int numPolygons, const MFloatPointArray& vertexArray,
                          const MIntArray& polygonCounts, const MIntArray& polygonConnects);
    MStatus createInPlace(int numVertices, int numPolygons, const MPointArray& vertexArray,
                          const MIntArray& polygonCounts, const MIntArray& polygonConnects);
    MStatus copyInPlace(const MObject& source);
    /// The attached mesh smoothed (Catmull-Clark, options->divisions() levels, 1 without options; UVs are
    /// subdivided linearly, colours, normals and blind data dropped) as a new mesh placed as create() places it:
    /// into mesh data when parentOrOwner is mesh data (returned), below a transform (the shape returned), else under
    /// a new transform (returned). The function set stays on the source mesh. Fails with kFailure when no mesh is
    /// attached and kInvalidParameter for negative divisions, polygons of fewer than three corners or with holes, or a
    /// result too large to index.
    MObject generateSmoothMesh(MObject parentOrOwner = MObject::kNullObj, MMeshSmoothOptions* options = nullptr,
                               MStatus* status = nullptr);

    int numVertices(MStatus* status = nullptr) const;
    int numPolygons(MStatus* status = nullptr) const;
    int numEdges(MStatus* status = nullptr) const;
    int numFaceVertices(MStatus* status = nullptr) const;
    int polygonVertexCount(int polygonId, MStatus* status = nullptr) const;
    MStatus getPolygonVertices(int polygonId, MIntArray& vertexList) const;
    MStatus getVertices(MIntArray& vertexCount, MIntArray& vertexList) const;
    /// Holes: per hole three integers in holeInfoArray (its polygon, its vertex count, the position of its first
    /// vertex in holeVertexArray). A polygon's vertices (getPolygonVertices, polygonVertexCount) are those of its
    /// outer loop followed by those of its holes. Returns the number of holes; 0 and kFailure when no mesh is
    /// attached.
    int getHoles(MIntArray& holeInfoArray, MIntArray& holeVertexArray, MStatus* status = nullptr) const;
    /// Adds holes to a polygon: loopCounts points per hole, in object space; each point becomes a new vertex, or
    /// with mergeVertices the existing vertex within pointTolerance of it. UVs of the polygon are dropped. Fails
    /// with kInvalidParameter for a bad polygon index, counts that do not match the points or a hole of fewer than
    /// three points (nothing changes then), kFailure when no mesh is attached.
    MStatus addHoles(int faceIndex, const MFloatPointArray& vertexArray, const MIntArray& loopCounts,
                     bool mergeVertices = true, float pointTolerance = kMFnMeshPointTolerance);
    MStatus addHoles(int faceIndex, const MPointArray& vertexArray, const MIntArray& loopCounts,
                     bool mergeVertices = true, double pointTolerance = kMFnMeshPointTolerance);
    /// Triangles of every polygon (holes stay open): their count per polygon and their vertices.
    MStatus getTriangles(MIntArray& triangleCounts, MIntArray& triangleVertices) const;
    MStatus getTriangleOffsets(MIntArray& triangleCounts, MIntArray& triangleIndices) const;
    MStatus getPolygonTriangleVertices(int polygonId, int triangleId, int vertexList[3]) const;

    MStatus getPoints(MFloatPointArray& vertexArray, MSpace::Space space = MSpace::kObject) const;
    MStatus getPoints(MPointArray& vertexArray, MSpace::Space space = MSpace::kObject) const;
    MStatus setPoints(const MFloatPointArray& vertexArray, MSpace::Space space = MSpace::kObject);
    MStatus setPoints(const MPointArray& vertexArray, MSpace::Space space = MSpace::kObject);
    MStatus getPoint(int vertexId, MPoint& pos, MSpace::Space space = MSpace::kObject) const;
    MStatus setPoint(int vertexId, const MPoint& pos, MSpace::Space space = MSpace::kObject);
    MBoundingBox boundingBox(MStatus* status = nullptr) const;

    MStatus getVertexNormal(int vertexId, bool angleWeighted, MVector& normal,
                            MSpace::Space space = MSpace::kObject) const;
    MStatus getVertexNormals(bool angleWeighted, MFloatVectorArray& normals,
                             MSpace::Space space = MSpace::kObject) const;
    MStatus getNormals(MFloatVectorArray& normals, MSpace::Space space = MSpace::kObject) const;
    MStatus setVertexNormals(MVectorArray& normals, MIntArray& vertexList, MSpace::Space space = MSpace::kObject);
    MStatus setVertexNormal(MVector& normal, int vertexId, MSpace::Space space = MSpace::kObject);
    MStatus unlockVertexNormals(MIntArray& vertexList);
    MStatus getPolygonNormal(int polygonId, MVector& normal, MSpace::Space space = MSpace::kObject) const;
    /// The shading groups the mesh node belongs to (as a whole) and, per polygon, the index of its group in
    /// shaders or -1. Mesh data belongs to no group. Fails with kFailure when no mesh is attached.
    MStatus getConnectedShaders(unsigned int instanceNumber, MObjectArray& shaders, MIntArray& indices) const;

    int numUVSets(MStatus* status = nullptr) const;
    int numUVs(MStatus* status = nullptr) const;
    int numUVs(const MString& uvSet, MStatus* status = nullptr) const;
    MStatus getUVSetNames(MStringArray& setNames) const;
    MStatus getCurrentUVSetName(MString& setName, int instance = -1) const;
    MString currentUVSetName(MStatus* status = nullptr, int instance = -1) const;
    MStatus setCurrentUVSetName(const MString& setName, MDGModifier* modifier = nullptr, int instance = -1);
    /// Creates a UV set; a taken name is made unique and written back.
    MStatus createUVSet(MString& uvSetName, MDGModifier* modifier = nullptr, int instance = -1);
    MStatus createUVSetDataMesh(MString& uvSetName);
    MString createUVSetWithName(const MString& uvSetName, MDGModifier* modifier = nullptr, int instance = -1,
                                MStatus* status = nullptr);
    MStatus deleteUVSet(const MString& setName, MDGModifier* modifier = nullptr, MStringArray* currentSet = nullptr);
    MStatus clearUVs(const MString* uvSet = nullptr);
    MStatus setUVs(const MFloatArray& uArray, const MFloatArray& vArray, const MString* uvSet = nullptr);
    MStatus getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet = nullptr) const;
    MStatus setUV(int uvId, float u, float v, const MString* uvSet = nullptr);
    MStatus getUV(int uvId, float& u, float& v, const MString* uvSet = nullptr) const;
    MStatus assignUVs(const MIntArray& uvCounts, const MIntArray& uvIds, const MString* uvSet = nullptr);
    MStatus getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet = nullptr) const;
    MStatus getPolygonUVid(int polygonId, int vertexIndex, int& uvId, const MString* uvSet = nullptr) const;
    MStatus getPolygonUV(int polygonId, int vertexIndex, float& u, float& v, const MString* uvSet = nullptr) const;
    /// The UV (in the set, the current one when null) at the mesh's closest point to the point, mixed from its
    /// triangle's corner UVs; closestPolygon receives that point's polygon. Fails when no mesh is attached, the
    /// mesh has no triangles or the polygon has no UVs in the set.
    MStatus getUVAtPoint(const MPoint& toThisPoint, float2& uvPoint, MSpace::Space space = MSpace::kObject,
                         const MString* uvSet = nullptr, int* closestPolygon = nullptr) const;

    int numColorSets(MStatus* status = nullptr) const;
    int numColors(MStatus* status = nullptr) const;
    int numColors(const MString& colorSet, MStatus* status = nullptr) const;
    MStatus getColorSetNames(MStringArray& setNames) const;
    MString currentColorSetName(int instance = -1, MStatus* status = nullptr) const;
    MStatus getCurrentColorSetName(MString& setName, int instance = -1) const;
    MStatus setCurrentColorSetName(const MString& setName, MDGModifier* modifier = nullptr, int instance = -1);
    MStatus createColorSet(MString& colorSetName, MDGModifier* modifier = nullptr, int instance = -1);
    MStatus createColorSetDataMesh(const MString& colorSetName);
    MString createColorSetWithName(const MString& colorSetName, MDGModifier* modifier = nullptr, int instance = -1,
                                   MStatus* status = nullptr);
    MStatus deleteColorSet(const MString& colorSetName, MDGModifier* modifier = nullptr,
                           MStringArray* currentSet = nullptr);
    /// One colour per vertex; vertices without a colour get defaultUnsetColor (black with alpha -1 when null).
    MStatus getVertexColors(MColorArray& colors, const MString* colorSet = nullptr,
                            const MColor* defaultUnsetColor = nullptr) const;
    MStatus getColors(MColorArray& colors, const MString* colorSet = nullptr,
                      const MColor* defaultUnsetColor = nullptr) const;
    MStatus setVertexColors(const MColorArray& colors, const MIntArray& vertexList, MDGModifier* modifier = nullptr,
                            MColorRepresentation representation = kRGBA);
    MStatus setVertexColor(const MColor& color, int vertexId, MDGModifier* modifier = nullptr,
                           MColorRepresentation representation = kRGBA);

    MStatus createBlindDataType(int blindDataId, MStringArray longNames, MStringArray shortNames,
                                MStringArray formatNames);
    bool isBlindDataTypeUsed(int blindDataId, MStatus* status = nullptr) const;
    bool hasBlindData(MFn::Type compType, int blindDataId = -1, MStatus* status = nullptr) const;
    bool hasBlindDataComponentId(int compId, MFn::Type compType, int blindDataId = -1, MStatus* status = nullptr) const;
    MStatus getBlindDataTypes(MFn::Type compType, MIntArray& blindDataIds) const;
    MStatus setStringBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, MString data);
    MStatus getStringBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, MString& data) const;
    MStatus setIntBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, int data);
    MStatus getIntBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, int& data) const;
    MStatus setDoubleBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, double data);
    MStatus getDoubleBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, double& data) const;
    MStatus setBoolBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, bool data);
    MStatus getBoolBlindData(int compId, MFn::Type compType, int blindDataId, MString attrName, bool& data) const;

    /// The nearest hit of a ray; the triangle index and weights refer to the polygon's own triangulation. With
    /// accelParams the ray goes through the accelerator the mesh keeps (made on first use); without, through each
    /// triangle, as Maya casts without an accelerator; both give the same answers. faceIds limits the polygons
    /// tested (triIds is not looked at). Returns false with kFailure when no mesh is attached.
    bool closestIntersection(const MFloatPoint& raySource, const MFloatVector& rayDirection, const MIntArray* faceIds,
                             const MIntArray* triIds, bool idsSorted, MSpace::Space space, float maxParam,
                             bool testBothDirections, MMeshIsectAccelParams* accelParams, MFloatPoint& hitPoint,
                             float* hitRayParam, int* hitFace, int* hitTriangle, float* hitBary1, float* hitBary2,
                             float tolerance = 1e-6f, MStatus* status = nullptr);
    bool anyIntersection(const MFloatPoint& raySource, const MFloatVector& rayDirection, const MIntArray* faceIds,
                         const MIntArray* triIds, bool idsSorted, MSpace::Space space, float maxParam,
                         bool testBothDirections, MMeshIsectAccelParams* accelParams, MFloatPoint& hitPoint,
                         float* hitRayParam, int* hitFace, int* hitTriangle, float* hitBary1, float* hitBary2,
                         float tolerance = 1e-6f, MStatus* status = nullptr);
    /// Every hit of a ray, sorted by ray parameter, found as closestIntersection finds the nearest.
    bool allIntersections(const MFloatPoint& raySource, const MFloatVector& rayDirection, const MIntArray* faceIds,
                          const MIntArray* triIds, bool idsSorted, MSpace::Space space, float maxParam,
                          bool testBothDirections, MMeshIsectAccelParams* accelParams, bool sortHits,
                          MFloatPointArray& hitPoints, MFloatArray* hitRayParams, MIntArray* hitFaces,
                          MIntArray* hitTriangles, MFloatArray* hitBary1, MFloatArray* hitBary2,
                          float tolerance = 1e-6f, MStatus* status = nullptr);
    /// The closest point of the mesh, through a tree the mesh keeps until its geometry changes; kFailure when no mesh
    /// is attached or it has no triangles.
    MStatus getClosestPoint(const MPoint& toThisPoint, MPoint& theClosestPoint, MSpace::Space space = MSpace::kObject,
                            int* closestPolygon = nullptr) const;
    MStatus getClosestNormal(const MPoint& toThisPoint, MVector& theNormal, MSpace::Space space = MSpace::kObject,
                             int* closestPolygon = nullptr) const;
    MStatus getClosestPointAndNormal(const MPoint& toThisPoint, MPoint& theClosestPoint, MVector& theNormal,
                                     MSpace::Space space = MSpace::kObject, int* closestPolygon = nullptr) const;

    static MMeshIsectAccelParams autoUniformGridParams();
    static MMeshIsectAccelParams uniformGridParams(int xDiv, int yDiv, int zDiv);

protected:
    bool accepts(const MObject& object) const override;
};
