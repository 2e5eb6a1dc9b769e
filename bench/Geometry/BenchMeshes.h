// Benchmark inputs: a 100k-triangle wavy surface behind the host mesh interface, query points near it, and
// strand-like polylines.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/IPolygonMeshSA.h"

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace Zantiv::Bench
{

using Geometry::Vector3;

/// Vertices and triangles only; the operations the geometry services do not call throw.
class TriangleMeshSA final : public Hirsuvel::IPolygonMeshSA
{
public:
    TriangleMeshSA(std::vector<Vector3> vertices, std::vector<std::array<int, 3>> triangles)
        : vertices_(std::move(vertices))
        , triangles_(std::move(triangles))
    {
    }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<std::array<int, 3>>& Triangles() const { return triangles_; }

    int GetVertexCount() const override { return static_cast<int>(vertices_.size()); }
    void GetVertices(int first, int count, Vector3* out) const override
    {
        for (int k = 0; k < count; ++k)
        {
            out[k] = vertices_[static_cast<std::size_t>(first + k)];
        }
    }
    int GetTriangleCount() const override { return static_cast<int>(triangles_.size()); }
    void GetTriangleVertexIndices(int firstTriangle, int count, int* out) const override
    {
        for (int k = 0; k < count; ++k)
        {
            for (int c = 0; c < 3; ++c)
            {
                out[3 * k + c] = triangles_[static_cast<std::size_t>(firstTriangle + k)][c];
            }
        }
    }

    void SetVertexCount(int) override { Unused(); }
    void SetVertices(int, int, const Vector3*) override { Unused(); }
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
    void GetTextureCoordinates(int, int, int, Vector3*) const override { Unused(); }
    void SetTextureCoordinates(int, int, int, const Vector3*) override { Unused(); }
    int GetSelectedFaceCount() const override { return 0; }
    bool IsFaceSelected(int) const override { return true; }
    std::uint16_t GetMaterialID(int) const override { return 0; }
    void SetMaterialID(int, int) override { Unused(); }
    int GetVertexColorChannelCount() const override { return 0; }
    void GetVertexColors(int, int, int, int, Vector3*) const override { Unused(); }
    void GetVertexNormals(int, int, Vector3*) const override { Unused(); }
    void PrepareVertexColorChannel(int) const override { Unused(); }
    Span<const int> GetSelection() const override { return {}; }
    void GetPolygonNormal(Vector3&, int) const override { Unused(); }
    void SetVertexNormal(int, const Vector3&) override { Unused(); }
    void PrepareVertexNormals() const override {}
    void GetTriangleVertexNormals(int, int, int, Vector3*) const override { Unused(); }
    void GetBoundingBox(Geometry::Box<3, float>&) const override { Unused(); }
    bool GetPolygonMesh(Geometry::PolygonMesh&, bool, bool, bool, bool, bool) const override
    {
        Unused();
        return false;
    }
    void GetSurfaceDependenciesFromPositions(const std::vector<Vector3>&, std::vector<Hirsuvel::MeshSurfacePosition>&,
                                             const void*) const override
    {
        Unused();
    }
    void CopyTopologyFrom(const IPolygonMeshSA&, int) override { Unused(); }

private:
    [[noreturn]] static void Unused() { throw std::logic_error("not used by the geometry services"); }

    std::vector<Vector3> vertices_;
    std::vector<std::array<int, 3>> triangles_;
};

/// A wavy sheet of 250 × 200 quads split into 100,000 triangles over [0, 25] × [0, 20].
inline TriangleMeshSA WavySurface()
{
    constexpr int columns = 250;
    constexpr int rows = 200;
    std::vector<Vector3> vertices;
    vertices.reserve((columns + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j)
    {
        for (int i = 0; i <= columns; ++i)
        {
            const float x = 0.1f * static_cast<float>(i);
            const float y = 0.1f * static_cast<float>(j);
            vertices.emplace_back(x, y, 0.8f * std::sin(0.7f * x) * std::cos(0.5f * y));
        }
    }
    std::vector<std::array<int, 3>> triangles;
    triangles.reserve(2 * columns * rows);
    for (int j = 0; j < rows; ++j)
    {
        for (int i = 0; i < columns; ++i)
        {
            const int a = j * (columns + 1) + i;
            const int b = a + 1;
            const int c = a + columns + 1;
            const int d = c + 1;
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    }
    return TriangleMeshSA(std::move(vertices), std::move(triangles));
}

/// Points scattered within 0.5 of the surface's height range, like strand roots pulled off the surface.
inline std::vector<Vector3> QueriesNearTheSurface(std::size_t count)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(0.0f, 25.0f);
    std::uniform_real_distribution<float> y(0.0f, 20.0f);
    std::uniform_real_distribution<float> z(-1.3f, 1.3f);
    std::vector<Vector3> points;
    points.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        points.emplace_back(x(random), y(random), z(random));
    }
    return points;
}

/// Noisy wavy polylines of the given point count, like groomed strands.
inline std::vector<std::vector<Vector3>> Strands(std::size_t count, int points)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    std::vector<std::vector<Vector3>> strands(count);
    for (std::size_t s = 0; s < count; ++s)
    {
        for (int k = 0; k < points; ++k)
        {
            const float t = static_cast<float>(k) / static_cast<float>(points - 1);
            strands[s].emplace_back(0.3f * std::sin(6 * t + static_cast<float>(s)) + noise(random),
                                    0.3f * std::cos(5 * t) + noise(random), 2.0f * t);
        }
    }
    return strands;
}

} // namespace Zantiv::Bench
