// Triangulation of a planar polygon with holes: the holes are bridged into the outer loop, then ears are clipped.
#pragma once

#include <vector>

#include <maya/MFloatPoint.h>

namespace MayaHost
{

/// Triangles of a polygon given by its corners' positions, loop after loop (the outer loop, then each hole, of the
/// sizes given). Triangles are corner positions (three each) turning as the outer loop does; holes may turn either
/// way. Degenerate input gives fewer triangles, never an out-of-range corner.
void TriangulateLoops(const std::vector<MFloatPoint>& corners, const std::vector<int>& loopSizes,
                      std::vector<int>& triangles);

} // namespace MayaHost
