#include "Private/GuideBlend.h"

#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices guideBlendChoices(guideBlendLaneSets);
} // namespace

namespace
{
static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are three packed coordinates");

// The blend of point k over the guides, from the origin.
Vector3 BlendGuidePoint(const GuideRows* guides, const float* weights, int count, int rowLength, int k)
{
    Vector3 blended(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        const float* row = guides[i].x + k;
        blended += weights[i] * Vector3(row[0], row[rowLength], row[2 * rowLength]);
    }
    return blended;
}

// The one-point path.
void BlendGuidesAlone(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                      Vector3* points, int pointCount)
{
    const int rowLength = GuideRowLength(pointCount);
    const Vector3 root = inverse.transformPoint(BlendGuidePoint(guides, weights, count, rowLength, 0));
    for (int k = 0; k < pointCount; ++k)
    {
        points[k] = inverse.transformPoint(BlendGuidePoint(guides, weights, count, rowLength, k)) - root;
    }
}
} // namespace

#if defined(__x86_64__)
namespace Sse2GuideBlend
{
using namespace Sse2Lanes;
#include "Private/GuideBlendLanes.inc"
} // namespace Sse2GuideBlend

ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2GuideBlend
{
using namespace Avx2Lanes;
#include "Private/GuideBlendLanes.inc"
} // namespace Avx2GuideBlend
ZANTIV_END_TARGET_FUNCTIONS
#endif

void BlendGuidesIntoFrame(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount, LaneSet lanes)
{
    if (pointCount <= 0)
    {
        return;
    }
#if defined(__x86_64__)
    switch (guideBlendChoices[lanes])
    {
    case LaneSet::Avx2:
        Avx2GuideBlend::BlendGuides(guides, weights, count, inverse, points, pointCount);
        return;
    case LaneSet::Sse2:
        Sse2GuideBlend::BlendGuides(guides, weights, count, inverse, points, pointCount);
        return;
    default:
        break;
    }
#else
    static_cast<void>(lanes);
#endif
    BlendGuidesAlone(guides, weights, count, inverse, points, pointCount);
}

} // namespace Hirsuvel
} // namespace Zantiv
