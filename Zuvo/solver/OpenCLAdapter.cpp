#include "Zuvo/solver/OpenCLAdapter.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/OpenCLKernel.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

// The loader's status when no platform is installed at all.
constexpr cl_int PlatformNotFound = -1001;

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

cl_device_type DeviceType(int deviceKind)
{
    switch (deviceKind)
    {
    case OpenCLAdapter::CpuDevice:
        return CL_DEVICE_TYPE_CPU;
    case OpenCLAdapter::GpuDevice:
        return CL_DEVICE_TYPE_GPU;
    default:
        return CL_DEVICE_TYPE_DEFAULT;
    }
}

[[noreturn]] void RefuseKernel()
{
    ZANTIV_LOG_ERROR("OpenCL: Cannot create kernel, OpenCL not initialized");
    throw std::runtime_error("Cannot create kernel: OpenCL not initialized");
}

const char* const ErrorNames[] = {
    "CL_SUCCESS",
    "CL_DEVICE_NOT_FOUND",
    "CL_DEVICE_NOT_AVAILABLE",
    "CL_COMPILER_NOT_AVAILABLE",
    "CL_MEM_OBJECT_ALLOCATION_FAILURE",
    "CL_OUT_OF_RESOURCES",
    "CL_OUT_OF_HOST_MEMORY",
    "CL_PROFILING_INFO_NOT_AVAILABLE",
    "CL_MEM_COPY_OVERLAP",
    "CL_IMAGE_FORMAT_MISMATCH",
    "CL_IMAGE_FORMAT_NOT_SUPPORTED",
    "CL_BUILD_PROGRAM_FAILURE",
    "CL_MAP_FAILURE",
    "CL_MISALIGNED_SUB_BUFFER_OFFSET",
    "CL_EXEC_STATUS_ERROR_FOR_EVENTS_IN_WAIT_LIST",
    "CL_COMPILE_PROGRAM_FAILURE",
    "CL_LINKER_NOT_AVAILABLE",
    "CL_LINK_PROGRAM_FAILURE",
    "CL_DEVICE_PARTITION_FAILED",
    "CL_KERNEL_ARG_INFO_NOT_AVAILABLE",
};

// Codes -30 to -70.
const char* const InvalidNames[] = {
    "CL_INVALID_VALUE",
    "CL_INVALID_DEVICE_TYPE",
    "CL_INVALID_PLATFORM",
    "CL_INVALID_DEVICE",
    "CL_INVALID_CONTEXT",
    "CL_INVALID_QUEUE_PROPERTIES",
    "CL_INVALID_COMMAND_QUEUE",
    "CL_INVALID_HOST_PTR",
    "CL_INVALID_MEM_OBJECT",
    "CL_INVALID_IMAGE_FORMAT_DESCRIPTOR",
    "CL_INVALID_IMAGE_SIZE",
    "CL_INVALID_SAMPLER",
    "CL_INVALID_BINARY",
    "CL_INVALID_BUILD_OPTIONS",
    "CL_INVALID_PROGRAM",
    "CL_INVALID_PROGRAM_EXECUTABLE",
    "CL_INVALID_KERNEL_NAME",
    "CL_INVALID_KERNEL_DEFINITION",
    "CL_INVALID_KERNEL",
    "CL_INVALID_ARG_INDEX",
    "CL_INVALID_ARG_VALUE",
    "CL_INVALID_ARG_SIZE",
    "CL_INVALID_KERNEL_ARGS",
    "CL_INVALID_WORK_DIMENSION",
    "CL_INVALID_WORK_GROUP_SIZE",
    "CL_INVALID_WORK_ITEM_SIZE",
    "CL_INVALID_GLOBAL_OFFSET",
    "CL_INVALID_EVENT_WAIT_LIST",
    "CL_INVALID_EVENT",
    "CL_INVALID_OPERATION",
    "CL_INVALID_GL_OBJECT",
    "CL_INVALID_BUFFER_SIZE",
    "CL_INVALID_MIP_LEVEL",
    "CL_INVALID_GLOBAL_WORK_SIZE",
    "CL_INVALID_PROPERTY",
    "CL_INVALID_IMAGE_DESCRIPTOR",
    "CL_INVALID_COMPILER_OPTIONS",
    "CL_INVALID_LINKER_OPTIONS",
    "CL_INVALID_DEVICE_PARTITION_COUNT",
    "CL_INVALID_PIPE_SIZE",
    "CL_INVALID_DEVICE_QUEUE",
};

} // namespace

OpenCLAdapter::~OpenCLAdapter()
{
    Clear();
}

OpenCLAdapter& OpenCLAdapter::GetInstance()
{
    static OpenCLAdapter adapter;
    static const bool started = []
    {
        adapter.Init({GpuDevice, CpuDevice}, {"nvidia", "intel", ""}, false);
        return true;
    }();
    (void)started;
    return adapter;
}

void OpenCLAdapter::Init(const std::vector<int>& deviceKinds, const std::vector<std::string>& platformNames,
                         bool platformMajor)
{
    Clear();
    try
    {
        cl_uint platformCount = 0;
        const cl_int status = clGetPlatformIDs(0, nullptr, &platformCount);
        if (status == PlatformNotFound || (status == CL_SUCCESS && platformCount == 0))
        {
            ZANTIV_LOG_INFO("OpenCL: No platforms discovered");
            return;
        }
        cl::Platform::get(&platforms_);
        if (!FindDevices(deviceKinds, platformNames, platformMajor))
        {
            ZANTIV_LOG_INFO("OpenCL: No devices discovered");
            platforms_.clear();
            return;
        }
        CreateContext();
        initialized_ = true;
    }
    catch (const cl::Error& error)
    {
        ZANTIV_LOG_INFO("OpenCL: Error during initialization {}", error.what());
        Clear();
    }
}

bool OpenCLAdapter::FindDevices(const std::vector<int>& deviceKinds, const std::vector<std::string>& platformNames,
                                bool platformMajor)
{
    std::vector<std::string> names;
    for (const cl::Platform& platform : platforms_)
    {
        names.push_back(platform.getInfo<CL_PLATFORM_NAME>());
    }
    const std::vector<std::size_t> preferred = PreferredPlatformOrder(names, platformNames);
    const std::size_t outer = platformMajor ? preferred.size() : deviceKinds.size();
    const std::size_t inner = platformMajor ? deviceKinds.size() : preferred.size();
    for (std::size_t a = 0; a < outer && devices_.empty(); ++a)
    {
        for (std::size_t b = 0; b < inner && devices_.empty(); ++b)
        {
            const std::size_t platform = preferred[platformMajor ? a : b];
            const int kind = deviceKinds[platformMajor ? b : a];
            devices_ = GetPlatformDevices(platforms_[platform], kind);
        }
    }
    return !devices_.empty();
}

void OpenCLAdapter::CreateContext()
{
    ZANTIV_LOG_INFO("OpenCL: {} devices discovered", devices_.size());
    ZANTIV_LOG_INFO("OpenCL: using device {} version {}", devices_.front().getInfo<CL_DEVICE_NAME>(),
                    devices_.front().getInfo<CL_DEVICE_VERSION>());
    devices_.resize(1);
    context_ = std::make_shared<cl::Context>(devices_, nullptr, &OpenCLAdapter::ContextCallback, nullptr);
    queues_.emplace_back(*context_, devices_.front());
    const cl::Device& device = devices_.front();
    maxMemAllocSize_ = device.getInfo<CL_DEVICE_MAX_MEM_ALLOC_SIZE>();
    globalMemSize_ = device.getInfo<CL_DEVICE_GLOBAL_MEM_SIZE>();
    localMemSize_ = device.getInfo<CL_DEVICE_LOCAL_MEM_SIZE>();
    deviceVersion_ = GetDeviceVersion(device.getInfo<CL_DEVICE_VERSION>());
}

void OpenCLAdapter::Clear()
{
    initialized_ = false;
    queues_.clear();
    context_.reset();
    devices_.clear();
    platforms_.clear();
}

void OpenCLAdapter::CheckInitialized() const
{
    if (!initialized_)
    {
        RefuseKernel();
    }
}

std::shared_ptr<OpenCLKernel> OpenCLAdapter::CreateKernel(const std::string& source, const std::string& kernelName,
                                                          bool includeBasicTypes)
{
    CheckInitialized();
    return std::make_shared<OpenCLKernel>(*this, source, kernelName, includeBasicTypes);
}

std::shared_ptr<OpenCLKernel> OpenCLAdapter::CreateKernel(const OpenCLKernel& existing, const std::string& kernelName)
{
    CheckInitialized();
    if (existing.GetAdapter() != this)
    {
        RefuseKernel();
    }
    return std::make_shared<OpenCLKernel>(existing, kernelName);
}

void CL_CALLBACK OpenCLAdapter::ContextCallback(const char* errorInfo, const void*, size_t, void*)
{
    if (errorInfo != nullptr)
    {
        ZANTIV_LOG_ERROR("OpenCL error: {}", errorInfo);
    }
}

const char* OpenCLAdapter::GetErrorName(cl_int code)
{
    if (code <= 0 && code >= -19)
    {
        return ErrorNames[-code];
    }
    if (code <= -30 && code >= -70)
    {
        return InvalidNames[-code - 30];
    }
    return "Unknown error code";
}

int OpenCLAdapter::GetDeviceVersion(const std::string& versionText)
{
    if (versionText.size() < 10 || !std::isdigit(static_cast<unsigned char>(versionText[7])) ||
        !std::isdigit(static_cast<unsigned char>(versionText[9])))
    {
        return -1;
    }
    return (versionText[7] - '0') * 100 + (versionText[9] - '0') * 10;
}

std::vector<cl::Device> OpenCLAdapter::GetPlatformDevices(const cl::Platform& platform, int deviceKind)
{
    std::vector<cl::Device> devices;
    try
    {
        if (GetDeviceVersion(platform.getInfo<CL_PLATFORM_VERSION>()) < 110)
        {
            return {};
        }
        platform.getDevices(DeviceType(deviceKind), &devices);
    }
    catch (const cl::Error&)
    {
        return {};
    }
    return devices;
}

std::vector<std::size_t> OpenCLAdapter::PreferredPlatformOrder(const std::vector<std::string>& platformNames,
                                                               const std::vector<std::string>& wantedNames)
{
    std::vector<std::size_t> order;
    for (const std::string& wanted : wantedNames)
    {
        const std::string lowerWanted = LowerCase(wanted);
        for (std::size_t i = 0; i < platformNames.size(); ++i)
        {
            if (LowerCase(platformNames[i]).find(lowerWanted) != std::string::npos)
            {
                order.push_back(i);
            }
        }
    }
    return order;
}

} // namespace Zuvo
} // namespace Zantiv
