#include "Zuvo/solver/OpenCLKernel.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/EmbeddedTexts.h"
#include "Zuvo/solver/OpenCLAdapter.h"

#include <algorithm>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

// Logs "OpenCL: " and the text at Error, then throws it.
[[noreturn]] void Refuse(const std::string& text)
{
    ZANTIV_LOG_ERROR("OpenCL: {}", text);
    throw std::runtime_error(text);
}

cl_mem_flags AccessFlags(bool readOnly)
{
    return readOnly ? CL_MEM_READ_ONLY : CL_MEM_READ_WRITE;
}

} // namespace

OpenCLKernel::OpenCLKernel(OpenCLAdapter& adapter, const std::string& source, const std::string& kernelName,
                           bool includeBasicTypes)
    : adapter_(&adapter)
    , queue_(nullptr)
{
    if (!adapter.IsInitialized())
    {
        ZANTIV_LOG_ERROR("OpenCL: Cannot create kernel, OpenCL not initialized");
        throw std::runtime_error("Cannot create kernel: OpenCL not initialized");
    }
    queue_ = &adapter.GetQueue();
    BuildProgram(source, includeBasicTypes);
    InitKernel(kernelName);
}

OpenCLKernel::OpenCLKernel(const OpenCLKernel& sibling, const std::string& kernelName)
    : adapter_(sibling.adapter_)
    , queue_(sibling.queue_)
    , program_(sibling.program_)
    , buildLog_(sibling.buildLog_)
{
    InitKernel(kernelName);
}

void OpenCLKernel::BuildProgram(const std::string& source, bool includeBasicTypes)
{
    std::vector<std::string> sources;
    if (includeBasicTypes)
    {
        sources.emplace_back(GetBasicTypesText());
    }
    sources.push_back(source);
    std::string options = "-DZUVO_CL_KERNEL";
    if (adapter_->GetDeviceVersion() > 119)
    {
        options += " -cl-kernel-arg-info";
    }
    try
    {
        program_ = cl::Program(adapter_->GetContext(), sources);
        program_.build(adapter_->GetDevices(), options.c_str());
        AppendBuildLogs();
        ZANTIV_LOG_VERBOSE("OpenCL: Program build log: {}", buildLog_);
    }
    catch (const cl::Error& error)
    {
        AppendBuildLogs();
        const char* what = error.what();
        Refuse(std::string("OpenCL build error\n") + (what != nullptr && *what != '\0' ? what : "empty") + "\n" +
               buildLog_);
    }
}

void OpenCLKernel::AppendBuildLogs()
{
    if (program_() == nullptr)
    {
        return;
    }
    for (const cl::Device& device : adapter_->GetDevices())
    {
        try
        {
            buildLog_ += program_.getBuildInfo<CL_PROGRAM_BUILD_LOG>(device);
        }
        catch (const cl::Error&)
        {
            // A program that never reached the compiler has no log.
        }
    }
}

void OpenCLKernel::InitKernel(const std::string& kernelName)
{
    std::vector<cl::Kernel> kernels;
    program_.createKernels(&kernels);
    if (kernelName.empty())
    {
        if (!kernels.empty())
        {
            kernel_ = kernels.front();
            kernelName_ = kernel_.getInfo<CL_KERNEL_FUNCTION_NAME>();
        }
    }
    else
    {
        const auto found = std::find_if(kernels.begin(), kernels.end(),
                                        [&](const cl::Kernel& kernel)
                                        { return kernel.getInfo<CL_KERNEL_FUNCTION_NAME>() == kernelName; });
        if (found == kernels.end())
        {
            Refuse("Kernel not found in source code");
        }
        kernel_ = *found;
        kernelName_ = kernelName;
    }
    argumentCount_ = kernel_.getInfo<CL_KERNEL_NUM_ARGS>();
    ReadArgumentInfo();
    buffers_.assign(argumentCount_, nullptr);
}

void OpenCLKernel::ReadArgumentInfo()
{
    argumentNames_.clear();
    argumentTypeNames_.clear();
    addressQualifiers_.clear();
    if (adapter_->GetDeviceVersion() < 120)
    {
        return;
    }
    for (std::uint32_t i = 0; i < argumentCount_; ++i)
    {
        cl_int status = CL_SUCCESS;
        argumentNames_.push_back(kernel_.getArgInfo<CL_KERNEL_ARG_NAME>(i, &status));
        CheckCLError(status);
        argumentTypeNames_.push_back(kernel_.getArgInfo<CL_KERNEL_ARG_TYPE_NAME>(i, &status));
        CheckCLError(status);
        addressQualifiers_.push_back(kernel_.getArgInfo<CL_KERNEL_ARG_ADDRESS_QUALIFIER>(i));
    }
}

void OpenCLKernel::SetArg(std::uint32_t index, std::size_t size, const void* value)
{
    CheckArgIndex(index);
    kernel_.setArg(index, size, value);
}

void OpenCLKernel::SetLocalArg(std::uint32_t index, std::size_t size)
{
    CheckArgIndex(index);
    if (index < addressQualifiers_.size() && addressQualifiers_[index] != CL_KERNEL_ARG_ADDRESS_LOCAL)
    {
        Refuse("SetLocalArg used for non-local kernel argument");
    }
    kernel_.setArg(index, cl::Local(size));
}

void OpenCLKernel::SetBufferData(std::uint32_t index, std::size_t size, const void* data, bool readOnly)
{
    CheckArgIndex(index);
    if (size == 0)
    {
        buffers_[index].reset();
        return;
    }
    const std::shared_ptr<cl::Buffer>& current = buffers_[index];
    const cl_mem_flags access = AccessFlags(readOnly);
    if (current && current->getInfo<CL_MEM_SIZE>() >= size &&
        (current->getInfo<CL_MEM_FLAGS>() & (CL_MEM_READ_ONLY | CL_MEM_READ_WRITE | CL_MEM_WRITE_ONLY)) == access)
    {
        queue_->enqueueWriteBuffer(*current, CL_TRUE, 0, size, data);
        return;
    }
    buffers_[index] = std::make_shared<cl::Buffer>(adapter_->GetContext(), access | CL_MEM_COPY_HOST_PTR, size,
                                                   const_cast<void*>(data));
}

void OpenCLKernel::CreateBuffer(std::uint32_t index, std::size_t size)
{
    CheckArgIndex(index);
    if (size == 0)
    {
        buffers_[index].reset();
        return;
    }
    buffers_[index] = std::make_shared<cl::Buffer>(adapter_->GetContext(), CL_MEM_READ_WRITE, size);
}

std::size_t OpenCLKernel::UsedBufferBytes() const
{
    std::size_t used = 0;
    for (const auto& buffer : buffers_)
    {
        if (buffer)
        {
            used += buffer->getInfo<CL_MEM_SIZE>();
        }
    }
    return used;
}

std::size_t OpenCLKernel::CreatePartialBufferRequest(std::uint32_t index, std::size_t requestedSize)
{
    CheckArgIndex(index);
    const std::uint64_t used = UsedBufferBytes() + 1024;
    const std::uint64_t globalMemory = adapter_->GetGlobalMemSize();
    const std::uint64_t limit = used < globalMemory ? std::min(adapter_->GetMaxMemAllocSize(), globalMemory - used) : 0;
    if (limit == 0)
    {
        Refuse("Not enough memory on OpenCL device");
    }
    std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(requestedSize, limit));
    if (size == 0)
    {
        return 0;
    }
    while (true)
    {
        try
        {
            buffers_[index] = std::make_shared<cl::Buffer>(adapter_->GetContext(), CL_MEM_READ_WRITE, size);
            return size;
        }
        catch (const cl::Error&)
        {
            if (size < 1024)
            {
                Refuse("Cannot allocate OpenCL device buffer");
            }
            size /= 2;
        }
    }
}

void OpenCLKernel::BindBufferArg(std::uint32_t index)
{
    CheckArgIndex(index);
    if (buffers_[index])
    {
        kernel_.setArg(index, *buffers_[index]);
    }
    else
    {
        const cl_mem none = nullptr;
        kernel_.setArg(index, sizeof(cl_mem), &none);
    }
}

void OpenCLKernel::ReadBuffer(std::uint32_t index, std::size_t size, void* destination)
{
    CheckArgIndex(index);
    if (size == 0)
    {
        return;
    }
    if (GetBufferSize(index) < size)
    {
        Refuse("Read larger than kernel argument buffer");
    }
    queue_->enqueueReadBuffer(*buffers_[index], CL_TRUE, 0, size, destination);
}

OpenCLMappedBuffer OpenCLKernel::MapBuffer(std::uint32_t index, std::size_t size, bool writeOnly)
{
    CheckArgIndex(index);
    const std::shared_ptr<cl::Buffer>& current = buffers_[index];
    if (writeOnly && (GetBufferSize(index) < size || (current->getInfo<CL_MEM_FLAGS>() & CL_MEM_READ_WRITE) == 0))
    {
        buffers_[index] =
            std::make_shared<cl::Buffer>(adapter_->GetContext(), CL_MEM_READ_WRITE | CL_MEM_ALLOC_HOST_PTR, size);
    }
    else if (GetBufferSize(index) < size)
    {
        Refuse("Read larger than kernel argument buffer");
    }
    return OpenCLMappedBuffer(*queue_, buffers_[index], size, writeOnly);
}

std::shared_ptr<cl::Buffer> OpenCLKernel::GetBuffer(std::uint32_t index) const
{
    CheckArgIndex(index);
    return buffers_[index];
}

void OpenCLKernel::SetBuffer(std::uint32_t index, std::shared_ptr<cl::Buffer> buffer)
{
    CheckArgIndex(index);
    buffers_[index] = std::move(buffer);
}

void OpenCLKernel::ReleaseBuffer(std::uint32_t index)
{
    CheckArgIndex(index);
    buffers_[index].reset();
}

void OpenCLKernel::ReleaseBuffers()
{
    std::fill(buffers_.begin(), buffers_.end(), nullptr);
}

std::size_t OpenCLKernel::GetBufferSize(std::uint32_t index) const
{
    CheckArgIndex(index);
    return buffers_[index] ? buffers_[index]->getInfo<CL_MEM_SIZE>() : 0;
}

std::uint32_t OpenCLKernel::GetPreferredWorkGroupSizeMultiple() const
{
    return static_cast<std::uint32_t>(
        kernel_.getWorkGroupInfo<CL_KERNEL_PREFERRED_WORK_GROUP_SIZE_MULTIPLE>(adapter_->GetDevice()));
}

std::uint32_t OpenCLKernel::GetWorkGroupSize() const
{
    return static_cast<std::uint32_t>(kernel_.getWorkGroupInfo<CL_KERNEL_WORK_GROUP_SIZE>(adapter_->GetDevice()));
}

void OpenCLKernel::Execute(std::uint64_t globalSize, std::uint64_t localSize, std::uint64_t globalOffset)
{
    if (globalSize == 0)
    {
        return;
    }
    if (localSize != 0)
    {
        const std::uint64_t limit = GetWorkGroupSize();
        const std::uint64_t multiple = std::max<std::uint32_t>(1, GetPreferredWorkGroupSizeMultiple());
        if (limit < localSize)
        {
            localSize = multiple * (limit / multiple);
        }
        if (globalSize % localSize != 0)
        {
            ZANTIV_LOG_WARNING("OpenCL: Global size is not multiple of local size; this will not work in OpenCL < 2.0");
        }
        if (localSize % multiple != 0)
        {
            ZANTIV_LOG_WARNING("OpenCL: Local size {} is not optimal; use a multiple of {}", localSize, multiple);
        }
    }
    queue_->enqueueNDRangeKernel(kernel_, cl::NDRange(globalOffset), cl::NDRange(globalSize),
                                 localSize != 0 ? cl::NDRange(localSize) : cl::NullRange);
    queue_->finish();
}

void OpenCLKernel::CheckArgIndex(std::uint32_t index) const
{
    if (index >= argumentCount_)
    {
        ZANTIV_LOG_ERROR("OpenCL: Kernel argument index larger than number of arguments");
        throw std::runtime_error("OpenCL kernel argument index larger than number of arguments");
    }
}

void OpenCLKernel::CheckCLError(cl_int status) const
{
    if (status != CL_SUCCESS)
    {
        ZANTIV_LOG_ERROR("OpenCL: Error code {}: {}", status, OpenCLAdapter::GetErrorName(status));
        throw std::runtime_error(std::string("OpenCL error ") + OpenCLAdapter::GetErrorName(status));
    }
}

} // namespace Zuvo
} // namespace Zantiv
