// Planes that bound point-triangle distances from below, rounded outwards.
#include "Private/Mesh/NearestTriangleFinderBounds.h"

#include "NativeTools/ParallelFor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace Zantiv::Hirsuvel
{
// Named after the file: the library's sources are compiled in batches, where file-local helpers would meet.
namespace TriangleDistanceBoundsHelpers
{

struct Vec
{
    double x, y, z;
};

Vec ToVec(const Geometry::Vector3& v)
{
    return {v.x(), v.y(), v.z()};
}

Vec operator-(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec Cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The vector over its length, rounded to float; zero when it has no direction.
Geometry::Vector3 UnitFloat(const Vec& v)
{
    const double length = std::sqrt(Dot(v, v));
    if (!(length > 0.0) || !std::isfinite(length))
    {
        return Geometry::Vector3(0.0f, 0.0f, 0.0f);
    }
    return Geometry::Vector3(float(v.x / length), float(v.y / length), float(v.z / length));
}

// Bounds on the offset n·v of a float point along a float normal: the products are exact in double precision and
// the two additions lose at most two roundings of the sum of the products' magnitudes.
struct Offset
{
    double low;
    double high;
};

Offset OffsetAlong(const Geometry::Vector3& n, const Geometry::Vector3& v)
{
    const double terms[3] = {double(n.x()) * double(v.x()), double(n.y()) * double(v.y()),
                             double(n.z()) * double(v.z())};
    const double sum = terms[0] + terms[1] + terms[2];
    const double error = 4.0 * DBL_EPSILON * (std::fabs(terms[0]) + std::fabs(terms[1]) + std::fabs(terms[2]));
    return {sum - error, sum + error};
}

// The smallest float at or above value.
float RoundUp(double value)
{
    const float rounded = float(value);
    return double(rounded) >= value ? rounded : std::nextafter(rounded, std::numeric_limits<float>::infinity());
}

double NormSquared(const Geometry::Vector3& v)
{
    return Dot(ToVec(v), ToVec(v));
}

// Whether n and m are unit vectors and perpendicular to within skew.
bool IsNearlyOrthonormal(const Geometry::Vector3& n, const Geometry::Vector3& m, double skew)
{
    return NormSquared(n) <= 1.0 + skew && NormSquared(m) <= 1.0 + skew && std::fabs(Dot(ToVec(n), ToVec(m))) <= skew;
}

} // namespace TriangleDistanceBoundsHelpers

TriangleDistanceBounds::TriangleDistanceBounds(const std::vector<Geometry::Vector3>& vertices,
                                               const std::vector<std::uint32_t>& corners)
    : planes_(corners.size() / 3)
{
    using namespace TriangleDistanceBoundsHelpers;
    float extent = 0.0f;
    for (const Geometry::Vector3& v : vertices)
    {
        for (int k = 0; k < 3; ++k)
        {
            if (std::isfinite(v[k]))
            {
                extent = std::max(extent, std::fabs(v[k]));
            }
        }
    }
    // Thicker planes would blunt every triangle's bound: such a triangle goes without one.
    const double thickest = 2.0 * double(FLT_EPSILON) * double(extent);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each triangle's thickness, NaN for one without a bound; the planes are built in parallel blocks.
    std::vector<double> thickness(planes_.size(), std::numeric_limits<double>::quiet_NaN());
    const bool built = ParallelFor(
        0, int(planes_.size()),
        [&](int first, int last)
        {
            for (std::size_t t = std::size_t(first); t < std::size_t(last); ++t)
            {
                const std::uint32_t* c = &corners[3 * t];
                Planes& planes = planes_[t];
                double own = 0.0;
                const bool usable = c[0] < vertices.size() && c[1] < vertices.size() && c[2] < vertices.size() &&
                                    c[0] != c[1] && c[1] != c[2] && c[0] != c[2];
                if (usable && Bound({vertices[c[0]], vertices[c[1]], vertices[c[2]]}, planes, own) && own <= thickest)
                {
                    thickness[t] = own;
                }
                else
                {
                    std::fill(std::begin(planes.w), std::end(planes.w), nan);
                }
            }
        },
        4096);
    for (std::size_t t = 0; t < planes_.size(); ++t)
    {
        if (!built)
        {
            // A failed block may have left planes unset: no triangle keeps a bound.
            std::fill(std::begin(planes_[t].w), std::end(planes_[t].w), nan);
        }
        else if (!std::isnan(thickness[t]))
        {
            thickness_ = std::max(thickness_, thickness[t]);
            ++boundedCount_;
        }
    }
}

bool TriangleDistanceBounds::Bound(const Geometry::Vector3 (&corners)[3], Planes& planes, double& thickness)
{
    using namespace TriangleDistanceBoundsHelpers;
    for (const Geometry::Vector3& corner : corners)
    {
        if (!std::isfinite(corner.x()) || !std::isfinite(corner.y()) || !std::isfinite(corner.z()))
        {
            return false;
        }
    }
    const Vec v[3] = {ToVec(corners[0]), ToVec(corners[1]), ToVec(corners[2])};
    const Vec normal = Cross(v[1] - v[0], v[2] - v[0]);
    const Geometry::Vector3 n = UnitFloat(normal);
    if (!(NormSquared(n) > 0.5))
    {
        return false;
    }

    // The triangle's plane: its offset in the middle of the corners' offsets, the thickness the most by which a
    // corner's offset differs from it.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Geometry::Vector3& corner : corners)
    {
        const Offset offset = OffsetAlong(n, corner);
        low = std::min(low, offset.low);
        high = std::max(high, offset.high);
    }
    const float middle = float(0.5 * (low + high));
    thickness = std::max(high - double(middle), double(middle) - low) * (1.0 + 4.0 * DBL_EPSILON);
    planes.x[0] = n.x();
    planes.y[0] = n.y();
    planes.z[0] = n.z();
    planes.w[0] = middle;

    // Each edge's plane faces away from the opposite corner and holds all three corners on its inner side.
    for (int e = 0; e < 3; ++e)
    {
        const Vec& from = v[e];
        const Vec& to = v[(e + 1) % 3];
        const Vec& opposite = v[(e + 2) % 3];
        Vec out = Cross(to - from, normal);
        if (Dot(out, opposite - from) > 0.0)
        {
            out = {-out.x, -out.y, -out.z};
        }
        const Geometry::Vector3 m = UnitFloat(out);
        if (!(NormSquared(m) > 0.5) || !IsNearlyOrthonormal(n, m, kSkew))
        {
            return false;
        }
        double reach = -std::numeric_limits<double>::infinity();
        for (const Geometry::Vector3& corner : corners)
        {
            reach = std::max(reach, OffsetAlong(m, corner).high);
        }
        planes.x[e + 1] = m.x();
        planes.y[e + 1] = m.y();
        planes.z[e + 1] = m.z();
        planes.w[e + 1] = RoundUp(reach);
    }
    return std::isfinite(thickness) && std::isfinite(planes.w[0]) && std::isfinite(planes.w[1]) &&
           std::isfinite(planes.w[2]) && std::isfinite(planes.w[3]);
}

} // namespace Zantiv::Hirsuvel
