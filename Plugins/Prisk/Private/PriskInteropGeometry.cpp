// The C entry points of world geometries, materials, maps and geometries.
#include "Plugins/Prisk/Private/EntryPointGuard.h"
#include "Plugins/Prisk/Private/PriskInterop.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"

#include "Geometry/Native/IPolygonMesh.h"
#include "Geometry/Native/IPolylineMesh.h"
#include "Geometry/Native/Particles.h"
#include "Geometry/Native/Sphere.h"
#include "Geometry/Native/SurfaceBitmap.h"

#include <cstring>

using namespace Zantiv;
using namespace Zantiv::Geometry;
using namespace Zantiv::Plugins::Prisk;

namespace
{

/// The handle when it is not null; otherwise null, refused with a Warning.
template <typename T>
T* Require(const char* entryPoint, T* handle, const char* what)
{
    if (handle == nullptr)
    {
        Refuse(entryPoint, what);
    }
    return handle;
}

/// The geometry as the interface of its kind, or null (refused) when it is null or of another kind.
template <typename Interface>
Interface* As(const char* entryPoint, IGeometry* geometry, std::initializer_list<GeometryType> types)
{
    if (Require(entryPoint, geometry, "the geometry is null") == nullptr)
    {
        return nullptr;
    }
    const GeometryType type = geometry->GetType();
    auto* result =
        std::find(types.begin(), types.end(), type) != types.end() ? dynamic_cast<Interface*>(geometry) : nullptr;
    if (result == nullptr)
    {
        ZANTIV_LOG_WARNING("{}: a geometry of type {} is not of the kind asked for", entryPoint,
                           static_cast<int>(type));
    }
    return result;
}

/// A geometry type from the caller that names no kind: refused with a Warning, nothing changed.
void RefuseGeometryType(const char* entryPoint, int geometryType)
{
    ZANTIV_LOG_WARNING("{}: {} names no geometry type", entryPoint, geometryType);
}

IPointCloud* AsPointCloud(const char* entryPoint, IGeometry* geometry)
{
    return As<IPointCloud>(entryPoint, geometry,
                           {GeometryType_PolygonMesh, GeometryType_Particles, GeometryType_PolylineMesh});
}

IPolygonMesh* AsPolygonMesh(const char* entryPoint, IGeometry* geometry)
{
    return As<IPolygonMesh>(entryPoint, geometry, {GeometryType_PolygonMesh});
}

IPolylineMesh* AsPolylineMesh(const char* entryPoint, IGeometry* geometry)
{
    return As<IPolylineMesh>(entryPoint, geometry, {GeometryType_PolylineMesh});
}

/// Runs body with the world geometry when it is not null.
template <typename Body>
void WithWorldGeometry(const char* entryPoint, IWorldGeometry* geometry, Body&& body)
{
    GuardEntryPoint(entryPoint,
                    [&]
                    {
                        if (Require(entryPoint, geometry, "the world geometry is null") != nullptr)
                        {
                            body(*geometry);
                        }
                    });
}

/// Offsets that start at 0, never decrease and stay within vertexCount.
bool AreStripOffsetsValid(const int* offsets, int stripCount, int vertexCount)
{
    int previous = 0;
    for (int k = 0; k < stripCount; ++k)
    {
        if (offsets[k] < previous || offsets[k] > vertexCount || (k == 0 && offsets[k] != 0))
        {
            return false;
        }
        previous = offsets[k];
    }
    return true;
}

} // namespace

void SetPreparePriority(IWorldGeometry* geometry, int priority)
{
    WithWorldGeometry("SetPreparePriority", geometry, [&](IWorldGeometry& g) { g.SetPreparePriority(priority); });
}

IGeometry* GetGeometry(IWorldGeometry* geometry)
{
    return GuardEntryPoint("GetGeometry", static_cast<IGeometry*>(nullptr),
                           [&]() -> IGeometry*
                           {
                               return Require("GetGeometry", geometry, "the world geometry is null") != nullptr
                                          ? geometry->GetGeometry()
                                          : nullptr;
                           });
}

const IGeometry* GetOutputGeometry(IWorldGeometry* geometry)
{
    return GuardEntryPoint("GetOutputGeometry", static_cast<const IGeometry*>(nullptr),
                           [&]() -> const IGeometry*
                           {
                               return Require("GetOutputGeometry", geometry, "the world geometry is null") != nullptr
                                          ? geometry->GetOutputGeometry(0.0, static_cast<GeometryType>(0), nullptr)
                                          : nullptr;
                           });
}

IMaterial* GetMaterial(IWorldGeometry* geometry)
{
    return GuardEntryPoint("GetMaterial", static_cast<IMaterial*>(nullptr),
                           [&]() -> IMaterial*
                           {
                               return Require("GetMaterial", geometry, "the world geometry is null") != nullptr
                                          ? geometry->GetMaterial()
                                          : nullptr;
                           });
}

void GetObjectToWorldTransform(IWorldGeometry* geometry, float* out)
{
    WithWorldGeometry("GetObjectToWorldTransform", geometry,
                      [&](IWorldGeometry& g)
                      {
                          if (Require("GetObjectToWorldTransform", out, "the output is null") != nullptr)
                          {
                              const Transform transform = g.GetObjectToWorldTransform(0.0);
                              std::memcpy(out, transform.data(), sizeof(Transform));
                          }
                      });
}

void SetWorldGeometryTransform(IWorldGeometry* geometry, const Transform& transform)
{
    WithWorldGeometry("SetWorldGeometryTransform", geometry,
                      [&](IWorldGeometry& g) { g.SetObjectToWorldTransform(transform); });
}

void SetWorldGeometryType(IWorldGeometry* geometry, int geometryType)
{
    WithWorldGeometry("SetWorldGeometryType", geometry,
                      [&](IWorldGeometry& g)
                      {
                          if (IsGeometryType(geometryType))
                          {
                              g.SetGeometryType(static_cast<GeometryType>(geometryType));
                          }
                          else
                          {
                              RefuseGeometryType("SetWorldGeometryType", geometryType);
                          }
                      });
}

void SetWorldGeometryOutputType(IWorldGeometry* geometry, int geometryType)
{
    WithWorldGeometry("SetWorldGeometryOutputType", geometry,
                      [&](IWorldGeometry& g)
                      {
                          // 0: no output of its own.
                          if (geometryType == 0 || IsGeometryType(geometryType))
                          {
                              g.SetOutputGeometryType(static_cast<GeometryType>(geometryType), true);
                          }
                          else
                          {
                              RefuseGeometryType("SetWorldGeometryOutputType", geometryType);
                          }
                      });
}

void SetWorldGeometryIsStatic(IWorldGeometry* geometry, bool isStatic)
{
    WithWorldGeometry("SetWorldGeometryIsStatic", geometry, [&](IWorldGeometry& g) { g.SetIsStatic(isStatic); });
}

IMap* GetMap(IMaterial* material, int mapType)
{
    return GuardEntryPoint("GetMap", static_cast<IMap*>(nullptr),
                           [&]() -> IMap* {
                               return Require("GetMap", material, "the material is null") != nullptr
                                          ? material->GetMap(mapType)
                                          : nullptr;
                           });
}

void SetIntegerMap(IMaterial* material, int mapType, int structureType, const int* dimensions, const int* values)
{
    GuardEntryPoint("SetIntegerMap",
                    [&]
                    {
                        if (Require("SetIntegerMap", material, "the material is null") != nullptr)
                        {
                            material->SetIntegerMap(mapType, static_cast<MapStructureType>(structureType), dimensions,
                                                    values);
                        }
                    });
}

void SetFloatMap(IMaterial* material, int mapType, int structureType, const int* dimensions, const float* values)
{
    GuardEntryPoint("SetFloatMap",
                    [&]
                    {
                        if (Require("SetFloatMap", material, "the material is null") != nullptr)
                        {
                            material->SetFloatMap(mapType, static_cast<MapStructureType>(structureType), dimensions,
                                                  values);
                        }
                    });
}

int GetMapComponentCount(IMap* map)
{
    return GuardEntryPoint(
        "GetMapComponentCount", 0,
        [&]
        { return Require("GetMapComponentCount", map, "the map is null") != nullptr ? map->GetComponentCount() : 0; });
}

int GetMapDataType(IMap* map)
{
    return GuardEntryPoint("GetMapDataType", -1,
                           [&] {
                               return Require("GetMapDataType", map, "the map is null") != nullptr
                                          ? static_cast<int>(map->GetDataType())
                                          : -1;
                           });
}

void GetSurfaceBitmapData(IMap* map, void** values, int* width, int* height)
{
    GuardEntryPoint("GetSurfaceBitmapData",
                    [&]
                    {
                        if (Require("GetSurfaceBitmapData", map, "the map is null") == nullptr || values == nullptr ||
                            width == nullptr || height == nullptr)
                        {
                            Refuse("GetSurfaceBitmapData", "an argument is null");
                            return;
                        }
                        if (auto* floats = dynamic_cast<SurfaceBitmap<float>*>(map))
                        {
                            *values = floats->GetData();
                            *width = floats->GetWidth();
                            *height = floats->GetHeight();
                        }
                        else if (auto* integers = dynamic_cast<SurfaceBitmap<std::int32_t>*>(map))
                        {
                            *values = integers->GetData();
                            *width = integers->GetWidth();
                            *height = integers->GetHeight();
                        }
                        else
                        {
                            Refuse("GetSurfaceBitmapData", "the map is not a surface bitmap");
                        }
                    });
}

int GetGeometryType(IGeometry* geometry)
{
    return GuardEntryPoint("GetGeometryType", 0,
                           [&]
                           {
                               return Require("GetGeometryType", geometry, "the geometry is null") != nullptr
                                          ? static_cast<int>(geometry->GetType())
                                          : 0;
                           });
}

int GetVertexCount(IGeometry* pointCloud)
{
    return GuardEntryPoint("GetVertexCount", 0,
                           [&]
                           {
                               IPointCloud* cloud = AsPointCloud("GetVertexCount", pointCloud);
                               return cloud != nullptr ? static_cast<int>(cloud->GetVertexCount()) : 0;
                           });
}

Vector3 GetVertexPosition(IGeometry* pointCloud, unsigned index)
{
    return GuardEntryPoint("GetVertexPosition", Vector3(0.0f, 0.0f, 0.0f),
                           [&]
                           {
                               IPointCloud* cloud = AsPointCloud("GetVertexPosition", pointCloud);
                               if (cloud == nullptr || (index >= cloud->GetVertexCount() &&
                                                        !Refuse("GetVertexPosition", "the index is past the vertices")))
                               {
                                   return Vector3(0.0f, 0.0f, 0.0f);
                               }
                               return Vector3(cloud->GetVertex(index));
                           });
}

void SetVertexPosition(IGeometry* pointCloud, unsigned index, const Vector3& position)
{
    GuardEntryPoint("SetVertexPosition",
                    [&]
                    {
                        IPointCloud* cloud = AsPointCloud("SetVertexPosition", pointCloud);
                        if (cloud != nullptr && (index < cloud->GetVertexCount() ||
                                                 Refuse("SetVertexPosition", "the index is past the vertices")))
                        {
                            cloud->SetVertex(index, position);
                        }
                    });
}

int GetPolygonMeshVertexCount(IGeometry* mesh)
{
    return GuardEntryPoint("GetPolygonMeshVertexCount", 0,
                           [&]
                           {
                               IPolygonMesh* polygons = AsPolygonMesh("GetPolygonMeshVertexCount", mesh);
                               return polygons != nullptr ? static_cast<int>(polygons->GetVertexCount()) : 0;
                           });
}

void GetPolygonMeshVertices(IGeometry* mesh, const Vector3** vertices, int* count)
{
    GuardEntryPoint("GetPolygonMeshVertices",
                    [&]
                    {
                        IPolygonMesh* polygons = AsPolygonMesh("GetPolygonMeshVertices", mesh);
                        if (polygons != nullptr && vertices != nullptr && count != nullptr)
                        {
                            *count = static_cast<int>(polygons->GetVertexCount());
                            *vertices = polygons->GetVertices();
                        }
                    });
}

void GetPolygonMeshTextureCoordinates(IGeometry* mesh, const Vector3** coordinates, int* count)
{
    GuardEntryPoint("GetPolygonMeshTextureCoordinates",
                    [&]
                    {
                        IPolygonMesh* polygons = AsPolygonMesh("GetPolygonMeshTextureCoordinates", mesh);
                        if (polygons != nullptr && coordinates != nullptr && count != nullptr)
                        {
                            *count = static_cast<int>(polygons->GetTextureCoordinateCount());
                            *coordinates = *count > 0 ? polygons->GetTextureCoordinates() : nullptr;
                        }
                    });
}

void GetPolygonMeshFaces(IGeometry* mesh, unsigned* faceCount, const int** faceOffsets, const int** faceVertexIndices,
                         const int** textureFaceVertexIndices, int* faceVertexIndexCount)
{
    GuardEntryPoint("GetPolygonMeshFaces",
                    [&]
                    {
                        IPolygonMesh* polygons = AsPolygonMesh("GetPolygonMeshFaces", mesh);
                        if (polygons == nullptr || faceCount == nullptr || faceOffsets == nullptr ||
                            faceVertexIndices == nullptr || textureFaceVertexIndices == nullptr ||
                            faceVertexIndexCount == nullptr)
                        {
                            return;
                        }
                        polygons->GetFaces(*faceCount, *faceOffsets, *faceVertexIndices, *textureFaceVertexIndices,
                                           *faceVertexIndexCount);
                    });
}

void SetPolygonMesh(IGeometry* mesh, const Vector3* vertices, unsigned vertexCount, const int* faceVertexCounts,
                    unsigned faceCount, const int* faceVertexIndices, const Vector3* textureCoordinates,
                    unsigned textureCoordinateCount, const int* textureFaceVertexIndices)
{
    GuardEntryPoint("SetPolygonMesh",
                    [&]
                    {
                        if (IPolygonMesh* polygons = AsPolygonMesh("SetPolygonMesh", mesh))
                        {
                            polygons->Set(vertices, vertexCount, faceVertexCounts, faceCount, faceVertexIndices,
                                          textureCoordinates, textureCoordinateCount, textureFaceVertexIndices);
                        }
                    });
}

void SetPolylineMesh(IGeometry* mesh, const Vector3* vertices, int vertexCount, const int* stripOffsets, int stripCount)
{
    GuardEntryPoint("SetPolylineMesh",
                    [&]
                    {
                        IPolylineMesh* polylines = AsPolylineMesh("SetPolylineMesh", mesh);
                        if (polylines == nullptr)
                        {
                            return;
                        }
                        if (vertexCount < 0 || stripCount < 0 || (vertexCount > 0 && vertices == nullptr) ||
                            (stripCount > 0 && stripOffsets == nullptr) ||
                            !AreStripOffsetsValid(stripOffsets, stripCount, vertexCount))
                        {
                            Refuse("SetPolylineMesh", "the vertices or strip offsets do not fit together");
                            return;
                        }
                        polylines->SetVertices(vertices, static_cast<unsigned>(vertexCount));
                        polylines->SetStripOffsets(stripOffsets, static_cast<unsigned>(stripCount));
                    });
}

int GetPolylineMeshVertexCount(IGeometry* mesh)
{
    return GuardEntryPoint("GetPolylineMeshVertexCount", 0,
                           [&]
                           {
                               IPolylineMesh* polylines = AsPolylineMesh("GetPolylineMeshVertexCount", mesh);
                               return polylines != nullptr ? static_cast<int>(polylines->GetVertexCount()) : 0;
                           });
}

int GetPolylineMeshStripCount(IGeometry* mesh)
{
    return GuardEntryPoint("GetPolylineMeshStripCount", 0,
                           [&]
                           {
                               IPolylineMesh* polylines = AsPolylineMesh("GetPolylineMeshStripCount", mesh);
                               return polylines != nullptr ? static_cast<int>(polylines->GetStripCount()) : 0;
                           });
}

const Vector3* GetPolylineMeshVertices(IGeometry* mesh)
{
    return GuardEntryPoint("GetPolylineMeshVertices", static_cast<const Vector3*>(nullptr),
                           [&]() -> const Vector3*
                           {
                               IPolylineMesh* polylines = AsPolylineMesh("GetPolylineMeshVertices", mesh);
                               return polylines != nullptr ? polylines->GetVertices() : nullptr;
                           });
}

const int* GetPolylineMeshOffsets(IGeometry* mesh)
{
    return GuardEntryPoint("GetPolylineMeshOffsets", static_cast<const int*>(nullptr),
                           [&]() -> const int*
                           {
                               IPolylineMesh* polylines = AsPolylineMesh("GetPolylineMeshOffsets", mesh);
                               return polylines != nullptr ? polylines->GetStripOffsets() : nullptr;
                           });
}

unsigned AddParticles(IGeometry* particles, int count)
{
    return GuardEntryPoint("AddParticles", 0u,
                           [&]
                           {
                               auto* cloud = As<Particles>("AddParticles", particles, {GeometryType_Particles});
                               if (cloud == nullptr || (count < 0 && !Refuse("AddParticles", "the count is negative")))
                               {
                                   return 0u;
                               }
                               return cloud->AddParticles(static_cast<std::uint32_t>(count), nullptr);
                           });
}

void RemoveParticles(IGeometry* particles, int start, int count)
{
    GuardEntryPoint("RemoveParticles",
                    [&]
                    {
                        auto* cloud = As<Particles>("RemoveParticles", particles, {GeometryType_Particles});
                        if (cloud == nullptr)
                        {
                            return;
                        }
                        if (start < 0 || count < 0 ||
                            static_cast<std::int64_t>(start) + count >
                                static_cast<std::int64_t>(cloud->GetVertexCount()))
                        {
                            Refuse("RemoveParticles", "the range is not within the particles");
                            return;
                        }
                        cloud->RemoveParticles(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(count));
                    });
}

void SetSphereRadius(IGeometry* sphere, float radius)
{
    GuardEntryPoint("SetSphereRadius",
                    [&]
                    {
                        if (ISphere* shape = As<ISphere>("SetSphereRadius", sphere, {GeometryType_Sphere}))
                        {
                            shape->SetRadius(radius);
                        }
                    });
}
