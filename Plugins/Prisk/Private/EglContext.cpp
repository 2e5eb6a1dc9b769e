// EGL contexts.
#include "Plugins/Prisk/Private/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

#include <fmt/format.h>

namespace Zantiv::Plugins::Prisk
{
namespace
{

/// The process's display, initialised once; EGL_NO_DISPLAY when there is none.
EGLDisplay GetDisplay(std::string& error)
{
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string reason;
    std::call_once(once,
                   []
                   {
                       const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
                           eglGetProcAddress("eglGetPlatformDisplayEXT"));
                       EGLDisplay candidate = EGL_NO_DISPLAY;
                       if (getPlatformDisplay != nullptr)
                       {
                           candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
                       }
                       if (candidate == EGL_NO_DISPLAY)
                       {
                           candidate = eglGetDisplay(EGL_DEFAULT_DISPLAY);
                       }
                       EGLint major = 0, minor = 0;
                       if (candidate == EGL_NO_DISPLAY || eglInitialize(candidate, &major, &minor) != EGL_TRUE)
                       {
                           reason = fmt::format("no EGL display (error 0x{:x})", eglGetError());
                           return;
                       }
                       display = candidate;
                   });
    error = reason;
    return display;
}

} // namespace

EglContext::~EglContext()
{
    if (context_ != nullptr)
    {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
}

bool EglContext::Create(std::string& error)
{
    EGLDisplay display = GetDisplay(error);
    if (display == EGL_NO_DISPLAY)
    {
        return false;
    }
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE)
    {
        error = "EGL has no OpenGL API";
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configCount);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        4,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        5,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context =
        eglCreateContext(display, configCount > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        error = fmt::format("no OpenGL 4.5 context (EGL error 0x{:x})", eglGetError());
        return false;
    }
    display_ = display;
    context_ = context;
    return true;
}

bool EglContext::MakeCurrent()
{
    return context_ != nullptr && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

} // namespace Zantiv::Plugins::Prisk
