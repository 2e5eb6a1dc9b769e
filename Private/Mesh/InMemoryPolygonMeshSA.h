// InMemoryPolygonMeshSA: an IPolygonMeshSA over arrays of its own, built from or converted to a PolygonMesh. It
// carries what a host mesh offers the core: polygons with their fan triangulation, any number of texture
// channels, vertex-colour sets, vertex normals, face selection, material ids and a vertex selection bit set.
#pragma once

#include "Private/Mesh/IPolygonMeshSA.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class InMemoryPolygonMeshSA final : public IPolygonMeshSA
{
public:
    // One texture-coordinate channel: its coordinates and, per polygon corner, an index into them.
    struct TextureChannel
    {
        std::vector<Vector3> coordinates;
        std::vector<int> cornerIndices;
    };

    InMemoryPolygonMeshSA() = default;

    // A copy of the mesh's vertices, faces, texture channel (as channel 0) and vertex normals (when the mesh has
    // one per vertex).
    explicit InMemoryPolygonMeshSA(const Geometry::PolygonMesh& mesh);

    // Copies the mesh; the copy builds its triangles and derived normals again on first use.
    InMemoryPolygonMeshSA(const InMemoryPolygonMeshSA& other) = default;
    InMemoryPolygonMeshSA& operator=(const InMemoryPolygonMeshSA& other) = default;
    ~InMemoryPolygonMeshSA() = default;

    // Replaces vertices and faces; texture channels, colours, materials and selections are dropped. Returns false
    // (and leaves the mesh empty) when a count is negative or a corner names a vertex that does not exist.
    bool Set(const std::vector<Vector3>& vertices, const std::vector<int>& faceVertexCounts,
             const std::vector<int>& faceVertexIndices);

    // Appends a texture channel with one index per polygon corner. Returns the channel index, or -1 (nothing
    // added) when the index count differs from the corner count or an index is outside the coordinates.
    int AddTextureChannel(std::vector<Vector3> coordinates, std::vector<int> cornerIndices);

    // Appends a vertex-colour set with one colour per vertex. Returns its index, or -1 when the count differs.
    int AddVertexColorSet(std::vector<Vector3> colorsPerVertex);

    // Marks a polygon selected or not; out-of-range polygons are ignored.
    void SetFaceSelected(int polygon, bool selected);

    // Replaces the vertex normals (one per vertex); they are no longer derived from the faces. Returns false when
    // the count differs from the vertex count.
    bool SetVertexNormals(std::vector<Vector3> normals);

    // The vertex selection bit set of SetVertexSelected: bit v % 32 of word v / 32.
    const std::vector<std::uint32_t>& GetVertexSelectionBits() const { return vertexSelectionBits_; }
    bool IsVertexSelectionChanged() const { return vertexSelectionChanged_; }

    // Per-polygon material ids (0 for polygons never given one).
    const std::vector<int>& GetMaterialIDs() const { return materialIds_; }

    const std::vector<Vector3>& GetVertexArray() const { return vertices_; }
    const std::vector<int>& GetFaceOffsets() const { return faceOffsets_; }
    const std::vector<int>& GetFaceVertexIndices() const { return faceVertexIndices_; }
    const TextureChannel& GetTextureChannel(int channel) const { return textureChannels_[std::size_t(channel)]; }

    // The whole mesh as a PolygonMesh with texture channel 0. Returns the result of PolygonMesh::Set.
    bool ToPolygonMesh(Geometry::PolygonMesh& out) const;

    // IPolygonMeshSA -------------------------------------------------------------------------------------------
    int GetVertexCount() const override { return int(vertices_.size()); }
    void SetVertexCount(int count) override;
    void GetVertices(int first, int count, Vector3* out) const override;
    void SetVertices(int first, int count, const Vector3* values) override;
    bool HasVertexSelection() const override;
    void SetVertexSelected(int vertex, bool on) override;
    int GetTriangleCount() const override;
    void GetTriangleVertexIndices(int firstTriangle, int count, int* outTriples) const override;
    void GetTriangleTextureCoordinateIndices(int* outTriple, int channel, int triangle) const override;
    int GetPolygonCount() const override { return int(faceOffsets_.size()); }
    void SetPolygonCount(int polygonCount, int cornersPerPolygon) override;
    int GetPolygonVertexCount(int polygon) const override;
    void GetPolygonVertexIndices(int polygon, int firstCorner, int count, int* out) const override;
    void SetPolygonVertexIndices(int polygon, int firstCorner, int count, const int* indices) override;
    int GetPolygonTriangleCount(int polygon) const override;
    void GetPolygonTriangleIndices(int polygon, int first, int count, int* out) const override;
    int GetTextureCoordinateChannelCount() const override { return int(textureChannels_.size()); }
    void SetTextureCoordinateChannelCount(int count) override;
    bool IsTextureCoordinateChannelValid(int channel) const override;
    int GetTextureCoordinateCount(int channel) const override;
    void SetTextureCoordinateCount(int channel, int count) override;
    void GetPolygonTextureCoordinateIndices(int channel, int polygon, int firstCorner, int count,
                                            int* out) const override;
    void SetPolygonTextureVertexIndices(int channel, int polygon, int firstCorner, int count,
                                        const int* indices) override;
    void GetTextureCoordinates(int channel, int first, int count, Vector3* out) const override;
    void SetTextureCoordinates(int channel, int first, int count, const Vector3* values) override;
    int GetSelectedFaceCount() const override { return int(selectedFaces_.size()); }
    bool IsFaceSelected(int triangle) const override;
    std::uint16_t GetMaterialID(int triangle) const override;
    void SetMaterialID(int face, int id) override;
    int GetVertexColorChannelCount() const override { return int(colorSets_.size()); }
    void GetVertexColors(int triangle, int colorChannel, int firstCorner, int count, Vector3* out) const override;
    void GetVertexNormals(int firstVertex, int count, Vector3* out) const override;
    void PrepareVertexColorChannel(int channel) const override;
    Span<const int> GetSelection() const override;
    void GetPolygonNormal(Vector3& out, int polygon) const override;
    void SetVertexNormal(int vertex, const Vector3& normal) override;
    void PrepareVertexNormals() const override;
    void GetTriangleVertexNormals(int triangle, int firstCorner, int count, Vector3* out) const override;
    void GetBoundingBox(Geometry::Box<3, float>& out) const override;
    bool GetPolygonMesh(Geometry::PolygonMesh& out, bool getVertices, bool getFaces, bool getTextureCoordinates,
                        bool getVertexNormals, bool triangulate) const override;
    void GetSurfaceDependenciesFromPositions(const std::vector<Vector3>& positions,
                                             std::vector<MeshSurfacePosition>& out,
                                             const void* intersector) const override;
    void CopyTopologyFrom(const IPolygonMeshSA& other, int polygonOffset) override;

private:
    void InvalidateTopology();
    void InvalidateNormals();
    void EnsureTriangles() const;
    void EnsureNormals() const;
    int CornerOffset(int polygon) const { return faceOffsets_[std::size_t(polygon)]; }
    // Index in faceVertexIndices_ of corner k (0..2) of a triangle.
    int TriangleCorner(int triangle, int corner) const
    {
        return derived_.triangleCorners[std::size_t(3 * triangle + corner)];
    }

    std::vector<Vector3> vertices_;
    std::vector<int> faceOffsets_;
    std::vector<int> faceVertexIndices_;
    std::vector<TextureChannel> textureChannels_;
    std::vector<std::vector<Vector3>> colorSets_;
    std::vector<int> materialIds_;
    std::vector<int> selectedFaces_;
    std::vector<std::uint8_t> faceSelected_;
    std::vector<std::uint32_t> vertexSelectionBits_;
    bool vertexSelectionChanged_ = false;
    bool normalsAreExplicit_ = false;

    // Vertex normals given by the writer (SetVertexNormals, SetVertexNormal, a mesh with normals).
    std::vector<Vector3> explicitNormals_;

    // Derived data, built on first use (GetTriangleCount and PrepareVertexNormals build them ahead of parallel
    // reads). A copy or an assignment gives empty, invalid data with a mutex of its own.
    struct Derived
    {
        Derived() = default;
        Derived(const Derived&) {}
        Derived& operator=(const Derived&)
        {
            std::lock_guard<std::mutex> guard(mutex);
            trianglesValid = false;
            normalsValid = false;
            triangleCorners.clear();
            trianglePolygons.clear();
            polygonFirstTriangles.clear();
            vertexNormals.clear();
            faceNormals.clear();
            return *this;
        }

        std::mutex mutex;
        std::atomic<bool> trianglesValid{false};
        std::atomic<bool> normalsValid{false};
        std::vector<int> triangleCorners;
        std::vector<int> trianglePolygons;
        std::vector<int> polygonFirstTriangles;
        std::vector<Vector3> vertexNormals; // derived ones; unused while the normals are explicit
        std::vector<Vector3> faceNormals;
    };
    mutable Derived derived_;

    // The vertex normals in use: the explicit ones, else the derived ones (after EnsureNormals).
    const std::vector<Vector3>& VertexNormals() const
    {
        return normalsAreExplicit_ ? explicitNormals_ : derived_.vertexNormals;
    }
};

} // namespace Hirsuvel
} // namespace Zantiv
