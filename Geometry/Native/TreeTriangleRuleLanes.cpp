// The tree's triangle rule eight points at a time: every lane forms the products, sums and quotients the scalar rule
// forms, in the same order, and the rule's branches become selections of lanes, so each point keeps its bits.
#include "Geometry/Native/TreeTriangleRuleLanes.h"

#include "Geometry/Native/AabbTree.h"

#include <limits>

#if defined(__SSE2__) && defined(__GNUC__)
#include <immintrin.h>
// The lanes need GNU target attributes and __builtin_cpu_supports besides the intrinsics; without
// this macro the scalar loop at the end does all the points.
#define HV_TREE_RULE_LANES 1
#endif

namespace Zantiv::Geometry
{

namespace
{

#if defined(HV_TREE_RULE_LANES)
// Eight vectors, coordinate by coordinate.
struct WideVectors
{
    __m256 v[3];
};

// The attribute lets this function use AVX whatever the rest of the program is built for, so the
// lanes may be entered only after the processor check in ClosestPointsOnTreeTriangles.
__attribute__((target("avx"))) WideVectors WideSub(const WideVectors& a, const WideVectors& b)
{
    return {{_mm256_sub_ps(a.v[0], b.v[0]), _mm256_sub_ps(a.v[1], b.v[1]), _mm256_sub_ps(a.v[2], b.v[2])}};
}

__attribute__((target("avx"))) WideVectors WideAdd(const WideVectors& a, const WideVectors& b)
{
    return {{_mm256_add_ps(a.v[0], b.v[0]), _mm256_add_ps(a.v[1], b.v[1]), _mm256_add_ps(a.v[2], b.v[2])}};
}

__attribute__((target("avx"))) WideVectors WideScale(const WideVectors& a, __m256 factor)
{
    return {{_mm256_mul_ps(a.v[0], factor), _mm256_mul_ps(a.v[1], factor), _mm256_mul_ps(a.v[2], factor)}};
}

// Summed from zero, as Vector3::dot sums.
__attribute__((target("avx"))) __m256 WideDot(const WideVectors& a, const WideVectors& b)
{
    // Adding to zero is not idle: a first product of -0 becomes +0, so a zero sum keeps the sign
    // that summing from zero gives.
    __m256 sum = _mm256_add_ps(_mm256_setzero_ps(), _mm256_mul_ps(a.v[0], b.v[0]));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(a.v[1], b.v[1]));
    return _mm256_add_ps(sum, _mm256_mul_ps(a.v[2], b.v[2]));
}

__attribute__((target("avx"))) WideVectors WideCross(const WideVectors& a, const WideVectors& b)
{
    return {{_mm256_sub_ps(_mm256_mul_ps(a.v[1], b.v[2]), _mm256_mul_ps(a.v[2], b.v[1])),
             _mm256_sub_ps(_mm256_mul_ps(a.v[2], b.v[0]), _mm256_mul_ps(a.v[0], b.v[2])),
             _mm256_sub_ps(_mm256_mul_ps(a.v[0], b.v[1]), _mm256_mul_ps(a.v[1], b.v[0]))}};
}

// The lanes of a where mask is set, of b elsewhere.
__attribute__((target("avx"))) WideVectors WideSelect(__m256 mask, const WideVectors& a, const WideVectors& b)
{
    // blendv takes its second operand where the mask's sign bit is set, hence b before a. The
    // masks passed here come from comparisons, whose lanes are all ones or all zeros.
    return {{_mm256_blendv_ps(b.v[0], a.v[0], mask), _mm256_blendv_ps(b.v[1], a.v[1], mask),
             _mm256_blendv_ps(b.v[2], a.v[2], mask)}};
}

// The scalar rule's EdgePoint: the foot of p on the line s-e where it falls within the segment, else the nearer end.
__attribute__((target("avx"))) WideVectors WideEdgePoints(const WideVectors& p, const WideVectors& s,
                                                          const WideVectors& e)
{
    const WideVectors d = WideSub(e, s);
    const WideVectors sp = WideSub(s, p);
    const __m256 dd = WideDot(d, d);
    // sp runs from p to s, so t is minus the usual parameter and q subtracts d * t. For s = (0, 0,
    // 0), e = (4, 0, 0) and p = (1, 2, 0), t = -4 / 16 = -0.25 and q = (1, 0, 0).
    const __m256 t = _mm256_div_ps(WideDot(d, sp), dd);
    // p + sp equals s only up to rounding; putting s in its place could change the last bits.
    const WideVectors q = WideSub(WideAdd(p, sp), WideScale(d, t));
    const WideVectors fromMiddle = WideSub(WideAdd(s, WideScale(d, _mm256_set1_ps(0.5f))), q);
    // q lies within the segment when it is at most half a length from the middle, compared
    // squared: 1 <= 0.25 * 16 in the example above. A zero edge makes t and q NaN, so this ordered
    // comparison fails and an end is chosen.
    const __m256 within =
        _mm256_cmp_ps(WideDot(fromMiddle, fromMiddle), _mm256_mul_ps(_mm256_set1_ps(0.25f), dd), _CMP_LE_OQ);
    const WideVectors ep = WideSub(e, p);
    // Strictly nearer, so equal distances choose s.
    const __m256 endNearer = _mm256_cmp_ps(WideDot(ep, ep), WideDot(sp, sp), _CMP_LT_OQ);
    return WideSelect(within, q, WideSelect(endNearer, e, s));
}

// Where p lies outside edge s-e, its point on the edge replaces best when nearer, or when best has no distance yet.
__attribute__((target("avx"))) void WideConsiderEdge(__m256 outside, const WideVectors& p, const WideVectors& s,
                                                     const WideVectors& e, WideVectors& best, __m256& bestDistance)
{
    const __m256 infinity = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    const WideVectors x = WideEdgePoints(p, s, e);
    const WideVectors offset = WideSub(x, p);
    const __m256 distance = WideDot(offset, offset);
    // The first edge p is outside of meets an infinite bestDistance and is taken even if its
    // distance is NaN. After a NaN neither comparison can hold, so that point stays.
    const __m256 take = _mm256_and_ps(outside, _mm256_or_ps(_mm256_cmp_ps(distance, bestDistance, _CMP_LT_OQ),
                                                            _mm256_cmp_ps(bestDistance, infinity, _CMP_EQ_OQ)));
    best = WideSelect(take, x, best);
    bestDistance = _mm256_blendv_ps(bestDistance, distance, take);
}

__attribute__((target("avx"))) WideVectors WideClosestPoints(const WideVectors& p, const WideVectors& a,
                                                             const WideVectors& b, const WideVectors& c)
{
    const __m256 zero = _mm256_setzero_ps();
    const WideVectors ab = WideSub(b, a);
    const WideVectors bc = WideSub(c, b);
    const WideVectors pa = WideSub(p, a);
    const WideVectors n = WideCross(ab, bc);
    // A negative value puts p beyond the edge, on the side away from the triangle; zero, with p
    // level with the edge, counts as inside. A zero normal puts p outside no edge, so the lane
    // takes the projection and its 0 / 0.
    const __m256 outsideAB = _mm256_cmp_ps(WideDot(n, WideCross(ab, pa)), zero, _CMP_LT_OQ);
    const __m256 outsideBC = _mm256_cmp_ps(WideDot(n, WideCross(bc, WideSub(p, b))), zero, _CMP_LT_OQ);
    // a is an end of this edge as well, so pa serves again instead of p - c.
    const __m256 outsideCA = _mm256_cmp_ps(WideDot(n, WideCross(WideSub(a, c), pa)), zero, _CMP_LT_OQ);
    const __m256 inside = _mm256_andnot_ps(_mm256_or_ps(_mm256_or_ps(outsideAB, outsideBC), outsideCA),
                                           _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and p = (0.25, 0.25, 2), n is (0, 0, 1), the
    // quotient is 2 / 1 and the projection (0.25, 0.25, 0).
    const WideVectors projected = WideSub(p, WideScale(n, _mm256_div_ps(WideDot(pa, n), WideDot(n, n))));
    // Outside, the nearest of the edges p lies outside of, the first on ties; a NaN distance is taken only first.
    const __m256 infinity = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    // These zeros do not reach the result: a lane outside some edge takes a point from the first
    // such edge, and the other lanes take projected.
    WideVectors best = {{zero, zero, zero}};
    __m256 bestDistance = infinity;
    WideConsiderEdge(outsideAB, p, a, b, best, bestDistance);
    WideConsiderEdge(outsideBC, p, b, c, best, bestDistance);
    WideConsiderEdge(outsideCA, p, c, a, best, bestDistance);
    return WideSelect(inside, projected, best);
}

__attribute__((target("avx"))) void ClosestPointsWide(const Vector3* points, const std::array<Vector3, 3>* corners,
                                                      Vector3* closest)
{
    // Indexed by point or corner, then coordinate, then lane, so that each innermost row fills one
    // register. The aligned loads and stores below require the 32-byte alignment.
    alignas(32) float values[4][3][8];
    for (int lane = 0; lane < 8; ++lane)
    {
        for (int k = 0; k < 3; ++k)
        {
            values[0][k][lane] = points[lane][k];
            for (int corner = 0; corner < 3; ++corner)
            {
                values[1 + corner][k][lane] = corners[lane][std::size_t(corner)][k];
            }
        }
    }
    WideVectors loaded[4];
    for (int v = 0; v < 4; ++v)
    {
        for (int k = 0; k < 3; ++k)
        {
            loaded[v].v[k] = _mm256_load_ps(values[v][k]);
        }
    }
    const WideVectors x = WideClosestPoints(loaded[0], loaded[1], loaded[2], loaded[3]);
    for (int k = 0; k < 3; ++k)
    {
        // The points are already in registers, so their rows can be reused for the result.
        _mm256_store_ps(values[0][k], x.v[k]);
    }
    for (int lane = 0; lane < 8; ++lane)
    {
        closest[lane] = Vector3(values[0][0][lane], values[0][1][lane], values[0][2][lane]);
    }
}
#endif

} // namespace

void ClosestPointsOnTreeTriangles(const Vector3* points, const std::array<Vector3, 3>* corners, std::size_t count,
                                  Vector3* closest)
{
    std::size_t k = 0;
#if defined(HV_TREE_RULE_LANES)
    // The processor is asked once, on the first call.
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide)
    {
        // Full groups only: with count 19 this loop does points 0 to 15 and the scalar loop 16 to
        // 18.
        for (; k + 8 <= count; k += 8)
        {
            ClosestPointsWide(points + k, corners + k, closest + k);
        }
    }
#endif
    for (; k < count; ++k)
    {
        closest[k] = AabbTree::ClosestPointOnTriangle(points[k], corners[k][0], corners[k][1], corners[k][2]);
    }
}

} // namespace Zantiv::Geometry
