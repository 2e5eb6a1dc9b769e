#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairShapeGeometryOverride.h"

#include "NativeTools/Log.h"
#include "NativeTools/ProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/RenderItemUserData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/StrandIndexTables.h"
#include "Private/Hair/StrandIdSets.h"
#include "Private/Operators/Generators/MeshFromHairGenerator.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using namespace MHWRender;
using Zantiv::Hirsuvel::Vector3;

namespace
{

constexpr const char* ProfileComponentName = "GeometryOverride";

/// The vertices of one kind of stream: the strand vertices, then the control points.
enum class StreamKind
{
    Position,
    Normal,
    Texture,
    Color,
    Tangent,
    Bitangent,
};

struct StreamRequest
{
    MVertexBuffer* buffer = nullptr;
    StreamKind kind = StreamKind::Position;
    int dimension = 3;
    bool wCoord = false;
};

bool IsFloatOfDimension(const MVertexBufferDescriptor& descriptor, int dimension)
{
    return descriptor.dataType() == MGeometry::kFloat && descriptor.dimension() == dimension;
}

/// The stream kind of a semantic, or false for semantics the hair display does not fill.
bool GetStreamKind(MGeometry::Semantic semantic, StreamKind& kind)
{
    switch (semantic)
    {
    case MGeometry::kPosition:
        kind = StreamKind::Position;
        return true;
    case MGeometry::kNormal:
        kind = StreamKind::Normal;
        return true;
    case MGeometry::kTexture:
        kind = StreamKind::Texture;
        return true;
    case MGeometry::kColor:
        kind = StreamKind::Color;
        return true;
    case MGeometry::kTangent:
        kind = StreamKind::Tangent;
        return true;
    case MGeometry::kBitangent:
        kind = StreamKind::Bitangent;
        return true;
    default:
        return false;
    }
}

/// Whether the descriptor's format is one the stream can be written in; reports a mismatch.
bool CheckStreamFormat(const MVertexBufferDescriptor& descriptor, StreamKind kind)
{
    if (kind == StreamKind::Texture)
    {
        if (descriptor.dataType() == MGeometry::kFloat && descriptor.dimension() > 0)
        {
            return true;
        }
        ZANTIV_LOG_ERROR("The texture stream \"{}\" is not made of floats; it is not filled.",
                         descriptor.name().asChar());
        return false;
    }
    if (kind == StreamKind::Color)
    {
        if (IsFloatOfDimension(descriptor, 4))
        {
            return true;
        }
        ZANTIV_LOG_ERROR("desc.dataType() == MGeometry::kFloat && desc.dimension() == 4 failed for stream \"{}\"; "
                         "it is not filled.",
                         descriptor.name().asChar());
        return false;
    }
    if (IsFloatOfDimension(descriptor, 3))
    {
        return true;
    }
    ZANTIV_LOG_ERROR("desc.dataType() == MGeometry::kFloat && desc.dimension() == 3 failed for stream \"{}\"; it is "
                     "not filled.",
                     descriptor.name().asChar());
    return false;
}

void WriteVectors(float* out, const std::vector<Vector3>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        out[3 * i + 0] = values[i][0];
        out[3 * i + 1] = values[i][1];
        out[3 * i + 2] = values[i][2];
    }
}

void WriteTextureCoordinates(float* out, const StreamRequest& request, const std::vector<Vector3>& uvw)
{
    const int d = request.dimension;
    for (std::size_t i = 0; i < uvw.size(); ++i)
    {
        float* vertex = out + std::size_t(d) * i;
        if (d == 1)
        {
            vertex[0] = uvw[i][2];
        }
        else if (d == 2)
        {
            vertex[0] = request.wCoord ? uvw[i][2] : uvw[i][0];
            vertex[1] = request.wCoord ? uvw[i][2] : uvw[i][1];
        }
        else if (d == 3)
        {
            vertex[0] = uvw[i][0];
            vertex[1] = uvw[i][1];
            vertex[2] = uvw[i][2];
        }
    }
}

/// An index buffer of count indices, written by write(target), associated with the item; nothing for no indices.
template <class Write>
void AssociateIndices(MGeometry& data, const MRenderItem& item, std::size_t count, Write&& write)
{
    if (count == 0)
    {
        return;
    }
    MIndexBuffer* buffer = data.createIndexBuffer(MGeometry::kUnsignedInt32);
    if (buffer == nullptr)
    {
        return;
    }
    auto* target = static_cast<std::uint32_t*>(buffer->acquire(static_cast<unsigned int>(count), true));
    if (target == nullptr)
    {
        return;
    }
    write(target);
    buffer->commit(target);
    item.associateWithIndexBuffer(buffer);
}

void AssociateIndices(MGeometry& data, const MRenderItem& item, const std::vector<std::uint32_t>& indices)
{
    AssociateIndices(data, item, indices.size(),
                     [&](std::uint32_t* target)
                     { std::memcpy(target, indices.data(), indices.size() * sizeof(std::uint32_t)); });
}

std::vector<std::uint32_t> Sequence(std::size_t first, std::size_t end)
{
    std::vector<std::uint32_t> indices;
    indices.reserve(end > first ? end - first : 0);
    for (std::size_t i = first; i < end; ++i)
    {
        indices.push_back(std::uint32_t(i));
    }
    return indices;
}

/// The normal (not normalised, so larger triangles weigh more) and the tangent across the ribbon of each triangle
/// of a ribbon of n vertices from start: two triangles per quad of whole vertex pairs.
void TriangleFrames(const std::vector<Vector3>& p, std::size_t start, int n, std::vector<Vector3>& normals,
                    std::vector<Vector3>& tangents)
{
    const int quads = n >= 4 ? (n - 2) / 2 : 0;
    normals.resize(std::size_t(2 * quads));
    tangents.resize(std::size_t(2 * quads));
    for (int q = 0; q < quads; ++q)
    {
        const std::size_t v0 = start + std::size_t(2 * q);
        const Vector3& a = p[v0];
        const Vector3& b = p[v0 + 1];
        const Vector3& c = p[v0 + 2];
        const Vector3& d = p[v0 + 3];
        normals[std::size_t(2 * q)] = (c - b).cross(a - b);
        normals[std::size_t(2 * q + 1)] = (d - b).cross(c - b);
        tangents[std::size_t(2 * q)] = a - b;
        tangents[std::size_t(2 * q + 1)] = a - b;
    }
}

/// Vertex k of a ribbon of n vertices from start gets the normalised sums of the normals and tangents of its
/// triangles k - 2, k - 1 and k (those the ribbon has).
void ComputeRibbonFrames(const std::vector<Vector3>& p, std::size_t start, int n, std::vector<Vector3>& normals,
                         std::vector<Vector3>& tangents)
{
    thread_local std::vector<Vector3> triangleNormals;
    thread_local std::vector<Vector3> triangleTangents;
    TriangleFrames(p, start, n, triangleNormals, triangleTangents);
    const int triangles = int(triangleNormals.size());
    for (int k = 0; k < n; ++k)
    {
        Vector3 normal(0.0f, 0.0f, 0.0f);
        Vector3 tangent(0.0f, 0.0f, 0.0f);
        for (int t = std::max(0, k - 2); t <= std::min(k, triangles - 1); ++t)
        {
            normal += triangleNormals[std::size_t(t)];
            tangent += triangleTangents[std::size_t(t)];
        }
        normals[start + std::size_t(k)] = normal.Normalized();
        tangents[start + std::size_t(k)] = tangent.Normalized();
    }
}

/// How many strand vertices the cache has values for in the stream; everything for positions.
std::size_t StrandValueCount(const HairAndGuidesShapeCommon& common, const StreamRequest& request)
{
    switch (request.kind)
    {
    case StreamKind::Position:
        return std::size_t(-1);
    case StreamKind::Normal:
        return common.normals_.size();
    case StreamKind::Tangent:
        return common.tangents_.size();
    case StreamKind::Bitangent:
        return common.bitangents_.size();
    case StreamKind::Texture:
        return request.dimension >= 1 && request.dimension <= 3 ? common.textureCoordinates_.size() : 0;
    default:
        return 0;
    }
}

} // namespace

struct HairShapeGeometryOverride::Streams
{
    std::vector<StreamRequest> requests;
    bool normals = false;
    bool tangents = false;
    bool bitangents = false;
    bool textures = false;
};

HairShapeGeometryOverride::HairShapeGeometryOverride(const MObject& shape)
    : MPxGeometryOverride(shape)
    , shape_(shape)
{
    if (IHairShapeReaders* readers = GetHairShapeReaders(shape_))
    {
        readers->GetProfileTarget().SetActiveComponent(ProfileComponentName, static_cast<IActiveComponent*>(this));
    }
}

HairShapeGeometryOverride::~HairShapeGeometryOverride()
{
    if (IHairShapeReaders* readers = GetHairShapeReaders(shape_))
    {
        readers->GetProfileTarget().SetActiveComponent(ProfileComponentName, static_cast<IActiveComponent*>(nullptr));
    }
}

DrawAPI HairShapeGeometryOverride::supportedDrawAPIs() const
{
    return kAllDevices;
}

void HairShapeGeometryOverride::updateDG()
{
    UpdateHair();
}

void HairShapeGeometryOverride::UpdateHair()
{
    IHairShapeReaders* readers = GetHairShapeReaders(shape_);
    if (readers == nullptr || readers->IsBeingRendered())
    {
        return;
    }
    Hair* hair = readers->GetOutputHair();
    const std::uint64_t stamp = hair != nullptr ? hair->GetInstanceNumber() : 0;
    if (stamp == hairStamp_)
    {
        return;
    }
    common_.Reset();
    hairStamp_ = stamp;
    if (hair == nullptr)
    {
        return;
    }
    Zantiv::Hirsuvel::MeshFromHairGenerator generator;
    generator.MapChannelTypes({0});
    generator.SetInput(hair, readers->GetOutputRenderingProperties());
    if (!generator.Prepare())
    {
        return;
    }
    std::unordered_set<unsigned> hidden;
    if (hair->GetHiddenStrandCount() > 0)
    {
        Zantiv::Hirsuvel::GetHiddenStrandIdSet(*hair, hidden);
    }
    generator.GenerateBuffers(common_.positions_, common_.textureCoordinates_, nullptr, nullptr,
                              hidden.empty() ? nullptr : &hidden);
    common_.pointVertexCount_ = generator.GetVerticesPerRing();
    BuildRibbonLayout(*hair, hidden);
}

void HairShapeGeometryOverride::BuildRibbonLayout(const Zantiv::Hirsuvel::IHair& hair,
                                                  const std::unordered_set<unsigned>& hidden)
{
    const int strandCount = std::max(0, hair.GetStrandCount());
    std::vector<int> pointCounts(std::size_t(strandCount), 0);
    if (strandCount > 0 && !hair.GetStrandPointCounts(0, strandCount, pointCounts.data()))
    {
        std::fill(pointCounts.begin(), pointCounts.end(), 0);
    }
    // The hair's own strand ids, or the strand indices when it has none.
    std::vector<unsigned> ids;
    if (!hidden.empty())
    {
        ids.resize(std::size_t(strandCount));
        if (!hair.HasStrandIds() || !hair.GetStrandIds(0, strandCount, ids.data()))
        {
            std::iota(ids.begin(), ids.end(), 0u);
        }
    }
    std::int32_t first = 0;
    for (int strand = 0; strand < strandCount; ++strand)
    {
        if (!hidden.empty() && hidden.count(ids[std::size_t(strand)]) != 0)
        {
            continue;
        }
        const std::int32_t count = pointCounts[std::size_t(strand)] * common_.pointVertexCount_;
        common_.strandVertexCounts_.push_back(count);
        common_.strandFirstVertices_.push_back(first);
        first += count;
    }
}

bool HairShapeGeometryOverride::isIndexingDirty(const MRenderItem&)
{
    return common_.indexingDirty_;
}

bool HairShapeGeometryOverride::isStreamDirty(const MVertexBufferDescriptor&)
{
    return common_.streamsDirty_;
}

void HairShapeGeometryOverride::populateGeometry(const MGeometryRequirements& requirements,
                                                 const MRenderItemList& renderItems, MGeometry& data)
{
    if (common_.strandVertexCounts_.empty() || common_.positions_.empty())
    {
        return;
    }
    Streams streams;
    CreateStreams(requirements, data, streams);
    if ((streams.normals && common_.normals_.empty()) || (streams.tangents && common_.tangents_.empty()) ||
        (streams.bitangents && common_.bitangents_.empty()))
    {
        ComputeNormals();
    }
    if (streams.textures && common_.textureCoordinates_.empty())
    {
        common_.textureCoordinates_.assign(common_.positions_.size(), Vector3(0.0f, 0.0f, 0.0f));
    }
    FillStreams(streams);
    FillIndices(renderItems, data);
    common_.indexingDirty_ = false;
    common_.streamsDirty_ = false;
}

void HairShapeGeometryOverride::CreateStreams(const MGeometryRequirements& requirements, MGeometry& data,
                                              Streams& streams)
{
    const MVertexBufferDescriptorList& list = requirements.vertexRequirements();
    int textureCount = 0;
    for (int i = 0; i < list.length(); ++i)
    {
        MVertexBufferDescriptor descriptor;
        StreamKind kind;
        if (!list.getDescriptor(i, descriptor) || !GetStreamKind(descriptor.semantic(), kind) ||
            !CheckStreamFormat(descriptor, kind))
        {
            continue;
        }
        MVertexBuffer* buffer = data.createVertexBuffer(descriptor);
        if (buffer == nullptr)
        {
            continue;
        }
        StreamRequest request{buffer, kind, descriptor.dimension(), descriptor.name() == "wCoord"};
        textureCount += kind == StreamKind::Texture ? 1 : 0;
        streams.normals = streams.normals || kind == StreamKind::Normal;
        streams.tangents = streams.tangents || kind == StreamKind::Tangent;
        streams.bitangents = streams.bitangents || kind == StreamKind::Bitangent;
        streams.textures = streams.textures || kind == StreamKind::Texture;
        streams.requests.push_back(request);
    }
    if (textureCount == 4)
    {
        for (StreamRequest& request : streams.requests)
        {
            if (request.kind == StreamKind::Texture)
            {
                request.wCoord = true;
                break;
            }
        }
    }
}

void HairShapeGeometryOverride::FillStreams(const Streams& streams)
{
    const std::size_t strandVertices = common_.positions_.size();
    const std::size_t total = strandVertices + common_.nonActiveControlPoints_.size() +
                              common_.activeControlPoints_.size() + common_.controlPointInfluence_.size();
    for (const StreamRequest& request : streams.requests)
    {
        if (request.kind == StreamKind::Color)
        {
            FillColorStream(*request.buffer);
            continue;
        }
        auto* out = static_cast<float*>(request.buffer->acquire(static_cast<unsigned int>(total), true));
        if (out == nullptr)
        {
            continue;
        }
        // Past what the strand values cover (the control points: no normals, tangents or texture coordinates):
        // zeros.
        const std::size_t zeroFrom = std::min(total, StrandValueCount(common_, request));
        std::fill(out + zeroFrom * std::size_t(request.dimension), out + total * std::size_t(request.dimension), 0.0f);
        switch (request.kind)
        {
        case StreamKind::Position:
            WriteVectors(out, common_.positions_);
            WriteVectors(out + 3 * strandVertices, common_.nonActiveControlPoints_);
            WriteVectors(out + 3 * (strandVertices + common_.nonActiveControlPoints_.size()),
                         common_.activeControlPoints_);
            WriteVectors(out + 3 * (total - common_.controlPointInfluence_.size()), common_.controlPointInfluence_);
            break;
        case StreamKind::Normal:
            WriteVectors(out, common_.normals_);
            break;
        case StreamKind::Tangent:
            WriteVectors(out, common_.tangents_);
            break;
        case StreamKind::Bitangent:
            WriteVectors(out, common_.bitangents_);
            break;
        case StreamKind::Texture:
            WriteTextureCoordinates(out, request, common_.textureCoordinates_);
            break;
        case StreamKind::Color:
            break;
        }
        request.buffer->commit(out);
    }
}

void HairShapeGeometryOverride::FillIndices(const MRenderItemList& renderItems, MGeometry& data)
{
    const std::size_t f = common_.positions_.size();
    const std::size_t l = common_.nonActiveControlPoints_.size();
    const std::size_t j = common_.activeControlPoints_.size();
    const std::size_t m = f + l + j + common_.controlPointInfluence_.size();
    const StrandLayout strands{common_.strandVertexCounts_, common_.strandFirstVertices_};
    for (int i = 0; i < renderItems.length(); ++i)
    {
        const MRenderItem* item = renderItems.itemAt(i);
        if (item == nullptr || !item->isEnabled())
        {
            continue;
        }
        const MString name = item->name();
        switch (item->primitive())
        {
        case MGeometry::kPoints:
            if (name == HairAndGuidesShapeCommon::NonActiveControlPointItemName)
            {
                AssociateIndices(data, *item, Sequence(f, f + l));
            }
            else if (name == HairAndGuidesShapeCommon::ActiveControlPointItemName)
            {
                AssociateIndices(data, *item, Sequence(f + l, f + l + j));
            }
            else if (name == HairAndGuidesShapeCommon::ActiveControlPointInfluenceItemName)
            {
                AssociateIndices(data, *item, Sequence(f + l + j, m));
            }
            else
            {
                AssociateIndices(data, *item, Sequence(0, f));
            }
            break;
        case MGeometry::kLines:
            if (common_.pointVertexCount_ == 1)
            {
                const std::vector<std::uint32_t> indices = BuildLineStripIndices(strands);
                AssociateIndices(data, *item, indices);
                if (auto* user = dynamic_cast<RenderItemUserData*>(item->customData()))
                {
                    user->indices_.assign(indices.begin(), indices.end());
                }
            }
            else if (common_.pointVertexCount_ == 2)
            {
                AssociateIndices(data, *item, BuildRibbonOutlineIndices(strands, common_.positions_));
            }
            break;
        case MGeometry::kTriangles:
            if (common_.pointVertexCount_ == 2 && name == HairAndGuidesShapeCommon::ShadedItemName)
            {
                AssociateIndices(data, *item, CountRibbonTriangleIndices(strands),
                                 [&](std::uint32_t* target) { WriteRibbonTriangleIndices(strands, target); });
            }
            break;
        default:
            break;
        }
    }
}

void HairShapeGeometryOverride::ComputeNormals()
{
    const std::size_t f = common_.positions_.size();
    if (common_.pointVertexCount_ != 2)
    {
        common_.normals_.assign(f, Vector3(0.0f, 0.0f, 1.0f));
        common_.tangents_.resize(f, Vector3(0.0f, 0.0f, 0.0f));
        common_.bitangents_.resize(f, Vector3(0.0f, 0.0f, 0.0f));
        return;
    }
    // Every ribbon vertex is written below, so the lists are sized without being cleared first.
    common_.normals_.resize(f);
    common_.tangents_.resize(f);
    common_.bitangents_.resize(f);
    const auto& p = common_.positions_;
    const auto& counts = common_.strandVertexCounts_;
    const auto& firsts = common_.strandFirstVertices_;
    const bool covered = std::accumulate(counts.begin(), counts.end(), std::size_t(0)) == f;
    auto& normals = common_.normals_;
    auto& tangents = common_.tangents_;
    const bool computed = RunLoop(
        0, int(counts.size()),
        [&](int firstStrand, int endStrand)
        {
            for (int s = firstStrand; s < endStrand; ++s)
            {
                if (std::size_t(firsts[std::size_t(s)]) + std::size_t(counts[std::size_t(s)]) > p.size())
                {
                    throw std::out_of_range("a strand runs past the ribbon vertices");
                }
                ComputeRibbonFrames(p, std::size_t(firsts[std::size_t(s)]), counts[std::size_t(s)], normals, tangents);
            }
        });
    if (!computed || !covered)
    {
        // What was not computed must not be drawn from uncleared memory.
        ZANTIV_LOG_ERROR("Unable to compute the hair normals!");
        common_.normals_.assign(f, Vector3(0.0f, 0.0f, 0.0f));
        common_.tangents_.assign(f, Vector3(0.0f, 0.0f, 0.0f));
        common_.bitangents_.assign(f, Vector3(0.0f, 0.0f, 0.0f));
        return;
    }
    for (std::size_t v = 0; v < f; ++v)
    {
        common_.bitangents_[v] = common_.normals_[v].cross(common_.tangents_[v]);
    }
}

void HairShapeGeometryOverride::cleanUp() {}

std::int64_t HairShapeGeometryOverride::GetMemoryUsage() const
{
    return common_.GetMemoryUsage();
}

bool HairShapeGeometryOverride::FillColorStream(MVertexBuffer& buffer)
{
    return common_.FillColorBuffer(buffer);
}

std::int64_t HairShapeGeometryOverride::GetValue(std::int32_t id, void*)
{
    return id == 2 ? GetMemoryUsage() : -1;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
