// A request to draw in the legacy viewport: a token the UI chooses, the shape's path, display style and status,
// draw data, an optional component and a colour (an index into one of the view's colour tables, or a colour).
#pragma once

#include <maya/M3dView.h>
#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MDrawData.h>
#include <maya/MObject.h>

class OPENMAYA_EXPORT MDrawRequest
{
public:
    MDrawRequest() = default;

    int token() const { return token_; }
    void setToken(int token) { token_ = token; }
    MDrawData drawData() const { return drawData_; }
    void setDrawData(const MDrawData& data) { drawData_ = data; }
    MObject component() const { return component_; }
    void setComponent(const MObject& component) { component_ = component; }
    MDagPath multiPath() const { return path_; }
    void setMultiPath(const MDagPath& path) { path_ = path; }
    M3dView view() const { return view_; }
    void setView(const M3dView& view) { view_ = view; }
    M3dView::DisplayStyle displayStyle() const { return style_; }
    void setDisplayStyle(M3dView::DisplayStyle style) { style_ = style; }
    M3dView::DisplayStatus displayStatus() const { return status_; }
    void setDisplayStatus(M3dView::DisplayStatus status) { status_ = status; }

    /// The colour the request is drawn with: the table entry when an index was set.
    MColor color() const;
    void setColor(const MColor& color);
    void setColor(short colorIndex, M3dView::ColorTable table = M3dView::kActiveColors);

    /// Host side: the colour index and table set with setColor (-1 and kActiveColors after an MColor).
    int colorIndex() const { return colorIndex_; }
    M3dView::ColorTable colorTable() const { return colorTable_; }

private:
    int token_ = 0;
    MDrawData drawData_;
    MObject component_;
    MDagPath path_;
    M3dView view_;
    M3dView::DisplayStyle style_ = M3dView::kWireFrame;
    M3dView::DisplayStatus status_ = M3dView::kDormant;
    int colorIndex_ = -1;
    M3dView::ColorTable colorTable_ = M3dView::kActiveColors;
    MColor color_{0.0f, 0.0f, 0.0f, 1.0f};
};
