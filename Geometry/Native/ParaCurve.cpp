// Point searches on parametric curves.
#include "Geometry/Native/ParaCurve.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::Geometry
{

template <int D, typename T>
typename ParaCurve<D, T>::Point ParaCurve<D, T>::Project(const HomogeneousPoint& h)
{
    Point point;
    const T w = h[D];
    for (int k = 0; k < D; ++k)
    {
        point[k] = w == T(0) ? T(0) : h[k] / w;
    }
    return point;
}

template <int D, typename T>
template <typename Measure>
T ParaCurve<D, T>::Refine(T& u, T error, T s, int sep, int maxIter, T um, T uM, Measure&& measure) const
{
    if (um < T(0))
    {
        um = firstKnot();
    }
    if (uM < T(0))
    {
        uM = lastKnot();
    }
    if (s < T(0))
    {
        s = uM - um;
    }
    T d = measure(u);
    if (d <= error || sep <= 0)
    {
        return d;
    }
    T step = s / static_cast<T>(sep);
    bool havePreviousLast = false;
    T previousLast = T(0);
    for (int pass = 0; pass < maxIter; ++pass)
    {
        T best = u;
        T last = d;
        const T low = std::max(um, u - s);
        const T high = std::min(uM, u + s);
        for (int k = 0;; ++k)
        {
            const T t = low + static_cast<T>(k) * step;
            if (!(t < high))
            {
                break;
            }
            const T sample = measure(t);
            last = sample;
            if (sample < d)
            {
                d = sample;
                best = t;
            }
        }
        u = best;
        if (d <= error || (havePreviousLast && d == previousLast))
        {
            break;
        }
        previousLast = last;
        havePreviousLast = true;
        s /= T(2);
        step = T(2) * s / static_cast<T>(sep);
        if (step < error)
        {
            break;
        }
    }
    return d;
}

template <int D, typename T>
T ParaCurve<D, T>::minimumDistanceSquared(const Point& p, T& u, T error, T s, int sep, int maxIter, T um, T uM) const
{
    return Refine(u, error, s, sep, maxIter, um, uM, [&](T t) { return (pointAt(t) - p).lengthSquared(); });
}

template <int D, typename T>
T ParaCurve<D, T>::closestToCoordinate(Point& out, int coordinate, T value, T& u, T error, T s, int sep, int maxIter,
                                       T um, T uM) const
{
    const T d = Refine(u, error, s, sep, maxIter, um, uM,
                       [&](T t)
                       {
                           const T difference = pointAt(t)[coordinate] - value;
                           return difference * difference;
                       });
    out = pointAt(u);
    return d;
}

template <int D, typename T>
T ParaCurve<D, T>::closestToY(Point& out, T y, T& u, T error, T s, int sep, int maxIter, T um, T uM) const
{
    return closestToCoordinate(out, 1, y, u, error, s, sep, maxIter, um, uM);
}

template <int D, typename T>
T ParaCurve<D, T>::closestToX(Point& out, T x, T& u, T error, T s, int sep, int maxIter, T um, T uM) const
{
    return closestToCoordinate(out, 0, x, u, error, s, sep, maxIter, um, uM);
}

template <int D, typename T>
T ParaCurve<D, T>::closestToZ(Point& out, T z, T& u, T error, T s, int sep, int maxIter, T um, T uM) const
{
    return closestToCoordinate(out, 2, z, u, error, s, sep, maxIter, um, uM);
}

template <int D, typename T>
T ParaCurve<D, T>::extremeCoordinate(bool findMin, int coordinate, T error, int sep, int maxIter, T um, T uM) const
{
    if (um < T(0))
    {
        um = firstKnot();
    }
    if (uM < T(0))
    {
        uM = lastKnot();
    }
    const auto better = [findMin](T a, T b) { return findMin ? a < b : a > b; };
    const auto value = [&](T t) { return pointAt(t)[coordinate]; };

    T bestU = um;
    T best = value(um);
    const T atEnd = value(uM);
    if (better(atEnd, best))
    {
        best = atEnd;
        bestU = uM;
    }
    if (sep <= 0)
    {
        return bestU;
    }

    T halfWidth = (uM - um) / T(2);
    for (int pass = 0; pass < maxIter; ++pass)
    {
        const T previousU = bestU;
        const T previous = best;
        T low = um;
        T high = uM;
        T step = (uM - um) / static_cast<T>(sep + 1);
        if (pass > 0)
        {
            halfWidth /= T(2);
            low = std::max(um, bestU - halfWidth);
            high = std::min(uM, bestU + halfWidth);
            step = T(2) * halfWidth / static_cast<T>(sep);
        }
        if (!(step >= error) || !(step > T(0)))
        {
            break;
        }
        for (int k = 0;; ++k)
        {
            const T t = low + static_cast<T>(k) * step;
            if (!(t <= high))
            {
                break;
            }
            const T sample = value(t);
            if (better(sample, best))
            {
                best = sample;
                bestU = t;
            }
        }
        if (pass > 0 && (std::abs(bestU - previousU) <= error || best == previous))
        {
            break;
        }
    }
    return bestU;
}

template class ParaCurve<3, float>;

} // namespace Zantiv::Geometry
