#include "Private/Brushes/ElasticBase.h"

#include "NativeTools/Assert.h"
#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/Brushes/IView3d.h"
#include "Private/CurveManipulator.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

ElasticBase::ElasticBase(Parameters& parameters)
    : Base(parameters)
{
}

bool ElasticBase::UpdateAffectList(const Vector2& previous, const Vector2& cursor, bool ignoreSelectionFilter)
{
    if (parameters_->GetUseElasticBrush())
    {
        return AffectAllStrands(!ignoreSelectionFilter && parameters_->GetAffectSelectedOnly());
    }
    return Base::UpdateAffectList(previous, cursor, ignoreSelectionFilter);
}

bool ElasticBase::BrushPressedElastic(const Vector2& point)
{
    LineStroke& line = LineStroke::Get();
    if (IsLineShape())
    {
        line.end = point;
        line.active = true;
    }
    line.start = point;
    if (!Base::BrushPressed(point))
    {
        return false;
    }
    if (depth_ < 0.001f)
    {
        return false;
    }
    kelvinlet_.radius_ = parameters_->GetSize() / 10.0f;
    kelvinlet_.strength_ = parameters_->GetStrength(true);
    kelvinlet_.type_ = static_cast<KelvinletType>(kelvinletType_);
    return true;
}

void ElasticBase::BrushMovedElastic(const Vector2& previous, const Vector2& current, int modifiers)
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.end = current;
        line.modifiers = modifiers;
        return;
    }
    ApplyElastic(previous, current);
}

void ElasticBase::PostComputeElastic()
{
    if (IsLineShape())
    {
        LineStroke& line = LineStroke::Get();
        line.active = false;
        ApplyElastic(line.start, line.end);
    }
    FinishAffectedStrands(parameters_->GetResampleStrands(), false, true);
    Base::PostCompute();
}

Vector3 ElasticBase::GetBrushPlanePoint(const Vector2& pixel)
{
    Vector3 point;
    if (!IntersectBrushPlane(pixel, point))
    {
        ZANTIV_FAIL("brushWorldPlane.GetIntersection( screenWorldRay, &screenViewRayIntersection )");
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return point;
}

void ElasticBase::ApplyElastic(const Vector2& previous, const Vector2& current)
{
    RefreshVertexWeights();
    const bool centreMoving = parameters_->GetIsCenterMoving();
    const Vector2 start = LineStroke::Get().start;
    const Vector2 origin = centreMoving ? previous : start;
    const Vector3 dragVector = GetBrushDirectionVector(origin, current);
    const float g = 0.2f * (origin - current).length();
    const float amount = surfaceMode_ ? g : std::min(0.2f * g, 1.0f);
    const bool reverse = parameters_->GetReverseSign();
    const bool leftOfStart = start.x() > current.x();
    const bool negate = centreMoving ? reverse : (leftOfStart != reverse);
    float parameter = g;
    if (!centreMoving)
    {
        // Horizontal motion drives twist and scale; the sign flips left of where the stroke began.
        const float h = 0.2f * (current.x() - previous.x());
        parameter = leftOfStart ? -h : h;
    }
    const Vector3 centre = GetBrushPlanePoint(origin);
    if (parameters_->GetUse2dBrush())
    {
        Apply2d(centre, dragVector, amount, parameter / 10.0f, negate, affectedStrands_);
    }
    else
    {
        Apply(centre, dragVector, amount, parameter, negate, affectedStrands_);
    }
}

void ElasticBase::TranslateStep(const Vector2& previous, const Vector2& current)
{
    const Vector3 direction = GetBrushDirectionVector(previous, current);
    const float amount = GetDragAmount(previous, current);
    MoveStrands(
        direction, amount,
        Span<const int>(affectedStrands_.empty() ? nullptr : affectedStrands_.data(), int(affectedStrands_.size())));
    if (parameters_->IsMirrorEnabled())
    {
        MoveStrands(MirrorDirection(direction), amount,
                    Span<const int>(mirroredAffectedStrands_.empty() ? nullptr : mirroredAffectedStrands_.data(),
                                    int(mirroredAffectedStrands_.size())));
    }
}

void ElasticBase::ConfigurePass(bool negate)
{
    kelvinlet_.SetPoissonRatio(parameters_->GetPoissonRatio());
    kelvinlet_.sign_ = negate ? -1.0f : 1.0f;
    kelvinlet_.useRk4Integration_ = parameters_->GetUseRK4Integration() ? 1 : 0;
    kelvinlet_.useMultiscale_ = parameters_->GetUseMultiscale();
}

IHair* ElasticBase::SourceGuides() const
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    // A grab with a fixed centre re-deforms the press-time shape by the whole drag since the press: steps do not
    // accumulate.
    if (parameters_->GetIsCenterMoving() || kelvinletType_ != int(KelvinletType::Grab))
    {
        return editor->GetEditableGuides();
    }
    return editor->GetGuidesBeforeChanges();
}

void ElasticBase::Apply(const Vector3& centre, const Vector3& dragVector, float amount, float parameter, bool negate,
                        const std::vector<int>& strandIndices)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* target = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    IHair* source = editor != nullptr ? SourceGuides() : nullptr;
    if (target == nullptr || source == nullptr)
    {
        return;
    }
    ConfigurePass(negate);
    const StrandTransform objectTransform = editor->GetObjectTransform();
    const StrandTransform worldToObject = InverseTransform(objectTransform);
    const Vector3 force = worldToObject.transformVector(dragVector);

    // The brush frame in object space: the twist axis along its third axis, the pinch x x^T - y y^T.
    const StrandTransform frameInObject = worldToObject * brushFrame_;
    const Vector3 xAxis = worldToObject.transformVector(brushFrame_.column(0));
    const Vector3 yAxis = worldToObject.transformVector(brushFrame_.column(1));
    kelvinlet_.twistVector_ = worldToObject.transformVector(brushFrame_.column(2));
    RegularizedKelvinlet::Matrix3 pinch;
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            pinch(i, j) = xAxis[i] * xAxis[j] - yAxis[i] * yAxis[j];
        }
    }
    kelvinlet_.SetAffineMatrix(pinch);

    // The centre in depth: its brush-plane x and y, and z in the middle of the guides' depth range along the view
    // (moved by depth3d).
    const Geometry::Box<3, float> box = target->GetBoundingBox();
    const StrandTransform objectToFrame = InverseTransform(frameInObject);
    float zMin = std::numeric_limits<float>::max();
    float zMax = -std::numeric_limits<float>::max();
    if (!box.isEmpty())
    {
        for (int k = 0; k < 8; ++k)
        {
            const float z = objectToFrame.transformPoint(box.corner(k)).z();
            zMin = std::min(zMin, z);
            zMax = std::max(zMax, z);
        }
    }
    else
    {
        zMin = 0.0f;
        zMax = 0.0f;
    }
    Vector3 inFrame = InverseTransform(brushFrame_).transformPoint(centre);
    inFrame.z() = (zMin + zMax) / 2.0f + parameters_->GetDepth3d() * (zMax - zMin) / 1.5f;
    const Vector3 kelvinletCentre = worldToObject.transformPoint(brushFrame_.transformPoint(inFrame));

    const bool mirrored = parameters_->IsMirrorEnabled();
    const StrandTransform mirror =
        mirrored ? worldToObject * parameters_->GetMirrorTransform() * objectTransform : StrandTransform::Identity();
    const Vector3 load = force * amount;
    std::vector<Vector3> points;
    for (int strand : strandIndices)
    {
        if (!ReadStrandPoints(*source, strand, CoordinateSpace_Object, points))
        {
            continue;
        }
        const int pointCount = int(points.size());
        const std::vector<Vector3> undisplaced = points;
        const Span<const Vector3> view(undisplaced.data(), pointCount);
        const std::vector<Vector3> displacements =
            mirrored ? kelvinlet_.GetDisplacementsMirror(kelvinletCentre, load, parameter, view, mirror, true)
                     : kelvinlet_.GetDisplacements(kelvinletCentre, load, parameter, view, true);
        if (int(displacements.size()) != pointCount)
        {
            RaiseAssertFailure<std::logic_error>("int( displacements.size() ) == pointCount", "", ZANTIV_LOCATION);
        }
        for (int i = 0; i < pointCount; ++i)
        {
            points[std::size_t(i)] += displacements[std::size_t(i)];
        }
        if (parameters_->GetPreserveStrandLength())
        {
            PreserveStrandLength(view, points, true);
        }
        target->SetStrandPoints(strand, 0, pointCount, points.data(), CoordinateSpace_Object);
    }
}

void ElasticBase::Apply2d(const Vector3& centre, const Vector3& dragVector, float amount, float parameter, bool negate,
                          const std::vector<int>& strandIndices)
{
    IGuidesEditor* editor = parameters_->guidesEditor_;
    IHair* target = editor != nullptr ? editor->GetEditableGuides() : nullptr;
    IHair* source = editor != nullptr ? SourceGuides() : nullptr;
    if (target == nullptr || source == nullptr)
    {
        return;
    }
    ConfigurePass(negate);
    const StrandTransform worldToFrame = InverseTransform(brushFrame_);
    const StrandTransform objectToFrame = worldToFrame * editor->GetObjectTransform();
    const StrandTransform frameToObject = InverseTransform(objectToFrame);
    const Vector3 force = worldToFrame.transformVector(dragVector);
    const Vector2 load(force.x() * amount, force.y() * amount);
    const Vector3 frameCentre = worldToFrame.transformPoint(centre);
    const Vector2 centre2d(frameCentre.x(), frameCentre.y());
    // The pinch of the screen plane: x x^T - y y^T in the frame's own axes.
    RegularizedKelvinlet::Matrix2 pinch = RegularizedKelvinlet::Matrix2::Zero();
    pinch(0, 0) = 1.0f;
    pinch(1, 1) = -1.0f;
    kelvinlet_.SetAffineMatrix2d(pinch);

    const bool mirrored = parameters_->IsMirrorEnabled();
    Vector2 mirroredCentre(0.0f, 0.0f);
    Vector2 mirroredLoad(0.0f, 0.0f);
    if (mirrored)
    {
        const StrandTransform mirrorInFrame = worldToFrame * parameters_->GetMirrorTransform() * brushFrame_;
        const Vector3 c = mirrorInFrame.transformPoint(frameCentre);
        const Vector3 l = mirrorInFrame.transformVector(force * amount);
        mirroredCentre = Vector2(c.x(), c.y());
        mirroredLoad = Vector2(l.x(), l.y());
    }
    std::vector<Vector3> points;
    std::vector<Vector2> points2d;
    for (int strand : strandIndices)
    {
        if (!ReadStrandPoints(*source, strand, CoordinateSpace_Object, points))
        {
            continue;
        }
        const int pointCount = int(points.size());
        const std::vector<Vector3> undisplaced = points;
        points2d.resize(std::size_t(pointCount));
        for (int i = 0; i < pointCount; ++i)
        {
            const Vector3 p = objectToFrame.transformPoint(points[std::size_t(i)]);
            points2d[std::size_t(i)] = Vector2(p.x(), p.y());
        }
        const Span<const Vector2> view(points2d.data(), pointCount);
        const std::vector<Vector2> displacements2d =
            mirrored ? kelvinlet_.GetDisplacements2dMirror(centre2d, load, mirroredCentre, mirroredLoad, parameter,
                                                           view, true)
                     : kelvinlet_.GetDisplacements2d(centre2d, load, parameter, view, true);
        if (int(displacements2d.size()) != pointCount)
        {
            RaiseAssertFailure<std::logic_error>("int( displacements2d.size() ) == pointCount", "", ZANTIV_LOCATION);
        }
        for (int i = 0; i < pointCount; ++i)
        {
            const Vector2& d = displacements2d[std::size_t(i)];
            points[std::size_t(i)] += frameToObject.transformVector(Vector3(d.x(), d.y(), 0.0f));
        }
        if (parameters_->GetPreserveStrandLength())
        {
            PreserveStrandLength(Span<const Vector3>(undisplaced.data(), pointCount), points, true);
        }
        target->SetStrandPoints(strand, 0, pointCount, points.data(), CoordinateSpace_Object);
    }
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
