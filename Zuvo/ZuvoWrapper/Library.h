// The solver library's function table: the 56 entry points of Zantiv.Zuvo.Solver, loaded at run time and resolved
// by name in one fixed slot order, the version check every creator of solver objects runs first, and the one
// process-wide table through which the plug-in reaches the solver.
#pragma once

#include "NativeTools/DynamicLibrary.h"
#include "NativeTools/Log.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Zuvo/solver/Zuvo.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

/// The entry points in slot order: X(name) once per slot, slot 0 first.
#define ZUVO_LIBRARY_ENTRIES(X)                                                                                        \
    X(Zuvo_Version)                                                                                                    \
    X(Zuvo_SetLogCallback)                                                                                             \
    X(Zuvo_SetProfilerInstance)                                                                                        \
    X(Zuvo_CreateSolver)                                                                                               \
    X(Zuvo_DestroySolver)                                                                                              \
    X(Zuvo_Solver_SetParameters)                                                                                       \
    X(Zuvo_Solver_GetParameters)                                                                                       \
    X(Zuvo_Solver_CreateParticles)                                                                                     \
    X(Zuvo_Solver_CreateConstraints)                                                                                   \
    X(Zuvo_Solver_DiscardParticleSet)                                                                                  \
    X(Zuvo_Solver_DiscardConstraintSet)                                                                                \
    X(Zuvo_Solver_UpdateParticles)                                                                                     \
    X(Zuvo_Solver_UpdateConstraints)                                                                                   \
    X(Zuvo_Solver_SelectParticles)                                                                                     \
    X(Zuvo_Solver_SelectConstraints)                                                                                   \
    X(Zuvo_Solver_RemoveParticles)                                                                                     \
    X(Zuvo_Solver_RemoveConstraints)                                                                                   \
    X(Zuvo_Solver_JoinParticleSets)                                                                                    \
    X(Zuvo_Solver_JoinConstraintSets)                                                                                  \
    X(Zuvo_Solver_GetParticleInformation)                                                                              \
    X(Zuvo_Solver_GetConstraintInformation)                                                                            \
    X(Zuvo_Solver_GetParticleCount)                                                                                    \
    X(Zuvo_Solver_GetConstraintCount)                                                                                  \
    X(Zuvo_Solver_GetAllParticles)                                                                                     \
    X(Zuvo_Solver_GetAllConstraints)                                                                                   \
    X(Zuvo_Solver_Clear)                                                                                               \
    X(Zuvo_Solver_Step)                                                                                                \
    X(Zuvo_Solver_AddCollidingGroupPair)                                                                               \
    X(Zuvo_Solver_RemoveCollidingGroupPair)                                                                            \
    X(Zuvo_Solver_UpdateParticlesCL)                                                                                   \
    X(Zuvo_Solver_UpdateConstraintsCL)                                                                                 \
    X(Zuvo_Solver_SelectParticlesCL)                                                                                   \
    X(Zuvo_Solver_SelectConstraintsCL)                                                                                 \
    X(Zuvo_Solver_CreateObjectsFromCapture)                                                                            \
    X(Zuvo_Solver_UpdateObjectsFromCapture)                                                                            \
    X(Zuvo_Solver_Visualize)                                                                                           \
    X(Zuvo_CreateMesh)                                                                                                 \
    X(Zuvo_DeleteMesh)                                                                                                 \
    X(Zuvo_Mesh_SetVertices)                                                                                           \
    X(Zuvo_Mesh_SetFaces)                                                                                              \
    X(Zuvo_Mesh_SetTriangles)                                                                                          \
    X(Zuvo_Mesh_GetVertexCount)                                                                                        \
    X(Zuvo_Mesh_GetVertices)                                                                                           \
    X(Zuvo_Mesh_GetFaceCount)                                                                                          \
    X(Zuvo_Mesh_GetTriangles)                                                                                          \
    X(Zuvo_CreateKernel)                                                                                               \
    X(Zuvo_DeleteKernel)                                                                                               \
    X(Zuvo_Kernel_SetArg)                                                                                              \
    X(Zuvo_Kernel_SetBufferArg)                                                                                        \
    X(Zuvo_Kernel_ReleaseBuffers)                                                                                      \
    X(Zuvo_CreateCapture)                                                                                              \
    X(Zuvo_CreateCaptureFromFile)                                                                                      \
    X(Zuvo_DeleteCapture)                                                                                              \
    X(Zuvo_Capture_GetParticleCount)                                                                                   \
    X(Zuvo_Capture_GetConstraintCount)                                                                                 \
    X(Zuvo_Capture_WriteToFile)

namespace Zantiv::Zuvo
{

/// One loaded solver library: its entry points (the table's first members, in slot order, each of the type of the
/// declaration of the same name), the loaded module and the path it was loaded from. Usable exactly when slot 0
/// (Zuvo_Version) is set: loading clears it on any failure, and a default-made table has every slot null. Copies
/// share the module, which stays loaded while any copy lives.
struct Library
{
    /// The file the loader opens, in the folder handed to Load.
    static constexpr const char* FileName = "libZantiv.Zuvo.Solver.so";
    /// Versions the client layer accepts.
    static constexpr int FirstSupportedVersion = 10000;
    static constexpr int LastSupportedVersion = 19999;

#define ZUVO_LIBRARY_SLOT(name) decltype(&::name) name = nullptr;
    ZUVO_LIBRARY_ENTRIES(ZUVO_LIBRARY_SLOT)
#undef ZUVO_LIBRARY_SLOT

    /// The loaded module; released when the last table that shares it goes.
    std::shared_ptr<void> module;
    /// The full path handed to the loader (empty until Load sets it).
    std::string path;

    /// A table loaded from the folder (a prefix that ends with the path separator; null: the folder of the library
    /// that holds this code), with the error text: empty when everything resolved, the system's reason when the
    /// file cannot be loaded, "Function not found: <name>" at the first missing entry point (logged at Warning;
    /// the slots before it stay set, slot 0 is cleared and the module stays loaded). Never throws for a load
    /// failure.
    static std::pair<Library, std::string> Load(const char* folderPrefix)
    {
        std::pair<Library, std::string> result;
        Library& library = result.first;
        library.path =
            (folderPrefix != nullptr ? std::string(folderPrefix) : ToNarrowString(DynamicLibrary::GetOwnFolder())) +
            FileName;
        ModuleHandle handle = LoadDynamicLibrary(ToWideString(library.path), &result.second);
        if (handle == nullptr)
        {
            return result;
        }
        library.module = std::shared_ptr<void>(handle, [](void* module) { FreeDynamicLibrary(module); });
#define ZUVO_LIBRARY_RESOLVE(name) &&library.LoadFunction(#name, library.name, result.second)
        (void)(true ZUVO_LIBRARY_ENTRIES(ZUVO_LIBRARY_RESOLVE));
#undef ZUVO_LIBRARY_RESOLVE
        return result;
    }

    /// Sets the slot from the module's export of that name. A missing export: error becomes "Function not found:
    /// <name>", which is logged at Warning, slot 0 is cleared and the result is false.
    template <class Function>
    bool LoadFunction(const char* name, Function& slot, std::string& error)
    {
        slot = module ? reinterpret_cast<Function>(GetLibraryFunction(module.get(), name)) : nullptr;
        if (slot != nullptr)
        {
            return true;
        }
        error = std::string("Function not found: ") + name;
        ZANTIV_LOG_WARNING("{}", error);
        Zuvo_Version = nullptr;
        return false;
    }

    /// True when slot 0 is set.
    bool IsLoaded() const
    {
        return Zuvo_Version != nullptr;
    }

    /// Returns when the table is usable and the library's version lies in 10000..19999; otherwise throws
    /// std::runtime_error "Library not loaded" or "Unsupported version".
    void CheckVersion() const
    {
        if (Zuvo_Version == nullptr)
        {
            throw std::runtime_error("Library not loaded");
        }
        const int version = Zuvo_Version();
        const int minor = (version / 100) % 100;
        if (version < FirstSupportedVersion || version > LastSupportedVersion || minor < 0)
        {
            throw std::runtime_error("Unsupported version");
        }
    }
};

/// The solver table: the one table of the process through which the plug-in reaches the solver library. Unusable
/// until the binding fills it; it lives until the library holding this code is unloaded.
inline Library& GetSolverLibrary()
{
    static Library table;
    return table;
}

} // namespace Zantiv::Zuvo
