// Box meshes, colours and waiting for input.
#include "Plugins/Prisk/Private/PriskUtilities.h"

#include "Geometry/Native/IPolygonMesh.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace Zantiv::Plugins::Prisk
{

using Geometry::Vector3;

bool CreateBoxMesh(Geometry::IPolygonMesh& mesh, float sizeX, float sizeY, float sizeZ)
{
    const float x = sizeX / 2, y = sizeY / 2, z = sizeZ / 2;
    const Vector3 vertices[8] = {{-x, -y, z},  {-x, y, z},  {x, y, z},  {x, -y, z},
                                 {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}};
    const int counts[6] = {4, 4, 4, 4, 4, 4};
    const int indices[24] = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 6, 5, 2, 3, 7, 6, 0, 3, 7, 4, 0, 1, 5, 4};
    Vector3 coordinates[12];
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            coordinates[row * 4 + column] =
                Vector3(static_cast<float>(column) / 3.0f, static_cast<float>(row) / 2.0f, 0);
        }
    }
    const int textureIndices[24] = {0, 4, 5, 1, 1, 5, 6, 2, 2, 6, 7, 3, 4, 8, 9, 5, 5, 9, 10, 6, 6, 10, 11, 7};
    return mesh.Set(vertices, 8, counts, 6, indices, coordinates, 12, textureIndices);
}

std::uint32_t PackColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

int WaitForLine()
{
    // Without a terminal nobody is there to press a key: waiting would hang a batch run.
    if (::isatty(STDIN_FILENO) == 1)
    {
        std::string line;
        std::getline(std::cin, line);
    }
    return 0;
}

} // namespace Zantiv::Plugins::Prisk
