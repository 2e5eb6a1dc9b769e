// Test support for the surface operators: hairs whose strands stand on a mesh (surface positions taken from the
// mesh, strand transforms switched on so that the operators derive them from the mesh), and small meshes built
// from triangles.
#pragma once

#include "Tests/Private/Operators/OperatorHairBuilders.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Private/Hair/HairBaseSA.h"

#include <vector>

namespace SurfaceHairBuilders
{

using HairTestSupport::InMemoryPolygonMeshSA;
using HairTestSupport::TestHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

// One strand per point list, stored in object space. Its surface position is the mesh point closest to its first
// point; its strand transform is derived from the mesh there (the points stay in object space).
inline void FillRootedHair(TestHair& hair, const InMemoryPolygonMeshSA& mesh,
                           const std::vector<std::vector<Vector3>>& strands)
{
    HairTestSupport::FillHair(hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
    OperatorHairBuilders::EnableSurfaceDependency(hair);
    std::vector<Vector3> roots;
    for (const auto& strand : strands)
    {
        roots.push_back(strand.front());
    }
    std::vector<MeshSurfacePosition> surface;
    mesh.GetSurfaceDependenciesFromPositions(roots, surface, nullptr);
    hair.SetSurfaceDependencies(0, int(surface.size()), surface.data());
    OperatorHairBuilders::EnableStrandTransforms(hair);
    hair.InvalidateCaches();
    hair.UpdateStrandTransformationsIfNeeded(&mesh, false);
}

// One strand per root: pointCount points from the root along direction, step apart (see above).
inline void FillRootedHair(TestHair& hair, const InMemoryPolygonMeshSA& mesh, const std::vector<Vector3>& roots,
                           const Vector3& direction, int pointCount, float step)
{
    std::vector<std::vector<Vector3>> strands;
    for (const Vector3& root : roots)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(root, direction, pointCount, step));
    }
    FillRootedHair(hair, mesh, strands);
}

// A mesh of separate triangles, three corners each, in the order given.
inline InMemoryPolygonMeshSA MakeTriangleMesh(const std::vector<Vector3>& vertices, const std::vector<int>& corners)
{
    InMemoryPolygonMeshSA mesh;
    mesh.Set(vertices, std::vector<int>(corners.size() / 3u, 3), corners);
    return mesh;
}

// The plane mesh of MakePlaneMesh lifted to height y.
inline InMemoryPolygonMeshSA MakeLiftedPlane(float size, int divisions, float y)
{
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(size, size, divisions, divisions);
    std::vector<Vector3> vertices = mesh.GetVertexArray();
    for (Vector3& v : vertices)
    {
        v[1] += y;
    }
    mesh.SetVertices(0, int(vertices.size()), vertices.data());
    return mesh;
}

} // namespace SurfaceHairBuilders
