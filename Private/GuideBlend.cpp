#include "Private/GuideBlend.h"

#include "Private/Lanes/TargetFunctions.h"

#if defined(__SSE2__)
#include <immintrin.h>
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

inline MappedFour BlendAndMapFourPoints(const GuideRows* guides, const float* weights, int count, int rowLength,
                                        const GuideBlendRow (&rows)[3], int k)
{
    __m128 x = _mm_setzero_ps();
    __m128 y = _mm_setzero_ps();
    __m128 z = _mm_setzero_ps();
    for (int i = 0; i < count; ++i)
    {
        const __m128 weight = _mm_set1_ps(weights[i]);
        const float* row = guides[i].x + k;
        x = _mm_add_ps(x, _mm_mul_ps(weight, _mm_loadu_ps(row)));
        y = _mm_add_ps(y, _mm_mul_ps(weight, _mm_loadu_ps(row + rowLength)));
        z = _mm_add_ps(z, _mm_mul_ps(weight, _mm_loadu_ps(row + 2 * rowLength)));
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

#endif

} // namespace

#if defined(__SSE2__)

// The same eight points at a time where the processor has AVX2; no fused multiply-add is enabled, so each product
// and sum is rounded on its own as above.
ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace
{
struct WideBlendRow
{
    __m256 x;
    __m256 y;
    __m256 z;
    __m256 w;
};

WideBlendRow BroadcastWideBlendRow(const StrandTransform& transform, int row)
{
    return {_mm256_set1_ps(transform(row, 0)), _mm256_set1_ps(transform(row, 1)), _mm256_set1_ps(transform(row, 2)),
            _mm256_set1_ps(transform(row, 3))};
}

inline __m256 MapWideBlendedCoordinate(const WideBlendRow& row, __m256 x, __m256 y, __m256 z)
{
    return _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, row.x), _mm256_mul_ps(y, row.y)), _mm256_mul_ps(z, row.z)), row.w);
}

struct MappedEight
{
    __m256 x;
    __m256 y;
    __m256 z;
};

inline MappedEight BlendAndMapEightPoints(const GuideRows* guides, const float* weights, int count, int rowLength,
                                          const WideBlendRow (&rows)[3], int k)
{
    __m256 x = _mm256_setzero_ps();
    __m256 y = _mm256_setzero_ps();
    __m256 z = _mm256_setzero_ps();
    for (int i = 0; i < count; ++i)
    {
        const __m256 weight = _mm256_set1_ps(weights[i]);
        const float* row = guides[i].x + k;
        x = _mm256_add_ps(x, _mm256_mul_ps(weight, _mm256_loadu_ps(row)));
        y = _mm256_add_ps(y, _mm256_mul_ps(weight, _mm256_loadu_ps(row + rowLength)));
        z = _mm256_add_ps(z, _mm256_mul_ps(weight, _mm256_loadu_ps(row + 2 * rowLength)));
    }
    return {MapWideBlendedCoordinate(rows[0], x, y, z), MapWideBlendedCoordinate(rows[1], x, y, z),
            MapWideBlendedCoordinate(rows[2], x, y, z)};
}

// The first used points of the eight, less the root, stored at out: all eight with exactly their 24 floats, fewer
// through a scratch copy. Each 128-bit half holds four points, interleaved within the half: points 0-3 go to floats
// 0-11, points 4-7 to floats 12-23.
inline void StoreEightFromRoot(const MappedEight& mapped, const __m256 (&root)[3], int used, float* out)
{
    const __m256 x = _mm256_sub_ps(mapped.x, root[0]);
    const __m256 y = _mm256_sub_ps(mapped.y, root[1]);
    const __m256 z = _mm256_sub_ps(mapped.z, root[2]);
    const __m256 xy = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));       // x0 x2 y0 y2
    const __m256 yz = _mm256_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1));       // y1 y3 z1 z3
    const __m256 zx = _mm256_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0));       // z0 z2 x1 x3
    const __m256 first = _mm256_shuffle_ps(xy, zx, _MM_SHUFFLE(2, 0, 2, 0));  // x0 y0 z0 x1
    const __m256 second = _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0)); // y1 z1 x2 y2
    const __m256 third = _mm256_shuffle_ps(zx, yz, _MM_SHUFFLE(3, 1, 3, 1));  // z2 x3 y3 z3
    alignas(32) float scratch[24];
    float* target = used == 8 ? out : scratch;
    _mm_storeu_ps(target, _mm256_castps256_ps128(first));
    _mm_storeu_ps(target + 4, _mm256_castps256_ps128(second));
    _mm_storeu_ps(target + 8, _mm256_castps256_ps128(third));
    _mm_storeu_ps(target + 12, _mm256_extractf128_ps(first, 1));
    _mm_storeu_ps(target + 16, _mm256_extractf128_ps(second, 1));
    _mm_storeu_ps(target + 20, _mm256_extractf128_ps(third, 1));
    // A part group is copied point by point in registers, not through a library call.
    for (int p = 0; used < 8 && p < used; ++p)
    {
        const float* from = scratch + 3 * p;
        float* to = out + 3 * p;
        _mm_storel_pi(reinterpret_cast<__m64*>(to),
                      _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(from)));
        _mm_store_ss(to + 2, _mm_load_ss(from + 2));
    }
}

void BlendGuidesIntoFrameWide(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                              Vector3* points, int pointCount)
{
    const int rowLength = GuideRowLength(pointCount);
    const WideBlendRow rows[3] = {BroadcastWideBlendRow(inverse, 0), BroadcastWideBlendRow(inverse, 1),
                                  BroadcastWideBlendRow(inverse, 2)};
    // The root is the first group's first lane.
    const MappedEight first = BlendAndMapEightPoints(guides, weights, count, rowLength, rows, 0);
    const __m256 root[3] = {_mm256_broadcastss_ps(_mm256_castps256_ps128(first.x)),
                            _mm256_broadcastss_ps(_mm256_castps256_ps128(first.y)),
                            _mm256_broadcastss_ps(_mm256_castps256_ps128(first.z))};
    StoreEightFromRoot(first, root, pointCount < 8 ? pointCount : 8, points[0].data());
    for (int k = 8; k < pointCount; k += 8)
    {
        StoreEightFromRoot(BlendAndMapEightPoints(guides, weights, count, rowLength, rows, k), root,
                           pointCount - k < 8 ? pointCount - k : 8, points[k].data());
    }
}
} // namespace
ZANTIV_END_TARGET_FUNCTIONS

#endif

namespace
{
void BlendGuidesIntoFrameNarrow(const GuideRows* guides, const float* weights, int count,
                                const StrandTransform& inverse, Vector3* points, int pointCount)
{
    const int rowLength = GuideRowLength(pointCount);
#if defined(__SSE2__)
    const GuideBlendRow rows[3] = {BroadcastGuideBlendRow(inverse, 0), BroadcastGuideBlendRow(inverse, 1),
                                   BroadcastGuideBlendRow(inverse, 2)};
    // The root is the first group's first lane.
    const MappedFour first = BlendAndMapFourPoints(guides, weights, count, rowLength, rows, 0);
    const __m128 root[3] = {_mm_shuffle_ps(first.x, first.x, 0), _mm_shuffle_ps(first.y, first.y, 0),
                            _mm_shuffle_ps(first.z, first.z, 0)};
    StoreFromRoot(first, root, pointCount < 4 ? pointCount : 4, points[0].data());
    for (int k = 4; k < pointCount; k += 4)
    {
        StoreFromRoot(BlendAndMapFourPoints(guides, weights, count, rowLength, rows, k), root,
                      pointCount - k < 4 ? pointCount - k : 4, points[k].data());
    }
#else
    const Vector3 root = inverse.transformPoint(BlendGuidePoint(guides, weights, count, rowLength, 0));
    for (int k = 0; k < pointCount; ++k)
    {
        points[k] = inverse.transformPoint(BlendGuidePoint(guides, weights, count, rowLength, k)) - root;
    }
#endif
}
} // namespace

void BlendGuidesIntoFrame(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount, GuideBlendWidth width)
{
    if (pointCount <= 0)
    {
        return;
    }
#if defined(__SSE2__)
    if (width == GuideBlendWidth::Wide && UsesAvx2())
    {
        BlendGuidesIntoFrameWide(guides, weights, count, inverse, points, pointCount);
        return;
    }
#else
    static_cast<void>(width);
#endif
    BlendGuidesIntoFrameNarrow(guides, weights, count, inverse, points, pointCount);
}

void BlendGuidesIntoFrame(const GuideRows* guides, const float* weights, int count, const StrandTransform& inverse,
                          Vector3* points, int pointCount)
{
    static const GuideBlendWidth width = UsesAvx2() ? GuideBlendWidth::Wide : GuideBlendWidth::Narrow;
    BlendGuidesIntoFrame(guides, weights, count, inverse, points, pointCount, width);
}

} // namespace Hirsuvel
} // namespace Zantiv
