// MayaDrawable: the overlay drawing surface of host-independent code (brush outlines, the solver's visualiser) over
// a Viewport 2.0 draw manager. One lives for one draw callback: it opens a drawable on the manager when made and
// closes it when destroyed.
#pragma once

#include "Core/IDrawable.h"

#include <maya/MUIDrawManager.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

class MayaDrawable final : public Core::IDrawable
{
public:
    /// Opens an automatically selectable drawable (selection name 0) on the manager, which must outlive this
    /// object; the size is the viewport's in pixels.
    MayaDrawable(MHWRender::MUIDrawManager& drawManager, float viewportWidth, float viewportHeight);
    ~MayaDrawable();
    MayaDrawable(const MayaDrawable&) = delete;
    MayaDrawable& operator=(const MayaDrawable&) = delete;

    /// Applies to the 3D strips drawn after it, not to 2D strips or text.
    void SetTransform(const Geometry::Matrix<3, 4, float>& transform) override;
    /// Opaque colour.
    void SetColor(float red, float green, float blue) override;
    /// A closed strip repeats its first point at the end. The manager's status is not checked.
    void DrawLineStrip2d(const Geometry::Matrix<2, 1, float>* points, std::uint32_t count, bool closed) override;
    void DrawLineStrip(const Geometry::Matrix<3, 1, float>* points, std::uint32_t count, bool closed) override;
    /// Left-aligned text at the pixel position.
    void DrawText(const Geometry::Matrix<2, 1, float>& position, const wchar_t* text) override;
    Geometry::Matrix<2, 1, float> GetViewportSize() override;

private:
    MHWRender::MUIDrawManager& drawManager_;
    Geometry::Matrix<3, 4, float> transform_;
    float viewportSize_[2];
};

} // namespace Zantiv::Plugins::Autodesk::Maya
