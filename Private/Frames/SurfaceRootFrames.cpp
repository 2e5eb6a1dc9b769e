#include "Private/Frames/SurfaceRootFrames.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices surfaceRootChoices(surfaceRootLaneSets);
} // namespace

StrandTransform SurfaceRootFrame(const Vector3 (&v)[3], const Vector3 (&n)[3], const Vector3& b,
                                 bool useTopologyOrientation, float offset)
{
    const Vector3 position = b[0] * v[0] + b[1] * v[1] + b[2] * v[2];
    const Vector3 normal = (b[0] * n[0] + b[1] * n[1] + b[2] * n[2]).Normalized();
    const Vector3 up = useTopologyOrientation ? (v[1] - v[0]).Normalized() : Vector3(1.0f, 0.0f, 0.0f);
    StrandTransform frame = StrandTransform::LookAt(position, normal, up);
    frame.setColumn(0, frame.column(0).Normalized());
    if (offset != 0.0f)
    {
        frame.setColumn(3, frame.column(3) + normal * offset);
    }
    return frame;
}

namespace
{
void ComputeSurfaceRootAlone(const SurfaceRootInput& input, bool useTopologyOrientation)
{
    *input.frame =
        SurfaceRootFrame(*input.corners, *input.normals, input.barycentric, useTopologyOrientation, input.offset);
}
} // namespace

#if defined(__x86_64__)

// The lanes read a root's barycentric weights and offset as four floats, and a triangle's corners (or normals) as
// nine.
static_assert(offsetof(SurfaceRootInput, offset) == offsetof(SurfaceRootInput, barycentric) + 3 * sizeof(float),
              "the offset follows the barycentric weights");
static_assert(sizeof(Vector3[3]) == 9 * sizeof(float), "a triangle's corners are nine floats");

namespace Sse2SurfaceRoots
{
using namespace Sse2Lanes;
#include "Private/Frames/SurfaceRootFrameLanes.inc"
} // namespace Sse2SurfaceRoots

ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2SurfaceRoots
{
using namespace Avx2Lanes;
#include "Private/Frames/SurfaceRootFrameLanes.inc"
} // namespace Avx2SurfaceRoots
ZANTIV_END_TARGET_FUNCTIONS

#endif

void ComputeSurfaceRootFrames(const SurfaceRootInput* inputs, int count, bool useTopologyOrientation, LaneSet lanes)
{
    int done = 0;
#if defined(__x86_64__)
    // Whole groups in the widest set chosen, what is left in narrower ones, the last few alone.
    switch (surfaceRootChoices[lanes])
    {
    case LaneSet::Avx2:
        done = Avx2SurfaceRoots::ComputeRoots(inputs, count, useTopologyOrientation);
        [[fallthrough]];
    case LaneSet::Sse2:
        done += Sse2SurfaceRoots::ComputeRoots(inputs + done, count - done, useTopologyOrientation);
        break;
    default:
        break;
    }
#else
    static_cast<void>(lanes);
#endif
    for (; done < count; ++done)
    {
        ComputeSurfaceRootAlone(inputs[done], useTopologyOrientation);
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
