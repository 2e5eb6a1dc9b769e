// IDrawable: the small drawing surface through which host-independent code (the grooming brushes' outlines, the
// solver's visualiser) draws overlays into the host's viewport: a 3D transform, a colour, 2D and 3D line strips, a
// text label and the viewport size. The hosts implement it over their draw managers.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstdint>

namespace Zantiv
{
namespace Core
{

// No virtual destructor: drawables are created and destroyed through their concrete types.
class IDrawable
{
public:
    // The transform (three axis columns, then the translation) applied to the 3D points drawn after it.
    virtual void SetTransform(const Geometry::Matrix<3, 4, float>& transform) = 0;
    // Red, green and blue, each 0 to 1.
    virtual void SetColor(float red, float green, float blue) = 0;
    // count points of two floats each, in viewport pixels (origin at the bottom left).
    virtual void DrawLineStrip2d(const Geometry::Matrix<2, 1, float>* points, std::uint32_t count, bool closed) = 0;
    // count points of three floats each, through the current transform.
    virtual void DrawLineStrip(const Geometry::Matrix<3, 1, float>* points, std::uint32_t count, bool closed) = 0;
    virtual void DrawText(const Geometry::Matrix<2, 1, float>& position, const wchar_t* text) = 0;
    // Width and height in pixels.
    virtual Geometry::Matrix<2, 1, float> GetViewportSize() = 0;

protected:
    IDrawable() = default;
    IDrawable(const IDrawable&) = default;
    IDrawable& operator=(const IDrawable&) = default;
    ~IDrawable() = default;
};

} // namespace Core
} // namespace Zantiv
