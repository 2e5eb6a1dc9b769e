// The headless 3D view over a camera shape.
#include <maya/M3dView.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MSelectionList.h>
#include <maya/MViewport2Renderer.h>

#include <algorithm>
#include <cmath>

#include "StandIns/Maya/src/graph/Panels.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

namespace
{

constexpr double MillimetersPerInch = 25.4;

double ReadNumber(const MFnDependencyNode& camera, const char* name, double fallback)
{
    MStatus status;
    const MPlug plug = camera.findPlug(name, true, &status);
    return status ? plug.asDouble() : fallback;
}

/// Half the view's extent at distance 1 (perspective) or in world units (orthographic), horizontally and
/// vertically, after the camera's film fit against the port's aspect.
void HalfExtents(const MFnDependencyNode& camera, double portAspect, double& halfWidth, double& halfHeight)
{
    const bool orthographic = ReadNumber(camera, "orthographic", 0.0) != 0.0;
    const double apertureX = ReadNumber(camera, "horizontalFilmAperture", 1.41732) * MillimetersPerInch;
    const double apertureY = ReadNumber(camera, "verticalFilmAperture", 0.94488) * MillimetersPerInch;
    const double focal = std::max(ReadNumber(camera, "focalLength", 35.0), 1e-6);
    const double filmAspect = apertureX / std::max(apertureY, 1e-9);
    const int fit = int(ReadNumber(camera, "filmFit", 1.0));
    const bool fitHorizontally =
        fit == 1 || (fit == 0 && portAspect > filmAspect) || (fit == 3 && portAspect <= filmAspect);
    if (orthographic)
    {
        const double width = ReadNumber(camera, "orthographicWidth", 30.0);
        halfWidth = width / 2.0;
        halfHeight = halfWidth / portAspect;
        return;
    }
    if (fitHorizontally)
    {
        halfWidth = apertureX / 2.0 / focal;
        halfHeight = halfWidth / portAspect;
    }
    else
    {
        halfHeight = apertureY / 2.0 / focal;
        halfWidth = halfHeight * portAspect;
    }
}

} // namespace

MStatus M3dView::refresh(bool, bool, bool)
{
    MHWRender::MRenderer::refresh();
    return MS::kSuccess;
}

M3dView M3dView::active3dView(MStatus* status)
{
    M3dView view;
    const MayaHost::Panel& panel = MayaHost::Panels::Get().focused();
    MayaHost::SetStatus(status, getM3dViewFromModelPanel(MString(panel.name.c_str()), view));
    return view;
}

MStatus M3dView::getM3dViewFromModelPanel(const MString& modelPaneName, M3dView& view)
{
    const MayaHost::Panel* panel = MayaHost::Panels::Get().find(modelPaneName.asChar());
    if (!panel)
        return MStatus(MS::kNotFound, std::string("no model panel ") + modelPaneName.asChar());
    view = M3dView();
    view.panel_ = modelPaneName;
    view.width_ = panel->width;
    view.height_ = panel->height;
    MSelectionList list;
    MDagPath camera;
    if (!list.add(panel->camera.c_str()) || !list.getDagPath(0, camera) || !camera.extendToShape())
        return MStatus(MS::kFailure, "there is no camera " + panel->camera + " for the view");
    view.camera_ = camera;
    return MS::kSuccess;
}

M3dView::RendererName M3dView::getRendererName(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    const MayaHost::Panel* panel = MayaHost::Panels::Get().find(panel_.asChar());
    return panel && !panel->viewport2 ? kDefaultQualityRenderer : kViewport2Renderer;
}

QWidget* M3dView::widget(MStatus* status) const
{
    MayaHost::Panel* panel = MayaHost::Panels::Get().find(panel_.asChar());
    if (!panel)
    {
        MayaHost::SetStatus(status, MStatus(MS::kFailure, "the view belongs to no panel"));
        return nullptr;
    }
    return MayaHost::Panels::Get().widget(*panel, status);
}

MStatus M3dView::getCamera(MDagPath& camera) const
{
    if (!camera_.isValid())
        return MStatus(MS::kFailure, "the view has no camera");
    camera = camera_;
    return MS::kSuccess;
}

MStatus M3dView::setCamera(const MDagPath& camera)
{
    MDagPath shape = camera;
    if (!shape.isValid() || !shape.extendToShape() || !shape.node().hasFn(MFn::kCamera))
        return MStatus(MS::kInvalidParameter, "not a camera");
    camera_ = shape;
    // The view of a panel is the panel's: the panel looks through the new camera from now on.
    if (MayaHost::Panel* panel = MayaHost::Panels::Get().find(panel_.asChar()))
        panel->camera = shape.fullPathName().asChar();
    return MS::kSuccess;
}

int M3dView::portWidth(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return width_;
}

int M3dView::portHeight(MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return height_;
}

MStatus M3dView::setPortSize(int width, int height)
{
    if (width < 1 || height < 1)
        return MStatus(MS::kInvalidParameter, "a port is at least one pixel wide and high");
    width_ = width;
    height_ = height;
    return MS::kSuccess;
}

MStatus M3dView::modelViewMatrix(MMatrix& matrix) const
{
    if (!camera_.isValid())
        return MStatus(MS::kFailure, "the view has no camera");
    matrix = camera_.inclusiveMatrixInverse();
    return MS::kSuccess;
}

MStatus M3dView::projectionMatrix(MMatrix& matrix) const
{
    if (!camera_.isValid())
        return MStatus(MS::kFailure, "the view has no camera");
    const MFnDependencyNode camera(camera_.node());
    double halfWidth = 1.0, halfHeight = 1.0;
    HalfExtents(camera, double(width_) / double(height_), halfWidth, halfHeight);
    // A clipping range that is empty or starts behind the eye would make the projection singular.
    const double n = std::max(ReadNumber(camera, "nearClipPlane", 0.1), 1e-6);
    const double f = std::max(ReadNumber(camera, "farClipPlane", 10000.0), 2.0 * n);
    double m[4][4] = {};
    if (ReadNumber(camera, "orthographic", 0.0) != 0.0)
    {
        m[0][0] = 1.0 / halfWidth;
        m[1][1] = 1.0 / halfHeight;
        m[2][2] = -2.0 / (f - n);
        m[3][2] = -(f + n) / (f - n);
        m[3][3] = 1.0;
    }
    else
    {
        m[0][0] = 1.0 / halfWidth;
        m[1][1] = 1.0 / halfHeight;
        m[2][2] = -(f + n) / (f - n);
        m[2][3] = -1.0;
        m[3][2] = -2.0 * f * n / (f - n);
    }
    matrix = MMatrix(m);
    return MS::kSuccess;
}

MStatus M3dView::viewToWorld(short x, short y, MPoint& worldNear, MPoint& worldFar) const
{
    MMatrix view, projection;
    MStatus status = modelViewMatrix(view);
    if (!status || !(status = projectionMatrix(projection)))
        return status;
    const MMatrix clipToWorld = (view * projection).inverse();
    const double ndcX = 2.0 * x / width_ - 1.0, ndcY = 2.0 * y / height_ - 1.0;
    worldNear = MPoint(ndcX, ndcY, -1.0) * clipToWorld;
    worldFar = MPoint(ndcX, ndcY, 1.0) * clipToWorld;
    worldNear.cartesianize();
    worldFar.cartesianize();
    return MS::kSuccess;
}

MStatus M3dView::viewToObjectSpace(short x, short y, const MMatrix& localMatrixInverse, MPoint& origin,
                                   MVector& direction) const
{
    MPoint worldNear, worldFar;
    const MStatus status = viewToWorld(x, y, worldNear, worldFar);
    if (!status)
        return status;
    origin = worldNear * localMatrixInverse;
    direction = (worldFar * localMatrixInverse) - origin;
    direction.normalize();
    return MS::kSuccess;
}

namespace
{
std::vector<M3dView::HostText>& DrawnTexts()
{
    static std::vector<M3dView::HostText> texts;
    return texts;
}
} // namespace

MStatus M3dView::drawText(const MString& text, const MPoint position, TextPosition textPosition)
{
    HostText drawn;
    drawn.text = text.asChar();
    drawn.position = position;
    drawn.alignment = textPosition;
    DrawnTexts().push_back(drawn);
    return MS::kSuccess;
}

const std::vector<M3dView::HostText>& M3dView::hostDrawnTexts()
{
    return DrawnTexts();
}

void M3dView::hostClearDrawnTexts()
{
    DrawnTexts().clear();
}

bool M3dView::worldToView(const MPoint& worldPoint, short& x, short& y, MStatus* status) const
{
    MMatrix view, projection;
    MStatus result = modelViewMatrix(view);
    if (result)
        result = projectionMatrix(projection);
    MayaHost::SetStatus(status, result);
    if (!result)
        return false;
    const MPoint clip = worldPoint * view * projection;
    if (clip.w <= 0.0)
        return false;
    x = short(std::lround((clip.x / clip.w + 1.0) / 2.0 * width_));
    y = short(std::lround((clip.y / clip.w + 1.0) / 2.0 * height_));
    return true;
}
