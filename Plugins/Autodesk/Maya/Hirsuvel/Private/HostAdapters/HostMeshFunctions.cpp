// The mesh access handle's life cycle and the per-query forwarders to its access object.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/Assert.h"

#include <maya/MStringArray.h>

#include <cmath>

namespace Zantiv::Plugins
{
using Autodesk::Maya::Hirsuvel::TriangleMeshAccess;

MeshAccessPointer OpenMeshAccess(const MObject& mesh)
{
    return OpenMeshAccess(mesh, false);
}

MeshAccessPointer OpenMeshAccess(const MObject& mesh, bool readOnly)
{
    return new TriangleMeshAccess(mesh, readOnly);
}

void ClearMeshAccess(MeshAccessPointer& h)
{
    h = nullptr;
}

bool IsMeshAccessValid(const MeshAccessPointer& h)
{
    return h != nullptr;
}

int ReleaseMeshAccess(MeshAccessPointer& h)
{
    const std::uint32_t left = h->RemoveReference();
    if (left > 0)
    {
        return static_cast<int>(left);
    }
    delete h;
    h = nullptr;
    return 0;
}

int GetVertexCount(MeshAccessPointer& h)
{
    return h->GetVertexCount();
}

void SetVertexCount(MeshAccessPointer& h, int count)
{
    h->SetVertexCount(count);
}

MPoint GetVertex(MeshAccessPointer& h, int vertex)
{
    return h->GetVertex(vertex);
}

void SetVertex(MeshAccessPointer& h, int vertex, const MPoint& point)
{
    h->SetVertex(vertex, point);
}

void SetVertexFlag(MeshAccessPointer& h, int vertex, bool value)
{
    h->SetVertexFlag(vertex, value);
}

int GetTriangleCount(MeshAccessPointer& h)
{
    return h->GetTriangleCount();
}

int GetTriangleVertexIndex(MeshAccessPointer& h, int triangle, int corner)
{
    return h->GetTriangleVertexIndex(triangle, corner);
}

int GetTrianglePolygonIndex(MeshAccessPointer& h, int triangle)
{
    return h->GetTrianglePolygonIndex(triangle);
}

int GetPolygonCount(MeshAccessPointer& h)
{
    return h->GetPolygonCount();
}

int GetPolygonVertexCount(MeshAccessPointer& h, int polygon)
{
    return h->GetPolygonVertexCount(polygon);
}

int GetTriangulatedPolygonVertexCount(MeshAccessPointer& h, int polygon)
{
    return h->GetTriangulatedPolygonVertexCount(polygon);
}

int GetPolygonVertexIndex(MeshAccessPointer& h, int polygon, int corner)
{
    return h->GetPolygonVertexIndex(polygon, corner);
}

void SetPolygonVertexIndex(MeshAccessPointer& h, int polygon, int corner, int vertex)
{
    h->SetPolygonVertexIndex(polygon, corner, vertex);
}

int GetPolygonTriangleCount(MeshAccessPointer& h, int polygon)
{
    return h->GetPolygonTriangleCount(polygon);
}

int GetPolygonTriangleIndex(MeshAccessPointer& h, int polygon, int k)
{
    return h->GetPolygonTriangleIndex(polygon, k);
}

void SetTopology(MeshAccessPointer& h, int polygonCount, int cornersPerPolygon)
{
    h->SetTopology(polygonCount, cornersPerPolygon);
}

void SetPolygonVertexIndices(MeshAccessPointer& h, int polygon, const MIntArray& vertices)
{
    h->SetPolygonVertexIndices(polygon, vertices);
}

void AppendMesh(MeshAccessPointer& h, MeshAccessPointer& other, int polygonOffset)
{
    h->AppendMesh(*other, polygonOffset);
}

MPoint GetVertexNormal(MeshAccessPointer& h, int vertex)
{
    return MPoint(h->GetVertexNormal(vertex));
}

void SetVertexNormal(MeshAccessPointer& h, int vertex, const MPoint& normal)
{
    h->SetVertexNormal(vertex, MVector(normal.x, normal.y, normal.z));
}

MPoint GetTriangleVertexNormal(MeshAccessPointer& h, int triangle, int corner)
{
    return MPoint(h->GetVertexNormal(h->GetTriangleVertexIndex(triangle, corner)));
}

MPoint GetPolygonNormal(MeshAccessPointer& h, int triangle)
{
    return MPoint(h->GetPolygonNormal(triangle));
}

int GetTextureChannelCount(MeshAccessPointer& h)
{
    return static_cast<int>(h->GetTextureChannels().size());
}

void SetTextureChannelCount(MeshAccessPointer& h, int count)
{
    h->SetTextureChannelCount(count);
}

bool IsTextureChannelValid(MeshAccessPointer& h, int channel)
{
    const auto& channels = h->GetTextureChannels();
    if (channel < 0 || static_cast<std::size_t>(channel) >= channels.size())
    {
        return false;
    }
    const TriangleMeshAccess::TextureChannel& c = channels[static_cast<std::size_t>(channel)];
    return c.uvCounts.length() == 0 || c.uvIds.length() > 0;
}

int GetTextureCoordinateCount(MeshAccessPointer& h, int channel)
{
    return static_cast<int>(h->GetTextureChannels()[static_cast<std::size_t>(channel)].uCoordinates.length());
}

void SetTextureCoordinateCount(MeshAccessPointer& h, int channel, int count)
{
    h->SetTextureCoordinateCount(channel, count);
}

MPoint GetTextureCoordinate(MeshAccessPointer& h, int channel, int uv)
{
    const TriangleMeshAccess::TextureChannel& c = h->GetTextureChannels()[static_cast<std::size_t>(channel)];
    const unsigned int i = static_cast<unsigned int>(uv);
    return MPoint(c.uCoordinates[i], c.vCoordinates[i], 0.0);
}

void SetTextureCoordinate(MeshAccessPointer& h, int channel, int uv, const MPoint& value)
{
    h->SetTextureCoordinate(channel, uv, value);
}

int GetFaceTextureCoordinateIndex(MeshAccessPointer& h, int channel, int triangle, int corner)
{
    return h->GetFaceTextureCoordinateIndex(channel, triangle, corner);
}

int GetPolygonTextureCoordinateIndex(MeshAccessPointer& h, int channel, int polygon, int corner)
{
    return h->GetPolygonTextureCoordinateIndex(channel, polygon, corner);
}

void SetFaceTextureVertexIndices(MeshAccessPointer& h, int channel, int polygon, const MIntArray& ids)
{
    h->SetFaceTextureVertexIndices(channel, polygon, ids);
}

int GetVertexColorCount(MeshAccessPointer& h)
{
    MeshAccessPointer accessHandle = h;
    MStringArray colorSetNames;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(accessHandle->GetFnMesh().getColorSetNames(colorSetNames),
                                   "accessHandle->GetFnMesh().getColorSetNames( colorSetNames )"))
    {
        return 0;
    }
    return static_cast<int>(colorSetNames.length());
}

void PrepareVertexColorChannel(MeshAccessPointer& h, int channel)
{
    MeshAccessPointer accessHandle = h;
    const int channelIndex = channel;
    // A set the mesh does not have is a channel the user chose that is absent: its readers give 0, nothing fails.
    if (channelIndex < 0 || channelIndex >= GetVertexColorCount(accessHandle))
    {
        return;
    }
    if (!accessHandle->PrepareVertexColorSet(channelIndex))
    {
        ReportCheckFailure(ZANTIV_LOCATION, "accessHandle->PrepareVertexColorSet( channelIndex )", nullptr);
    }
}

MPoint GetVertexColor(MeshAccessPointer& h, int triangle, int corner, int channel)
{
    const MColor color = h->GetVertexColor(h->GetTriangleVertexIndex(triangle, corner), channel);
    return MPoint(std::fabs(color.r), std::fabs(color.g), std::fabs(color.b));
}

Geometry::Box<3, float> GetBoundingBox(MeshAccessPointer& h)
{
    return Autodesk::Maya::ToBox3(h->GetBoundingBox());
}

Span<const int> GetEmptySelection(MeshAccessPointer&)
{
    return {};
}

bool HasTextureCoordinates(const MObject& mesh)
{
    MStatus status;
    MFnMesh fnMesh(mesh, &status);
    if (!Autodesk::Maya::CheckStatus(status, ZANTIV_LOCATION, "status", "HasTextureCoordinates() MFnMesh error"))
    {
        return false;
    }
    const int count = fnMesh.numUVs(&status);
    if (!Autodesk::Maya::CheckStatus(status, ZANTIV_LOCATION, "status", "HasTextureCoordinates() numUVs() error"))
    {
        return false;
    }
    return count > 0;
}

double Lerp(double a, double b, float t)
{
    return t * b + (1.0 - t) * a;
}

} // namespace Zantiv::Plugins
