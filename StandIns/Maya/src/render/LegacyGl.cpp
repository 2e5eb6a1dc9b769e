// Fixed-function drawing and OpenGL selection for the legacy viewport.
#include "StandIns/Maya/src/render/LegacyGl.h"

#include <GL/glew.h>

#include <algorithm>

#include "StandIns/Maya/src/render/GlContext.h"
#include "StandIns/Maya/src/render/GlRenderer.h"

namespace MayaHost
{
namespace
{

struct LegacyFramebuffer
{
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    bool drawn = false;
};

LegacyFramebuffer& TheFramebuffer()
{
    static LegacyFramebuffer framebuffer;
    return framebuffer;
}

bool BindFramebuffer(int width, int height, std::string* error)
{
    LegacyFramebuffer& f = TheFramebuffer();
    if (f.fbo == 0)
    {
        glGenFramebuffers(1, &f.fbo);
        glGenRenderbuffers(1, &f.color);
        glGenRenderbuffers(1, &f.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    if (f.width != width || f.height != height)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, f.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f.color);
        glBindRenderbuffer(GL_RENDERBUFFER, f.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, f.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        f.width = width;
        f.height = height;
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (error)
            *error = "the legacy viewport's framebuffer is incomplete";
        return false;
    }
    glViewport(0, 0, width, height);
    f.drawn = true;
    return true;
}

bool GlCompatible(std::string* error)
{
    if (!MakeGlContextCurrent(error))
        return false;
    if (!GLEW_VERSION_4_5 && !GLEW_ARB_compatibility)
    {
        if (error)
            *error = "the OpenGL context has no fixed-function pipeline";
        return false;
    }
    return true;
}

void LoadMatrices(const MMatrix& projection, const MMatrix& modelView)
{
    // Host matrices are row-vector matrices with the translation in row 3: OpenGL's column-major layout.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(&projection.matrix[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(&modelView.matrix[0][0]);
}

void PopMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

std::vector<GLuint>& HostSelectBuffer()
{
    static std::vector<GLuint> buffer(1 << 16);
    return buffer;
}

} // namespace

bool BeginLegacyDrawing(const LegacyViewSetup& setup, std::string* error)
{
    if (!GlCompatible(error))
        return false;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (!BindFramebuffer(setup.width, setup.height, error))
    {
        glPopAttrib();
        return false;
    }
    LoadMatrices(setup.projection, setup.modelView);
    glEnable(GL_DEPTH_TEST);
    return true;
}

void EndLegacyDrawing()
{
    glFinish();
    PopMatrices();
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ClearLegacyFramebuffer(int width, int height, std::string* error)
{
    if (!GlCompatible(error) || !BindFramebuffer(width, height, error))
        return false;
    glClearColor(kViewportBackground[0], kViewportBackground[1], kViewportBackground[2], kViewportBackground[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool ReadLegacyFramebuffer(int& width, int& height, std::vector<unsigned char>& rgba)
{
    LegacyFramebuffer& f = TheFramebuffer();
    if (!f.drawn || !MakeGlContextCurrent(nullptr))
        return false;
    width = f.width;
    height = f.height;
    std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row), row,
                    rgba.begin() + std::ptrdiff_t(size_t(y) * row));
    return true;
}

bool MakeLegacyColorCurrent(float red, float green, float blue, float alpha)
{
    if (!GlCompatible(nullptr))
        return false;
    glColor4f(red, green, blue, alpha);
    return true;
}

bool LegacyDrawingAvailable()
{
    return GlCompatible(nullptr);
}

bool LoadLegacySelectionName(unsigned int name)
{
    if (!GlCompatible(nullptr))
        return false;
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_SELECT)
        glLoadName(name);
    return true;
}

bool BeginLegacySelection(const LegacyViewSetup& setup, const int region[4], unsigned int* buffer, int size,
                          std::string* error)
{
    if (!GlCompatible(error))
        return false;
    if (!buffer || size <= 0)
    {
        buffer = HostSelectBuffer().data();
        size = int(HostSelectBuffer().size());
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, setup.width, setup.height);
    glSelectBuffer(size, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    // The pick matrix maps the region onto the whole clip volume.
    const double x0 = std::min(region[0], region[2]), x1 = std::max(region[0], region[2]) + 1.0;
    const double y0 = std::min(region[1], region[3]), y1 = std::max(region[1], region[3]) + 1.0;
    const double w = x1 - x0, h = y1 - y0;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glTranslated((setup.width - (x0 + x1)) / w, (setup.height - (y0 + y1)) / h, 0.0);
    glScaled(setup.width / w, setup.height / h, 1.0);
    glMultMatrixd(&setup.projection.matrix[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(&setup.modelView.matrix[0][0]);
    return true;
}

int EndLegacySelection()
{
    const GLint hits = glRenderMode(GL_RENDER);
    PopMatrices();
    glPopAttrib();
    return hits;
}

} // namespace MayaHost
