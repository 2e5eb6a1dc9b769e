#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingThresholdManipulatorNode.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <GL/gl.h>

#include <maya/MColor.h>
#include <maya/MUIDrawManager.h>

#include <cmath>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{
const MColor BarColor(1.0f, 1.0f, 0.0f);

void DrawLegacyBar(double x, bool upwards)
{
    glBegin(GL_LINES);
    glVertex3d(x, upwards ? 0.0 : PartingPlaneHeight, 0.0);
    glVertex3d(x, upwards ? PartingPlaneHeight : 0.0, 0.0);
    glEnd();
}
} // namespace

bool PartingThresholdManipulatorNode::ThresholdAlongRay(const PartingDisplay& parting, const MPoint& source,
                                                        const MVector& ray, float& threshold)
{
    const double b = parting.side * ray;
    if (std::fabs(b) <= 1e-4)
    {
        return false;
    }
    const double t = ((parting.position - source) * parting.side) / b;
    if (t <= 1e-4)
    {
        return false;
    }
    const MPoint hit = source + t * ray;
    threshold = float((hit - parting.position) * (parting.normal ^ parting.side));
    return true;
}

void PartingThresholdManipulatorNode::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                                           M3dView::DisplayStatus)
{
    if (parting_ == nullptr)
    {
        return;
    }
    view.beginGL();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glLineWidth(10.0f);
    MGLuint name = 0;
    glFirstHandle(name);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    double frame[4][4];
    parting_->frame.get(frame);
    glMultMatrixd(&frame[0][0]);
    leftName_ = int(name);
    colorAndName(view, name, true, mainColor());
    DrawLegacyBar(-threshold_, true);
    rightName_ = int(name + 1);
    colorAndName(view, name + 1, true, mainColor());
    DrawLegacyBar(threshold_, false);
    glPopMatrix();
    glPopAttrib();
    view.endGL();
}

void PartingThresholdManipulatorNode::preDrawUI(const M3dView&)
{
    if (parting_ == nullptr)
    {
        return;
    }
    MGLuint name = 0;
    glFirstHandle(name);
    firstHandle_ = name;
    const MVector across = parting_->side ^ parting_->normal;
    const MVector up = PartingPlaneHeight * parting_->normal;
    const double width = std::fabs(threshold_);
    barA_[0] = parting_->position + width * across;
    barA_[1] = barA_[0] + up;
    barB_[0] = parting_->position - width * across;
    barB_[1] = barB_[0] + up;
}

void PartingThresholdManipulatorNode::drawUI(MHWRender::MUIDrawManager& drawManager,
                                             const MHWRender::MFrameContext&) const
{
    if (parting_ == nullptr)
    {
        return;
    }
    drawManager.beginDrawable(firstHandle_, true);
    drawManager.setLineStyle(MHWRender::MUIDrawManager::kSolid);
    drawManager.setLineWidth(4.0f);
    drawManager.setColor(BarColor);
    drawManager.line(barA_[0], barA_[1]);
    drawManager.line(barB_[0], barB_[1]);
    drawManager.endDrawable();
}

MStatus PartingThresholdManipulatorNode::doPress(M3dView&)
{
    MGLuint name = 0;
    if (!glActiveName(name))
    {
        return MS::kSuccess;
    }
    activeName_ = name;
    MVector direction;
    return ZANTIV_CHECK_MSTATUS_TEXT(mouseRayWorld(mousePosition_, direction),
                                     "mouseRayWorld( mousePos_, mouseDirection )");
}

MStatus PartingThresholdManipulatorNode::doDrag(M3dView&)
{
    if (parting_ == nullptr)
    {
        return MS::kSuccess;
    }
    MPoint source;
    MVector ray;
    const MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(mouseRayWorld(source, ray), "mouseRayWorld( source, ray )");
    if (!status)
    {
        return status;
    }
    // A ray that cannot reach the plane leaves the threshold as it was.
    float threshold = 0.0f;
    if (ThresholdAlongRay(*parting_, source, ray, threshold))
    {
        threshold_ = threshold;
    }
    return MS::kSuccess;
}

MStatus PartingThresholdManipulatorNode::doRelease(M3dView&)
{
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
