#include "Private/Brushes/Paint.h"

#include "NativeTools/Log.h"
#include "Private/Brushes/IView3d.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

Paint::Paint(Parameters& parameters)
    : Base(parameters)
{
    changeTypes_ = GuidesChangeTypes();
    changeTypes_.data = true;
    includeRoots_ = true;
}

int Paint::QueryHost()
{
    return AskHost(4);
}

void Paint::UpdatePaintFrame()
{
    const StrandTransform view = parameters_->Get3dView().GetViewToWorldTransform();
    brushFrame_ = StrandTransform::LookAt(anchor_, view.column(2).Normalized(), Vector3(0.0f, 1.0f, 0.0f));
    depth_ = DistanceToEye(anchor_);
}

bool Paint::BrushPressed(const Vector2& point)
{
    const bool pressed = Base::BrushPressed(point);
    if (IsLineShape())
    {
        RecordLineStart(point);
        return pressed;
    }
    UpdatePaintFrame();
    return pressed;
}

void Paint::BrushMoved(const Vector2& previous, const Vector2& current, int /*modifiers*/)
{
    if (ExtendLineStroke(current))
    {
        return;
    }
    PaintStep(previous, current);
}

void Paint::PostCompute()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        UpdatePaintFrame();
        PaintStep(line.start, line.end);
    }
    Base::PostCompute();
}

void Paint::PaintStep(const Vector2& previous, const Vector2& current)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    if (editor == nullptr)
    {
        return;
    }
    if (editor->GetCurrentChannelIndex() == -1)
    {
        ZANTIV_LOG_WARNING("Please select a strand channel to paint");
        return;
    }
    ClearAffectedStrands();
    if (!UpdateAffectList(previous, current, false))
    {
        return;
    }
    RefreshVertexWeights();
    PaintStrands(previous, current, affectedStrands_);
    if (parameters_->IsMirrorEnabled())
    {
        PaintStrands(previous, current, mirroredAffectedStrands_);
    }
}

void Paint::PaintStrands(const Vector2& previous, const Vector2& current, const std::vector<int>& strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    const int channel = editor->GetCurrentChannelIndex();
    const float value = parameters_->paintValues_[0];
    const float speed = std::min(0.1f * (current - previous).length(), 1.0f);
    const bool perStrand = editor->IsCurrentChannelPerStrand();
    std::vector<float> weights;
    std::vector<float> values;
    for (int strand : strands)
    {
        int n = 0;
        if (!guides->GetStrandPointCounts(strand, 1, &n) || n <= 0)
        {
            continue;
        }
        float f = parameters_->GetStrength(true) * speed;
        if (parameters_->GetAffectSelectedOnly())
        {
            f *= GetSelectionWeight(*guides, strand);
        }
        f *= 0.7f;
        weights.assign(std::size_t(n), 0.0f);
        editor->GetVertexWeights(strand, 0, n, weights.data());
        if (perStrand)
        {
            if (channel < 0 || channel >= guides->GetStrandChannelCount(IHair::StrandDataType::PerStrand))
            {
                continue;
            }
            f *= 0.1f;
            float old = 0.0f;
            if (!guides->GetStrandChannelData(IHair::StrandDataType::PerStrand, channel, strand, 1, &old))
            {
                old = 0.0f;
            }
            const float blended = f * value + (1.0f - f) * old;
            guides->SetStrandChannelData(IHair::StrandDataType::PerStrand, channel, strand, 1, &blended);
            continue;
        }
        if (channel < 0 || channel >= guides->GetStrandChannelCount(IHair::StrandDataType::PerVertex))
        {
            continue;
        }
        int first = -1;
        if (!guides->GetStrandFirstVertexIndices(strand, 1, &first) || first < 0)
        {
            continue;
        }
        values.assign(std::size_t(n), 0.0f);
        if (!guides->GetStrandChannelData(IHair::StrandDataType::PerVertex, channel, first, n, values.data()))
        {
            continue;
        }
        for (int j = 0; j < n; ++j)
        {
            const float g = f * weights[std::size_t(j)];
            values[std::size_t(j)] = (1.0f - g) * values[std::size_t(j)] + g * value;
        }
        guides->SetStrandChannelData(IHair::StrandDataType::PerVertex, channel, first, n, values.data());
    }
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
