// VertexBufferSlot: one vertex stream that the sub-scene override owns. Prepare hands out a write pointer: a fresh
// staging area when the element count changed, otherwise a mapping of the existing GPU buffer written in place
// (elements not written keep their values). Refreshes that are not forced are paced by the slot's limiter. The
// slot can keep a second buffer with a snapshot of the primary that the render items draw instead.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RefreshLimiter.h"

#include <maya/MHWGeometry.h>
#include <maya/MString.h>

#include <cstdint>
#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class VertexBufferSlot
{
public:
    /// An empty slot of 32-bit float elements of the dimension, refreshed at most rate times a second.
    VertexBufferSlot(const MString& name, MHWRender::MGeometry::Semantic semantic, int dimension,
                     std::int32_t rate = 30, RefreshLimiter::Clock clock = {});
    ~VertexBufferSlot();
    VertexBufferSlot(const VertexBufferSlot&) = delete;
    VertexBufferSlot& operator=(const VertexBufferSlot&) = delete;

    /// Makes count elements writable through GetMappedPointer and switches drawing back to the primary buffer.
    /// False (no pointer) for a count below 1, when a buffer cannot be made or mapped, or when the count is
    /// unchanged, force is false and the limiter is not due.
    bool Prepare(std::int32_t count, bool force);
    /// Uploads the staging area or unmaps the GPU buffer, and marks the limiter; nothing without a pointer.
    void Commit();
    /// Copies the primary buffer into the second one and draws that from now on; nothing when the slot already
    /// draws its second buffer, wants none, or lacks a buffer.
    void CopyToSecondBuffer();
    /// Drops the write pointer without storing what was written: a staging area is not uploaded, a mapping of
    /// the GPU buffer is unmapped (what was written there stays). The limiter is not marked.
    void Abandon();
    /// The primary buffer made for count elements (a buffer made for another count is deleted first), for a
    /// caller that fills it itself; null for a count below 1.
    MHWRender::MVertexBuffer* ProvideBuffer(std::int32_t count);
    /// Deletes both buffers; the count becomes 0.
    void Release();

    /// The write pointer between Prepare and Commit, else null.
    float* GetMappedPointer() const { return static_cast<float*>(mapped_); }
    /// The buffer the render items draw: the second one after CopyToSecondBuffer, else the primary (may be null).
    MHWRender::MVertexBuffer* GetDrawnBuffer() const;
    MHWRender::MVertexBuffer* GetPrimaryBuffer() const { return primary_.get(); }
    MHWRender::MVertexBuffer* GetSecondBuffer() const { return second_.get(); }
    bool UsesSecondBuffer() const { return useSecondBuffer_; }
    void SetSecondBufferWanted(bool wanted) { secondBufferWanted_ = wanted; }
    bool IsSecondBufferWanted() const { return secondBufferWanted_; }
    std::int32_t GetCount() const { return count_; }
    bool WasSizeChanged() const { return sizeChanged_; }
    const MString& GetName() const { return name_; }
    RefreshLimiter& GetLimiter() { return limiter_; }

private:
    bool CreateBuffers(std::int32_t count);
    void* MapInPlace(std::int32_t count);

    RefreshLimiter limiter_;
    bool sizeChanged_ = false;
    std::int32_t count_ = 0;
    MString name_;
    bool secondBufferWanted_ = true;
    bool useSecondBuffer_ = false;
    std::unique_ptr<MHWRender::MVertexBuffer> primary_;
    std::unique_ptr<MHWRender::MVertexBuffer> second_;
    MHWRender::MVertexBufferDescriptor descriptor_;
    void* mapped_ = nullptr;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
