#include "Private/Brushes/SmoothAndRevert.h"

#include "Geometry/Native/LineStrip.h"
#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/Brushes/CutAndGrowShrink.h"
#include "Private/CurveManipulator.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <algorithm>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

namespace
{

int PointCount(const IHair& hair, int strand)
{
    int count = -1;
    if (!hair.GetStrandPointCounts(strand, 1, &count))
    {
        return -1;
    }
    return count;
}

} // namespace

// Smooth -------------------------------------------------------------------------------------------------------

Smooth::Smooth(Parameters& parameters)
    : Base(parameters)
{
}

void Smooth::StartStroke()
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    guides_ = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    targetShapes_.assign(guides_ != nullptr ? std::size_t(std::max(guides_->GetStrandCount(), 0)) : 0u, {});
}

bool Smooth::BrushPressed(const Vector2& point)
{
    const bool pressed = Base::BrushPressed(point);
    if (IsLineShape())
    {
        RecordLineStart(point);
    }
    else
    {
        StartStroke();
    }
    return pressed;
}

void Smooth::SmoothStep(const Vector2& previous, const Vector2& current, int modifiers)
{
    Base::BrushMoved(previous, current, modifiers);
    RefreshVertexWeights();
    const Vector3 direction = GetBrushDirectionVector(previous, current);
    const float amount = GetDragAmount(previous, current);
    SmoothStrands(direction, amount, affectedStrands_);
    if (parameters_->IsMirrorEnabled())
    {
        SmoothStrands(MirrorDirection(direction), amount, mirroredAffectedStrands_);
    }
}

void Smooth::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    SmoothStep(previous, current, modifiers);
}

void Smooth::PostCompute()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        StartStroke();
        SmoothStep(line.start, line.end, line.modifiers);
    }
    FinishAffectedStrands(parameters_->GetResampleStrands(), false, true);
    Base::PostCompute();
}

void Smooth::SmoothStrands(const Vector3& dragVector, float amount, const std::vector<int>& strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    if (editor == nullptr || guides_ == nullptr)
    {
        return;
    }
    const float strength = parameters_->GetStrength(true);
    std::vector<Vector3> points;
    std::vector<float> weights;
    for (int strand : strands)
    {
        if (!ReadStrandPoints(*guides_, strand, CoordinateSpace_Strand, points) || points.size() <= 2)
        {
            continue;
        }
        const int n = int(points.size());
        if (parameters_->GetOptimizeStrandGeometry())
        {
            weights.assign(std::size_t(n - 1), 0.0f);
            editor->GetVertexWeights(strand, 1, n - 1, weights.data());
            OptimizeStrandShape(points, Span<const float>(weights.data(), n - 1), dragVector.length(),
                                parameters_->GetPreserveStrandLength(), strength * amount);
            guides_->SetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Strand);
            continue;
        }
        if (strand < 0 || std::size_t(strand) >= targetShapes_.size())
        {
            continue;
        }
        std::vector<Vector3>& target = targetShapes_[std::size_t(strand)];
        if (target.empty())
        {
            // The target is taken the first time the stroke touches the strand and stays for the stroke.
            target = points;
            Geometry::LineStrip<3, float>::SmoothWithNurbs(target, 0.4f);
        }
        weights.assign(std::size_t(n), 0.0f);
        editor->GetVertexWeights(strand, 0, n, weights.data());
        for (int i = 0; i < n; ++i)
        {
            const float e = std::clamp(strength * weights[std::size_t(i)], 0.0f, 1.0f);
            const Vector3 goal = GetArcLengthPoint(target, float(i) / float(n - 1));
            const Vector3 point = points[std::size_t(i)] * (1.0f - e) + goal * e;
            guides_->SetStrandPoints(strand, i, 1, &point, CoordinateSpace_Strand);
        }
    }
}

// Revert -------------------------------------------------------------------------------------------------------

Revert::Revert(Parameters& parameters)
    : Base(parameters)
{
}

bool Revert::BrushPressed(const Vector2& point)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    if (editor == nullptr)
    {
        return false;
    }
    const bool pressed = Base::BrushPressed(point);
    if (IsLineShape())
    {
        RecordLineStart(point);
    }
    else
    {
        sourceGuides_ = editor->GetInputGuides();
    }
    return pressed;
}

void Revert::RevertStep(const Vector2& previous, const Vector2& current, int modifiers)
{
    Base::BrushMoved(previous, current, modifiers);
    UpdateAffectList(previous, current, false);
    RefreshVertexWeights();
    RevertStrands(affectedStrands_);
    if (parameters_->IsMirrorEnabled())
    {
        RevertStrands(mirroredAffectedStrands_);
    }
}

void Revert::BrushMoved(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    RevertStep(previous, current, modifiers);
}

void Revert::PostCompute()
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    if (IsLineShape() && editor != nullptr)
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        sourceGuides_ = editor->GetInputGuides();
        RevertStep(line.start, line.end, line.modifiers);
    }
    Base::PostCompute();
}

void Revert::RevertStrands(const std::vector<int>& strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr || sourceGuides_ == nullptr)
    {
        return;
    }
    const float strength = parameters_->GetStrength(true);
    std::vector<Vector3> current;
    std::vector<Vector3> source;
    std::vector<float> weights;
    for (int strand : strands)
    {
        // The input strand of the same id: indices move when guides are added or deleted.
        unsigned id = unsigned(strand);
        if (!IHair::GetStrandIds(*guides, strand, 1, &id))
        {
            continue;
        }
        int sourceIndex = int(id);
        if (sourceGuides_->HasStrandIds() && !sourceGuides_->GetStrandIndices(&id, 1, &sourceIndex))
        {
            continue;
        }
        const int n = PointCount(*guides, strand);
        if (sourceIndex < 0 || sourceIndex >= sourceGuides_->GetStrandCount() || n <= 0 ||
            n != PointCount(*sourceGuides_, sourceIndex) ||
            !ReadStrandPoints(*guides, strand, CoordinateSpace_Strand, current) ||
            !ReadStrandPoints(*sourceGuides_, sourceIndex, CoordinateSpace_Strand, source))
        {
            continue;
        }
        weights.assign(std::size_t(n), 0.0f);
        editor->GetVertexWeights(strand, 0, n, weights.data());
        for (int i = 0; i < n; ++i)
        {
            const float e = std::clamp(strength * weights[std::size_t(i)], 0.0f, 1.0f);
            const Vector3 point = source[std::size_t(i)] * e + current[std::size_t(i)] * (1.0f - e);
            guides->SetStrandPoints(strand, i, 1, &point, CoordinateSpace_Strand);
        }
    }
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
