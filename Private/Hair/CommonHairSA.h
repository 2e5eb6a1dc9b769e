// CommonHairSA: the host-independent hair object. It stores every array of the hair data model in copy-on-write
// holders and implements the array operations of IHair, strand deletion and the topology hash. Copying a hair
// (CopyFrom) only shares arrays; the first write to an array clones only that array.
//
// The host layer derives its hair classes from it (CreateNew stays abstract here).
#pragma once

#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandIdFoldMemo.h"
#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/UnsetVector.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class CommonHairSA : public HairBaseSA
{
public:
    ~CommonHairSA() override;

    // IHair ------------------------------------------------------------------------------------------------------
    void CopyFrom(const IHair& source, bool copyVertices, bool copyTopology, bool copySelection,
                  bool copyTextureCoordinates, bool copyChannels) override;
    int GetStrandCount() const override;
    void SetStrandCount(int count) override;
    int GetVertexCount() const override { return int(vertices_.Read().size()); }
    void SetVertexCount(int count) override;
    bool GetVertices(int first, int count, Vector3* out, int space) const override;
    bool SetVertices(int first, int count, const Vector3* values, int space) override;
    bool GetVertexStrandIndices(int firstVertex, int count, int* out) const override;
    bool ValidateVertexStrandIndices() override;
    bool GetStrandPointCounts(int firstStrand, int count, int* out) const override;
    bool GetStrandFirstVertexIndices(int firstStrand, int count, int* out) const override;
    void SetUsesStrandIds(bool on) override;
    bool GetStrandIds(int first, int count, unsigned* out) const override;
    bool SetStrandIds(int first, int count, const unsigned* ids) override;
    bool GetStrandIndices(const unsigned* ids, int count, int* out) const override;
    bool IsStrandIdMappingValid() const override { return true; }
    bool GetSurfaceDependencies(int first, int count, MeshSurfacePosition* out) const override;
    bool SetSurfaceDependencies(int first, int count, const MeshSurfacePosition* positions) override;
    bool GetGuideDependencies(int first, int count, GuideDependency* out) const override;
    bool SetGuideDependencies(int first, int count, const GuideDependency* records) override;
    bool GetStrandTopologies(int first, int count, StrandTopology* out) const override;
    bool SetStrandTopologies(int first, int count, const StrandTopology* records) override;
    bool GetStrandToObjectTransforms(int first, int count, StrandTransform* out) const override;
    bool SetStrandToObjectTransforms(int first, int count, const StrandTransform* transforms) override;
    void SetUsingPerStrandRotationAngles(bool on) override;
    bool GetPerStrandRotationAngles(int first, int count, float* out) const override;
    bool SetPerStrandRotationAngles(int first, int count, const float* angles) override;
    void SetHasWidths(bool on) override;
    bool GetWidths(int firstVertex, int count, float* out) const override;
    bool SetWidths(int firstVertex, int count, const float* widths) override;
    int GetTextureCoordinateChannelCount() const override { return int(textureCoordinates_.Read().size()); }
    void SetTextureCoordinateChannelCount(int count) override;
    StrandDataType GetTextureCoordinateChannelDataType(int channel) const override;
    bool GetTextureCoordinates(int channel, int first, int count, Vector3* out, StrandDataType type) const override;
    bool SetTextureCoordinates(int channel, int first, int count, const Vector3* values, StrandDataType type) override;
    int GetStrandChannelCount(StrandDataType type) const override;
    bool GetStrandChannelNames(StrandDataType type, int firstChannel, int count, StrandChannelName* out) const override;
    bool GetStrandChannelData(StrandDataType type, int channel, int firstElement, int count, float* out) const override;
    void SetStrandChannelCount(StrandDataType type, int count) override;
    bool SetStrandChannelData(StrandDataType type, int channel, int firstElement, int count,
                              const float* values) override;
    bool SetStrandChannelNames(StrandDataType type, int firstChannel, int count,
                               const StrandChannelName* names) override;
    bool DeleteStrandChannels(StrandDataType type, const int* channelIndices, int count) override;
    int GetSelectedStrandCount() const override { return int(selectedStrandIds_.Read().size()); }
    bool GetSelectedStrandIds(int first, int count, unsigned* out) const override;
    bool SetSelectedStrandIds(const unsigned* ids, int count) override;
    int GetHiddenStrandCount() const override { return int(hiddenStrandIds_.Read().size()); }
    bool GetHiddenStrandIds(int first, int count, unsigned* out) const override;
    bool SetHiddenStrandIds(const unsigned* ids, int count) override;
    int GetFrozenStrandCount() const override { return int(frozenStrandIds_.Read().size()); }
    bool GetFrozenStrandIds(int first, int count, unsigned* out) const override;
    bool SetFrozenStrandIds(const unsigned* ids, int count) override;
    std::uint64_t ComputeTopologyHash() const override;
    void SetHasStrandGroups(bool on) override;
    bool GetStrandGroups(int first, int count, int* out) const override;
    bool SetStrandGroups(int first, int count, const int* groups) override;
    bool DeleteStrands(const unsigned* values, int count) override;

    // The stored vertex array (in GetCoordinateSpace()), read without a copy; valid until the vertex count changes
    // or the array is written. StrandPoints slices it into strands.
    const Vector3* GetStoredVertices() const { return vertices_.Read().data(); }
    // The same for writing in place, after making the array this hair's own (cloned when it is shared). Not to be
    // called from several threads at once; the returned array may then be written from several threads.
    Vector3* GetStoredVerticesForWriting() { return vertices_.Write().data(); }

    // SetVertexCount for a caller that writes every vertex position next: the positions of vertices it adds are
    // left unset instead of zeroed (the other per-vertex arrays are set as SetVertexCount sets them), so that a
    // fresh array is first written by the pass that fills it. Propagates allocation failures.
    void SetVertexCountForOverwrite(int count);
    // The vertex-to-strand table for a pass that writes it whole while it writes the strands: entry v the index of
    // the strand of vertex v. Null when the table is valid or the hair uses no strand topology; else the table,
    // sized to the vertex count with its entries unset, stays invalid (the next reader builds it anew) until
    // EndVertexStrandIndexWrite. Nothing may read the hair's vertex-to-strand indices or change its layout between
    // the two calls. Not to be called from several threads at once. Propagates allocation failures.
    int* BeginVertexStrandIndexWrite();
    // Makes the table written since BeginVertexStrandIndexWrite valid when the strands' vertex ranges follow each
    // other without gaps from vertex 0 to the last vertex (so that the pass wrote every entry); false, leaving it
    // invalid, otherwise.
    bool EndVertexStrandIndexWrite();

    // HairBaseSA -------------------------------------------------------------------------------------------------
    bool GetGuideDependencyEntryCount(int first, int count, int* out) const override;
    bool GetGuideDependencyEntries(int first, int count, int* offsets, unsigned capacity,
                                   GuideDependency2* pairs) const override;
    bool SetGuideDependencyEntries(int first, int count, const unsigned* offsets, int pairCount,
                                   const GuideDependency2* pairs) override;
    bool GetRootPositions(int first, int count, Vector3* out) const override;
    const StrandTransform* GetStrandToObjectTransformsInPlace(int first, int count) const override;
    const MeshSurfacePosition* GetSurfaceDependenciesInPlace(int first, int count) const override;
    // The ids of strands [first, first + count) where the hair keeps them (what GetStrandIds would copy), valid until
    // the ids or the strand count change; nullptr for a range outside the ids or an empty one.
    const unsigned* GetStrandIdsInPlace(int first, int count) const;
    // Every strand's guide entries where the hair keeps them: each strand's first entry (a strand has the entries up
    // to the next strand's first, the last strand those up to pairCount) and the entries themselves, valid until the
    // entries or the strand count change. False, leaving the arguments as they were, when the hair keeps no table
    // of every strand.
    bool GetGuideEntriesInPlace(const unsigned*& firstEntries, const GuideDependency2*& pairs,
                                std::size_t& pairCount) const;

    // Makes this hair's strand ids those of source, shared until either hair writes them, when both use ids for
    // as many strands and every one of source's is set (distinct within source, they are distinct here): what
    // SetStrandIds(0, count, source's ids) gives, without a copy or a check of every id. False, changing nothing,
    // otherwise. Not while this hair's ids are read from another thread.
    bool ShareStrandIdsOf(const CommonHairSA& source);
    // The same for the guide entry tables, when source's give every one of this hair's strands its entries from
    // entry 0 on, the strands' first entries never decreasing: what SetGuideDependencyEntries(0, count, source's
    // first entries, source's entry count, source's entries) gives. False, changing nothing, otherwise.
    bool ShareGuideEntriesOf(const CommonHairSA& source);

    // The strand offsets of the hair's current layout, as StrandOffsets::Read gives them: read on the first request
    // after the layout changed (the strand or vertex count, the topologies, the point count of every strand, a copy
    // from another hair) and shared by later requests until it changes again; offsets of an older layout stay as
    // they were. A read that threw is not kept. Thread-safe for readers; propagates allocation failures.
    StrandOffsets GetStrandOffsets() const;

protected:
    CommonHairSA();

    std::uint64_t GetSurfaceDependencyVersion() const override { return surfaceDependencyVersion_.load(); }
    Vector3* GetVerticesForConversion() override { return vertices_.Write().data(); }
    Vector3* GetPerStrandTextureCoordinatesForWriting(int channel) override;
    StrandTransform* GetStrandToObjectTransformsForWriting(int first, int count) override;

    // The id-to-index map, built from the ids first when a bulk write of ids left it out of date (readers may call
    // this from several threads). Propagates allocation failures.
    const std::unordered_map<unsigned, int>& GetStrandIdMap() const;
    // SetVertexCount and SetVertexCountForOverwrite: the positions of added vertices zeroed or left unset.
    void ResizeVertexArrays(int count, bool zeroPositions);
    // Empties the vertex-to-strand table (it is rebuilt on demand).
    void InvalidateVertexStrandIndices();
    // Builds the vertex-to-strand table when topology is used and it is stale (thread-safe); false when the
    // topology could not be read.
    bool EnsureVertexStrandIndices() const;
    // The description list and value array of a channel type (0 per strand, anything else per vertex).
    std::vector<StrandChannelInformation>& Descriptions(StrandDataType type);
    const std::vector<StrandChannelInformation>& Descriptions(StrandDataType type) const;
    Core::Shared<std::vector<float>>& ChannelData(StrandDataType type);
    const Core::Shared<std::vector<float>>& ChannelData(StrandDataType type) const;
    int ChannelElementCount(StrandDataType type) const;
    // Resizes the guide entry tables to strandCount strands (new strands get no entries).
    void ResizeGuideEntryTables(int strandCount);
    // Replaces the entries of strands [first, first + count) by newCounts[i] entries each, returning the index of
    // the first entry of strand first; later strands' entry indices are shifted. The new entries' values are left
    // for the caller to write (entries added after every other strand's are left unset). Called under the guide
    // lock.
    unsigned ReplaceGuideEntries(int first, int count, const std::vector<unsigned>& newCounts);
    // The same with the strands' entries given as non-decreasing offsets from 0 (strand i has offsets[i + 1] -
    // offsets[i] entries, the last one total - offsets[count - 1]); the indices are set in parallel blocks.
    unsigned ReplaceGuideEntryRange(int first, int count, const unsigned* offsets, std::size_t total);

    Core::Shared<UnsetVector<MeshSurfacePosition>> surfaceDependencies_;
    Core::Shared<UnsetVector<GuideDependency>> oldGuideDependency_;
    mutable std::mutex guideDependency2Mutex_;
    Core::Shared<UnsetVector<unsigned>> guideDependency2Indices_;
    Core::Shared<UnsetVector<GuideDependency2>> guideDependency2Guides_;
    Core::Shared<std::vector<TextureCoordinatesChannel>> textureCoordinates_;
    Core::Shared<UnsetVector<float>> perStrandRotationAngles_;
    std::vector<StrandChannelInformation> perVertexDataDescriptions_;
    Core::Shared<std::vector<float>> perVertexData_;
    std::vector<StrandChannelInformation> perStrandDataDescriptions_;
    Core::Shared<std::vector<float>> perStrandData_;
    Core::Shared<UnsetVector<float>> vertexWidths_;
    Core::Shared<UnsetVector<unsigned>> strandIds_;
    Core::Shared<std::unordered_map<unsigned, int>> strandIdsToIndices_;
    Core::Shared<std::vector<unsigned>> selectedStrandIds_;
    Core::Shared<std::vector<unsigned>> hiddenStrandIds_;
    Core::Shared<std::vector<unsigned>> frozenStrandIds_;
    Core::Shared<UnsetVector<int>> strandGroups_;
    // Made without zeroing: their count changes fill new entries in parallel blocks.
    Core::Shared<UnsetVector<Vector3>> vertices_;
    Core::Shared<UnsetVector<int>> vertexIndices_;
    Core::Shared<UnsetVector<StrandTopology>> strandTopologies_;
    Core::Shared<UnsetVector<StrandTransform>> strandToObjectTransforms_;

private:
    // The strand ids' part of the topology hash for large hairs, kept while the ids stay the same.
    mutable StrandIdFoldMemo idFoldMemo_;

    bool GetIdList(const Core::Shared<std::vector<unsigned>>& list, int first, int count, unsigned* out) const;
    bool SetIdList(Core::Shared<std::vector<unsigned>>& list, const unsigned* ids, int count);
    // Converts the vertices [first, first + count) of values between spaces in place.
    bool ConvertVertices(int first, int count, Vector3* values, int fromSpace, int toSpace) const;
    // DeleteStrands' steps. The strands the values name (ids, or indices without ids) marked once each; gives how
    // many, and sets missing when a value names none.
    int MarkStrandsToDelete(const unsigned* values, int count, std::vector<std::uint8_t>& removedStrands,
                            bool& missing) const;
    // Drops the marked strands from every per-strand array; removedBelow[v] counts the removed vertices below v.
    void CompactStrandArrays(const std::vector<std::uint8_t>& removedStrands, const std::vector<int>& removedBelow,
                             int strandCount, int vertexCount);
    void CompactGuideEntries(const std::vector<std::uint8_t>& removedStrands);
    void CompactStrandIds(const std::vector<std::uint8_t>& removedStrands);
    // Drops the marked vertices from every per-vertex array, and each texture channel by its kind.
    void CompactVertexArrays(const std::vector<std::uint8_t>& removedStrands,
                             const std::vector<std::uint8_t>& removedVertices, int vertexCount);

    mutable std::mutex vertexIndicesMutex_;
    mutable std::atomic<bool> vertexIndicesValid_{false};

    // Brings the id-to-index map up to date with the ids under the map's lock; thread-safe for readers.
    void EnsureStrandIdMap() const;
    // Resizes the ids to count strands (new ones without an id), the map with them while it is up to date.
    void ResizeStrandIdList(int count);
    // Writes ids over [first, first + ids.size()) without the map when the range covers at least half the strands
    // and every id stays distinct: the map is then emptied and rebuilt on the next look-up. False, nothing
    // changed, otherwise.
    bool WriteDistinctStrandIds(int first, Span<const unsigned> ids);

    // While false, strandIdsToIndices_ is out of date and unused: the map of strandIds_ is built on demand.
    mutable std::mutex strandIdMapMutex_;
    mutable std::atomic<bool> strandIdMapValid_{true};

    // What the strand offsets depend on: the count of layout changes (every change of the topologies or counts
    // goes through InvalidateVertexStrandIndices or CopyFrom, which count it), the topology array and the layout
    // values themselves.
    struct LayoutKey
    {
        std::uint64_t changes = 0;
        const void* topologies = nullptr;
        bool usesTopology = false;
        int globalPointCount = 0;
        int strandCount = 0;
        int vertexCount = 0;

        bool operator==(const LayoutKey& other) const;
    };
    LayoutKey GetLayoutKey() const;

    std::atomic<std::uint64_t> layoutChanges_{0};
    // Counts the changes of the surface positions (GetSurfaceDependencyVersion): every write, resize, deletion and
    // copy of them.
    std::atomic<std::uint64_t> surfaceDependencyVersion_{1};
    mutable std::mutex keptOffsetsMutex_;
    mutable std::shared_ptr<const StrandOffsets::Table> keptOffsets_;
    mutable LayoutKey keptOffsetsKey_;
    mutable bool keptOffsetsValid_ = false;
};

} // namespace Hirsuvel
} // namespace Zantiv
