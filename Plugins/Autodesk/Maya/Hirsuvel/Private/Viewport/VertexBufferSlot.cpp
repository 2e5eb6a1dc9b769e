#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/VertexBufferSlot.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/ViewportBufferMapping.h"

#include <cstring>
#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

VertexBufferSlot::VertexBufferSlot(const MString& name, MHWRender::MGeometry::Semantic semantic, int dimension,
                                   std::int32_t rate, RefreshLimiter::Clock clock)
    : limiter_(rate, std::move(clock))
    , name_(name)
    , descriptor_("", semantic, MHWRender::MGeometry::kFloat, dimension)
{
}

VertexBufferSlot::~VertexBufferSlot() = default;

bool VertexBufferSlot::Prepare(std::int32_t count, bool force)
{
    useSecondBuffer_ = false;
    sizeChanged_ = count != count_;
    if (primary_ && sizeChanged_)
    {
        primary_.reset();
        second_.reset();
    }
    if (!primary_ && !CreateBuffers(count))
    {
        mapped_ = nullptr;
        return false;
    }
    mapped_ = nullptr;
    if (count <= 0)
    {
        // The buffers were made anew for this count: the next positive count starts over.
        count_ = 0;
        return false;
    }
    if (!force && !sizeChanged_ && limiter_.GetRate() > 0 && !limiter_.IsDue())
    {
        return false;
    }
    mapped_ = sizeChanged_ ? primary_->acquire(unsigned(count), true) : MapInPlace(count);
    count_ = count;
    return mapped_ != nullptr;
}

bool VertexBufferSlot::CreateBuffers(std::int32_t count)
{
    primary_ = std::make_unique<MHWRender::MVertexBuffer>(descriptor_);
    if (secondBufferWanted_)
    {
        // The second buffer gets storage at once so that it can be drawn before its first snapshot.
        second_ = std::make_unique<MHWRender::MVertexBuffer>(descriptor_);
        if (void* storage = second_->acquire(unsigned(count > 0 ? count : 0), true))
        {
            second_->commit(storage);
        }
    }
    return primary_ != nullptr;
}

void* VertexBufferSlot::MapInPlace(std::int32_t count)
{
    const std::size_t bytes = std::size_t(count) * std::size_t(descriptor_.dimension()) * sizeof(float);
    return MapGpuBufferForWriting(primary_->resourceHandle(), bytes);
}

void VertexBufferSlot::Commit()
{
    if (mapped_ == nullptr || !primary_)
    {
        return;
    }
    if (sizeChanged_)
    {
        primary_->commit(mapped_);
    }
    else
    {
        UnmapGpuBuffer(primary_->resourceHandle());
    }
    mapped_ = nullptr;
    limiter_.MarkRefreshed();
}

void VertexBufferSlot::CopyToSecondBuffer()
{
    if (useSecondBuffer_ || !secondBufferWanted_ || !primary_ || !second_)
    {
        return;
    }
    const void* source = primary_->map();
    void* target = second_->acquire(unsigned(count_), true);
    if (source != nullptr && target != nullptr)
    {
        std::memcpy(target, source, std::size_t(count_) * std::size_t(descriptor_.dimension()) * sizeof(float));
    }
    primary_->unmap();
    if (target != nullptr)
    {
        second_->commit(target);
        useSecondBuffer_ = true;
    }
}

void VertexBufferSlot::Abandon()
{
    if (mapped_ != nullptr && primary_ && !sizeChanged_)
    {
        UnmapGpuBuffer(primary_->resourceHandle());
    }
    mapped_ = nullptr;
}

MHWRender::MVertexBuffer* VertexBufferSlot::ProvideBuffer(std::int32_t count)
{
    if (count < 1)
    {
        return nullptr;
    }
    if (count != count_)
    {
        Release();
    }
    if (!primary_)
    {
        primary_ = std::make_unique<MHWRender::MVertexBuffer>(descriptor_);
    }
    count_ = count;
    return primary_.get();
}

void VertexBufferSlot::Release()
{
    primary_.reset();
    second_.reset();
    count_ = 0;
    mapped_ = nullptr;
    useSecondBuffer_ = false;
}

MHWRender::MVertexBuffer* VertexBufferSlot::GetDrawnBuffer() const
{
    return useSecondBuffer_ && second_ ? second_.get() : primary_.get();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
