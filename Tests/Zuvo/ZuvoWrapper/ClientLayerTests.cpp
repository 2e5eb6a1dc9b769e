// The client classes over a recording solver table: the check before every creation, what each release calls, sets
// that outlive their solver or are freed by it, callbacks that throw, and library failures raised as errors.
#include "Tests/Zuvo/ZuvoWrapper/RecordingLibrary.h"
#include "Zuvo/ZuvoWrapper/ZuvoWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace ClientLayerTests
{
using Zantiv::Testing::RecordingLibrary;
using Zantiv::Testing::ScopedSolverTable;
using namespace Zantiv::Zuvo;

/// The text of the runtime error the call throws; empty when it returns.
std::string ErrorOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "";
}

class ClientLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordingLibrary::Reset();
        table.emplace(RecordingLibrary::MakeTable());
    }
    void TearDown() override
    {
        table.reset();
        RecordingLibrary::Reset();
    }
    std::optional<ScopedSolverTable> table;
};

TEST(ClientLayerWithoutLibrary, EveryCreationChecksTheTableFirst)
{
    ScopedSolverTable unbound{Library{}};
    EXPECT_EQ(ErrorOf([] { Solver(); }), "Library not loaded");
    EXPECT_EQ(ErrorOf([] { PolygonMeshHandle(); }), "Library not loaded");
    EXPECT_EQ(ErrorOf([] { CaptureHandle(std::wstring(L"file.h5")); }), "Library not loaded");
    EXPECT_EQ(ErrorOf([] { PolygonMeshHandle(reinterpret_cast<Zuvo_PolygonMesh*>(0x10)); }), "Library not loaded");
    EXPECT_EQ(ErrorOf([] { PolygonMeshHandle(nullptr); }), "Attempted mesh creation with null pointer")
        << "the raw handle is tested first";
}

TEST_F(ClientLayer, AnUnsupportedVersionOrANullHandleCreatesNothing)
{
    RecordingLibrary::Settings().version = 20000;
    EXPECT_EQ(ErrorOf([] { Solver(); }), "Unsupported version");
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_CreateSolver"), 0u);

    RecordingLibrary::Settings().version = 10000;
    RecordingLibrary::Settings().failCreation = true;
    EXPECT_EQ(ErrorOf([] { Solver(); }), "Solver creation failed");
    EXPECT_EQ(ErrorOf([] { PolygonMeshHandle(); }), "Mesh creation failed");
    EXPECT_EQ(ErrorOf([] { CaptureHandle(std::wstring(L"file.h5")); }), "Creation of state capture failed");
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DestroySolver") + RecordingLibrary::Count("Zuvo_DeleteMesh"), 0u)
        << "a null handle is never released";
}

TEST_F(ClientLayer, ASetOutlivingItsSolverCallsNothing)
{
    std::optional<Solver> solver(std::in_place);
    const ParticleSet set = solver->CreateParticles(nullptr, 0, ParticleInformation_All, nullptr);
    EXPECT_EQ(set.size(), 3u);
    solver.reset();
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DestroySolver"), 1u);
    RecordingLibrary::Calls().clear();
    EXPECT_EQ(set.size(), 0u);
    {
        const ParticleSet last = set;
    }
    EXPECT_TRUE(RecordingLibrary::Calls().empty());
}

TEST_F(ClientLayer, CopiesOfASetDiscardItOnceWhenTheLastGoes)
{
    const Solver solver;
    std::optional<ParticleSet> first(solver.CreateParticles(nullptr, 0, ParticleInformation_All, nullptr));
    std::optional<ParticleSet> second = first;
    const std::uintptr_t handle = RecordingLibrary::Of("Zuvo_Solver_CreateParticles").at(0).first;
    first.reset();
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_Solver_DiscardParticleSet"), 0u);
    second.reset();
    const auto discards = RecordingLibrary::Of("Zuvo_Solver_DiscardParticleSet");
    ASSERT_EQ(discards.size(), 1u);
    EXPECT_EQ(discards[0].first, handle);

    solver.GetAllParticles();
    EXPECT_EQ(RecordingLibrary::Of("Zuvo_Solver_DiscardParticleSet").back().second, 0xA11u)
        << "the set of all particles is handed to the discard entry, which ignores it";
}

TEST_F(ClientLayer, ClearingOrRemovingFreesTheSetsTheSolverRegistered)
{
    const Solver solver;
    const ParticleSet a = solver.CreateParticles(nullptr, 0, ParticleInformation_All, nullptr);
    const ParticleSet b = solver.CreateParticles(nullptr, 0, ParticleInformation_All, nullptr);
    const ParticleSet all = solver.GetAllParticles();
    solver.RemoveParticles(a);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(ErrorOf([&] { solver.RemoveParticles(a); }), "The set was removed from its solver");
    EXPECT_EQ(b.size(), 3u);
    solver.Clear();
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(ErrorOf([&] { solver.Step(0.1f); }), "");
    int visits = 0;
    auto count = [&](Zuvo_ParticleDescription&) { ++visits; };
    EXPECT_EQ(ErrorOf([&] { solver.UpdateParticles(b, count, ParticleInformation_All); }),
              "The set was removed from its solver");
    EXPECT_EQ(all.size(), 3u) << "the set of all particles stays the solver's";
    RecordingLibrary::Calls().clear();
    {
        const ParticleSet last = a;
    }
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_Solver_DiscardParticleSet"), 0u) << "a freed set is not discarded again";
}

TEST_F(ClientLayer, ASetOfAnotherSolverIsRefused)
{
    const Solver first;
    const Solver second;
    const ParticleSet set = first.CreateParticles(nullptr, 0, ParticleInformation_All, nullptr);
    RecordingLibrary::Calls().clear();
    EXPECT_EQ(ErrorOf([&] { second.RemoveParticles(set); }), "The set belongs to another solver");
    EXPECT_EQ(ErrorOf([&] { second.JoinParticleSets({set}); }), "The set belongs to another solver");
    EXPECT_TRUE(RecordingLibrary::Calls().empty());
}

TEST_F(ClientLayer, AThrowingCallbackLeavesTheRemainingObjectsAndThrowsOnceTheLibraryReturned)
{
    RecordingLibrary::Settings().setSize = 5;
    const Solver solver;
    const ParticleSet set = solver.CreateParticles(nullptr, 0, ParticleInformation_All, nullptr);
    int calls = 0;
    auto update = [&](Zuvo_ParticleDescription& p)
    {
        if (++calls == 3)
        {
            throw std::runtime_error("third");
        }
        p.id += 10;
    };
    EXPECT_EQ(ErrorOf([&] { solver.UpdateParticles(set, update, ParticleInformation_All); }), "third");
    EXPECT_EQ(calls, 3) << "nothing is called after the failure";
    std::vector<unsigned> written;
    for (const auto& visit : RecordingLibrary::Of("particle visited"))
    {
        written.push_back(visit.index);
    }
    EXPECT_EQ(written, (std::vector<unsigned>{10, 11, 2, 3, 4})) << "every object was visited by the library";

    calls = 0;
    auto select = [&](const Zuvo_ParticleDescription&)
    {
        if (++calls == 2)
        {
            throw std::invalid_argument("second");
        }
        return true;
    };
    RecordingLibrary::Calls().clear();
    EXPECT_THROW(solver.SelectParticles(set, select, ParticleInformation_All), std::invalid_argument);
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_Solver_DiscardParticleSet"), 1u) << "the selection made is discarded";
}

TEST_F(ClientLayer, AFailureTheLibraryLogsIsRaisedWithItsText)
{
    const Solver solver;
    const ParticleSet set = solver.CreateParticles(nullptr, 0, ParticleInformation_All, nullptr);
    RecordingLibrary::Settings().refusal = "Attempt to delete a constrained particle: delete constraints first.";
    EXPECT_EQ(ErrorOf([&] { solver.RemoveParticles(set); }),
              "Attempt to delete a constrained particle: delete constraints first.");
    EXPECT_EQ(set.size(), 3u) << "a refused removal does not free the set";

    RecordingLibrary::Settings().refusal = "Requested solver engine for unknown particle type.";
    EXPECT_EQ(ErrorOf([&] { solver.CreateParticles(nullptr, 0, ParticleInformation_All, nullptr); }),
              "Requested solver engine for unknown particle type.");
    EXPECT_EQ(ErrorOf([&] { solver.Step(0.1f); }), "") << "nothing logged, nothing raised";
}

TEST_F(ClientLayer, MeshHandlesDeleteOnlyWhatTheyOwn)
{
    std::optional<PolygonMeshHandle> owning(std::in_place);
    Zuvo_PolygonMesh* mesh = owning->Get();
    {
        const PolygonMeshHandle view(mesh);
        const PolygonMeshHandle another = view;
        EXPECT_FALSE(view.IsOwning());
    }
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DeleteMesh"), 0u);
    const PolygonMeshHandle copy = *owning;
    owning.reset();
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DeleteMesh"), 0u);
    {
        const PolygonMeshHandle last = copy;
    }
    EXPECT_TRUE(copy.IsOwning());
}

TEST_F(ClientLayer, MeshCopiesAreMadeOnlyForDataThatExistsAndTrianglesAreWholeTriples)
{
    const PolygonMeshHandle mesh;
    EXPECT_TRUE(mesh.GetTriangles().empty());
    EXPECT_TRUE(mesh.GetVertices().empty());
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_Mesh_GetTriangles") + RecordingLibrary::Count("Zuvo_Mesh_GetVertices"), 0u);
    RecordingLibrary::Settings().faceCount = 2;
    EXPECT_EQ(mesh.GetTriangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    mesh.SetTriangles({0, 1, 2, 0, 2, 3, 1});
    EXPECT_EQ(RecordingLibrary::Of("Zuvo_Mesh_SetTriangles").at(0).size, 2u);
    RecordingLibrary::Settings().refusal = "Face vertex index larger than vertex count.";
    EXPECT_EQ(ErrorOf([&] { mesh.SetTriangles({0, 1, 9}); }), "Face vertex index larger than vertex count.");
}

TEST_F(ClientLayer, CapturesAreEmptyWithoutParticlesAndConstraints)
{
    const CaptureHandle capture(std::wstring(L"file.h5"));
    RecordingLibrary::Settings().setSize = 0;
    RecordingLibrary::Settings().faceCount = 0;
    EXPECT_TRUE(capture.IsEmpty());
    RecordingLibrary::Settings().faceCount = 4;
    EXPECT_FALSE(capture.IsEmpty()) << "constraints only";
    RecordingLibrary::Settings().setSize = 1;
    RecordingLibrary::Settings().faceCount = 0;
    EXPECT_FALSE(capture.IsEmpty()) << "particles only";
    EXPECT_TRUE(CaptureHandle().IsEmpty());
}

TEST_F(ClientLayer, KernelsAreDeletedOnceWhenTheLastCopyGoes)
{
    const Solver solver;
    std::optional<KernelHandle> kernel(solver.CreateKernel("source", true));
    std::optional<KernelHandle> copy = kernel;
    EXPECT_EQ(RecordingLibrary::Of("Zuvo_CreateKernel").at(0).second, 0u) << "no name: null";
    kernel.reset();
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DeleteKernel"), 0u);
    copy.reset();
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DeleteKernel"), 1u);

    RecordingLibrary::Settings().failCreation = true;
    EXPECT_EQ(ErrorOf([&] { solver.CreateKernel("source", "", true); }), "Kernel creation failed");
    EXPECT_NE(RecordingLibrary::Of("Zuvo_CreateKernel").at(1).second, 0u) << "an empty name is passed as a text";
    EXPECT_EQ(RecordingLibrary::Count("Zuvo_DeleteKernel"), 1u);
}

} // namespace ClientLayerTests
