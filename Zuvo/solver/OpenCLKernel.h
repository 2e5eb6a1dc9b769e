// One OpenCL kernel of a program built from source on the adapter's device, with one device buffer slot per
// kernel argument. Buffers are shared: one may sit in slots of several kernels and lives while any slot holds it.
#pragma once

#include "Zuvo/solver/OpenCLBindings.h"
#include "Zuvo/solver/OpenCLMappedBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

class OpenCLAdapter;

/// Errors of failing OpenCL calls pass through as the bindings' cl::Error (status and call name); the kernel's own
/// checks log at Error with the prefix "OpenCL: " and throw std::runtime_error with the same text without it.
/// Every run completes before Execute returns.
class OpenCLKernel
{
public:
    /// Builds the program from the basic-types text (when includeBasicTypes is set) and the source, and finds the
    /// named kernel (the first kernel for an empty name). Throws "Cannot create kernel: OpenCL not initialized",
    /// "OpenCL build error\n..." with the build log, and "Kernel not found in source code".
    OpenCLKernel(OpenCLAdapter& adapter, const std::string& source, const std::string& kernelName,
                 bool includeBasicTypes);
    /// A kernel of the sibling's program, which is shared, not rebuilt.
    OpenCLKernel(const OpenCLKernel& sibling, const std::string& kernelName);
    OpenCLKernel& operator=(const OpenCLKernel&) = delete;
    virtual ~OpenCLKernel() = default;

    /// A by-value argument.
    void SetArg(std::uint32_t index, std::size_t size, const void* value);
    /// Local memory for the argument; throws "SetLocalArg used for non-local kernel argument" when argument
    /// information says it is not a local argument.
    void SetLocalArg(std::uint32_t index, std::size_t size);
    /// Writes the data into the slot's buffer when that holds at least size bytes with the access asked for;
    /// otherwise puts a new buffer of exactly size bytes, initialised from the data, into the slot (device
    /// read-only when readOnly is set). Zero bytes empty the slot.
    void SetBufferData(std::uint32_t index, std::size_t size, const void* data, bool readOnly);
    /// A new uninitialised read-write buffer in the slot; zero bytes empty the slot.
    void CreateBuffer(std::uint32_t index, std::size_t size);
    /// A new read-write buffer of up to the requested size, limited by what the device can still hold (halved on
    /// refusal down to 1024 bytes); returns its size, 0 (nothing made) for a request of 0. Throws "Not enough
    /// memory on OpenCL device" and "Cannot allocate OpenCL device buffer".
    std::size_t CreatePartialBufferRequest(std::uint32_t index, std::size_t requestedSize);
    /// Sets the argument to the slot's buffer (a null buffer for an empty slot).
    void BindBufferArg(std::uint32_t index);
    /// Reads size bytes from the start of the slot's buffer. Throws "Read larger than kernel argument buffer"
    /// when the slot holds fewer bytes (an empty slot holds none); the destination is then untouched.
    void ReadBuffer(std::uint32_t index, std::size_t size, void* destination);
    /// The first size bytes (size > 0) of the slot's buffer mapped for the host. For writing only, a slot without
    /// a read-write buffer of at least size bytes first gets a new one, whose contents are the host's to fill;
    /// otherwise throws "Read larger than kernel argument buffer" when the slot holds fewer bytes.
    OpenCLMappedBuffer MapBuffer(std::uint32_t index, std::size_t size, bool writeOnly);
    std::shared_ptr<cl::Buffer> GetBuffer(std::uint32_t index) const;
    void SetBuffer(std::uint32_t index, std::shared_ptr<cl::Buffer> buffer);
    void ReleaseBuffer(std::uint32_t index);
    /// Empties every slot; the kernel keeps one slot per argument.
    void ReleaseBuffers();
    /// The size of the slot's buffer, 0 when empty.
    std::size_t GetBufferSize(std::uint32_t index) const;

    std::uint32_t GetPreferredWorkGroupSizeMultiple() const;
    std::uint32_t GetWorkGroupSize() const;

    /// Runs globalSize items from globalOffset, in work-groups of localSize (none when 0), and waits for them. A
    /// local size above the kernel's limit is cut to a multiple of the preferred multiple; a global size that is
    /// not a multiple of the local size, or a local size that is not a multiple of the preferred one, is warned
    /// about. A global size of 0 runs nothing.
    void Execute(std::uint64_t globalSize, std::uint64_t localSize, std::uint64_t globalOffset);

    /// Throws "OpenCL kernel argument index larger than number of arguments" for an index not below the count.
    void CheckArgIndex(std::uint32_t index) const;
    /// Throws "OpenCL error " and the status name for a status other than 0.
    void CheckCLError(cl_int status) const;

    OpenCLAdapter* GetAdapter() const { return adapter_; }
    const cl::Program& GetProgram() const { return program_; }
    const std::string& GetKernelName() const { return kernelName_; }
    const std::string& GetBuildLog() const { return buildLog_; }
    std::uint32_t GetArgumentCount() const { return argumentCount_; }
    const std::vector<std::string>& GetArgumentNames() const { return argumentNames_; }
    const std::vector<std::string>& GetArgumentTypeNames() const { return argumentTypeNames_; }

private:
    void BuildProgram(const std::string& source, bool includeBasicTypes);
    void AppendBuildLogs();
    void InitKernel(const std::string& kernelName);
    void ReadArgumentInfo();
    std::size_t UsedBufferBytes() const;

    OpenCLAdapter* adapter_;
    cl::CommandQueue* queue_;
    cl::Program program_;
    cl::Kernel kernel_;
    std::vector<std::shared_ptr<cl::Buffer>> buffers_;
    std::uint32_t argumentCount_ = 0;
    std::vector<std::string> argumentNames_;
    std::vector<std::string> argumentTypeNames_;
    std::vector<std::uint32_t> addressQualifiers_;
    std::string kernelName_;
    std::string buildLog_;
};

} // namespace Zuvo
} // namespace Zantiv
