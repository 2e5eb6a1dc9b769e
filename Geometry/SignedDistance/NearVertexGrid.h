// A starting radius for nearest-triangle searches: a uniform grid whose cells keep a mesh vertex near their centre,
// and each vertex's ring of neighbours and triangles. A point walks from its cell's vertex to a vertex near it and
// names the triangles around that vertex; the least distance to any of them bounds the nearest distance from above.
#pragma once

#include "Geometry/SignedDistance/HugePageArrays.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

/// Built once, then only read: any number of threads may query it at once. The grid keeps its own copy of what it
/// reads, so the inputs may change or go afterwards.
///
/// Only triangles a search through ClosestTriangleScene can meet are named: those with three distinct corners
/// inside the vertices whose coordinates are finite and below 1e18 in magnitude (Embree leaves out the others), and
/// whose flag in measurable is not 0 when measurable is given. Their corners are the vertices the grid keeps.
class NearVertexGrid
{
public:
    /// The triangles [begin, end) named for a point.
    struct Triangles
    {
        const std::uint32_t* begin = nullptr;
        const std::uint32_t* end = nullptr;
    };

    /// positions holds vertexCount points of three floats (x, y, z), corners three vertex indices per triangle,
    /// measurable (when given) one flag per triangle.
    ///
    /// Failure: std::bad_alloc when storage cannot be obtained. A mesh without a triangle to name gives a grid
    /// that names nothing (IsUsable false).
    NearVertexGrid(const float* positions, std::size_t vertexCount, const std::uint32_t* corners,
                   std::size_t triangleCount, const std::vector<unsigned char>* measurable = nullptr);

    /// Whether the grid names triangles.
    bool IsUsable() const { return !cellBlocks_.empty(); }

    /// The triangles around a vertex near point: from the vertex its cell keeps (a point outside the grid takes the
    /// nearest cell), the walk moves to the nearest neighbour while that one is nearer to point, for at most
    /// MaxSteps steps. Every triangle named is one the grid keeps; none for an unusable grid or a point that is
    /// not finite. Does not allocate or fail.
    Triangles TrianglesNear(const float point[3]) const;

    /// The bytes the grid holds.
    std::size_t GetMemoryBytes() const;

    /// The cells along each axis (all 0 for an unusable grid).
    const std::size_t* GetDimensions() const { return dims_; }

    /// The longest walk of a query.
    static constexpr int MaxSteps = 64;

private:
    struct Build;

    std::size_t CellOf(const float point[3]) const;

    float origin_[3] = {0.0f, 0.0f, 0.0f};
    float inverseCell_ = 0.0f;
    std::size_t dims_[3] = {0, 0, 0};
    /// The block of the vertex each cell keeps, cells in x-fastest order.
    HugePageVector<std::uint32_t> cellBlocks_;
    /// One block of words per vertex with triangles, so that a walk's step reads one run of memory: the vertex's
    /// position (three float words), its neighbour and triangle counts, then per neighbour its position and block,
    /// then its triangles.
    HugePageVector<std::uint32_t> blocks_;
};

} // namespace Zantiv::Geometry
