// Test support: a set of curves held as polylines, evaluated by linear interpolation, standing in for the host's
// curve objects wherever the core samples curves.
#pragma once

#include "Private/ICurves.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace HairTestSupport
{

using Zantiv::Hirsuvel::Vector3;

// Each curve's parameter runs over [0, 1], evenly in point index, whether normalised or not (a curve whose own
// parameter range is [0, 1]). Tangents are the direction of the segment holding t.
class InMemoryCurves final : public Zantiv::Hirsuvel::ICurves
{
public:
    InMemoryCurves() = default;
    explicit InMemoryCurves(std::vector<std::vector<Vector3>> curves)
        : curves_(std::move(curves))
    {
    }

    void Add(std::vector<Vector3> points) { curves_.push_back(std::move(points)); }

    int GetCurveCount() const override { return int(curves_.size()); }

    Vector3 EvaluatePosition(int curveIndex, float t, bool /*normalizedParameter*/) const override
    {
        const std::vector<Vector3>& points = curves_[std::size_t(curveIndex)];
        if (points.size() < 2u)
        {
            return points.empty() ? Vector3(0.0f, 0.0f, 0.0f) : points[0];
        }
        int segment = 0;
        float local = 0.0f;
        Locate(points, t, segment, local);
        return points[std::size_t(segment)] * (1.0f - local) + points[std::size_t(segment) + 1u] * local;
    }

    Vector3 EvaluateTangent(int curveIndex, float t, bool /*normalizedParameter*/) const override
    {
        const std::vector<Vector3>& points = curves_[std::size_t(curveIndex)];
        if (points.size() < 2u)
        {
            return Vector3(0.0f, 0.0f, 0.0f);
        }
        int segment = 0;
        float local = 0.0f;
        Locate(points, t, segment, local);
        return points[std::size_t(segment) + 1u] - points[std::size_t(segment)];
    }

private:
    static void Locate(const std::vector<Vector3>& points, float t, int& segment, float& local)
    {
        const int segments = int(points.size()) - 1;
        const float position = t * float(segments);
        const float clamped = std::min(std::max(position, 0.0f), float(segments));
        segment = std::min(int(std::floor(clamped)), segments - 1);
        local = clamped - float(segment);
    }

    std::vector<std::vector<Vector3>> curves_;
};

} // namespace HairTestSupport
