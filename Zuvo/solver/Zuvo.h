/* The C interface of the solver library: the basic records and handles, the solver parameters, the callback
 * types and the client drawing interface. */
#ifndef ZUVO_H
#define ZUVO_H

#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <stdbool.h>
#include <wchar.h>

#if defined(__cplusplus)
#define ZUVO_EXTERN_C extern "C"
#else
#define ZUVO_EXTERN_C
#endif

/* Marks an entry point the library exports (every other symbol of it is hidden). */
#define ZUVO_API ZUVO_EXTERN_C __attribute__((visibility("default")))

/* 44 bytes; the solver keeps one shared copy. */
typedef struct Zuvo_SolverParams
{
    /* Position-projection passes per step (default 5). */
    int32_t positionIterCount;
    /* Velocity passes of the engine's own whole step (default 5). */
    int32_t velocityIterCount;
    /* Velocity-and-contact passes of a solver step (default 5). */
    int32_t contactIterCount;
    /* Speeds above are clipped (default 600). */
    Zuvo_Real maxSpeed;
    /* Speeds below are set to zero (default 1e-6). */
    Zuvo_Real minSpeed;
    /* Default 0.1. */
    Zuvo_Real collisionTolerance;
    /* Default 100. */
    Zuvo_Real contactStiffnessParticleRigidBody;
    /* Default 1. */
    Zuvo_Real contactStiffnessRigidBody;
    /* Written by the library on every parameter change: whether OpenCL is available. */
    bool hasOpenCL;
    /* Friction and restitution of every PBD particle (default 0). */
    Zuvo_Real pbdParticleFrictionCoefficient;
    Zuvo_Real pbdParticleRestitutionCoefficient;
} Zuvo_SolverParams;

/* Level 2 Error, 3 Warning, 4 Info, 5 Verbose, 6 Debug; the bare message text. */
typedef void (*Zuvo_LogCallback)(int level, const char* text);
typedef void (*Zuvo_ParticleUpdateCallback)(void* userData, Zuvo_ParticleDescription* description);
typedef void (*Zuvo_ConstraintUpdateCallback)(void* userData, Zuvo_ConstraintDescription* description);
/* True keeps the element. */
typedef bool (*Zuvo_ParticleSelectCallback)(void* userData, const Zuvo_ParticleDescription* description);
typedef bool (*Zuvo_ConstraintSelectCallback)(void* userData, const Zuvo_ConstraintDescription* description);

/* The client's drawing object (C++ clients: an IVisualizer, below) and the library's profiler. */
typedef struct Zuvo_Visualizer Zuvo_Visualizer;
#if defined(__cplusplus)
namespace Zantiv
{
namespace Profile
{
class Profiler;
}
} // namespace Zantiv
typedef Zantiv::Profile::Profiler Zuvo_Profiler;
#else
typedef struct Zuvo_Profiler Zuvo_Profiler;
#endif

/* The entry points, in the order of a client's table of function pointers. No entry point lets an error out: a
 * failure is logged at Error through the log callback and gives the entry's failure value (a null handle, 0, false,
 * or 1 for the int results that are 0 on success). Null handles are refused the same way, except where a comment
 * says what null gives. Set handles the solver does not hold are ignored: counts give 0, selections and joins an
 * empty set. New set handles belong to the solver until discarded, removed, cleared or the solver is destroyed. */

/* 10000; clients accept 10000 to 19999. */
ZUVO_API int Zuvo_Version(void);
/* The library's log records (Error to Info) go to the callback from now on; null stops them. */
ZUVO_API void Zuvo_SetLogCallback(Zuvo_LogCallback callback);
/* The library's profiling goes to the client's profiler (null: the library's own); a profiler of another layout
 * version is refused. Returns the profiler in use. */
ZUVO_API Zuvo_Profiler* Zuvo_SetProfilerInstance(Zuvo_Profiler* profiler);

/* Solvers. Zuvo_DestroySolver accepts null. Null parameters reset the defaults; hasOpenCL is always the
 * library's. */
ZUVO_API Zuvo_SolverManager* Zuvo_CreateSolver(void);
ZUVO_API void Zuvo_DestroySolver(Zuvo_SolverManager* solver);
ZUVO_API void Zuvo_Solver_SetParameters(Zuvo_SolverManager* solver, const Zuvo_SolverParams* parameters);
ZUVO_API void Zuvo_Solver_GetParameters(Zuvo_SolverManager* solver, Zuvo_SolverParams* parameters);

/* Particles and constraints. Out ids may be null; they are written only when the whole call succeeds. A
 * constraint's particle ids must name live particles. */
ZUVO_API Zuvo_ParticleSet* Zuvo_Solver_CreateParticles(Zuvo_SolverManager* solver,
                                                       const Zuvo_ParticleDescription* descriptions, unsigned count,
                                                       Zuvo_ParticleInformation information, Zuvo_GlobalId* outIds);
ZUVO_API Zuvo_ConstraintSet* Zuvo_Solver_CreateConstraints(Zuvo_SolverManager* solver,
                                                           const Zuvo_ConstraintDescription* descriptions,
                                                           unsigned count, Zuvo_ConstraintInformation information,
                                                           Zuvo_GlobalId* outIds);
/* Forgets a set handle; the objects stay. The all-sets are never discarded. */
ZUVO_API void Zuvo_Solver_DiscardParticleSet(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set);
ZUVO_API void Zuvo_Solver_DiscardConstraintSet(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set);
/* The callback receives the user data and each element's full description; the masked fields are written back. */
ZUVO_API void Zuvo_Solver_UpdateParticles(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set,
                                          Zuvo_ParticleInformation information, void* userData,
                                          Zuvo_ParticleUpdateCallback callback);
ZUVO_API void Zuvo_Solver_UpdateConstraints(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set,
                                            Zuvo_ConstraintInformation information, void* userData,
                                            Zuvo_ConstraintUpdateCallback callback);
ZUVO_API Zuvo_ParticleSet* Zuvo_Solver_SelectParticles(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set,
                                                       Zuvo_ParticleInformation information, void* userData,
                                                       Zuvo_ParticleSelectCallback callback);
ZUVO_API Zuvo_ConstraintSet* Zuvo_Solver_SelectConstraints(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set,
                                                           Zuvo_ConstraintInformation information, void* userData,
                                                           Zuvo_ConstraintSelectCallback callback);
/* Removes the set's objects from the solver and from every other set, then discards the set. Particles still used
 * by a constraint are refused before anything changes. */
ZUVO_API void Zuvo_Solver_RemoveParticles(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set);
ZUVO_API void Zuvo_Solver_RemoveConstraints(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set);
ZUVO_API Zuvo_ParticleSet* Zuvo_Solver_JoinParticleSets(Zuvo_SolverManager* solver, Zuvo_ParticleSet* const* sets,
                                                        int count);
ZUVO_API Zuvo_ConstraintSet* Zuvo_Solver_JoinConstraintSets(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* const* sets,
                                                            int count);
/* One description per element, in the set's order; the array must hold the set's count. */
ZUVO_API void Zuvo_Solver_GetParticleInformation(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set,
                                                 Zuvo_ParticleDescription* descriptions,
                                                 Zuvo_ParticleInformation information);
ZUVO_API void Zuvo_Solver_GetConstraintInformation(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set,
                                                   Zuvo_ConstraintDescription* descriptions,
                                                   Zuvo_ConstraintInformation information);
ZUVO_API unsigned Zuvo_Solver_GetParticleCount(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set);
ZUVO_API unsigned Zuvo_Solver_GetConstraintCount(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set);
ZUVO_API Zuvo_ParticleSet* Zuvo_Solver_GetAllParticles(Zuvo_SolverManager* solver);
ZUVO_API Zuvo_ConstraintSet* Zuvo_Solver_GetAllConstraints(Zuvo_SolverManager* solver);
/* Removes every object, set, contact and colliding group pair; engines and parameters stay. */
ZUVO_API void Zuvo_Solver_Clear(Zuvo_SolverManager* solver);
ZUVO_API void Zuvo_Solver_Step(Zuvo_SolverManager* solver, Zuvo_Real dt);
ZUVO_API void Zuvo_Solver_AddCollidingGroupPair(Zuvo_SolverManager* solver, Zuvo_CollisionGroup a,
                                                Zuvo_CollisionGroup b);
ZUVO_API void Zuvo_Solver_RemoveCollidingGroupPair(Zuvo_SolverManager* solver, Zuvo_CollisionGroup a,
                                                   Zuvo_CollisionGroup b);
/* Kernel forms: one work item per element; argument 0 holds the descriptions, for selections argument 1 one flag
 * byte per element (non-zero selects). The mesh field is never written back. An empty set runs no kernel. */
ZUVO_API void Zuvo_Solver_UpdateParticlesCL(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set,
                                            Zuvo_ParticleInformation information, Zuvo_OpenCLKernel* kernel);
ZUVO_API void Zuvo_Solver_UpdateConstraintsCL(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set,
                                              Zuvo_ConstraintInformation information, Zuvo_OpenCLKernel* kernel);
ZUVO_API Zuvo_ParticleSet* Zuvo_Solver_SelectParticlesCL(Zuvo_SolverManager* solver, Zuvo_ParticleSet* set,
                                                         Zuvo_ParticleInformation information,
                                                         Zuvo_OpenCLKernel* kernel);
ZUVO_API Zuvo_ConstraintSet* Zuvo_Solver_SelectConstraintsCL(Zuvo_SolverManager* solver, Zuvo_ConstraintSet* set,
                                                             Zuvo_ConstraintInformation information,
                                                             Zuvo_OpenCLKernel* kernel);
/* Null solver, capture or empty capture: nothing (the outputs, which may be null, are not written). */
ZUVO_API void Zuvo_Solver_CreateObjectsFromCapture(Zuvo_SolverManager* solver, Zuvo_StateCapture* capture,
                                                   Zuvo_ParticleSet** particles, Zuvo_ConstraintSet** constraints);
/* True when every captured description was applied to the object of its id. */
ZUVO_API bool Zuvo_Solver_UpdateObjectsFromCapture(Zuvo_SolverManager* solver, Zuvo_StateCapture* capture,
                                                   Zuvo_ParticleInformation particleInformation,
                                                   Zuvo_ConstraintInformation constraintInformation,
                                                   bool resetKinematicData, bool exitOnError);
/* Null visualizer: nothing; null settings: the built-in defaults. */
ZUVO_API void Zuvo_Solver_Visualize(Zuvo_SolverManager* solver, Zuvo_Visualizer* visualizer,
                                    const Zuvo_VisualizerSettings* settings);

/* Meshes. A mesh handle is owned by the client until Zuvo_DeleteMesh (which accepts null); a collider using the
 * mesh keeps it alive. The int results of the setters are 0 on success and 1 on failure; the getters return 0 on
 * failure. */
ZUVO_API Zuvo_PolygonMesh* Zuvo_CreateMesh(void);
ZUVO_API void Zuvo_DeleteMesh(Zuvo_PolygonMesh* mesh);
ZUVO_API int Zuvo_Mesh_SetVertices(Zuvo_PolygonMesh* mesh, const Zuvo_Vector3* vertices, int count);
ZUVO_API int Zuvo_Mesh_SetFaces(Zuvo_PolygonMesh* mesh, const int* faceVertexCounts, int faceCount, const int* indices);
ZUVO_API int Zuvo_Mesh_SetTriangles(Zuvo_PolygonMesh* mesh, int triangleCount, const int* indices);
ZUVO_API int Zuvo_Mesh_GetVertexCount(Zuvo_PolygonMesh* mesh);
ZUVO_API int Zuvo_Mesh_GetVertices(Zuvo_PolygonMesh* mesh, Zuvo_Vector3* vertices, int maxCount);
ZUVO_API int Zuvo_Mesh_GetFaceCount(Zuvo_PolygonMesh* mesh);
ZUVO_API int Zuvo_Mesh_GetTriangles(Zuvo_PolygonMesh* mesh, int* indices, int maxTriangles);

/* User kernels. Zuvo_CreateKernel gives null when the kernel cannot be built (or there is no OpenCL); the kernel
 * name may be null (the first kernel of the source). The argument setters return 0, or 1 on failure. Zuvo_DeleteKernel
 * accepts null. */
ZUVO_API Zuvo_OpenCLKernel* Zuvo_CreateKernel(Zuvo_SolverManager* solver, const char* source, const char* kernelName,
                                              bool useBuiltInHeaders);
ZUVO_API void Zuvo_DeleteKernel(Zuvo_OpenCLKernel* kernel);
ZUVO_API int Zuvo_Kernel_SetArg(Zuvo_OpenCLKernel* kernel, unsigned index, unsigned size, const void* value);
/* Uploads the bytes as the argument's device buffer (read-only on the device) and binds it. */
ZUVO_API int Zuvo_Kernel_SetBufferArg(Zuvo_OpenCLKernel* kernel, unsigned index, unsigned size, const void* data);
ZUVO_API void Zuvo_Kernel_ReleaseBuffers(Zuvo_OpenCLKernel* kernel);

/* State captures. A capture handle may hold no capture (a null solver, an unreadable file); it then counts 0 and
 * cannot be written. Paths are wide strings, handed to the file system as UTF-8. Zuvo_DeleteCapture accepts null. */
ZUVO_API Zuvo_StateCapture* Zuvo_CreateCapture(Zuvo_SolverManager* solver, Zuvo_ParticleSet* particles,
                                               Zuvo_ConstraintSet* constraints, bool filterConstraints,
                                               bool copyMeshData);
ZUVO_API Zuvo_StateCapture* Zuvo_CreateCaptureFromFile(const wchar_t* path);
ZUVO_API void Zuvo_DeleteCapture(Zuvo_StateCapture* capture);
ZUVO_API int Zuvo_Capture_GetParticleCount(Zuvo_StateCapture* capture);
ZUVO_API int Zuvo_Capture_GetConstraintCount(Zuvo_StateCapture* capture);
ZUVO_API bool Zuvo_Capture_WriteToFile(Zuvo_StateCapture* capture, const wchar_t* path);

#if defined(__cplusplus)

/* The C handle of a client's drawing object: the address of this empty base of its IVisualizer. */
struct Zuvo_Visualizer
{
};

namespace Zantiv
{
namespace Zuvo
{

/// The client's drawing interface. A client passes the address of its Zuvo_Visualizer base as the handle.
class IVisualizer : public Zuvo_Visualizer
{
public:
    /// The colour of the drawing calls that follow.
    virtual void SetColor(const Zuvo_Vector3& color) = 0;
    /// A polyline through the points, closed back to the first point when closed is set.
    virtual void DrawLines(const Zuvo_Vector3* points, unsigned count, bool closed) = 0;
    virtual ~IVisualizer() = default;
};

} // namespace Zuvo
} // namespace Zantiv

/* Masks combine with | and keep their enumeration type in C++. */
inline Zuvo_ParticleInformation operator|(Zuvo_ParticleInformation a, Zuvo_ParticleInformation b)
{
    return static_cast<Zuvo_ParticleInformation>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

inline Zuvo_ConstraintInformation operator|(Zuvo_ConstraintInformation a, Zuvo_ConstraintInformation b)
{
    return static_cast<Zuvo_ConstraintInformation>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

inline Zuvo_VisualizerMode operator|(Zuvo_VisualizerMode a, Zuvo_VisualizerMode b)
{
    return static_cast<Zuvo_VisualizerMode>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

#endif

#endif /* ZUVO_H */
