// The polygon-mesh interface: vertices, faces of any corner count, texture coordinates, normals, and the split
// of faces into triangles and quads for drawing, picking and collision.
#pragma once

#include "Geometry/Native/IGeometry.h"

#include <array>
#include <vector>

namespace Zantiv::Geometry
{

/// Three vertex indices.
using Triangle = std::array<int, 3>;
/// Four vertex indices.
using Quad = std::array<int, 4>;

class IPolygonMesh : public IPointCloud
{
public:
    /// The first vertex, null when there are none.
    virtual Vector3* GetVertices() = 0;

    /// The first per-vertex vector, null when there are none.
    virtual const Vector3* GetPerVertexVectors() const = 0;

    /// Copies one vector per current vertex from values.
    virtual void SetPerVertexVectors(const Vector3* values) = 0;

    /// Rebuilds vertices, faces and texture data from flat arrays: vertexCount vertices; faceCount faces whose
    /// corner counts are faceVertexCounts (null for no faces) and whose corners are the concatenated
    /// faceVertexIndices; textureCoordinateCount texture coordinates (null for none) with one index per corner in
    /// textureCoordinateIndices (null for none). Returns false, with a failed check reported and the mesh left
    /// unchanged, when a count is negative, the corner total does not fit in 32 bits, a corner names a vertex
    /// outside the given vertices or a texture index names a coordinate outside the given ones.
    virtual bool Set(const Vector3* vertices, unsigned vertexCount, const int* faceVertexCounts, unsigned faceCount,
                     const int* faceVertexIndices, const Vector3* textureCoordinates, unsigned textureCoordinateCount,
                     const int* textureCoordinateIndices) = 0;

    /// Appends (without clearing) a fan of triangles around corner 0 of every face of three or more corners.
    virtual void GetTriangles(std::vector<Triangle>& triangles) const = 0;

    /// Appends (without clearing) quads (0, j-2, j-1, j) for j = 3, 5, ... and, for odd corner counts, the closing
    /// triangle (0, n-2, n-1) of every face.
    virtual void GetTrianglesAndQuads(std::vector<Triangle>& triangles, std::vector<Quad>& quads) const = 0;

    virtual unsigned GetTextureCoordinateCount() const = 0;

    /// Start of the texture coordinates, meaningful only when their count is not 0.
    virtual const Vector3* GetTextureCoordinates() const = 0;

    /// The face count, the three index arrays (each null when empty) and the number of corners.
    virtual void GetFaces(unsigned& faceCount, const int*& faceOffsets, const int*& faceVertexIndices,
                          const int*& textureCoordinateIndices, int& faceVertexIndexCount) const = 0;

    virtual unsigned GetFaceCount() const = 0;

    /// True when no vertex lies more than 1e-5 in front of any face plane (outward, counter-clockwise faces).
    virtual bool IsConvex() const = 0;

    /// Position of a face corner; a corner outside the mesh is reported and gives the shared invalid vertex.
    virtual const Vector3& GetFaceVertex(int face, int corner) const = 0;

    /// The face's normal; no range check.
    virtual const Vector3& GetFaceNormal(unsigned face) const = 0;

    virtual std::vector<Vector3>& GetVertexNormals() = 0;
    virtual std::vector<int>& GetIntegerData() = 0;

protected:
    ~IPolygonMesh() = default;
};

} // namespace Zantiv::Geometry
