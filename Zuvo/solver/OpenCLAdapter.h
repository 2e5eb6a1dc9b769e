// The process-wide OpenCL device of the solver: chooses one platform and device, owns the context and command
// queue, records the device limits buffer sizing needs, and says whether OpenCL is available at all.
#pragma once

#include "Zuvo/solver/OpenCLBindings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

class OpenCLKernel;

/// Shared by every solver of the process and not locked: after start-up, use it from one thread at a time.
class OpenCLAdapter
{
public:
    /// Device kinds of Init.
    static constexpr int CpuDevice = 0;
    static constexpr int GpuDevice = 1;

    /// An adapter that is not initialised.
    OpenCLAdapter() = default;
    OpenCLAdapter(const OpenCLAdapter&) = delete;
    OpenCLAdapter& operator=(const OpenCLAdapter&) = delete;
    virtual ~OpenCLAdapter();

    /// The process-wide adapter, started on the first call (thread-safe) with the kinds GPU then CPU and the
    /// platform names "nvidia", "intel" and "" (any).
    static OpenCLAdapter& GetInstance();

    /// Chooses the first device found, trying each kind on each preferred platform (kinds outer, platforms inner,
    /// or the other way round when platformMajor is set), and creates its context and queue. Reports nothing to
    /// the caller: failures are logged at Info and leave the adapter uninitialised.
    void Init(const std::vector<int>& deviceKinds, const std::vector<std::string>& platformNames, bool platformMajor);
    /// Back to uninitialised; releases queue, context and devices.
    void Clear();
    bool IsInitialized() const { return initialized_; }

    /// A new kernel built from the source (after the basic-types text when includeBasicTypes is set). Throws
    /// std::runtime_error "Cannot create kernel: OpenCL not initialized" (logged first) when the adapter is not
    /// initialised, and the kernel's build errors.
    std::shared_ptr<OpenCLKernel> CreateKernel(const std::string& source, const std::string& kernelName,
                                               bool includeBasicTypes);
    /// A kernel of an existing kernel's program (nothing is rebuilt). Throws as above also when the kernel belongs
    /// to another adapter.
    std::shared_ptr<OpenCLKernel> CreateKernel(const OpenCLKernel& existing, const std::string& kernelName);

    /// The context's error notification: logs "OpenCL error: " and the text at Error; nothing for null.
    static void CL_CALLBACK ContextCallback(const char* errorInfo, const void* privateInfo, size_t size,
                                            void* userData);
    /// The symbolic name of a status code, "Unknown error code" for codes OpenCL 2.0 does not name.
    static const char* GetErrorName(cl_int code);
    /// "OpenCL X.Y ..." gives X * 100 + Y * 10; -1 when shorter than ten characters or X, Y are not digits.
    static int GetDeviceVersion(const std::string& versionText);
    /// The platform's devices of the kind; empty for a platform below OpenCL 1.1 or when the query fails.
    static std::vector<cl::Device> GetPlatformDevices(const cl::Platform& platform, int deviceKind);
    /// For each wanted name in order (lower-cased; "" matches all), the indices of the platforms whose lower-cased
    /// names contain it, in the platforms' order.
    static std::vector<std::size_t> PreferredPlatformOrder(const std::vector<std::string>& platformNames,
                                                           const std::vector<std::string>& wantedNames);

    const cl::Context& GetContext() const { return *context_; }
    const cl::Device& GetDevice() const { return devices_.front(); }
    const std::vector<cl::Device>& GetDevices() const { return devices_; }
    cl::CommandQueue& GetQueue() { return queues_.front(); }
    std::uint64_t GetMaxMemAllocSize() const { return maxMemAllocSize_; }
    std::uint64_t GetGlobalMemSize() const { return globalMemSize_; }
    std::uint64_t GetLocalMemSize() const { return localMemSize_; }
    /// Major x 100 + minor x 10, -1 when unreadable.
    int GetDeviceVersion() const { return deviceVersion_; }

private:
    bool FindDevices(const std::vector<int>& deviceKinds, const std::vector<std::string>& platformNames,
                     bool platformMajor);
    void CreateContext();
    void CheckInitialized() const;

    bool initialized_ = false;
    std::vector<cl::Platform> platforms_;
    std::vector<cl::Device> devices_;
    std::vector<cl::CommandQueue> queues_;
    std::shared_ptr<cl::Context> context_;
    std::uint64_t maxMemAllocSize_ = 0;
    std::uint64_t globalMemSize_ = 0;
    std::uint64_t localMemSize_ = 0;
    int deviceVersion_ = -1;
};

} // namespace Zuvo
} // namespace Zantiv
