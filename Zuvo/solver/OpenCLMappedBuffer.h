// A device buffer mapped into host memory while an object of this kind lives: on a device that shares the host's
// memory the host then reads and writes the buffer itself, with no copy in either direction.
#pragma once

#include "Zuvo/solver/OpenCLBindings.h"

#include <cstddef>
#include <memory>

namespace Zantiv
{
namespace Zuvo
{

class OpenCLMappedBuffer
{
public:
    /// Maps the first size bytes (size > 0) of the buffer and waits for the mapping: for writing only (the old
    /// contents need not be kept) or for reading and writing. Failing OpenCL calls throw the bindings' cl::Error.
    OpenCLMappedBuffer(cl::CommandQueue& queue, std::shared_ptr<cl::Buffer> buffer, std::size_t size, bool writeOnly);
    /// Unmaps and waits for it; a failure is logged at Error, never thrown.
    ~OpenCLMappedBuffer();
    OpenCLMappedBuffer(const OpenCLMappedBuffer&) = delete;
    OpenCLMappedBuffer& operator=(const OpenCLMappedBuffer&) = delete;

    void* Data() const { return data_; }

private:
    cl::CommandQueue& queue_;
    std::shared_ptr<cl::Buffer> buffer_;
    void* data_;
};

} // namespace Zuvo
} // namespace Zantiv
