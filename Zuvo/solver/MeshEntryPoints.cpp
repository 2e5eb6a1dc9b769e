// The mesh entry points of the C interface.
#include "Zuvo/solver/EntryPointGuard.h"
#include "Zuvo/solver/PolygonMesh.h"
#include "Zuvo/solver/Zuvo.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using Zantiv::Zuvo::Guarded;
using Zantiv::Zuvo::PolygonMesh;

namespace
{

// The live mesh of a handle; throws (after nothing was touched) for a null or unknown handle.
std::shared_ptr<PolygonMesh> Live(const char* entry, Zuvo_PolygonMesh* handle)
{
    std::shared_ptr<PolygonMesh> mesh = PolygonMesh::Find(handle);
    if (!mesh)
    {
        throw std::invalid_argument(std::string(entry) + ": invalid mesh handle");
    }
    return mesh;
}

void CheckArray(const char* entry, const void* array, int count)
{
    if (count < 0 || (count > 0 && array == nullptr))
    {
        throw std::invalid_argument(std::string(entry) + ": invalid array or count");
    }
}

} // namespace

ZUVO_API Zuvo_PolygonMesh* Zuvo_CreateMesh(void)
{
    return Guarded("Zuvo_CreateMesh", static_cast<Zuvo_PolygonMesh*>(nullptr),
                   [] { return static_cast<Zuvo_PolygonMesh*>(PolygonMesh::Create().get()); });
}

ZUVO_API void Zuvo_DeleteMesh(Zuvo_PolygonMesh* mesh)
{
    if (mesh == nullptr)
    {
        return;
    }
    Zantiv::Zuvo::GuardedVoid("Zuvo_DeleteMesh", [&] { Live("Zuvo_DeleteMesh", mesh)->ReleaseSelf(); });
}

ZUVO_API int Zuvo_Mesh_SetVertices(Zuvo_PolygonMesh* mesh, const Zuvo_Vector3* vertices, int count)
{
    return Guarded("Zuvo_Mesh_SetVertices", 1,
                   [&]
                   {
                       const auto live = Live("Zuvo_Mesh_SetVertices", mesh);
                       CheckArray("Zuvo_Mesh_SetVertices", vertices, count);
                       std::vector<Zantiv::Zuvo::PBD::Vector3> points(static_cast<std::size_t>(count));
                       std::transform(vertices, vertices + count, points.begin(),
                                      [](const Zuvo_Vector3& v) { return Zantiv::Zuvo::PBD::ToVector3(v); });
                       live->SetVertices(points.data(), count);
                       return 0;
                   });
}

ZUVO_API int Zuvo_Mesh_SetFaces(Zuvo_PolygonMesh* mesh, const int* faceVertexCounts, int faceCount, const int* indices)
{
    return Guarded("Zuvo_Mesh_SetFaces", 1,
                   [&]
                   {
                       const auto live = Live("Zuvo_Mesh_SetFaces", mesh);
                       CheckArray("Zuvo_Mesh_SetFaces", faceVertexCounts, faceCount);
                       CheckArray("Zuvo_Mesh_SetFaces", indices, faceCount);
                       live->SetFaces(faceVertexCounts, faceCount, indices);
                       return 0;
                   });
}

ZUVO_API int Zuvo_Mesh_SetTriangles(Zuvo_PolygonMesh* mesh, int triangleCount, const int* indices)
{
    return Guarded("Zuvo_Mesh_SetTriangles", 1,
                   [&]
                   {
                       const auto live = Live("Zuvo_Mesh_SetTriangles", mesh);
                       CheckArray("Zuvo_Mesh_SetTriangles", indices, triangleCount);
                       live->SetTriangles(triangleCount, indices, false);
                       return 0;
                   });
}

ZUVO_API int Zuvo_Mesh_GetVertexCount(Zuvo_PolygonMesh* mesh)
{
    return Guarded("Zuvo_Mesh_GetVertexCount", 0,
                   [&] { return static_cast<int>(Live("Zuvo_Mesh_GetVertexCount", mesh)->GetVertexCount()); });
}

ZUVO_API int Zuvo_Mesh_GetVertices(Zuvo_PolygonMesh* mesh, Zuvo_Vector3* vertices, int maxCount)
{
    return Guarded("Zuvo_Mesh_GetVertices", 0,
                   [&]
                   {
                       const auto live = Live("Zuvo_Mesh_GetVertices", mesh);
                       if (maxCount <= 0)
                       {
                           return 0;
                       }
                       CheckArray("Zuvo_Mesh_GetVertices", vertices, maxCount);
                       const int count = std::min(maxCount, static_cast<int>(live->GetVertexCount()));
                       for (int i = 0; i < count; ++i)
                       {
                           vertices[i] = Zantiv::Zuvo::PBD::ToZuvo(live->GetVertices()[i]);
                       }
                       return count;
                   });
}

ZUVO_API int Zuvo_Mesh_GetFaceCount(Zuvo_PolygonMesh* mesh)
{
    return Guarded("Zuvo_Mesh_GetFaceCount", 0,
                   [&] { return static_cast<int>(Live("Zuvo_Mesh_GetFaceCount", mesh)->GetFaceCount()); });
}

ZUVO_API int Zuvo_Mesh_GetTriangles(Zuvo_PolygonMesh* mesh, int* indices, int maxTriangles)
{
    return Guarded("Zuvo_Mesh_GetTriangles", 0,
                   [&]
                   {
                       const auto live = Live("Zuvo_Mesh_GetTriangles", mesh);
                       if (maxTriangles <= 0)
                       {
                           return 0;
                       }
                       CheckArray("Zuvo_Mesh_GetTriangles", indices, maxTriangles);
                       const int count = 3 * std::min(maxTriangles, static_cast<int>(live->GetFaceCount()));
                       const std::vector<std::uint32_t>& faces = live->GetTopology().GetFaceIndices();
                       for (int i = 0; i < count; ++i)
                       {
                           indices[i] = static_cast<int>(faces[static_cast<std::size_t>(i)]);
                       }
                       return count;
                   });
}
