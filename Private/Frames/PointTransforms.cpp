#include "Private/Frames/PointTransforms.h"

#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices pointTransformChoices(pointTransformLaneSets);
} // namespace

static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are three packed coordinates");

#if defined(__x86_64__)
namespace Sse2PointTransforms
{
using namespace Sse2Lanes;
namespace NarrowerPointTransforms = Sse2PointTransforms;
#include "Private/Frames/PointTransformLanes.inc"
} // namespace Sse2PointTransforms

ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2PointTransforms
{
using namespace Avx2Lanes;
namespace NarrowerPointTransforms = Sse2PointTransforms;
#include "Private/Frames/PointTransformLanes.inc"
} // namespace Avx2PointTransforms
ZANTIV_END_TARGET_FUNCTIONS
#endif

namespace
{
// The one-point path: each point by each of the frames in turn.
template <int FrameCount>
void TransformPointsAlone(const StrandTransform* const (&frames)[FrameCount], Vector3* points, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Vector3 point = points[i];
        for (const StrandTransform* frame : frames)
        {
            point = frame->transformPoint(point);
        }
        points[i] = point;
    }
}

__attribute__((noinline)) void TransformPointsAlone(const StrandTransform& transform, Vector3* points, int count)
{
    const StrandTransform* const frames[1] = {&transform};
    TransformPointsAlone(frames, points, count);
}

__attribute__((noinline)) void TransformPointsAlone(const StrandTransform& first, const StrandTransform& second,
                                                    Vector3* points, int count)
{
    const StrandTransform* const frames[2] = {&first, &second};
    TransformPointsAlone(frames, points, count);
}
} // namespace

// Each set takes whole groups in its own lanes, what is left in narrower ones and the last few points one by one; the
// choice is all these functions do, so that they jump to the set's code (the points of a strand are few).
void TransformPoints(const StrandTransform& transform, Vector3* points, int count, LaneSet lanes)
{
#if defined(__x86_64__)
    switch (pointTransformChoices[lanes])
    {
    case LaneSet::Avx2:
        return Avx2PointTransforms::TransformPointsOnce(transform, points, count);
    case LaneSet::Sse2:
        return Sse2PointTransforms::TransformPointsOnce(transform, points, count);
    default:
        break;
    }
#else
    static_cast<void>(lanes);
#endif
    TransformPointsAlone(transform, points, count);
}

void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count,
                          LaneSet lanes)
{
#if defined(__x86_64__)
    switch (pointTransformChoices[lanes])
    {
    case LaneSet::Avx2:
        return Avx2PointTransforms::TransformPointsByTwo(first, second, points, count);
    case LaneSet::Sse2:
        return Sse2PointTransforms::TransformPointsByTwo(first, second, points, count);
    default:
        break;
    }
#else
    static_cast<void>(lanes);
#endif
    TransformPointsAlone(first, second, points, count);
}

} // namespace Hirsuvel
} // namespace Zantiv
