// Weaver: the operator "Weaver". It weaves guide curves over a target surface: the quad faces of a layout mesh in
// the target's texture space are filled with grids of weave-pattern instances, the curves of neighbouring instances
// are chained into long woven curves, and every texture-space point is carried onto the surface through the
// target's texture coordinates. It also carries plain curves drawn in texture space onto the surface.
#pragma once

#include "Core/ParameterContainer.h"
#include "Geometry/Native/Box.h"
#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/PolylineMesh.h"
#include "Geometry/Native/RenderDynamicPolygonMesh.h"
#include "NativeTools/Span.h"
#include "Private/Hair/IHair.h"
#include "Private/IFunction.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zantiv
{
class RandomEngine;

namespace Hirsuvel
{

class ICurves;
class WeavePattern;

class Weaver : public Core::ParameterContainer
{
public:
    static constexpr Core::OperatorType OperatorId = 34;

    // Parameter indices of the definition "Weaver".
    enum Parameter
    {
        Parameter_CurveSampleCount = 0,                 // int 50
        Parameter_UvSpaceScale = 1,                     // float 1
        Parameter_PutIntoTargetSpace = 2,               // bool true
        Parameter_UsePatternSmoothing = 3,              // bool true
        Parameter_ConnectNearbyBoundaryEdges = 4,       // bool true
        Parameter_BoundaryEdgesSampleCount = 5,         // int 10 (at least 2)
        Parameter_BoundaryEdgesDistanceThreshold = 6,   // float 1, a world distance
        Parameter_PerFaceDataFaceIndices = 7,           // int array
        Parameter_PerFaceDataBoundaryRotations = 8,     // int array
        Parameter_PerFaceDataPatternIndicesOffsets = 9, // int array
        Parameter_PerFaceDataPatternIndices = 10,       // int array
        Parameter_PerEdgeDataVertexIndices = 11,        // int array, two per record
        Parameter_PerEdgeDataDivisionMethods = 12,      // int array
        Parameter_PerEdgeDataDivisionLengths = 13,      // float array
        Parameter_PerEdgeDataDivisionCounts = 14,       // int array
        // Slots beyond the definition, set only through SetValue.
        Value_TargetMesh = 15,
        Value_TargetTransform = 16
    };

    // How the pattern instances along an edge are counted.
    enum DivisionMethod : int
    {
        Inherit = 0,
        Automatic = 1,
        Constant = 2,
        Length = 3
    };

    struct FaceData
    {
        // The rotated layout of the pattern the face's instances use.
        int boundaryRotation = 0;
        // Indices into the patterns the face may use; empty: all.
        std::vector<int> patternIndices;
    };

    struct EdgeData
    {
        int divisionMethod = Inherit;
        float divisionLength = 10.0f;
        int divisionCount = 1;
    };

    using EdgeKey = std::pair<int, int>;

    struct PatternInstance;

    // A neighbour across a cell side: the instance (null: none) and its side that faces back.
    struct InstanceSide
    {
        PatternInstance* instance = nullptr;
        int side = 0;
    };

    // A corner's place in the texture layout: its UV triangle and barycentric coordinate; triangle -1: not mapped.
    struct CornerMapping
    {
        int triangle = -1;
        float b0 = -1.0f;
        float b1 = -1.0f;
        float b2 = -1.0f;
    };

    // One cell of a face's grid. Corners 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left; side s runs from
    // corner s to corner s + 1 (0 bottom, 1 right, 2 top, 3 left).
    struct PatternInstance
    {
        WeavePattern* pattern = nullptr;
        int faceIndex = -1;
        std::vector<InstanceSide> neighborPatternInstances;
        // Per pattern curve, the (path, element) it was traced into; (-1, -1): not yet.
        std::vector<std::pair<int, int>> processedCurves;
        std::vector<CornerMapping> cornerMappings;
        std::vector<Geometry::Vector2> cornerUvPositions;
        std::vector<float> cornerScales;
    };

    // One piece of a woven path: a curve of an instance, walked forward (stored order) or backward.
    struct PathElement
    {
        PatternInstance* patternInstance = nullptr;
        int curve = 0;
        bool forward = false;
        int rotation = 0;
        // The (path, element) the path runs into at its end; (-1, -1): none.
        std::pair<int, int> join{-1, -1};
    };

    // Another boundary edge near a master edge, with the range [t0, t1] it covers along the master (t0 > t1 when
    // it runs against it).
    struct NearbyEdge
    {
        int edge;
        float t0;
        float t1;
    };

    Weaver();
    ~Weaver() override;
    Weaver(const Weaver&) = delete;
    Weaver& operator=(const Weaver&) = delete;

    static const Core::OperatorDefinition& GetDefinition();

    // Slot 15: the target mesh (positions, per-vertex normals, texture coordinates); invalidates everything built
    // from it. Another index is reported and changes nothing.
    void SetValue(int index, const Geometry::PolygonMesh& mesh);
    // Slot 16: the placement of the output in target space. Another index is reported and changes nothing.
    void SetValue(int index, const StrandTransform& transform);
    // The layout: the mesh itself when isReference (its positions are UV coordinates times "uvSpaceScale"), else
    // the UV layout of the mesh.
    void SetFaceMesh(const Geometry::PolygonMesh& mesh, bool isReference);
    // Keeps the pointers (not owned; they must outlive the weaver's use of them).
    void SetPatterns(const std::vector<WeavePattern*>& patterns);
    void SetUVCurves(const Geometry::PolylineMesh& curves);

    const Geometry::PolygonMesh& GetFaceMesh() const { return faceMesh_; }
    const Geometry::RenderDynamicPolygonMesh& GetEdges() const { return faceAdjacency_; }

    // Face -1 and edge (-1, ...) name the default records. A missing record is inserted when create is set; else
    // null.
    FaceData* GetFaceData(int face, bool create);
    const FaceData* FindFaceData(int face) const;
    EdgeData* GetEdgeData(const EdgeKey& edge, bool create);
    const EdgeData* FindEdgeData(const EdgeKey& edge) const;
    // Writes each record's rotation at its face index; a face outside the span raises std::out_of_range.
    void GetFaceRotations(std::vector<int>& rotations) const;
    void SetFaceRotations(Span<const int> rotations);

    // Reads the per-face and per-edge arrays (7 to 14) into the records, then empties the arrays. A face record
    // whose pattern-index offsets run backwards or past the list gets no pattern indices (warning); an edge record
    // without its two vertex indices stops the reading (warning).
    void GetPerFaceDataFromParameters();
    // Writes the records into arrays 7 to 14, the default records first.
    void SetPerFaceAndEdgeDataToParameters();
    static void SetPerEdgeDataToParameters(const EdgeData& record, const EdgeKey& key, std::vector<int>& vertexIndices,
                                           std::vector<int>& methods, std::vector<int>& counts,
                                           std::vector<float>& lengths);

    void ResetPatternInstances();
    void ClearTracingPaths();
    void InvalidateEdgePatternCounts();

    // The UV curves carried onto the surface, rebuilt when stale. Points that do not map take the position of the
    // nearest mapped point before them (or the first mapped one); with no mapped point at all a warning is logged
    // and they stay (0, 0, 0).
    const Geometry::PolylineMesh& GetResultCurves();
    // Appends to the guides the input curves sampled and carried onto the surface (world mode only), then the
    // woven curves (world or UV space).
    void GenerateCurves(const std::vector<ICurves*>& curves, const std::vector<StrandTransform>& transforms,
                        IHair& guides, bool inUvSpace);

    // Refuses a "boundaryEdgesSampleCount" below 2 (logged as a warning; the count keeps its value); every other
    // value is stored as the container stores it.
    void SetInt(int index, std::int32_t value) override;
    void OnParameterChanged(int index) override;

    // Texture-space mapping ------------------------------------------------------------------------------------

    // Builds the pairing of UV and surface triangles and the lookup grid once per target; returns the UV layout.
    // UV triangles without area (or not numbers) are kept out of the grid, so they never map.
    const Geometry::PolygonMesh& PrepareMeshes();
    // The UV triangle under (u, v) (clamped into the bounds, the upper bounds mapping to the last cells) and its
    // barycentric coordinate. False when no triangle holds the point or the point is not a number.
    bool GetWorldSpacePoint(const Geometry::Vector2& uv, int& triangle, Vector3& barycentric) const;
    // The surface position and the (stretch-scaled) offset direction of a barycentric point of a triangle pair.
    void GetTargetPoint(int triangle, const Vector3& barycentric, Vector3& position, Vector3& offset) const;
    // (u, v, h) to the surface point lifted by h; false (out untouched) when the point does not map.
    bool MapPointToWorld(const Vector3& point, Vector3& out, bool wrap, bool divideByScale) const;
    // Per vertex, the mean length of the distinct triangle edges meeting there (0 for vertices of no triangle).
    static void ComputeVertexAverageEdgeLengths(const std::vector<Geometry::Triangle>& triangles,
                                                const Vector3* vertices, int vertexCount, std::vector<float>& out);

    // Pattern instancing ---------------------------------------------------------------------------------------

    void ValidatePerEdgePatternCounts();
    void FindNearbyBoundaryEdges();
    bool GetNearbyEdgeRange(int masterEdge, int otherEdge, float t[2]);
    void GeneratePatternInstances();
    void ValidatePatternInstances();
    void ResetProcessedCurves();

    const std::vector<int>& GetEdgePatternCounts() const { return edgePatternCounts_; }
    const std::vector<PatternInstance>& GetPatternInstances() const { return patternInstances_; }
    const std::vector<int>& GetFaceFirstInstances() const { return faceFirstInstance_; }
    const std::map<int, std::vector<NearbyEdge>>& GetNearbyBoundaryEdges() const { return nearbyBoundaryEdges_; }

    // Tracing --------------------------------------------------------------------------------------------------

    void ValidateTracingPaths();
    void GenerateWovenCurves(IHair& guides, bool inUvSpace);
    const std::vector<std::vector<PathElement>>& GetTracingPaths() const { return tracingPaths_; }

    // Profile of the smoothing at path joins; not owned, may be null; evaluated from several threads at once.
    const IFunction<float, float>* patternSmoothingFunction_ = nullptr;

private:
    struct UvTriangle
    {
        Geometry::Vector2 p0, p1, p2;
        Geometry::Vector2 e1, e2;
        float d00, d01, d11;
        float invDenominator;
    };

    struct TargetTriangle
    {
        Vector3 P0, P1, P2;
        Vector3 N0, N1, N2;
    };

    struct EdgeKeyHash
    {
        std::size_t operator()(const EdgeKey& key) const noexcept;
    };

    static void BuildUvMesh(const Geometry::PolygonMesh& source, Geometry::PolygonMesh& destination);
    // PrepareMeshes' steps: the UV and surface triangles paired (returns the pairs a lookup may find), and the
    // lookup grid over the UV bounds.
    std::vector<int> PairTriangles(const std::vector<Geometry::Triangle>& uvTriangles,
                                   const std::vector<Geometry::Triangle>& targetTriangles);
    static UvTriangle MakeUvTriangle(const Vector3* uvVertices, const Geometry::Triangle& u);
    void BuildTriangleGrid(std::vector<int> mappable);
    float GetUvSpaceScale() const;
    int SubdivideTriangleGrid();
    bool TriangleOverlaps(int triangle, const Geometry::Box<2, float>& rectangle) const;
    // Carries a layout point (u, v, h) to the surface; false when it does not map.
    bool CarryToSurface(const Vector3& point, Vector3& out) const;
    Vector3 GetFaceMeshPoint(int vertex) const;
    float MeasureEdgeLength(int edge) const;

    void GeneratePatternInstances(int startFace, int entryEdge, std::vector<char>& visited,
                                  std::vector<int>& encounteredEdges);
    void GenerateQuadPatternInstances(int face, int firstInstance);
    void LinkBoundaryInstances(int masterEdge, int masterFace, int otherEdge, int otherFace, int masterStart,
                               int masterCount, int otherStart, int otherCount, bool reversed);
    // Gives the cells first..end - 1 of the face their patterns, drawn from the face's choice (indices that name
    // no pattern are left out; a face without a valid choice gets none).
    void FillFacePatterns(int face, int first, int end, RandomEngine& engine);
    // A face of four corners whose four sides are edges.
    bool IsQuad(int face) const;
    bool IsConnectingNearbyEdges() const;

    bool FindUntracedCurve(int& instanceIndex, int& curveIndex) const;
    int TracePatternInstance(PatternInstance& instance, int curve, bool forward, int path);
    int GetInstanceRotation(const PatternInstance& instance) const;
    int GeneratePathElementPoints(bool map, const PathElement& element, int previous, std::vector<Vector3>& points,
                                  bool notFirst) const;
    void SmoothJoin(std::vector<Vector3>& points, int elementStart, int count, int previous) const;

    Geometry::PolygonMesh targetMesh_;
    Geometry::RenderDynamicPolygonMesh targetAdjacency_;
    StrandTransform targetTransform_ = StrandTransform::Identity();
    Geometry::PolylineMesh uvCurves_;
    Geometry::PolylineMesh resultCurves_;
    Geometry::RenderDynamicPolygonMesh uvAdjacency_;
    Geometry::PolygonMesh uvMesh_;
    bool meshesPrepared_ = false;
    Geometry::RenderDynamicPolygonMesh faceAdjacency_;
    Geometry::PolygonMesh faceMesh_;
    std::int64_t faceMeshTopologyHash_ = -1;
    bool faceMeshIsReference_ = false;
    bool resultCurvesValid_ = false;
    bool wrapUvCoordinates_ = true;

    Geometry::Box<2, float> uvBounds_;
    std::vector<UvTriangle> uvTriangles_;
    std::vector<TargetTriangle> targetTriangles_;
    std::vector<std::vector<int>> triangleIndicesGrid_;
    int gridResolution_ = 1;
    float gridCellWidth_ = 0.0f;
    float gridCellHeight_ = 0.0f;

    std::vector<WeavePattern*> patterns_;
    std::vector<int> patternHashes_;
    std::vector<PatternInstance> patternInstances_;
    std::vector<int> faceFirstInstance_;
    std::unordered_map<int, FaceData> faceData_;
    std::unordered_map<EdgeKey, EdgeData, EdgeKeyHash> edgeData_;
    FaceData defaultFaceData_;
    EdgeData defaultEdgeData_{Automatic, 10.0f, 1};
    std::vector<int> edgePatternCounts_;
    std::map<EdgeKey, std::vector<InstanceSide>> boundaryInstances_;
    bool perFaceDataDirty_ = false;

    std::vector<std::vector<PathElement>> tracingPaths_;
    std::vector<int> pathStartOffsets_;
    int totalPointCount_ = 0;
    std::vector<std::vector<Vector3>> pathPoints_;
    std::vector<std::vector<int>> pathElementOffsets_;

    std::map<int, std::vector<NearbyEdge>> nearbyBoundaryEdges_;
};

} // namespace Hirsuvel
} // namespace Zantiv
