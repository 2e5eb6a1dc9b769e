// Test and benchmark helper: a triangle mesh behind the host mesh interface, and random triangle soups.
#pragma once

#include "Private/Mesh/IPolygonMeshSA.h"

#include <array>
#include <random>
#include <stdexcept>
#include <vector>

namespace Zantiv::Testing
{

/// Vertices and triangles only; the other operations are not used by the geometry services and throw.
class TriangleMeshSA final : public Hirsuvel::IPolygonMeshSA
{
public:
    TriangleMeshSA(std::vector<Hirsuvel::Vector3> vertices, std::vector<std::array<int, 3>> triangles)
        : vertices_(std::move(vertices))
        , triangles_(std::move(triangles))
    {
    }

    int GetVertexCount() const override { return static_cast<int>(vertices_.size()); }
    void GetVertices(int first, int count, Hirsuvel::Vector3* out) const override
    {
        for (int k = 0; k < count; ++k)
        {
            out[k] = vertices_[static_cast<std::size_t>(first + k)];
        }
    }
    int GetTriangleCount() const override { return static_cast<int>(triangles_.size()); }
    void GetTriangleVertexIndices(int firstTriangle, int count, int* outTriples) const override
    {
        for (int k = 0; k < count; ++k)
        {
            for (int c = 0; c < 3; ++c)
            {
                outTriples[3 * k + c] = triangles_[static_cast<std::size_t>(firstTriangle + k)][c];
            }
        }
    }

    void SetVertexCount(int) override { Unused(); }
    void SetVertices(int, int, const Hirsuvel::Vector3*) override { Unused(); }
    bool HasVertexSelection() const override { return false; }
    void SetVertexSelected(int, bool) override { Unused(); }
    void GetTriangleTextureCoordinateIndices(int*, int, int) const override { Unused(); }
    int GetPolygonCount() const override { return GetTriangleCount(); }
    void SetPolygonCount(int, int) override { Unused(); }
    int GetPolygonVertexCount(int) const override { return 3; }
    void GetPolygonVertexIndices(int, int, int, int*) const override { Unused(); }
    void SetPolygonVertexIndices(int, int, int, const int*) override { Unused(); }
    int GetPolygonTriangleCount(int) const override { return 1; }
    void GetPolygonTriangleIndices(int, int, int, int*) const override { Unused(); }
    int GetTextureCoordinateChannelCount() const override { return 0; }
    void SetTextureCoordinateChannelCount(int) override { Unused(); }
    bool IsTextureCoordinateChannelValid(int) const override { return false; }
    int GetTextureCoordinateCount(int) const override { return 0; }
    void SetTextureCoordinateCount(int, int) override { Unused(); }
    void GetPolygonTextureCoordinateIndices(int, int, int, int, int*) const override { Unused(); }
    void SetPolygonTextureVertexIndices(int, int, int, int, const int*) override { Unused(); }
    void GetTextureCoordinates(int, int, int, Hirsuvel::Vector3*) const override { Unused(); }
    void SetTextureCoordinates(int, int, int, const Hirsuvel::Vector3*) override { Unused(); }
    int GetSelectedFaceCount() const override { return 0; }
    bool IsFaceSelected(int) const override { return true; }
    std::uint16_t GetMaterialID(int) const override { return 0; }
    void SetMaterialID(int, int) override { Unused(); }
    int GetVertexColorChannelCount() const override { return 0; }
    void GetVertexColors(int, int, int, int, Hirsuvel::Vector3*) const override { Unused(); }
    void GetVertexNormals(int, int, Hirsuvel::Vector3*) const override { Unused(); }
    void PrepareVertexColorChannel(int) const override { Unused(); }
    Span<const int> GetSelection() const override { return {}; }
    void GetPolygonNormal(Hirsuvel::Vector3&, int) const override { Unused(); }
    void SetVertexNormal(int, const Hirsuvel::Vector3&) override { Unused(); }
    void PrepareVertexNormals() const override {}
    void GetTriangleVertexNormals(int, int, int, Hirsuvel::Vector3*) const override { Unused(); }
    void GetBoundingBox(Geometry::Box<3, float>&) const override { Unused(); }
    bool GetPolygonMesh(Geometry::PolygonMesh&, bool, bool, bool, bool, bool) const override
    {
        Unused();
        return false;
    }
    void GetSurfaceDependenciesFromPositions(const std::vector<Hirsuvel::Vector3>&,
                                             std::vector<Hirsuvel::MeshSurfacePosition>&, const void*) const override
    {
        Unused();
    }
    void CopyTopologyFrom(const IPolygonMeshSA&, int) override { Unused(); }

    const std::vector<Hirsuvel::Vector3>& Vertices() const { return vertices_; }
    const std::vector<std::array<int, 3>>& Triangles() const { return triangles_; }

private:
    [[noreturn]] static void Unused() { throw std::logic_error("not used by the geometry services"); }

    std::vector<Hirsuvel::Vector3> vertices_;
    std::vector<std::array<int, 3>> triangles_;
};

/// A soup of small random triangles (some obtuse, some thin) scattered in a cube of half-size spread.
inline TriangleMeshSA RandomSoup(unsigned seed, int triangleCount, float spread, float size = 0.3f)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> position(-spread, spread);
    std::uniform_real_distribution<float> offset(-size, size);
    std::vector<Hirsuvel::Vector3> vertices;
    std::vector<std::array<int, 3>> triangles;
    for (int t = 0; t < triangleCount; ++t)
    {
        const Hirsuvel::Vector3 centre(position(random), position(random), position(random));
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 3; ++k)
        {
            vertices.push_back(centre + Hirsuvel::Vector3(offset(random), offset(random), offset(random)) *
                                            (1.0f + static_cast<float>(k)));
        }
        triangles.push_back({base, base + 1, base + 2});
    }
    return TriangleMeshSA(std::move(vertices), std::move(triangles));
}

} // namespace Zantiv::Testing
