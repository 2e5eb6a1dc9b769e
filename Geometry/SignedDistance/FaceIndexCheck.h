// Validation of a triangle matrix against its vertex matrix, run by every signed-distance routine that reads
// vertices through face indices before it reads any.
#pragma once

#include <Eigen/Core>

namespace Zantiv::Geometry
{

/// Checks that every entry of F names a row of a vertex matrix of vertexCount rows.
///
/// Failure: throws std::out_of_range with the text "0 <= F(f, j) && F(f, j) < V.rows()" for the first entry that
/// does not, and std::bad_alloc when F has more rows than a 32-bit face index can name.
void CheckFaceVertexIndices(Eigen::Index vertexCount, const Eigen::MatrixX3i& F);

} // namespace Zantiv::Geometry
