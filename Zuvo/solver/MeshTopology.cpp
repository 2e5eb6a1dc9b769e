#include "Zuvo/solver/MeshTopology.h"

#include "NativeTools/Log.h"

#include <algorithm>

namespace Zantiv
{
namespace Zuvo
{

void MeshTopology::Clear()
{
    faceIndices_.clear();
    edges_.clear();
    faceEdges_.clear();
    vertexFaces_.clear();
    vertexEdges_.clear();
    faceNormals_.clear();
}

void MeshTopology::Reserve(std::uint32_t vertexCount, std::uint32_t edgeCount, std::uint32_t faceCount)
{
    vertexCount_ = vertexCount;
    faceIndices_.reserve(std::size_t(faceCount) * verticesPerFace_);
    edges_.reserve(edgeCount);
    faceEdges_.reserve(faceCount);
    vertexFaces_.reserve(vertexCount);
    vertexEdges_.reserve(vertexCount);
    faceNormals_.reserve(faceCount);
}

void MeshTopology::AddFace(const std::uint32_t* indices)
{
    faceIndices_.insert(faceIndices_.end(), indices, indices + verticesPerFace_);
}

void MeshTopology::AddFace(const std::int32_t* indices)
{
    for (std::uint32_t i = 0; i < verticesPerFace_; ++i)
    {
        faceIndices_.push_back(static_cast<std::uint32_t>(indices[i]));
    }
}

void MeshTopology::Build()
{
    const std::uint32_t faceCount = GetFaceCount();
    std::vector<std::vector<std::uint32_t>> candidates(vertexCount_);
    vertexFaces_.assign(vertexCount_, {});
    vertexEdges_.assign(vertexCount_, {});
    edges_.clear();
    faceEdges_.assign(faceCount, std::vector<std::uint32_t>(verticesPerFace_));
    for (std::uint32_t face = 0; face < faceCount; ++face)
    {
        const std::uint32_t* vertices = &faceIndices_[std::size_t(face) * verticesPerFace_];
        for (std::uint32_t slot = 0; slot < verticesPerFace_; ++slot)
        {
            const std::uint32_t m = vertices[slot];
            const std::uint32_t o = vertices[(slot + 1) % verticesPerFace_];
            std::vector<std::uint32_t>& faces = vertexFaces_[m];
            if (std::find(faces.begin(), faces.end(), face) == faces.end())
            {
                faces.push_back(face);
            }
            const auto found = std::find_if(candidates[m].begin(), candidates[m].end(),
                                            [&](std::uint32_t e) {
                                                return (edges_[e].vertexA == m || edges_[e].vertexA == o) &&
                                                       (edges_[e].vertexB == m || edges_[e].vertexB == o);
                                            });
            std::uint32_t edge;
            if (found != candidates[m].end())
            {
                edge = *found;
                if (edges_[edge].faceB < 0)
                {
                    edges_[edge].faceB = static_cast<std::int32_t>(face);
                }
                else
                {
                    ZANTIV_LOG_WARNING("Mesh edge between vertices {} and {} has more than two faces; face {} is "
                                       "not connected across it",
                                       m, o, face);
                }
            }
            else
            {
                edge = static_cast<std::uint32_t>(edges_.size());
                edges_.push_back(MeshEdge{static_cast<std::int32_t>(face), -1, m, o});
                vertexEdges_[m].push_back(edge);
                vertexEdges_[o].push_back(edge);
            }
            candidates[m].push_back(edge);
            candidates[o].push_back(edge);
            faceEdges_[face][slot] = edge;
        }
    }
    isClosed_ = std::none_of(edges_.begin(), edges_.end(), [](const MeshEdge& edge) { return edge.faceB < 0; });
}

} // namespace Zuvo
} // namespace Zantiv
