// What the legacy viewport tells a surface shape UI when it asks for draw requests: the view, the shape's path,
// display style and status, and which kinds of objects the view shows.
#pragma once

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MDrawRequest.h>

class MPxSurfaceShapeUI;

class OPENMAYA_EXPORT MDrawInfo
{
public:
    MDrawInfo() = default;
    /// Host side: the information for one path drawn in a view.
    MDrawInfo(const MDagPath& path, const M3dView& view, M3dView::DisplayStyle style, M3dView::DisplayStatus status);

    /// A request holding the path, view, style and status, coloured for the status.
    MDrawRequest getPrototype(const MPxSurfaceShapeUI& ui) const;
    M3dView view() const { return view_; }
    const MDagPath multiPath() const { return path_; }
    M3dView::DisplayStyle displayStyle() const { return style_; }
    M3dView::DisplayStatus displayStatus() const { return status_; }
    /// Whether the view shows the kind of object.
    bool objectDisplayStatus(M3dView::DisplayObjects kind) const;

protected:
    MDagPath path_;
    M3dView view_;
    M3dView::DisplayStyle style_ = M3dView::kWireFrame;
    M3dView::DisplayStatus status_ = M3dView::kDormant;
};
