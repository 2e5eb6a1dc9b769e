// Adjacency view over a polygon mesh.
#include "Geometry/Native/RenderDynamicPolygonMesh.h"

#include "Geometry/Native/PolygonMesh.h"
#include "NativeTools/Assert.h"

#include <algorithm>

namespace Zantiv::Geometry
{

std::size_t RenderDynamicPolygonMesh::EdgeKeyHash::operator()(const IndexPair& key) const noexcept
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const int value : {key.first, key.second})
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int byte = 0; byte < 4; ++byte)
        {
            h ^= (bits >> (8 * byte)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
    return static_cast<std::size_t>(h);
}

bool RenderDynamicPolygonMesh::Set(const PolygonMesh& mesh)
{
    Clear();

    unsigned faceCount = 0;
    const int* faceOffsets = nullptr;
    const int* faceVertexIndices = nullptr;
    const int* textureCoordinateIndices = nullptr;
    int cornerCount = 0;
    mesh.GetFaces(faceCount, faceOffsets, faceVertexIndices, textureCoordinateIndices, cornerCount);
    const int vertexCount = static_cast<int>(mesh.GetVertexCount());
    for (int corner = 0; corner < cornerCount; ++corner)
    {
        const int vertexIndex = faceVertexIndices[corner];
        if (!ZANTIV_CHECK(vertexIndex >= 0 && vertexIndex < vertexCount))
        {
            return false;
        }
    }

    mesh_ = &mesh;
    vertexFaces_.resize(static_cast<std::size_t>(vertexCount));
    vertexEdges_.resize(static_cast<std::size_t>(vertexCount));
    faceVertices_.resize(faceCount);
    faceEdges_.resize(faceCount);

    for (unsigned face = 0; face < faceCount; ++face)
    {
        const int n = mesh.GetFaceVertexCount(face);
        const int* corners = faceVertexIndices + faceOffsets[face];
        const int f = static_cast<int>(face);
        for (int g = 0; g < n; ++g)
        {
            faceVertices_[face].insert(corners[g]);
        }
        for (int g = 0; g < n; ++g)
        {
            const int l = corners[g];
            const int m = corners[g == 0 ? n - 1 : g - 1];
            vertexFaces_[static_cast<std::size_t>(l)].insert(f);
            if (l != m)
            {
                const int edge = GetOrAddEdge(l, m);
                faceEdges_[face].insert(edge);
                AssociateFaceWithEdge(edge, f);
            }
        }
    }
    orderedFaceEdges_.clear();
    return true;
}

void RenderDynamicPolygonMesh::Clear()
{
    mesh_ = nullptr;
    faceVertices_.clear();
    faceEdges_.clear();
    orderedFaceEdges_.clear();
    edgeVertices_.clear();
    edgeLookup_ = {};
    edgeFaces_.clear();
    vertexFaces_.clear();
    vertexEdges_.clear();
}

const RenderDynamicPolygonMesh::IndexSet& RenderDynamicPolygonMesh::GetVertexEdges(int vertexIndex) const
{
    static const IndexSet empty;
    if (vertexIndex < 0 || vertexIndex >= int(vertexEdges_.size()))
    {
        ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, "vertexIndex < int( vertexEdges_.size() )", nullptr);
        return empty;
    }
    return vertexEdges_[static_cast<std::size_t>(vertexIndex)];
}

int RenderDynamicPolygonMesh::GetOtherEdgeVertex(int edge, int vertex) const
{
    const IndexPair& vertices = GetEdgeVertices(edge);
    return vertex == vertices.first ? vertices.second : vertices.first;
}

int RenderDynamicPolygonMesh::GetOtherEdgeFace(int edge, int face) const
{
    const IndexPair& faces = GetEdgeFaces(edge);
    return face == faces.first ? faces.second : faces.first;
}

bool RenderDynamicPolygonMesh::IsBoundaryEdge(int edge) const
{
    const IndexPair& faces = GetEdgeFaces(edge);
    return faces.first == -1 || faces.second == -1;
}

bool RenderDynamicPolygonMesh::EdgesShareVertex(int a, int b) const
{
    const IndexPair& va = GetEdgeVertices(a);
    const IndexPair& vb = GetEdgeVertices(b);
    return va.first == vb.first || va.first == vb.second || va.second == vb.first || va.second == vb.second;
}

bool RenderDynamicPolygonMesh::EdgesShareFace(int a, int b) const
{
    const IndexPair& fa = GetEdgeFaces(a);
    const IndexPair& fb = GetEdgeFaces(b);
    return fa.first == fb.first || fa.first == fb.second || fa.second == fb.first || fa.second == fb.second;
}

int RenderDynamicPolygonMesh::FindEdge(int a, int b) const
{
    for (const int edge : GetVertexEdges(a))
    {
        const IndexPair& vertices = GetEdgeVertices(edge);
        if ((vertices.first == a && vertices.second == b) || (vertices.first == b && vertices.second == a))
        {
            return edge;
        }
    }
    return -1;
}

int RenderDynamicPolygonMesh::GetOrAddEdge(int a, int b)
{
    const IndexPair key(std::min(a, b), std::max(a, b));
    const auto found = edgeLookup_.find(key);
    if (found != edgeLookup_.end())
    {
        return found->second;
    }
    const int edge = static_cast<int>(edgeVertices_.size());
    edgeVertices_.push_back(key);
    edgeFaces_.emplace_back(-1, -1);
    edgeLookup_.emplace(key, edge);
    AddVertexEdge(a, edge);
    AddVertexEdge(b, edge);
    return edge;
}

void RenderDynamicPolygonMesh::AssociateFaceWithEdge(int edge, int face)
{
    IndexPair& currentEdgeVertices = edgeFaces_[static_cast<std::size_t>(edge)];
    if (!ZANTIV_CHECK(currentEdgeVertices.first == -1 || currentEdgeVertices.second == -1))
    {
        return;
    }
    if (currentEdgeVertices.first == -1)
    {
        currentEdgeVertices.first = face;
    }
    else
    {
        currentEdgeVertices.second = face;
    }
}

int RenderDynamicPolygonMesh::GetNextLoopEdge(int edge, int vertex) const
{
    const IndexPair& faces = GetEdgeFaces(edge);
    for (const int candidate : GetVertexEdges(vertex))
    {
        if (candidate == edge)
        {
            continue;
        }
        const IndexPair& other = GetEdgeFaces(candidate);
        if (other.first != faces.first && other.first != faces.second && other.second != faces.first &&
            other.second != faces.second)
        {
            return candidate;
        }
    }
    return -1;
}

int RenderDynamicPolygonMesh::GetOppositeFaceEdge(int edge, int face) const
{
    for (const int candidate : GetFaceEdges(face))
    {
        if (candidate != edge && !EdgesShareVertex(candidate, edge))
        {
            return candidate;
        }
    }
    return -1;
}

const std::vector<int>& RenderDynamicPolygonMesh::GetOrderedFaceEdges(int face) const
{
    if (orderedFaceEdges_.empty() && mesh_ != nullptr)
    {
        const unsigned faceCount = mesh_->GetFaceCount();
        orderedFaceEdges_.resize(faceCount);
        for (unsigned f = 0; f < faceCount; ++f)
        {
            const int n = mesh_->GetFaceVertexCount(f);
            std::vector<int>& edges = orderedFaceEdges_[f];
            edges.resize(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k)
            {
                const int a = mesh_->GetFaceVertexIndex(f, static_cast<unsigned>(k));
                const int b = mesh_->GetFaceVertexIndex(f, static_cast<unsigned>((k + 1) % n));
                edges[static_cast<std::size_t>(k)] = a == b ? -1 : FindEdge(a, b);
            }
        }
    }
    return orderedFaceEdges_[static_cast<std::size_t>(face)];
}

RenderDynamicPolygonMesh::IndexPair RenderDynamicPolygonMesh::GetEdgeVerticesInFaceOrder(int edge, int face,
                                                                                         bool reverseSecondHalf) const
{
    const IndexPair& vertices = GetEdgeVertices(edge);
    const int n = mesh_->GetFaceVertexCount(static_cast<unsigned>(face));
    for (int i = 0; i < n; ++i)
    {
        const int p = mesh_->GetFaceVertexIndex(static_cast<unsigned>(face), static_cast<unsigned>(i));
        const int q = mesh_->GetFaceVertexIndex(static_cast<unsigned>(face), static_cast<unsigned>((i + 1) % n));
        const bool pOnEdge = p == vertices.first || p == vertices.second;
        const bool qOnEdge = q == vertices.first || q == vertices.second;
        if (pOnEdge && qOnEdge)
        {
            if (reverseSecondHalf && i > n / 2 - 1)
            {
                return IndexPair(q, p);
            }
            return IndexPair(p, q);
        }
    }
    return IndexPair(-1, -1);
}

bool RenderDynamicPolygonMesh::GetFaceVerticesFromEdges(int face, int count, int* out) const
{
    if (count < 3)
    {
        return true;
    }
    const std::vector<int>& edges = GetOrderedFaceEdges(face);
    if (count > static_cast<int>(edges.size()) ||
        std::any_of(edges.begin(), edges.begin() + (count - 1), [](int edge) { return edge < 0; }))
    {
        return false;
    }
    for (int i = 0; i + 3 <= count; ++i)
    {
        if (i == 0)
        {
            const IndexPair& e0 = GetEdgeVertices(edges[0]);
            const IndexPair& e1 = GetEdgeVertices(edges[1]);
            const bool firstInNext = e0.first == e1.first || e0.first == e1.second;
            out[0] = firstInNext ? e0.second : e0.first;
            out[1] = firstInNext ? e0.first : e0.second;
        }
        const IndexPair& next = GetEdgeVertices(edges[static_cast<std::size_t>(i + 1)]);
        out[i + 2] = next.first != out[i + 1] ? next.first : next.second;
    }
    return true;
}

void RenderDynamicPolygonMesh::Triangulate(std::vector<Triangle>& triangles, std::vector<IndexPair>* pairs) const
{
    std::vector<int> loop;
    const int faceCount = GetFaceCount();
    for (int face = 0; face < faceCount; ++face)
    {
        const int n = mesh_->GetFaceVertexCount(static_cast<unsigned>(face));
        if (n < 3)
        {
            continue;
        }
        loop.resize(static_cast<std::size_t>(n));
        if (!GetFaceVerticesFromEdges(face, n, loop.data()))
        {
            continue;
        }
        for (int j = 0; j + 3 <= n; ++j)
        {
            triangles.push_back(
                {loop[0], loop[static_cast<std::size_t>(j + 1)], loop[static_cast<std::size_t>(j + 2)]});
            if (pairs != nullptr)
            {
                pairs->emplace_back(face, j);
            }
        }
    }
}

void RenderDynamicPolygonMesh::GetFacesOfVertices(const IndexSet& vertices, bool requireAllVertices,
                                                  IndexSet& faces) const
{
    for (const int vertex : vertices)
    {
        if (vertex < 0 || vertex >= GetVertexCount())
        {
            continue;
        }
        for (const int face : GetVertexFaces(vertex))
        {
            if (faces.count(face) != 0)
            {
                continue;
            }
            if (requireAllVertices)
            {
                const IndexSet& faceVertices = GetFaceVertices(face);
                const bool all = std::all_of(faceVertices.begin(), faceVertices.end(),
                                             [&](int v) { return vertices.count(v) != 0; });
                if (!all)
                {
                    continue;
                }
            }
            faces.insert(face);
        }
    }
}

} // namespace Zantiv::Geometry
