#include "Private/CurveManipulator.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
float Distance(const Vector3& a, const Vector3& b)
{
    return (a - b).length();
}

} // namespace

CurveManipulator::CurveManipulator(Vector3* points, int count)
    : points_(points)
    , count_(count)
{
    ZANTIV_REQUIRE(points == nullptr ? count == 0 : count >= 0, std::out_of_range);
}

Vector3& CurveManipulator::At(int index)
{
    ZANTIV_REQUIRE(0 <= index && index < count_, std::out_of_range);
    return points_[index];
}

void CurveManipulator::PreserveTotalLength(Span<const Vector3> originalPoints, bool stretchLastSegment)
{
    if (originalPoints.size() != count_)
    {
        RaiseAssertFailure<std::logic_error>("originalPoints.size() == curvePoints_.size()", "", ZANTIV_LOCATION);
    }
    const int n = count_;
    const std::vector<Vector3> path(points_, points_ + n);
    double referenceLength = 0.0; // T
    double newLength = 0.0;       // R
    double pathLength = 0.0;      // G: path length of the old curve up to path[k - 1]
    int k = 1;
    for (int i = 1; i < n; ++i)
    {
        const double e = Distance(originalPoints[i], originalPoints[i - 1]);
        const double target = (referenceLength - newLength) + (referenceLength + e);
        referenceLength += e;
        while (k < n)
        {
            const double segment = Distance(path[std::size_t(k)], path[std::size_t(k - 1)]);
            if (pathLength + segment >= target || k == n - 1)
            {
                if (segment > 0.0)
                {
                    const float t = float((pathLength + segment - target) / segment);
                    At(i) = path[std::size_t(k)] * (1.0f - t) + path[std::size_t(k - 1)] * t;
                }
                else
                {
                    // A zero-length segment gives no direction to move along.
                    At(i) = path[std::size_t(k)];
                }
                break;
            }
            pathLength += segment;
            ++k;
        }
        newLength += Distance(At(i), At(i - 1));
        if (stretchLastSegment && i == n - 1)
        {
            const float last = Distance(At(i - 1), At(i));
            if (last > 0.0f)
            {
                const float u = 1.0f + float(referenceLength - newLength) / last;
                At(i) = At(i) * u + At(i - 1) * (1.0f - u);
            }
        }
    }
}

Vector3 FindPointAtDistance(const Vector3& a, const Vector3& b, const Vector3& centre, float r, bool extend)
{
    const Vector3 direction = b - a;
    const float m = direction.length();
    if (m < 1e-5f)
    {
        return a;
    }
    const Vector3 u = direction / m;
    const Vector3 w = a - centre;
    const float d = w.length();
    if (w.cross(direction).length() <= 9.9999994e-11f * d * m)
    {
        return centre + u * r;
    }
    const float t0 = -u.dot(w);
    const float s = std::sqrt(std::max(0.0f, r * r - d * d + t0 * t0));
    if (extend || t0 < 0.0f || d <= r)
    {
        const float t = (t0 <= m || extend) ? t0 + s : t0 - s;
        const Vector3 x = a + u * t;
        return centre + (x - centre).Normalized() * r;
    }
    return centre + (a - centre) * (r / d);
}

void CurveManipulator::FollowPath(Span<const Vector3> reference, bool extendEverySegment)
{
    const int n = count_;
    if (n < 2)
    {
        return;
    }
    const std::vector<Vector3> path(points_, points_ + n);
    int j = 0;
    float h = 0.0f;
    float segment = Distance(path[1], path[0]);
    float s = 0.0f;
    const int last = std::min(reference.size(), n);
    for (int i = 1; i < last; ++i)
    {
        const float e = Distance(reference[i - 1], reference[i]);
        s += e;
        while (s > h + segment && j < n - 2)
        {
            h += segment;
            ++j;
            segment = Distance(path[std::size_t(j + 1)], path[std::size_t(j)]);
        }
        At(i) = FindPointAtDistance(path[std::size_t(j)], path[std::size_t(j + 1)], At(i - 1), e,
                                    extendEverySegment || j == n - 2);
    }
}

void CurveManipulator::RestoreLengthsFromRoot(Span<const Vector3> reference)
{
    for (int i = 1; i < count_; ++i)
    {
        const float length = Distance(reference[i - 1], reference[i]);
        At(i) = At(i - 1) + (At(i) - At(i - 1)).Normalized() * length;
    }
}

void CurveManipulator::RestoreLengthsFromPivot(Span<const Vector3> reference, int pivot)
{
    const int n = count_;
    const int p = std::min(std::max(pivot, 1), std::max(n - 1, 1));
    for (int j = p - 1; j >= 1; --j)
    {
        const float length = Distance(reference[j + 1], reference[j]);
        At(j) = At(j + 1) + (At(j) - At(j + 1)).Normalized() * length;
    }
    if (n >= 2)
    {
        RestoreLengthsFromRoot(reference);
    }
}

void CurveManipulator::Relax(float blend, float distance, Span<const float> weights, int window)
{
    const int n = count_;
    if (window < 2 || n <= window)
    {
        return;
    }
    for (int v = 0; v <= n - window - 1; ++v)
    {
        const Vector3 a = At(v);
        const Vector3 b = At(v + window);
        const float d = Distance(b, a);
        if (d < 1e-5f)
        {
            continue;
        }
        const float amount = std::min(1.0f, distance / d) * blend;
        for (int k = v + 1; k <= v + window - 1; ++k)
        {
            const float t = float(k - v) / float(window);
            const Vector3 target = a * (1.0f - t) + b * t;
            if (weights[k - 1] > 1e-5f)
            {
                At(k) += (target - At(k)) * amount;
            }
        }
    }
}

void CurveManipulator::ResampleUniformly()
{
    const int n = count_;
    if (n < 3)
    {
        return;
    }
    float total = 0.0f;
    for (int i = 1; i < n; ++i)
    {
        total += Distance(At(i), At(i - 1));
    }
    const float spacing = total / float(n - 1);
    const std::vector<Vector3> path(points_, points_ + n);
    int j = 0;
    float segment = Distance(path[1], path[0]);
    float remaining = segment;
    for (int k = 1; k < n; ++k)
    {
        while (remaining < spacing && j < n - 2)
        {
            ++j;
            segment = Distance(path[std::size_t(j + 1)], path[std::size_t(j)]);
            remaining += segment;
        }
        remaining -= spacing;
        At(k) = path[std::size_t(j)] +
                (path[std::size_t(j + 1)] - path[std::size_t(j)]).Normalized() * (segment - remaining);
    }
}

void CurveManipulator::ApplyToCurve(Span<const Vector3> reference, std::vector<Vector3>& curve, bool extendEverySegment)
{
    CurveManipulator manipulator(curve.data(), int(curve.size()));
    manipulator.FollowPath(reference, extendEverySegment);
}

void MoveStrandPoints(std::vector<Vector3>& points, Span<const float> weights, const Vector3& displacement,
                      bool optimize, bool keepLengths, int iterations, float strength, bool totalLengthOnly)
{
    const int passes = std::max(iterations, 1);
    const std::vector<Vector3> original = keepLengths ? points : std::vector<Vector3>();
    const Vector3 step = displacement * (1.0f / float(passes));
    const int n = int(points.size());
    const auto applyStep = [&]()
    {
        for (int k = 1; k < n && k - 1 < weights.size(); ++k)
        {
            points[std::size_t(k)] += step * weights[k - 1] * strength;
        }
    };
    CurveManipulator manipulator(points.data(), n);
    applyStep();
    if (optimize && !keepLengths)
    {
        manipulator.Relax(1.0f, (step * strength).length(), weights, 2);
    }
    if (!keepLengths)
    {
        return;
    }
    int pivot = 1;
    if (!weights.empty())
    {
        pivot = 1 + int(std::max_element(weights.begin(), weights.end()) - weights.begin());
    }
    for (int pass = 0; pass < passes; ++pass)
    {
        if (pass > 0)
        {
            applyStep();
        }
        if (totalLengthOnly)
        {
            manipulator.PreserveTotalLength(MakeSpan(original), true);
        }
        else if (optimize)
        {
            manipulator.RestoreLengthsFromPivot(MakeSpan(original), pivot);
        }
        else
        {
            manipulator.RestoreLengthsFromRoot(MakeSpan(original));
        }
    }
}

void OptimizeStrandShape(std::vector<Vector3>& points, Span<const float> weights, float dragLength, bool keepLengths,
                         float amount)
{
    const std::vector<Vector3> original = keepLengths ? points : std::vector<Vector3>();
    CurveManipulator manipulator(points.data(), int(points.size()));
    manipulator.Relax(std::min(amount / 10.0f, 1.0f), dragLength * amount, weights, 2);
    if (keepLengths)
    {
        manipulator.FollowPath(MakeSpan(original), false);
    }
}

void ResampleStrandPoints(std::vector<Vector3>& points)
{
    CurveManipulator manipulator(points.data(), int(points.size()));
    manipulator.ResampleUniformly();
}

void PreserveStrandLength(Span<const Vector3> reference, std::vector<Vector3>& curve, bool stretchLastSegment)
{
    CurveManipulator manipulator(curve.data(), int(curve.size()));
    manipulator.PreserveTotalLength(reference, stretchLastSegment);
}

} // namespace Hirsuvel
} // namespace Zantiv
