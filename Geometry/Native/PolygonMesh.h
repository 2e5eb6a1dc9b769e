// The polygon mesh: vertices, faces of any corner count stored as offsets into one flat corner array, optional
// texture coordinates with their own corner indices, face and vertex normals, and two auxiliary arrays. Meshes
// travel between the parts of the system as this value type or through IPolygonMesh.
#pragma once

#include "Geometry/Native/IPolygonMesh.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

class PolygonMesh final : public IPolygonMesh
{
public:
    /// The context of the texture queries: the face of the last successful query, -1 when none.
    class GeometryEvaluationContext : public IGeometryEvaluationContext
    {
    public:
        int lastFaceIndex = -1;
    };

    /// What GetFaceVertex returns for a corner outside the mesh; compare addresses with it, never write it.
    static const Vector3 InvalidVertex;

    PolygonMesh() = default;
    PolygonMesh(const PolygonMesh&) = default;
    PolygonMesh(PolygonMesh&&) noexcept = default;
    PolygonMesh& operator=(const PolygonMesh&) = default;
    PolygonMesh& operator=(PolygonMesh&&) noexcept = default;
    ~PolygonMesh() = default;

    // IGeometry ---------------------------------------------------------------------------------------------------

    UniqueHandle<IGeometry> Clone() const override;
    GeometryType GetType() const override { return GeometryType_PolygonMesh; }
    /// The box of every vertex, referenced by a face or not; the empty box without vertices.
    Box<3, float> GetBoundingBox() const override;

    /// Texture coordinate (all three components interpolated) at a point on a face: the first face that contains
    /// the point by the angle-sum test, trying the context's remembered face first. (0, 0, 0) when no face
    /// contains the point or the mesh has no texture mapping. Never reports.
    Vector3 GetTextureCoordinate(const Vector3& point, IGeometryEvaluationContext* context) const override;

    /// Surface position at a texture coordinate: the first face whose texture polygon contains uv (crossing
    /// count), trying the context's remembered face first. (0, 0, 0) when none does or the mesh has no texture
    /// mapping.
    Vector3 GetPositionAtTextureCoordinate(const Vector2& uv, IGeometryEvaluationContext* context) const override;

    /// Closest point on the faces (fan triangles), by a linear scan; (0, 0, 0) without a face of three or more
    /// corners. Ties keep the earlier triangle.
    Vector3 GetClosestPoint(const Vector3& point) const override;

    /// A new GeometryEvaluationContext with lastFaceIndex -1, owned by the caller.
    IGeometryEvaluationContext* CreateEvaluationContext() const override;

    // IPointCloud -------------------------------------------------------------------------------------------------

    unsigned GetVertexCount() const override { return static_cast<unsigned>(vertices_.size()); }
    void SetVertexCount(unsigned count) override { vertices_.resize(count); }
    Vector3& GetVertex(unsigned index) override { return vertices_[index]; }
    const Vector3& GetVertex(unsigned index) const { return vertices_[index]; }
    void SetVertex(unsigned index, const Vector3& value) override { vertices_[index] = value; }

    // IPolygonMesh ------------------------------------------------------------------------------------------------

    Vector3* GetVertices() override { return vertices_.empty() ? nullptr : vertices_.data(); }
    const Vector3* GetPerVertexVectors() const override
    {
        return perVertexVectors_.empty() ? nullptr : perVertexVectors_.data();
    }
    void SetPerVertexVectors(const Vector3* values) override;
    bool Set(const Vector3* vertices, unsigned vertexCount, const int* faceVertexCounts, unsigned faceCount,
             const int* faceVertexIndices, const Vector3* textureCoordinates, unsigned textureCoordinateCount,
             const int* textureCoordinateIndices) override;
    void GetTriangles(std::vector<Triangle>& triangles) const override;
    void GetTrianglesAndQuads(std::vector<Triangle>& triangles, std::vector<Quad>& quads) const override;
    unsigned GetTextureCoordinateCount() const override { return static_cast<unsigned>(textureCoordinates_.size()); }
    const Vector3* GetTextureCoordinates() const override { return textureCoordinates_.data(); }
    void GetFaces(unsigned& faceCount, const int*& faceOffsets, const int*& faceVertexIndices,
                  const int*& textureCoordinateIndices, int& faceVertexIndexCount) const override;
    unsigned GetFaceCount() const override { return static_cast<unsigned>(faceOffsets_.size()); }
    /// Reports "faceCount == faceNormals_.size()" and answers false when the face normals are missing.
    bool IsConvex() const override;
    /// Reports "vertexIndex < faceVertexIndices_.size()" for a corner beyond the corner array (and then reads
    /// vertex 0), and "vertexIndex < vertices_.size()" with the result InvalidVertex for a missing vertex.
    const Vector3& GetFaceVertex(int face, int corner) const override;
    const Vector3& GetFaceNormal(unsigned face) const override { return faceNormals_[face]; }
    std::vector<Vector3>& GetVertexNormals() override { return vertexNormals_; }
    std::vector<int>& GetIntegerData() override { return integerData_; }

    // Faces and corners -------------------------------------------------------------------------------------------

    /// Corner count of a face; no check.
    int GetFaceVertexCount(unsigned face) const
    {
        const std::size_t end = face + 1 < faceOffsets_.size() ? static_cast<std::size_t>(faceOffsets_[face + 1])
                                                               : faceVertexIndices_.size();
        return static_cast<int>(end - static_cast<std::size_t>(faceOffsets_[face]));
    }

    /// Vertex index of a face corner. A face or corner outside the corner array reports
    /// "vertexIndex < faceVertexIndices_.size()" and gives 0.
    int GetFaceVertexIndex(unsigned face, unsigned corner) const;

    /// The first corner of the face that uses the vertex, -1 when none.
    int FindFaceVertex(unsigned face, int vertex) const;

    /// Texture index of a face corner; no check.
    int GetFaceTextureVertexIndex(unsigned face, unsigned corner) const
    {
        return textureCoordinateIndices_[static_cast<std::size_t>(faceOffsets_[face]) + corner];
    }

    /// Texture coordinate of a face corner; no check.
    const Vector3& GetFaceTextureCoordinate(unsigned face, unsigned corner) const
    {
        return textureCoordinates_[static_cast<std::size_t>(GetFaceTextureVertexIndex(face, corner))];
    }

    /// True when every corner has a texture index (the texture queries need it).
    bool HasTextureMapping() const
    {
        return !faceVertexIndices_.empty() && textureCoordinateIndices_.size() == faceVertexIndices_.size();
    }

    /// Recomputes one normal per face from its first three corners: cross(A - B, B - C) normalised ((1, 0, 0) for
    /// collinear corners), (0, 0, 0) for faces of fewer than three corners. A corner naming a missing vertex is
    /// reported and makes the function return false at once.
    bool CalculateFaceNormals();

    /// Empties vertices, face normals, texture coordinates and the three index arrays, keeping their capacity;
    /// vertex normals, per-vertex vectors and integer data stay.
    void Clear();

    // Surface queries per face ------------------------------------------------------------------------------------

    /// True, with the texture coordinate written, when the face contains the point (angle sum within 0.1 of 2π,
    /// or the point within the touching distance of a side); false with out untouched otherwise.
    bool GetTextureCoordinateInFace(const Vector3& point, unsigned face, Vector3& out) const;

    /// True, with the position written, when the face's texture polygon contains uv (odd crossing count); false
    /// with out untouched otherwise.
    bool GetPositionAtTextureCoordinateInFace(const Vector2& uv, unsigned face, Vector3& out) const;

private:
    std::vector<Vector3> faceNormals_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> vertexNormals_;
    std::vector<Vector3> perVertexVectors_;
    std::vector<Vector3> textureCoordinates_;
    std::vector<int> faceOffsets_;
    std::vector<int> faceVertexIndices_;
    std::vector<int> textureCoordinateIndices_;
    std::vector<int> integerData_;
};

/// Unsigned 32-bit hash of the face structure (offsets then corner indices); positions and texture data do not
/// enter it. A mesh without faces hashes to 0.
std::uint32_t ComputeTopologyHash(const PolygonMesh& mesh);

/// Sets the mesh to one rectangle of width (x) by length (y) in the plane z = 0, centred on the origin, corners
/// (-a, b), (a, b), (a, -b), (-a, -b); its face normal is (0, 0, -1). Returns the result of the mesh's Set.
bool CreatePlane(float width, float length, IPolygonMesh& mesh);

} // namespace Zantiv::Geometry
