// Hair: the hair and guides object of the Maya layer. Every hair value that travels between the plug-in's nodes is
// a Hair held through a shared pointer. Its data and persistence are CommonHair's; it adds the host-typed
// operations of the older interfaces, the guide face IGuides2, an instance number by which viewport code detects
// new contents, display hints for guides, the legacy chunks that stored host points and matrices, references on
// the distribution mesh's access, memory reporting and membership of the process-wide hair registry.
#pragma once

#include "NativeTools/IActiveComponent.h"
#include "Plugins/Hirsuvel/Private/CommonHair.h"
#include "Plugins/Hirsuvel/Private/IGuides.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Profile
{
class MemoryUsageRegistry;
} // namespace Zantiv::Profile

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using Zantiv::Plugins::Hirsuvel::IGuides;
using Zantiv::Plugins::Hirsuvel::IGuides2;
using Zantiv::Plugins::Hirsuvel::StrandFlags;

class Hair : public Zantiv::Plugins::Hirsuvel::CommonHair, public IGuides2, public Zantiv::Profile::IActiveComponent
{
public:
    using HairBase = Zantiv::Plugins::Hirsuvel::HairBase;
    using IHair__deprecated = Zantiv::Plugins::Hirsuvel::IHair__deprecated;
    using StrandChannelName = Zantiv::Hirsuvel::StrandChannelName;

    // Chunks of older files that stored host types; read, never written.
    enum LegacyChunkId : std::uint16_t
    {
        ChunkId_LegacyVertices = 101,           ///< u32 n, n points of four doubles
        ChunkId_LegacyStrandTransforms = 104,   ///< u32 n, n 4x4 matrices of doubles, row after row
        ChunkId_LegacyTextureCoordinates = 107, ///< u32 n, n points of four doubles
    };

    // Display hint bits.
    static constexpr std::uint32_t ShowColorGuides = 32;

    // The version the older interface reports.
    static constexpr int InterfaceVersion = 2410;

    // One shared array of the hair, as memory reports see it.
    struct ArrayUsage
    {
        const char* name;
        const void* holder; ///< the shared value's identity
        std::weak_ptr<const void> weakHolder;
        long sharers;                 ///< holders sharing the value, this one included
        const void* data;             ///< null where the array has no single address
        std::int64_t estimatedBytes;  ///< capacity in bytes as the estimate and the hair registry count it
        std::int64_t registeredBytes; ///< the size a registration reports
    };

    // An empty hair with a new instance number, offered to the hair registry.
    Hair();
    // Shares the other hair's arrays (Assign), then takes a new instance number.
    Hair(const Hair& other);
    // Shares the other hair's arrays and takes over its guides, flag arrays, instance number, hash and hints; the
    // other hair is left with a new instance number.
    Hair(Hair&& other);
    Hair& operator=(const Hair&) = delete;
    Hair& operator=(Hair&&) = delete;
    // Leaves the hair registry, then releases everything.
    ~Hair() override;

    // Makes this hair's contents equal to the other's (arrays shared copy-on-write, the mesh access reference
    // shared) while keeping this hair's instance number.
    void Assign(const Hair& other);
    // Gives an empty hair the defaults of guides: surface dependency, strand transforms and topology, the vertex
    // look-up table, and one root channel named "Selection".
    void InitializeAsGuides();

    std::uint64_t GetInstanceNumber() const { return instanceNumber_; }

    // Display hints (bits are never cleared; copies carry them).
    void AddDisplayFlags(std::uint32_t bits) { displayFlags_ |= bits; }
    bool HasDisplayFlags(std::uint32_t bits) const { return (displayFlags_ & bits) != 0; }
    void SetGuidesWidth(float width) { guidesWidth_ = width; }
    float GetGuidesWidth() const { return guidesWidth_; }

    // IHair ------------------------------------------------------------------------------------------------------

    // A new plain hair (no guide defaults, whatever this hair is).
    HairBaseSA* CreateNew() const override;
    // The operations below change root data and so forget the cached root-data hash.
    void CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                  bool copyTextureCoordinates, bool copyChannels) override;
    void SetStrandCount(int count) override;
    void SetStrandChannelCount(StrandDataType type, int count) override;
    bool SetStrandChannelData(StrandDataType type, int channel, int firstElement, int count,
                              const float* values) override;
    bool DeleteStrandChannels(StrandDataType type, const int* channelIndices, int count) override;
    bool DeleteStrands(const unsigned* values, int count) override;
    bool Load(IChunkInputStream& stream) override;
    // Reads the legacy chunks; hands every other chunk to CommonHair. A legacy chunk whose count does not fit its
    // payload (checked before anything is allocated) or whose records cannot be read gives false.
    bool LoadChunk(IInputChunk& chunk, std::uint32_t version) override;

    // Older interface --------------------------------------------------------------------------------------------

    using HairBase::CopyFrom;
    using HairBase::SetVertexCount;
    // Copies the eight settings of the older interface, then (copyStrands) the distribution mesh, its access
    // reference, the guides and the global point count, (copyVertices) the bounding box and texture coordinates,
    // the use of strand ids, and ends with HairBase's older CopyFrom.
    void CopyFrom(const IHair__deprecated& other, bool copyVertices, bool copyStrands, bool copySelections,
                  bool copyChannels) override;
    float GetPerStrandRotationAngle(int strandIndex) const override;
    void SetPerStrandRotationAngle(int strandIndex, float angle) override;
    // Reported as deprecated on every call.
    IHair__deprecated* GetGuidesDeprecated() override;
    // Reported as deprecated; the hair takes ownership of the given hair (null: no guides). A hair of another
    // class than HairBase is reported and not taken.
    void SetGuidesDeprecated(IHair__deprecated* guides) override;
    unsigned GetStrandPointCount(int strandIndex) const override;
    void SetVertexCount(int count, bool keepExisting) override;
    IGuides* GetGuidesInterface() override { return this; }
    unsigned GetMappingChannelCount() const override;
    int GetVersion() const override { return InterfaceVersion; }
    // Takes one more reference on the distribution mesh's access; false without a mesh.
    bool UpdateDistributionMesh() override;
    // Drops one reference this hair took on the access; with none left the hair forgets the mesh, so it is never
    // used after its access may be gone. False without a mesh.
    bool ReleaseDistributionMesh() override;
    std::shared_ptr<HairBase> GetGuides() const override { return guides_; }
    void SetGuides(std::shared_ptr<HairBase> guides) override { guides_ = std::move(guides); }

    // The vertex of a strand point: GetFirstVertexIndex(strand) + point (unchecked).
    int GetVertexIndex(int strandIndex, int pointIndex) const;
    // GetVertex__deprecated of that vertex (raises its error).
    const MPoint& GetStrandPointReference(int strandIndex, int pointIndex) const;

    // Legacy drawing, with OpenGL's fixed-function client arrays in the current context ------------------------

    // Draws the strands firstStrand to firstStrand + count - 1 (those the hair has) from their strand-space points,
    // each under its strand transform when the hair has them, as one line strip or as points. The model-view matrix
    // becomes the current matrix; its stack and the vertex array state are as before afterwards.
    void DrawStrands(int firstStrand, int count, bool asPoints) const;
    void DrawAllStrands() const { DrawStrands(0, GetStrandCount(), false); }
    void DrawAllStrandPoints() const { DrawStrands(0, GetStrandCount(), true); }
    // Draws, in one call as points, the object-space strand points whose vertex flag is set.
    void DrawSelectedVertices(const StrandFlags& vertexFlags) const;

    // IGuides2 ---------------------------------------------------------------------------------------------------

    IHair__deprecated* GetHair() override { return this; }
    void DeleteStrands(const StrandFlags& strandFlags) override;
    int GetVertexDataCount() const override;
    void SetVertexDataCount(int count) override;
    void DeleteVertexChannels(const StrandFlags& channelFlags) override;
    float GetVertexData(int channel, int strandIndex, int pointIndex) const override;
    float GetVertexData(int channel, int vertexIndex) const override;
    float GetVertexData__deprecated() override;
    bool SetVertexData(int channel, int strandIndex, int pointIndex, float value) override;
    bool SetVertexData(int channel, int vertexIndex, float value) override;
    void SetVertexDataName(int channel, const std::wstring& name) override;
    std::wstring GetVertexDataName(int channel) const override;
    void SetRootDataCount(int count) override;
    int GetRootDataCount() const override;
    void DeleteRootChannels(const StrandFlags& channelFlags) override;
    void SetRootDataName(int channel, const std::wstring& name) override;
    std::wstring GetRootDataName(int channel) const override;
    float GetRootData(int channel, int strandIndex) const override;
    void SetRootData(int channel, int strandIndex, float value) override;
    float GetRootData__deprecated() override;
    void ReservedOperation() override {}
    const StrandFlags& GetSelectedStrands() override;
    void SetSelectedStrands(const StrandFlags& strandFlags) override;
    float GetRootSelection(int strandIndex) const override { return GetRootData(0, strandIndex); }
    void SetRootSelection(int strandIndex, float value) override { SetRootData(0, strandIndex, value); }
    const StrandFlags& GetVisibleStrands() override;
    void SetVisibleStrands(const StrandFlags& strandFlags) override;
    const StrandFlags& GetUnfrozenStrands() override;
    void SetUnfrozenStrands(const StrandFlags& strandFlags) override;
    void SetAllVertexData(int channel, float value) override;
    std::uint64_t GetRootDataHash() override;

    // Memory -----------------------------------------------------------------------------------------------------

    // Counter 2: the memory of the shared arrays (context: a MemoryUsageRegistry or null); -1 for other counters.
    std::int64_t GetValue(std::int32_t id, void* context) override;
    // Each array's capacity divided among the holders sharing it, plus the guides' estimate divided among theirs.
    std::int64_t EstimateMemoryUsage() const;
    // The arrays in report order.
    std::vector<ArrayUsage> GetArrayUsage() const;

protected:
    // A view of the plug-in's mesh adapters (PolygonMeshSA) over the same access, holding a reference on the
    // access for as long as it lives, so that no node's view needs to outlive the hairs it made; null for a view of
    // another kind.
    std::shared_ptr<IPolygonMeshSA> ShareDistributionMesh(const IPolygonMeshSA& mesh) const override;

private:
    // Registers every array and the guides; only first registrations add their size.
    std::int64_t ReportMemory(Zantiv::Profile::MemoryUsageRegistry& registry);
    // True when the strand and point name a vertex of the hair; otherwise reported.
    bool IsStrandPointInRange(int strandIndex, int pointIndex) const;
    bool LoadLegacyPoints(IInputChunk& chunk, std::vector<Vector3>& points) const;
    bool LoadLegacyStrandTransforms(IInputChunk& chunk);
    // Fills the flags with one bit per strand, every bit `initial`, then flips the bits of the listed strands.
    void FillStrandFlags(StrandFlags& flags, bool initial, const Zantiv::Core::Shared<std::vector<unsigned>>& ids);
    // The ids (or indices) of the strands whose flag equals `wanted`, in index order.
    std::vector<unsigned> CollectStrands(const StrandFlags& flags, bool wanted) const;

    std::shared_ptr<HairBase> guides_;
    std::uint64_t instanceNumber_ = 0;
    std::uint64_t rootDataHash_ = 0;
    StrandFlags selectedStrandFlags_;
    StrandFlags visibleStrandFlags_;
    StrandFlags unfrozenStrandFlags_;
    std::uint32_t displayFlags_ = 0;
    float guidesWidth_ = 1.0f;
    // References this hair holds on its distribution mesh's access (shared by copies).
    std::vector<std::shared_ptr<void>> meshReferences_;
    // Whether the hair registry took this hair in when it was made (only then does it have to leave).
    bool registered_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
