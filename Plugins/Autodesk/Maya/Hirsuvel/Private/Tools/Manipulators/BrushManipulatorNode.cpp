// Drawing the brush in Viewport 2.0 and in the legacy viewport.
// GLEW comes before any OpenGL header.
#include <GL/glew.h>

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/BrushManipulatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/BrushContext.h"
#include "Plugins/Autodesk/Maya/MayaDrawable.h"
#include "Plugins/Autodesk/Maya/OpenGLDrawable.h"
#include "Private/Brushes/BrushesBase.h"

#include <maya/MFrameContext.h>

#include <GL/gl.h>
#include <GL/glew.h>
#include <GL/glu.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void BrushManipulatorNode::preDrawUI(const M3dView&) {}

void BrushManipulatorNode::drawUI(MHWRender::MUIDrawManager& drawManager,
                                  const MHWRender::MFrameContext& frameContext) const
{
    MPxManipulatorNode::drawUI(drawManager, frameContext);
    if (!visible_ || context_ == nullptr || !context_->IsDrawingInContextView(frameContext))
        return;
    Zantiv::Hirsuvel::Brushes::Base* brush = context_->GetBrushParameters().GetBrush();
    if (brush == nullptr)
        return;
    int originX = 0, originY = 0, width = 0, height = 0;
    frameContext.getViewportDimensions(originX, originY, width, height);
    MayaDrawable drawable(drawManager, float(width), float(height));
    MayaView3d& view3d = context_->GetView3d();
    view3d.SetFrameContext(&frameContext);
    brush->Draw(drawable);
    view3d.SetFrameContext(nullptr);
}

void BrushManipulatorNode::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus)
{
    if (!visible_ || context_ == nullptr)
        return;
    view.beginGL();
    const bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, double(view.portWidth()), 0.0, double(view.portHeight()));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    if (Zantiv::Hirsuvel::Brushes::Base* brush = context_->GetBrushParameters().GetBrush())
    {
        OpenGLDrawable drawable;
        brush->Draw(drawable);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The view's projection comes back too: other drawing of the frame relies on it.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    view.endGL();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
