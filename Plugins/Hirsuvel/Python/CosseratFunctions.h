// Rod orientations for strands built as Cosserat rods: per-segment orientations derived from strand points (each
// turning the z axis, or a given reference direction, onto its segment by the shortest arc, accumulated along the
// strand), old orientations turned onto new segments, and layers interpolated between two sets of positions or
// orientations. Pure computations in 32-bit floats; nothing here needs the solver library.
#pragma once

#include "Zuvo/ZuvoWrapper/ValueTypes.h"

#include <cstddef>
#include <vector>

namespace Zantiv::Zuvo
{

/// One orientation per segment (count - 1 of them, count - 2 when the first element is the reference direction;
/// none for fewer points). A segment whose direction, or the previous one, is not finite contributes no rotation;
/// so does a segment of zero length, which also leaves the direction the next segment turns from as it was: the
/// results stay unit quaternions. The out form writes into out (room for count quaternions) and returns how many
/// it wrote.
std::size_t CosseratOrientationsFromPositions(const Vector<float, 3>* positions, std::size_t count,
                                              bool hasReferenceDirectionAsFirstElement, QuaternionT<float>* out);
std::vector<QuaternionT<float>> CosseratOrientationsFromPositions(const std::vector<Vector<float, 3>>& positions,
                                                                  bool hasReferenceDirectionAsFirstElement);

/// As CosseratOrientationsFromPositions, with each result compounded onto the previous one: the k-th result is the
/// product of the first k results of that function.
std::vector<QuaternionT<float>> CosseratOrientationsFromPositions2(const std::vector<Vector<float, 3>>& positions,
                                                                   bool hasReferenceDirectionAsFirstElement);

/// Each old orientation turned by the shortest arc that takes its z axis onto the new segment (its twist about the
/// segment kept). Empty unless there are at least two points and one old orientation per new segment.
std::vector<QuaternionT<float>> CosseratRootOrientations(const std::vector<Vector<float, 3>>& newVertexPositions,
                                                         const std::vector<QuaternionT<float>>& oldSegmentOrientations);

/// count layers of min(first, second) elements each, layer after layer, at t = j / (count + 1) for j = 1..count
/// (the inputs themselves are not included): linear for positions, spherical along the shorter arc for
/// orientations. A negative count with non-empty inputs throws std::length_error.
std::vector<Vector<float, 3>> InterpolatePositions(const std::vector<Vector<float, 3>>& first,
                                                   const std::vector<Vector<float, 3>>& second, int count);
std::vector<QuaternionT<float>> InterpolateOrientations(const std::vector<QuaternionT<float>>& first,
                                                        const std::vector<QuaternionT<float>>& second, int count);

} // namespace Zantiv::Zuvo
