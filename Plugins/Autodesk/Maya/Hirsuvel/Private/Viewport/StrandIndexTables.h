// Index tables of strands laid out in one vertex buffer, strand after strand: line segments of line strips, the
// outline of flat ribbons (two vertices across the strand at every point) and their triangles. A strand is given by
// its vertex count and first vertex; strands without enough vertices add nothing.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The strands of a buffer: counts[s] vertices from firsts[s] on (both lists of one length).
struct StrandLayout
{
    const std::vector<std::int32_t>& counts;
    const std::vector<std::int32_t>& firsts;
};

/// (v, v + 1) for every pair of consecutive vertices of every strand: 2 x (vertices - strands) indices when no
/// strand is empty.
std::vector<std::uint32_t> BuildLineStripIndices(const StrandLayout& strands);

/// The outline of every ribbon: its root edge, its two long sides and, when its two tip vertices differ by more
/// than 1e-5 in a coordinate, its tip edge. Sized 2 x vertices, the unused tail 0.
std::vector<std::uint32_t> BuildRibbonOutlineIndices(const StrandLayout& strands,
                                                     const std::vector<Zantiv::Hirsuvel::Vector3>& positions);

/// Two triangles (X, X + 1, X + 2), (X + 2, X + 1, X + 3) per quad (two whole vertex pairs) of every ribbon.
std::vector<std::uint32_t> BuildRibbonTriangleIndices(const StrandLayout& strands);
/// The same table's length, and the table written to out (which holds that many indices).
std::size_t CountRibbonTriangleIndices(const StrandLayout& strands);
void WriteRibbonTriangleIndices(const StrandLayout& strands, std::uint32_t* out);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
