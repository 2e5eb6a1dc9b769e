#include "Private/Frames/PolylineFrames.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

void PolylineFrames::Set(Span<const Vector3> points)
{
    points_ = points;
    frames_.clear();
    const int count = points.size();
    if (count < 2)
    {
        return;
    }
    frames_.reserve(std::size_t(count - 1));
    const Vector3 firstSegment = points[1] - points[0];
    Vector3 up(0.0f, 1.0f, 0.0f);
    if (std::abs(std::abs(firstSegment.dot(Vector3(0.0f, 1.0f, 0.0f))) - 1.0f) < 1e-6f)
    {
        up = Vector3(0.0f, 0.0f, 1.0f);
    }
    for (int k = 1; k < count; ++k)
    {
        const Vector3 direction = (points[k] - points[k - 1]).Normalized();
        const StrandTransform frame = StrandTransform::LookAt(points[k], direction, up);
        frames_.push_back(frame);
        up = frame.column(1);
    }
}

StrandTransform PolylineFrames::GetTransformAt(float x) const
{
    const int count = points_.size();
    const int frameCount = int(frames_.size());
    if (frameCount == 0)
    {
        StrandTransform identity = StrandTransform::Identity();
        if (count > 0)
        {
            identity.setColumn(3, points_[0]);
        }
        return identity;
    }
    const float s = std::max(float(frameCount) * x, 0.0f);
    const int k = int(std::floor(s));
    Vector3 translation;
    if (k < count - 1)
    {
        const float f = s - float(k);
        translation = (1.0f - f) * points_[k] + f * points_[k + 1];
    }
    else
    {
        translation = points_[k];
    }

    StrandTransform result;
    const int m = int(std::floor(s + 0.5f));
    if (m < 1)
    {
        result = frames_.front();
    }
    else if (m > frameCount - 1)
    {
        result = frames_.back();
    }
    else
    {
        const float f = s + 0.5f - float(m);
        const StrandTransform& a = frames_[std::size_t(m - 1)];
        const StrandTransform& b = frames_[std::size_t(m)];
        for (int column = 0; column < 3; ++column)
        {
            for (int row = 0; row < 3; ++row)
            {
                result(row, column) = (1.0f - f) * a(row, column) + f * b(row, column);
            }
        }
    }
    result.setColumn(3, translation);
    return result;
}

} // namespace Hirsuvel
} // namespace Zantiv
