/* The C interface of the solver library: the basic records and handles, the solver parameters, the callback
 * types and the client drawing interface. */
#ifndef ZUVO_H
#define ZUVO_H

#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <stdbool.h>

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

/* Meshes. A mesh handle is owned by the client until Zuvo_DeleteMesh; a collider using the mesh keeps it alive.
 * The int results of the setters are 0 on success and 1 on failure; the getters return 0 on failure. Failures are
 * logged at Error through the log callback. */
ZUVO_API Zuvo_PolygonMesh* Zuvo_CreateMesh(void);
ZUVO_API void Zuvo_DeleteMesh(Zuvo_PolygonMesh* mesh);
ZUVO_API int Zuvo_Mesh_SetVertices(Zuvo_PolygonMesh* mesh, const Zuvo_Vector3* vertices, int count);
ZUVO_API int Zuvo_Mesh_SetFaces(Zuvo_PolygonMesh* mesh, const int* faceVertexCounts, int faceCount, const int* indices);
ZUVO_API int Zuvo_Mesh_SetTriangles(Zuvo_PolygonMesh* mesh, int triangleCount, const int* indices);
ZUVO_API int Zuvo_Mesh_GetVertexCount(Zuvo_PolygonMesh* mesh);
ZUVO_API int Zuvo_Mesh_GetVertices(Zuvo_PolygonMesh* mesh, Zuvo_Vector3* vertices, int maxCount);
ZUVO_API int Zuvo_Mesh_GetFaceCount(Zuvo_PolygonMesh* mesh);
ZUVO_API int Zuvo_Mesh_GetTriangles(Zuvo_PolygonMesh* mesh, int* indices, int maxTriangles);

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
