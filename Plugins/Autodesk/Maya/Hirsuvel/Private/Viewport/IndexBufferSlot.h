// IndexBufferSlot: one list of unsigned 32-bit indices that the sub-scene override owns. Prepare hands out a
// write pointer: a staging area when the count changed, otherwise a mapping of the existing GPU buffer. Index
// slots are never throttled.
#pragma once

#include <maya/MHWGeometry.h>

#include <cstdint>
#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class IndexBufferSlot
{
public:
    IndexBufferSlot() = default;
    ~IndexBufferSlot();
    IndexBufferSlot(const IndexBufferSlot&) = delete;
    IndexBufferSlot& operator=(const IndexBufferSlot&) = delete;

    /// Makes count indices writable; false (no pointer, count 0) for a count below 1 or when the buffer cannot be
    /// made or mapped.
    bool Prepare(std::int32_t count);
    /// Uploads the staging area or unmaps the GPU buffer; nothing without a pointer.
    void Commit();
    /// Deletes the buffer; the count becomes 0.
    void Release();

    std::uint32_t* GetMappedPointer() const { return static_cast<std::uint32_t*>(mapped_); }
    MHWRender::MIndexBuffer* GetBuffer() const { return buffer_.get(); }
    std::int32_t GetCount() const { return count_; }
    bool WasSizeChanged() const { return sizeChanged_; }

private:
    bool sizeChanged_ = false;
    std::int32_t count_ = 0;
    std::unique_ptr<MHWRender::MIndexBuffer> buffer_;
    void* mapped_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
