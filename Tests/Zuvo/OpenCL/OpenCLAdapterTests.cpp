// The OpenCL adapter: status names, version texts, platform preference, and availability with and without a
// platform.
#include "Tests/Zuvo/OpenCL/OpenCLTestSupport.h"
#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace OpenCLAdapterTests
{

using Zantiv::Zuvo::OpenCLAdapter;

TEST(OpenCLAdapter, NamesStatusCodes)
{
    const std::pair<cl_int, const char*> cases[] = {
        {0, "CL_SUCCESS"},
        {-1, "CL_DEVICE_NOT_FOUND"},
        {-5, "CL_OUT_OF_RESOURCES"},
        {-19, "CL_KERNEL_ARG_INFO_NOT_AVAILABLE"},
        {-20, "Unknown error code"},
        {-25, "Unknown error code"},
        {-30, "CL_INVALID_VALUE"},
        {-54, "CL_INVALID_WORK_GROUP_SIZE"},
        {-70, "CL_INVALID_DEVICE_QUEUE"},
        {-71, "Unknown error code"},
        {-1001, "Unknown error code"},
        {1, "Unknown error code"},
    };
    for (const auto& [code, name] : cases)
    {
        EXPECT_STREQ(OpenCLAdapter::GetErrorName(code), name) << code;
    }
}

TEST(OpenCLAdapter, ReadsVersionTexts)
{
    const std::pair<const char*, int> cases[] = {
        {"OpenCL 2.1 ", 210}, {"OpenCL 1.2 CUDA", 120},  {"OpenCL 3.0 PoCL 3.1", 300}, {"OpenCL 1.0", 100},
        {"OpenCL 1.", -1},    {"OpenCL x.2 vendor", -1}, {"OpenCL 1.y vendor", -1},    {"", -1},
    };
    for (const auto& [text, version] : cases)
    {
        EXPECT_EQ(OpenCLAdapter::GetDeviceVersion(text), version) << text;
    }
}

TEST(OpenCLAdapter, PrefersPlatformsByNameInOrder)
{
    const std::vector<std::string> platforms = {"AMD Accelerated Parallel Processing", "Intel(R) OpenCL",
                                                "NVIDIA CUDA"};
    const std::vector<std::size_t> expected = {2, 1, 0, 1, 2};
    EXPECT_EQ(OpenCLAdapter::PreferredPlatformOrder(platforms, {"nvidia", "intel", ""}), expected);
    EXPECT_TRUE(OpenCLAdapter::PreferredPlatformOrder(platforms, {"pocl"}).empty());
    EXPECT_EQ(OpenCLAdapter::PreferredPlatformOrder({"Portable Computing Language"}, {"PORTABLE"}),
              std::vector<std::size_t>{0});
}

TEST(OpenCLAdapter, AvailabilityMatchesTheInstalledPlatforms)
{
    OpenCLAdapter& adapter = OpenCLTesting::Adapter();
    EXPECT_EQ(adapter.IsInitialized(), OpenCLTesting::PlatformInstalled());
    if (adapter.IsInitialized())
    {
        EXPECT_GE(adapter.GetDeviceVersion(), 120);
        EXPECT_GT(adapter.GetGlobalMemSize(), 0u);
        EXPECT_GT(adapter.GetMaxMemAllocSize(), 0u);
        EXPECT_EQ(adapter.GetDevices().size(), 1u);
    }
}

TEST(OpenCLAdapter, StartsWithOneInfoLineAndKnowsWhenItCannotBuild)
{
    ZuvoTesting::LogCapture log;
    OpenCLAdapter adapter;
    adapter.Init({OpenCLAdapter::GpuDevice, OpenCLAdapter::CpuDevice}, {"nvidia", "intel", ""}, false);
    EXPECT_EQ(adapter.IsInitialized(), OpenCLTesting::PlatformInstalled());
    if (!adapter.IsInitialized())
    {
        EXPECT_EQ(log.Records(), (std::vector<std::pair<int, std::string>>{{4, "OpenCL: No platforms discovered"}}));
        try
        {
            adapter.CreateKernel("__kernel void k() {}", "k", false);
            FAIL();
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), "Cannot create kernel: OpenCL not initialized");
        }
        EXPECT_TRUE(log.Has(2, "OpenCL: Cannot create kernel, OpenCL not initialized"));
        return;
    }
    EXPECT_TRUE(log.Has(4, "OpenCL: 1 devices discovered"));

    adapter.Init({OpenCLAdapter::GpuDevice}, {"no such platform"}, true);
    EXPECT_FALSE(adapter.IsInitialized());
    EXPECT_TRUE(log.Has(4, "OpenCL: No devices discovered"));
}

TEST(OpenCLAdapter, ContextCallbackLogsTheRuntimeText)
{
    ZuvoTesting::LogCapture log;
    OpenCLAdapter::ContextCallback("device lost", nullptr, 0, nullptr);
    OpenCLAdapter::ContextCallback(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(log.Records(), (std::vector<std::pair<int, std::string>>{{2, "OpenCL error: device lost"}}));
}

} // namespace OpenCLAdapterTests
