// CurveTable: a curve's values at the evenly spaced fractions of a strand's points (point i of n at i / (n - 1), a
// lone point at 0), kept for the last point count asked. A loop over strands that mostly share one point count
// evaluates the curve once per point of that count instead of once per point of every strand. One table per
// thread: it is rebuilt in place.
#pragma once

#include "Private/IFunction.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class CurveTable
{
public:
    // The curve's values for count points (none for count <= 0), evaluated again only when the curve or the count
    // differs from the last call.
    const std::vector<float>& For(const IFunction<float, float>& curve, int count)
    {
        if (&curve != curve_ || count != int(values_.size()))
        {
            curve_ = &curve;
            values_.resize(std::size_t(count > 0 ? count : 0));
            for (int i = 0; i < count; ++i)
            {
                values_[std::size_t(i)] = curve.Evaluate(count > 1 ? float(i) / float(count - 1) : 0.0f);
            }
        }
        return values_;
    }

private:
    const IFunction<float, float>* curve_ = nullptr;
    std::vector<float> values_;
};

} // namespace Hirsuvel
} // namespace Zantiv
