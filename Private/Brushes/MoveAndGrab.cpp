#include "Private/Brushes/MoveAndGrab.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

// Move ---------------------------------------------------------------------------------------------------------

Move::Move(Parameters& parameters)
    : ElasticBase(parameters)
{
    changeTypes_.roots = false;
    kelvinletType_ = int(KelvinletType::Grab);
}

int Move::QueryHost()
{
    return AskHost(3);
}

bool Move::BrushPressed(const Vector2& point)
{
    if (parameters_->GetUseElasticBrush())
    {
        return BrushPressedElastic(point);
    }
    RecordLineStart(point);
    return Base::BrushPressed(point);
}

void Move::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (parameters_->GetUseElasticBrush())
    {
        BrushMovedElastic(previous, current, modifiers);
        return;
    }
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    Base::BrushMoved(previous, current, modifiers);
    RefreshVertexWeights();
    TranslateStep(previous, current);
}

void Move::PostCompute()
{
    if (parameters_->GetUseElasticBrush())
    {
        PostComputeElastic();
        return;
    }
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        Base::BrushMoved(line.start, line.end, line.modifiers);
        RefreshVertexWeights();
        TranslateStep(line.start, line.end);
    }
    FinishAffectedStrands(parameters_->GetResampleStrands(), false, true);
    Base::PostCompute();
}

// Grab ---------------------------------------------------------------------------------------------------------

Grab::Grab(Parameters& parameters)
    : ElasticBase(parameters)
{
    kelvinletType_ = int(KelvinletType::Grab);
}

int Grab::QueryHost()
{
    return AskHost(1);
}

bool Grab::BrushPressed(const Vector2& point)
{
    if (parameters_->GetUseElasticBrush())
    {
        return BrushPressedElastic(point);
    }
    RecordLineStart(point);
    const bool pressed = Base::BrushPressed(point);
    // The weights of the press stay in force for the whole stroke.
    UpdateVertexWeights(false);
    anchored_ = !parameters_->GetIsCenterMoving();
    return pressed;
}

void Grab::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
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
    TranslateStep(previous, current);
}

void Grab::PostCompute()
{
    if (parameters_->GetUseElasticBrush())
    {
        PostComputeElastic();
        return;
    }
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        ClearAffectedStrands();
        if (UpdateAffectList(line.start, line.end, false))
        {
            UpdateVertexWeights(false);
            TranslateStep(line.start, line.end);
        }
    }
    FinishAffectedStrands(parameters_->GetResampleStrands(), false, true);
    Base::PostCompute();
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
