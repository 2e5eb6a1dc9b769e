// Profile-curve evaluation and tessellation.
#include "Geometry/Native/Interpolation.h"

#include "Geometry/Native/NearEqual.h"
#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>

namespace Zantiv::Geometry
{

Vector2 ClampedCubic(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h01 = 3.0f * t2 - 2.0f * t3;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h11 = t3 - t2;
    const float width = p2.x() - p1.x();

    Vector2 pt1 = (p2 - p0) * 0.5f;
    if (Zantiv::NearEqual(pt1.x(), 0.0f))
    {
        ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, "!Zantiv::NearEqual( pt1.x(), 0.0f )", nullptr);
        pt1 = Vector2(0.0f, 0.0f);
    }
    else
    {
        pt1 *= 1.0f - std::abs(std::min(0.0f, width - pt1.x())) / pt1.x();
    }

    Vector2 pt2 = (p3 - p1) * 0.5f;
    if (Zantiv::NearEqual(pt2.x(), 0.0f))
    {
        ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, "!Zantiv::NearEqual( pt2.x(), 0.0f )", nullptr);
        pt2 = Vector2(0.0f, 0.0f);
    }
    else
    {
        pt2 *= 1.0f - std::abs(std::min(0.0f, width - pt2.x())) / pt2.x();
    }

    return p1 * h00 + p2 * h01 + pt1 * h10 + pt2 * h11;
}

float EvaluateAsProfileCurve(const ProfileCurveKey* points, std::size_t count, float x)
{
    if (count == 0)
    {
        return 0.0f;
    }
    if (count == 1 || x < points[0].position)
    {
        return points[0].value;
    }
    if (x > points[count - 1].position)
    {
        return points[count - 1].value;
    }

    std::size_t index = 1;
    while (index < count && !(x < points[index].position + 1e-5f))
    {
        ++index;
    }
    if (index >= count)
    {
        // Only a coordinate that compares with no key (not a number) gets here.
        ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, "index < points.size()", nullptr);
        return 0.0f;
    }

    const ProfileCurveKey& left = points[index - 1];
    const ProfileCurveKey& right = points[index];
    if (left.interpolation == ProfileCurveInterpolation_Step)
    {
        return left.value;
    }
    const float d = right.position - left.position;
    if (std::abs(d) <= 1e-5f)
    {
        return left.value;
    }
    const float t = (x - left.position) / d;
    switch (left.interpolation)
    {
    case ProfileCurveInterpolation_Linear:
        return InterpolateLinear(left.value, right.value, t);
    case ProfileCurveInterpolation_Smooth:
        return InterpolateSmooth(left.value, right.value, t);
    case ProfileCurveInterpolation_Spline:
    {
        const Vector2 p0 = index >= 2 ? Vector2(points[index - 2].position, points[index - 2].value)
                                      : Vector2(left.position - d, left.value);
        const Vector2 p3 = index + 1 < count ? Vector2(points[index + 1].position, points[index + 1].value)
                                             : Vector2(right.position + d, right.value);
        return ClampedCubic(p0, Vector2(left.position, left.value), Vector2(right.position, right.value), p3, t).y();
    }
    default:
        return 0.0f;
    }
}

float EvaluateAsProfileCurve(const std::vector<ProfileCurveKey>& keys, float x)
{
    return EvaluateAsProfileCurve(keys.data(), keys.size(), x);
}

void SampleProfileCurve(const std::vector<float>& positions, const std::vector<float>& values,
                        const std::vector<int>& interpolations, std::vector<float>& xs, std::vector<float>& ys)
{
    if (positions.empty())
    {
        return;
    }
    xs.clear();
    ys.clear();
    xs.reserve(positions.size() * 3);
    ys.reserve(positions.size() * 3);
    if (positions.size() == 1)
    {
        const float value = values.empty() ? 0.0f : values[0];
        xs = {0.0f, 1.0f};
        ys = {value, value};
        return;
    }

    constexpr int SegmentSamples = 20;
    for (std::size_t k = 0; k + 1 < positions.size() && k + 1 < values.size(); ++k)
    {
        const float x0 = positions[k];
        const float x1 = positions[k + 1];
        const float y0 = values[k];
        const float y1 = values[k + 1];
        if (Zantiv::NearEqual(x0, x1))
        {
            continue;
        }
        switch (interpolations.at(k))
        {
        case ProfileCurveInterpolation_Step:
            xs.insert(xs.end(), {x0, x1, x1});
            ys.insert(ys.end(), {y0, y0, y1});
            break;
        case ProfileCurveInterpolation_Linear:
            xs.insert(xs.end(), {x0, x1});
            ys.insert(ys.end(), {y0, y1});
            break;
        case ProfileCurveInterpolation_Smooth:
            for (int s = 0; s <= SegmentSamples; ++s)
            {
                const float c = static_cast<float>(s) / SegmentSamples;
                xs.push_back((1.0f - c) * x0 + c * x1);
                ys.push_back(InterpolateSmooth(y0, y1, c));
            }
            break;
        case ProfileCurveInterpolation_Spline:
        {
            const Vector2 p0 = k > 0 ? Vector2(positions[k - 1], values[k - 1]) : Vector2(x0 - (x1 - x0), y0);
            const Vector2 p3 = k + 2 < values.size() && k + 2 < positions.size()
                                   ? Vector2(positions[k + 2], values[k + 2])
                                   : Vector2(x1 + (x1 - x0), y1);
            for (int s = 0; s <= SegmentSamples; ++s)
            {
                const Vector2 point =
                    ClampedCubic(p0, Vector2(x0, y0), Vector2(x1, y1), p3, static_cast<float>(s) / SegmentSamples);
                xs.push_back(point.x());
                ys.push_back(point.y());
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace Zantiv::Geometry
