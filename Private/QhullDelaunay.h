// The outside triangulation component behind GetDelaunayTriangulation: the Delaunay cells of a set of sites in two
// or three dimensions, computed by the reentrant qhull library with its diagnostics sent to the null device.
#pragma once

#include <array>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// Computes the finite Delaunay cells (triangles for dimension 2, tetrahedra for dimension 3) of siteCount sites
/// whose coordinates are stored site after site, dimension values each. Every cell lists dimension + 1 site numbers
/// in ascending order (unused slots hold 0); cells are in the component's order. Cospherical sites are split into
/// cells that may have no volume, so the cells always fit together face to face. Sites the component judges
/// coincident with others may be left out of every cell.
///
/// Returns false, with cells emptied, when the component fails (too few or degenerate sites, a precision error);
/// the process is never ended and nothing is left allocated. Raises std::logic_error "DFILE" (after reporting it)
/// when the null device cannot be opened for the component's diagnostics. Reentrant: calls from several threads
/// run independently.
bool ComputeDelaunayCells(int dimension, const std::vector<double>& coordinates, int siteCount,
                          std::vector<std::array<int, 4>>& cells);

} // namespace Zantiv::Hirsuvel
