// Polyline length, resampling, simplification and smoothing.
#include "Geometry/Native/LineStrip.h"

#include "Geometry/Native/NurbsCurve.h"
#include "NativeTools/Assert.h"

#include <cmath>
#include <stdexcept>

namespace Zantiv::Geometry
{

template <int N, typename T>
T LineStrip<N, T>::GetLength(const std::vector<Point>& points)
{
    T length = T(0);
    for (std::size_t k = 1; k < points.size(); ++k)
    {
        length += (points[k] - points[k - 1]).length();
    }
    return length;
}

template <int N, typename T>
void LineStrip<N, T>::ResampleByIndex(std::vector<Point>& points, int count)
{
    if (points.empty() || count <= 0)
    {
        points.clear();
        return;
    }
    std::vector<Point> result(static_cast<std::size_t>(count));
    const int n = static_cast<int>(points.size());
    const T last = static_cast<T>(n - 1);
    for (int i = 0; i < count; ++i)
    {
        const T t = count == 1 ? T(0) : last * (static_cast<T>(i) / static_cast<T>(count - 1));
        int k = static_cast<int>(std::floor(t));
        k = k < 0 ? 0 : (k > n - 1 ? n - 1 : k);
        const T f = t - static_cast<T>(k);
        if (k < n - 1)
        {
            result[static_cast<std::size_t>(i)] =
                points[static_cast<std::size_t>(k)] * (T(1) - f) + points[static_cast<std::size_t>(k) + 1] * f;
        }
        else
        {
            result[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(k)] * (T(1) - f);
        }
    }
    points = std::move(result);
}

template <int N, typename T>
void LineStrip<N, T>::ResampleByLength(std::vector<Point>& points, int count)
{
    if (points.empty() || count <= 0)
    {
        points.clear();
        return;
    }
    const std::size_t n = points.size();
    const T length = GetLength(points);
    if (count == 1 || n == 1 || !(length > T(0)))
    {
        points.assign(static_cast<std::size_t>(count), points[0]);
        return;
    }

    std::vector<Point> result(static_cast<std::size_t>(count), Point::Zero());
    std::size_t j = 1;
    T covered = T(0);
    for (int i = 0; i < count; ++i)
    {
        const T s = static_cast<T>(i) / static_cast<T>(count - 1);
        while (j < n)
        {
            const T g = (points[j] - points[j - 1]).length() / length;
            if (s < covered - T(1e-5) || s > covered + g + T(1e-5))
            {
                covered += g;
                ++j;
                continue;
            }
            const T f = g >= T(1e-5) ? (s - covered) / g : T(0);
            result[static_cast<std::size_t>(i)] = points[j - 1] * (T(1) - f) + points[j] * f;
            break;
        }
    }
    points = std::move(result);
}

template <int N, typename T>
void LineStrip<N, T>::SimplifyByMinimumDistance(std::vector<Point>& points, T minimumDistance)
{
    const std::size_t knotCount = points.size();
    ZANTIV_REQUIRE(knotCount > 0, std::logic_error);
    std::vector<Point> kept;
    kept.reserve(knotCount);
    kept.push_back(points[0]);
    for (std::size_t i = 1; i < knotCount; ++i)
    {
        if ((points[i] - points[i - 1]).length() >= minimumDistance)
        {
            kept.push_back(points[i]);
        }
    }
    points = std::move(kept);
}

template <int N, typename T>
void LineStrip<N, T>::SmoothRunningAverage(std::vector<Point>& points, T amount)
{
    const std::size_t knotCount = points.size();
    ZANTIV_REQUIRE(knotCount > 1, std::logic_error);
    if (knotCount < 3)
    {
        return;
    }
    Point previous = points[0];
    for (std::size_t i = 1; i + 1 < knotCount; ++i)
    {
        const Point current = points[i];
        const Point middle = previous * T(0.5) + points[i + 1] * T(0.5);
        points[i] = current + (middle - current) * amount;
        previous = current;
    }
}

template <int N, typename T>
void LineStrip<N, T>::SmoothWithNurbs(std::vector<Point>& points, T amount)
{
    const std::size_t count = points.size();
    if (count < 3)
    {
        return;
    }
    for (std::size_t k = 1; k < count; ++k)
    {
        bool coincide = true;
        for (int c = 0; c < N; ++c)
        {
            coincide = coincide && std::abs(points[k][c] - points[k - 1][c]) <= T(1e-5);
        }
        if (coincide)
        {
            return;
        }
    }

    int controlPointCount = static_cast<int>(static_cast<T>(count) * (T(1) - amount));
    if (controlPointCount < 4)
    {
        controlPointCount = 4;
    }
    NurbsCurve<N, T> curve;
    if (!curve.leastSquares(points, 3, controlPointCount))
    {
        return;
    }

    // Evaluate everything first, so a curve that went wrong cannot leave a half-written strand.
    std::vector<Point> smoothed(count - 2);
    for (std::size_t i = 1; i + 1 < count; ++i)
    {
        const T u = static_cast<T>(i) / static_cast<T>(count - 1);
        smoothed[i - 1] = curve.pointAt(u);
        for (int c = 0; c < N; ++c)
        {
            if (!std::isfinite(smoothed[i - 1][c]))
            {
                return;
            }
        }
    }
    for (std::size_t i = 1; i + 1 < count; ++i)
    {
        points[i] = smoothed[i - 1];
    }
}

template class LineStrip<3, float>;

} // namespace Zantiv::Geometry
