#include "Private/CurveDiagramData.h"

#include "Geometry/Native/Interpolation.h"
#include "NativeTools/Assert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

static_assert(sizeof(CurveDiagramData::Knot) == 16, "a knot is four 32-bit fields");
static_assert(sizeof(CurveDiagramData::Knot) == sizeof(Geometry::ProfileCurveKey) &&
                  offsetof(CurveDiagramData::Knot, position) == offsetof(Geometry::ProfileCurveKey, position) &&
                  offsetof(CurveDiagramData::Knot, value) == offsetof(Geometry::ProfileCurveKey, value) &&
                  offsetof(CurveDiagramData::Knot, id) == offsetof(Geometry::ProfileCurveKey, entry) &&
                  offsetof(CurveDiagramData::Knot, interpolation) == offsetof(Geometry::ProfileCurveKey, interpolation),
              "knots are evaluated as profile-curve keys");

CurveDiagramData::CurveDiagramData()
{
    SetDefaultKnots(false);
}

float CurveDiagramData::Evaluate(float x) const
{
    return Geometry::EvaluateAsProfileCurve(reinterpret_cast<const Geometry::ProfileCurveKey*>(knots_.data()),
                                            knots_.size(), x);
}

float CurveDiagramData::GetSplinePoint(float x, const float* values, int count)
{
    const int spans = count - 3;
    if (spans <= 0)
    {
        ZANTIV_FAIL(std::to_string(spans));
        throw std::logic_error("Assert failed");
    }
    const float clamped = std::min(std::max(x, 0.0f), 1.0f);
    const float u = float(spans) * clamped;
    int span = int(u);
    if (span >= spans)
    {
        span = count - 4;
    }
    if (span < 0)
    {
        span = 0;
    }
    const float t = u - float(span);
    if (!ZANTIV_CHECK_MSG(span >= 0 && span < count, "span >= 0 && span < int( knotCount )"))
    {
        return 0.0f;
    }
    const float y0 = values[span];
    const float y1 = values[span + 1];
    const float y2 = values[span + 2];
    const float y3 = values[span + 3];
    return y1 + t * (0.5f * y2 - 0.5f * y0) + t * t * (y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3) +
           t * t * t * (1.5f * y1 - 0.5f * y0 - 1.5f * y2 + 0.5f * y3);
}

void CurveDiagramData::SetKnots(const std::vector<Knot>& knots, bool notify)
{
    if (&knots != &knots_)
    {
        knots_ = knots;
    }
    cacheValid_ = false;
    if (notify && listener_ != nullptr)
    {
        RebuildCache();
        listener_->OnCurveDiagramChanged(*this);
    }
}

void CurveDiagramData::UpdateKnotPositions()
{
    if (cacheValid_)
    {
        return;
    }
    RebuildCache();
}

void CurveDiagramData::RebuildCache()
{
    values_.clear();
    values_.reserve(knots_.size());
    for (std::size_t i = 0; i < knots_.size(); ++i)
    {
        values_.push_back(knots_[i].value);
        knots_[i].id = int(i);
    }
    cacheValid_ = true;
}

void CurveDiagramData::SetDefaultKnots(bool ascending)
{
    const float low = ascending ? 0.0f : 1.0f;
    const float high = ascending ? 1.0f : 0.0f;
    knots_ = {Knot{EndKnotStart, low, 0, DefaultInterpolation}, Knot{0.0f, low, 0, DefaultInterpolation},
              Knot{0.6f, 0.4f, 0, DefaultInterpolation}, Knot{1.0f, high, 0, DefaultInterpolation},
              Knot{EndKnotEnd, high, 0, DefaultInterpolation}};
    RebuildCache();
}

void CurveDiagramData::SetConstant(float value)
{
    knots_ = {Knot{EndKnotStart, value, 0, DefaultInterpolation}, Knot{0.0f, value, 1, DefaultInterpolation},
              Knot{0.6f, value, 2, DefaultInterpolation}, Knot{1.0f, value, 3, DefaultInterpolation},
              Knot{EndKnotEnd, value, 4, DefaultInterpolation}};
    RebuildCache();
}

void CurveDiagramData::SortKnots()
{
    std::stable_sort(knots_.begin(), knots_.end(),
                     [](const Knot& a, const Knot& b)
                     {
                         if (std::abs(a.position - b.position) < FLT_MIN)
                         {
                             return a.id < b.id;
                         }
                         return a.position < b.position;
                     });
}

bool CurveDiagramData::HasValidSelection() const
{
    // Only interior knots are ever selected; the end knots follow their neighbours.
    return selectedKnot_ >= 1 && selectedKnot_ + 1 < int(knots_.size());
}

float CurveDiagramData::AdjustValue(float value, bool clampNegative, bool mirrorNegative)
{
    if (value < 0.0f && clampNegative)
    {
        return mirrorNegative ? -value : 0.0f;
    }
    return value;
}

void CurveDiagramData::Notify(bool notify)
{
    if (notify && listener_ != nullptr)
    {
        listener_->OnCurveDiagramChanged(*this);
    }
}

int CurveDiagramData::SelectOrAddKnot(float position, float value, bool allowAdd, bool clampNegative, bool notify,
                                      bool mirrorNegative)
{
    int selected = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        selectedKnot_ = -1;
        value = AdjustValue(value, clampNegative, mirrorNegative);
        position = std::min(std::max(position, 0.0f), 1.0f);
        for (int i = 1; i + 1 < int(knots_.size()); ++i)
        {
            if (std::abs(knots_[std::size_t(i)].position - position) < pickTolerance_)
            {
                selectedKnot_ = i;
                break;
            }
        }
        if (selectedKnot_ < 0 && allowAdd)
        {
            if (!cacheValid_)
            {
                RebuildCache();
            }
            const int id = int(knots_.size());
            knots_.push_back(Knot{position, value, id, DefaultInterpolation});
            SortKnots();
            for (int i = 0; i < int(knots_.size()); ++i)
            {
                if (knots_[std::size_t(i)].id == id)
                {
                    selectedKnot_ = i;
                    break;
                }
            }
            RebuildCache();
        }
        selected = selectedKnot_;
    }
    Notify(notify);
    return selected;
}

int CurveDiagramData::MoveSelectedKnot(float position, float value, bool clampNegative, bool notify,
                                       bool mirrorNegative)
{
    int selected = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!HasValidSelection())
        {
            selectedKnot_ = -1;
            return -1;
        }
        if (!cacheValid_)
        {
            RebuildCache();
        }
        Knot& knot = knots_[std::size_t(selectedKnot_)];
        knot.position = std::min(std::max(position, 0.0f), 1.0f);
        knot.value = AdjustValue(value, clampNegative, mirrorNegative);
        const int id = knot.id;
        SortKnots();
        selectedKnot_ = -1;
        for (int i = 0; i < int(knots_.size()); ++i)
        {
            if (knots_[std::size_t(i)].id == id)
            {
                selectedKnot_ = i;
                break;
            }
        }
        const int last = int(knots_.size()) - 1;
        if (selectedKnot_ == 1)
        {
            knots_.front().value = knots_[1].value;
        }
        else if (selectedKnot_ == last - 1)
        {
            knots_.back().value = knots_[std::size_t(last - 1)].value;
        }
        RebuildCache();
        selected = selectedKnot_;
    }
    Notify(notify);
    return selected;
}

void CurveDiagramData::DeleteSelectedKnot(bool notify)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!HasValidSelection())
        {
            selectedKnot_ = -1;
            return;
        }
        knots_.erase(knots_.begin() + selectedKnot_);
        // The index would now name the knot that followed (possibly an end knot): nothing stays selected.
        selectedKnot_ = -1;
        RebuildCache();
    }
    Notify(notify);
}

void CurveDiagramData::SetSelectedKnotInterpolation(int interpolation, bool notify)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!HasValidSelection())
        {
            selectedKnot_ = -1;
            return;
        }
        knots_[std::size_t(selectedKnot_)].interpolation = interpolation;
        const int last = int(knots_.size()) - 1;
        if (selectedKnot_ == 1)
        {
            knots_.front().interpolation = interpolation;
        }
        if (selectedKnot_ == last - 1)
        {
            knots_.back().interpolation = interpolation;
        }
        RebuildCache();
    }
    Notify(notify);
}

void CurveDiagramData::StoreKnots()
{
    savedKnots_ = knots_;
}

void CurveDiagramData::RestoreKnots()
{
    if (savedKnots_.size() < 2)
    {
        return;
    }
    knots_ = savedKnots_;
    selectedKnot_ = -1;
    RebuildCache();
}

void CurveDiagramData::Save(std::vector<float>& out) const
{
    if (!ZANTIV_CHECK(knots_.size() >= 2))
    {
        return;
    }
    out.resize(2 * (knots_.size() - 2));
    for (std::size_t k = 1; k + 1 < knots_.size(); ++k)
    {
        out[2 * (k - 1)] = knots_[k].position;
        out[2 * (k - 1) + 1] = knots_[k].value;
    }
}

void CurveDiagramData::Load(const float* values, int count)
{
    if (count > 0 && values != nullptr)
    {
        const int interior = count / 2;
        knots_.resize(std::size_t(interior + 2), Knot{0.0f, 0.0f, 0, 0});
        knots_.front().position = EndKnotStart;
        knots_.back().position = EndKnotEnd;
        for (int k = 1; k <= interior; ++k)
        {
            knots_[std::size_t(k)].position = values[2 * k - 2];
            knots_[std::size_t(k)].value = values[2 * k - 1];
        }
        knots_.front().value = knots_[1].value;
        knots_.back().value = knots_[knots_.size() - 2].value;
    }
    selectedKnot_ = -1;
    RebuildCache();
    Notify(true);
}

} // namespace Hirsuvel
} // namespace Zantiv
