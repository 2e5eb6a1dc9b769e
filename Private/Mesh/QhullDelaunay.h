// The outside triangulation component behind GetDelaunayTriangulation: the Delaunay cells of a set of sites in two
// or three dimensions and the cells across their faces, computed by the reentrant qhull library with its
// diagnostics sent to the null device.
#pragma once

#include <array>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// Finite Delaunay cells (triangles in two dimensions, tetrahedra in three). sites[c] lists the dimension + 1 site
/// numbers of cell c in ascending order (unused slots hold 0). neighbours[c][k], for a used slot k, is the cell
/// that shares every site of cell c except the one in slot k, or -1 where that face lies on the convex hull; -1 in
/// the unused slots.
struct DelaunayCells
{
    std::vector<std::array<int, 4>> sites;
    std::vector<std::array<int, 4>> neighbours;

    void Clear()
    {
        sites.clear();
        neighbours.clear();
    }
};

/// Computes the finite Delaunay cells of siteCount sites whose coordinates are stored site after site, dimension
/// values each, in the component's order. Cospherical sites are split into cells that may have no volume, so the
/// cells always fit together face to face. Sites the component judges coincident with others may be left out of
/// every cell.
///
/// Returns false, with cells emptied, when the component fails (too few or degenerate sites, a precision error) or
/// its cells do not fit together face to face; the process is never ended and nothing is left allocated. Raises
/// std::logic_error "DFILE" (after reporting it) when the null device cannot be opened for the component's
/// diagnostics. Reentrant: calls from several threads run independently.
bool ComputeDelaunayCells(int dimension, std::vector<double> coordinates, int siteCount, DelaunayCells& cells);

} // namespace Zantiv::Hirsuvel
