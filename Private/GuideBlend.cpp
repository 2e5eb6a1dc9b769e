#include "Private/GuideBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are three packed coordinates");

// The blend of point k over the guides, from the origin.
inline Vector3 BlendGuidePoint(const Vector3* const* guides, const float* weights, int count, int k)
{
    Vector3 blended(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        blended += weights[i] * guides[i][k];
    }
    return blended;
}

#if defined(__SSE2__)

// One row of a frame, each element in every lane.
struct GuideBlendRow
{
    __m128 x;
    __m128 y;
    __m128 z;
    __m128 w;
};

GuideBlendRow BroadcastGuideBlendRow(const StrandTransform& transform, int row)
{
    return {_mm_set1_ps(transform(row, 0)), _mm_set1_ps(transform(row, 1)), _mm_set1_ps(transform(row, 2)),
            _mm_set1_ps(transform(row, 3))};
}

// x m0 + y m1 + z m2 + m3, summed in that order as transformPoint sums one coordinate.
inline __m128 MapBlendedCoordinate(const GuideBlendRow& row, __m128 x, __m128 y, __m128 z)
{
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, row.x), _mm_mul_ps(y, row.y)), _mm_mul_ps(z, row.z)), row.w);
}

// Points k .. k + 3 blended and mapped, one coordinate to a register.
struct MappedFour
{
    __m128 x;
    __m128 y;
    __m128 z;
};

// Points k .. k + 3, with a point after them in every guide (its first float is read, never used).
inline MappedFour BlendAndMapFourPoints(const Vector3* const* guides, const float* weights, int count,
                                        const GuideBlendRow (&rows)[3], int k)
{
    __m128 x = _mm_setzero_ps();
    __m128 y = _mm_setzero_ps();
    __m128 z = _mm_setzero_ps();
    for (int i = 0; i < count; ++i)
    {
        const float* p = guides[i][k].data();
        __m128 a = _mm_loadu_ps(p);
        __m128 b = _mm_loadu_ps(p + 3);
        __m128 c = _mm_loadu_ps(p + 6);
        __m128 d = _mm_loadu_ps(p + 9);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        const __m128 weight = _mm_set1_ps(weights[i]);
        x = _mm_add_ps(x, _mm_mul_ps(weight, a));
        y = _mm_add_ps(y, _mm_mul_ps(weight, b));
        z = _mm_add_ps(z, _mm_mul_ps(weight, c));
    }
    return {MapBlendedCoordinate(rows[0], x, y, z), MapBlendedCoordinate(rows[1], x, y, z),
            MapBlendedCoordinate(rows[2], x, y, z)};
}

// The four points less the root, stored at out.
inline void StoreFourFromRoot(const MappedFour& mapped, const __m128 (&root)[3], float* out)
{
    __m128 x = _mm_sub_ps(mapped.x, root[0]);
    __m128 y = _mm_sub_ps(mapped.y, root[1]);
    __m128 z = _mm_sub_ps(mapped.z, root[2]);
    __m128 unused = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, unused);
    // Each store spills one float onto the next point, which the following store writes again; the last point's
    // three floats go alone.
    _mm_storeu_ps(out, x);
    _mm_storeu_ps(out + 3, y);
    _mm_storeu_ps(out + 6, z);
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 9), unused);
    _mm_store_ss(out + 11, _mm_movehl_ps(unused, unused));
}

#endif

} // namespace

void BlendGuidesIntoFrame(const Vector3* const* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount)
{
    if (pointCount <= 0)
    {
        return;
    }
    int k = 0;
    Vector3 root;
#if defined(__SSE2__)
    // Groups of four that leave a point after them, whose first float the last load reads. The root is the first
    // group's first lane.
    if (pointCount > 4)
    {
        const GuideBlendRow rows[3] = {BroadcastGuideBlendRow(inverse, 0), BroadcastGuideBlendRow(inverse, 1),
                                       BroadcastGuideBlendRow(inverse, 2)};
        const MappedFour first = BlendAndMapFourPoints(guides, weights, count, rows, 0);
        const __m128 rootLanes[3] = {_mm_shuffle_ps(first.x, first.x, 0), _mm_shuffle_ps(first.y, first.y, 0),
                                     _mm_shuffle_ps(first.z, first.z, 0)};
        root = Vector3(_mm_cvtss_f32(first.x), _mm_cvtss_f32(first.y), _mm_cvtss_f32(first.z));
        StoreFourFromRoot(first, rootLanes, points[0].data());
        for (k = 4; k + 4 < pointCount; k += 4)
        {
            StoreFourFromRoot(BlendAndMapFourPoints(guides, weights, count, rows, k), rootLanes, points[k].data());
        }
    }
    else
#endif
    {
        root = inverse.transformPoint(BlendGuidePoint(guides, weights, count, 0));
    }
    for (; k < pointCount; ++k)
    {
        points[k] = inverse.transformPoint(BlendGuidePoint(guides, weights, count, k)) - root;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
