// The C entry points of the simulation library: the life cycle the host resolves by name (CreateLibrary,
// DeleteLibrary, CreateModel, DeleteModel, SetLogger, AssertManagerInstance) and flat functions over opaque
// pointers for clients that do not call the interfaces. Every entry point catches every exception, refuses null
// handles, unknown libraries and models and indices out of range, logs what it refused and returns its failure
// value (null, 0, false, or nothing done).
#pragma once

#include "Geometry/Native/Matrix.h"

#include <cstdint>
#include <type_traits>

#define PRISK_EXPORT __attribute__((visibility("default")))

namespace Zantiv
{
class AssertManager;
namespace Log
{
class ILogger;
}
namespace Geometry
{
class IGeometry;
class IMap;
} // namespace Geometry
namespace Plugins::Prisk
{
class ILibrary;
class IMaterial;
class IModel;
class IPhysicsEngineAdapter;
class IWorldGeometry;
} // namespace Plugins::Prisk
} // namespace Zantiv

// GetVertexPosition returns a vector to C clients, which read it as a struct of three floats.
static_assert(std::is_trivially_copyable_v<Zantiv::Geometry::Vector3> &&
                  std::is_standard_layout_v<Zantiv::Geometry::Vector3> &&
                  sizeof(Zantiv::Geometry::Vector3) == 3 * sizeof(float),
              "the vector must be returned as a C struct of three floats");

extern "C"
{
    // Life cycle and library -----------------------------------------------------------------------------------
    /// A library for adapter kind 0 or 1; null for another kind.
    PRISK_EXPORT Zantiv::Plugins::Prisk::ILibrary* CreateLibrary(int adapterKind);
    PRISK_EXPORT void DeleteLibrary(Zantiv::Plugins::Prisk::ILibrary* library);
    /// A model on the library; it joins the list of live models until DeleteModel.
    PRISK_EXPORT Zantiv::Plugins::Prisk::IModel* CreateModel(Zantiv::Plugins::Prisk::ILibrary* library);
    PRISK_EXPORT void DeleteModel(Zantiv::Plugins::Prisk::IModel* model);
    /// Logs through logger from now on; null reinstalls the library's default logger.
    PRISK_EXPORT void SetLogger(Zantiv::Log::ILogger* logger);
    /// The address of this library's assertion-manager pointer.
    PRISK_EXPORT Zantiv::AssertManager** AssertManagerInstance();
    PRISK_EXPORT void LibraryRegisterMapType(Zantiv::Plugins::Prisk::ILibrary* library, int mapType,
                                             int componentCount);
    /// The number of live models and one of them.
    PRISK_EXPORT unsigned GetModelCount();
    PRISK_EXPORT Zantiv::Plugins::Prisk::IModel* GetModel(unsigned index);

    // Model ---------------------------------------------------------------------------------------------------
    PRISK_EXPORT bool ModelEnablePhysics(Zantiv::Plugins::Prisk::IModel* model, const char* engineName, bool enable);
    PRISK_EXPORT Zantiv::Plugins::Prisk::IPhysicsEngineAdapter*
    ModelGetPhysicsEngine(Zantiv::Plugins::Prisk::IModel* model, unsigned index);
    /// Prepares at time 0; false also when a geometry's engine state could not be restored.
    PRISK_EXPORT bool ModelPrepare(Zantiv::Plugins::Prisk::IModel* model);
    PRISK_EXPORT void ModelStep(Zantiv::Plugins::Prisk::IModel* model, float fromTime, float toTime);
    PRISK_EXPORT void ModelCleanup(Zantiv::Plugins::Prisk::IModel* model, bool clearInactive);
    PRISK_EXPORT void ModelReset(Zantiv::Plugins::Prisk::IModel* model);
    PRISK_EXPORT unsigned GetModelGeometryCount(Zantiv::Plugins::Prisk::IModel* model);
    PRISK_EXPORT Zantiv::Plugins::Prisk::IWorldGeometry* GetWorldGeometry(Zantiv::Plugins::Prisk::IModel* model,
                                                                          unsigned index);
    PRISK_EXPORT Zantiv::Plugins::Prisk::IWorldGeometry* ModelAddGeometry(Zantiv::Plugins::Prisk::IModel* model);
    PRISK_EXPORT void ModelRemoveGeometry(Zantiv::Plugins::Prisk::IModel* model,
                                          Zantiv::Plugins::Prisk::IWorldGeometry* geometry);
    PRISK_EXPORT unsigned GetModelContactPairCount(Zantiv::Plugins::Prisk::IModel* model);
    PRISK_EXPORT bool GetModelIsPairInContact(Zantiv::Plugins::Prisk::IModel* model, unsigned index);
    PRISK_EXPORT void GetModelContactPosition(Zantiv::Plugins::Prisk::IModel* model, unsigned index,
                                              const float** position);
    /// Set a parameter of the model's engine by name; an unknown name is refused with a Warning.
    PRISK_EXPORT void SetActivePhysicsFloatParameter(Zantiv::Plugins::Prisk::IModel* model, const char* name,
                                                     float value);
    PRISK_EXPORT void SetActivePhysicsIntParameter(Zantiv::Plugins::Prisk::IModel* model, const char* name, int value);
    PRISK_EXPORT void SetActivePhysicsBoolParameter(Zantiv::Plugins::Prisk::IModel* model, const char* name,
                                                    bool value);
    PRISK_EXPORT void SetActivePhysicsStringParameter(Zantiv::Plugins::Prisk::IModel* model, const char* name,
                                                      const wchar_t* value);

    // Physics engine ------------------------------------------------------------------------------------------
    PRISK_EXPORT bool PhysicsEngineAdapterSaveGeometryState(Zantiv::Plugins::Prisk::IPhysicsEngineAdapter* engine,
                                                            Zantiv::Plugins::Prisk::IWorldGeometry* geometry,
                                                            void** state);
    PRISK_EXPORT bool PhysicsEngineAdapterLoadGeometryState(Zantiv::Plugins::Prisk::IPhysicsEngineAdapter* engine,
                                                            Zantiv::Plugins::Prisk::IWorldGeometry* geometry,
                                                            void* state);

    // World geometry, material and maps -----------------------------------------------------------------------
    PRISK_EXPORT void SetPreparePriority(Zantiv::Plugins::Prisk::IWorldGeometry* geometry, int priority);
    PRISK_EXPORT Zantiv::Geometry::IGeometry* GetGeometry(Zantiv::Plugins::Prisk::IWorldGeometry* geometry);
    PRISK_EXPORT const Zantiv::Geometry::IGeometry* GetOutputGeometry(Zantiv::Plugins::Prisk::IWorldGeometry* geometry);
    PRISK_EXPORT Zantiv::Plugins::Prisk::IMaterial* GetMaterial(Zantiv::Plugins::Prisk::IWorldGeometry* geometry);
    /// Copies the transform at time 0 (12 floats: X axis, Y axis, Z axis, translation) to out.
    PRISK_EXPORT void GetObjectToWorldTransform(Zantiv::Plugins::Prisk::IWorldGeometry* geometry, float* out);
    PRISK_EXPORT void SetWorldGeometryTransform(Zantiv::Plugins::Prisk::IWorldGeometry* geometry,
                                                const Zantiv::Geometry::Transform& transform);
    PRISK_EXPORT void SetWorldGeometryType(Zantiv::Plugins::Prisk::IWorldGeometry* geometry, int geometryType);
    PRISK_EXPORT void SetWorldGeometryOutputType(Zantiv::Plugins::Prisk::IWorldGeometry* geometry, int geometryType);
    PRISK_EXPORT void SetWorldGeometryIsStatic(Zantiv::Plugins::Prisk::IWorldGeometry* geometry, bool isStatic);
    PRISK_EXPORT Zantiv::Geometry::IMap* GetMap(Zantiv::Plugins::Prisk::IMaterial* material, int mapType);
    PRISK_EXPORT void SetIntegerMap(Zantiv::Plugins::Prisk::IMaterial* material, int mapType, int structureType,
                                    const int* dimensions, const int* values);
    PRISK_EXPORT void SetFloatMap(Zantiv::Plugins::Prisk::IMaterial* material, int mapType, int structureType,
                                  const int* dimensions, const float* values);
    PRISK_EXPORT int GetMapComponentCount(Zantiv::Geometry::IMap* map);
    PRISK_EXPORT int GetMapDataType(Zantiv::Geometry::IMap* map);
    /// The values, width and height of a surface bitmap; refused (nothing written) for another kind of map.
    PRISK_EXPORT void GetSurfaceBitmapData(Zantiv::Geometry::IMap* map, void** values, int* width, int* height);

    // Geometry ------------------------------------------------------------------------------------------------
    PRISK_EXPORT int GetGeometryType(Zantiv::Geometry::IGeometry* geometry);
    PRISK_EXPORT int GetVertexCount(Zantiv::Geometry::IGeometry* pointCloud);
    /// A copy of the vertex; (0, 0, 0) when refused. A C client receives it as a struct of three floats, which the
    /// vector is laid out and returned as (checked below); Clang reports the C++ type under C linkage.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
    PRISK_EXPORT Zantiv::Geometry::Vector3 GetVertexPosition(Zantiv::Geometry::IGeometry* pointCloud, unsigned index);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    PRISK_EXPORT void SetVertexPosition(Zantiv::Geometry::IGeometry* pointCloud, unsigned index,
                                        const Zantiv::Geometry::Vector3& position);
    PRISK_EXPORT int GetPolygonMeshVertexCount(Zantiv::Geometry::IGeometry* mesh);
    PRISK_EXPORT void GetPolygonMeshVertices(Zantiv::Geometry::IGeometry* mesh,
                                             const Zantiv::Geometry::Vector3** vertices, int* count);
    PRISK_EXPORT void GetPolygonMeshTextureCoordinates(Zantiv::Geometry::IGeometry* mesh,
                                                       const Zantiv::Geometry::Vector3** coordinates, int* count);
    PRISK_EXPORT void GetPolygonMeshFaces(Zantiv::Geometry::IGeometry* mesh, unsigned* faceCount,
                                          const int** faceOffsets, const int** faceVertexIndices,
                                          const int** textureFaceVertexIndices, int* faceVertexIndexCount);
    PRISK_EXPORT void SetPolygonMesh(Zantiv::Geometry::IGeometry* mesh, const Zantiv::Geometry::Vector3* vertices,
                                     unsigned vertexCount, const int* faceVertexCounts, unsigned faceCount,
                                     const int* faceVertexIndices, const Zantiv::Geometry::Vector3* textureCoordinates,
                                     unsigned textureCoordinateCount, const int* textureFaceVertexIndices);
    /// Offsets must start at 0, never decrease and stay within the vertices; otherwise nothing changes.
    PRISK_EXPORT void SetPolylineMesh(Zantiv::Geometry::IGeometry* mesh, const Zantiv::Geometry::Vector3* vertices,
                                      int vertexCount, const int* stripOffsets, int stripCount);
    PRISK_EXPORT int GetPolylineMeshVertexCount(Zantiv::Geometry::IGeometry* mesh);
    PRISK_EXPORT int GetPolylineMeshStripCount(Zantiv::Geometry::IGeometry* mesh);
    PRISK_EXPORT const Zantiv::Geometry::Vector3* GetPolylineMeshVertices(Zantiv::Geometry::IGeometry* mesh);
    PRISK_EXPORT const int* GetPolylineMeshOffsets(Zantiv::Geometry::IGeometry* mesh);
    /// Appends count particles at the origin; the index of the first new one (0 when refused).
    PRISK_EXPORT unsigned AddParticles(Zantiv::Geometry::IGeometry* particles, int count);
    PRISK_EXPORT void RemoveParticles(Zantiv::Geometry::IGeometry* particles, int start, int count);
    PRISK_EXPORT void SetSphereRadius(Zantiv::Geometry::IGeometry* sphere, float radius);
}

namespace Zantiv::Plugins::Prisk
{

/// The number of C entry points.
inline constexpr int EntryPointCount = 60;

} // namespace Zantiv::Plugins::Prisk
