// Brushes::Base: the outline tables and the drawing of the brush (outline, mirrored outline, label).
#include "Private/Brushes/BrushesBase.h"

#include "Core/IDrawable.h"
#include "Private/Brushes/BrushStrandAccess.h"
#include "Private/Brushes/IView3d.h"
#include "Private/GuideEditing/IGuidesEditor.h"
#include "Private/Hair/IHair.h"

#include <fmt/xchar.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Brushes
{

namespace
{

// The frame moved by an offset in its own coordinates.
StrandTransform Moved(const StrandTransform& frame, const Vector3& offset)
{
    StrandTransform moved = frame;
    moved.setColumn(3, frame.transformPoint(offset));
    return moved;
}

} // namespace

BrushOutline& BrushOutline::Get()
{
    static BrushOutline outline;
    return outline;
}

void Base::UpdateBrushOutline()
{
    BrushOutline& outline = BrushOutline::Get();
    for (int k = 0; k < BrushOutline::CircleCount; ++k)
    {
        const float angle = float(k) * 0.2617994f;
        outline.circle2d[k] = Vector2(radius_ * std::cos(angle), radius_ * std::sin(angle));
        outline.circle[k] = Vector3(outline.circle2d[k].x(), outline.circle2d[k].y(), 0.0f);
    }
    const float r1 = radius_;
    const float r2 = secondRadius_;
    const Vector2 corners[4] = {Vector2(-r1, -r2), Vector2(r1, -r2), Vector2(r1, r2), Vector2(-r1, r2)};
    for (int k = 0; k < 4; ++k)
    {
        outline.rectangle2d[k] = corners[k];
        outline.rectangle[k] = Vector3(corners[k].x(), corners[k].y(), 0.0f);
    }
}

void Base::Draw(Core::IDrawable& drawable)
{
    DrawOutline(drawable, brushFrame_, surfaceMode_);
    IGuidesEditor* editor = parameters_->guidesEditor_;
    if (parameters_->IsMirrorEnabled() && editor != nullptr)
    {
        const StrandTransform mirror = parameters_->GetMirrorTransform();
        if (surfaceMode_)
        {
            DrawOutline(drawable, mirror * brushFrame_, true);
        }
        else if (IHair* guides = editor->GetGuides())
        {
            // The mirrored screen brush is drawn in 3D where the mirror image of the cursor lies, at the depth of
            // the guides as the mirrored eye sees them.
            const IView3d& view = parameters_->Get3dView();
            const StrandTransform mirroredView = mirror * view.GetViewToWorldTransform();
            const Vector3 eye = InverseTransform(editor->GetObjectTransform()).transformPoint(mirroredView.column(3));
            const Geometry::Box<3, float> box = guides->GetBoundingBox();
            float depth = std::numeric_limits<float>::max();
            for (int k = 0; k < 8; ++k)
            {
                depth = std::min(depth, (box.corner(k) - eye).length());
            }
            if (view.IsDepthNegated())
            {
                depth = -depth;
            }
            const Vector2 centre(float(view.GetWidth()) * 0.5f, float(view.GetHeight()) * 0.5f);
            const Vector3 point = view.GetViewCoordinate(lastCursor_, depth);
            const float pixel = view.GetViewCoordinate(centre + Vector2(1.0f, 0.0f), depth).x() -
                                view.GetViewCoordinate(centre, depth).x();
            StrandTransform frame = mirroredView;
            for (int axis = 0; axis < 3; ++axis)
            {
                frame.setColumn(axis, mirroredView.column(axis) * pixel);
            }
            frame.setColumn(3, mirroredView.transformPoint(point));
            DrawOutline(drawable, frame, true);
        }
    }
    drawable.SetColor(1.0f, 1.0f, 1.0f);
    const std::wstring label = fmt::format(L"[ {} ] {}", GetName(), parameters_->GetStrength(false));
    drawable.DrawText(Vector2(20.0f, 70.0f), label.c_str());
}

void Base::DrawOutline(Core::IDrawable& drawable, const StrandTransform& frame, bool inFrame)
{
    const BrushOutline& outline = BrushOutline::Get();
    drawable.SetTransform(frame);
    drawable.SetColor(1.0f, 1.0f - std::min(1.0f, parameters_->GetStrength(true)), 0.1f);
    const int shape = parameters_->GetBrushShape();
    const LineStroke& line = LineStroke::Get();
    const bool stroking = shape == HirsuvelEditGuidesBrushShape_Line && line.active;
    if (!inFrame)
    {
        const auto circleAt = [&](const Vector2& centre)
        {
            Vector2 points[BrushOutline::CircleCount];
            for (int k = 0; k < BrushOutline::CircleCount; ++k)
            {
                points[k] = outline.circle2d[k] + centre;
            }
            drawable.DrawLineStrip2d(points, BrushOutline::CircleCount, true);
        };
        const Vector2 position = parameters_->brushPosition_;
        if (shape == HirsuvelEditGuidesBrushShape_Rectangle)
        {
            Vector2 points[4];
            for (int k = 0; k < 4; ++k)
            {
                points[k] = outline.rectangle2d[k] + position;
            }
            drawable.DrawLineStrip2d(points, 4, true);
        }
        else if (stroking)
        {
            circleAt(line.start);
            const Vector2 segment[2] = {line.start, line.end};
            drawable.DrawLineStrip2d(segment, 2, false);
            circleAt(line.end);
        }
        else
        {
            circleAt(position);
        }
        return;
    }
    const Vector3 normal[2] = {Vector3(0.0f, 0.0f, 0.0f),
                               Vector3(0.0f, 0.0f, frame.column(0).length() * radius_ * 0.5f)};
    if (shape == HirsuvelEditGuidesBrushShape_Rectangle)
    {
        drawable.DrawLineStrip(outline.rectangle, 4, true);
    }
    else
    {
        if (stroking)
        {
            const Vector2 back = line.start - line.end;
            drawable.SetTransform(Moved(frame, Vector3(back.x(), back.y(), 0.0f)));
            drawable.DrawLineStrip(outline.circle, BrushOutline::CircleCount, true);
            drawable.DrawLineStrip(normal, 2, false);
            const Vector3 segment[2] = {Vector3(0.0f, 0.0f, 0.0f), Vector3(-back.x(), -back.y(), 0.0f)};
            drawable.DrawLineStrip(segment, 2, false);
            drawable.SetTransform(frame);
        }
        drawable.DrawLineStrip(outline.circle, BrushOutline::CircleCount, true);
    }
    drawable.DrawLineStrip(normal, 2, false);
}

} // namespace Brushes
} // namespace Hirsuvel
} // namespace Zantiv
