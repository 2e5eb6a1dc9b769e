// The Maya mesh adapter's normals.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void PolygonMeshMaya::PrepareVertexNormals() const
{
    Access()->GetVertexNormals();
    // The frames read the corners too: loaded here, the points are not asked of Maya from the worker threads.
    Access()->GetPointArray();
}

void PolygonMeshMaya::GetTriangleVertexNormals(int triangle, int firstCorner, int count, Vector3* out) const
{
    for (int i = 0; i < count; ++i)
    {
        const int vertex = Plugins::GetTriangleVertexIndex(Access(), triangle, firstCorner + i);
        const MVector n = Access()->GetVertexNormal(vertex);
        out[i] = Vector3(float(n.x), float(n.y), float(n.z));
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
