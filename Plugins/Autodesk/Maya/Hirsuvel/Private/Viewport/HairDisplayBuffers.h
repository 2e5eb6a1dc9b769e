// HairDisplayBuffers: the GPU buffers the hair shape's sub-scene override draws, and the passes that fill them. A
// hair becomes flat ribbons (two vertices across every strand point: left vertices first, then right ones) with
// normals, tangents, bitangents, a random colour per strand id and up to eight texture channels, or, for the GPU
// display, the per-point and per-strand inputs of the compute pass that builds the ribbons on the device. Strands
// whose shape did not change since the last fill are skipped by a signature; slow streams are paced by their
// slots. Guides become points, control points and line indices over one position buffer.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/IndexBufferSlot.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/VertexBufferSlot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Zantiv::Hirsuvel
{
class IHair;
struct StrandTopology;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GpuRibbonProgram;
class GuidesShapeOverrideLogic;
struct HairAndGuidesShapeCommon;

/// How one hair fill runs.
struct HairFillSettings
{
    /// Write the compute pass's inputs and run it (needs a program) instead of building ribbons here.
    bool gpuMode = false;
    /// Ribbons face the view point; otherwise each strand's orientation.
    bool cameraFacingHair = true;
    /// GPU normals are built against the view point; otherwise against each strand's orientation.
    bool cameraFacingNormals = true;
    /// Refresh every stream (a brush is at work).
    bool refreshAll = false;
    /// Split the strands over parallel loops (when the process-wide switch allows it).
    bool parallel = true;
    /// The camera position in the hair's object space.
    std::array<float, 3> viewPoint{{0.0f, 0.0f, 0.0f}};
};

class HairDisplayBuffers
{
public:
    static constexpr int TextureChannelCount = 8;

    /// Slots of the vertex streams.
    enum VertexSlot
    {
        GuidePositions,
        GuideColors,
        Positions,
        Normals,
        Tangents,
        Bitangents,
        OverlayColors,
        StrandOrientations,
        StrandPoints,
        SegmentDirections,
        Texture2D,
        Texture3D = Texture2D + TextureChannelCount,
        VertexSlotCount = Texture3D + TextureChannelCount
    };
    /// Slots of the index lists.
    enum IndexSlot
    {
        NonActiveControlPoints,
        ActiveControlPoints,
        ControlPointInfluence,
        PointTicks,
        GuideLines,
        RibbonTriangles,
        RibbonLines,
        IndexSlotCount
    };

    /// Empty slots; the limiters run on the clock (the steady clock when none is given).
    explicit HairDisplayBuffers(RefreshLimiter::Clock clock = {});
    ~HairDisplayBuffers();
    HairDisplayBuffers(const HairDisplayBuffers&) = delete;
    HairDisplayBuffers& operator=(const HairDisplayBuffers&) = delete;

    VertexBufferSlot& Vertex(int slot) { return *vertexSlots_[std::size_t(slot)]; }
    IndexBufferSlot& Index(int slot) { return *indexSlots_[std::size_t(slot)]; }

    /// Turns the hair's hidden strands into the visibility mask before a hair fill; notes whether the time or the
    /// hidden set changed. Without hair nothing changes. The cache is told to draw two vertices per point.
    void PrepareStrandVisibility(const Zantiv::Hirsuvel::IHair* hair, double time, HairAndGuidesShapeCommon& cache);
    /// Fills the ribbon (or compute input), colour, texture and index buffers from the hair's object-space points
    /// and, in GPU mode, runs the program. False when nothing was filled: no strands or vertices, or the position
    /// (or strand point and direction) buffers cannot be mapped; the previous buffers then stay as they were.
    bool PopulateHairBuffers(const Zantiv::Hirsuvel::IHair& hair, const HairFillSettings& settings,
                             GpuRibbonProgram* program);
    /// Fills the guide position, colour, point and line buffers from the cache. False when the cache has no guide
    /// points or the position buffer cannot be mapped.
    bool PopulateGuideBuffers(HairAndGuidesShapeCommon& cache, GuidesShapeOverrideLogic& logic);
    /// Runs the compute pass over the strand inputs of the last fill for the view point; the work groups
    /// dispatched, 0 when nothing ran, -1 when it timed out (the next fill then rebuilds everything).
    int DispatchComputeShader(GpuRibbonProgram& program, int pointCount, const std::array<float, 3>& viewPoint,
                              bool cameraFacingHair, bool cameraFacingNormals);
    /// Fills 3D texture channel slot i with the hair's (u, v, w) of channel i (left and right vertices alike) unless
    /// it already holds them for the last fill; zeros where the hair has no such channel.
    void FillTexture3DChannel(const Zantiv::Hirsuvel::IHair& hair, int channel);
    /// Waits for the GPU, then empties every slot.
    void ReleaseBuffers();
    /// Waits for the GPU, then empties the slots of the hair ribbons. The guides' slots stay: the guide items keep
    /// naming their buffers while the hair is drawn, and get new ones at the next guide fill.
    void ReleaseHairBuffers();
    /// Makes the next hair fill rebuild everything.
    void ForceFullRefill() { lastRibbonVertexCount_ = 0; }
    /// Guides were filled: the ribbons are gone from the drawn buffers.
    void ForgetHairFill() { lastRibbonVertexCount_ = 0; }
    /// Hair was filled: the guide positions are no longer drawn.
    void ForgetGuideFill() { lastGuidePointTotal_ = 0; }

    bool IsStrandVisible(int strand) const;
    bool WasHiddenChanged() const { return hiddenChanged_; }
    bool WasTimeChanged() const { return timeChanged_; }
    /// The animation time of the last visibility pass.
    double GetLastTime() const { return lastTime_; }
    bool WasLastFillFull() const { return lastFillFull_; }
    bool GetGpuModeOfLastFill() const { return gpuModeOfLastFill_; }
    std::int32_t GetVertexCountOfLastFill() const { return lastVertexCount_; }
    std::int32_t GetRibbonVertexCountOfLastFill() const { return lastRibbonVertexCount_; }
    std::int32_t GetGuidePointTotalOfLastFill() const { return lastGuidePointTotal_; }
    std::int32_t GetTextureChannelCount() const { return textureChannelCount_; }
    const std::vector<std::uint64_t>& GetStrandSignatures() const { return strandSignatures_; }
    /// Bytes reserved by the visibility mask and the strand signatures.
    std::int64_t GetMemoryUsage() const;

    /// The overlay colour of a strand id: one of 30 random colours (ids 30 apart share one).
    static std::array<float, 3> GetOverlayColor(std::int64_t id);

private:
    struct HairArrays;
    struct StrandPass;

    using Float3 = std::array<float, 3>;

    void RebuildVisibility(const Zantiv::Hirsuvel::IHair& hair, int strandCount,
                           const std::unordered_set<unsigned>& hidden);
    /// Reads the hair's points (object space), widths, topologies, transforms and ids; false when the points
    /// cannot be read or a strand lies outside them.
    bool ReadHair(const Zantiv::Hirsuvel::IHair& hair, std::int32_t vertexCount, std::int32_t strandCount);
    static bool SpansFit(const std::vector<Zantiv::Hirsuvel::StrandTopology>& topologies, std::int32_t vertexCount);
    StrandPass MakeStrandPass(const Zantiv::Hirsuvel::IHair& hair, const HairFillSettings& settings,
                              std::int32_t vertexCount, bool orientationNeeded);
    void SetPassTargets(StrandPass& pass);
    static void WriteStrandPoint(const StrandPass& pass, std::size_t j, std::size_t v, int strand, const float* point,
                                 const Float3& direction, float halfWidth, const Float3& orientation,
                                 const Float3& color);
    bool PrepareStreams(const HairFillSettings& settings, bool& fullRefill, bool refreshAll, bool orientationNeeded,
                        std::int32_t vertexCount, std::int32_t strandCount);
    bool PrepareRetried(VertexBufferSlot& slot, std::int32_t count, bool force, bool& fullRefill);
    void FillTextureChannelBuffers(const Zantiv::Hirsuvel::IHair& hair, int channels, std::int32_t vertexCount,
                                   bool parallel);
    void RunStrandPass(const StrandPass& pass, int first, int last);
    void WriteStrandIndices(const StrandPass& pass, int first, int last);
    void CommitHairSlots(bool fullRefill);
    void FillGuideIndices(const HairAndGuidesShapeCommon& cache, std::int32_t n, std::int32_t a, std::int32_t b,
                          std::int32_t p);
    void FillGuideColors(HairAndGuidesShapeCommon& cache, GuidesShapeOverrideLogic& logic, std::int32_t total);

    std::unique_ptr<HairArrays> arrays_;
    std::vector<std::unique_ptr<VertexBufferSlot>> vertexSlots_;
    std::vector<std::unique_ptr<IndexBufferSlot>> indexSlots_;
    /// One bit per strand, 1 = drawn.
    std::vector<std::uint32_t> visibility_;
    std::size_t maskSize_ = 0;
    std::vector<std::uint64_t> strandSignatures_;
    std::uint64_t strandIdSignature_ = 0;
    std::uint64_t hiddenSignature_ = 0;
    std::int32_t lastHiddenCount_ = 0;
    bool hiddenChanged_ = false;
    bool timeChanged_ = false;
    bool lastFillFull_ = false;
    double lastTime_ = 0.0;
    bool gpuModeOfLastFill_ = false;
    std::int32_t lastVertexCount_ = 0;
    std::int32_t lastRibbonVertexCount_ = 0;
    std::int32_t lastGuidePointTotal_ = 0;
    std::int32_t guideColorCount_ = 0;
    std::int32_t textureChannelCount_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
