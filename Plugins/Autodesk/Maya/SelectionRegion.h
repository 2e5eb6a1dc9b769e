// SelectionRegion: the screen region of a selection gesture in view pixels (origin at the bottom left): the
// gesture's points (a marquee's two corners, a lasso's dragged points, an ellipse's eight points) and their
// bounding box, with the pixel window and the click rule the pick buffers use.
#pragma once

#include <maya/MBoundingBox.h>
#include <maya/MPointArray.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

struct SelectionRegion
{
    /// The pixel window: columns x0 .. x1 - 1 and rows y0 .. y1 - 1.
    struct Window
    {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };

    MPointArray contour;
    MBoundingBox box;

    /// Sets the contour and its bounding box.
    void SetContour(const MPointArray& points);
    /// Adds a point to the contour and the box.
    void AddPoint(const MPoint& point);

    /// Whether the box holds a point (its maximum is at least its minimum in x and y).
    bool IsValid() const;
    /// Whether the gesture is a click: a box at most 5 pixels wide and high.
    bool IsClick() const;
    /// A click: the 5 by 5 window around the box centre; otherwise the box's pixels, truncated toward zero.
    Window GetWindow() const;
    /// Whether a lasso mask applies: not a click and at least 3 contour points.
    bool HasLassoMask() const { return !IsClick() && contour.length() >= 3; }
};

} // namespace Zantiv::Plugins::Autodesk::Maya
