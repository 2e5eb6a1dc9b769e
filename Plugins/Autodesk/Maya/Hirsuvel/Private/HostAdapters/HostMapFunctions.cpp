// Texture maps on Maya plugs: UDIM tiles, dynamics evaluation and shading-network sampling.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMapFunctions.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/Assert.h"
#include "NativeTools/ParallelFor.h"

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MDoubleArray.h>
#include <maya/MDynamicsUtil.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatMatrix.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MImage.h>
#include <maya/MPlugArray.h>
#include <maya/MRenderUtil.h>
#include <maya/MStringArray.h>
#include <maya/MVectorArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Zantiv::Plugins
{
namespace
{

using Autodesk::Maya::CheckStatus;

/// The plugs feeding the map plug; a colour compound fed child by child answers the first child's source.
MPlugArray FeedingPlugs(const MPlug& plug)
{
    MPlugArray sources;
    MStatus status;
    plug.connectedTo(sources, true, false, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return MPlugArray();
    }
    if (sources.length() == 0 && plug.numChildren() > 0)
    {
        plug.child(0).connectedTo(sources, true, false, &status);
    }
    return sources;
}

/// Whether the node feeding the plug is a texture in UDIM tiling mode; texture is attached to it then.
bool FeedsUdimTexture(const MPlug& plug, MFnDependencyNode& texture)
{
    const MPlugArray sources = FeedingPlugs(plug);
    if (sources.length() == 0 || !ZANTIV_CHECK_MSTATUS_TEXT(texture.setObject(sources[0].node()), "status"))
    {
        return false;
    }
    MStatus status;
    const MPlug tiling = texture.findPlug("uvTilingMode", true, &status);
    return status && !tiling.isNull() && tiling.asShort() == 3;
}

bool HasDynamicsTexture(const LockedPlug& p)
{
    return MDynamicsUtil::hasValidDynamics2dTexture(p.plug.node(), p.plug.attribute());
}

/// The image's pixels as the cache keeps them; empty for an image without byte pixels.
TextureTileImage ToTileImage(const MImage& image)
{
    TextureTileImage tile;
    unsigned int width = 0, height = 0;
    if (!image.getSize(width, height) || image.pixels() == nullptr)
    {
        return tile;
    }
    tile.width = int(width);
    tile.height = int(height);
    tile.pixels.assign(image.pixels(), image.pixels() + std::size_t(width) * height * 4);
    return tile;
}

void LoadTiles(const MFnDependencyNode& texture, TextureTileCache& tiles)
{
    MStringArray filePaths;
    MFloatArray tilePositions;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(MRenderUtil::exactFileTextureUvTileData(texture.name(), filePaths, tilePositions),
                                   "status"))
    {
        return;
    }
    ZANTIV_CHECK(filePaths.length() * 2 == tilePositions.length());
    for (unsigned int index = 0; index < filePaths.length() && 2 * index + 1 < tilePositions.length(); ++index)
    {
        const std::optional<std::int32_t> tileID =
            TextureTileId(tilePositions[2 * index], tilePositions[2 * index + 1]);
        if (!tileID)
        {
            continue;
        }
        MImage image;
        CheckStatus(image.readFromFile(filePaths[index], MImage::kByte), ZANTIV_LOCATION,
                    "textureTiles[tileID].readFromFile( filePaths[index] )");
        tiles[*tileID] = ToTileImage(image);
    }
}

void Fill(Vector3* out, int n, const Vector3& colour)
{
    std::fill(out, out + std::max(n, 0), colour);
}

/// The inclusive matrix of the active 3D view's camera; the identity when there is none.
MFloatMatrix CameraMatrix()
{
    MStatus status;
    M3dView view = M3dView::active3dView(&status);
    MDagPath camera;
    if (!status || !view.getCamera(camera))
    {
        return MFloatMatrix();
    }
    const MMatrix matrix = camera.inclusiveMatrix();
    float values[4][4];
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            values[row][column] = float(matrix(row, column));
        }
    }
    return MFloatMatrix(values);
}

/// Samples one chunk through the shading network; false (out untouched) when Maya fails or answers short.
bool SampleChunk(const LockedPlug& p, const MString& source, MFloatMatrix& camera, const MPoint* points, int count,
                 Vector3* out)
{
    MFloatPointArray positions(static_cast<unsigned>(count));
    MFloatArray u(static_cast<unsigned>(count)), v(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i)
    {
        positions[unsigned(i)] = MFloatPoint(float(points[i].x), float(points[i].y), float(points[i].z), 1.0f);
        u[unsigned(i)] = float(points[i].x);
        v[unsigned(i)] = float(points[i].y);
    }
    MFloatVectorArray colours, transparencies;
    MStatus status;
    {
        const std::lock_guard<std::mutex> lock(p.mutex);
        status = MRenderUtil::sampleShadingNetwork(source, count, false, false, camera, &positions, &u, &v, nullptr,
                                                   &positions, nullptr, nullptr, nullptr, colours, transparencies);
    }
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status") || colours.length() != unsigned(count))
    {
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const MFloatVector& c = colours[unsigned(i)];
        out[i] = Vector3(c.x, c.y, c.z);
    }
    return true;
}

void SampleShadingNetwork(const LockedPlug& p, const MString& source, const MPoint* points, int n, Vector3* out)
{
    MFloatMatrix camera = CameraMatrix();
    const Vector3 own = GetPlugColor(p.plug);
    int start = 0;
    for (const int count : ShadingNetworkChunks(n))
    {
        if (!SampleChunk(p, source, camera, points + start, count, out + start))
        {
            Fill(out + start, count, own);
        }
        start += count;
    }
}

} // namespace

std::vector<int> ShadingNetworkChunks(int count)
{
    std::vector<int> chunks;
    for (int start = 0; start < count; start += ShadingNetworkChunkSize)
    {
        chunks.push_back(std::min(ShadingNetworkChunkSize, count - start));
    }
    return chunks;
}

Vector3 GetPlugColor(const MPlug& plug)
{
    Vector3 colour(0.0f, 0.0f, 0.0f);
    const unsigned int children = std::min(plug.numChildren(), 3u);
    for (unsigned int i = 0; i < children; ++i)
    {
        colour[int(i)] = plug.child(i).asFloat();
    }
    return colour;
}

void Evaluate(const LockedPlug* p, TextureTileCache* tiles)
{
    if (p == nullptr || tiles == nullptr || !HasDynamicsTexture(*p))
    {
        return;
    }
    MFnDependencyNode texture;
    if (FeedsUdimTexture(p->plug, texture))
    {
        LoadTiles(texture, *tiles);
    }
}

Vector3 Evaluate3(const TextureTileCache* tiles, const MPoint& point)
{
    const std::optional<std::int32_t> id = TextureTileId(point.x, point.y);
    return TextureTileTable::Colour(
        id ? TextureTileTable::Texel(TextureTileTable::FindInCache(tiles, *id), point.x, point.y) : nullptr);
}

void Evaluate3(const TextureTileCache* tiles, const double* uv, int n, int stride, Vector3* out)
{
    // The look-ups only read: a large batch is shared out among the workers.
    constexpr int SerialSamples = 16384;
    const TextureTileTable table(tiles);
    const bool done = ParallelFor(
        0, n,
        [&](int first, int last)
        { table.GetColours(uv + std::ptrdiff_t(first) * stride, last - first, stride, out + first); },
        SerialSamples);
    static_cast<void>(done);
}

void Evaluate3(const LockedPlug* p, const MPoint* points, int n, Vector3* out, const TextureTileCache* tiles)
{
    if (p == nullptr || n <= 0)
    {
        return;
    }
    if (!p->plug.isConnected())
    {
        Fill(out, n, GetPlugColor(p->plug));
        return;
    }
    if (HasDynamicsTexture(*p))
    {
        MFnDependencyNode texture;
        if (FeedsUdimTexture(p->plug, texture) && tiles != nullptr)
        {
            static_assert(sizeof(MPoint) == 4 * sizeof(double), "points are read as (x, y, z, w) quadruples");
            Evaluate3(tiles, &points[0].x, n, 4, out);
            return;
        }
        EvaluateTexturePoints(p, n, points, out);
        return;
    }
    const MPlugArray sources = FeedingPlugs(p->plug);
    const MString source = sources.length() > 0 ? sources[0].name() : MString();
    if (source.length() == 0)
    {
        Fill(out, n, GetPlugColor(p->plug));
        return;
    }
    SampleShadingNetwork(*p, source, points, n, out);
}

void EvaluateBatch(const LockedPlug* p, const float* uvw, int n, Vector3* out, const TextureTileCache* tiles)
{
    std::vector<MPoint> points(std::size_t(std::max(n, 0)));
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        points[i] = MPoint(uvw[3 * i], uvw[3 * i + 1], uvw[3 * i + 2], 1.0);
    }
    Evaluate3(p, points.data(), n, out, tiles);
}

Vector3 EvaluateTextureColor(const LockedPlug* p, const MPoint& point)
{
    Vector3 colour(0.0f, 0.0f, 0.0f);
    Evaluate3(p, &point, 1, &colour, nullptr);
    return colour;
}

float EvaluateTextureValue(const LockedPlug* p, const MPoint& point)
{
    const Vector3 colour = EvaluateTextureColor(p, point);
    return (colour[0] + colour[1] + colour[2]) / 3.0f;
}

float EvaluateTileValue(const TextureTileCache* tiles, const MPoint& point)
{
    const Vector3 colour = Evaluate3(tiles, point);
    return (colour[0] + colour[1] + colour[2]) / 3.0f;
}

void EvaluateTexturePoints(const LockedPlug* p, int n, const MPoint* points, Vector3* out)
{
    if (p == nullptr || n <= 0)
    {
        return;
    }
    MDoubleArray u(static_cast<unsigned>(n)), v(static_cast<unsigned>(n));
    for (int i = 0; i < n; ++i)
    {
        u[unsigned(i)] = points[i].x;
        v[unsigned(i)] = points[i].y;
    }
    MVectorArray colours;
    MStatus status;
    {
        const std::lock_guard<std::mutex> lock(p->mutex);
        status = MDynamicsUtil::evalDynamics2dTexture(p->plug.node(), p->plug.attribute(), u, v, &colours, nullptr);
    }
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return;
    }
    const int count = std::min(n, int(colours.length()));
    for (int i = 0; i < count; ++i)
    {
        out[i] = Vector3(float(colours[unsigned(i)].x), float(colours[unsigned(i)].y), float(colours[unsigned(i)].z));
    }
}

bool ReturnFalse()
{
    return false;
}

bool IsTextureMapAnimated()
{
    return false;
}

float GetDefaultLengthScale()
{
    return 1.0f;
}

} // namespace Zantiv::Plugins

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

bool LockedPlug::SamplesOnDemand() const
{
    return ReturnFalse();
}

void LockedPlug::Evaluate(TextureTileCache& tiles) const
{
    Plugins::Evaluate(this, &tiles);
}

void LockedPlug::EvaluateBatch(const float* u, const float* v, const float* w, int count, Vector3* colours,
                               const TextureTileCache& tiles) const
{
    std::vector<MPoint> points(std::size_t(std::max(count, 0)));
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        points[i] = MPoint(u[i], v[i], w[i], 1.0);
    }
    Evaluate3(this, points.data(), count, colours, &tiles);
}

Vector3 LockedPlug::EvaluateTextureColor(const Vector3& point) const
{
    return Plugins::EvaluateTextureColor(this, MPoint(point[0], point[1], point[2]));
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
