// Resampling a polyline by point index: the destination's points are spread evenly over a stretch of the
// source's point sequence and interpolated linearly between neighbouring source points.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Span.h"

#include <vector>

namespace Zantiv
{
namespace Geometry
{

// Fills every point of destination (its size is the wanted count n): with t = k / (n - 1) summed in single
// precision, e = (m - 1) (t (end - start) + start) and i = floor(e), point k blends source points i and i + 1 (i
// alone at the last source point) by e - i. When m equals n and end - start >= 0.99999 the source is copied.
// Fewer than two source or destination points are reported ("src.size() >= 2 && dest.size() >= 2") and leave the
// destination unchanged; start or end outside [0, 1] can reach outside the source, which raises std::out_of_range
// ("0 <= index && index < size()").
void Reinterpolate(Span<const Matrix<3, 1, float>> source, std::vector<Matrix<3, 1, float>>& destination, float start,
                   float end);

} // namespace Geometry
} // namespace Zantiv
