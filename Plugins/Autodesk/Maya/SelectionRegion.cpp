#include "Plugins/Autodesk/Maya/SelectionRegion.h"

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
constexpr double ClickSize = 5.0;
}

void SelectionRegion::SetContour(const MPointArray& points)
{
    contour = points;
    box.clear();
    for (unsigned i = 0; i < points.length(); ++i)
    {
        box.expand(points[i]);
    }
}

void SelectionRegion::AddPoint(const MPoint& point)
{
    contour.append(point);
    box.expand(point);
}

bool SelectionRegion::IsValid() const
{
    return !box.isEmpty() && box.max().x >= box.min().x && box.max().y >= box.min().y;
}

bool SelectionRegion::IsClick() const
{
    return box.width() <= ClickSize && box.height() <= ClickSize;
}

SelectionRegion::Window SelectionRegion::GetWindow() const
{
    Window window;
    if (IsClick())
    {
        const MPoint centre = box.center();
        window.x0 = int(centre.x - ClickSize / 2.0);
        window.y0 = int(centre.y - ClickSize / 2.0);
        window.x1 = window.x0 + int(ClickSize);
        window.y1 = window.y0 + int(ClickSize);
        return window;
    }
    window.x0 = int(box.min().x);
    window.y0 = int(box.min().y);
    window.x1 = int(box.max().x);
    window.y1 = int(box.max().y);
    return window;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
