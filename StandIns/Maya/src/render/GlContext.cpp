// GLX context creation and GLEW loading.
#include "StandIns/Maya/src/render/GlContext.h"

#include <GL/glew.h>
#include <GL/glx.h>

#include <algorithm>
#include <mutex>

namespace MayaHost
{
namespace
{

struct Context
{
    Display* display = nullptr;
    GLXContext context = nullptr;
    GLXPbuffer pbuffer = 0;
    std::string error;
};

int gXErrors = 0;
int CountXError(Display*, XErrorEvent*)
{
    ++gXErrors;
    return 0;
}

bool Create(Context& c)
{
    c.display = XOpenDisplay(nullptr);
    if (!c.display)
    {
        c.error = "no X display can be opened (DISPLAY is not set or the server is not running)";
        return false;
    }
    const int fbAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(c.display, DefaultScreen(c.display), fbAttributes, &count);
    if (!configs || count == 0)
    {
        c.error = "the X display offers no GLX pbuffer configuration";
        return false;
    }
    GLXFBConfig config = configs[0];
    XFree(configs);
    using CreateContext = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
    auto create = reinterpret_cast<CreateContext>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (!create)
    {
        c.error = "GLX cannot create OpenGL core contexts";
        return false;
    }
    // A 4.5 compatibility context serves the legacy viewport's fixed-function drawing and selection, compute
    // programs and named buffers; a 3.3 core context is the least the viewport needs.
    const int compatibilityAttributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB,
                                           4,
                                           GLX_CONTEXT_MINOR_VERSION_ARB,
                                           5,
                                           GLX_CONTEXT_PROFILE_MASK_ARB,
                                           GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB,
                                           None};
    const int coreAttributes[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,    3,   GLX_CONTEXT_MINOR_VERSION_ARB, 3, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
    auto previous = XSetErrorHandler(CountXError);
    gXErrors = 0;
    c.context = create(c.display, config, nullptr, True, compatibilityAttributes);
    XSync(c.display, False);
    if (!c.context || gXErrors > 0)
    {
        gXErrors = 0;
        c.context = create(c.display, config, nullptr, True, coreAttributes);
    }
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    if (c.context)
        c.pbuffer = glXCreatePbuffer(c.display, config, pbufferAttributes);
    XSync(c.display, False);
    XSetErrorHandler(previous);
    if (!c.context || !c.pbuffer || gXErrors > 0)
    {
        c.error = "no OpenGL 3.3 core context can be made on the X display";
        return false;
    }
    if (!glXMakeContextCurrent(c.display, c.pbuffer, c.pbuffer, c.context))
    {
        c.error = "the OpenGL context cannot be made current";
        return false;
    }
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    glGetError(); // GLEW's extension query may leave GL_INVALID_ENUM in a core context.
    if (glew != GLEW_OK)
    {
        c.error = std::string("GLEW cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(glew));
        return false;
    }
    return true;
}

Context& TheContext(bool* created)
{
    static Context context;
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] { ok = Create(context); });
    *created = ok;
    return context;
}

} // namespace

bool MakeGlContextCurrent(std::string* error)
{
    bool created = false;
    Context& c = TheContext(&created);
    if (!created)
    {
        if (error)
            *error = c.error;
        return false;
    }
    if (glXGetCurrentContext() != c.context && !glXMakeContextCurrent(c.display, c.pbuffer, c.pbuffer, c.context))
    {
        if (error)
            *error = "the OpenGL context cannot be made current";
        return false;
    }
    return true;
}

bool UploadGlBuffer(unsigned int& name, const void* data, size_t bytes, bool indices)
{
    if (!MakeGlContextCurrent(nullptr))
        return false;
    if (name == 0)
        glGenBuffers(1, &name);
    const GLenum target = indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    GLint previous = 0;
    glGetIntegerv(indices ? GL_ELEMENT_ARRAY_BUFFER_BINDING : GL_ARRAY_BUFFER_BINDING, &previous);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glBindBuffer(target, static_cast<GLuint>(previous));
    return true;
}

bool ReadGlBuffer(unsigned int name, void* data, size_t bytes)
{
    if (!MakeGlContextCurrent(nullptr) || name == 0)
        return false;
    GLint previous = 0;
    glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
    glBindBuffer(GL_COPY_READ_BUFFER, name);
    GLint size = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(std::min<size_t>(bytes, size_t(size))), data);
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
    return true;
}

void ReleaseGlBuffer(unsigned int name)
{
    if (name != 0 && MakeGlContextCurrent(nullptr))
        glDeleteBuffers(1, &name);
}

unsigned int CompileGlShader(unsigned int stage, const std::string& source, const char* what, std::string* error)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        *error = std::string(what) + " does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace MayaHost
