// A UV sphere as an in-memory distribution mesh, for the groom example.
#pragma once

#include "Private/Mesh/InMemoryPolygonMeshSA.h"

#include <memory>

namespace Examples
{

/// A sphere of the given radius around the origin: rings x segments faces (triangles at the poles, quads between),
/// texture channel 0 in longitude and latitude. Throws std::invalid_argument for fewer than 3 rings or segments.
std::shared_ptr<Zantiv::Hirsuvel::InMemoryPolygonMeshSA> MakeSphereMesh(float radius, int rings, int segments);

} // namespace Examples
