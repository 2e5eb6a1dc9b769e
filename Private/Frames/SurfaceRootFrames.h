// Root frames of strands standing on a mesh triangle: the frame at a barycentric position, along the interpolated
// corner normal. SurfaceRootFrame computes one; ComputeSurfaceRootFrames computes many side by side in the lanes of
// vector registers, every lane going through the same operations in the same order, so each strand gets exactly the
// frame of its own call.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Lanes/LaneSet.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The root frame at barycentric b of a triangle with corners v and corner normals n, lifted offset along the normal.
// The up vector is the triangle's first edge when useTopologyOrientation is set, else the X axis. Never fails (a
// degenerate normal gets the fallbacks of Vector3::Normalized and StrandTransform::LookAt).
StrandTransform SurfaceRootFrame(const Vector3 (&v)[3], const Vector3 (&n)[3], const Vector3& b,
                                 bool useTopologyOrientation, float offset);

// One strand's root: its triangle's corners and corner normals (three each), its barycentric position and offset,
// and where its frame goes.
struct SurfaceRootInput
{
    const Vector3 (*corners)[3] = nullptr;
    const Vector3 (*normals)[3] = nullptr;
    Vector3 barycentric;
    float offset = 0.0f;
    StrandTransform* frame = nullptr;
};

// The lane sets ComputeSurfaceRootFrames has.
constexpr unsigned surfaceRootLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

// Writes SurfaceRootFrame of each of count inputs to its frame, whole groups of inputs in the lanes of the given set
// (or the widest below it that runs here; by default the widest), the rest in narrower ones. Every set gives the
// frames of SurfaceRootFrame bit for bit: lanes whose normal, up vector or axis needs a fallback, and the last few
// inputs, are computed by SurfaceRootFrame itself. Never fails.
void ComputeSurfaceRootFrames(const SurfaceRootInput* inputs, int count, bool useTopologyOrientation,
                              LaneSet lanes = widestLaneSet);

} // namespace Hirsuvel
} // namespace Zantiv
