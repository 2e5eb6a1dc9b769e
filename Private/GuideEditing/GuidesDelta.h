// GuidesDelta: the recorded edit of a set of guides. Everything one or more tracked edits changed (shapes, created
// guides, modified roots, deleted strands, rotations, channels and their values, groups, selection) is kept by
// strand id, so that the record can be stored as keyed values, merged with later edits and replayed onto guides
// that are regenerated upstream.
#pragma once

#include "NativeTools/Span.h"
#include "Private/GuideEditing/GuidesChangeTypes.h"
#include "Private/Hair/HairRecords.h"
#include "Private/IFunction.h"
#include "Private/Maps/StrandMapSampler.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zantiv
{
class IChunkOutputStream;
class IInputChunk;

namespace Hirsuvel
{

class IHair;
class IPolygonMeshSA;
class IValueReader;
class IValueWriter;

class GuidesDelta
{
public:
    using BitSet = std::vector<bool>;
    using IdSet = std::unordered_set<int>;

    // A guide created by the edit: its root on the distribution mesh and its points in the created vertices.
    struct CreatedRoot
    {
        MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        int firstVertex = 0;
        int pointCount = 0;
    };

    // A changed root of an existing guide.
    struct RootModification
    {
        int strandId = 0;
        bool hasBarycentricCoordinate = false;
        Vector3 barycentricCoordinate{0.0f, 0.0f, 0.0f};
        bool hasFaceIndex = false;
        int faceIndex = -1;
        // Radians added to the strand's rotation angle.
        float rotationChange = 0.0f;
    };

    // Offsets of a strand's points in its own space, its rotation taken out; offset 0 (the root) never applies.
    struct GuideShapeChange
    {
        int strandId = 0;
        std::vector<Vector3> offsets;
        // faceIndex -1 when the change carries no root position.
        MeshSurfacePosition rootPosition{-1, Vector3(0.0f, 0.0f, 0.0f)};

        // Adds the offsets, resampled to count points, to points 1 .. count - 1, each scaled by its weight (when
        // given), the ramp at i / (count - 1) (when given) and amount. Nothing for fewer than 2 points or offsets.
        void AddOffsetsTo(Vector3* points, const float* weights, int count, float amount,
                          const IFunction<float, float>* ramp) const;
    };

    // Values added to per-vertex channels of one strand, one per point as recorded.
    struct VertexDataChange
    {
        int strandId = 0;
        std::unordered_map<int, std::vector<float>> channels;

        // Adds the values to the strand's channels in the guides. False when the strand cannot be found or has
        // fewer than 2 points, or the guides have no per-vertex channel; a channel the guides lack is skipped with
        // a warning.
        bool Apply(IHair& guides) const;
        // Sums a later change into this one (resampled to the longer of the two value lists).
        void Merge(const VertexDataChange& later);
        // Removes a channel and moves every higher channel down by one; whether the channel was present.
        bool DeleteChannel(int channel);
        void SetChannelValues(int channel, const float* values, int count);
    };

    struct CreatedChannel
    {
        StrandChannelName name;
    };

    struct ChannelRename
    {
        StrandChannelName name = StrandChannelName::Empty();
        bool isSet = false;
    };

    // The strand data that scales applied offsets: kind -1 none, 0 or 2 one value per strand, 1 one per point.
    struct ApplyChannel
    {
        int kind = -1;
        int index = 0;
    };

    // Scratch of the strand rotation operations, reset for each strand.
    struct StrandRotationFrame
    {
        bool angleKnown = false;
        float angle = 0.0f;
        bool prepared = false;
        StrandTransform transform = StrandTransform::Identity();
        StrandTransform rotatedTransform = StrandTransform::Identity();
        StrandTransform rotatedInverse = StrandTransform::Identity();
        bool inverseKnown = false;
        StrandTransform inverseTransform = StrandTransform::Identity();
    };

    // Bits of the parts mask of Save (Assign uses the same bits, except 0x2000 for root modifications).
    enum SavePart : unsigned
    {
        Part_RootModifications = 0x1,
        Part_CreatedRoots = 0x2,
        Part_DeletedStrands = 0x4,
        Part_ShapeChanges = 0x8,
        Part_VertexDataChanges = 0x10,
        Part_StrandData = 0x20,
        Part_CreatedVertices = 0x40,
        Part_CreatedVertexChannels = 0x100,
        Part_CreatedStrandChannels = 0x200,
        Part_DeletedVertexChannels = 0x400,
        Part_DeletedStrandChannels = 0x800,
        Part_StrandChannelRenames = 0x1000,
        Part_AssignRootModifications = 0x2000,
        Part_RotationChanges = 0x4000,
        Part_StrandGroupChanges = 0x8000,
        Part_VertexChannelRenames = 0x10000,
        Part_All = 0xFFFFFFFFu
    };

    static constexpr int CurrentVersion = 10;
    // Edits of version 3 and below name strands by index and keep their groups in a channel; written again in the
    // current form they keep that meaning (their edits version) until applied.
    static constexpr int LastIndexedVersion = 3;

    GuidesDelta();
    explicit GuidesDelta(const IHair& guides);
    // Records what differs between the guides before and after an edit, for the kinds asked for. Both guide sets
    // are switched to strand-space storage when shapes are asked for.
    GuidesDelta(IHair& unedited, IHair& edited, const GuidesChangeTypes& changeTypes);
    GuidesDelta(const GuidesDelta& other);
    GuidesDelta(GuidesDelta&& other);
    // Assign(other, all parts): the version, the legacy data and the apply settings are kept.
    GuidesDelta& operator=(const GuidesDelta& other);
    // Takes everything over, apply settings included.
    GuidesDelta& operator=(GuidesDelta&& other);
    ~GuidesDelta();

    void InitializeFromGuides(const IHair& guides);
    void SetInitialCounts(const IHair& guides);
    void SetInitialStrandCount(int count);
    int GetInitialStrandCount() const { return initialStrandCount_; }
    void SetInitialVertexCount(int count) { initialVertexCount_ = count; }
    int GetInitialVertexCount() const { return initialVertexCount_; }
    void SetInitialStrandChannelCount(int count);
    int GetInitialStrandChannelCount() const { return initialStrandChannelCount_; }
    void SetInitialVertexChannelCount(int count);
    int GetInitialVertexChannelCount() const { return initialVertexChannelCount_; }

    // Initial strands + created roots - deleted ids; a negative result is reported ("result >= 0") and gives 0, one
    // beyond an int's range gives the largest int.
    int GetOutputGuideCount() const;
    bool HasTopologyChanges() const;

    // A name of 16 or more characters is reported and not recorded.
    void CreateStrandChannel(const wchar_t* name, bool perVertex);
    // Bit j addresses output channel j of the kind (initial channels first, then created ones).
    void DeleteStrandChannels(const BitSet& channels, bool perStrand);

    // Whether the text is one of the keys Save writes and Load reads (as written, without a leading "-").
    static bool IsValueKey(const wchar_t* text);
    // Writes the selected parts under their keys.
    void Save(IValueWriter& writer, unsigned parts) const;
    // Reads every key the reader holds. When the values from the reader's position are keys each followed by its
    // values, keys are found where they stand in that sequence (a name equal to a key stays a name); otherwise
    // through the reader's search. False, with the delta unchanged, when a count or index does not fit what the
    // reader holds (or a value is not usable); true otherwise.
    bool Load(IValueReader& reader);
    // Reads the older binary form (the child chunks of chunk). The legacy readers decode host-specific older
    // bodies and may be empty. False, with the delta unchanged, on a read error or a count that does not fit its
    // chunk.
    using LegacyBitSetReader = bool (*)(IInputChunk& chunk, BitSet& out);
    using LegacyVector3Reader = bool (*)(IInputChunk& chunk, std::vector<Vector3>& out);
    using LegacyCreatedRootReader = bool (*)(IInputChunk& chunk, std::vector<CreatedRoot>& out);
    bool LoadChunks(IInputChunk& chunk, LegacyBitSetReader bitSetReader, LegacyVector3Reader vector3Reader,
                    LegacyCreatedRootReader createdRootReader);
    // Writes every record, in the current version's form, as child chunks of the chunk open on stream (what
    // LoadChunks reads back). False when the stream reports an error.
    bool SaveChunks(IChunkOutputStream& stream) const;
    void Assign(const GuidesDelta& other, unsigned parts);
    void RebuildIndices();

    // Apply settings (never stored).
    void SetApplyAmount(float amount) { applyAmount_ = amount; }
    void SetApplyRamp(const IFunction<float, float>* ramp) { applyRamp_ = ramp; }
    void SetApplyMultiplier(const StrandMapSampler& sampler) { applyMultiplier_ = sampler; }
    void SetApplyChannel(const ApplyChannel& channel) { applyChannel_ = channel; }

    // Recording ---------------------------------------------------------------------------------------------------
    void AddShapeChange(int strandId, const Vector3* offsets, int count, const MeshSurfacePosition* rootPosition);
    void AddRootModification(int strandId, const int* faceIndex, const Vector3* barycentricCoordinate,
                             float rotationChange);
    int AddCreatedRoot(const MeshSurfacePosition& position, int firstVertex, int pointCount);
    void SetVertexData(int strandId, int channel, const float* values, int count);
    void SetStrandValue(int strandId, int channel, float value);
    void DeleteStrands(const IHair& guides, Span<const int> strandIds);
    static std::uint32_t GenerateStrandId(const CreatedRoot& root, std::unordered_map<std::uint32_t, int>& idCounts);
    void SetStrandSelectionValues(const int* strandIds, int count);
    // The recorded selection becomes the ids, and a selection counts as recorded.
    void SetSelectedStrandIds(const IdSet& ids)
    {
        selectedStrandIds_ = ids;
        selectionChanged_ = true;
    }
    // Per-vertex channel 0 of every strand gets a falloff around center along the strand. strandIds gives the id
    // of every strand (empty: the strand index).
    void SetVertexFalloffValues(float center, float width, const std::vector<StrandTopology>& topologies,
                                const std::vector<int>& strandIds = {});
    void CacheGuidePositions(const IHair& guides);
    void UpdateShapeChangesFromStrandObjectPositions(const IHair& strands);

    // Applying and merging ------------------------------------------------------------------------------------------
    // Replays the delta onto the guides; mesh may be null.
    void Apply(IHair& guides, const IPolygonMeshSA* distributionMesh);
    int Merge(const GuidesDelta& later, const IHair* guides);
    bool ApplyStrandChannelCreationAndDeletion(IHair& guides, int kind) const;

    // Queries (tests and hosts) -----------------------------------------------------------------------------------
    int GetVersion() const { return version_; }
    // The version whose meaning the records keep: the version read, or the one an older edit was first read in
    // when it was written again in the current form.
    int GetEditsVersion() const { return editsVersion_; }
    const std::vector<GuideShapeChange>& GetShapeChanges() const { return shapeChanges_; }
    const std::vector<RootModification>& GetRootModifications() const { return rootModifications_; }
    const std::vector<CreatedRoot>& GetCreatedRoots() const { return createdRoots_; }
    const std::vector<Vector3>& GetCreatedVertices() const { return createdVertices_; }
    const std::vector<VertexDataChange>& GetVertexDataChanges() const { return vertexDataChanges_; }
    const std::vector<CreatedChannel>& GetCreatedStrandChannels() const { return createdStrandChannels_; }
    const std::vector<CreatedChannel>& GetCreatedVertexChannels() const { return createdVertexChannels_; }
    const BitSet& GetDeletedStrandChannels() const { return deletedStrandChannels_; }
    const BitSet& GetDeletedVertexChannels() const { return deletedVertexChannels_; }
    const std::vector<ChannelRename>& GetStrandChannelRenames() const { return strandChannelRenames_; }
    const std::vector<ChannelRename>& GetVertexChannelRenames() const { return vertexChannelRenames_; }
    const IdSet& GetDeletedStrandIds() const { return deletedStrandIds_; }
    const IdSet& GetSelectedStrandIds() const { return selectedStrandIds_; }
    const IdSet& GetHiddenStrandIds() const { return hiddenStrandIds_; }
    const IdSet& GetFrozenStrandIds() const { return frozenStrandIds_; }
    bool IsSelectionChanged() const { return selectionChanged_; }
    bool IsHiddenChanged() const { return hiddenChanged_; }
    bool IsFrozenChanged() const { return frozenChanged_; }
    const std::unordered_map<int, float>& GetStrandRotationChanges() const { return strandRotationChanges_; }
    const std::unordered_map<int, std::unordered_map<int, float>>& GetStrandData() const { return strandData_; }
    const std::unordered_map<int, int>& GetStrandGroupChanges() const { return strandGroupChanges_; }
    const GuideShapeChange* FindShapeChange(int strandId) const;
    const RootModification* FindRootModification(int strandId) const;

    // Two records the same (the recorded parts, not the apply settings or caches; a selected, hidden or frozen set
    // only when it was changed).
    bool HasSameRecords(const GuidesDelta& other) const;

private:
    friend class GuidesDeltaChunkListReader; // LoadChunks' reading of the older binary form
    friend class GuidesDeltaKeyReader;       // LoadKeys' reading of one key

    // Load's reading of every key; throws on values that do not fit.
    void LoadKeys(IValueReader& reader);
    // Save's channel creations, deletions and renames of the selected parts.
    void SaveChannelChanges(IValueWriter& writer, unsigned parts) const;
    void UpgradeCreatedRootIds();
    void ConvertIndicesToIds(const IHair& guides);
    void ApplyCreatedGeometry(IHair& guides, const IPolygonMeshSA* mesh);
    void ApplyShapeChanges(IHair& guides, const IPolygonMeshSA* mesh);
    void ApplyRootModifications(IHair& guides, const IPolygonMeshSA* mesh);
    void ApplyRotationChanges(IHair& guides, const IPolygonMeshSA* mesh);
    bool ApplyStrandData(IHair& guides);
    bool ApplyStrandGroups(IHair& guides);
    void ApplyNamesAndSets(IHair& guides);
    void RecordShapes(IHair& unedited, IHair& edited, const std::vector<std::pair<int, int>>& pairs,
                      const std::vector<unsigned>& uneditedIds);
    void RecordRotations(IHair& unedited, IHair& edited, const std::vector<std::pair<int, int>>& pairs,
                         const std::vector<int>& created, const std::vector<unsigned>& uneditedIds,
                         const std::vector<unsigned>& editedIds);
    void RecordRoots(IHair& unedited, IHair& edited, const std::vector<std::pair<int, int>>& pairs,
                     const std::vector<int>& deleted, const std::vector<int>& created,
                     const std::vector<unsigned>& uneditedIds, const std::vector<unsigned>& editedIds,
                     std::unordered_map<int, int>& createdIds);
    void RecordSelection(const IHair& unedited, const IHair& edited, const std::unordered_map<int, int>& createdIds);
    void RecordData(IHair& unedited, IHair& edited, const std::vector<std::pair<int, int>>& pairs,
                    const std::vector<int>& created, const std::vector<unsigned>& uneditedIds,
                    const std::vector<unsigned>& editedIds, const std::unordered_map<int, int>& createdIds);
    // RecordData's steps: channels by name, per-strand values, per-vertex values, strand groups.
    void RecordChannelChanges(const IHair& unedited, const IHair& edited);
    void RecordStrandValues(const IHair& unedited, const IHair& edited, const std::vector<std::pair<int, int>>& pairs,
                            const std::vector<int>& created, const std::vector<unsigned>& uneditedIds,
                            const std::vector<unsigned>& editedIds, const std::unordered_map<int, int>& createdIds);
    void RecordVertexValues(const IHair& unedited, const IHair& edited, const std::vector<std::pair<int, int>>& pairs,
                            const std::vector<unsigned>& uneditedIds);
    void RecordGroupChanges(const IHair& unedited, const IHair& edited, const std::vector<std::pair<int, int>>& pairs,
                            const std::vector<unsigned>& uneditedIds);
    // Merge's steps, in the order Merge takes them.
    void MergeSetsAndCreations(const GuidesDelta& later);
    void MergeDeletionsAndStrandData(const GuidesDelta& later);
    void MergeChannelCreationsAndRenames(const GuidesDelta& later);
    void MergeVertexDataChanges(const GuidesDelta& later);
    void MergeRootModifications(const GuidesDelta& later);
    void MergeShapeChanges(const GuidesDelta& later);

    bool selectionChanged_ = false;
    IdSet selectedStrandIds_;
    bool hiddenChanged_ = false;
    IdSet hiddenStrandIds_;
    bool frozenChanged_ = false;
    IdSet frozenStrandIds_;
    IdSet deletedStrandIds_;
    std::unordered_map<int, int> rootModificationIndices_;
    std::unordered_map<int, int> shapeChangeIndices_;
    std::vector<Vector3> createdVertices_;
    std::vector<CreatedRoot> createdRoots_;
    int initialStrandCount_ = 0;
    int initialVertexCount_ = 0;
    std::unordered_map<int, int> vertexDataChangeIndices_;
    std::vector<RootModification> rootModifications_;
    std::vector<GuideShapeChange> shapeChanges_;
    std::vector<VertexDataChange> vertexDataChanges_;
    std::vector<CreatedChannel> createdVertexChannels_;
    std::vector<CreatedChannel> createdStrandChannels_;
    int initialVertexChannelCount_ = 0;
    BitSet deletedVertexChannels_;
    int initialStrandChannelCount_ = 0;
    BitSet deletedStrandChannels_;
    std::unordered_map<int, float> strandRotationChanges_;
    std::vector<ChannelRename> strandChannelRenames_;
    std::vector<ChannelRename> vertexChannelRenames_;
    float applyAmount_ = 1.0f;
    const IFunction<float, float>* applyRamp_ = nullptr;
    StrandMapSampler applyMultiplier_;
    ApplyChannel applyChannel_;
    std::vector<Vector3> cachedRootPositions_;
    std::vector<int> cachedStrandGroups_;
    std::unordered_map<int, std::vector<Vector3>> cachedChangedStrandPoints_;
    bool cacheDirty_ = false;
    std::unordered_map<int, std::unordered_map<int, float>> strandData_;
    std::vector<float> legacyStrandData_;
    std::unordered_map<int, int> strandGroupChanges_;
    int version_ = CurrentVersion;
    int editsVersion_ = CurrentVersion;
    bool strandIdsConverted_ = false;
};

// Adds source (count values, resampled to n) to values.
void AddResampledValues(float* values, int n, const float* source, int count);

// The two pairings of two id lists: for every entry of a its partner in b and the other way round, -1 for none;
// repeated ids pair up in order of occurrence.
void MatchStrandIds(const std::vector<unsigned>& a, const std::vector<unsigned>& b, std::vector<int>& aToB,
                    std::vector<int>& bToA);
void MatchChannelNames(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b,
                       std::vector<int>& aToB, std::vector<int>& bToA);
// The index of the strand with the id (the id itself without strand ids), -1 when the guides hold no such strand.
int FindStrandIndex(const IHair& guides, int strandId);
// The ids of every strand (the indices when the guides have none); false when a read fails.
bool GetStrandIdList(const IHair& guides, std::vector<unsigned>& ids);
// The names of the guides' channels of a kind (0 per strand, 1 per vertex).
std::vector<std::u16string> CollectStrandChannelNames(const IHair& guides, int kind);
// The strand's point expressed in its frame as it would be without its rotation angle; false (points kept) when
// the strand uses no rotation angle above 1e-5.
bool RemoveStrandRotation(const IHair& guides, int index, Vector3* points, int count,
                          GuidesDelta::StrandRotationFrame& frame);
// Puts the rotation back, turned further by extraAngle; false (points kept) when there is nothing to turn.
bool RestoreStrandRotation(const IHair& guides, int index, Vector3* points, int count,
                           GuidesDelta::StrandRotationFrame& frame, float extraAngle);
// The ids of the strands whose bit is set; false when an id cannot be read (that strand is left out).
bool GetStrandIdsOfSelection(const GuidesDelta::BitSet& mask, const IHair& guides, GuidesDelta::IdSet& ids);

} // namespace Hirsuvel
} // namespace Zantiv
