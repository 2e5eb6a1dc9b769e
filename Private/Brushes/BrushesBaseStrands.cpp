// Brushes::Base: the strand operations the brushes share: moving strands by a direction, combing them toward a
// direction field and finishing them at the end of a stroke.
#include "Private/Brushes/BrushesBase.h"

#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/CurveManipulator.h"
#include "Private/Frames/SphericalCoordinates.h"
#include "Private/GuideEditing/GuideControlPointsData.h"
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

namespace
{

constexpr float BrushPi = 3.14159265f;

} // namespace

void Base::MoveStrands(const Vector3& worldDirection, float amount, Span<const int> strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    const Vector3 direction = InverseTransform(editor->GetObjectTransform()).transformVector(worldDirection);
    GuideControlPointsData deformer;
    for (int i = 0; i < strands.size(); ++i)
    {
        const int strand = strands[i];
        float strength = parameters_->GetStrength(true) * amount;
        if (parameters_->GetAffectSelectedOnly())
        {
            strength *= GetSelectionWeight(*guides, strand);
        }
        deformer.ApplyToStrands(*guides, *editor, strand, direction, parameters_->GetPreserveStrandLength(), 1,
                                strength, parameters_->GetOptimizeStrandGeometry(), false,
                                !parameters_->GetPreserveSegmentLengths());
    }
}

void Base::CombStrandsTowardsField(const Vector2& previous, const Vector2& cursor, const std::vector<int>& strands,
                                   const StrandTransform& frame, DirectionField field)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    const float rate = std::min(1.0f, 0.1f * (cursor - previous).length());
    const float sign = cursor.y() > previous.y() ? 1.0f : -1.0f;
    const float gain = parameters_->useStrandAttenuation_ ? 0.7f : 0.2f;
    // Object space into the frame's space: the frame's inverse after the object transform.
    const StrandTransform objectToFrame = InverseTransform(frame) * editor->GetObjectTransform();
    std::vector<Vector3> points;
    std::vector<float> weights;
    for (int strand : strands)
    {
        if (!ReadStrandPoints(*guides, strand, CoordinateSpace_Strand, points))
        {
            continue;
        }
        const int n = int(points.size());
        const StrandTransform toFrame = objectToFrame * ReadStrandTransform(*guides, strand);
        const StrandTransform fromFrame = InverseTransform(toFrame);
        float w = parameters_->GetStrength(true) * rate;
        if (parameters_->GetAffectSelectedOnly())
        {
            w *= GetSelectionWeight(*guides, strand);
        }
        weights.assign(std::size_t(n), 0.0f);
        editor->GetVertexWeights(strand, 0, n, weights.data());

        Vector3 turnedPrevious = toFrame.transformPoint(points[0]);
        float previousAzimuth = 0.0f;
        for (int i = 1; i < n; ++i)
        {
            const Vector3 segment = toFrame.transformPoint(points[std::size_t(i)]) - turnedPrevious;
            const float length = segment.length();
            const Vector3 spherical = CartesianToSpherical(segment);
            const float azimuth = spherical[0];
            const float polar = spherical[1];
            const float target = CartesianToSpherical(field(turnedPrevious, sign))[0];
            float delta = target - azimuth;
            if (delta > BrushPi)
            {
                delta -= 2.0f * BrushPi;
            }
            else if (delta < -BrushPi)
            {
                delta += 2.0f * BrushPi;
            }
            const float weight = weights[std::size_t(i)];
            float turned = azimuth + delta * weight * gain * w;
            const float unsmoothed = turned;
            if (i > 1 && std::abs(turned - previousAzimuth) < BrushPi / 2.0f)
            {
                float lambda = parameters_->combSmoothing_;
                if (!parameters_->combSmoothingUnweighted_)
                {
                    lambda *= weight;
                }
                turned = (1.0f - lambda) * turned + lambda * previousAzimuth;
            }
            previousAzimuth = unsmoothed;
            const float sinPolar = std::sin(polar);
            turnedPrevious +=
                Vector3(sinPolar * std::cos(turned), sinPolar * std::sin(turned), std::cos(polar)) * length;
            points[std::size_t(i)] = fromFrame.transformPoint(turnedPrevious);
        }
        guides->SetStrandPoints(strand, 0, n, points.data(), CoordinateSpace_Strand);
    }
}

void Base::FinishAffectedStrands(bool resample, bool preserveLength, bool preserveSegments)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr || (!resample && !preserveLength))
    {
        return;
    }
    IHair* before = preserveLength ? editor->GetGuidesBeforeChanges() : nullptr;
    std::vector<Vector3> points;
    std::vector<Vector3> reference;
    for (int strand = 0; strand < int(affectedSet_.size()); ++strand)
    {
        if (!affectedSet_[std::size_t(strand)] || !ReadStrandPoints(*guides, strand, CoordinateSpace_Strand, points))
        {
            continue;
        }
        // A strand whose point count changed since the press has no reference to restore.
        if (before != nullptr && ReadStrandPoints(*before, strand, CoordinateSpace_Strand, reference) &&
            reference.size() == points.size())
        {
            const Span<const Vector3> referenceSpan(reference.data(), int(reference.size()));
            if (preserveSegments)
            {
                CurveManipulator::ApplyToCurve(referenceSpan, points, true);
            }
            else
            {
                PreserveStrandLength(referenceSpan, points, true);
            }
        }
        if (resample)
        {
            ResampleStrandPoints(points);
        }
        guides->SetStrandPoints(strand, 0, int(points.size()), points.data(), CoordinateSpace_Strand);
    }
}

void Base::ResampleStrands(Span<const int> strands)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* guides = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    if (guides == nullptr)
    {
        return;
    }
    std::vector<Vector3> points;
    for (int i = 0; i < strands.size(); ++i)
    {
        if (!ReadStrandPoints(*guides, strands[i], CoordinateSpace_Strand, points))
        {
            continue;
        }
        ResampleStrandPoints(points);
        guides->SetStrandPoints(strands[i], 0, int(points.size()), points.data(), CoordinateSpace_Strand);
    }
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
