#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/IndexBufferSlot.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/ViewportBufferMapping.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

IndexBufferSlot::~IndexBufferSlot() = default;

bool IndexBufferSlot::Prepare(std::int32_t count)
{
    sizeChanged_ = count != count_;
    if (buffer_ && sizeChanged_)
    {
        buffer_.reset();
    }
    if (!buffer_)
    {
        buffer_ = std::make_unique<MHWRender::MIndexBuffer>(MHWRender::MGeometry::kUnsignedInt32);
    }
    mapped_ = nullptr;
    count_ = 0;
    if (!buffer_ || count < 1)
    {
        return false;
    }
    mapped_ = sizeChanged_ ? buffer_->acquire(unsigned(count), true)
                           : MapGpuBufferForWriting(buffer_->resourceHandle(), std::size_t(count) * 4);
    count_ = count;
    return mapped_ != nullptr;
}

void IndexBufferSlot::Commit()
{
    if (mapped_ == nullptr || !buffer_)
    {
        return;
    }
    if (sizeChanged_)
    {
        buffer_->commit(mapped_);
    }
    else
    {
        UnmapGpuBuffer(buffer_->resourceHandle());
    }
    mapped_ = nullptr;
}

void IndexBufferSlot::Release()
{
    buffer_.reset();
    count_ = 0;
    mapped_ = nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
