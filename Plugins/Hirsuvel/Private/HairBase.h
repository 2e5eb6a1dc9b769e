// HairBase: the host-side hair base of the plug-in layer. It joins the host-independent hair CommonHairSA with the
// older hair interfaces, keeps the distribution mesh slot and the root-offset map owner, saves and loads the hair's
// flags and settings in chunk streams, and offers the whole-hair operations the nodes use: subsets, strand
// extraction, appending, blending toward another hair, own guides, loading from Alembic archives, guide channel
// merging and point data.
#pragma once

#include "NativeTools/ChunkStreams.h"
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/AlembicIO/AlembicLoader.h"
#include "Private/Hair/CommonHairSA.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Zantiv
{
namespace Hirsuvel
{
class ITextureMapSA;
} // namespace Hirsuvel

namespace Plugins
{
namespace Hirsuvel
{

class HairBase : public Zantiv::Hirsuvel::CommonHairSA, public IHair2__deprecated
{
public:
    using IHair = Zantiv::Hirsuvel::IHair;
    using IPolygonMeshSA = Zantiv::Hirsuvel::IPolygonMeshSA;
    using StrandDataType = IHair::StrandDataType;
    using StrandTransform = Zantiv::Hirsuvel::StrandTransform;
    using Vector3 = Zantiv::Hirsuvel::Vector3;

    // Chunk ids of the flags and settings (the arrays are CommonHair's).
    enum ChunkId : std::uint16_t
    {
        ChunkId_Version = 1,
        ChunkId_UsesStrandTopology = 2,
        ChunkId_UsesVertexLookupTable = 3,
        ChunkId_HasStrandToObjectTransforms = 4,
        ChunkId_HasSurfaceDependency = 5,
        ChunkId_HasGuideDependency = 6,
        ChunkId_UsesTopologyOrientation = 7,
        ChunkId_UsesGlobalStrandPointCount = 8,
        ChunkId_HasTextureCoordinatesLegacy = 9,
        ChunkId_GlobalStrandPointCount = 10,
        ChunkId_UsesPerStrandRotationAngles = 11,
        ChunkId_RootOffsetChannel = 12,
        ChunkId_RootOffsetInvert = 13,
        ChunkId_RootOffsetScale = 14,
        ChunkId_CoordinateSpace = 15,
        ChunkId_Legacy16 = 16,
    };

    // The format version written by Save.
    static constexpr std::uint32_t FormatVersion = 1;

    ~HairBase() override;

    // Names that both interfaces declare, made unambiguous here -----------------------------------------------
    using CommonHairSA::SetSurfaceDependencies;
    using CommonHairSA::SetVertexCount;
    using HairBaseSA::GetBoundingBox;
    using HairBaseSA::GetGlobalStrandPointCount;
    using HairBaseSA::GetPointData3;
    using HairBaseSA::GetVertexToObjectTransform;
    using HairBaseSA::UpdateVertexToObjectTransforms;
    using IHair__deprecated::SetSurfaceDependencies;
    using IHair__deprecated::SetVertexCount;

    // Copies the distribution mesh slot and the guides whatever the flags, then the chosen groups (arrays shared
    // copy-on-write). A source that is not a HairBase raises std::bad_cast before anything changes.
    void CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                  bool copyTextureCoordinates, bool copyChannels) override;
    int GetStrandCount() const override { return CommonHairSA::GetStrandCount(); }
    void SetStrandCount(int count) override { CommonHairSA::SetStrandCount(count); }
    int GetVertexCount() const override { return CommonHairSA::GetVertexCount(); }
    void SetUsesStrandTopology(bool on) override { HairBaseSA::SetUsesStrandTopology(on); }
    bool UsesStrandTopology() const override { return HairBaseSA::UsesStrandTopology(); }
    bool IsUsingPerStrandRotationAngles() const override { return HairBaseSA::IsUsingPerStrandRotationAngles(); }
    void SetUsingPerStrandRotationAngles(bool on) override { CommonHairSA::SetUsingPerStrandRotationAngles(on); }
    void SetGlobalStrandPointCount(int count) override { HairBaseSA::SetGlobalStrandPointCount(count); }
    void InvalidateCaches() override { HairBaseSA::InvalidateCaches(); }

    // Persistence ----------------------------------------------------------------------------------------------

    // Writes the flag and setting chunks (ids 1 to 15) at the stream's current level. False when a chunk could not
    // be opened or written, or the stream is in error.
    virtual bool Save(IChunkOutputStream& stream) const;
    // Reads chunks at the stream's current level until there is none, handing each to LoadChunk (chunk 1 sets the
    // version). Nothing is cleared first: state that no chunk mentions stays. False at the first chunk that cannot
    // be read or is unknown, on a malformed stream, or when a chunk handler throws (the exception is logged); the
    // chunks read before stay applied. Invalidates the caches in every case.
    virtual bool Load(IChunkInputStream& stream);
    // Reads one chunk; version is the value of chunk 1 seen so far (0 before it). An unknown id is logged at
    // Warning level ("Unknown chunk id {}") and gives false.
    virtual bool LoadChunk(IInputChunk& chunk, std::uint32_t version);

    // The texture coordinate a vertex takes when the hair has texture channels but not the one asked for: the
    // value of channel 0 per vertex (w = 1); (0, 0, 0) when it cannot be read. Host classes may answer otherwise.
    virtual MPoint GetDefaultVertexTextureCoordinate(int vertexIndex) const;

    // Older interface: operations implemented at this level ------------------------------------------------------
    void CopyFrom(const IHair__deprecated& other, bool copyVertices, bool copyTopology, bool copySelection,
                  bool copyChannels) override;
    IHair__deprecated* Clone(bool copyVertices, bool copyTopology, bool copySelection,
                             bool copyChannels) const override;
    void UpdateStrandTransformationsFromDistributionMesh__deprecated() override;
    void SetUsesPerStrandTransformations(bool on) override { SetHasStrandToObjectTransforms(on); }
    bool UsesPerStrandTransformations() const override { return HasStrandToObjectTransforms(); }
    MMatrix GetStrandTransform(int strandIndex) const override;
    void SetStrandTransform(int strandIndex, const MMatrix& transform) override;
    void SetStrandTransforms(const MMatrix* transforms, int count, int firstStrand) override;
    void SetKeepsSurfaceDependency(bool on) override { SetHasSurfaceDependency(on); }
    bool KeepsSurfaceDependency() const override { return HasSurfaceDependency(); }
    DistributionMeshSlot& GetDistributionMesh() override { return distributionMesh_; }
    // Takes the mesh the view shows as the hair's distribution mesh (null: none). The hair keeps a view of its own
    // when ShareDistributionMesh makes one, so the caller's view may go at any time; a view of a kind it cannot
    // make (the base knows none) is kept as given and must outlive the hair's use of it.
    void SetDistributionMesh(const DistributionMeshSlot& mesh) override;
    void SetKeepsGuideDependency(bool on) override { hasGuideDependency_ = on; }
    bool KeepsGuideDependency() const override { return hasGuideDependency_; }
    void SetUsesTopologyOrientation(bool on) override { usesTopologyOrientation_ = on; }
    bool UsesTopologyOrientation() const override { return usesTopologyOrientation_; }
    void SetUsesGlobalPerStrandPointCount(bool on) override { usesGlobalStrandPointCount_ = on; }
    bool UsesGlobalPerStrandPointCount() const override { return usesGlobalStrandPointCount_; }
    unsigned GetGlobalStrandPointCount() override { return unsigned(globalStrandPointCount_); }
    MPoint GetVertex(int vertexIndex) const override { return GetVertex__deprecated(vertexIndex); }
    const MPoint& GetVertex__deprecated(int vertexIndex) const override;
    const MPoint* GetVertexArray__deprecated() const override { return nullptr; }
    void SetVertex(int vertexIndex, const MPoint& point) override;
    MPoint GetStrandPoint(int strandIndex, int pointIndex) const override;
    void SetStrandPoint(int strandIndex, int pointIndex, const MPoint& point) override;
    MPoint GetStrandPointInObjectCoordinates(int strandIndex, int pointIndex) const override;
    void SetUsesVertexLookupTable(bool on) override;
    bool UsesVertexLookupTable() const override { return usesVertexLookupTable_; }
    void UpdateBoundingBox() override;
    MBoundingBox GetBoundingBox() override;
    bool GetTextureCoordinates__deprecated2() override;
    MPoint GetVertexTextureCoordinate(int vertexIndex, int channel) const override;
    MPoint GetTextureCoordinate(int strandIndex, int pointIndex, int channel) const override;
    float GetPointData__deprecated() override;
    const StrandTransform* GetVertexToObjectTransform(int vertexIndex) override;
    void UpdateVertexToObjectTransforms() override;
    void ClearVertexToObjectTransforms() override { vertexToObjectTransforms_.Clear(); }
    bool HasTextureCoordinates() const override { return GetTextureCoordinateChannelCount() != 0; }
    void SetHasTextureCoordinates(bool on) override { SetTextureCoordinateChannelCount(on ? 1 : 0); }
    void SetTextureCoordinate(int strandIndex, int pointIndex, const MPoint& value) override;
    void InvalidateStrandTransformations() override { HairBaseSA::InvalidateCaches(); }
    void ValidateStrandTransforms__deprecated() override;

    // Rebuilds the vertex look-up table when it is not marked valid, then marks it valid.
    void EnsureVertexLookupTable();

    // The distribution mesh view of the slot (null when none).
    const IPolygonMeshSA* GetDistributionMeshView() const { return distributionMesh_; }

    // Makes the hair own a root-offset map and sample it for its root offsets (null: no map).
    void SetRootOffsetMap(std::shared_ptr<Zantiv::Hirsuvel::ITextureMapSA> map);
    const std::shared_ptr<Zantiv::Hirsuvel::ITextureMapSA>& GetRootOffsetMapOwner() const
    {
        return rootOffsetMapOwner_;
    }

    // Texture coordinates --------------------------------------------------------------------------------------

    // The texture coordinate of a strand point in a channel, taken from the first source that has it: the hair's
    // channel (per strand at point 0, else per vertex), the hair's first channel per vertex, the distribution mesh
    // at the strand's surface position (third component: the point's place along the strand, 0 at the root and 1
    // at the tip; a strand hanging on another strand takes that strand's root value), the first guide's value, the
    // strand's root position, the point itself. Chains of hanging strands or guides longer than
    // MaximumHangingDepth, and cycles, are reported and give (0, 0, 0). Never fails otherwise: missing data give
    // (0, 0, 0) or fall through to the next source.
    Vector3 ComputeTextureCoordinate(int strandIndex, int pointIndex, int channel) const;
    // The texture coordinate of a vertex: the hair's channel per vertex, else GetDefaultVertexTextureCoordinate
    // when the hair has channels, else ComputeTextureCoordinate of the owning strand; (0, 0, 0) for a vertex
    // without a strand.
    Vector3 ComputeVertexTextureCoordinate(int vertexIndex, int channel) const;

    // Whole-hair operations ------------------------------------------------------------------------------------

    // Copies a reproducible random share of the strands into the target: fraction <= 0.00001 leaves the target
    // unchanged, fraction >= 0.99999 makes it a full copy (texture coordinates included); the same fraction on the
    // same strand count always picks the same strands. A NaN fraction is reported and changes nothing.
    void GetSubset(HairBase& target, float fraction, const IPolygonMeshSA* mesh);
    // Copies the listed strands, in list order, into the target (target strand j is strand indices[j]) with their
    // points, topology, transforms, angles, dependencies, ids, widths, channels and texture coordinates; the
    // target's flags follow this hair's. A strand index outside the hair is reported and changes nothing. Reads and
    // writes whole arrays at once.
    void ExtractStrands(HairBase& target, const int* indices, int count, const IPolygonMeshSA* mesh);
    // Turns guide dependency on and binds strand i to guide i alone (guides i, i, i; weights 0, 0, 0), for hair
    // whose strands are its guides. The strand count stays.
    void SetIdentityGuideDependencies();
    // Appends the other hair's strands after this hair's (the other hair is not changed): points in this hair's
    // coordinate space, topology and transforms as needed, texture channels, data channels matched by name (new
    // names are added; values missing on either side are 0), strand groups when either hair has them, and
    // surface and guide dependencies, transforms and widths when both hairs have them. Appended strand ids are
    // derived from the source id and the seed (MakeAppendedStrandId).
    void AppendHair(const HairBase& other, int seed);
    // Moves each strand toward the source strand with the same id by amount (<= 0.00001: nothing; >= 1: onto it),
    // resampling source strands of another point count. This hair is brought to Object space; the source is not
    // changed. A parallel loop over the source strands; false when a range of them threw (reported; the other
    // strands are blended), true otherwise.
    bool BlendStrandPointsFrom(const HairBase& source, float amount);
    // Switches guide dependency on and makes every strand depend on itself (guide i, weight 0).
    void SetStrandsAsOwnGuides();
    // Adds the guides' data channels of the type (from channel 1 on) whose names this hair lacks; per-strand
    // values come from each strand's first guide (0 when it has none). Per-vertex channels are not supported: with
    // a channel to add and at least one strand, reported and raised as std::logic_error "Assert failed" after the
    // first new channel was added and named.
    void MergeGuideStrandChannelsIntoThisHair(StrandDataType type);
    // Three consecutive channel values of a point (kind 0 per strand, 1 per vertex) or the distribution mesh's
    // colour at the strand's root (kind 2); see HairBaseSA::GetPointData3 for the failures.
    Vector3 GetPointData3(int kind, int firstChannel, int strandIndex, int pointIndex) const;
    // Switches strand ids on and numbers the strands 0, 1, ... n - 1.
    void ResetStrandIds();

    // Replaces the hair's strands by the first sample of the curves of an Alembic archive, or of a numbered
    // sequence of archives named by a frame pattern ("hair.###.abc"), read with the loader's options: object-space
    // points with identity strand transforms, a global point count when every strand has the same number of points
    // (else topology), widths, one texture channel (per vertex when there is a coordinate per vertex, else per
    // strand), strand groups, and the file's strand ids (else 0, 1, ...). No surface or guide dependency. Returns
    // false, logging "Hair object in alembic archive does not have any vertices", when nothing can be loaded, and
    // false with an Error record when the point counts are missing, include a count of 0 or below, or do not add
    // up to the vertices; the hair is unchanged then.
    bool LoadFromFile(const std::wstring& path, const Zantiv::Hirsuvel::AlembicLoader::LoadOptions& options);

    // True when the path names an Alembic file (its extension). Never fails.
    static bool IsAlembicHairFile(std::wstring_view path);

    // The id an appended strand with the given source id receives for a seed: the low 32 bits of
    // s ^ (h + 0x9E3779B9 + (s << 6) + (s >> 2)), s the seed sign-extended to 64 bits, h the 64-bit FNV-1a hash
    // of the id's four little-endian bytes.
    static std::uint32_t MakeAppendedStrandId(std::uint32_t sourceId, int seed);

protected:
    HairBase();

    // A view of the mesh that the given view shows, owned by the returned pointer and usable whatever becomes of
    // the given view; null when the hair cannot make one (the base's answer).
    virtual std::shared_ptr<IPolygonMeshSA> ShareDistributionMesh(const IPolygonMeshSA& mesh) const;
    // Takes the source's distribution mesh, sharing its own view when it has one.
    void CopyDistributionMesh(const HairBase& source);

private:
    struct Extraction;
    struct Appending;

    Vector3 ComputeTextureCoordinate(int strandIndex, int pointIndex, int channel, int depth) const;
    Vector3 ComputeVertexTextureCoordinate(int vertexIndex, int channel, int depth) const;

    DistributionMeshSlot distributionMesh_ = nullptr;
    // The hair's own view, which distributionMesh_ points at; null when the hair keeps a caller's view or none.
    std::shared_ptr<IPolygonMeshSA> distributionMeshOwner_;
    std::shared_ptr<Zantiv::Hirsuvel::ITextureMapSA> rootOffsetMapOwner_;
    std::atomic<bool> vertexLookupTableValid_{false};
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
