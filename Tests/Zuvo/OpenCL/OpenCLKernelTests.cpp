// User kernels: descriptions reach the device with the host's layout, argument and buffer rules, build and lookup
// failures.
#include "Tests/Zuvo/OpenCL/OpenCLTestSupport.h"
#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <stdexcept>
#include <string>

namespace OpenCLKernelTests
{

using Zantiv::Zuvo::OpenCLKernel;
using ZuvoTesting::LogCapture;

std::string ErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

TEST(OpenCLKernel, DeviceSeesTheHostLayout)
{
    SKIP_WITHOUT_OPENCL();
    const auto probe = OpenCLTesting::TestKernel("ProbeLayout");
    std::vector<std::uint32_t> sizes(7, 0);
    probe->SetBufferData(0, sizes.size() * 4, sizes.data(), false);
    probe->CreateBuffer(1, sizeof(Zuvo_ParticleDescription));
    probe->CreateBuffer(2, sizeof(Zuvo_ConstraintDescription));
    for (std::uint32_t argument = 0; argument < 3; ++argument)
    {
        probe->BindBufferArg(argument);
    }
    probe->Execute(1, 0, 0);
    probe->ReadBuffer(0, sizes.size() * 4, sizes.data());
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{112, 52, 104, 60, 24, 48, 104}));
}

TEST(OpenCLKernel, EchoReturnsDescriptionsIntact)
{
    SKIP_WITHOUT_OPENCL();
    std::vector<Zuvo_ParticleDescription> particles(5);
    for (std::size_t i = 0; i < particles.size(); ++i)
    {
        Zuvo_ParticleDescription& p = particles[i];
        p = ZuvoTesting::Particle(float(i), 2.0f * i, -1.0f, 3.0f);
        p.id = static_cast<Zuvo_GlobalId>(i | 1u << 30);
        p.type = static_cast<Zuvo_ParticleType>(i % 6);
        p.rotation = Zuvo_Quaternion{{0.1f, 0.2f, 0.3f, 0.5f + i}};
        p.inertiaMoment = ZuvoTesting::V3(7, 8, 9);
        p.polygonMesh = reinterpret_cast<Zuvo_PolygonMeshHandle>(0x123456789A0ull + i);
    }
    const auto echo = OpenCLTesting::TestKernel("EchoParticles");
    echo->SetBufferData(0, particles.size() * sizeof(Zuvo_ParticleDescription), particles.data(), true);
    echo->CreateBuffer(1, particles.size() * sizeof(Zuvo_ParticleDescription));
    echo->BindBufferArg(0);
    echo->BindBufferArg(1);
    echo->Execute(particles.size(), 0, 0);
    std::vector<Zuvo_ParticleDescription> out(particles.size());
    echo->ReadBuffer(1, out.size() * sizeof(Zuvo_ParticleDescription), out.data());
    for (std::size_t i = 0; i < particles.size(); ++i)
    {
        Zuvo_ParticleDescription expected = particles[i];
        expected.mass = expected.rotation[3];
        expected.collisionGroup = expected.type * 10u;
        expected.polygonMesh = reinterpret_cast<Zuvo_PolygonMeshHandle>(0x123456789A1ull + i);
        EXPECT_EQ(std::memcmp(&out[i], &expected, sizeof(expected)), 0) << i;
    }

    std::vector<Zuvo_ConstraintDescription> constraints = {
        ZuvoTesting::Constraint(ConstraintType_PBD_BendTwist, {1, 2, 3, 4}, 0.5f),
        ZuvoTesting::Constraint(ConstraintType_ColliderCapsule, {5, 6, 0, 9}, 0.25f)};
    const auto echoConstraints = OpenCLTesting::TestKernel("EchoConstraints");
    echoConstraints->SetBufferData(0, constraints.size() * sizeof(Zuvo_ConstraintDescription), constraints.data(),
                                   false);
    echoConstraints->CreateBuffer(1, constraints.size() * sizeof(Zuvo_ConstraintDescription));
    echoConstraints->BindBufferArg(0);
    echoConstraints->BindBufferArg(1);
    echoConstraints->Execute(constraints.size(), 0, 0);
    std::vector<Zuvo_ConstraintDescription> constraintsOut(2);
    echoConstraints->ReadBuffer(1, 2 * sizeof(Zuvo_ConstraintDescription), constraintsOut.data());
    constraints[0].radius = 0.5f + 4.0f;
    constraints[1].radius = 0.25f + 9.0f;
    EXPECT_EQ(std::memcmp(constraintsOut.data(), constraints.data(), 2 * sizeof(Zuvo_ConstraintDescription)), 0);
}

TEST(OpenCLKernel, BuffersAreReusedOnlyWhenLargeEnoughWithTheSameAccess)
{
    SKIP_WITHOUT_OPENCL();
    const auto scale = OpenCLTesting::TestKernel("Scale");
    std::vector<float> values(100);
    std::iota(values.begin(), values.end(), 0.0f);
    scale->SetBufferData(0, 400, values.data(), false);
    const auto original = scale->GetBuffer(0);

    std::vector<float> first(25, -1.0f);
    scale->SetBufferData(0, 100, first.data(), false);
    EXPECT_EQ(scale->GetBuffer(0), original) << "100 bytes into a 400-byte buffer keep it";
    std::vector<float> read(100);
    scale->ReadBuffer(0, 400, read.data());
    EXPECT_EQ(read[24], -1.0f);
    EXPECT_EQ(read[25], 25.0f) << "the rest stays";

    std::vector<float> larger(125, 2.0f);
    scale->SetBufferData(0, 500, larger.data(), false);
    EXPECT_NE(scale->GetBuffer(0), original) << "500 bytes replace it";
    EXPECT_EQ(scale->GetBufferSize(0), 500u);

    const auto readWrite = scale->GetBuffer(0);
    scale->SetBufferData(0, 100, first.data(), true);
    EXPECT_NE(scale->GetBuffer(0), readWrite) << "a read-only request gets a read-only buffer";
    EXPECT_EQ(scale->GetBufferSize(0), 100u);

    scale->SetBufferData(0, 0, nullptr, false);
    EXPECT_EQ(scale->GetBuffer(0), nullptr);
}

TEST(OpenCLKernel, RunsAndReadsBackWithinTheBuffer)
{
    SKIP_WITHOUT_OPENCL();
    LogCapture log;
    const auto scale = OpenCLTesting::TestKernel("Scale");
    std::vector<float> values(64, 1.5f);
    scale->SetBufferData(0, 256, values.data(), false);
    scale->BindBufferArg(0);
    const float factor = 2.0f;
    scale->SetArg(1, sizeof(factor), &factor);
    scale->Execute(32, 0, 32);
    std::vector<float> read(64, 0.0f);
    scale->ReadBuffer(0, 256, read.data());
    EXPECT_EQ(read[31], 1.5f);
    EXPECT_EQ(read[32], 3.0f) << "the global offset moves the items";
    scale->Execute(0, 0, 0);

    std::vector<float> untouched(65, 9.0f);
    EXPECT_EQ(ErrorOf([&] { scale->ReadBuffer(0, 260, untouched.data()); }), "Read larger than kernel argument buffer");
    EXPECT_EQ(untouched[0], 9.0f);
    scale->ReleaseBuffer(0);
    EXPECT_EQ(ErrorOf([&] { scale->ReadBuffer(0, 4, untouched.data()); }), "Read larger than kernel argument buffer");
    EXPECT_TRUE(log.Has(2, "OpenCL: Read larger than kernel argument buffer"));
}

TEST(OpenCLKernel, ChecksArgumentIndicesAndKinds)
{
    SKIP_WITHOUT_OPENCL();
    LogCapture log;
    const auto sums = OpenCLTesting::TestKernel("GroupSums");
    ASSERT_EQ(sums->GetArgumentCount(), 3u);
    EXPECT_EQ(sums->GetArgumentNames(), (std::vector<std::string>{"values", "sums", "scratch"}));
    EXPECT_EQ(ErrorOf([&] { sums->CheckArgIndex(3); }), "OpenCL kernel argument index larger than number of arguments");
    sums->CheckArgIndex(2);
    EXPECT_EQ(ErrorOf([&] { sums->SetLocalArg(0, 16); }), "SetLocalArg used for non-local kernel argument");
    EXPECT_EQ(ErrorOf([&] { sums->CheckCLError(-5); }), "OpenCL error CL_OUT_OF_RESOURCES");
    EXPECT_TRUE(log.Has(2, "OpenCL: Error code -5: CL_OUT_OF_RESOURCES"));

    std::vector<float> values(64, 1.0f);
    sums->SetBufferData(0, 256, values.data(), true);
    sums->CreateBuffer(1, 4 * sizeof(float));
    sums->BindBufferArg(0);
    sums->BindBufferArg(1);
    sums->SetLocalArg(2, 16 * sizeof(float));
    sums->Execute(64, 16, 0);
    std::vector<float> groupSums(4);
    sums->ReadBuffer(1, 16, groupSums.data());
    EXPECT_EQ(groupSums, (std::vector<float>{16, 16, 16, 16}));
}

TEST(OpenCLKernel, PartialBufferRequestsFitTheDevice)
{
    SKIP_WITHOUT_OPENCL();
    const auto scale = OpenCLTesting::TestKernel("Scale");
    EXPECT_EQ(scale->CreatePartialBufferRequest(0, 0), 0u);
    EXPECT_EQ(scale->CreatePartialBufferRequest(0, 4096), 4096u);
    EXPECT_EQ(scale->GetBufferSize(0), 4096u);
    const std::size_t huge = scale->CreatePartialBufferRequest(1, ~std::size_t(0) / 2);
    EXPECT_LE(huge, OpenCLTesting::Adapter().GetMaxMemAllocSize());
    scale->ReleaseBuffers();
}

TEST(OpenCLKernel, BuildAndLookupFailuresAreReported)
{
    SKIP_WITHOUT_OPENCL();
    LogCapture log;
    const std::string error =
        ErrorOf([] { OpenCLTesting::Adapter().CreateKernel("__kernel void Broken( { }", "Broken", false); });
    EXPECT_EQ(error.rfind("OpenCL build error\nclBuildProgram\n", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("OpenCL build error\nclBuildProgram\n").size()) << "the compiler's log";
    EXPECT_TRUE(log.Has(2, "OpenCL: " + error));

    EXPECT_EQ(ErrorOf([] { OpenCLTesting::TestKernel("Missing"); }), "Kernel not found in source code");
    EXPECT_EQ(OpenCLTesting::TestProgram()->GetKernelName(), "EchoParticles") << "an empty name takes the first";

    Zantiv::Zuvo::OpenCLAdapter other;
    EXPECT_EQ(ErrorOf([&] { other.CreateKernel(*OpenCLTesting::TestProgram(), "Scale"); }),
              "Cannot create kernel: OpenCL not initialized");
}

} // namespace OpenCLKernelTests
