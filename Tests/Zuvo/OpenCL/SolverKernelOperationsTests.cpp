// User kernels run over a solver's sets through the C interface: updates write back the masked fields (never the
// mesh handle), selections read the flag bytes, empty sets run nothing, and the solver reports whether OpenCL is
// there.
#include "Zuvo/solver/OpenCLAdapter.h"
#include "Zuvo/solver/Zuvo.h"

#include "Tests/Zuvo/OpenCL/OpenCLTestSupport.h"
#include "Tests/Zuvo/ZuvoTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SolverKernelOperationsTests
{

using ZuvoTesting::Constraint;
using ZuvoTesting::Particle;
using ZuvoTesting::V3;

const char* const UserSource = R"(
__kernel void Lift(__global Zuvo_ParticleDescription* particles, float height)
{
    const size_t i = get_global_id(0);
    particles[i].x[1] += height;
    particles[i].mass = 4.0f;
    particles[i].polygonMesh = 0;
}

__kernel void Above(__global const Zuvo_ParticleDescription* particles, __global uchar* flags,
                    __global const float* threshold)
{
    const size_t i = get_global_id(0);
    flags[i] = particles[i].x[1] > threshold[0] ? 1 : 0;
}

__kernel void Soften(__global Zuvo_ConstraintDescription* constraints)
{
    constraints[get_global_id(0)].stiffness[0] *= 0.5f;
}

__kernel void StartingAt(__global const Zuvo_ConstraintDescription* constraints, __global uchar* flags, uint first)
{
    const size_t i = get_global_id(0);
    flags[i] = constraints[i].particleIds[0] == first;
}
)";

std::vector<std::string> errors;

void Log(int level, const char* text)
{
    if (level == 2)
    {
        errors.emplace_back(text);
    }
}

// A solver with a mesh collider and a rope of three particles, and the user kernels.
class SolverKernelOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        errors.clear();
        Zuvo_SetLogCallback(&Log);
        solver = Zuvo_CreateSolver();
        mesh = Zuvo_CreateMesh();
        const Zuvo_Vector3 corners[3] = {V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1)};
        const int triangle[3] = {0, 2, 1};
        Zuvo_Mesh_SetVertices(mesh, corners, 3);
        Zuvo_Mesh_SetTriangles(mesh, 1, triangle);
        Zuvo_ParticleDescription collider = Particle(0, 0, 0, 0.0f);
        collider.type = ParticleType_CollisionMesh;
        collider.polygonMesh = mesh;
        const std::vector<Zuvo_ParticleDescription> descriptions = {collider, Particle(0, 1, 0), Particle(1, 2, 0),
                                                                    Particle(2, 3, 0)};
        particles = Zuvo_Solver_CreateParticles(solver, descriptions.data(), 4, ParticleInformation_All, ids);
        const std::vector<Zuvo_ConstraintDescription> links = {
            Constraint(ConstraintType_PBD_Distance, {ids[1], ids[2]}, 0.8f),
            Constraint(ConstraintType_PBD_Distance, {ids[2], ids[3]}, 0.6f)};
        constraints = Zuvo_Solver_CreateConstraints(solver, links.data(), 2, ConstraintInformation_All, nullptr);
    }

    void TearDown() override
    {
        Zuvo_DestroySolver(solver);
        Zuvo_DeleteMesh(mesh);
        Zuvo_SetLogCallback(nullptr);
    }

    Zuvo_OpenCLKernel* Kernel(const char* name)
    {
        Zuvo_OpenCLKernel* kernel = Zuvo_CreateKernel(solver, UserSource, name, true);
        EXPECT_NE(kernel, nullptr) << name;
        return kernel;
    }

    Zuvo_ParticleDescription Read(Zuvo_GlobalId id)
    {
        Zuvo_ParticleDescription description{};
        Zuvo_ParticleSet* all = Zuvo_Solver_GetAllParticles(solver);
        std::vector<Zuvo_ParticleDescription> read(Zuvo_Solver_GetParticleCount(solver, all));
        Zuvo_Solver_GetParticleInformation(solver, all, read.data(), ParticleInformation_All);
        for (const auto& particle : read)
        {
            if (particle.id == id)
            {
                description = particle;
            }
        }
        return description;
    }

    Zuvo_SolverManager* solver = nullptr;
    Zuvo_PolygonMesh* mesh = nullptr;
    Zuvo_GlobalId ids[4] = {};
    Zuvo_ParticleSet* particles = nullptr;
    Zuvo_ConstraintSet* constraints = nullptr;
};

TEST_F(SolverKernelOperations, TheSolverSaysWhetherOpenCLIsThere)
{
    Zuvo_SolverParams parameters{};
    Zuvo_Solver_GetParameters(solver, &parameters);
    EXPECT_EQ(parameters.hasOpenCL, OpenCLTesting::Adapter().IsInitialized());
    parameters.hasOpenCL = !parameters.hasOpenCL;
    Zuvo_Solver_SetParameters(solver, &parameters);
    Zuvo_Solver_GetParameters(solver, &parameters);
    EXPECT_EQ(parameters.hasOpenCL, OpenCLTesting::Adapter().IsInitialized());
    if (!OpenCLTesting::Adapter().IsInitialized())
    {
        EXPECT_EQ(Zuvo_CreateKernel(solver, UserSource, "Lift", true), nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), "Error during OpenCL kernel creation: Cannot create kernel: OpenCL not initialized");
    }
}

TEST_F(SolverKernelOperations, UpdatesWriteBackTheMaskedFieldsButNeverTheMesh)
{
    SKIP_WITHOUT_OPENCL();
    Zuvo_OpenCLKernel* lift = Kernel("Lift");
    const float height = 0.5f;
    ASSERT_EQ(Zuvo_Kernel_SetArg(lift, 1, sizeof(height), &height), 0);
    Zuvo_Solver_UpdateParticlesCL(solver, particles, ParticleInformation_Position | ParticleInformation_PolygonMesh,
                                  lift);
    EXPECT_EQ(Read(ids[2]).x[1], 2.5f);
    EXPECT_EQ(Read(ids[2]).mass, 1.0f) << "mass was not in the mask";
    EXPECT_EQ(Read(ids[0]).x[1], 0.5f);
    EXPECT_EQ(Read(ids[0]).polygonMesh, mesh) << "the collider keeps its mesh";

    Zuvo_OpenCLKernel* soften = Kernel("Soften");
    Zuvo_Solver_UpdateConstraintsCL(solver, constraints, ConstraintInformation_Stiffness, soften);
    std::vector<Zuvo_ConstraintDescription> read(2);
    Zuvo_Solver_GetConstraintInformation(solver, constraints, read.data(), ConstraintInformation_Stiffness);
    EXPECT_FLOAT_EQ(read[0].stiffness[0], 0.4f);
    EXPECT_FLOAT_EQ(read[1].stiffness[0], 0.3f);
    Zuvo_Kernel_ReleaseBuffers(lift);
    Zuvo_DeleteKernel(lift);
    Zuvo_DeleteKernel(soften);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SolverKernelOperations, SelectionsKeepTheFlaggedElements)
{
    SKIP_WITHOUT_OPENCL();
    Zuvo_OpenCLKernel* above = Kernel("Above");
    const float threshold = 1.5f;
    ASSERT_EQ(Zuvo_Kernel_SetBufferArg(above, 2, sizeof(threshold), &threshold), 0);
    Zuvo_ParticleSet* high = Zuvo_Solver_SelectParticlesCL(solver, particles, ParticleInformation_Position, above);
    ASSERT_EQ(Zuvo_Solver_GetParticleCount(solver, high), 2u);
    std::vector<Zuvo_ParticleDescription> read(2);
    Zuvo_Solver_GetParticleInformation(solver, high, read.data(), ParticleInformation_Id);
    EXPECT_EQ(read[0].id, ids[2]);
    EXPECT_EQ(read[1].id, ids[3]);

    Zuvo_OpenCLKernel* startingAt = Kernel("StartingAt");
    const std::uint32_t first = ids[2];
    Zuvo_Kernel_SetArg(startingAt, 2, sizeof(first), &first);
    Zuvo_ConstraintSet* second =
        Zuvo_Solver_SelectConstraintsCL(solver, constraints, ConstraintInformation_ParticleIds, startingAt);
    EXPECT_EQ(Zuvo_Solver_GetConstraintCount(solver, second), 1u);
    Zuvo_DeleteKernel(above);
    Zuvo_DeleteKernel(startingAt);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SolverKernelOperations, EmptySetsRunNoKernel)
{
    SKIP_WITHOUT_OPENCL();
    // Argument 2 is left unset: running the kernel at all would fail.
    Zuvo_OpenCLKernel* above = Kernel("Above");
    Zuvo_ParticleSet* empty = Zuvo_Solver_JoinParticleSets(solver, nullptr, 0);
    Zuvo_ParticleSet* none = Zuvo_Solver_SelectParticlesCL(solver, empty, ParticleInformation_Position, above);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(Zuvo_Solver_GetParticleCount(solver, none), 0u);
    Zuvo_Solver_UpdateParticlesCL(solver, empty, ParticleInformation_Position, above);
    EXPECT_TRUE(errors.empty()) << errors.front();

    Zuvo_Solver_SelectParticlesCL(solver, particles, ParticleInformation_Position, above);
    EXPECT_FALSE(errors.empty()) << "the unset argument makes a real run fail";
    Zuvo_DeleteKernel(above);
}

} // namespace SolverKernelOperationsTests
