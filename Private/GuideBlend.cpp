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

inline MappedFour BlendAndMapFourPoints(const GuideRows* guides, const float* weights, int count,
                                        const GuideBlendRow (&rows)[3], int k)
{
    __m128 x = _mm_setzero_ps();
    __m128 y = _mm_setzero_ps();
    __m128 z = _mm_setzero_ps();
    for (int i = 0; i < count; ++i)
    {
        const __m128 weight = _mm_set1_ps(weights[i]);
        x = _mm_add_ps(x, _mm_mul_ps(weight, _mm_loadu_ps(guides[i].x + k)));
        y = _mm_add_ps(y, _mm_mul_ps(weight, _mm_loadu_ps(guides[i].y + k)));
        z = _mm_add_ps(z, _mm_mul_ps(weight, _mm_loadu_ps(guides[i].z + k)));
    }
    return {MapBlendedCoordinate(rows[0], x, y, z), MapBlendedCoordinate(rows[1], x, y, z),
            MapBlendedCoordinate(rows[2], x, y, z)};
}

// The first used points of the four, less the root, stored at out: all four with exactly their twelve floats, fewer
// through a scratch copy.
inline void StoreFromRoot(const MappedFour& mapped, const __m128 (&root)[3], int used, float* out)
{
    __m128 x = _mm_sub_ps(mapped.x, root[0]);
    __m128 y = _mm_sub_ps(mapped.y, root[1]);
    __m128 z = _mm_sub_ps(mapped.z, root[2]);
    __m128 unused = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, unused);
    if (used == 4)
    {
        // Each store spills one float onto the next point, which the following store writes again; the last
        // point's three floats go alone.
        _mm_storeu_ps(out, x);
        _mm_storeu_ps(out + 3, y);
        _mm_storeu_ps(out + 6, z);
        _mm_storel_pi(reinterpret_cast<__m64*>(out + 9), unused);
        _mm_store_ss(out + 11, _mm_movehl_ps(unused, unused));
        return;
    }
    alignas(16) float points[16];
    _mm_store_ps(points, x);
    _mm_store_ps(points + 4, y);
    _mm_store_ps(points + 8, z);
    for (int p = 0; p < used; ++p)
    {
        out[3 * p] = points[4 * p];
        out[3 * p + 1] = points[4 * p + 1];
        out[3 * p + 2] = points[4 * p + 2];
    }
}

#else

// The blend of point k over the guides, from the origin.
Vector3 BlendGuidePoint(const GuideRows* guides, const float* weights, int count, int k)
{
    Vector3 blended(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        blended += weights[i] * Vector3(guides[i].x[k], guides[i].y[k], guides[i].z[k]);
    }
    return blended;
}

#endif

} // namespace

void BlendGuidesIntoFrame(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount)
{
    if (pointCount <= 0)
    {
        return;
    }
#if defined(__SSE2__)
    const GuideBlendRow rows[3] = {BroadcastGuideBlendRow(inverse, 0), BroadcastGuideBlendRow(inverse, 1),
                                   BroadcastGuideBlendRow(inverse, 2)};
    // The root is the first group's first lane.
    const MappedFour first = BlendAndMapFourPoints(guides, weights, count, rows, 0);
    const __m128 root[3] = {_mm_shuffle_ps(first.x, first.x, 0), _mm_shuffle_ps(first.y, first.y, 0),
                            _mm_shuffle_ps(first.z, first.z, 0)};
    StoreFromRoot(first, root, pointCount < 4 ? pointCount : 4, points[0].data());
    for (int k = 4; k < pointCount; k += 4)
    {
        StoreFromRoot(BlendAndMapFourPoints(guides, weights, count, rows, k), root,
                      pointCount - k < 4 ? pointCount - k : 4, points[k].data());
    }
#else
    const Vector3 root = inverse.transformPoint(BlendGuidePoint(guides, weights, count, 0));
    for (int k = 0; k < pointCount; ++k)
    {
        points[k] = inverse.transformPoint(BlendGuidePoint(guides, weights, count, k)) - root;
    }
#endif
}

} // namespace Hirsuvel
} // namespace Zantiv
