// The host's one OpenGL context: an OpenGL 4.5 compatibility context (else a 3.3 core one) on the X display
// through GLX (drawing into a 1x1 pbuffer; images go to framebuffer objects), its functions loaded by GLEW. Made on
// first use and kept for the process; a machine without a display or GLX has none, and the reason is reported.
#pragma once

#include <cstddef>
#include <string>

namespace MayaHost
{

/// Makes the context current on this thread (creating it the first time); false with the reason in *error.
bool MakeGlContextCurrent(std::string* error);
/// Uploads bytes into the GL buffer (made when name is 0) as an array or element-array buffer; false without a
/// context.
bool UploadGlBuffer(unsigned int& name, const void* data, size_t bytes, bool indices);
/// Reads the first bytes of the GL buffer back; false without a context.
bool ReadGlBuffer(unsigned int name, void* data, size_t bytes);
/// Compiles one shader stage (a GL shader type) in the current context; 0 with "<what> does not compile: <log>" in
/// *error when it fails.
unsigned int CompileGlShader(unsigned int stage, const std::string& source, const char* what, std::string* error);
/// Deletes a GL buffer object when the context exists (no-op otherwise, or for name 0).
void ReleaseGlBuffer(unsigned int name);

} // namespace MayaHost
