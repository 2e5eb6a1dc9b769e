// The scenes of the physics benchmarks: closed spheres and wavy sheets as plain geometry meshes, a hair of 10k
// strands of 20 points in object space, and the world-space round trip of its points through a simulator.
#pragma once

#include "Geometry/Native/PolygonMesh.h"
#include "Private/ZuvoHairSimulator.h"
#include "Tests/Private/HairTestSupport.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace PhysicsBenchScenes
{

using Zantiv::Geometry::PolygonMesh;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Hirsuvel::ZuvoHairSimulator;

/// A sphere of rings x segments quads (two fan triangles each) with a point at each pole, centred at centre.
inline PolygonMesh Sphere(int rings, int segments, float radius, const Vector3& centre)
{
    const float pi = 3.14159265f;
    std::vector<Vector3> vertices{centre + Vector3(0, radius, 0), centre + Vector3(0, -radius, 0)};
    for (int r = 1; r < rings; ++r)
    {
        const float polar = pi * float(r) / float(rings);
        for (int s = 0; s < segments; ++s)
        {
            const float azimuth = 2.0f * pi * float(s) / float(segments);
            vertices.push_back(centre + radius * Vector3(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                                         std::sin(polar) * std::sin(azimuth)));
        }
    }
    const auto ring = [&](int r, int s) { return 2 + (r - 1) * segments + (s % segments); };
    std::vector<int> counts;
    std::vector<int> corners;
    for (int s = 0; s < segments; ++s)
    {
        counts.push_back(3);
        corners.insert(corners.end(), {0, ring(1, s + 1), ring(1, s)});
        counts.push_back(3);
        corners.insert(corners.end(), {1, ring(rings - 1, s), ring(rings - 1, s + 1)});
    }
    for (int r = 1; r + 1 < rings; ++r)
    {
        for (int s = 0; s < segments; ++s)
        {
            counts.push_back(4);
            corners.insert(corners.end(), {ring(r, s), ring(r, s + 1), ring(r + 1, s + 1), ring(r + 1, s)});
        }
    }
    PolygonMesh mesh;
    mesh.Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(counts.size()), corners.data(),
             nullptr, 0, nullptr);
    return mesh;
}

/// A side x side grid of vertices in y = height, in quads, with a gentle wave.
inline PolygonMesh Sheet(int side, float height)
{
    std::vector<Vector3> vertices;
    vertices.reserve(std::size_t(side) * std::size_t(side));
    for (int i = 0; i < side; ++i)
    {
        for (int j = 0; j < side; ++j)
        {
            vertices.emplace_back(float(i), height + 0.1f * std::sin(0.3f * float(i + j)), float(j));
        }
    }
    std::vector<int> counts;
    std::vector<int> corners;
    for (int i = 0; i + 1 < side; ++i)
    {
        for (int j = 0; j + 1 < side; ++j)
        {
            counts.push_back(4);
            corners.insert(corners.end(), {i * side + j, i * side + j + 1, (i + 1) * side + j + 1, (i + 1) * side + j});
        }
    }
    PolygonMesh mesh;
    mesh.Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(counts.size()), corners.data(),
             nullptr, 0, nullptr);
    return mesh;
}

constexpr int StrandCount = 10000;
constexpr int PointCount = 20;

/// 10k straight strands of 20 points, stored in object space; made once.
inline HairTestSupport::TestHair& Hair()
{
    static HairTestSupport::TestHair hair;
    static const bool filled = []
    {
        hair.SetCoordinateSpaceValue(Zantiv::Hirsuvel::CoordinateSpace_Object);
        HairTestSupport::FillGridHair(hair, StrandCount, PointCount);
        return true;
    }();
    (void)filled;
    return hair;
}

/// Every point of every strand read in world space in one call and written back strand by strand, as a physics
/// script moves the hair once per evaluation.
inline void WorldRoundTrip(ZuvoHairSimulator& simulator, const std::vector<int>& strands)
{
    const std::vector<Vector3> points = simulator.GetStrandsPointsInWorldCoordinates(strands, 0, PointCount);
    for (std::size_t k = 0; k < strands.size(); ++k)
    {
        simulator.SetStrandPointsInWorldCoordinates(
            unsigned(strands[k]), 0, PointCount,
            Zantiv::Span<const Vector3>(points.data() + k * PointCount, PointCount));
    }
    simulator.FlushPointWrites();
}

/// The indices 0 to StrandCount - 1.
inline std::vector<int> AllStrands()
{
    std::vector<int> strands(StrandCount);
    std::iota(strands.begin(), strands.end(), 0);
    return strands;
}

} // namespace PhysicsBenchScenes
