// Drawing the rotate-strand tool's pivot and drag line, and its hover cursor.
// GLEW comes before any OpenGL header.
#include <GL/glew.h>

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/RotateStrandManipulatorNode.h"

#include <maya/MCursor.h>
#include <maya/MFloatPoint.h>
#include <maya/MFloatVector.h>
#include <maya/MFnMesh.h>
#include <maya/MFrameContext.h>
#include <maya/MPxContext.h>
#include <maya/MUIDrawManager.h>

#include <GL/gl.h>

#include <array>
#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
const MColor Red(1.0f, 0.0f, 0.0f, 1.0f);
constexpr double PointRadius = 3.0;

/// Sixteen points of the unit circle, for the legacy circles.
const std::array<std::array<float, 2>, 16>& UnitCircle()
{
    static const std::array<std::array<float, 2>, 16> points = []
    {
        std::array<std::array<float, 2>, 16> table{};
        for (int k = 0; k < 16; ++k)
            table[std::size_t(k)] = {float(std::cos(k * 0.39274)), float(std::sin(k * 0.39274))};
        return table;
    }();
    return points;
}

/// The view pixel of a world point in the frame; false behind the camera.
bool ToPixel(const MHWRender::MFrameContext& frame, const MPoint& point, MPoint& pixel)
{
    const MPoint clip = point * frame.getMatrix(MHWRender::MFrameContext::kViewProjMtx);
    if (clip.w <= 0.0)
        return false;
    int originX = 0, originY = 0, width = 0, height = 0;
    frame.getViewportDimensions(originX, originY, width, height);
    pixel = MPoint(originX + (clip.x / clip.w + 1.0) * 0.5 * width, originY + (clip.y / clip.w + 1.0) * 0.5 * height);
    return true;
}
} // namespace

bool RotateStrandManipulatorNode::IsOverSurface() const
{
    MPoint origin;
    MVector direction;
    if (distributionMesh.isNull() || !mouseRayWorld(origin, direction))
        return false;
    const MMatrix inverse = groomTransform.inverse();
    const MPoint localOrigin = origin * inverse;
    const MVector localDirection = (direction * inverse).normal();
    MStatus status;
    MFnMesh mesh(distributionMesh, &status);
    MFloatPoint hit;
    return status && mesh.closestIntersection(
                         MFloatPoint(float(localOrigin.x), float(localOrigin.y), float(localOrigin.z)),
                         MFloatVector(float(localDirection.x), float(localDirection.y), float(localDirection.z)),
                         nullptr, nullptr, true, MSpace::kObject, 1e30f, false, nullptr, hit, nullptr, nullptr, nullptr,
                         nullptr, nullptr, 1e-6f);
}

void RotateStrandManipulatorNode::UpdateCursor() const
{
    if (context != nullptr)
        context->setCursor(IsOverSurface() ? MCursor::handCursor : MCursor::defaultCursor);
}

void RotateStrandManipulatorNode::drawUI(MHWRender::MUIDrawManager& drawManager,
                                         const MHWRender::MFrameContext& frameContext) const
{
    MPxManipulatorNode::drawUI(drawManager, frameContext);
    UpdateCursor();
    if (!dragging)
        return;
    drawManager.beginDrawable();
    drawManager.setColor(Red);
    for (const MPoint& point : {startPoint, endPoint})
    {
        MPoint pixel;
        if (ToPixel(frameContext, point, pixel))
            drawManager.circle2d(pixel, PointRadius, false);
    }
    drawManager.line(startPoint, endPoint);
    drawManager.endDrawable();
}

void RotateStrandManipulatorNode::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus)
{
    UpdateCursor();
    if (!dragging)
        return;
    short points[2][2] = {};
    if (!view.worldToView(startPoint, points[0][0], points[0][1]) ||
        !view.worldToView(endPoint, points[1][0], points[1][1]))
        return;
    view.beginGL();
    const bool stipple = glIsEnabled(GL_LINE_STIPPLE) == GL_TRUE;
    glDisable(GL_LINE_STIPPLE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, double(view.portWidth()), 0.0, double(view.portHeight()), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(Red.r, Red.g, Red.b, Red.a);
    glBegin(GL_LINES);
    glVertex2f(points[0][0], points[0][1]);
    glVertex2f(points[1][0], points[1][1]);
    glEnd();
    for (const auto& point : points)
    {
        glBegin(GL_LINE_LOOP);
        for (const auto& unit : UnitCircle())
            glVertex2f(float(point[0] + PointRadius * unit[0]), float(point[1] + PointRadius * unit[1]));
        glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (stipple)
        glEnable(GL_LINE_STIPPLE);
    view.endGL();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
