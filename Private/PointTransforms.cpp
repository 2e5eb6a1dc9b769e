#include "Private/PointTransforms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

#if defined(__SSE2__)

namespace
{
static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are three packed coordinates");

// One row of a frame, each element in every lane.
struct BroadcastRow
{
    __m128 x;
    __m128 y;
    __m128 z;
    __m128 w;
};

BroadcastRow BroadcastFrameRow(const StrandTransform& transform, int row)
{
    return {_mm_set1_ps(transform(row, 0)), _mm_set1_ps(transform(row, 1)), _mm_set1_ps(transform(row, 2)),
            _mm_set1_ps(transform(row, 3))};
}

// x m0 + y m1 + z m2 + m3, summed in that order as transformPoint sums one coordinate.
inline __m128 MapCoordinate(const BroadcastRow& row, __m128 x, __m128 y, __m128 z)
{
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, row.x), _mm_mul_ps(y, row.y)), _mm_mul_ps(z, row.z)), row.w);
}

// Four points at p, the float after them readable too (it is read, never changed).
inline void TransformFourPoints(const BroadcastRow (&rows)[3], float* p)
{
    __m128 a = _mm_loadu_ps(p);
    __m128 b = _mm_loadu_ps(p + 3);
    __m128 c = _mm_loadu_ps(p + 6);
    __m128 d = _mm_loadu_ps(p + 9);
    _MM_TRANSPOSE4_PS(a, b, c, d);
    __m128 x = MapCoordinate(rows[0], a, b, c);
    __m128 y = MapCoordinate(rows[1], a, b, c);
    __m128 z = MapCoordinate(rows[2], a, b, c);
    __m128 unused = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, unused);
    // Each store spills one float onto the next point, which the following store writes again; the last point's
    // three floats go alone.
    _mm_storeu_ps(p, x);
    _mm_storeu_ps(p + 3, y);
    _mm_storeu_ps(p + 6, z);
    _mm_storel_pi(reinterpret_cast<__m64*>(p + 9), unused);
    _mm_store_ss(p + 11, _mm_movehl_ps(unused, unused));
}
} // namespace

void TransformPoints(const StrandTransform& transform, Vector3* points, int count)
{
    const BroadcastRow rows[3] = {BroadcastFrameRow(transform, 0), BroadcastFrameRow(transform, 1),
                                  BroadcastFrameRow(transform, 2)};
    int i = 0;
    // Groups of four that leave a point after them, whose first float the last load reads.
    for (; i + 4 < count; i += 4)
    {
        TransformFourPoints(rows, points[i].data());
    }
    for (; i < count; ++i)
    {
        points[i] = transform.transformPoint(points[i]);
    }
}

#else

void TransformPoints(const StrandTransform& transform, Vector3* points, int count)
{
    for (int i = 0; i < count; ++i)
    {
        points[i] = transform.transformPoint(points[i]);
    }
}

#endif

} // namespace Hirsuvel
} // namespace Zantiv
