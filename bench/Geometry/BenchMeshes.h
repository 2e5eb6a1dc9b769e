// Benchmark inputs: a 100k-triangle wavy surface behind the host mesh interface, query points near it, and
// strand-like polylines.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Tests/Support/TriangleMeshSA.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace Zantiv::Bench
{

using Geometry::Vector3;

using Testing::TriangleMeshSA;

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
