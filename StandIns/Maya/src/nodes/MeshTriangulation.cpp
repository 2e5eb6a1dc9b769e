// The triangles of a whole mesh.
#include "StandIns/Maya/src/nodes/MeshTriangulation.h"

#include "StandIns/Maya/src/nodes/MeshGeometry.h"

namespace MayaHost
{

MeshTriangulation TriangulateMesh(const MeshGeometry& mesh)
{
    MeshTriangulation result;
    result.firstTriangle.reserve(static_cast<std::size_t>(mesh.numPolygons()) + 1);
    const auto& offsets = mesh.faceOffsets();
    const auto& connects = mesh.faceConnects();
    std::vector<int> corners;
    for (int p = 0; p < mesh.numPolygons(); ++p)
    {
        mesh.polygonTriangles(p, corners);
        const int start = offsets[static_cast<std::size_t>(p)];
        for (int corner : corners)
            result.vertices.push_back(connects[static_cast<std::size_t>(start + corner)]);
        result.polygons.insert(result.polygons.end(), corners.size() / 3, p);
        result.firstTriangle.push_back(result.size());
    }
    return result;
}

} // namespace MayaHost
