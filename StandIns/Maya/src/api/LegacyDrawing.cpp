// The legacy viewport's requests, draw and selection information, and M3dView's immediate drawing, selection and
// colour tables.
#include <maya/M3dView.h>
#include <maya/MColor.h>
#include <maya/MDrawInfo.h>
#include <maya/MDrawRequest.h>
#include <maya/MDrawRequestQueue.h>
#include <maya/MImage.h>
#include <maya/MPxSurfaceShapeUI.h>
#include <maya/MSelectInfo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/render/LegacyGl.h"

namespace
{

constexpr unsigned TableSize = 32;

/// Eight hues at four brightnesses; the tables differ in saturation.
MColor TableColor(unsigned index, M3dView::ColorTable table)
{
    static const float hues[8][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                     {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0.5f, 0}};
    const unsigned i = index % TableSize;
    const float brightness = 1.0f - 0.2f * float(i / 8);
    const float saturation = table == M3dView::kActiveColors    ? 1.0f
                             : table == M3dView::kDormantColors ? 0.6f
                             : table == M3dView::kTemplateColor ? 0.3f
                                                                : 0.0f;
    const float* hue = hues[i % 8];
    MColor c(0, 0, 0, 1);
    float* rgb[3] = {&c.r, &c.g, &c.b};
    for (int k = 0; k < 3; ++k)
        *rgb[k] = brightness * (1.0f - saturation + saturation * hue[k]);
    return c;
}

bool ViewSetup(const M3dView& view, const MMatrix& objectMatrix, MayaHost::LegacyViewSetup& setup)
{
    setup.width = view.portWidth();
    setup.height = view.portHeight();
    MMatrix viewMatrix;
    if (!view.modelViewMatrix(viewMatrix) || !view.projectionMatrix(setup.projection))
        return false;
    setup.modelView = objectMatrix * viewMatrix;
    return true;
}

} // namespace

// ---- M3dView ----

MColor M3dView::colorAtIndex(unsigned int index, ColorTable table, MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return TableColor(index, table);
}

MColor M3dView::templateColor(MStatus* status) const
{
    return colorAtIndex(0, kTemplateColor, status);
}

unsigned int M3dView::objectDisplay(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return displayed_;
}

MStatus M3dView::setObjectDisplay(unsigned int displayObjects)
{
    displayed_ = displayObjects;
    return MS::kSuccess;
}

MStatus M3dView::beginGL()
{
    // Inside a selection pass, drawing stays in selection mode with the region's matrices.
    if (selecting_)
        return MS::kSuccess;
    MayaHost::LegacyViewSetup setup;
    if (!ViewSetup(*this, objectMatrix_, setup))
        return MStatus(MS::kFailure, "the view has no camera");
    std::string error;
    if (!MayaHost::BeginLegacyDrawing(setup, &error))
        return MStatus(MS::kFailure, error);
    return MS::kSuccess;
}

MStatus M3dView::endGL()
{
    if (selecting_)
        return MS::kSuccess;
    MayaHost::EndLegacyDrawing();
    return MS::kSuccess;
}

void M3dView::beginSelect(unsigned int* buffer, int size)
{
    MayaHost::LegacyViewSetup setup;
    selecting_ = ViewSetup(*this, objectMatrix_, setup) &&
                 MayaHost::BeginLegacySelection(setup, selectRegion_, buffer, size, nullptr);
}

int M3dView::endSelect()
{
    if (!selecting_)
        return 0;
    selecting_ = false;
    return MayaHost::EndLegacySelection();
}

MStatus M3dView::readColorBuffer(MImage& image, bool)
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    if (!MayaHost::ReadLegacyFramebuffer(width, height, rgba))
        return MStatus(MS::kFailure, "nothing was drawn in the view");
    return image.setPixels(rgba.data(), unsigned(width), unsigned(height));
}

void M3dView::setSelectRegion(int x0, int y0, int x1, int y1)
{
    selectRegion_[0] = x0;
    selectRegion_[1] = y0;
    selectRegion_[2] = x1;
    selectRegion_[3] = y1;
}

// ---- Requests ----

MColor MDrawRequest::color() const
{
    return colorIndex_ >= 0 ? view_.colorAtIndex(unsigned(colorIndex_), colorTable_) : color_;
}

void MDrawRequest::setColor(const MColor& color)
{
    color_ = color;
    colorIndex_ = -1;
    colorTable_ = M3dView::kActiveColors;
}

void MDrawRequest::setColor(short colorIndex, M3dView::ColorTable table)
{
    colorIndex_ = std::max<int>(colorIndex, 0);
    colorTable_ = table;
}

MDrawRequest MDrawRequestQueue::remove()
{
    if (requests_.empty())
        return MDrawRequest();
    MDrawRequest first = requests_.front();
    requests_.pop_front();
    return first;
}

// ---- Draw and select information ----

MDrawInfo::MDrawInfo(const MDagPath& path, const M3dView& view, M3dView::DisplayStyle style,
                     M3dView::DisplayStatus status)
    : path_(path)
    , view_(view)
    , style_(style)
    , status_(status)
{
    view_.setObjectMatrix(path.isValid() ? path.inclusiveMatrix() : MMatrix());
}

MDrawRequest MDrawInfo::getPrototype(const MPxSurfaceShapeUI&) const
{
    MDrawRequest request;
    request.setMultiPath(path_);
    request.setView(view_);
    request.setDisplayStyle(style_);
    request.setDisplayStatus(status_);
    const bool active = status_ == M3dView::kActive || status_ == M3dView::kLead || status_ == M3dView::kHilite;
    request.setColor(short(active ? 15 : 4), active ? M3dView::kActiveColors : M3dView::kDormantColors);
    return request;
}

bool MDrawInfo::objectDisplayStatus(M3dView::DisplayObjects kind) const
{
    return (view_.objectDisplay() & unsigned(kind)) != 0;
}

MSelectInfo::MSelectInfo(const MDagPath& path, const M3dView& view, int x0, int y0, int x1, int y1,
                         bool singleSelection, M3dView::DisplayStatus status)
    : MDrawInfo(path, view, M3dView::kWireFrame, status)
    , single_(singleSelection)
{
    region_[0] = std::min(x0, x1);
    region_[1] = std::min(y0, y1);
    region_[2] = std::max(x0, x1);
    region_[3] = std::max(y0, y1);
    view_.setSelectRegion(region_[0], region_[1], region_[2], region_[3]);
}

void MSelectInfo::selectRect(unsigned int& x, unsigned int& y, unsigned int& width, unsigned int& height) const
{
    x = unsigned(std::max(region_[0], 0));
    y = unsigned(std::max(region_[1], 0));
    width = unsigned(region_[2] - region_[0] + 1);
    height = unsigned(region_[3] - region_[1] + 1);
}

MMatrix MSelectInfo::getAlignmentMatrix() const
{
    MMatrix viewMatrix;
    view_.modelViewMatrix(viewMatrix);
    return (path_.isValid() ? path_.inclusiveMatrix() : MMatrix()) * viewMatrix;
}

bool MSelectInfo::addSelection(const MSelectionList& item, const MPoint& point, MSelectionList& list,
                               MPointArray& points, const MSelectionMask& mask, bool isComponent)
{
    list.merge(item);
    points.append(point);
    lastMask_ = mask;
    lastIsComponent_ = isComponent;
    return true;
}
