#include "Private/Brushes/CutAndGrowShrink.h"

#include "NativeTools/Assert.h"
#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

Vector3 GetArcLengthPoint(const std::vector<Vector3>& polyline, float t)
{
    if (polyline.empty())
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const float total = PolylineLength(polyline);
    if (!(total > 0.0f))
    {
        return polyline.front();
    }
    float accumulated = 0.0f;
    for (std::size_t j = 1; j < polyline.size(); ++j)
    {
        const float share = (polyline[j] - polyline[j - 1]).length() / total;
        if (accumulated - 1e-5f <= t && t <= accumulated + share + 1e-5f)
        {
            const float f = share < 1e-5f ? 0.0f : (t - accumulated) / share;
            return polyline[j - 1] * (1.0f - f) + polyline[j] * f;
        }
        accumulated += share;
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

// Cut ----------------------------------------------------------------------------------------------------------

Cut::Cut(Parameters& parameters)
    : Base(parameters)
{
    changeTypes_.roots = false;
    surfaceToggleAllowed_ = false;
}

int Cut::QueryHost()
{
    return AskHost(0);
}

bool Cut::BrushPressed(const Vector2& point)
{
    if (IsLineShape())
    {
        RecordLineStart(point);
        return Base::BrushPressed(LineStroke::Get().start);
    }
    const bool pressed = Base::BrushPressed(point);
    if (pressed)
    {
        BrushMoved(point, point, 0);
    }
    return pressed;
}

void Cut::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (ExtendLineStroke(current))
    {
        return;
    }
    Base::BrushMoved(previous, current, modifiers);
    UpdateVertexWeights(true);
    CutStrands(affectedStrands_);
    if (parameters_->IsMirrorEnabled())
    {
        CutStrands(mirroredAffectedStrands_);
    }
}

void Cut::PostCompute()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        Base::BrushMoved(line.start, line.end, 0);
        UpdateVertexWeights(true);
        CutStrands(affectedStrands_);
        if (parameters_->IsMirrorEnabled())
        {
            CutStrands(mirroredAffectedStrands_);
        }
        line.active = false;
    }
    Base::PostCompute();
}

void Cut::CutStrands(const std::vector<int>& strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    std::vector<Vector3> points;
    std::vector<float> weights;
    for (int strand : strands)
    {
        if (!ReadStrandPoints(*guides, strand, CoordinateSpace_Strand, points) || points.size() < 2 ||
            !(PolylineLength(points) > 0.0f))
        {
            continue;
        }
        const int n = int(points.size());
        weights.assign(std::size_t(n), 0.0f);
        editor->GetVertexWeights(strand, 0, n, weights.data());
        int k = 1;
        while (k < n && !(weights[std::size_t(k)] > 0.0f))
        {
            ++k;
        }
        if (k >= n)
        {
            continue;
        }
        const float w = weights[std::size_t(k)];
        const Vector3 tip = points[std::size_t(k - 1)] * w + points[std::size_t(k)] * (1.0f - w);
        const std::vector<Vector3> before = points;
        const float kept = float(k) / float(n - 1);
        for (int u = 1; u < n; ++u)
        {
            const float t = std::clamp(float(u) / float(n - 1) * kept, 0.0f, 1.0f);
            points[std::size_t(u)] = GetArcLengthPoint(before, t);
        }
        points[std::size_t(n - 1)] = tip;
        guides->SetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Strand);
    }
}

// Grow/Shrink --------------------------------------------------------------------------------------------------

GrowShrink::GrowShrink(Parameters& parameters)
    : Base(parameters)
{
}

int GrowShrink::QueryHost()
{
    return AskHost(2);
}

void GrowShrink::CaptureStrands(const std::vector<int>& strands, std::vector<std::vector<Vector3>>& captured)
{
    captured.clear();
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetGuides() : nullptr;
    for (int strand : strands)
    {
        std::vector<Vector3> points;
        if (guides != nullptr)
        {
            ReadStrandPoints(*guides, strand, CoordinateSpace_Strand, points);
        }
        captured.push_back(std::move(points));
    }
}

bool GrowShrink::BrushPressed(const Vector2& point)
{
    RecordLineStart(point);
    if (!Base::BrushPressed(point))
    {
        return false;
    }
    CaptureStrands(affectedStrands_, capturedMain_);
    if (parameters_->IsMirrorEnabled())
    {
        CaptureStrands(mirroredAffectedStrands_, capturedMirror_);
    }
    lengthScale_ = 1.0f;
    return true;
}

void GrowShrink::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    lengthScale_ =
        std::max(lengthScale_ + parameters_->GetStrength(true) * (previous.y() - current.y()) * 0.01f, 0.001f);
    ScaleGuides(previous, current, modifiers & Modifier_Alt, affectedStrands_, capturedMain_);
    if (parameters_->IsMirrorEnabled())
    {
        ScaleGuides(previous, current, modifiers & Modifier_Alt, mirroredAffectedStrands_, capturedMirror_);
    }
}

void GrowShrink::PostCompute()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        PressAlongLine(line.start, line.end);
        if (!surfaceMode_)
        {
            brushFrame_ = ViewerFacingFrame(anchor_);
        }
        CaptureStrands(affectedStrands_, capturedMain_);
        if (parameters_->IsMirrorEnabled())
        {
            CaptureStrands(mirroredAffectedStrands_, capturedMirror_);
        }
        lengthScale_ =
            std::max(1.0f + parameters_->GetStrength(true) * (line.start.y() - line.end.y()) * 0.01f, 0.001f);
        ScaleGuides(line.start, line.end, line.modifiers & Modifier_Alt, affectedStrands_, capturedMain_);
        if (parameters_->IsMirrorEnabled())
        {
            ScaleGuides(line.start, line.end, line.modifiers & Modifier_Alt, mirroredAffectedStrands_, capturedMirror_);
        }
        line.modifiers = 0;
    }
    capturedMain_.clear();
    capturedMirror_.clear();
    Base::PostCompute();
}

void GrowShrink::ScaleGuides(const Vector2& previous, const Vector2& current, int /*flag*/,
                             const std::vector<int>& strands, const std::vector<std::vector<Vector3>>& captured)
{
    const float change = parameters_->GetStrength(true) * (previous.y() - current.y()) * 0.01f;
    const std::vector<std::vector<Vector3>>& lineStrips = captured;
    const std::vector<int>& strandIndices = strands;
    if (!ZANTIV_CHECK(lineStrips.size() == strandIndices.size()))
    {
        return;
    }
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    const float minimum = parameters_->GetMinLimiter();
    const float maximum = parameters_->GetMaxLimiter();
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < strandIndices.size(); ++i)
    {
        const int strand = strandIndices[i];
        const std::vector<Vector3>& shape = lineStrips[i];
        const float length = PolylineLength(shape);
        // A strand of one point, or of no length at the press, has nothing to scale.
        if (!ReadStrandPoints(*guides, strand, CoordinateSpace_Strand, points) || points.size() < 2 ||
            shape.size() < 2 || !(length > 0.0f))
        {
            continue;
        }
        const int n = int(points.size());
        const float segments = float(n - 1);
        float step = lengthScale_ / segments;
        float segment = length * step;
        // Outside the limits a strand may only move toward them: growing snaps up to the minimum, shrinking down
        // to the maximum, anything else keeps it.
        const bool withinLimits = minimum / segments < segment && segment < maximum / segments;
        if (!withinLimits)
        {
            if (segment < minimum / segments && change > 0.0f)
            {
                segment = minimum / segments;
            }
            else if (segment > maximum / segments && change < 0.0f)
            {
                segment = maximum / segments;
            }
            else
            {
                guides->SetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Strand);
                continue;
            }
            step = segment / length;
        }
        for (int v = 1; v < n; ++v)
        {
            const float t = float(v) * step;
            if (t <= 1.0f)
            {
                points[std::size_t(v)] = GetArcLengthPoint(shape, std::clamp(t, 0.0f, 1.0f));
            }
            else if (v >= 2)
            {
                points[std::size_t(v)] = points[std::size_t(v - 1)] * 2.0f - points[std::size_t(v - 2)];
            }
            else
            {
                points[1] = points[0] + Vector3(0.0f, 0.0f, 1.0f) * segment;
            }
        }
        guides->SetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Strand);
    }
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
