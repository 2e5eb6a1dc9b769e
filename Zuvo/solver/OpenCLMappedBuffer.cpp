#include "Zuvo/solver/OpenCLMappedBuffer.h"

#include "NativeTools/Log.h"

#include <exception>

namespace Zantiv
{
namespace Zuvo
{

OpenCLMappedBuffer::OpenCLMappedBuffer(cl::CommandQueue& queue, std::shared_ptr<cl::Buffer> buffer, std::size_t size,
                                       bool writeOnly)
    : queue_(queue)
    , buffer_(std::move(buffer))
    , data_(queue_.enqueueMapBuffer(*buffer_, CL_TRUE,
                                    writeOnly ? CL_MAP_WRITE_INVALIDATE_REGION : CL_MAP_READ | CL_MAP_WRITE, 0, size))
{
}

OpenCLMappedBuffer::~OpenCLMappedBuffer()
{
    try
    {
        cl::Event unmapped;
        queue_.enqueueUnmapMemObject(*buffer_, data_, nullptr, &unmapped);
        unmapped.wait();
    }
    catch (const std::exception& e)
    {
        ZANTIV_LOG_ERROR("OpenCL: unmapping a kernel buffer failed: {}", e.what());
    }
}

} // namespace Zuvo
} // namespace Zantiv
