// PolylineFrames: frames along a polyline, one per segment, carried by parallel transport, with interpolation at
// any position along the polyline. Generators place strands and patterns with them.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class PolylineFrames
{
public:
    // Stores the points (not owned: they must outlive this object's use) and builds one frame per segment k,
    // positioned at the segment's end point, Z along the segment, the up vector carried from the previous frame's
    // Y axis (the first from (0, 1, 0), or (0, 0, 1) when the first segment runs along Y).
    void Set(Span<const Vector3> points);

    // The transform at x in [0, 1] along the polyline: the translation interpolated between the points, the axes
    // interpolated (not renormalised) between the frames, frame k standing at the middle of segment k. x < 0
    // behaves as 0; an x beyond 1 that leaves the points fails the span check (std::out_of_range). Without a
    // segment the result is the identity placed at the first point (or the origin).
    StrandTransform GetTransformAt(float x) const;

    const std::vector<StrandTransform>& GetFrames() const { return frames_; }

private:
    std::vector<StrandTransform> frames_;
    Span<const Vector3> points_;
};

} // namespace Hirsuvel
} // namespace Zantiv
