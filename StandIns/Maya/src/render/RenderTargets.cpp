// Render targets as OpenGL textures in the host's context.
#include <maya/MRenderTargetManager.h>
#include <maya/MViewport2Renderer.h>

#include <GL/glew.h>

#include <atomic>

#include "StandIns/Maya/src/graph/SetStatus.h"
#include "StandIns/Maya/src/render/GlContext.h"

namespace MHWRender
{
namespace
{

std::atomic<unsigned int> gLiveTargets{0};

struct TextureFormat
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

bool FormatOf(MRasterFormat raster, TextureFormat& format)
{
    switch (raster)
    {
    case kD24S8:
        format = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
        return true;
    case kD24X8:
        format = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
        return true;
    case kD32_FLOAT:
        format = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
        return true;
    case kR8G8B8A8_UNORM:
        format = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        return true;
    default:
        return false;
    }
}

bool Supported(const MRenderTargetDescription& d, TextureFormat& format)
{
    return d.width() > 0 && d.height() > 0 && d.multiSampleCount() <= 1 && d.arraySliceCount() <= 1 && !d.isCubeMap() &&
           FormatOf(d.rasterFormat(), format);
}

/// (Re)allocates the texture's storage; false without a context.
bool Allocate(unsigned int& texture, const MRenderTargetDescription& d, const TextureFormat& format)
{
    if (!MayaHost::MakeGlContextCurrent(nullptr))
        return false;
    if (texture == 0)
        glGenTextures(1, &texture);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format.internalFormat), GLsizei(d.width()), GLsizei(d.height()), 0,
                 format.format, format.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    return true;
}

} // namespace

MRenderTargetDescription::MRenderTargetDescription(const MString& name, unsigned int width, unsigned int height,
                                                   unsigned int multiSampleCount, MRasterFormat rasterFormat,
                                                   unsigned int arraySliceCount, bool isCubeMap)
    : name_(name)
    , width_(width)
    , height_(height)
    , samples_(multiSampleCount)
    , format_(rasterFormat)
    , slices_(arraySliceCount)
    , cubeMap_(isCubeMap)
{
}

MRenderTarget::~MRenderTarget()
{
    if (texture_ != 0 && MayaHost::MakeGlContextCurrent(nullptr))
        glDeleteTextures(1, &texture_);
}

void* MRenderTarget::resourceHandle() const
{
    return texture_ != 0 ? const_cast<unsigned int*>(&texture_) : nullptr;
}

MStatus MRenderTarget::updateDescription(const MRenderTargetDescription& description)
{
    TextureFormat format{};
    if (!Supported(description, format))
        return MStatus(MS::kInvalidParameter, "the render target description is not supported");
    if (!Allocate(texture_, description, format))
        return MStatus(MS::kFailure, "no OpenGL context for the render target");
    description_ = description;
    return MS::kSuccess;
}

MRenderTarget* MRenderTargetManager::acquireRenderTarget(const MRenderTargetDescription& description) const
{
    TextureFormat format{};
    if (!Supported(description, format))
        return nullptr;
    auto* target = new MRenderTarget();
    if (!Allocate(target->texture_, description, format))
    {
        delete target;
        return nullptr;
    }
    target->description_ = description;
    ++gLiveTargets;
    return target;
}

void MRenderTargetManager::releaseRenderTarget(MRenderTarget* target) const
{
    if (target == nullptr)
        return;
    delete target;
    --gLiveTargets;
}

unsigned int MRenderTargetManager::hostLiveTargetCount()
{
    return gLiveTargets;
}

} // namespace MHWRender
