// The squared distances from a point to four triangles at once, as the triangle box tree estimates them while it
// searches. The closest-triangle grid proves answers with the same floats, so both call this one routine.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__GNUC__)
#include <immintrin.h>
#define HV_TRIANGLE_DISTANCE_WIDE 1
#endif
#endif

namespace Zantiv::Geometry
{

namespace TriangleDistanceLanes
{
#if defined(__SSE2__)
inline __m128 Dot(const __m128 a[3], const __m128 b[3])
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a[0], b[0]), _mm_mul_ps(a[1], b[1])), _mm_mul_ps(a[2], b[2]));
}

// |origin + t edge|^2 for t = clamp(-origin . edge / edge . edge, 0, 1): the squared distance from the point to a
// segment, origin being the segment's start minus the point.
inline __m128 SegmentDistance(const __m128 origin[3], const __m128 edge[3])
{
    const __m128 along = _mm_div_ps(_mm_sub_ps(_mm_setzero_ps(), Dot(origin, edge)), Dot(edge, edge));
    // A NaN parameter (a zero edge) becomes 0: _mm_max_ps returns its second operand then.
    const __m128 t = _mm_min_ps(_mm_max_ps(along, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128 offset[3];
    for (int k = 0; k < 3; ++k)
    {
        offset[k] = _mm_add_ps(origin[k], _mm_mul_ps(t, edge[k]));
    }
    return Dot(offset, offset);
}
#else
// The squared distance from the point to segment origin + t edge, origin being its start minus the point.
inline float SegmentDistance(const Matrix<3, 1, float>& origin, const Matrix<3, 1, float>& edge)
{
    const float along = -origin.dot(edge) / edge.lengthSquared();
    const float t = along > 0.0f ? std::min(along, 1.0f) : 0.0f;
    return (origin + edge * t).lengthSquared();
}
#endif

#if defined(HV_TRIANGLE_DISTANCE_WIDE)
__attribute__((target("avx"), always_inline)) inline __m256 DotWide(const __m256 a[3], const __m256 b[3])
{
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(a[0], b[0]), _mm256_mul_ps(a[1], b[1])),
                         _mm256_mul_ps(a[2], b[2]));
}

// SegmentDistance eight lanes at once.
__attribute__((target("avx"), always_inline)) inline __m256 SegmentDistanceWide(const __m256 origin[3],
                                                                                const __m256 edge[3])
{
    const __m256 along = _mm256_div_ps(_mm256_sub_ps(_mm256_setzero_ps(), DotWide(origin, edge)), DotWide(edge, edge));
    const __m256 t = _mm256_min_ps(_mm256_max_ps(along, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    __m256 offset[3];
    for (int k = 0; k < 3; ++k)
    {
        offset[k] = _mm256_add_ps(origin[k], _mm256_mul_ps(t, edge[k]));
    }
    return DotWide(offset, offset);
}
#endif
} // namespace TriangleDistanceLanes

/// Squared distances from point to the four triangles whose corners are given lane by lane (corner[v][k][lane] is
/// coordinate k of corner v, rows 16-byte aligned): to the plane where the point projects inside a triangle,
/// otherwise to the nearest edge. Lanes with NaN corners give NaN.
inline void EstimateTriangleDistances(const float (&corner)[3][3][4], const Matrix<3, 1, float>& point,
                                      float estimate[4])
{
#if defined(__SSE2__)
    using TriangleDistanceLanes::Dot;
    using TriangleDistanceLanes::SegmentDistance;
    __m128 origin[3];
    __m128 e0[3];
    __m128 e1[3];
    __m128 originB[3];
    __m128 e2[3];
    for (int k = 0; k < 3; ++k)
    {
        const __m128 a = _mm_load_ps(corner[0][k]);
        const __m128 b = _mm_load_ps(corner[1][k]);
        const __m128 c = _mm_load_ps(corner[2][k]);
        origin[k] = _mm_sub_ps(a, _mm_set1_ps(point[k]));
        e0[k] = _mm_sub_ps(b, a);
        e1[k] = _mm_sub_ps(c, a);
        originB[k] = _mm_sub_ps(b, _mm_set1_ps(point[k]));
        e2[k] = _mm_sub_ps(c, b);
    }
    const __m128 zero = _mm_setzero_ps();
    const __m128 d00 = Dot(e0, e0);
    const __m128 d01 = Dot(e0, e1);
    const __m128 d11 = Dot(e1, e1);
    const __m128 d20 = _mm_sub_ps(zero, Dot(origin, e0));
    const __m128 d21 = _mm_sub_ps(zero, Dot(origin, e1));
    const __m128 det = _mm_sub_ps(_mm_mul_ps(d00, d11), _mm_mul_ps(d01, d01));
    const __m128 s = _mm_sub_ps(_mm_mul_ps(d11, d20), _mm_mul_ps(d01, d21));
    const __m128 t = _mm_sub_ps(_mm_mul_ps(d00, d21), _mm_mul_ps(d01, d20));
    const __m128 inside = _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(s, zero), _mm_cmpge_ps(t, zero)),
                                     _mm_and_ps(_mm_cmple_ps(_mm_add_ps(s, t), det), _mm_cmpgt_ps(det, zero)));
    const __m128 u = _mm_div_ps(s, det);
    const __m128 v = _mm_div_ps(t, det);
    __m128 offset[3];
    for (int k = 0; k < 3; ++k)
    {
        offset[k] = _mm_add_ps(origin[k], _mm_add_ps(_mm_mul_ps(u, e0[k]), _mm_mul_ps(v, e1[k])));
    }
    const __m128 plane = Dot(offset, offset);
    const __m128 edges =
        _mm_min_ps(SegmentDistance(origin, e0), _mm_min_ps(SegmentDistance(origin, e1), SegmentDistance(originB, e2)));
    _mm_storeu_ps(estimate, _mm_or_ps(_mm_and_ps(inside, plane), _mm_andnot_ps(inside, edges)));
#else
    using Vector3 = Matrix<3, 1, float>;
    using TriangleDistanceLanes::SegmentDistance;
    for (int lane = 0; lane < 4; ++lane)
    {
        const auto at = [&](int v) { return Vector3(corner[v][0][lane], corner[v][1][lane], corner[v][2][lane]); };
        const Vector3 a = at(0);
        const Vector3 b = at(1);
        const Vector3 c = at(2);
        const Vector3 origin = a - point;
        const Vector3 e0 = b - a;
        const Vector3 e1 = c - a;
        const float d00 = e0.dot(e0);
        const float d01 = e0.dot(e1);
        const float d11 = e1.dot(e1);
        const float d20 = -origin.dot(e0);
        const float d21 = -origin.dot(e1);
        const float det = d00 * d11 - d01 * d01;
        const float s = d11 * d20 - d01 * d21;
        const float t = d00 * d21 - d01 * d20;
        if (s >= 0.0f && t >= 0.0f && s + t <= det && det > 0.0f)
        {
            estimate[lane] = (origin + e0 * (s / det) + e1 * (t / det)).lengthSquared();
        }
        else
        {
            estimate[lane] = std::min(SegmentDistance(origin, e0),
                                      std::min(SegmentDistance(origin, e1), SegmentDistance(b - point, c - b)));
        }
    }
#endif
}

#if defined(HV_TRIANGLE_DISTANCE_WIDE)
/// EstimateTriangleDistances for eight triangles at once, corner[v][k] holding coordinate k of corner v of every
/// lane's triangle: the same operations in the same order, so the same value in every lane. Only for processors
/// with AVX (callers ask __builtin_cpu_supports("avx")).
__attribute__((target("avx"), always_inline)) inline __m256
EstimateTriangleDistancesWide(const __m256 (&corner)[3][3], const Matrix<3, 1, float>& point)
{
    using TriangleDistanceLanes::DotWide;
    using TriangleDistanceLanes::SegmentDistanceWide;
    __m256 origin[3];
    __m256 e0[3];
    __m256 e1[3];
    __m256 originB[3];
    __m256 e2[3];
    for (int k = 0; k < 3; ++k)
    {
        const __m256 p = _mm256_set1_ps(point[k]);
        origin[k] = _mm256_sub_ps(corner[0][k], p);
        e0[k] = _mm256_sub_ps(corner[1][k], corner[0][k]);
        e1[k] = _mm256_sub_ps(corner[2][k], corner[0][k]);
        originB[k] = _mm256_sub_ps(corner[1][k], p);
        e2[k] = _mm256_sub_ps(corner[2][k], corner[1][k]);
    }
    const __m256 zero = _mm256_setzero_ps();
    const __m256 d00 = DotWide(e0, e0);
    const __m256 d01 = DotWide(e0, e1);
    const __m256 d11 = DotWide(e1, e1);
    const __m256 d20 = _mm256_sub_ps(zero, DotWide(origin, e0));
    const __m256 d21 = _mm256_sub_ps(zero, DotWide(origin, e1));
    const __m256 det = _mm256_sub_ps(_mm256_mul_ps(d00, d11), _mm256_mul_ps(d01, d01));
    const __m256 s = _mm256_sub_ps(_mm256_mul_ps(d11, d20), _mm256_mul_ps(d01, d21));
    const __m256 t = _mm256_sub_ps(_mm256_mul_ps(d00, d21), _mm256_mul_ps(d01, d20));
    const __m256 inside = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(s, zero, _CMP_GE_OQ), _mm256_cmp_ps(t, zero, _CMP_GE_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(_mm256_add_ps(s, t), det, _CMP_LE_OQ), _mm256_cmp_ps(det, zero, _CMP_GT_OQ)));
    const __m256 u = _mm256_div_ps(s, det);
    const __m256 v = _mm256_div_ps(t, det);
    __m256 offset[3];
    for (int k = 0; k < 3; ++k)
    {
        offset[k] = _mm256_add_ps(origin[k], _mm256_add_ps(_mm256_mul_ps(u, e0[k]), _mm256_mul_ps(v, e1[k])));
    }
    const __m256 plane = DotWide(offset, offset);
    const __m256 edges =
        _mm256_min_ps(SegmentDistanceWide(origin, e0),
                      _mm256_min_ps(SegmentDistanceWide(origin, e1), SegmentDistanceWide(originB, e2)));
    return _mm256_or_ps(_mm256_and_ps(inside, plane), _mm256_andnot_ps(inside, edges));
}
#endif

} // namespace Zantiv::Geometry
