#include "Examples/SphereMesh.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace Examples
{

using Zantiv::Hirsuvel::InMemoryPolygonMeshSA;
using Zantiv::Hirsuvel::Vector3;

std::shared_ptr<InMemoryPolygonMeshSA> MakeSphereMesh(float radius, int rings, int segments)
{
    if (rings < 3 || segments < 3)
    {
        throw std::invalid_argument("A sphere needs at least 3 rings and 3 segments");
    }
    const float pi = 3.14159265358979f;
    // Vertices ring by ring from the south pole; each ring repeats its first vertex so that texture coordinates
    // do not wrap inside a face.
    std::vector<Vector3> vertices;
    std::vector<Vector3> uvs;
    for (int ring = 0; ring <= rings; ++ring)
    {
        const float v = float(ring) / float(rings);
        const float latitude = pi * (v - 0.5f);
        for (int segment = 0; segment <= segments; ++segment)
        {
            const float u = float(segment) / float(segments);
            const float longitude = 2.0f * pi * u;
            vertices.push_back(Vector3(radius * std::cos(latitude) * std::cos(longitude), radius * std::sin(latitude),
                                       radius * std::cos(latitude) * std::sin(longitude)));
            uvs.push_back(Vector3(u, v, 0.0f));
        }
    }
    auto index = [segments](int ring, int segment) { return ring * (segments + 1) + segment; };
    std::vector<int> counts;
    std::vector<int> corners;
    for (int ring = 0; ring < rings; ++ring)
    {
        for (int segment = 0; segment < segments; ++segment)
        {
            if (ring == 0)
            {
                corners.insert(corners.end(), {index(0, segment), index(1, segment), index(1, segment + 1)});
            }
            else if (ring == rings - 1)
            {
                corners.insert(corners.end(),
                               {index(ring, segment), index(ring + 1, segment), index(ring, segment + 1)});
            }
            else
            {
                corners.insert(corners.end(), {index(ring, segment), index(ring + 1, segment),
                                               index(ring + 1, segment + 1), index(ring, segment + 1)});
            }
            counts.push_back(ring == 0 || ring == rings - 1 ? 3 : 4);
        }
    }
    auto mesh = std::make_shared<InMemoryPolygonMeshSA>();
    mesh->Set(vertices, counts, corners);
    mesh->AddTextureChannel(uvs, corners);
    return mesh;
}

} // namespace Examples
