// Shared by the OpenCL tests: whether this run has an OpenCL platform, and the one test program (built once per
// test program, since building kernels is slow).
#pragma once

#include "Zuvo/solver/OpenCLAdapter.h"
#include "Zuvo/solver/OpenCLKernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace OpenCLTesting
{

/// False when the ICD loader is pointed at a vendor folder without any platform (the no-OpenCL run), or the
/// machine has none installed.
inline bool PlatformInstalled()
{
    const char* vendors = std::getenv("OCL_ICD_VENDORS");
    const std::filesystem::path folder = vendors != nullptr ? vendors : "/etc/OpenCL/vendors";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.path().extension() == ".icd")
        {
            return true;
        }
    }
    return false;
}

inline Zantiv::Zuvo::OpenCLAdapter& Adapter()
{
    return Zantiv::Zuvo::OpenCLAdapter::GetInstance();
}

/// Kernels over the solver's description records, and a few for buffer and argument tests.
inline const char* TestProgramSource()
{
    return R"(
__kernel void EchoParticles(__global const Zuvo_ParticleDescription* in, __global Zuvo_ParticleDescription* out)
{
    const size_t i = get_global_id(0);
    out[i] = in[i];
    out[i].mass = in[i].rotation[3];
    out[i].collisionGroup = (uint)in[i].type * 10u;
    out[i].polygonMesh = in[i].polygonMesh + 1;
}

__kernel void EchoConstraints(__global const Zuvo_ConstraintDescription* in, __global Zuvo_ConstraintDescription* out)
{
    const size_t i = get_global_id(0);
    out[i] = in[i];
    out[i].radius = in[i].stiffness[2] + (float)in[i].particleIds[3];
}

__kernel void ProbeLayout(__global uint* sizes, __global Zuvo_ParticleDescription* p,
                          __global Zuvo_ConstraintDescription* c)
{
    sizes[0] = sizeof(Zuvo_ParticleDescription);
    sizes[1] = sizeof(Zuvo_ConstraintDescription);
    sizes[2] = (uint)((__global char*)&p->polygonMesh - (__global char*)p);
    sizes[3] = (uint)((__global char*)&p->rotation - (__global char*)p);
    sizes[4] = (uint)((__global char*)&c->stiffness - (__global char*)c);
    sizes[5] = (uint)((__global char*)&c->restitutionCoefficient - (__global char*)c);
    sizes[6] = sizeof(Zuvo_VisualizerSettings);
}

__kernel void Scale(__global float* values, float factor)
{
    values[get_global_id(0)] *= factor;
}

__kernel void GroupSums(__global const float* values, __global float* sums, __local float* scratch)
{
    const size_t lid = get_local_id(0);
    scratch[lid] = values[get_global_id(0)];
    barrier(CLK_LOCAL_MEM_FENCE);
    if (lid == 0)
    {
        float sum = 0.0f;
        for (size_t k = 0; k < get_local_size(0); ++k)
        {
            sum += scratch[k];
        }
        sums[get_group_id(0)] = sum;
    }
}
)";
}

/// The first kernel (EchoParticles) of the test program, built once; null without OpenCL.
inline std::shared_ptr<Zantiv::Zuvo::OpenCLKernel> TestProgram()
{
    static const std::shared_ptr<Zantiv::Zuvo::OpenCLKernel> kernel =
        Adapter().IsInitialized() ? Adapter().CreateKernel(TestProgramSource(), "", true) : nullptr;
    return kernel;
}

/// A fresh kernel of the test program by name (its buffers are its own).
inline std::shared_ptr<Zantiv::Zuvo::OpenCLKernel> TestKernel(const std::string& name)
{
    return Adapter().CreateKernel(*TestProgram(), name);
}

#define SKIP_WITHOUT_OPENCL()                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!OpenCLTesting::Adapter().IsInitialized())                                                                 \
        {                                                                                                              \
            GTEST_SKIP() << "no OpenCL device in this run";                                                            \
        }                                                                                                              \
    } while (false)

} // namespace OpenCLTesting
