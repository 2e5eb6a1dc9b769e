// Test helper: a solver table whose entries record every call (entry name, handles, index, byte size, bytes) and
// answer from settings the test chooses (version, set sizes, face counts, failing creations, a refusal logged as
// the library logs one), installed as the solver table for the life of a ScopedSolverTable.
#pragma once

#include "Zuvo/ZuvoWrapper/Library.h"
#include "Zuvo/ZuvoWrapper/LibraryErrors.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Testing
{

struct RecordedCall
{
    std::string entry;
    std::uintptr_t first = 0;
    std::uintptr_t second = 0;
    unsigned index = 0;
    unsigned size = 0;
    std::vector<std::uint8_t> bytes;
};

/// What the fake entries answer.
struct RecordingSettings
{
    int version = 10000;
    unsigned setSize = 3;
    int faceCount = 0;
    int vertexCount = 0;
    bool failCreation = false;
    /// When not empty, the next entry call logs it at Error (as the library does for a failure) and fails.
    std::string refusal;
};

class RecordingLibrary
{
public:
    static std::vector<RecordedCall>& Calls()
    {
        static std::vector<RecordedCall> calls;
        return calls;
    }
    static RecordingSettings& Settings()
    {
        static RecordingSettings settings;
        return settings;
    }
    static void Reset()
    {
        Calls().clear();
        Settings() = RecordingSettings{};
    }
    static std::size_t Count(const std::string& entry)
    {
        std::size_t count = 0;
        for (const auto& call : Calls())
        {
            count += call.entry == entry ? 1 : 0;
        }
        return count;
    }
    /// The calls of one entry, in order.
    static std::vector<RecordedCall> Of(const std::string& entry)
    {
        std::vector<RecordedCall> found;
        for (const auto& call : Calls())
        {
            if (call.entry == entry)
            {
                found.push_back(call);
            }
        }
        return found;
    }

    /// A table of recording entries (the module field stays empty).
    static Zuvo::Library MakeTable()
    {
        Zuvo::Library table;
        table.Zuvo_Version = [] { return Settings().version; };
        table.Zuvo_SetLogCallback = [](Zuvo_LogCallback) { Record("Zuvo_SetLogCallback"); };
        AddSolverEntries(table);
        AddSetEntries(table);
        AddMeshEntries(table);
        AddKernelEntries(table);
        AddCaptureEntries(table);
        return table;
    }

    /// A made-up handle of a kind: distinct, never dereferenced.
    template <class Handle>
    static Handle* NewHandle()
    {
        static std::uintptr_t next = 0x10000;
        next += 0x100;
        return reinterpret_cast<Handle*>(next);
    }

private:
    static void Record(const char* entry, const void* first = nullptr, const void* second = nullptr, unsigned index = 0,
                       unsigned size = 0, const void* bytes = nullptr)
    {
        RecordedCall call{
            entry, reinterpret_cast<std::uintptr_t>(first), reinterpret_cast<std::uintptr_t>(second), index, size, {}};
        if (bytes != nullptr)
        {
            call.bytes.assign(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size);
        }
        Calls().push_back(std::move(call));
    }

    /// Logs the pending refusal as the library would; true when there was one.
    static bool Refuse()
    {
        if (Settings().refusal.empty())
        {
            return false;
        }
        const std::string text = std::move(Settings().refusal);
        Settings().refusal.clear();
        Zuvo::LibraryErrorScope::Note(2, text.c_str());
        return true;
    }

    template <class Handle>
    static Handle* Created(const char* entry)
    {
        Handle* handle = Settings().failCreation ? nullptr : NewHandle<Handle>();
        Record(entry, handle);
        return handle;
    }

    static void AddSolverEntries(Zuvo::Library& table)
    {
        table.Zuvo_CreateSolver = [] { return Created<Zuvo_SolverManager>("Zuvo_CreateSolver"); };
        table.Zuvo_DestroySolver = [](Zuvo_SolverManager* s) { Record("Zuvo_DestroySolver", s); };
        table.Zuvo_Solver_Clear = [](Zuvo_SolverManager* s) { Record("Zuvo_Solver_Clear", s); };
        table.Zuvo_Solver_Step = [](Zuvo_SolverManager* s, float)
        {
            Record("Zuvo_Solver_Step", s);
            (void)Refuse();
        };
        table.Zuvo_Solver_CreateParticles = [](Zuvo_SolverManager* s, const Zuvo_ParticleDescription*, unsigned count,
                                               Zuvo_ParticleInformation, Zuvo_GlobalId* ids) -> Zuvo_ParticleSet*
        {
            Record("Zuvo_Solver_CreateParticles", s, nullptr, 0, count);
            for (unsigned i = 0; ids != nullptr && i < count; ++i)
            {
                ids[i] = 100 + i;
            }
            return Refuse() ? nullptr : NewHandle<Zuvo_ParticleSet>();
        };
        table.Zuvo_Solver_CreateConstraints = [](Zuvo_SolverManager* s, const Zuvo_ConstraintDescription*,
                                                 unsigned count, Zuvo_ConstraintInformation, Zuvo_GlobalId*)
        {
            Record("Zuvo_Solver_CreateConstraints", s, nullptr, 0, count);
            return NewHandle<Zuvo_ConstraintSet>();
        };
        table.Zuvo_Solver_RemoveParticles = [](Zuvo_SolverManager* s, Zuvo_ParticleSet* set)
        {
            Record("Zuvo_Solver_RemoveParticles", s, set);
            (void)Refuse();
        };
        table.Zuvo_Solver_UpdateParticles = [](Zuvo_SolverManager* s, Zuvo_ParticleSet* set, Zuvo_ParticleInformation,
                                               void* data, Zuvo_ParticleUpdateCallback callback)
        {
            Record("Zuvo_Solver_UpdateParticles", s, set);
            for (unsigned i = 0; i < Settings().setSize; ++i)
            {
                Zuvo_ParticleDescription description{};
                description.id = i;
                callback(data, &description);
                Record("particle visited", nullptr, nullptr, description.id);
            }
        };
        table.Zuvo_Solver_SelectParticles = [](Zuvo_SolverManager* s, Zuvo_ParticleSet* set, Zuvo_ParticleInformation,
                                               void* data, Zuvo_ParticleSelectCallback callback)
        {
            Record("Zuvo_Solver_SelectParticles", s, set);
            for (unsigned i = 0; i < Settings().setSize; ++i)
            {
                Zuvo_ParticleDescription description{};
                description.id = i;
                Record("particle selected", nullptr, nullptr, i, callback(data, &description) ? 1 : 0);
            }
            return NewHandle<Zuvo_ParticleSet>();
        };
    }

    static void AddSetEntries(Zuvo::Library& table)
    {
        table.Zuvo_Solver_DiscardParticleSet = [](Zuvo_SolverManager* s, Zuvo_ParticleSet* set)
        { Record("Zuvo_Solver_DiscardParticleSet", s, set); };
        table.Zuvo_Solver_DiscardConstraintSet = [](Zuvo_SolverManager* s, Zuvo_ConstraintSet* set)
        { Record("Zuvo_Solver_DiscardConstraintSet", s, set); };
        table.Zuvo_Solver_GetParticleCount = [](Zuvo_SolverManager* s, Zuvo_ParticleSet* set)
        {
            Record("Zuvo_Solver_GetParticleCount", s, set);
            return Settings().setSize;
        };
        table.Zuvo_Solver_GetConstraintCount = [](Zuvo_SolverManager* s, Zuvo_ConstraintSet* set)
        {
            Record("Zuvo_Solver_GetConstraintCount", s, set);
            return Settings().setSize;
        };
        table.Zuvo_Solver_GetAllParticles = [](Zuvo_SolverManager* s)
        {
            Record("Zuvo_Solver_GetAllParticles", s);
            return reinterpret_cast<Zuvo_ParticleSet*>(0xA11);
        };
    }

    static void AddMeshEntries(Zuvo::Library& table)
    {
        table.Zuvo_CreateMesh = [] { return Created<Zuvo_PolygonMesh>("Zuvo_CreateMesh"); };
        table.Zuvo_DeleteMesh = [](Zuvo_PolygonMesh* mesh) { Record("Zuvo_DeleteMesh", mesh); };
        table.Zuvo_Mesh_SetTriangles = [](Zuvo_PolygonMesh* mesh, int count, const int*)
        {
            Record("Zuvo_Mesh_SetTriangles", mesh, nullptr, 0, static_cast<unsigned>(count));
            return Refuse() ? 1 : 0;
        };
        table.Zuvo_Mesh_GetFaceCount = [](Zuvo_PolygonMesh*) { return Settings().faceCount; };
        table.Zuvo_Mesh_GetVertexCount = [](Zuvo_PolygonMesh*) { return Settings().vertexCount; };
        table.Zuvo_Mesh_GetTriangles = [](Zuvo_PolygonMesh* mesh, int* indices, int count)
        {
            Record("Zuvo_Mesh_GetTriangles", mesh, nullptr, 0, static_cast<unsigned>(count));
            for (int i = 0; i < 3 * count; ++i)
            {
                indices[i] = i;
            }
            return 3 * count;
        };
        table.Zuvo_Mesh_GetVertices = [](Zuvo_PolygonMesh* mesh, Zuvo_Vector3*, int count)
        {
            Record("Zuvo_Mesh_GetVertices", mesh, nullptr, 0, static_cast<unsigned>(count));
            return count;
        };
    }

    static void AddKernelEntries(Zuvo::Library& table)
    {
        table.Zuvo_CreateKernel = [](Zuvo_SolverManager* s, const char*, const char* name, bool)
        {
            Record("Zuvo_CreateKernel", s, name);
            return Settings().failCreation ? nullptr : NewHandle<Zuvo_OpenCLKernel>();
        };
        table.Zuvo_DeleteKernel = [](Zuvo_OpenCLKernel* kernel) { Record("Zuvo_DeleteKernel", kernel); };
        table.Zuvo_Kernel_SetArg = [](Zuvo_OpenCLKernel* kernel, unsigned index, unsigned size, const void* value)
        {
            Record("Zuvo_Kernel_SetArg", kernel, nullptr, index, size, value);
            return Refuse() ? 1 : 0;
        };
        table.Zuvo_Kernel_SetBufferArg = [](Zuvo_OpenCLKernel* kernel, unsigned index, unsigned size, const void* data)
        {
            Record("Zuvo_Kernel_SetBufferArg", kernel, nullptr, index, size, data);
            return Refuse() ? 1 : 0;
        };
        table.Zuvo_Kernel_ReleaseBuffers = [](Zuvo_OpenCLKernel* kernel)
        { Record("Zuvo_Kernel_ReleaseBuffers", kernel); };
    }

    static void AddCaptureEntries(Zuvo::Library& table)
    {
        table.Zuvo_CreateCapture = [](Zuvo_SolverManager* s, Zuvo_ParticleSet* particles, Zuvo_ConstraintSet*, bool,
                                      bool) -> Zuvo_StateCapture*
        {
            Record("Zuvo_CreateCapture", s, particles);
            return Settings().failCreation ? nullptr : NewHandle<Zuvo_StateCapture>();
        };
        table.Zuvo_CreateCaptureFromFile = [](const wchar_t*)
        { return Created<Zuvo_StateCapture>("Zuvo_CreateCaptureFromFile"); };
        table.Zuvo_DeleteCapture = [](Zuvo_StateCapture* capture) { Record("Zuvo_DeleteCapture", capture); };
        table.Zuvo_Capture_GetParticleCount = [](Zuvo_StateCapture*) { return static_cast<int>(Settings().setSize); };
        table.Zuvo_Capture_GetConstraintCount = [](Zuvo_StateCapture*) { return Settings().faceCount; };
    }
};

/// Installs a table as the solver table and puts the previous one back when it goes.
class ScopedSolverTable
{
public:
    explicit ScopedSolverTable(Zuvo::Library table)
        : previous_(std::exchange(Zuvo::GetSolverLibrary(), std::move(table)))
    {
    }
    ~ScopedSolverTable() { Zuvo::GetSolverLibrary() = std::move(previous_); }
    ScopedSolverTable(const ScopedSolverTable&) = delete;
    ScopedSolverTable& operator=(const ScopedSolverTable&) = delete;

private:
    Zuvo::Library previous_;
};

} // namespace Zantiv::Testing
