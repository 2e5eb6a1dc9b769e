// Catmull-Clark subdivision of mesh geometry, as MFnMesh::generateSmoothMesh gives it: each level splits every
// n-sided polygon into n quads; UV sets are subdivided linearly (seams kept), other per-corner data is dropped.
#pragma once

#include <maya/MStatus.h>

#include "StandIns/Maya/src/nodes/MeshGeometry.h"

namespace MayaHost
{

/// The mesh subdivided `levels` times (0: an unchanged copy of points, polygons and UV sets). The new points are
/// the moved original vertices, then one per edge, then one per polygon. Boundary edges (and edges shared by more
/// than two polygons) keep a crease: their points are midpoints and their corners follow the boundary curve.
/// Fails with kInvalidParameter for a negative level count, polygons with holes or a result too large to index,
/// and with the geometry's own message when it is not valid.
MStatus SmoothMesh(const MeshGeometry& source, int levels, MeshGeometry& result);

} // namespace MayaHost
