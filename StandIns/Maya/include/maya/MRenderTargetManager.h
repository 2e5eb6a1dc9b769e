// Viewport 2.0 render targets: a description (name, size, sample count, raster format) and the targets the
// renderer's manager hands out. The headless host makes each target an OpenGL texture in its context;
// resourceHandle points at the texture name.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

namespace MHWRender
{

/// Raster formats the host's targets support (values as Maya numbers them).
enum MRasterFormat
{
    kD24S8 = 0,
    kD24X8 = 1,
    kD32_FLOAT = 2,
    kR8G8B8A8_UNORM = 49,
    kNumberOfRasterFormats = 50
};

class OPENMAYA_EXPORT MRenderTargetDescription
{
public:
    MRenderTargetDescription() = default;
    MRenderTargetDescription(const MString& name, unsigned int width, unsigned int height,
                             unsigned int multiSampleCount, MRasterFormat rasterFormat, unsigned int arraySliceCount,
                             bool isCubeMap);

    const MString& name() const { return name_; }
    unsigned int width() const { return width_; }
    unsigned int height() const { return height_; }
    unsigned int multiSampleCount() const { return samples_; }
    MRasterFormat rasterFormat() const { return format_; }
    unsigned int arraySliceCount() const { return slices_; }
    bool isCubeMap() const { return cubeMap_; }
    void setName(const MString& name) { name_ = name; }
    void setWidth(unsigned int width) { width_ = width; }
    void setHeight(unsigned int height) { height_ = height; }
    void setMultiSampleCount(unsigned int count) { samples_ = count; }
    void setRasterFormat(MRasterFormat format) { format_ = format; }
    void setArraySliceCount(unsigned int count) { slices_ = count; }
    void setIsCubeMap(bool cubeMap) { cubeMap_ = cubeMap; }

private:
    MString name_;
    unsigned int width_ = 0;
    unsigned int height_ = 0;
    unsigned int samples_ = 1;
    MRasterFormat format_ = kR8G8B8A8_UNORM;
    unsigned int slices_ = 1;
    bool cubeMap_ = false;
};

class OPENMAYA_EXPORT MRenderTarget
{
public:
    /// A pointer to the target's OpenGL texture name.
    void* resourceHandle() const;
    void targetDescription(MRenderTargetDescription& description) const { description = description_; }
    /// Resizes or reformats the target (its content is lost); fails for a size of 0 or a format the host lacks.
    MStatus updateDescription(const MRenderTargetDescription& description);

private:
    friend class MRenderTargetManager;
    MRenderTarget() = default;
    ~MRenderTarget();
    MRenderTargetDescription description_;
    unsigned int texture_ = 0;
};

class OPENMAYA_EXPORT MRenderTargetManager
{
public:
    /// A new target of the description; null for a size of 0, a multi-sampled, layered or cube-map description, a
    /// format the host lacks, or without an OpenGL context.
    MRenderTarget* acquireRenderTarget(const MRenderTargetDescription& description) const;
    /// Deletes a target the manager handed out (null is ignored).
    void releaseRenderTarget(MRenderTarget* target) const;

    /// Host side: targets acquired and not yet released.
    static unsigned int hostLiveTargetCount();

private:
    friend struct RendererAccess;
    MRenderTargetManager() = default;
};

} // namespace MHWRender
