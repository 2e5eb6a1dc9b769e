// Small helpers that come with the simulation library's entry points: an axis-aligned box mesh with texture
// coordinates, colour packing, and waiting for a line on standard input.
#pragma once

#include <cstdint>

namespace Zantiv::Geometry
{
class IPolygonMesh;
}

namespace Zantiv::Plugins::Prisk
{

/// Sets mesh to a box of the sizes centred on the origin: 8 vertices (-x,-y,z), (-x,y,z), (x,y,z), (x,-y,z),
/// then the same at -z; 6 quads (0,1,2,3), (4,5,6,7), (1,2,6,5), (2,3,7,6), (0,3,7,4), (0,1,5,4); 12 texture
/// coordinates on a 4 × 3 grid, the faces taking its six cells in order. Returns the answer of the mesh's Set.
bool CreateBoxMesh(Geometry::IPolygonMesh& mesh, float sizeX, float sizeY, float sizeZ);

/// r | g << 8 | b << 16 | a << 24.
std::uint32_t PackColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

/// Reads and discards one line of standard input when it is a terminal; returns at once otherwise. Returns 0.
int WaitForLine();

} // namespace Zantiv::Plugins::Prisk
