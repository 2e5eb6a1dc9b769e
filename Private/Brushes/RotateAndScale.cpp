#include "Private/Brushes/RotateAndScale.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

Vector3 RotateField(const Vector3& point, float sign)
{
    return Vector3(-point.x() - sign * point.y(), sign * point.x() - point.y(), 0.0f);
}

Vector3 ScaleField(const Vector3& point, float sign)
{
    return Vector3(sign * point.x(), sign * point.y(), 0.0f);
}

FieldCombBrush::FieldCombBrush(Parameters& parameters, DirectionField field)
    : ElasticBase(parameters)
    , field_(field)
{
    anchored_ = true;
}

void FieldCombBrush::CombLists(const Vector2& previous, const Vector2& current)
{
    CombStrandsTowardsField(previous, current, affectedStrands_, brushFrame_, field_);
    if (parameters_->IsMirrorEnabled())
    {
        CombStrandsTowardsField(previous, current, mirroredAffectedStrands_,
                                parameters_->GetMirrorTransform() * brushFrame_, field_);
    }
}

bool FieldCombBrush::BrushPressed(const Vector2& point)
{
    if (parameters_->GetUseElasticBrush())
    {
        return BrushPressedElastic(point);
    }
    RecordLineStart(point);
    const bool pressed = Base::BrushPressed(point);
    // The comb frame faces the camera, on the surface too.
    brushFrame_ = ViewerFacingFrame(anchor_);
    anchored_ = !parameters_->GetIsCenterMoving();
    return pressed;
}

void FieldCombBrush::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (parameters_->GetUseElasticBrush())
    {
        BrushMovedElastic(previous, current, modifiers);
        return;
    }
    if (ExtendLineStroke(current))
    {
        return;
    }
    Base::BrushMoved(previous, current, modifiers);
    if (surfaceMode_)
    {
        UpdateSurfaceBrushFrame(current);
    }
    RefreshVertexWeights();
    CombLists(previous, current);
}

void FieldCombBrush::PostCompute()
{
    if (parameters_->GetUseElasticBrush())
    {
        PostComputeElastic();
        return;
    }
    if (IsLineShape())
    {
        // The press only recorded the start: the release repeats the press-time set-up for the whole line.
        LineStroke& line = LineStroke::Get();
        line.active = false;
        PressAlongLine(line.start, line.end);
        brushFrame_ = ViewerFacingFrame(anchor_);
        if (surfaceMode_)
        {
            UpdateSurfaceBrushFrame(line.end);
        }
        RefreshVertexWeights();
        CombLists(line.start, line.end);
    }
    Base::PostCompute();
}

Rotate::Rotate(Parameters& parameters)
    : FieldCombBrush(parameters, &RotateField)
{
    kelvinletType_ = int(KelvinletType::Twist);
}

int Rotate::QueryHost()
{
    return AskHost(6);
}

Scale::Scale(Parameters& parameters)
    : FieldCombBrush(parameters, &ScaleField)
{
}

int Scale::QueryHost()
{
    return AskHost(7);
}

bool Scale::BrushPressed(const Vector2& point)
{
    kelvinletType_ = parameters_->GetPinch() ? int(KelvinletType::Pinch) : int(KelvinletType::Scale);
    return FieldCombBrush::BrushPressed(point);
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
