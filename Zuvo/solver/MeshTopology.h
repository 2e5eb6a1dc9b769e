// The connectivity of the solver's triangle mesh: the face index list, edges that know their two faces, the edges
// of every face, the faces and edges around every vertex, whether the surface is closed, and the face normals.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

/// An edge with the face that created it and the second face (-1 while it has one); the vertices in the order in
/// which faceA traverses them.
struct MeshEdge
{
    std::int32_t faceA;
    std::int32_t faceB;
    std::uint32_t vertexA;
    std::uint32_t vertexB;
};

/// Copies are deep.
class MeshTopology
{
public:
    explicit MeshTopology(std::uint32_t verticesPerFace = 3)
        : verticesPerFace_(verticesPerFace)
    {
    }

    /// Empties faces, edges, adjacency and normals; the vertex count and face size stay.
    void Clear();
    /// Stores the vertex count and reserves room for the given numbers of edges and faces.
    void Reserve(std::uint32_t vertexCount, std::uint32_t edgeCount, std::uint32_t faceCount);
    /// Appends one face of verticesPerFace indices.
    void AddFace(const std::uint32_t* indices);
    void AddFace(const std::int32_t* indices);
    /// Builds edges, face edges, vertex adjacency and the closed flag from the faces. An edge met by a third face
    /// keeps its first two faces; the extra face is reported at Warning.
    void Build();

    bool IsClosed() const { return isClosed_; }
    std::uint32_t GetVerticesPerFace() const { return verticesPerFace_; }
    std::uint32_t GetVertexCount() const { return vertexCount_; }
    std::uint32_t GetFaceCount() const { return static_cast<std::uint32_t>(faceIndices_.size() / verticesPerFace_); }
    const std::vector<std::uint32_t>& GetFaceIndices() const { return faceIndices_; }
    const std::vector<MeshEdge>& GetEdges() const { return edges_; }
    /// Slot j of a face is the edge from its vertex j to vertex j + 1 (the last slot closes the loop).
    const std::vector<std::vector<std::uint32_t>>& GetFaceEdges() const { return faceEdges_; }
    const std::vector<std::vector<std::uint32_t>>& GetVertexFaces() const { return vertexFaces_; }
    const std::vector<std::vector<std::uint32_t>>& GetVertexEdges() const { return vertexEdges_; }
    std::vector<PBD::Vector3>& GetFaceNormals() { return faceNormals_; }
    const std::vector<PBD::Vector3>& GetFaceNormals() const { return faceNormals_; }

private:
    std::uint32_t vertexCount_ = 0;
    std::vector<std::uint32_t> faceIndices_;
    std::vector<MeshEdge> edges_;
    std::vector<std::vector<std::uint32_t>> faceEdges_;
    bool isClosed_ = false;
    std::vector<std::vector<std::uint32_t>> vertexFaces_;
    std::vector<std::vector<std::uint32_t>> vertexEdges_;
    std::uint32_t verticesPerFace_;
    std::vector<PBD::Vector3> faceNormals_;
};

} // namespace Zuvo
} // namespace Zantiv
