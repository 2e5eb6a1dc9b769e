// Meshes for the hair core tests: a plane, a cube, a sphere and a guide mesh as InMemoryPolygonMeshSA objects,
// with texture coordinates where useful, and an axis-aligned box as a plain geometry mesh.
#pragma once

#include "Private/Mesh/InMemoryPolygonMeshSA.h"

#include <gtest/gtest.h>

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

// One guide of a guide mesh: its points (object space) and its root on the distribution mesh.
struct GuideShape
{
    std::vector<Vector3> points;
    int face = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// A guide mesh as the mesh-from-strands export writes it: a ring of `sides` vertices (radius 0.1, in the plane
// across the y axis) around every guide point, quads between consecutive rings, and in texture channel 0 `sides`
// coordinates per guide: (point count, root face), (u, v), then zeros. pointCountOverride replaces the stored
// point count of every guide when it is not -1.
inline InMemoryPolygonMeshSA MakeGuideMesh(const std::vector<GuideShape>& guides, int sides,
                                           int pointCountOverride = -1)
{
    std::vector<Vector3> vertices;
    std::vector<int> counts;
    std::vector<int> corners;
    std::vector<int> textureCorners;
    std::vector<Vector3> coordinates;
    for (std::size_t g = 0; g < guides.size(); ++g)
    {
        const GuideShape& guide = guides[g];
        const int base = int(vertices.size());
        for (const Vector3& p : guide.points)
        {
            for (int j = 0; j < sides; ++j)
            {
                const float angle = 2.0f * 3.14159265f * float(j) / float(sides);
                vertices.push_back(p + Vector3(0.1f * std::cos(angle), 0.0f, 0.1f * std::sin(angle)));
            }
        }
        const int rings = int(guide.points.size());
        for (int k = 0; k + 1 < rings; ++k)
        {
            for (int j = 0; j < sides; ++j)
            {
                const int a = base + k * sides + j;
                const int b = base + k * sides + (j + 1) % sides;
                counts.push_back(4);
                corners.insert(corners.end(), {a, b, b + sides, a + sides});
                for (int c = 0; c < 4; ++c)
                {
                    textureCorners.push_back(int(g) * sides + j);
                }
            }
        }
        const float pointCount = pointCountOverride == -1 ? float(rings) : float(pointCountOverride);
        coordinates.push_back(Vector3(pointCount, float(guide.face), 0.0f));
        coordinates.push_back(Vector3(guide.u, guide.v, 0.0f));
        for (int j = 2; j < sides; ++j)
        {
            coordinates.push_back(Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    InMemoryPolygonMeshSA mesh;
    EXPECT_TRUE(mesh.Set(vertices, counts, corners));
    EXPECT_EQ(mesh.AddTextureChannel(coordinates, textureCorners), 0);
    return mesh;
}

// The box from low to high as six outward quads: faces -z, +z, -y, +y, -x, +x in this order.
inline Zantiv::Geometry::PolygonMesh MakeBoxGeometry(const Vector3& low, const Vector3& high)
{
    const Vector3& a = low;
    const Vector3& b = high;
    const std::vector<Vector3> vertices{Vector3(a[0], a[1], a[2]), Vector3(b[0], a[1], a[2]), Vector3(b[0], b[1], a[2]),
                                        Vector3(a[0], b[1], a[2]), Vector3(a[0], a[1], b[2]), Vector3(b[0], a[1], b[2]),
                                        Vector3(b[0], b[1], b[2]), Vector3(a[0], b[1], b[2])};
    const std::vector<int> counts(6, 4);
    const std::vector<int> corners{0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 3, 7, 6, 2, 0, 4, 7, 3, 1, 2, 6, 5};
    Zantiv::Geometry::PolygonMesh mesh;
    EXPECT_TRUE(mesh.Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(counts.size()),
                         corners.data(), nullptr, 0, nullptr));
    return mesh;
}

} // namespace HairTestSupport
