// PolygonMeshMaya: the Maya mesh adapter handed to the core: the polygon-mesh adapter plus the vertex normals of
// triangle corners, read from the mesh access.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class PolygonMeshMaya : public ::Zantiv::Plugins::PolygonMeshSA
{
public:
    using PolygonMeshSA::PolygonMeshSA;

    /// Reads the access's vertex normals and points now, so that parallel readers find them ready.
    void PrepareVertexNormals() const override;
    /// The vertex normal of each corner's vertex; the zero vector where the mesh has none.
    void GetTriangleVertexNormals(int triangle, int firstCorner, int count, Vector3* out) const override;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
