// The host functions through which the common plug-in layer reads and edits Maya meshes: the life cycle of a mesh
// access handle (one reference to a TriangleMeshAccess; the last release commits unless read-only), one forwarder
// per query or edit of the mesh adapter, whole-mesh conversion between Maya and the core's PolygonMesh, look-ups
// on the scene mesh that a distribution mesh came from, and normal transfer between meshes.
//
// Failed Maya calls and failed range checks are reported through the assertion manager with the call's text; the
// function then answers its neutral value (false, 0, -1, an empty array, the failed status). Nothing throws.
// Handles passed to the forwarders must be valid.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"

#include "Geometry/Native/Box.h"
#include "Geometry/Native/Matrix.h"
#include "Geometry/Native/PolygonMesh.h"
#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"

#include <maya/MFn.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MMeshIntersector.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins
{

/// A mesh access handle: null, or the owner of one reference to an access object.
using MeshAccessPointer = Autodesk::Maya::Hirsuvel::TriangleMeshAccess*;

// Handle life cycle -------------------------------------------------------------------------------------------------

/// A writable access over the mesh object with one reference.
MeshAccessPointer OpenMeshAccess(const MObject& mesh);
MeshAccessPointer OpenMeshAccess(const MObject& mesh, bool readOnly);
void ClearMeshAccess(MeshAccessPointer& h);
bool IsMeshAccessValid(const MeshAccessPointer& h);
/// Drops one reference: answers the references left (the handle unchanged) or, at the last, destroys the access
/// (committing its edits unless read-only), nulls the handle and answers 0.
int ReleaseMeshAccess(MeshAccessPointer& h);

// Forwarders --------------------------------------------------------------------------------------------------------

int GetVertexCount(MeshAccessPointer& h);
void SetVertexCount(MeshAccessPointer& h, int count);
MPoint GetVertex(MeshAccessPointer& h, int vertex);
void SetVertex(MeshAccessPointer& h, int vertex, const MPoint& point);
void SetVertexFlag(MeshAccessPointer& h, int vertex, bool value);
int GetTriangleCount(MeshAccessPointer& h);
int GetTriangleVertexIndex(MeshAccessPointer& h, int triangle, int corner);
int GetTrianglePolygonIndex(MeshAccessPointer& h, int triangle);
int GetPolygonCount(MeshAccessPointer& h);
int GetPolygonVertexCount(MeshAccessPointer& h, int polygon);
int GetTriangulatedPolygonVertexCount(MeshAccessPointer& h, int polygon);
int GetPolygonVertexIndex(MeshAccessPointer& h, int polygon, int corner);
void SetPolygonVertexIndex(MeshAccessPointer& h, int polygon, int corner, int vertex);
int GetPolygonTriangleCount(MeshAccessPointer& h, int polygon);
int GetPolygonTriangleIndex(MeshAccessPointer& h, int polygon, int k);
void SetTopology(MeshAccessPointer& h, int polygonCount, int cornersPerPolygon);
void SetPolygonVertexIndices(MeshAccessPointer& h, int polygon, const MIntArray& vertices);
void AppendMesh(MeshAccessPointer& h, MeshAccessPointer& other, int polygonOffset);
MPoint GetVertexNormal(MeshAccessPointer& h, int vertex);
void SetVertexNormal(MeshAccessPointer& h, int vertex, const MPoint& normal);
MPoint GetTriangleVertexNormal(MeshAccessPointer& h, int triangle, int corner);
MPoint GetPolygonNormal(MeshAccessPointer& h, int triangle);
int GetTextureChannelCount(MeshAccessPointer& h);
void SetTextureChannelCount(MeshAccessPointer& h, int count);
/// The channel exists and either has no per-polygon UV counts or has UV ids.
bool IsTextureChannelValid(MeshAccessPointer& h, int channel);
int GetTextureCoordinateCount(MeshAccessPointer& h, int channel);
void SetTextureCoordinateCount(MeshAccessPointer& h, int channel, int count);
/// (u, v, 0).
MPoint GetTextureCoordinate(MeshAccessPointer& h, int channel, int uv);
void SetTextureCoordinate(MeshAccessPointer& h, int channel, int uv, const MPoint& value);
int GetFaceTextureCoordinateIndex(MeshAccessPointer& h, int channel, int triangle, int corner);
int GetPolygonTextureCoordinateIndex(MeshAccessPointer& h, int channel, int polygon, int corner);
void SetFaceTextureVertexIndices(MeshAccessPointer& h, int channel, int polygon, const MIntArray& ids);
/// The mesh's colour sets; 0 when Maya fails.
int GetVertexColorCount(MeshAccessPointer& h);
void PrepareVertexColorChannel(MeshAccessPointer& h, int channel);
/// The colour of the vertex at a triangle corner in a prepared set, with r, g and b made non-negative.
MPoint GetVertexColor(MeshAccessPointer& h, int triangle, int corner, int channel);
Geometry::Box<3, float> GetBoundingBox(MeshAccessPointer& h);
Span<const int> GetEmptySelection(MeshAccessPointer& h);
/// Whether the mesh has UVs in its current UV set.
bool HasTextureCoordinates(const MObject& mesh);
/// t b + (1 - t) a.
double Lerp(double a, double b, float t);

// Whole meshes ------------------------------------------------------------------------------------------------------

/// Fills the core mesh from the Maya mesh (the parts asked for). With triangulate, the faces are the access's own
/// triangles, so that triangle numbers agree with every other query. False, the core mesh untouched, for a null
/// object.
bool GetCommonValue(const MObject& mesh, Geometry::PolygonMesh& out, bool getVertices, bool getFaces,
                    bool getTextureCoordinates, bool getVertexNormals, bool triangulate);
bool GetCommonValue(MeshAccessPointer& h, Geometry::PolygonMesh& out, bool getVertices, bool getFaces,
                    bool getTextureCoordinates, bool getVertexNormals, bool triangulate);
/// Writes the core mesh into Maya: a null host value makes a new mesh (transform and shape, in
/// "initialShadingGroup"; the host value becomes the shape), else the mesh is replaced in place. The transform
/// (axes and translation in its columns) maps the points when given. False after a reported failure; a new mesh
/// whose UVs cannot be assigned is deleted again.
bool GetHostValue(const Geometry::PolygonMesh& mesh, MObject& hostValue,
                  const Geometry::Matrix<3, 4, float>* transform = nullptr);

// Scene look-ups ----------------------------------------------------------------------------------------------------

/// The scene mesh named by the "dagName" tag (blind data 88880 on vertex 0) of mesh data.
MStatus MayaGetActualMesh(const MObject& mesh, MObject& out);
/// The node itself when it has the type, else the first match among its descendants, depth first.
MStatus MayaFindObjectOfTypeInNode(const MObject& node, MFn::Type type, MObject& out);
/// One flag per polygon of the mesh: whether that face of the scene mesh is selected as a component.
std::vector<bool> MayaGetSelectedPolyElements(const MObject& mesh);
/// The polygon holding the triangle (triangles numbered as the mesh access numbers them), -1 beyond the mesh.
int GetPolygonOfTriangle(const MObject& mesh, int triangle);
/// The shader index of the triangle's polygon on the scene mesh (65535 without a shader); 0 after a failure.
std::uint16_t GetMaterialID(MeshAccessPointer& h, int triangle);
bool IsFaceSelected(MeshAccessPointer& h, int triangle);

/// Appends, per position, the triangle of the access's own triangulation nearest to it with the barycentric
/// weights of the closest point (w0, w1, 1 - w0 - w1). Uses the caller's intersector when given, else builds one
/// for this call. Throws std::logic_error("Bad MStatus") after reporting a failed closest-point query; records
/// appended before it stay.
void GetSurfaceDependenciesFromPositions(MeshAccessPointer& h,
                                         const std::vector<::Zantiv::Hirsuvel::Vector3>& positions,
                                         std::vector<::Zantiv::Hirsuvel::MeshSurfacePosition>& out,
                                         const MMeshIntersector* intersector);

/// Gives every target vertex the inverse-distance weighted normal of its k nearest source vertices (normalised)
/// and commits the target; nothing without source vertices.
void ComputeVertexNormals(MeshAccessPointer& target, std::vector<MeshAccessPointer>& sources, int k);
/// The same with each mesh's object-to-world matrix (one per source): neighbours are found in world space and the
/// normals are carried through world space into the target's object space.
void ComputeVertexNormals(MeshAccessPointer& target, const MMatrix& targetMatrix,
                          std::vector<MeshAccessPointer>& sources, const std::vector<MMatrix>& sourceMatrices, int k);

} // namespace Zantiv::Plugins
