// The triangles of every polygon of a mesh in one list, polygon after polygon: what ray casts and closest-point
// queries go through, kept with the mesh geometry.
#pragma once

#include <vector>

namespace MayaHost
{

class MeshGeometry;

struct MeshTriangulation
{
    /// Three vertex ids per triangle.
    std::vector<int> vertices;
    /// The polygon of each triangle.
    std::vector<int> polygons;
    /// The first triangle of each polygon, then the number of triangles (one entry more than polygons).
    std::vector<int> firstTriangle{0};

    int size() const { return static_cast<int>(polygons.size()); }
    /// The triangle's index within its polygon's triangles.
    int localIndex(int triangle) const
    {
        return triangle - firstTriangle[static_cast<std::size_t>(polygons[static_cast<std::size_t>(triangle)])];
    }
};

/// The mesh's triangles as polygonTriangles splits each polygon (holes stay open).
MeshTriangulation TriangulateMesh(const MeshGeometry& mesh);

} // namespace MayaHost
