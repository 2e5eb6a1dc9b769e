// TriangleMeshAccess: the object behind a mesh access handle. It reads one Maya mesh (a shape or mesh data) table by
// table on first use and keeps what it read; it triangulates every polygon itself (quads split along the diagonal
// from corner 1 to corner 3, other polygons as a fan around corner 0) and numbers triangles in polygon order; it
// collects edits (a rewritten topology, points, UV channels, vertex normals) that Commit writes back, which the
// release of the last reference does unless the access is read-only.
//
// Failed Maya calls are reported through the assertion manager with the call's text; the table concerned stays
// unloaded and the next use tries again. Nothing here throws. Indices are not checked unless a check is named.
// Apart from the first computation of the vertex normals and prepared triangle searches, an access is used by one
// thread at a time.
#pragma once

#include <maya/MBoundingBox.h>
#include <maya/MColor.h>
#include <maya/MColorArray.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MObjectHandle.h>
#include <maya/MPoint.h>
#include <maya/MString.h>
#include <maya/MVector.h>
#include <maya/MVectorArray.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Appends the corner positions of the triangles of one polygon (first corner at start, count corners) to
/// corners: a quad gives (s, s+1, s+3), (s+3, s+1, s+2); three or five and more corners a fan around corner 0;
/// fewer than three none.
void AppendPolygonTriangles(int start, int count, std::vector<std::int32_t>& corners);
/// The same triangles written to out, which must hold 3 * max(count - 2, 0) corners; returns out past them.
std::int32_t* WritePolygonTriangles(std::int32_t start, std::int32_t count, std::int32_t* out);

class TriangleMeshAccess
{
public:
    /// One UV set of the mesh, as read or as edited.
    struct TextureChannel
    {
        MString name;
        MFloatArray uCoordinates;
        MFloatArray vCoordinates;
        MIntArray uvCounts;          ///< UVs assigned to each polygon (0 or its corner count)
        MIntArray uvStartingIndices; ///< running sum of uvCounts
        MIntArray uvIds;
        bool edited = false;

        void UpdateStartingIndices();
        /// Names the channel "map<index + 1>" and gives every polygon of the access its corner count of UV ids
        /// (all 0); the coordinates stay as they are.
        void InitializeDefault(TriangleMeshAccess& access, int index);
        /// Appends another channel's counts, coordinates and ids (shifted past this channel's UVs).
        void Append(const TextureChannel& source);
    };

    TriangleMeshAccess(const MObject& mesh, bool readOnly);
    /// Commits unless read-only.
    ~TriangleMeshAccess();
    TriangleMeshAccess(const TriangleMeshAccess&) = delete;
    TriangleMeshAccess& operator=(const TriangleMeshAccess&) = delete;

    // References ------------------------------------------------------------------------------------------------
    void AddReference() { referenceCount_.fetch_add(1); }
    /// Drops one reference and answers how many remain.
    std::uint32_t RemoveReference() { return referenceCount_.fetch_sub(1) - 1; }
    std::uint32_t GetReferenceCount() const { return referenceCount_.load(); }

    /// The mesh object, null when it no longer exists.
    MObject GetObject() const;
    MFnMesh& GetFnMesh() { return fnMesh_; }
    bool IsValid() const { return meshHandle_.isValid(); }
    bool IsReadOnly() const { return readOnly_; }

    void SetVertexFlag(int vertex, bool value);
    const std::vector<bool>& GetVertexFlags() const { return vertexFlags_; }
    bool HasVertexFlags() const { return hasVertexFlags_; }

    // Points ----------------------------------------------------------------------------------------------------
    /// The point buffer, read from the mesh on first use (empty, and counted as read, when the mesh is gone).
    MFloatPointArray& GetPointArray();
    int GetVertexCount();
    void SetVertexCount(int count);
    MPoint GetVertex(int vertex);
    /// Into the buffer once it is read (written back by Commit), else straight into the mesh.
    void SetVertex(int vertex, const MPoint& point);
    /// The point buffer for writing a range of points in place (counted as edited); null when the points are not
    /// read (SetVertex then writes into the mesh point by point). Several threads may write disjoint ranges.
    MFloatPoint* GetEditablePoints();
    MBoundingBox GetBoundingBox();

    // Topology and triangles ------------------------------------------------------------------------------------
    /// Reads the polygons and builds the triangle tables once; false when the mesh is gone or Maya fails.
    bool ValidateMeshTopologyArrays();
    int GetTriangleCount();
    int GetPolygonCount();
    int GetPolygonVertexCount(int polygon);
    int GetTriangulatedPolygonVertexCount(int polygon);
    int GetTriangleVertexIndex(int triangle, int corner);
    /// The polygon of a triangle; -1 when the tables cannot be read or the triangle is outside them.
    int GetTrianglePolygonIndex(int triangle);
    int GetPolygonVertexIndex(int polygon, int corner);
    void SetPolygonVertexIndex(int polygon, int corner, int vertex);
    void SetPolygonVertexIndices(int polygon, const MIntArray& vertices);
    /// The same from count values; corners past the polygon's are ignored.
    void SetPolygonVertexIndices(int polygon, const int* vertices, int count);
    int GetPolygonTriangleCount(int polygon);
    int GetPolygonTriangleIndex(int polygon, int k);
    /// Starts a rewritten topology of polygonCount polygons of cornersPerPolygon corners each; every UV set keeps
    /// its name and is laid out again on the new polygons (one UV id 0 per corner).
    void SetTopology(int polygonCount, int cornersPerPolygon);
    /// Appends another access's polygons (at polygonOffset) and UV channels; the points are the caller's.
    void AppendMesh(TriangleMeshAccess& source, int polygonOffset);
    int GetPolygonTriangle(int polygon, int k);
    int GetPolygonTriangleListSize(int polygon);
    /// The triangle of the polygon that the ray hits, with the weights of its first two corners; the polygon's
    /// last triangle (weights untouched) when none is hit, 0 for a polygon without triangles.
    int FindTriangleInPolygon(const MPoint& origin, const MVector& direction, int polygon, float& w0, float& w1);
    /// The same for the triangle whose plane projection of the point lies inside it.
    int FindClosestTriangleInPolygon(const MPoint& point, int polygon, float& w0, float& w1);
    /// Loads what the two searches above read (the triangle lists of the polygons and the points), after which
    /// several threads may search at once; false when the mesh has no triangles or cannot be read (then searches
    /// stay on one thread).
    bool PrepareTriangleSearch();

    // Normals ---------------------------------------------------------------------------------------------------
    /// The vertex normal; the zero vector for a vertex the normals do not cover.
    MVector GetVertexNormal(int vertex);
    /// The angle-weighted vertex normals, read once (a failed read is reported and tried again next time).
    const MVectorArray& GetVertexNormals();
    void SetVertexNormal(int vertex, const MVector& normal);
    MVector GetPolygonNormal(int triangle);
    MVector GetPolygonNormalOfPolygon(int polygon);

    // UV channels -----------------------------------------------------------------------------------------------
    std::vector<TextureChannel>& GetTextureChannels();
    void SetTextureChannelCount(int count);
    void SetTextureCoordinateCount(int channel, int count);
    void SetTextureCoordinate(int channel, int uv, const MPoint& value);
    /// The channel whose coordinates the caller writes in place (counted as edited).
    TextureChannel& GetEditableTextureChannel(int channel);
    int GetPolygonTextureCoordinateIndex(int channel, int polygon, int corner);
    int GetFaceTextureCoordinateIndex(int channel, int face, int corner);
    void SetFaceTextureVertexIndices(int channel, int polygon, const MIntArray& ids);
    /// The same from count values.
    void SetFaceTextureVertexIndices(int channel, int polygon, const int* ids, int count);

    // Colour sets -----------------------------------------------------------------------------------------------
    bool PrepareVertexColorSet(int colorSet);
    MColor GetVertexColor(int vertex, int colorSet) const;

    // Scene look-ups kept for the life of the access ------------------------------------------------------------
    /// Per-polygon flags or shader indices that the mesh callbacks compute once per access.
    std::vector<bool>* GetCachedFaceSelection() { return faceSelectionLoaded_ ? &faceSelection_ : nullptr; }
    void SetCachedFaceSelection(std::vector<bool> flags);
    const MIntArray* GetCachedPolygonShaders() const { return polygonShadersLoaded_ ? &polygonShaders_ : nullptr; }
    void SetCachedPolygonShaders(const MIntArray& shaders);

    /// Writes the edits into the mesh; a failed step is reported and ends the write-back.
    void Commit();

private:
    int PolygonStart(int polygon) const;
    bool ReadTopology();
    /// The triangle tables of the polygon tables read.
    void Triangulate();
    bool FillTriangleFaceIndices();
    bool InitializeVertexNormals();
    MVectorArray& EditableVertexNormals();
    bool ReadTextureChannels();
    template <typename Test>
    int FindTriangle(int polygon, Test&& test);
    bool CommitTopology();
    bool CommitPoints();
    bool CommitTextureChannels(int vertexCount);
    bool ReconcileUVSets(MFnMesh& fnMesh, const MStringArray& uvSetNames);
    void CommitNormals(int vertexCount);

    MObjectHandle meshHandle_;
    bool readOnly_ = false;
    bool textureChannelsLoaded_ = false;
    bool textureChannelsEdited_ = false;
    MFnMesh fnMesh_;
    std::vector<std::int32_t> faceVertexCounts_;
    std::vector<std::int32_t> polygonStartingIndices_;
    std::vector<std::int32_t> faceVertexIndices_;
    std::vector<std::int32_t> trianglePolygonIndices_;
    std::vector<std::int32_t> triangleCorners_;
    std::vector<std::int32_t> polygonFirstTriangles_;
    std::map<std::uint32_t, std::vector<std::int32_t>> polygonTriangles_;
    std::vector<bool> vertexFlags_;
    bool hasVertexFlags_ = false;
    bool pointsLoaded_ = false;
    bool pointsEdited_ = false;
    MFloatPointArray pointArray_;
    std::atomic<bool> normalsInitialized_{false};
    std::mutex normalsMutex_;
    MVectorArray vertexNormals_;
    bool normalsEdited_ = false;
    std::vector<TextureChannel> textureChannels_;
    std::int32_t faceCount_ = -1;
    std::int32_t fixedPolygonVertexCount_ = -1;
    bool triangulated_ = false;
    std::vector<MColorArray> vertexColors_;
    std::vector<bool> faceSelection_;
    bool faceSelectionLoaded_ = false;
    MIntArray polygonShaders_;
    bool polygonShadersLoaded_ = false;
    std::atomic<std::uint32_t> referenceCount_{1};
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
