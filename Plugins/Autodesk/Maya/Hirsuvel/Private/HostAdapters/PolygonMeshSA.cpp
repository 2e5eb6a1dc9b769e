// The polygon-mesh adapter over the host mesh functions.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshSA.h"

#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Assert.h"

#include <maya/MMeshIntersector.h>

#include <typeinfo>

namespace Zantiv::Plugins
{
using Autodesk::Maya::ToMPoint;
using Autodesk::Maya::ToVector3;

int PolygonMeshSA::GetVertexCount() const
{
    return Plugins::GetVertexCount(access_);
}

void PolygonMeshSA::SetVertexCount(int count)
{
    access_->SetVertexCount(count);
}

void PolygonMeshSA::GetVertices(int first, int count, Vector3* out) const
{
    for (int i = 0; i < count; ++i)
    {
        out[i] = ToVector3(Plugins::GetVertex(access_, first + i));
    }
}

void PolygonMeshSA::SetVertices(int first, int count, const Vector3* values)
{
    if (MFloatPoint* points = access_->GetEditablePoints())
    {
        for (int i = 0; i < count; ++i)
        {
            points[first + i] = MFloatPoint(values[i][0], values[i][1], values[i][2]);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        Plugins::SetVertex(access_, first + i, ToMPoint(values[i]));
    }
}

void PolygonMeshSA::SetVertexSelected(int vertex, bool on)
{
    Plugins::SetVertexFlag(access_, vertex, on);
}

int PolygonMeshSA::GetTriangleCount() const
{
    return Plugins::GetTriangleCount(access_);
}

void PolygonMeshSA::GetTriangleVertexIndices(int firstTriangle, int count, int* outTriples) const
{
    for (int t = 0; t < count; ++t)
    {
        for (int c = 0; c < 3; ++c)
        {
            outTriples[3 * t + c] = Plugins::GetTriangleVertexIndex(access_, firstTriangle + t, c);
        }
    }
}

void PolygonMeshSA::GetTriangleTextureCoordinateIndices(int* outTriple, int channel, int triangle) const
{
    for (int c = 0; c < 3; ++c)
    {
        outTriple[c] = Plugins::GetFaceTextureCoordinateIndex(access_, channel, triangle, c);
    }
}

int PolygonMeshSA::GetPolygonCount() const
{
    return Plugins::GetPolygonCount(access_);
}

void PolygonMeshSA::SetPolygonCount(int polygonCount, int cornersPerPolygon)
{
    access_->SetTopology(polygonCount, cornersPerPolygon);
}

int PolygonMeshSA::GetPolygonVertexCount(int polygon) const
{
    return Plugins::GetPolygonVertexCount(access_, polygon);
}

void PolygonMeshSA::GetPolygonVertexIndices(int polygon, int firstCorner, int count, int* out) const
{
    for (int k = 0; k < count; ++k)
    {
        out[k] = Plugins::GetPolygonVertexIndex(access_, polygon, firstCorner + k);
    }
}

void PolygonMeshSA::SetPolygonVertexIndices(int polygon, int firstIndex, int count, const int* indices)
{
    ZANTIV_CHECK(firstIndex == 0);
    access_->SetPolygonVertexIndices(polygon, indices, count);
}

int PolygonMeshSA::GetPolygonTriangleCount(int polygon) const
{
    return Plugins::GetPolygonTriangleCount(access_, polygon);
}

void PolygonMeshSA::GetPolygonTriangleIndices(int polygon, int first, int count, int* out) const
{
    for (int k = 0; k < count; ++k)
    {
        out[k] = Plugins::GetPolygonTriangleIndex(access_, polygon, first + k);
    }
}

int PolygonMeshSA::GetTextureCoordinateChannelCount() const
{
    return Plugins::GetTextureChannelCount(access_);
}

void PolygonMeshSA::SetTextureCoordinateChannelCount(int count)
{
    access_->SetTextureChannelCount(count);
}

bool PolygonMeshSA::IsTextureCoordinateChannelValid(int channel) const
{
    return Plugins::IsTextureChannelValid(access_, channel);
}

int PolygonMeshSA::GetTextureCoordinateCount(int channel) const
{
    return Plugins::GetTextureCoordinateCount(access_, channel);
}

void PolygonMeshSA::SetTextureCoordinateCount(int channel, int count)
{
    access_->SetTextureCoordinateCount(channel, count);
}

void PolygonMeshSA::GetPolygonTextureCoordinateIndices(int channel, int polygon, int firstCorner, int count,
                                                       int* out) const
{
    for (int k = 0; k < count; ++k)
    {
        out[k] = Plugins::GetPolygonTextureCoordinateIndex(access_, channel, polygon, firstCorner + k);
    }
}

void PolygonMeshSA::SetPolygonTextureVertexIndices(int channel, int polygon, int firstPolygonVertexIndex, int count,
                                                   const int* indices)
{
    ZANTIV_CHECK(firstPolygonVertexIndex == 0);
    access_->SetFaceTextureVertexIndices(channel, polygon, indices, count);
}

void PolygonMeshSA::GetTextureCoordinates(int channel, int first, int count, Vector3* out) const
{
    for (int i = 0; i < count; ++i)
    {
        out[i] = ToVector3(Plugins::GetTextureCoordinate(access_, channel, first + i));
    }
}

void PolygonMeshSA::SetTextureCoordinates(int channel, int first, int count, const Vector3* values)
{
    auto& coordinates = access_->GetEditableTextureChannel(channel);
    for (int i = 0; i < count; ++i)
    {
        const unsigned int uv = static_cast<unsigned int>(first + i);
        coordinates.uCoordinates[uv] = values[i][0];
        coordinates.vCoordinates[uv] = values[i][1];
    }
}

bool PolygonMeshSA::IsFaceSelected(int triangle) const
{
    return Plugins::IsFaceSelected(access_, triangle);
}

std::uint16_t PolygonMeshSA::GetMaterialID(int triangle) const
{
    return Plugins::GetMaterialID(access_, triangle);
}

int PolygonMeshSA::GetVertexColorChannelCount() const
{
    return Plugins::GetVertexColorCount(access_);
}

void PolygonMeshSA::GetVertexColors(int triangle, int colorChannel, int firstCorner, int count, Vector3* out) const
{
    for (int i = 0; i < count; ++i)
    {
        out[i] = ToVector3(Plugins::GetVertexColor(access_, triangle, firstCorner + i, colorChannel));
    }
}

void PolygonMeshSA::GetVertexNormals(int firstVertex, int count, Vector3* out) const
{
    for (int i = 0; i < count; ++i)
    {
        out[i] = ToVector3(Plugins::GetVertexNormal(access_, firstVertex + i));
    }
}

void PolygonMeshSA::PrepareVertexColorChannel(int channel) const
{
    Plugins::PrepareVertexColorChannel(access_, channel);
}

Span<const int> PolygonMeshSA::GetSelection() const
{
    return Plugins::GetEmptySelection(access_);
}

void PolygonMeshSA::GetPolygonNormal(Vector3& out, int polygon) const
{
    // The core asks by polygon number: the access's polygon form, not the triangle form of the host function.
    const MVector n = access_->GetPolygonNormalOfPolygon(polygon);
    out = Vector3(float(n.x), float(n.y), float(n.z));
}

void PolygonMeshSA::SetVertexNormal(int vertex, const Vector3& normal)
{
    Plugins::SetVertexNormal(access_, vertex, ToMPoint(normal));
}

void PolygonMeshSA::GetBoundingBox(Geometry::Box<3, float>& out) const
{
    out = Plugins::GetBoundingBox(access_);
}

bool PolygonMeshSA::GetPolygonMesh(Geometry::PolygonMesh& out, bool getVertices, bool getFaces,
                                   bool getTextureCoordinates, bool getVertexNormals, bool triangulate) const
{
    return Plugins::GetCommonValue(access_, out, getVertices, getFaces, getTextureCoordinates, getVertexNormals,
                                   triangulate);
}

void PolygonMeshSA::GetSurfaceDependenciesFromPositions(const std::vector<Vector3>& positions,
                                                        std::vector<::Zantiv::Hirsuvel::MeshSurfacePosition>& out,
                                                        const void* intersector) const
{
    Plugins::GetSurfaceDependenciesFromPositions(access_, positions, out,
                                                 static_cast<const MMeshIntersector*>(intersector));
}

void PolygonMeshSA::CopyTopologyFrom(const IPolygonMeshSA& other, int polygonOffset)
{
    const PolygonMeshSA& source = dynamic_cast<const PolygonMeshSA&>(other);
    MeshAccessPointer sourceAccess = source.access_;
    Plugins::AppendMesh(access_, sourceAccess, polygonOffset);
}

std::shared_ptr<void> PolygonMeshSA::GetAccessHandle() const
{
    if (!IsMeshAccessValid(access_))
    {
        return {};
    }
    access_->AddReference();
    return std::shared_ptr<void>(access_,
                                 [](void* access)
                                 {
                                     MeshAccessPointer held = static_cast<MeshAccessPointer>(access);
                                     ReleaseMeshAccess(held);
                                 });
}

} // namespace Zantiv::Plugins
