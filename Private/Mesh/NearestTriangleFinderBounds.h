// Lower bounds on the distance from a point to each triangle of a mesh, cheap enough to leave out most of the
// triangles a nearest-triangle search meets before measuring them exactly.
#pragma once

#include "Geometry/Native/Matrix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// Four planes per triangle: the triangle's own, and one through each edge, perpendicular to it and facing out.
/// Every point of the triangle lies within the thickness of its plane (the largest over the mesh, see
/// GetThickness) and on the inner side of the three edge planes, so that for a point p the offset from the plane
/// and the largest offset beyond an edge plane, added in quadrature, bound from below the squared distance from p
/// to any point of the triangle. The bound is exact where the closest point lies inside the triangle or on an edge
/// and less than the distance near a corner.
///
/// The planes are rounded outwards from double precision, so the bound holds for the float corners as given, in
/// real arithmetic; evaluating it in double precision (SquaredLowerBound) loses a few units in the last place of
/// the point's and the corners' magnitudes. Triangles whose planes cannot be made that tight (collinear or
/// coinciding corners, coordinates that are not finite) get no bound: SquaredLowerBound answers NaN for them.
class TriangleDistanceBounds
{
public:
    /// corners holds three vertex indices per triangle into vertices. A triangle with an index outside the
    /// vertices or a repeated index gets no bound. Failure: std::bad_alloc when storage cannot be obtained.
    TriangleDistanceBounds(const std::vector<Geometry::Vector3>& vertices, const std::vector<std::uint32_t>& corners);

    /// A lower bound on the squared distance from point to triangle, computed in double precision; NaN for a
    /// triangle without a bound. The triangle must be one of the mesh's. Does not fail.
    double SquaredLowerBound(const Geometry::Vector3& point, std::uint32_t triangle) const
    {
        const Planes& planes = planes_[triangle];
        double offsets[4];
        Offsets(planes, point, offsets);
        // NaN offsets (no bound) pass through: every comparison with them is false.
        const double across = std::fabs(offsets[0]) - thickness_;
        const double beside = std::max(offsets[1], std::max(offsets[2], offsets[3]));
        const double a = across > 0.0 ? across : (across <= 0.0 ? 0.0 : across);
        const double b = beside > 0.0 ? beside : 0.0;
        return (a * a + b * b) * kDeflation;
    }

    /// Starts fetching a triangle's planes into the cache.
    void Fetch(std::uint32_t triangle) const { __builtin_prefetch(&planes_[triangle]); }

    /// The most by which a corner's offset from its triangle's plane may differ from the plane's own (0 for a
    /// mesh without bounded triangles).
    double GetThickness() const { return thickness_; }

    /// How many triangles have a bound.
    std::size_t GetBoundedCount() const { return boundedCount_; }

    std::size_t GetMemoryBytes() const { return sizeof(*this) + planes_.capacity() * sizeof(Planes); }

private:
    /// The planes' normals (x, y, z) and offsets (w), plane k in element k: the triangle's own plane first, then
    /// the edge planes of its edges 0-1, 1-2 and 2-0. A NaN offset first marks a triangle without a bound.
    struct alignas(64) Planes
    {
        float x[4];
        float y[4];
        float z[4];
        float w[4];
    };

    /// The normals are unit vectors and each edge normal is perpendicular to the triangle's normal to within this
    /// much; the sum of two squared offsets along them is then at most 1 + 2 this much times the squared length of
    /// the offset. Its inverse, rounded down, scales the bound.
    static constexpr double kSkew = 1e-6;
    static constexpr double kDeflation = 1.0 / (1.0 + 4.0 * kSkew);

    static bool Bound(const Geometry::Vector3 (&corners)[3], Planes& planes, double& thickness);

    /// The point's offset from each plane, x·px + y·py + z·pz − w summed in that order in double precision; with
    /// SSE2 two planes at a time, the same operations on each.
    static void Offsets(const Planes& planes, const Geometry::Vector3& point, double (&offsets)[4])
    {
#if defined(__SSE2__)
        const __m128d px = _mm_set1_pd(double(point.x()));
        const __m128d py = _mm_set1_pd(double(point.y()));
        const __m128d pz = _mm_set1_pd(double(point.z()));
        const __m128 x = _mm_load_ps(planes.x);
        const __m128 y = _mm_load_ps(planes.y);
        const __m128 z = _mm_load_ps(planes.z);
        const __m128 w = _mm_load_ps(planes.w);
        const auto pair = [&](__m128 xs, __m128 ys, __m128 zs, __m128 ws)
        {
            const __m128d sum =
                _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(xs), px), _mm_mul_pd(_mm_cvtps_pd(ys), py)),
                           _mm_mul_pd(_mm_cvtps_pd(zs), pz));
            return _mm_sub_pd(sum, _mm_cvtps_pd(ws));
        };
        _mm_storeu_pd(offsets, pair(x, y, z, w));
        _mm_storeu_pd(offsets + 2,
                      pair(_mm_movehl_ps(x, x), _mm_movehl_ps(y, y), _mm_movehl_ps(z, z), _mm_movehl_ps(w, w)));
#else
        for (int k = 0; k < 4; ++k)
        {
            offsets[k] = double(planes.x[k]) * double(point.x()) + double(planes.y[k]) * double(point.y()) +
                         double(planes.z[k]) * double(point.z()) - double(planes.w[k]);
        }
#endif
    }

    std::vector<Planes> planes_;
    double thickness_ = 0.0;
    std::size_t boundedCount_ = 0;
};

} // namespace Zantiv::Hirsuvel
