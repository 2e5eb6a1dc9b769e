// Closest points on a transformed triangle mesh.
#include "Private/Mesh/PointDistanceMesh.h"

#include "NativeTools/Assert.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Zantiv::Hirsuvel
{

PointDistanceMesh::PointDistanceMesh(const IPolygonMeshSA& mesh, const Geometry::Transform& transform)
    : mesh_(std::make_unique<Geometry::IndexedTriangles>())
    , transform_(transform)
{
    Geometry::InvertTransform(inverseTransform_, transform_, true);
    const int vertexCount = mesh.GetVertexCount();
    const int triangleCount = mesh.GetTriangleCount();
    const unsigned faceCount = triangleCount > 0 ? static_cast<unsigned>(triangleCount) : 0u;
    ZANTIV_REQUIRE(faceCount > 0u, std::logic_error);

    mesh_->vertices.resize(vertexCount > 0 ? static_cast<std::size_t>(vertexCount) : 0);
    if (vertexCount > 0)
    {
        mesh.GetVertices(0, vertexCount, mesh_->vertices.data());
    }
    std::vector<int> indices(static_cast<std::size_t>(faceCount) * 3);
    mesh.GetTriangleVertexIndices(0, triangleCount, indices.data());
    mesh_->faces.resize(faceCount);
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            const int vertexIndex = indices[face * 3 + corner];
            ZANTIV_REQUIRE(vertexIndex >= 0 && vertexIndex < vertexCount, std::out_of_range);
            mesh_->faces[face][corner] = static_cast<std::uint64_t>(vertexIndex);
        }
    }
    Build();
}

PointDistanceMesh::PointDistanceMesh(const std::vector<Geometry::Vector3>& vertices,
                                     const std::vector<std::array<int, 3>>& triangles,
                                     const Geometry::Transform& transform)
    : mesh_(std::make_unique<Geometry::IndexedTriangles>())
    , transform_(transform)
{
    Geometry::InvertTransform(inverseTransform_, transform_, true);
    const std::size_t faceCount = triangles.size();
    ZANTIV_REQUIRE(faceCount > 0u, std::logic_error);

    const std::size_t vertexCount = vertices.size();
    mesh_->vertices = vertices;
    mesh_->faces.resize(faceCount);
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            const int vertexIndex = triangles[face][corner];
            ZANTIV_REQUIRE(vertexIndex >= 0 && static_cast<std::size_t>(vertexIndex) < vertexCount, std::out_of_range);
            mesh_->faces[face][corner] = static_cast<std::uint64_t>(vertexIndex);
        }
    }
    Build();
}

PointDistanceMesh::~PointDistanceMesh()
{
    tree_.reset();
    mesh_.reset();
}

void PointDistanceMesh::Build()
{
    tree_ = std::make_unique<Geometry::AabbTree>(*mesh_);
}

float PointDistanceMesh::GetClosestPoint(const Geometry::Vector3& point, Geometry::Vector3& closestPoint,
                                         int& faceIndex) const
{
    const Geometry::Vector3 local = inverseTransform_.transformPoint(point);
    Geometry::Vector3 found;
    std::uint64_t face = Geometry::AabbTree::NoFace;
    const float distance = tree_->FindClosestPoint(local, found, face);
    if (!std::isfinite(distance) || face == Geometry::AabbTree::NoFace)
    {
        faceIndex = -1;
        return std::numeric_limits<float>::infinity();
    }
    closestPoint = transform_.transformPoint(found);
    faceIndex = static_cast<int>(face);
    return distance;
}

float PointDistanceMesh::GetClosestTriangle(const Geometry::Vector3& point, Geometry::Vector3& closestPoint,
                                            int& faceIndex, Geometry::Vector3 (&corners)[3]) const
{
    const Geometry::AabbTree::ClosestTriangle answer =
        tree_->FindClosestTriangle(inverseTransform_.transformPoint(point));
    if (!std::isfinite(answer.distance) || answer.face == Geometry::AabbTree::NoFace)
    {
        faceIndex = -1;
        return std::numeric_limits<float>::infinity();
    }
    closestPoint = transform_.transformPoint(answer.point);
    faceIndex = static_cast<int>(answer.face);
    for (std::size_t corner = 0; corner < 3; ++corner)
    {
        corners[corner] = answer.corners[corner];
    }
    return answer.distance;
}

bool PointDistanceMesh::Copies(const IPolygonMeshSA& mesh) const
{
    const std::vector<Geometry::Vector3>& vertices = mesh_->vertices;
    const std::vector<std::array<std::uint64_t, 3>>& faces = mesh_->faces;
    if (mesh.GetVertexCount() != int(vertices.size()) || mesh.GetTriangleCount() != int(faces.size()))
    {
        return false;
    }
    std::vector<Geometry::Vector3> meshVertices(vertices.size());
    if (!meshVertices.empty())
    {
        mesh.GetVertices(0, int(meshVertices.size()), meshVertices.data());
    }
    if (!vertices.empty() &&
        std::memcmp(meshVertices.data(), vertices.data(), vertices.size() * sizeof(Geometry::Vector3)) != 0)
    {
        return false;
    }
    std::vector<int> indices(faces.size() * 3);
    mesh.GetTriangleVertexIndices(0, int(faces.size()), indices.data());
    for (std::size_t face = 0; face < faces.size(); ++face)
    {
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            if (std::uint64_t(std::int64_t(indices[face * 3 + corner])) != faces[face][corner])
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace Zantiv::Hirsuvel
