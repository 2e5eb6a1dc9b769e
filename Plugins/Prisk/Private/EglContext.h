// An OpenGL 4.5 compatibility context of its own through EGL, without a window (Mesa's surfaceless platform, else
// the default display), for off-screen rendering and compute.
#pragma once

#include <string>

namespace Zantiv::Plugins::Prisk
{

/// Not copyable. The EGL display is shared by every context of the process and never terminated.
class EglContext
{
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    /// Makes the context; false, with the reason in error, when no display or no OpenGL 4.5 context is available.
    bool Create(std::string& error);
    bool IsCreated() const { return context_ != nullptr; }
    /// Makes the context current on this thread without a surface; false when that fails.
    bool MakeCurrent();

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

} // namespace Zantiv::Plugins::Prisk
