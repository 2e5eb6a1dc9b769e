// Helpers of the legacy viewport UI tests: paths by name, a 100 by 100 view from a named camera, pixels of the
// front camera (orthographic, 30 units wide) for object-space coordinates of a shape whose transform is moved by
// (0.1, 0.1, 0) so that no line falls on a pixel boundary, the elements of a component, and draw requests as
// comparable records.
#pragma once

#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MDrawRequest.h>
#include <maya/MDrawRequestQueue.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MHostViewport.h>
#include <maya/MIntArray.h>
#include <maya/MSelectionList.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace LegacyShapeUITestSupport
{

struct Request
{
    int token;
    int colorIndex;
    M3dView::ColorTable table;
    bool operator==(const Request& o) const
    {
        return token == o.token && colorIndex == o.colorIndex && table == o.table;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Request& r)
{
    return out << "{token " << r.token << ", colour " << r.colorIndex << " of table " << r.table << "}";
}

inline MDagPath Path(const std::string& name)
{
    MSelectionList list;
    MDagPath path;
    list.add(name.c_str());
    list.getDagPath(0, path);
    return path;
}

/// Moves the transform above the shape by (0.1, 0.1, 0).
inline bool OffsetTransform(const std::string& shape)
{
    MDagPath transform = Path(shape);
    return transform.pop() &&
           static_cast<bool>(Zantiv::Testing::Mel("setAttr " + std::string(transform.partialPathName().asChar()) +
                                                  ".translate 0.1 0.1 0"));
}

inline M3dView View(const std::string& camera)
{
    M3dView view = M3dView::active3dView();
    view.setCamera(Path(camera));
    view.setPortSize(100, 100);
    return view;
}

/// Pixel column or row (from the bottom) of an object-space x or y in the front view.
inline int FrontPixel(double coordinate)
{
    return static_cast<int>(50 + (coordinate + 0.1) * 100 / 30);
}

/// The colour of the image at object-space (x, y) in the front view.
inline std::array<int, 3> FrontPixelColor(const MHostViewportImage& image, double x, double y)
{
    const std::size_t row = std::size_t(99 - FrontPixel(y)), column = std::size_t(FrontPixel(x));
    const unsigned char* p = &image.rgba[(row * 100 + column) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
}

/// Whether a pixel within radius pixels of object-space (x, y) in the front view has the colour (each channel
/// within 1): points of even size fall on either side of their centre.
inline bool ColorNear(const MHostViewportImage& image, double x, double y, const std::array<int, 3>& color,
                      int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
    {
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const int row = 99 - FrontPixel(y) - dy, column = FrontPixel(x) + dx;
            if (row < 0 || row >= image.height || column < 0 || column >= image.width)
            {
                continue;
            }
            const unsigned char* p =
                &image.rgba[(std::size_t(row) * std::size_t(image.width) + std::size_t(column)) * 4];
            if (std::abs(p[0] - color[0]) <= 1 && std::abs(p[1] - color[1]) <= 1 && std::abs(p[2] - color[2]) <= 1)
            {
                return true;
            }
        }
    }
    return false;
}

/// A colour of the view's tables as 8-bit channels.
inline std::array<int, 3> TableColor(const M3dView& view, int index, M3dView::ColorTable table)
{
    const MColor c = view.colorAtIndex(unsigned(index), table);
    return std::array<int, 3>{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

inline std::vector<int> Elements(const MObject& component)
{
    MIntArray elements;
    MFnSingleIndexedComponent(component).getElements(elements);
    std::vector<int> result;
    for (unsigned i = 0; i < elements.length(); ++i)
    {
        result.push_back(elements[i]);
    }
    return result;
}

/// Whether an OpenGL context can be made here (drawing and picking tests skip otherwise).
inline bool CanDraw()
{
    return MHostViewportCanDraw();
}

} // namespace LegacyShapeUITestSupport
