#include "Plugins/Autodesk/Maya/OpenGLDrawable.h"

// GLEW first: batched with files that load GL entry points, it must come before gl.h.
#include <GL/glew.h>

#include <GL/gl.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

void OpenGLDrawable::SetTransform(const Geometry::Matrix<3, 4, float>& transform)
{
    transform_ = transform;
}

void OpenGLDrawable::SetColor(float red, float green, float blue)
{
    glColor3f(red, green, blue);
}

void OpenGLDrawable::DrawLineStrip2d(const Geometry::Matrix<2, 1, float>* points, std::uint32_t count, bool closed)
{
    glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        glVertex2d(points[i](0, 0), points[i](1, 0));
    }
    glEnd();
}

void OpenGLDrawable::DrawLineStrip(const Geometry::Matrix<3, 1, float>* points, std::uint32_t count, bool closed)
{
    // Column-major 4x4 of the affine frame: the three axes, then the translation.
    GLdouble matrix[16] = {};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            matrix[column * 4 + row] = transform_(row, column);
        }
    }
    matrix[15] = 1.0;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixd(matrix);
    glBegin(closed ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        glVertex3d(points[i](0, 0), points[i](1, 0), points[i](2, 0));
    }
    glEnd();
    glPopMatrix();
}

void OpenGLDrawable::DrawText(const Geometry::Matrix<2, 1, float>&, const wchar_t*) {}

Geometry::Matrix<2, 1, float> OpenGLDrawable::GetViewportSize()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Geometry::Matrix<2, 1, float> size;
    size(0, 0) = float(viewport[2]);
    size(1, 0) = float(viewport[3]);
    return size;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
