#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/ViewportBufferMapping.h"

#include <GL/glew.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void* MapGpuBufferForWriting(const void* resourceHandle, std::size_t bytes)
{
    const GLuint name = resourceHandle != nullptr ? *static_cast<const GLuint*>(resourceHandle) : 0;
    if (name == 0 || bytes == 0 || glMapNamedBufferRange == nullptr)
    {
        return nullptr;
    }
    glBindBuffer(GL_ARRAY_BUFFER, name);
    void* mapped = glMapNamedBufferRange(name, 0, GLsizeiptr(bytes), GL_MAP_WRITE_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return mapped;
}

void UnmapGpuBuffer(const void* resourceHandle)
{
    const GLuint name = resourceHandle != nullptr ? *static_cast<const GLuint*>(resourceHandle) : 0;
    if (name != 0 && glUnmapNamedBuffer != nullptr)
    {
        glUnmapNamedBuffer(name);
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
