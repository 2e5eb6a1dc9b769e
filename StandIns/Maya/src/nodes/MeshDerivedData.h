// What a mesh's queries derive from its whole geometry (polygon offsets, the edge count, vertex normals, the
// triangulation and its tree), computed once per geometry and kept with it until the geometry changes, as Maya keeps
// them with its mesh data.
#pragma once

#include <memory>
#include <vector>

#include <maya/MVector.h>

#include "StandIns/Maya/src/nodes/MeshTriangulation.h"
#include "StandIns/Maya/src/nodes/OnceValue.h"

namespace MayaHost
{

class TriangleTree;

/// Each part is computed on first use, once also when readers ask at the same time. A copy shares the parts with
/// its original: both hold the same geometry then, and whichever changes first starts over on its own parts. The
/// references returned stay valid until the part is dropped (or the owner goes).
class MeshDerivedData
{
public:
    MeshDerivedData();
    MeshDerivedData(const MeshDerivedData&) = default;
    MeshDerivedData& operator=(const MeshDerivedData&) = default;
    /// The moved-from owner starts over with parts of its own: its geometry is no longer the one they came from.
    MeshDerivedData(MeshDerivedData&& other);
    MeshDerivedData& operator=(MeshDerivedData&& other);

    /// The position of each polygon's first corner, computed by `compute()` on first use.
    template <typename Compute>
    const std::vector<int>& faceOffsets(Compute compute) const
    {
        return topology_->faceOffsets.get(compute);
    }
    /// The number of distinct edges, computed by `compute()` on first use.
    template <typename Compute>
    int edgeCount(Compute compute) const
    {
        return topology_->edgeCount.get(compute);
    }
    /// The vertex normals of one weighting, computed by `compute()` on first use.
    template <typename Compute>
    const std::vector<MVector>& vertexNormals(bool angleWeighted, Compute compute) const
    {
        return (angleWeighted ? shape_->angleWeightedNormals : shape_->areaWeightedNormals).get(compute);
    }
    /// The triangles of all polygons, computed by `compute()` on first use.
    template <typename Compute>
    const MeshTriangulation& triangulation(Compute compute) const
    {
        return surface_->triangulation.get(compute);
    }
    /// The tree of the triangles, made by `compute()` on first use. Whoever holds it keeps it after it is dropped.
    template <typename Compute>
    std::shared_ptr<const TriangleTree> triangleTree(Compute compute) const
    {
        return surface_->tree.get(compute);
    }

    /// The polygons or their corners changed: every part goes.
    void topologyChanged();
    /// The points changed: the normals and the triangles go, the polygon offsets and the edge count stay.
    void pointsChanged();
    /// User normals changed: the normals go.
    void userNormalsChanged();
    /// How polygons split into triangles changed: the triangles go.
    void triangulationChanged();

private:
    struct Topology
    {
        OnceValue<std::vector<int>> faceOffsets;
        OnceValue<int> edgeCount;
    };
    struct Shape
    {
        OnceValue<std::vector<MVector>> angleWeightedNormals;
        OnceValue<std::vector<MVector>> areaWeightedNormals;
    };
    struct Surface
    {
        OnceValue<MeshTriangulation> triangulation;
        OnceValue<std::shared_ptr<const TriangleTree>> tree;
    };

    /// New parts, shared with no one.
    void startOver();

    std::shared_ptr<const Topology> topology_;
    std::shared_ptr<const Shape> shape_;
    std::shared_ptr<const Surface> surface_;
};

} // namespace MayaHost
