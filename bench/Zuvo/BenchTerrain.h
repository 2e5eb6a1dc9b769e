// A wavy terrain mesh shared by the solver benchmarks: a grid of about 2 * side^2 triangles in the x-z plane whose
// height is TerrainHeight.
#pragma once

#include "Zuvo/solver/PolygonMesh.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZuvoBench
{

inline float TerrainHeight(float x, float z)
{
    return 0.5f * std::sin(0.3f * x) * std::cos(0.2f * z);
}

inline std::shared_ptr<Zantiv::Zuvo::PolygonMesh> Terrain(int side)
{
    std::vector<Zantiv::Zuvo::PBD::Vector3> vertices;
    for (int z = 0; z <= side; ++z)
    {
        for (int x = 0; x <= side; ++x)
        {
            vertices.emplace_back(float(x), TerrainHeight(float(x), float(z)), float(z));
        }
    }
    std::vector<std::int32_t> triangles;
    for (int z = 0; z < side; ++z)
    {
        for (int x = 0; x < side; ++x)
        {
            const int i = z * (side + 1) + x;
            triangles.insert(triangles.end(), {i, i + side + 1, i + 1, i + 1, i + side + 1, i + side + 2});
        }
    }
    auto mesh = Zantiv::Zuvo::PolygonMesh::Create();
    mesh->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
    mesh->SetTriangles(static_cast<int>(triangles.size() / 3), triangles.data(), false);
    return mesh;
}

} // namespace ZuvoBench
