#include "Private/Mesh/TrianglePolygonNormals.h"

#include "Private/Mesh/IPolygonMeshSA.h"

namespace Zantiv
{
namespace Hirsuvel
{

std::vector<Vector3> GetTrianglePolygonNormals(const IPolygonMeshSA& mesh)
{
    const int triangleCount = mesh.GetTriangleCount();
    std::vector<Vector3> normals(static_cast<std::size_t>(triangleCount > 0 ? triangleCount : 0),
                                 Vector3(0.0f, 0.0f, 0.0f));
    std::vector<int> triangles;
    for (int polygon = 0; polygon < mesh.GetPolygonCount(); ++polygon)
    {
        const int count = mesh.GetPolygonTriangleCount(polygon);
        if (count <= 0)
        {
            continue;
        }
        triangles.resize(static_cast<std::size_t>(count));
        mesh.GetPolygonTriangleIndices(polygon, 0, count, triangles.data());
        Vector3 normal(0.0f, 0.0f, 0.0f);
        mesh.GetPolygonNormal(normal, polygon);
        for (int triangle : triangles)
        {
            if (triangle >= 0 && triangle < triangleCount)
            {
                normals[static_cast<std::size_t>(triangle)] = normal;
            }
        }
    }
    return normals;
}

} // namespace Hirsuvel
} // namespace Zantiv
