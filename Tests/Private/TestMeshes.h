// Meshes for the hair core tests: a plane, a cube and a sphere as InMemoryPolygonMeshSA objects, with texture
// coordinates where useful.
#pragma once

#include "Private/InMemoryPolygonMeshSA.h"

#include <cmath>
#include <vector>

namespace HairTestSupport
{

using Zantiv::Hirsuvel::InMemoryPolygonMeshSA;
using Zantiv::Hirsuvel::Vector3;

// A width x length plane in y = 0 centred on the origin, divided into quads, faces towards +Y. Texture channel 0
// maps x and z linearly onto u and v in [0, 1].
inline InMemoryPolygonMeshSA MakePlaneMesh(float width, float length, int divisionsX, int divisionsZ)
{
    std::vector<Vector3> vertices;
    std::vector<Vector3> uvs;
    for (int i = 0; i <= divisionsX; ++i)
    {
        for (int j = 0; j <= divisionsZ; ++j)
        {
            const float u = float(i) / float(divisionsX);
            const float v = float(j) / float(divisionsZ);
            vertices.push_back(Vector3((u - 0.5f) * width, 0.0f, (v - 0.5f) * length));
            uvs.push_back(Vector3(u, v, 0.0f));
        }
    }
    auto index = [&](int i, int j) { return i * (divisionsZ + 1) + j; };
    std::vector<int> counts;
    std::vector<int> corners;
    for (int i = 0; i < divisionsX; ++i)
    {
        for (int j = 0; j < divisionsZ; ++j)
        {
            counts.push_back(4);
            corners.insert(corners.end(), {index(i, j), index(i, j + 1), index(i + 1, j + 1), index(i + 1, j)});
        }
    }
    InMemoryPolygonMeshSA mesh;
    mesh.Set(vertices, counts, corners);
    mesh.AddTextureChannel(uvs, corners);
    return mesh;
}

// A cube of the given edge length centred on the origin, six outward quads.
inline InMemoryPolygonMeshSA MakeCubeMesh(float size)
{
    const float h = size * 0.5f;
    const std::vector<Vector3> vertices{Vector3(-h, -h, -h), Vector3(h, -h, -h), Vector3(h, h, -h), Vector3(-h, h, -h),
                                        Vector3(-h, -h, h),  Vector3(h, -h, h),  Vector3(h, h, h),  Vector3(-h, h, h)};
    const std::vector<int> counts(6, 4);
    const std::vector<int> corners{0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 3, 7, 6, 2, 0, 4, 7, 3, 1, 2, 6, 5};
    InMemoryPolygonMeshSA mesh;
    mesh.Set(vertices, counts, corners);
    return mesh;
}

// A sphere of the given radius centred on the origin: rings x segments quads between the poles (triangles at
// the poles), outward normals, texture channel 0 in longitude and latitude.
inline InMemoryPolygonMeshSA MakeSphereMesh(float radius, int rings, int segments)
{
    const float pi = 3.14159265358979f;
    std::vector<Vector3> vertices;
    vertices.push_back(Vector3(0.0f, -radius, 0.0f));
    for (int ring = 1; ring < rings; ++ring)
    {
        const float latitude = -0.5f * pi + pi * float(ring) / float(rings);
        for (int segment = 0; segment < segments; ++segment)
        {
            const float longitude = 2.0f * pi * float(segment) / float(segments);
            vertices.push_back(Vector3(radius * std::cos(latitude) * std::cos(longitude), radius * std::sin(latitude),
                                       radius * std::cos(latitude) * std::sin(longitude)));
        }
    }
    vertices.push_back(Vector3(0.0f, radius, 0.0f));
    const int top = int(vertices.size()) - 1;
    auto index = [&](int ring, int segment) { return 1 + (ring - 1) * segments + (segment % segments); };
    std::vector<int> counts;
    std::vector<int> corners;
    for (int segment = 0; segment < segments; ++segment)
    {
        counts.push_back(3);
        corners.insert(corners.end(), {0, index(1, segment), index(1, segment + 1)});
    }
    for (int ring = 1; ring + 1 < rings; ++ring)
    {
        for (int segment = 0; segment < segments; ++segment)
        {
            counts.push_back(4);
            corners.insert(corners.end(), {index(ring, segment), index(ring + 1, segment), index(ring + 1, segment + 1),
                                           index(ring, segment + 1)});
        }
    }
    for (int segment = 0; segment < segments; ++segment)
    {
        counts.push_back(3);
        corners.insert(corners.end(), {index(rings - 1, segment), top, index(rings - 1, segment + 1)});
    }
    InMemoryPolygonMeshSA mesh;
    mesh.Set(vertices, counts, corners);
    std::vector<Vector3> uvs;
    for (const Vector3& vertex : vertices)
    {
        const float u = (std::atan2(vertex[2], vertex[0]) + pi) / (2.0f * pi);
        const float v = std::asin(std::max(-1.0f, std::min(1.0f, vertex[1] / radius))) / pi + 0.5f;
        uvs.push_back(Vector3(u, v, 0.0f));
    }
    mesh.AddTextureChannel(uvs, corners);
    return mesh;
}

} // namespace HairTestSupport
