// The host's one OpenGL context: an OpenGL 3.3 core context on the X display through GLX (drawing into a 1x1
// pbuffer; images go to framebuffer objects), its functions loaded by GLEW. Made on first use and kept for the
// process; a machine without a display or GLX has none, and the reason is reported.
#pragma once

#include <string>

namespace MayaHost
{

/// Makes the context current on this thread (creating it the first time); false with the reason in *error.
bool MakeGlContextCurrent(std::string* error);
/// Deletes a GL buffer object when the context exists (no-op otherwise, or for name 0).
void ReleaseGlBuffer(unsigned int name);

} // namespace MayaHost
