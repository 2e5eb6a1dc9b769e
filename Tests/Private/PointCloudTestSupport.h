// Test support for the point-cloud geometry: seeded point sets (cube, sphere, plane, wavy sheet, lattice) and a
// structural check of triangulations.
#pragma once

#include "Private/Mesh/DelaunayTriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace PointCloudTestSupport
{

using Zantiv::Geometry::Vector3;
using Zantiv::Hirsuvel::Simplex;

inline std::vector<Vector3> RandomCubePoints(int count, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        const float x = uniform(engine);
        const float y = uniform(engine);
        const float z = uniform(engine);
        points.emplace_back(x, y, z);
    }
    return points;
}

/// Integer points of an n x n x n block: every query between them meets ties.
inline std::vector<Vector3> Lattice(int n)
{
    std::vector<Vector3> points;
    for (int z = 0; z < n; ++z)
    {
        for (int y = 0; y < n; ++y)
        {
            for (int x = 0; x < n; ++x)
            {
                points.emplace_back(float(x), float(y), float(z));
            }
        }
    }
    return points;
}

/// Points on the unit sphere (normals equal the points).
inline std::vector<Vector3> RandomSpherePoints(int count, unsigned seed)
{
    std::mt19937 engine(seed);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<Vector3> points;
    while (static_cast<int>(points.size()) < count)
    {
        const float x = normal(engine);
        const float y = normal(engine);
        const float z = normal(engine);
        Vector3 p(x, y, z);
        if (p.length() > 1e-3f)
        {
            points.push_back(p.Normalized());
        }
    }
    return points;
}

/// Jittered grid points of the square [-1, 1]² in the plane z = 0 (normals +z).
inline std::vector<Vector3> JitteredPlanePoints(int side, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    std::vector<Vector3> points;
    const float step = 2.0f / static_cast<float>(side - 1);
    for (int j = 0; j < side; ++j)
    {
        for (int i = 0; i < side; ++i)
        {
            const float dx = jitter(engine);
            const float dy = jitter(engine);
            points.emplace_back(-1.0f + (static_cast<float>(i) + dx) * step,
                                -1.0f + (static_cast<float>(j) + dy) * step, 0.0f);
        }
    }
    return points;
}

/// Height of the wavy sheet z = 0.15 sin(2x) cos(2y) and its unnormalised upward normal.
inline float SheetHeight(float x, float y)
{
    return 0.15f * std::sin(2.0f * x) * std::cos(2.0f * y);
}

inline Vector3 SheetNormal(float x, float y)
{
    const float dx = 0.3f * std::cos(2.0f * x) * std::cos(2.0f * y);
    const float dy = -0.3f * std::sin(2.0f * x) * std::sin(2.0f * y);
    return Vector3(-dx, -dy, 1.0f);
}

/// Jittered grid points on the wavy sheet over [-1, 1]², with their normals.
inline void WavySheetPoints(int side, unsigned seed, std::vector<Vector3>& points, std::vector<Vector3>& normals)
{
    points = JitteredPlanePoints(side, seed);
    normals.clear();
    for (Vector3& p : points)
    {
        p[2] = SheetHeight(p[0], p[1]);
        normals.push_back(SheetNormal(p[0], p[1]));
    }
}

/// Every used slot links to a simplex of the same list that links back and shares every vertex but one.
inline void ExpectValidTriangulation(const std::vector<Simplex>& simplices, int cdim)
{
    ASSERT_FALSE(simplices.empty());
    const Simplex* begin = simplices.data();
    const Simplex* end = begin + simplices.size();
    for (const Simplex& simplex : simplices)
    {
        for (int slot = 0; slot < 4; ++slot)
        {
            const Simplex* neighbor = simplex.neighbors[static_cast<std::size_t>(slot)];
            if (slot >= cdim)
            {
                EXPECT_EQ(neighbor, nullptr);
                EXPECT_EQ(simplex.pointIndices[static_cast<std::size_t>(slot)], 0);
                continue;
            }
            ASSERT_TRUE(neighbor >= begin && neighbor < end);
            int back = -1;
            for (int k = 0; k < cdim; ++k)
            {
                if (neighbor->neighbors[static_cast<std::size_t>(k)] == &simplex)
                {
                    back = k;
                }
            }
            ASSERT_NE(back, -1);
            std::vector<int> mine;
            std::vector<int> theirs;
            for (int k = 0; k < cdim; ++k)
            {
                if (k != slot)
                {
                    mine.push_back(simplex.pointIndices[static_cast<std::size_t>(k)]);
                }
                if (k != back)
                {
                    theirs.push_back(neighbor->pointIndices[static_cast<std::size_t>(k)]);
                }
            }
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            EXPECT_EQ(mine, theirs);
            EXPECT_NE(simplex.pointIndices[static_cast<std::size_t>(slot)],
                      neighbor->pointIndices[static_cast<std::size_t>(back)]);
        }
    }
}

/// FNV-1a over a sequence of integers: a short fingerprint of an output that must stay exactly as it is.
class Fingerprint
{
public:
    void Add(std::int64_t value)
    {
        for (int byte = 0; byte < 8; ++byte)
        {
            hash_ ^= static_cast<std::uint64_t>(value >> (8 * byte)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }

    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

/// Every slot of every simplex in order: its point index and the position of its neighbour in the list (-1 for
/// none), then the result dimension.
inline std::uint64_t TriangulationFingerprint(const std::vector<Simplex>& simplices, int cdim)
{
    Fingerprint fingerprint;
    for (const Simplex& simplex : simplices)
    {
        for (std::size_t slot = 0; slot < 4; ++slot)
        {
            fingerprint.Add(simplex.pointIndices[slot]);
            const Simplex* neighbor = simplex.neighbors[slot];
            fingerprint.Add(neighbor == nullptr ? -1 : neighbor - simplices.data());
        }
    }
    fingerprint.Add(cdim);
    return fingerprint.Value();
}

inline bool IsFinite(const Simplex& simplex, int cdim)
{
    for (int k = 0; k < cdim; ++k)
    {
        if (simplex.pointIndices[static_cast<std::size_t>(k)] == -1)
        {
            return false;
        }
    }
    return true;
}

} // namespace PointCloudTestSupport
