// Adjacency view over a polygon mesh: numbered undirected edges, the faces and edges meeting at each vertex, the
// faces on each edge, and walks across faces and vertices (edge loops, opposite edges, ordered face sides).
#pragma once

#include "Geometry/Native/IPolygonMesh.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zantiv::Geometry
{

class PolygonMesh;

/// Does not own or watch the mesh: after the mesh's faces change the owner calls Set again. Indices are signed;
/// -1 means none. Accessors without a stated check trust their index. Queries may run concurrently once the
/// ordered face edges exist (the first GetOrderedFaceEdges builds them for every face).
class RenderDynamicPolygonMesh
{
public:
    using IndexSet = std::set<int>;
    using IndexPair = std::pair<int, int>;

    RenderDynamicPolygonMesh() = default;

    /// Rebuilds every member from the mesh and binds it. Edges are numbered in order of first appearance, face by
    /// face and, within a face, corner by corner starting with the closing side (corner n-1, corner 0). A corner
    /// naming a vertex outside the mesh is reported ("vertexIndex < vertexCount"), leaves the view empty and
    /// unbound, and gives false.
    bool Set(const PolygonMesh& mesh);

    /// Empties every member and unbinds the mesh.
    void Clear();

    const PolygonMesh* GetMesh() const { return mesh_; }
    int GetFaceCount() const { return static_cast<int>(faceVertices_.size()); }
    int GetEdgeCount() const { return static_cast<int>(edgeVertices_.size()); }
    int GetVertexCount() const { return static_cast<int>(vertexEdges_.size()); }

    const IndexSet& GetFaceVertices(int face) const { return faceVertices_[static_cast<std::size_t>(face)]; }
    const IndexSet& GetFaceEdges(int face) const { return faceEdges_[static_cast<std::size_t>(face)]; }
    const IndexSet& GetVertexFaces(int vertex) const { return vertexFaces_[static_cast<std::size_t>(vertex)]; }

    /// The vertex's edges; a vertex outside the view reports "vertexIndex < int( vertexEdges_.size() )" and gives a
    /// shared empty set.
    const IndexSet& GetVertexEdges(int vertexIndex) const;

    const IndexPair& GetEdgeVertices(int edge) const { return edgeVertices_[static_cast<std::size_t>(edge)]; }
    const IndexPair& GetEdgeFaces(int edge) const { return edgeFaces_[static_cast<std::size_t>(edge)]; }

    /// The edge's other vertex: its second when vertex is its first, else its first.
    int GetOtherEdgeVertex(int edge, int vertex) const;
    /// The edge's other face (-1 on a boundary edge's empty side).
    int GetOtherEdgeFace(int edge, int face) const;
    bool IsBoundaryEdge(int edge) const;
    bool EdgesShareVertex(int a, int b) const;
    /// Any face slot of a equals any face slot of b (two -1 slots count as equal).
    bool EdgesShareFace(int a, int b) const;

    /// The edge joining the two vertices, -1 when none.
    int FindEdge(int a, int b) const;
    /// The edge joining the two vertices, created when absent.
    int GetOrAddEdge(int a, int b);
    /// Stores the face in the edge's first empty slot; a third face is reported
    /// ("currentEdgeVertices.first == -1 || currentEdgeVertices.second == -1") and not recorded.
    void AssociateFaceWithEdge(int edge, int face);
    void AddVertexFace(int vertex, int face) { vertexFaces_[static_cast<std::size_t>(vertex)].insert(face); }
    void AddVertexEdge(int vertex, int edge) { vertexEdges_[static_cast<std::size_t>(vertex)].insert(edge); }

    /// The first edge at the vertex, other than the given one, whose two face slots both differ from both face
    /// slots of the given edge; -1 when none. At a regular vertex of a quad mesh: the edge continuing the loop.
    int GetNextLoopEdge(int edge, int vertex) const;

    /// The first edge of the face, other than the given one, sharing no vertex with it; -1 when none. In a quad:
    /// the opposite side.
    int GetOppositeFaceEdge(int edge, int face) const;

    /// The face's edges in corner order (entry k is the side starting at corner k; -1 for a side joining two
    /// equal vertices). Built for all faces on the first call after Set; that call must not race with others.
    const std::vector<int>& GetOrderedFaceEdges(int face) const;

    /// The edge's two vertices in the order they follow each other around the face, swapped when
    /// reverseSecondHalf is true and the side starts in the second half of the corners; (-1, -1) when the edge is
    /// not a side of the face.
    IndexPair GetEdgeVerticesInFaceOrder(int edge, int face, bool reverseSecondHalf) const;

    /// Rebuilds the face's vertex loop from its ordered edges into out (count entries); nothing is written for
    /// count < 3. Returns false, writing nothing, when the face has fewer than count sides or a side joining two
    /// equal vertices.
    bool GetFaceVerticesFromEdges(int face, int count, int* out) const;

    /// Appends the fan triangles of every face of three or more corners (of any corner count), rebuilt from the
    /// ordered edges, and, when pairs is given, (face, triangle number) for each. Faces with a side joining two
    /// equal vertices give nothing.
    void Triangulate(std::vector<Triangle>& triangles, std::vector<IndexPair>* pairs = nullptr) const;

    /// Adds to faces those using any of the vertices or, when requireAllVertices is true, only those whose every
    /// vertex is in the set.
    void GetFacesOfVertices(const IndexSet& vertices, bool requireAllVertices, IndexSet& faces) const;

private:
    struct EdgeKeyHash
    {
        std::size_t operator()(const IndexPair& key) const noexcept;
    };

    const PolygonMesh* mesh_ = nullptr;
    std::vector<IndexSet> faceVertices_;
    std::vector<IndexSet> faceEdges_;
    mutable std::vector<std::vector<int>> orderedFaceEdges_;
    std::vector<IndexPair> edgeVertices_;
    std::unordered_map<IndexPair, int, EdgeKeyHash> edgeLookup_;
    std::vector<IndexPair> edgeFaces_;
    std::vector<IndexSet> vertexFaces_;
    std::vector<IndexSet> vertexEdges_;
};

} // namespace Zantiv::Geometry
