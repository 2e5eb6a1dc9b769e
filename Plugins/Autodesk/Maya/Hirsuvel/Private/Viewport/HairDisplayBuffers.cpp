#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairDisplayBuffers.h"

#include "NativeTools/Log.h"
#include "NativeTools/ParallelFor.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Fnv1aHash.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GpuRibbonProgram.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeOverrideLogic.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeCommon.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandIdSets.h"
#include "Private/RandomRealArray.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using namespace MHWRender;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::StrandTopology;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

namespace
{

using Float3 = std::array<float, 3>;

/// Visibility words reserved up front: room for half a million strands.
constexpr std::size_t ReservedVisibilityWords = 15625;

/// -0 and +0 hash alike.
std::uint64_t HashFloat(float value)
{
    const float canonical = value == 0.0f ? 0.0f : value;
    return Fnv1aHash(&canonical, sizeof(canonical));
}

std::uint64_t HashPoint(const float* p)
{
    return HashFloat(p[0]) ^ HashFloat(p[1]) ^ HashFloat(p[2]);
}

Float3 Sub(const float* a, const float* b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Float3 Cross(const Float3& a, const Float3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// A zero or infinite vector gives (1, 0, 0).
Float3 Normalize(const Float3& v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0.0f) || !std::isfinite(length))
    {
        return {1.0f, 0.0f, 0.0f};
    }
    return {v[0] / length, v[1] / length, v[2] / length};
}

void Store3(float* out, std::size_t element, const Float3& v)
{
    std::memcpy(out + 3 * element, v.data(), sizeof(Float3));
}

void Store4(float* out, std::size_t element, const float* xyz, float w)
{
    float* target = out + 4 * element;
    target[0] = xyz[0];
    target[1] = xyz[1];
    target[2] = xyz[2];
    target[3] = w;
}

/// The hair's coordinates of a channel for every vertex; zeros where it returns none.
std::vector<Vector3> ReadTextureChannel(const IHair& hair, int channel, std::int32_t vertexCount)
{
    std::vector<Vector3> uvw(std::size_t(vertexCount), Vector3(0.0f, 0.0f, 0.0f));
    if (!hair.GetTextureCoordinates(channel, 0, vertexCount, uvw.data(), IHair::StrandDataType::PerVertex))
    {
        uvw.assign(std::size_t(vertexCount), Vector3(0.0f, 0.0f, 0.0f));
    }
    return uvw;
}

} // namespace

/// The hair data one fill reads, kept between fills so that its memory is reused.
struct HairDisplayBuffers::HairArrays
{
    std::vector<Vector3> vertices;
    std::vector<float> widths;
    std::vector<StrandTopology> topologies;
    std::vector<StrandTransform> transforms;
    std::vector<unsigned> ids;
};

/// What the per-strand pass reads and where it writes (null pointers: the stream is not written).
struct HairDisplayBuffers::StrandPass
{
    const float* vertices = nullptr;
    const float* widths = nullptr;
    const StrandTopology* topologies = nullptr;
    const StrandTransform* transforms = nullptr;
    const unsigned* ids = nullptr;
    std::int32_t vertexCount = 0;
    std::int32_t globalPointCount = 0;
    std::int32_t indexCount = 0;
    bool gpuMode = false;
    bool cameraFacingHair = true;
    bool orientationNeeded = true;
    Float3 viewPoint{};
    std::uint64_t idSignature = 0;
    float* positions = nullptr;
    float* normals = nullptr;
    float* tangents = nullptr;
    float* bitangents = nullptr;
    float* overlayColors = nullptr;
    float* orientations = nullptr;
    float* strandPoints = nullptr;
    float* segmentDirections = nullptr;
    std::uint32_t* triangles = nullptr;
    std::uint32_t* lines = nullptr;

    /// First vertex and point count of a strand.
    void Span(int strand, std::int32_t& first, std::int32_t& count) const
    {
        if (topologies != nullptr)
        {
            first = topologies[strand].firstVertexIndex;
            count = topologies[strand].pointCount;
        }
        else
        {
            first = strand * globalPointCount;
            count = globalPointCount;
        }
    }
    const float* Vertex(std::int32_t index) const { return vertices + 3 * std::size_t(index); }
};

HairDisplayBuffers::HairDisplayBuffers(RefreshLimiter::Clock clock)
    : arrays_(std::make_unique<HairArrays>())
{
    const auto add = [&](const char* name, MGeometry::Semantic semantic, int dimension, int rate, bool second)
    {
        vertexSlots_.push_back(std::make_unique<VertexBufferSlot>(name, semantic, dimension, rate, clock));
        vertexSlots_.back()->SetSecondBufferWanted(second);
    };
    add("guidesPositionBuffer", MGeometry::kPosition, 3, 30, false);
    add("guidesColorBuffer", MGeometry::kColor, 4, 30, false);
    add("positionBuffer", MGeometry::kPosition, 3, 30, true);
    add("normalBuffer", MGeometry::kNormal, 3, 12, true);
    add("tangentBuffer", MGeometry::kTangent, 3, 12, true);
    add("bitangentBuffer", MGeometry::kBitangent, 3, 12, true);
    add("overlayColorBuffer", MGeometry::kTexture, 3, 30, false);
    add("strandOrientationBuffer", MGeometry::kTexture, 4, 5, false);
    add("strandPointBuffer", MGeometry::kTexture, 4, 30, false);
    add("strandSegmentDirectionBuffer", MGeometry::kTexture, 4, 30, false);
    for (int i = 0; i < TextureChannelCount; ++i)
    {
        add("tex2D", MGeometry::kTexture, 2, 30, false);
    }
    for (int i = 0; i < TextureChannelCount; ++i)
    {
        add("tex3d", MGeometry::kTexture, 3, 30, false);
    }
    for (int i = 0; i < IndexSlotCount; ++i)
    {
        indexSlots_.push_back(std::make_unique<IndexBufferSlot>());
    }
    visibility_.reserve(ReservedVisibilityWords);
}

HairDisplayBuffers::~HairDisplayBuffers() = default;

std::array<float, 3> HairDisplayBuffers::GetOverlayColor(std::int64_t id)
{
    static const Zantiv::Hirsuvel::RandomRealArray colors(Zantiv::RandomSeed(5, 2, 0, 50), 30, 3);
    if (id < 0)
    {
        return {0.0f, 0.0f, 0.0f};
    }
    const int element = int(id % 30);
    return {colors.GetNumber(element, 0, true), colors.GetNumber(element, 1, true), colors.GetNumber(element, 2, true)};
}

bool HairDisplayBuffers::IsStrandVisible(int strand) const
{
    if (strand < 0 || std::size_t(strand) >= maskSize_)
    {
        return false;
    }
    return (visibility_[std::size_t(strand) / 32] >> (std::size_t(strand) % 32) & 1u) != 0;
}

std::int64_t HairDisplayBuffers::GetMemoryUsage() const
{
    return std::int64_t(visibility_.capacity()) * 4 + std::int64_t(strandSignatures_.capacity()) * 8;
}

void HairDisplayBuffers::PrepareStrandVisibility(const IHair* hair, double time, HairAndGuidesShapeCommon& cache)
{
    if (hair == nullptr)
    {
        return;
    }
    timeChanged_ = !(time == lastTime_);
    if (timeChanged_)
    {
        lastTime_ = time;
    }
    cache.indexingDirty_ = true;
    cache.streamsDirty_ = true;
    const int strandCount = std::max(hair->GetStrandCount(), 0);
    const int hiddenCount = std::max(hair->GetHiddenStrandCount(), 0);
    std::unordered_set<unsigned> hidden;
    std::uint64_t hiddenSignature = Fnv1aHash(&hiddenCount, sizeof(hiddenCount));
    if (hiddenCount > 0)
    {
        Zantiv::Hirsuvel::GetHiddenStrandIdSet(*hair, hidden);
        for (const unsigned id : hidden)
        {
            hiddenSignature += Fnv1aHash(&id, sizeof(id));
        }
    }
    // The mask follows the hidden set itself (not only its size), and is rebuilt when strands come or go.
    hiddenChanged_ = hiddenCount != lastHiddenCount_ || hiddenSignature != hiddenSignature_;
    if (hiddenChanged_ || std::size_t(strandCount) != maskSize_)
    {
        RebuildVisibility(*hair, strandCount, hidden);
    }
    lastHiddenCount_ = hiddenCount;
    hiddenSignature_ = hiddenSignature;
    cache.pointVertexCount_ = 2;
    cache.strandVertexCounts_.assign(1, 0);
}

void HairDisplayBuffers::RebuildVisibility(const IHair& hair, int strandCount,
                                           const std::unordered_set<unsigned>& hidden)
{
    maskSize_ = std::size_t(strandCount);
    visibility_.assign((maskSize_ + 31) / 32, 0xFFFFFFFFu);
    if (hidden.empty() || strandCount == 0)
    {
        return;
    }
    std::vector<unsigned> ids(maskSize_);
    if (!IHair::GetStrandIds(hair, 0, strandCount, ids.data()))
    {
        return;
    }
    for (std::size_t s = 0; s < maskSize_; ++s)
    {
        if (hidden.count(ids[s]) != 0)
        {
            visibility_[s / 32] &= ~(1u << (s % 32));
        }
    }
}

bool HairDisplayBuffers::PrepareRetried(VertexBufferSlot& slot, std::int32_t count, bool force, bool& fullRefill)
{
    // Rebuilds are paced by the caller: a slot that is only throttled is written all the same.
    if (slot.Prepare(count, force) || (!force && slot.Prepare(count, true)))
    {
        return true;
    }
    // The buffer cannot be mapped (it may still be in use): wait for the GPU and start over with a new one.
    glFinish();
    slot.Prepare(0, true);
    if (!slot.Prepare(count, true))
    {
        return false;
    }
    fullRefill = true;
    return true;
}

bool HairDisplayBuffers::PrepareStreams(const HairFillSettings& settings, bool& fullRefill, bool refreshAll,
                                        bool orientationNeeded, std::int32_t vertexCount, std::int32_t strandCount)
{
    const std::int32_t ribbonCount = 2 * vertexCount;
    VertexBufferSlot* ribbons[4] = {&Vertex(Positions), &Vertex(Normals), &Vertex(Tangents), &Vertex(Bitangents)};
    if (settings.gpuMode)
    {
        if (!PrepareRetried(Vertex(StrandPoints), vertexCount, fullRefill, fullRefill))
        {
            return false;
        }
        if (!Vertex(SegmentDirections).Prepare(vertexCount, fullRefill))
        {
            Vertex(StrandPoints).Abandon();
            return false;
        }
        if (orientationNeeded)
        {
            Vertex(StrandOrientations).Prepare(strandCount, refreshAll);
        }
        if (fullRefill)
        {
            for (VertexBufferSlot* slot : ribbons)
            {
                slot->SetSecondBufferWanted(false);
                slot->Prepare(ribbonCount, true);
            }
        }
        return true;
    }
    for (VertexBufferSlot* slot : ribbons)
    {
        slot->SetSecondBufferWanted(true);
    }
    if (!PrepareRetried(Vertex(Positions), ribbonCount, fullRefill, fullRefill))
    {
        return false;
    }
    for (int slot = Normals; slot <= Bitangents; ++slot)
    {
        Vertex(slot).Prepare(ribbonCount, refreshAll || fullRefill);
    }
    return true;
}

bool HairDisplayBuffers::PopulateHairBuffers(const IHair& hair, const HairFillSettings& settings,
                                             GpuRibbonProgram* program)
{
    const std::int32_t vertexCount = hair.GetVertexCount();
    const std::int32_t strandCount = hair.GetStrandCount();
    if (strandCount <= 0 || vertexCount <= 0 || (settings.gpuMode && program == nullptr))
    {
        return false;
    }
    const std::int32_t ribbonCount = 2 * vertexCount;
    const int channels = std::clamp(hair.GetTextureCoordinateChannelCount(), 1, TextureChannelCount);
    bool fullRefill = !(channels == textureChannelCount_ && !hiddenChanged_ && lastRibbonVertexCount_ == ribbonCount &&
                        lastRibbonVertexCount_ != 0 && settings.gpuMode == gpuModeOfLastFill_);
    if (hiddenChanged_ || settings.gpuMode != gpuModeOfLastFill_ || lastRibbonVertexCount_ == 0)
    {
        ReleaseHairBuffers();
    }
    const bool orientationNeeded = fullRefill || !settings.cameraFacingHair || !settings.cameraFacingNormals;
    if (!ReadHair(hair, vertexCount, strandCount))
    {
        return false;
    }
    const bool refreshAll = fullRefill || timeChanged_ || settings.refreshAll;
    if (!PrepareStreams(settings, fullRefill, refreshAll, orientationNeeded, vertexCount, strandCount))
    {
        return false;
    }
    StrandPass pass = MakeStrandPass(hair, settings, vertexCount, orientationNeeded);
    if (pass.idSignature != strandIdSignature_ || fullRefill)
    {
        Vertex(OverlayColors).Prepare(ribbonCount, true);
    }
    if (fullRefill)
    {
        FillTextureChannelBuffers(hair, channels, vertexCount, settings.parallel);
        const std::int32_t indexCount = 6 * (vertexCount - strandCount);
        Index(RibbonLines).Prepare(indexCount);
        Index(RibbonTriangles).Prepare(indexCount);
        strandSignatures_.assign(std::size_t(strandCount), 0);
        // 3D channels are filled when a shader asks for them, from the hair of this fill.
        for (int i = 0; i < TextureChannelCount; ++i)
        {
            Vertex(Texture3D + i).Release();
        }
    }
    SetPassTargets(pass);
    const bool passed = ParallelFor(
        0, strandCount, [&](int first, int last) { RunStrandPass(pass, first, last); },
        settings.parallel ? 1 : strandCount);
    if (!passed)
    {
        ZANTIV_LOG_ERROR("The hair ribbons were not filled completely");
    }
    CommitHairSlots(fullRefill);
    lastFillFull_ = fullRefill;
    timeChanged_ = false;
    strandIdSignature_ = pass.idSignature;
    gpuModeOfLastFill_ = settings.gpuMode;
    lastVertexCount_ = vertexCount;
    lastRibbonVertexCount_ = ribbonCount;
    if (settings.gpuMode)
    {
        DispatchComputeShader(*program, vertexCount, settings.viewPoint, settings.cameraFacingHair,
                              settings.cameraFacingNormals);
    }
    return true;
}

bool HairDisplayBuffers::ReadHair(const IHair& hair, std::int32_t vertexCount, std::int32_t strandCount)
{
    HairArrays& a = *arrays_;
    a.vertices.resize(std::size_t(vertexCount));
    // Object space is read, not stored: the hair may be shared with other nodes.
    if (!hair.GetVertices(0, vertexCount, a.vertices.data(), Zantiv::Hirsuvel::CoordinateSpace_Object))
    {
        ZANTIV_LOG_ERROR("The hair's points could not be read for the viewport");
        return false;
    }
    a.widths.clear();
    if (hair.HasWidths())
    {
        a.widths.resize(std::size_t(vertexCount));
        if (!hair.GetWidths(0, vertexCount, a.widths.data()))
        {
            a.widths.clear();
        }
    }
    a.topologies.clear();
    if (hair.UsesStrandTopology())
    {
        a.topologies.resize(std::size_t(strandCount));
        if (!hair.GetStrandTopologies(0, strandCount, a.topologies.data()))
        {
            a.topologies.clear();
        }
    }
    a.transforms.clear();
    if (hair.HasStrandToObjectTransforms())
    {
        a.transforms.resize(std::size_t(strandCount));
        if (!hair.GetStrandToObjectTransforms(0, strandCount, a.transforms.data()))
        {
            a.transforms.clear();
        }
    }
    a.ids.clear();
    if (hair.HasStrandIds())
    {
        a.ids.resize(std::size_t(strandCount));
        if (!hair.GetStrandIds(0, strandCount, a.ids.data()))
        {
            a.ids.clear();
        }
    }
    return a.topologies.empty() ? hair.GetGlobalStrandPointCount() * std::int64_t(strandCount) <= vertexCount
                                : SpansFit(a.topologies, vertexCount);
}

bool HairDisplayBuffers::SpansFit(const std::vector<StrandTopology>& topologies, std::int32_t vertexCount)
{
    for (const StrandTopology& t : topologies)
    {
        if (t.firstVertexIndex < 0 || t.pointCount < 0 || std::int64_t(t.firstVertexIndex) + t.pointCount > vertexCount)
        {
            ZANTIV_LOG_ERROR("A strand of the hair lies outside its points; the viewport does not draw it");
            return false;
        }
    }
    return true;
}

HairDisplayBuffers::StrandPass HairDisplayBuffers::MakeStrandPass(const IHair& hair, const HairFillSettings& settings,
                                                                  std::int32_t vertexCount, bool orientationNeeded)
{
    const HairArrays& a = *arrays_;
    StrandPass pass;
    pass.vertices = a.vertices.front().data();
    pass.widths = a.widths.empty() ? nullptr : a.widths.data();
    pass.topologies = a.topologies.empty() ? nullptr : a.topologies.data();
    pass.transforms = a.transforms.empty() ? nullptr : a.transforms.data();
    pass.ids = a.ids.empty() ? nullptr : a.ids.data();
    pass.vertexCount = vertexCount;
    pass.globalPointCount = hair.GetGlobalStrandPointCount();
    pass.gpuMode = settings.gpuMode;
    pass.cameraFacingHair = settings.cameraFacingHair;
    pass.orientationNeeded = orientationNeeded;
    pass.viewPoint = settings.viewPoint;
    for (const unsigned id : a.ids)
    {
        pass.idSignature = 31 * pass.idSignature + Fnv1aHash(&id, sizeof(id));
    }
    return pass;
}

void HairDisplayBuffers::SetPassTargets(StrandPass& pass)
{
    pass.positions = Vertex(Positions).GetMappedPointer();
    pass.normals = Vertex(Normals).GetMappedPointer();
    pass.tangents = Vertex(Tangents).GetMappedPointer();
    pass.bitangents = Vertex(Bitangents).GetMappedPointer();
    pass.overlayColors = Vertex(OverlayColors).GetMappedPointer();
    pass.orientations = Vertex(StrandOrientations).GetMappedPointer();
    pass.strandPoints = Vertex(StrandPoints).GetMappedPointer();
    pass.segmentDirections = Vertex(SegmentDirections).GetMappedPointer();
    pass.triangles = Index(RibbonTriangles).GetMappedPointer();
    pass.lines = Index(RibbonLines).GetMappedPointer();
    pass.indexCount = Index(RibbonTriangles).GetCount();
    if (pass.triangles == nullptr || pass.lines == nullptr)
    {
        pass.triangles = nullptr;
        pass.lines = nullptr;
    }
}

void HairDisplayBuffers::RunStrandPass(const StrandPass& pass, int first, int last)
{
    const Float3 defaultColor = GetOverlayColor(0);
    Float3 color = defaultColor;
    const std::size_t v = std::size_t(pass.vertexCount);
    for (int i = first; i < last; ++i)
    {
        if (!IsStrandVisible(i))
        {
            continue;
        }
        std::int32_t f = 0, c = 0;
        pass.Span(i, f, c);
        if (c < 1)
        {
            continue;
        }
        const std::int32_t lastPoint = f + c - 1;
        const float* p0 = pass.Vertex(f);
        // A one-point strand looks at the next strand's root; the last strand has none.
        const float* p1 = f + 1 < pass.vertexCount ? pass.Vertex(f + 1) : p0;
        const Float3 d0 = Sub(p1, p0);
        std::uint64_t signature = 31 * pass.idSignature + HashPoint(pass.Vertex(lastPoint));
        signature = 31 * signature + HashPoint(pass.Vertex(f + c / 2));
        Float3 orientation{1.0f, 0.0f, 0.0f};
        if (pass.orientationNeeded)
        {
            if (pass.transforms != nullptr)
            {
                const float* t = pass.transforms[i].data();
                orientation = {t[0], t[1], t[2]};
            }
            if (pass.orientations != nullptr)
            {
                Store4(pass.orientations, std::size_t(i), orientation.data(), 0.0f);
            }
            signature = 31 * signature + HashPoint(orientation.data());
        }
        if (pass.widths != nullptr)
        {
            float sum = 0.0f;
            for (std::int32_t j = f; j <= lastPoint; ++j)
            {
                sum += pass.widths[j];
            }
            signature = 31 * signature + HashFloat(sum);
        }
        if (strandSignatures_[std::size_t(i)] == signature)
        {
            continue;
        }
        strandSignatures_[std::size_t(i)] = signature;
        if (pass.overlayColors != nullptr && pass.ids != nullptr)
        {
            color = GetOverlayColor(std::int64_t(pass.ids[i]));
        }
        Float3 previous{p0[0] - d0[0], p0[1] - d0[1], p0[2] - d0[2]};
        for (std::int32_t j = f; j <= lastPoint; ++j)
        {
            const float* point = pass.Vertex(j);
            const float* next = pass.Vertex(std::min(j + 1, lastPoint));
            const Float3 forward = std::isnan(next[0]) ? Float3{0.0f, 0.0f, 0.0f} : Sub(next, point);
            const Float3 back = Sub(point, previous.data());
            const Float3 direction{back[0] + forward[0], back[1] + forward[1], back[2] + forward[2]};
            const float halfWidth = pass.widths != nullptr ? 0.5f * pass.widths[j] : 0.5f;
            WriteStrandPoint(pass, std::size_t(j), v, i, point, direction, halfWidth, orientation, color);
            previous = {point[0], point[1], point[2]};
        }
    }
    if (pass.triangles != nullptr)
    {
        WriteStrandIndices(pass, first, last);
    }
}

void HairDisplayBuffers::WriteStrandPoint(const StrandPass& pass, std::size_t j, std::size_t v, int strand,
                                          const float* point, const Float3& direction, float halfWidth,
                                          const Float3& orientation, const Float3& color)
{
    if (pass.overlayColors != nullptr)
    {
        Store3(pass.overlayColors, j, color);
        Store3(pass.overlayColors, v + j, color);
    }
    if (pass.gpuMode)
    {
        if (pass.strandPoints != nullptr)
        {
            Store4(pass.strandPoints, j, point, halfWidth);
        }
        if (pass.segmentDirections != nullptr)
        {
            Store4(pass.segmentDirections, j, direction.data(), float(strand));
        }
        return;
    }
    const Float3 look = pass.cameraFacingHair ? Sub(point, pass.viewPoint.data()) : orientation;
    const Float3 side = Normalize(Cross(direction, look));
    if (pass.positions != nullptr)
    {
        Store3(pass.positions, j,
               {point[0] - halfWidth * side[0], point[1] - halfWidth * side[1], point[2] - halfWidth * side[2]});
        Store3(pass.positions, v + j,
               {point[0] + halfWidth * side[0], point[1] + halfWidth * side[1], point[2] + halfWidth * side[2]});
    }
    if (pass.normals != nullptr)
    {
        const Float3 normal = Normalize(Cross(direction, Cross(direction, look)));
        Store3(pass.normals, j, normal);
        Store3(pass.normals, v + j, normal);
    }
    if (pass.tangents != nullptr)
    {
        const Float3 tangent = Normalize(direction);
        Store3(pass.tangents, j, tangent);
        Store3(pass.tangents, v + j, tangent);
    }
    if (pass.bitangents != nullptr)
    {
        Store3(pass.bitangents, j, side);
        Store3(pass.bitangents, v + j, side);
    }
}

void HairDisplayBuffers::WriteStrandIndices(const StrandPass& pass, int first, int last)
{
    const std::uint32_t v = std::uint32_t(pass.vertexCount);
    for (int k = first; k < last; ++k)
    {
        std::int32_t f = 0, c = 0;
        pass.Span(k, f, c);
        if (c < 2)
        {
            continue;
        }
        const std::int64_t offset = 6 * (std::int64_t(f) - k);
        const std::int64_t entries = 6 * std::int64_t(c - 1);
        if (offset < 0 || offset + entries > pass.indexCount)
        {
            continue;
        }
        std::uint32_t* triangles = pass.triangles + offset;
        std::uint32_t* lines = pass.lines + offset;
        if (!IsStrandVisible(k))
        {
            std::fill_n(triangles, entries, 0u);
            std::fill_n(lines, entries, 0u);
            continue;
        }
        for (std::int32_t m = 0; m < c - 1; ++m)
        {
            const std::uint32_t d = std::uint32_t(f + m), e = v + d;
            const std::uint32_t tri[6] = {d, d + 1, e, e, d + 1, e + 1};
            const std::uint32_t line[6] = {d, d + 1, 0, 0, e + 1, e};
            std::copy_n(tri, 6, triangles + 6 * m);
            std::copy_n(line, 6, lines + 6 * m);
        }
    }
}

void HairDisplayBuffers::CommitHairSlots(bool fullRefill)
{
    for (const int slot :
         {Positions, Normals, Tangents, Bitangents, StrandOrientations, StrandPoints, SegmentDirections, OverlayColors})
    {
        Vertex(slot).Commit();
    }
    if (fullRefill)
    {
        Index(RibbonLines).Commit();
        Index(RibbonTriangles).Commit();
    }
}

void HairDisplayBuffers::FillTextureChannelBuffers(const IHair& hair, int channels, std::int32_t vertexCount,
                                                   bool parallel)
{
    const std::int32_t ribbonCount = 2 * vertexCount;
    std::vector<std::vector<Vector3>> uvw(static_cast<std::size_t>(channels));
    std::vector<float*> targets(std::size_t(channels), nullptr);
    for (int i = 0; i < channels; ++i)
    {
        uvw[std::size_t(i)] = ReadTextureChannel(hair, i, vertexCount);
        VertexBufferSlot& slot = Vertex(Texture2D + i);
        if (slot.Prepare(ribbonCount, true))
        {
            targets[std::size_t(i)] = slot.GetMappedPointer();
        }
    }
    const std::size_t v = std::size_t(vertexCount);
    const bool passed = ParallelFor(
        0, vertexCount,
        [&](int first, int last)
        {
            for (int i = 0; i < channels; ++i)
            {
                float* target = targets[std::size_t(i)];
                if (target == nullptr)
                {
                    continue;
                }
                for (int j = first; j < last; ++j)
                {
                    const Vector3& value = uvw[std::size_t(i)][std::size_t(j)];
                    const std::size_t left = 2 * std::size_t(j), right = 2 * (v + std::size_t(j));
                    target[left] = value[0];
                    target[left + 1] = value[1];
                    target[right] = value[0];
                    target[right + 1] = value[1];
                }
            }
        },
        parallel ? 1 : vertexCount);
    if (!passed)
    {
        ZANTIV_LOG_ERROR("The hair's texture coordinates were not filled completely");
    }
    for (int i = 0; i < channels; ++i)
    {
        Vertex(Texture2D + i).Commit();
    }
    textureChannelCount_ = channels;
}

void HairDisplayBuffers::FillTexture3DChannel(const IHair& hair, int channel)
{
    if (channel < 0 || channel >= TextureChannelCount)
    {
        return;
    }
    VertexBufferSlot& slot = Vertex(Texture3D + channel);
    const std::int32_t vertexCount = lastVertexCount_;
    if (vertexCount <= 0 || hair.GetVertexCount() != vertexCount || slot.GetCount() == 2 * vertexCount)
    {
        return;
    }
    const std::vector<Vector3> uvw = ReadTextureChannel(hair, channel, vertexCount);
    if (!slot.Prepare(2 * vertexCount, true))
    {
        return;
    }
    float* out = slot.GetMappedPointer();
    const std::size_t v = std::size_t(vertexCount);
    for (std::size_t j = 0; j < v; ++j)
    {
        for (const std::size_t k : {j, v + j})
        {
            out[3 * k] = uvw[j][0];
            out[3 * k + 1] = uvw[j][1];
            out[3 * k + 2] = uvw[j][2];
        }
    }
    slot.Commit();
}

int HairDisplayBuffers::DispatchComputeShader(GpuRibbonProgram& program, int pointCount,
                                              const std::array<float, 3>& viewPoint, bool cameraFacingHair,
                                              bool cameraFacingNormals)
{
    GpuRibbonProgram::Buffers buffers;
    buffers.positions = &Vertex(Positions);
    buffers.normals = &Vertex(Normals);
    buffers.tangents = &Vertex(Tangents);
    buffers.bitangents = &Vertex(Bitangents);
    buffers.strandPoints = &Vertex(StrandPoints);
    buffers.segmentDirections = &Vertex(SegmentDirections);
    buffers.orientations = &Vertex(StrandOrientations);
    const int groups =
        program.DispatchComputeShader(pointCount, viewPoint.data(), cameraFacingHair, cameraFacingNormals, buffers);
    if (groups < 0)
    {
        // The ribbons may be half written: the next fill makes them again.
        ForceFullRefill();
    }
    return groups;
}

void HairDisplayBuffers::ReleaseBuffers()
{
    glFinish();
    for (auto& slot : indexSlots_)
    {
        slot->Release();
    }
    for (auto& slot : vertexSlots_)
    {
        slot->Release();
    }
    guideColorCount_ = 0;
}

void HairDisplayBuffers::ReleaseHairBuffers()
{
    glFinish();
    for (int slot = 0; slot < IndexSlotCount; ++slot)
    {
        if (slot == RibbonTriangles || slot == RibbonLines)
        {
            Index(slot).Release();
        }
    }
    for (int slot = 0; slot < VertexSlotCount; ++slot)
    {
        if (slot != GuidePositions && slot != GuideColors)
        {
            Vertex(slot).Release();
        }
    }
}

bool HairDisplayBuffers::PopulateGuideBuffers(HairAndGuidesShapeCommon& cache, GuidesShapeOverrideLogic& logic)
{
    const auto n = std::int32_t(cache.positions_.size());
    if (n == 0)
    {
        return false;
    }
    const auto a = std::int32_t(cache.nonActiveControlPoints_.size());
    const auto b = std::int32_t(cache.activeControlPoints_.size());
    const auto p = std::int32_t(cache.controlPointInfluence_.size());
    const std::int32_t total = n + a + b + p;
    VertexBufferSlot& positions = Vertex(GuidePositions);
    if (!positions.Prepare(total, hiddenChanged_ || total != lastGuidePointTotal_))
    {
        return false;
    }
    FillGuideColors(cache, logic, total);
    float* out = positions.GetMappedPointer();
    for (const auto* list : {&cache.positions_, &cache.nonActiveControlPoints_, &cache.activeControlPoints_,
                             &cache.controlPointInfluence_})
    {
        for (const Vector3& point : *list)
        {
            *out++ = point[0];
            *out++ = point[1];
            *out++ = point[2];
        }
    }
    FillGuideIndices(cache, n, a, b, p);
    positions.Commit();
    lastGuidePointTotal_ = total;
    return true;
}

void HairDisplayBuffers::FillGuideColors(HairAndGuidesShapeCommon& cache, GuidesShapeOverrideLogic& logic,
                                         std::int32_t total)
{
    MVertexBuffer* buffer = Vertex(GuideColors).ProvideBuffer(total);
    if (buffer == nullptr || !logic.FillColorStream(cache, *buffer))
    {
        return;
    }
    // The control points after the strand vertices get the base colour, so that every point has one.
    const std::int32_t filled = std::int32_t(buffer->vertexCount());
    if (filled < total)
    {
        const MColor& c = cache.baseColor_;
        std::vector<float> rest(std::size_t(total - filled) * 4);
        for (std::size_t i = 0; i < rest.size(); i += 4)
        {
            rest[i] = c.r;
            rest[i + 1] = c.g;
            rest[i + 2] = c.b;
            rest[i + 3] = c.a;
        }
        buffer->update(rest.data(), unsigned(filled), unsigned(total - filled), false);
    }
}

void HairDisplayBuffers::FillGuideIndices(const HairAndGuidesShapeCommon& cache, std::int32_t n, std::int32_t a,
                                          std::int32_t b, std::int32_t p)
{
    const auto sequence = [&](int slot, std::int32_t count, std::uint32_t start)
    {
        IndexBufferSlot& target = Index(slot);
        if (target.Prepare(count))
        {
            std::uint32_t* out = target.GetMappedPointer();
            for (std::int32_t i = 0; i < count; ++i)
            {
                out[i] = start + std::uint32_t(i);
            }
            target.Commit();
        }
    };
    sequence(NonActiveControlPoints, a, std::uint32_t(n));
    sequence(ActiveControlPoints, b, std::uint32_t(n + a));
    sequence(ControlPointInfluence, p, std::uint32_t(n + a + b));
    sequence(PointTicks, n, 0);
    std::int32_t segments = 0;
    for (const std::int32_t count : cache.strandVertexCounts_)
    {
        segments += std::max(count - 1, 0);
    }
    IndexBufferSlot& lines = Index(GuideLines);
    if (!lines.Prepare(2 * segments))
    {
        return;
    }
    std::uint32_t* out = lines.GetMappedPointer();
    std::uint32_t offset = 0;
    for (const std::int32_t count : cache.strandVertexCounts_)
    {
        for (std::int32_t j = 0; j + 1 < count; ++j)
        {
            *out++ = offset + std::uint32_t(j);
            *out++ = offset + std::uint32_t(j) + 1;
        }
        offset += std::uint32_t(std::max(count, 0));
    }
    lines.Commit();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
